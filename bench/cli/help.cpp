/*
 * Prints the overview when no command is named, otherwise that command's usage; a command with
 * own_words gets --help passed to it instead.
 */
#include <cstdio>

#include "bench/cli/commands.h"
#include "bench/cli/usage.h"

namespace bench::cli {

int help(const Options& o) {
  if (o.positional.empty()) {
    std::fputs(overview().c_str(), stdout);
    return EXIT_OK;
  }
  const Command* c = find_command(o.positional[0]);
  if (c == nullptr) throw UsageError("help", "unknown command " + o.positional[0]);
  if (c->own_words != nullptr) return c->own_words({"--help"});
  std::fputs(usage(*c).c_str(), stdout);
  return EXIT_OK;
}

}  // namespace bench::cli
