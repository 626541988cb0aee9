// What the drawing commands share.
#pragma once

#include <filesystem>

#include "bench/draw/render.h"
#include "bench/sim/panel_config.h"

namespace cli {

// A warning line naming the bitmaps no file held.
void report_missing(const bench::render::Renderer& r);
// Reads a configuration and prints its warnings.
bench::PanelConfig read_config(const std::filesystem::path& file);

}  // namespace cli
