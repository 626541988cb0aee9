/*
 * Checks the paths a command is about to read or write and throws a UsageError, worded with the
 * user's own name for the path, when one won't do. Four functions each look at a single path on
 * disk; check_outputs_apart compares a run's files with one another. They create and change
 * nothing, and a plain return means the check passed.
 */
#include "bench/cli/outputs.h"

#include <fstream>
#include <stdexcept>

#include "bench/host/paths.h"

namespace bench::cli {

namespace {

std::string quoted(const std::filesystem::path& p) { return "\"" + p.string() + "\""; }

}  // namespace

void check_output_file(const Options& o, const std::string& what, const std::filesystem::path& file) {
  std::error_code ec;
  // A bare name such as "out.png" has an empty parent path; made absolute, its parent is the
  // current folder. A file that already exists passes.
  const auto absolute = std::filesystem::absolute(file);
  if (std::filesystem::is_directory(absolute, ec)) throw UsageError(o.command, what + ": " + quoted(file) + " is a folder");
  const auto folder = absolute.parent_path();
  if (!std::filesystem::is_directory(folder, ec))
    throw UsageError(o.command, what + ": " + quoted(file) + " is in no folder that exists");
}

void check_output_folder(const Options& o, const std::string& what, const std::filesystem::path& folder) {
  std::error_code ec;
  auto p = std::filesystem::absolute(folder).lexically_normal();
  // Without this, the parent of "/a/windows/" would be "/a/windows", the very folder still to be
  // made, and the check below would refuse it. The root has no relative path and stays as it is.
  if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();  // "windows/" is "windows"
  if (std::filesystem::exists(p, ec) && !std::filesystem::is_directory(p, ec))
    throw UsageError(o.command, what + ": " + quoted(folder) + " is a file, not a folder");
  // A folder that exists passes, whatever it holds.
  if (std::filesystem::exists(p, ec)) return;
  // Only the folder itself is made: a mistyped parent is an error, not a
  // tree of new folders.
  const auto parent = p.parent_path();
  if (!std::filesystem::is_directory(parent, ec))
    throw UsageError(o.command, what + ": " + quoted(folder) + " cannot be made: " +
                                    (std::filesystem::exists(parent, ec) ? quoted(parent) + " is not a folder"
                                                                         : "there is no folder " + quoted(parent)));
}

void check_input_file(const Options& o, const std::string& what, const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec))
    throw UsageError(o.command, what + ": " + quoted(file) + " is a folder, not a file");
  if (!std::filesystem::is_regular_file(file, ec))
    throw UsageError(o.command, what + ": no file " + quoted(file));
  // Opening the file is what tests read permission; the stream closes again on return.
  std::ifstream in(file);
  if (!in) throw UsageError(o.command, what + ": " + quoted(file) + " cannot be read");
}

void check_input_folder(const Options& o, const std::string& what, const std::filesystem::path& folder) {
  std::error_code ec;
  // exists is asked only after this fails, to choose between the two messages.
  if (std::filesystem::is_directory(folder, ec)) return;
  if (std::filesystem::exists(folder, ec))
    throw UsageError(o.command, what + ": " + quoted(folder) + " is a file, not a folder");
  throw UsageError(o.command, what + ": no folder " + quoted(folder));
}

// Files are compared by host::same_file rather than by the spelling of their paths. Inputs may
// repeat among themselves.
void check_outputs_apart(const Options& o, const std::vector<NamedFile>& inputs, const std::vector<NamedFile>& outputs) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const auto& out = outputs[i];
    for (const auto& in : inputs)
      if (host::same_file(out.file, in.file))
        throw UsageError(o.command, out.what + ": " + quoted(out.file) + " is " + in.what + ", which this run reads");
    // Comparing only with earlier outputs takes each pair once and never a file with itself:
    // output 2 is held against 0 and 1.
    for (std::size_t j = 0; j < i; ++j)
      if (host::same_file(out.file, outputs[j].file))
        throw UsageError(o.command, out.what + ": " + quoted(out.file) + " is the file " + outputs[j].what + " writes");
  }
}

}  // namespace bench::cli
