// Where the targets find what they load, set once before the first input.
#pragma once

#include <filesystem>

#include "bench/host/bench.h"

namespace fuzz {

// The native modules' folder.
const std::filesystem::path& module_dir();
// The sample aircraft's panel configuration, which flights fly.
const std::filesystem::path& sample_panel();

// One host for every input of every target, the modules it loads kept:
// loading them anew each time would leave little time for the inputs. A
// target leaves it with no gauge placed, no window shown and its log empty.
bench::host::Bench& host();
void clean(bench::host::Bench& b);

}  // namespace fuzz
