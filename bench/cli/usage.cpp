/*
 * Builds the texts the command line prints about itself as strings, leaving the printing to the
 * caller. The command list, the options and the names an option accepts come from tables and from
 * the simulated aircraft, so a new entry there shows up here without an edit. The usage of one
 * command joins its arguments, summary, details and options, and adds a wrapped list of names
 * under the options that take one.
 */
#include "bench/cli/usage.h"

#include <cctype>
#include <sstream>

#include "bench/cli/names.h"
#include "bench/cli/version.h"
#include "bench/host/text.h"
#include "bench/sim/aircraft.h"
#include "gauge_abi.h"

namespace bench::cli {

namespace {

constexpr const char* EXIT_CODES =
    "Exit status: 0 all well; 1 an expectation of a flight failed, or check found\n"
    "an error; 2 bad input (usage, panel configuration, flight script, module, or\n"
    "a file that cannot be read or written).\n";

// Words of `items` after `head`, wrapped at 79 columns under an indent.
std::string wrapped(const std::string& head, const std::vector<std::string>& items) {
  std::string out = head, line;
  const std::string indent(8, ' ');
  for (const auto& item : items) {
    // 71 is the 79 columns less the indent of 8, and the 1 is the space before the item. A line of
    // 60 takes an item of 10 (71 in all), but one of 11 starts a new line.
    if (!line.empty() && line.size() + item.size() + 1 > 71) {
      out += "\n" + indent + line;
      line.clear();
    }
    line += (line.empty() ? "" : " ") + item;
  }
  // The loop only writes a line out when the next item overflows it, so the last one is still
  // waiting here.
  if (!line.empty()) out += "\n" + indent + line;
  return out + "\n";
}

std::string names_of(Opt opt) {
  std::vector<std::string> items;
  switch (opt) {
    case Opt::set:
      for (const auto& v : sim::Aircraft::variables()) items.emplace_back(v.name);
      return wrapped("    VARIABLE is a token number or one of:", items);
    case Opt::fail:
      for (const auto& f : sim::Aircraft::failures()) items.push_back(host::strprintf("%s (%u)", f.name, f.key));
      return wrapped("    KEY is one of:", items);
    case Opt::select:
      for (const auto& s : selections()) items.push_back(host::strprintf("%s (%u)", s.name, s.number));
      return wrapped("    SELECTION is 0 (none) or one of:", items);
    // Options without a list of names add nothing, so usage() can call this for each option it
    // prints.
    default:
      return "";
  }
}

}  // namespace

std::string overview() {
  std::ostringstream out;
  out << "gauge-bench: a stand-in for the simulator that loads gauge modules, drives\n"
         "them and shows what they do.\n\n"
         "usage: gauge-bench COMMAND [ARGUMENTS] [OPTIONS]\n\n"
         "Commands:\n";
  for (const auto& c : commands()) out << host::strprintf("  %-11s %s\n", c.name, c.summary);
  out << "\n'gauge-bench COMMAND --help' tells more of one; 'gauge-bench --version'\n"
         "prints the versions.\n\n"
      << EXIT_CODES;
  return out.str();
}

std::string usage(const Command& c) {
  std::ostringstream out;
  out << "usage: gauge-bench " << c.name << (c.arguments[0] != '\0' ? " " : "") << c.arguments;
  if (!c.options.empty()) out << " [OPTIONS]";
  std::string summary = c.summary;
  // The tables write summaries in lower case for the command list; here the same text opens a
  // sentence. The cast keeps toupper defined for characters beyond ASCII.
  summary[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(summary[0])));
  out << "\n\n" << summary << ".\n";
  if (c.details[0] != '\0') out << "\n" << c.details;
  if (!c.options.empty()) {
    out << "\nOptions:\n";
    for (Opt opt : c.options) {
      const OptionDescription& s = description(opt);
      const std::string form = s.value != nullptr ? std::string(s.name) + " " + s.value : s.name;
      // The help starts after 28 columns: 2 spaces, 25 for the form and 1 more. A form over 24
      // would leave less than two spaces before it, so it gets its own line and the help follows
      // under an indent of 28.
      if (form.size() > 24)
        out << "  " << form << "\n" << std::string(28, ' ') << s.help << "\n";
      else
        out << host::strprintf("  %-25s %s\n", form.c_str(), s.help);
      out << names_of(opt);
    }
  }
  out << "  -h, --help                this text\n\n" << EXIT_CODES;
  return out.str();
}

std::string usage_hint(const std::string& command) {
  if (command.empty()) return "Run 'gauge-bench help' for the commands.\n";
  return "Run 'gauge-bench " + command + " --help' for its usage.\n";
}

std::string version() {
  return host::strprintf("gauge-bench %s\nhosts gauge modules of linkage version 0x%X with gauge headers of version %u\n",
                          GAUGE_BENCH_VERSION, static_cast<unsigned>(LINKAGE_VERSION),
                          static_cast<unsigned>(GAUGE_HEADER_VERSION));
}

std::string missing_argument(const Command& c, std::size_t index) {
  std::istringstream words(c.arguments);
  std::string word;
  // Counts the words of the usage line from 0: with "A B", index 1 gives "B". Past the last word
  // the general phrase below is used.
  for (std::size_t i = 0; words >> word; ++i)
    if (i == index) return word;
  return "an argument";
}

}  // namespace bench::cli
