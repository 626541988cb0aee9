// The command line of gauge-bench: the options every command may take, each
// checked whole when it is read, so that a command starts only on good input.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/host/module.h"

namespace bench::cli {

// Exit codes, as --help states them.
enum : int { EXIT_OK = 0, EXIT_EXPECTATION = 1, EXIT_BAD_INPUT = 2 };

// A wrong invocation: one line naming what was wrong; the usage hint of
// `command` follows it.
class UsageError : public std::runtime_error {
 public:
  UsageError(std::string command, const std::string& what) : std::runtime_error(what), command_(std::move(command)) {}
  const std::string& command() const { return command_; }

 private:
  std::string command_;
};

// Every option of every command; a command accepts some of them.
enum class Opt {
  modules, bitmaps, size, set, fail, updates, lighting, select, window, out, sim, title, trace, areas, format,
  no_draw, trace_all, tolerance,
  coverage, ignore, warnings_as_errors, watch, csv, csv_every,
};

struct OptionDescription {
  Opt opt;
  const char* name;   // "--size"
  const char* value;  // "WxH", or null for a flag
  const char* help;
};
const std::vector<OptionDescription>& option_descriptions();
const OptionDescription& description(Opt opt);

struct Options {
  std::string command;
  std::vector<std::string> positional;
  std::vector<std::filesystem::path> modules, bitmaps;
  std::optional<host::Size> size;
  // Variables and failures as written; names are checked against the
  // loaded modules once they are there (numbers and syntax at once).
  std::vector<std::pair<uint32_t, double>> sets;
  std::vector<uint32_t> failures;
  std::vector<std::string> windows;
  long updates = 1;
  std::string lighting = "day";
  int select = 0;
  std::optional<std::filesystem::path> out, sim, trace;
  std::optional<std::string> title;
  bool areas = false;
  bool coverage = false;
  bool no_draw = false;
  std::optional<std::filesystem::path> trace_all;
  std::vector<std::string> watch;  // names, checked once the panel is there
  std::optional<std::filesystem::path> csv;
  long csv_every = 1;
  double tolerance = 0;
  std::string format = "text";
  std::vector<std::string> ignore;  // finding codes
  bool warnings_as_errors = false;
  bool help = false;
};

// Reads the arguments after the command's name. Throws UsageError for an
// option the command does not take, a missing or bad value, or a missing
// --modules or --bitmaps folder.
Options parse_options(const std::string& command, const std::vector<Opt>& accepted,
                      const std::vector<std::string_view>& args);

}  // namespace bench::cli
