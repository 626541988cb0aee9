// What gauge-bench says about itself: the overview, each command's usage,
// the hint after a wrong invocation, the version.
#pragma once

#include <string>

#include "bench/cli/commands.h"

namespace bench::cli {

std::string overview();
std::string usage(const Command& command);
// "Run 'gauge-bench render --help' for its usage.\n"; for "" the overview's.
std::string usage_hint(const std::string& command);
std::string version();
// The name of the argument at `index`, as the usage line writes it.
std::string missing_argument(const Command& command, std::size_t index);

}  // namespace bench::cli
