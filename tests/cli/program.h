// Runs the real gauge-bench as a person would: a separate process with
// arguments, in a folder of its own, its output and exit code kept.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace cli_testing {

using Scratch = testing_support::TempFolder;

struct Run {
  int exit_code = -1;
  std::string out, err;
  std::vector<std::string> err_lines() const {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < err.size()) {
      const auto end = err.find('\n', at);
      lines.push_back(err.substr(at, end == std::string::npos ? std::string::npos : end - at));
      if (end == std::string::npos) break;
      at = end + 1;
    }
    return lines;
  }
};

inline std::string shell_quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

inline std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// gauge-bench ARGS, run in `folder`; its output goes to files beside the folder.
inline Run run_bench(const std::vector<std::string>& args, const std::filesystem::path& folder) {
  const auto out = folder.parent_path() / (folder.filename().string() + ".stdout");
  const auto err = folder.parent_path() / (folder.filename().string() + ".stderr");
  // The outer limit is only against a hang (a FIFO opened for ever): far
  // beyond what any run takes on a loaded machine.
  std::string command = "cd " + shell_quoted(folder.string()) + " && timeout -k 10 600 " + shell_quoted(GAUGE_BENCH);
  for (const auto& a : args) command += " " + shell_quoted(a);
  command += " >" + shell_quoted(out.string()) + " 2>" + shell_quoted(err.string()) + " </dev/null";
  const int status = std::system(command.c_str());
  Run r;
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = read_file(out);
  r.err = read_file(err);
  std::error_code ec;
  std::filesystem::remove(out, ec);
  std::filesystem::remove(err, ec);
  return r;
}

}  // namespace cli_testing
