// Reading a panel configuration for a command, its warnings printed.
#pragma once

#include <filesystem>

#include "bench/sim/panel_config.h"

namespace cli {

bench::PanelConfig read_config(const std::filesystem::path& file);

}  // namespace cli
