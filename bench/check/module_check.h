// `gauge-bench check MODULE`: everything a host relies on in a module's
// records, found before a simulator loads it.
#pragma once

#include <filesystem>
#include <string>

#include "bench/check/findings.h"

namespace bench::check {

struct ModuleVerdict {
  bool loaded = false;
  // Every gauge's records can be followed and its code called: the bench
  // may place the gauges and click them.
  bool placeable = false;
};

ModuleVerdict check_module(const std::filesystem::path& file, host::Findings& out);

}  // namespace bench::check
