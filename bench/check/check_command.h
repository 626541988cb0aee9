// The `check` command of gauge-bench:
//
//   gauge-bench check MODULE... | PANEL.cfg [--sim DIR] [--modules DIR]...
//                     [--format text|json]
//
// Findings one a line on `out` (or one JSON document); the exit code is 1
// when any is an error, 0 otherwise, 2 for a command line it cannot use.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace bench::check {

// `modules`: where a configuration's modules are looked for after its own
// folder, unless --modules names the folders.
int check_command(const std::vector<std::string>& args, const std::vector<std::filesystem::path>& modules,
                  std::ostream& out, std::ostream& err);

extern const char* const CHECK_USAGE;

}  // namespace bench::check
