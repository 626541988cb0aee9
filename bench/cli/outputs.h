// Outputs are checked before a command does anything, and made only once
// every check has passed: bad input writes nothing.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/cli/options.h"

namespace cli {

// A file to be written: its folder exists, and it is not a folder itself.
// `what` names it in the message ("--trace", "OUT.png"). Throws UsageError.
void check_output_file(const Options& o, const std::string& what, const std::filesystem::path& file);
// A folder to be written into: a folder, or nothing yet in a folder that
// exists (only the folder itself is made, never its parents).
void check_output_folder(const Options& o, const std::string& what, const std::filesystem::path& folder);
// A file that must be there to be read.
void check_input_file(const Options& o, const std::string& what, const std::filesystem::path& file);
// A folder that must be there to be read.
void check_input_folder(const Options& o, const std::string& what, const std::filesystem::path& folder);

// Opens a checked output file; throws std::runtime_error naming it.
std::ofstream open_output(const std::filesystem::path& file);

}  // namespace cli
