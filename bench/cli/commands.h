// The commands of gauge-bench, each in a file of its own.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "bench/cli/options.h"

namespace bench::cli {

struct Command {
  const char* name;
  const char* arguments;  // "GAUGE OUT.png"
  const char* summary;    // one line
  const char* details;    // paragraphs for --help, or ""
  std::vector<Opt> options;
  std::size_t min_arguments, max_arguments;
  int (*run)(const Options&);
  // A command that reads its own words (after its name), help included.
  int (*own_words)(const std::vector<std::string_view>& args) = nullptr;
};

const std::vector<Command>& commands();
const Command* find_command(std::string_view name);

int inspect(const Options& o);
int check(const Options& o);
int aircraft(const Options& o);
int completion(const Options& o);
int help(const Options& o);
int fly(const Options& o);
int compare(const Options& o);
int print_trace(const Options& o);
int render_gauge(const Options& o);
int render_panel(const Options& o);
#if BENCH_VIEW
int view(const std::vector<std::string_view>& args);
#endif

}  // namespace bench::cli
