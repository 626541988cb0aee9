// gauge-bench: loads gauge modules into the bench and shows what they do.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "bench/cli/commands.h"
#include "bench/cli/usage.h"
#include "bench/host/suggest.h"
#include "bench/host/text.h"

int main(int argc, char** argv) {
#ifdef __GLIBC__
  // Pictures and their scaled copies are large and short-lived: taken from
  // the system and given back whole. Left to itself, glibc raises the size
  // it maps from the system after each large free, and a flight's freed
  // pictures then stay in the heap (a fifth of the demo flight's memory).
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  std::string command = "";
  try {
    if (args.empty()) {
      std::fputs(bench::cli::overview().c_str(), stderr);
      return bench::cli::EXIT_BAD_INPUT;
    }
    if (args[0] == "--help" || args[0] == "-h") {
      std::fputs(bench::cli::overview().c_str(), stdout);
      return bench::cli::EXIT_OK;
    }
    if (args[0] == "--version") {
      if (args.size() > 1) throw bench::cli::UsageError("", "--version takes nothing after it");
      std::fputs(bench::cli::version().c_str(), stdout);
      return bench::cli::EXIT_OK;
    }
    const bench::cli::Command* c = bench::cli::find_command(args[0]);
    if (c == nullptr) {
      if (args[0].starts_with("-"))
        throw bench::cli::UsageError("", "unknown option " + std::string(args[0]) +
                                      bench::host::did_you_mean(args[0], {"--help", "--version"}));
      std::vector<std::string> names;
      for (const auto& known : bench::cli::commands()) names.emplace_back(known.name);
      throw bench::cli::UsageError("", "unknown command " + std::string(args[0]) + bench::host::did_you_mean(args[0], names));
    }
    command = c->name;
    if (c->own_words != nullptr) return c->own_words(std::vector<std::string_view>(args.begin() + 1, args.end()));
    const bench::cli::Options o =
        bench::cli::parse_options(command, c->options, std::vector<std::string_view>(args.begin() + 1, args.end()));
    if (o.help) {
      std::fputs(bench::cli::usage(*c).c_str(), stdout);
      return bench::cli::EXIT_OK;
    }
    if (o.positional.size() < c->min_arguments)
      throw bench::cli::UsageError(command, std::string("missing ") + bench::cli::missing_argument(*c, o.positional.size()));
    if (o.positional.size() > c->max_arguments)
      throw bench::cli::UsageError(command, "unexpected argument \"" + o.positional[c->max_arguments] + "\"");
    return c->run(o);
  } catch (const bench::cli::UsageError& e) {
    const std::string who = e.command().empty() ? "gauge-bench" : "gauge-bench " + e.command();
    std::fprintf(stderr, "%s: %s\n%s", who.c_str(), bench::host::printable(e.what()).c_str(), bench::cli::usage_hint(e.command()).c_str());
    return bench::cli::EXIT_BAD_INPUT;
  } catch (const std::exception& e) {
    // Configurations, scripts, modules and files: bad input, one line.
    std::fprintf(stderr, "gauge-bench%s%s: %s\n", command.empty() ? "" : " ", command.c_str(),
                 bench::host::printable(e.what()).c_str());
    return bench::cli::EXIT_BAD_INPUT;
  }
}
