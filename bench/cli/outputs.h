// Outputs are checked before a command does anything, and made only once
// every check has passed: bad input writes nothing.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "bench/cli/options.h"

namespace bench::cli {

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

// A file a run reads or writes, named as the user knows it ("--trace",
// "PANEL.cfg").
struct NamedFile {
  std::string what;
  std::filesystem::path file;
};
// No output is one of the inputs, and no two outputs are the same file:
// writing one would destroy what the run reads (or a module under its
// mapping), or leave neither output whole. Throws UsageError.
void check_outputs_apart(const Options& o, const std::vector<NamedFile>& inputs, const std::vector<NamedFile>& outputs);

}  // namespace bench::cli
