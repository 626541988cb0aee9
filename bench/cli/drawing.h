// What the drawing commands share.
#pragma once

#include <filesystem>

#include "bench/draw/render.h"
#include "bench/cli/config_file.h"

namespace bench::cli {

// A warning line naming the bitmaps no file held.
void report_missing(const draw::Renderer& r);

}  // namespace bench::cli
