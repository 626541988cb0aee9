// A second build of the panel's modules for the compare tests: a copy of
// the module folder whose zeffosmall has one entry of the airspeed needle's
// table changed (the entry at 60 knots, the start of the step that 100
// knots falls in, moved by 7).
#pragma once

#include <filesystem>

namespace testing_support {

// Makes `out` from `module_dir` and returns it; throws std::runtime_error.
std::filesystem::path other_build(const std::filesystem::path& module_dir, const std::filesystem::path& out);

}  // namespace testing_support
