// Finding and loading the modules a command names.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "bench/cli/options.h"
#include "bench/cli/outputs.h"
#include "bench/host/bench.h"

namespace bench::cli {

// --modules, or the build's module folder.
std::vector<std::filesystem::path> module_dirs(const Options& o);
std::vector<std::filesystem::path> bitmap_dirs(const Options& o);

// A module file as given, or <name>.so, .gau or .dll in the folders.
// Throws UsageError.
std::filesystem::path find_module(const Options& o, const std::string& name_or_file);

// Every module in the folders, in name order within each.
void load_every_module(host::Bench& bench, const std::vector<std::filesystem::path>& dirs);

// Every module the bench has loaded, as an input of the run ("the module
// zeffosmall").
std::vector<NamedFile> loaded_modules(const host::Bench& bench);

// Host variables the bench has: those the aircraft drives and those any
// loaded gauge's elements read. Throws UsageError for a --set of another.
void check_variables(const Options& o, const host::Bench& bench);

}  // namespace bench::cli
