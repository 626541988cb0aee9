// `gauge-bench check PANEL.cfg [--sim DIR]`: the modules a panel
// configuration names, the configuration itself against what its gauges
// do when clicked, and the simulator's folder.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "bench/check/findings.h"

namespace bench::check {

// Modules are looked for in `module_dirs`, in order, as <name>.so, .gau or
// .dll. Findings name the configuration as given.
void check_panel(const std::filesystem::path& config_file, const std::vector<std::filesystem::path>& module_dirs,
                 const std::optional<std::filesystem::path>& sim_dir, host::Findings& out);

}  // namespace bench::check
