// `gauge-bench check`: modules, panel configurations and a simulator folder
// checked, the findings written one a line (or as one JSON document).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <ostream>
#include <vector>

namespace bench::check {

struct CheckRequest {
  // Module files, and configurations (*.cfg).
  std::vector<std::filesystem::path> files;
  // Where a configuration's modules are looked for: `modules` when given,
  // else the configuration's own folder (as the simulator finds them) and
  // then `default_modules`.
  std::vector<std::filesystem::path> modules, default_modules;
  std::optional<std::filesystem::path> sim;
  bool json = false;
  // Finding codes left out, wherever they arise.
  std::vector<std::string> ignore;
  // Warnings counted and written as errors (for CI).
  bool warnings_as_errors = false;
};

bool is_panel_config(const std::filesystem::path& file);

// Writes the findings to `out` and a count of them to `err` (text form);
// returns 1 when any finding is an error, else 0.
int run_check(const CheckRequest& request, std::ostream& out, std::ostream& err);

}  // namespace bench::check
