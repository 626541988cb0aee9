/*
 * Turns the words of the view command into a ViewOptions, and prints the help for the same
 * options. OPTIONS supplies the help, the list given out by view_option_descriptions() and the
 * names suggested for a misspelt option, while parse_view_options() has its own branch for each
 * name. A new option therefore needs both a row and a branch. Parsing goes through the words once,
 * then checks what depends on several of them, and fills in the default folders last. Bad input
 * leaves as std::invalid_argument with a text meant for the user.
 */
#include "bench/view/view_options.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "bench/host/numbers.h"
#include "bench/host/suggest.h"
#include "bench/sim/module_lookup.h"

namespace bench::view {

namespace {

// A null value marks a flag; otherwise it is the placeholder shown after the name. Rows appear in
// the help in this order.
const std::vector<ViewOptionDescription> OPTIONS = {
    {"--sim", "DIR", "the simulator folder (default: the current one)"},
    {"--modules", "DIR", "a folder of gauge modules (repeatable)"},
    {"--bitmaps", "DIR", "a folder of artwork bitmaps <id>.bmp (repeatable)"},
    {"--record", "FILE", "writes what is done as a flight script for fly"},
    {"--scale", "S", "window pixels per panel pixel, to 8 (default: fit)"},
    {"--lighting", "day|dusk|night", "the panel lighting to start with (default day)"},
    {"--mute", nullptr, "plays no sounds (they are still logged)"},
    {"--log-stdout", nullptr, "prints the Log tab's lines with their counts"},
    {"--no-inspector", nullptr, "starts with the inspector hidden (Tab shows it)"},
    {"--compare", "DIR", "a second build of the modules driven alongside; what differs is outlined"},
    {"--frames", "N", "draws N frames, prints their times and ends"},
    {"--screenshot", "FILE", "with --frames: writes the last frame to FILE (PNG)"},
};

constexpr const char* DETAILS =
    "The simulated aircraft drives it at the simulator's rate; click, hold and\n"
    "drag the gauges as in the simulator. The modules work in the --sim folder\n"
    "(sound and engine-state files); the --modules and --bitmaps folders default\n"
    "to the build's, and a module file that changes is loaded again in place.\n"
    "The inspector beside it lists and sets host variables (decimal,\n"
    "0x hex, a BCD frequency as 110.80), the gauges' elements (gauge.N, as\n"
    "scripts write them) and areas, the windows, the log of what the modules did\n"
    "and who caused it, and the panel's settings. It needs a display (DISPLAY);\n"
    "--frames draws without one.\n";

constexpr const char* KEYS =
    "Keys:\n"
    "  Tab        the inspector\n"
    "  Space      pause or run;  .  one update\n"
    "  + -        speed (x1 x4 x16 x64)\n"
    "  1-9 0      the numbered windows (shift: 11 to 20)\n"
    "  V          the next view (the screen, each virtual-cockpit section)\n"
    "  A          the mouse areas of the topmost window under the pointer, each\n"
    "             with the number a click takes\n"
    "  L          the next lighting\n"
    "  F12        a screenshot\n"
    "  Escape     close\n";

constexpr const char* EXIT_CODES =
    "Exit status: 0 all well; 2 bad input (usage, panel configuration, module, no\n"
    "display, or a file that cannot be read or written).\n";

// The option name is passed in just for the message. The limit is printed as a whole number, so
// 1e6 reads as 1000000 and a fractional limit would lose its fraction.
double positive_number(const std::string& option, const std::string& text, double most) {
  // Text that is no number, zero, negatives and anything above the limit all end in the same
  // message; the limit itself is accepted.
  const auto v = host::read_decimal(text);
  if (!v || *v <= 0 || *v > most)
    throw std::invalid_argument(option + " takes a number above 0 and at most " + std::to_string(static_cast<int>(most)) +
                                ", not \"" + text + "\"");
  return *v;
}

}  // namespace

const std::vector<ViewOptionDescription>& view_option_descriptions() { return OPTIONS; }

std::string view_usage() {
  std::string out = "usage: gauge-bench view PANEL.cfg [OPTIONS]\n\nShows the live panel in a window.\n\n";
  out += DETAILS;
  out += "\nOptions:\n";
  for (const auto& s : OPTIONS) {
    const std::string form = s.value != nullptr ? std::string(s.name) + " " + s.value : s.name;
    // snprintf cuts a longer line short and its newline is lost with it, so name, placeholder,
    // padding and help must stay within 159 characters together.
    char line[160];
    // Help texts start at column 28: two spaces, 25 for the form, one space. "--lighting
    // day|dusk|night" has 25 characters, which would leave a single space before the help, so it
    // gets a line of its own and the help goes below, indented by 28.
    if (form.size() > 24)
      std::snprintf(line, sizeof line, "  %s\n%28s%s\n", form.c_str(), "", s.help);
    else
      std::snprintf(line, sizeof line, "  %-25s %s\n", form.c_str(), s.help);
    out += line;
  }
  // Written by hand because --help has no row in OPTIONS; its padding matches the column used
  // above.
  out += "  -h, --help                this text\n\n";
  out += KEYS;
  out += "\n";
  out += EXIT_CODES;
  return out;
}

ViewOptions parse_view_options(const std::vector<std::string_view>& args, const std::filesystem::path& modules,
                               const std::filesystem::path& bitmaps) {
  ViewOptions o;
  std::vector<std::string> positional;
  // Takes the next word and moves the caller's index onto it, so the loop does not read the value
  // again as an option. The word is taken as it stands, even with a leading dash: "--record
  // --mute" records to a file named "--mute".
  const auto value = [&](std::size_t& i) -> std::string {
    if (i + 1 >= args.size()) throw std::invalid_argument(std::string(args[i]) + " needs a value");
    return std::string(args[++i]);
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string a(args[i]);
    if (a == "--sim") {
      o.sim = value(i);
    } else if (a == "--modules") {
      // Repeated folders add up in the order given; for options that hold a single value the last
      // one wins.
      o.modules.emplace_back(value(i));
    } else if (a == "--bitmaps") {
      o.bitmaps.emplace_back(value(i));
    } else if (a == "--record") {
      o.record = value(i);
    } else if (a == "--scale") {
      o.scale = positive_number(a, value(i), 8);
    } else if (a == "--lighting") {
      o.lighting = draw::parse_lighting(value(i));
    } else if (a == "--mute") {
      o.mute = true;
    } else if (a == "--log-stdout") {
      o.log_stdout = true;
    } else if (a == "--no-inspector") {
      o.inspector = false;
    } else if (a == "--frames") {
      const std::string v = value(i);
      // Zero is refused here, so frames == 0 can only mean that the option was not given. The
      // upper limit keeps the cast to long below in range.
      const double n = positive_number(a, v, 1e6);
      // 2.5 passes the range check above and is stopped here; 3.0 is whole and passes.
      if (n != std::floor(n)) throw std::invalid_argument("--frames takes a whole number, not \"" + v + "\"");
      o.frames = static_cast<long>(n);
    } else if (a == "--compare") {
      o.compare = value(i);
      // Checked while parsing, so a mistyped folder is reported before anything is loaded. The
      // error_code form makes a folder that cannot be examined fail with the same message instead
      // of a filesystem exception.
      std::error_code ec;
      if (!std::filesystem::is_directory(o.compare, ec))
        throw std::invalid_argument("--compare: \"" + o.compare.string() + "\" is not a folder");
    } else if (a == "--screenshot") {
      o.screenshot = value(i);
    } else if (a.size() > 1 && a[0] == '-') {
      // Added by hand so that a misspelt --help can be matched too, since OPTIONS does not list
      // it.
      std::vector<std::string> names = {"--help"};
      for (const auto& s : OPTIONS) names.emplace_back(s.name);
      throw std::invalid_argument("unknown option " + a + host::did_you_mean(a, names));
    } else {
      positional.push_back(a);
    }
  }
  // Every word that is neither an option nor a value lands in positional, so a stray word shows up
  // here as a count: two give "one panel configuration, not 2".
  if (positional.size() != 1)
    throw std::invalid_argument(positional.empty() ? "which panel configuration? (PANEL.cfg)"
                                                   : "one panel configuration, not " + std::to_string(positional.size()));
  // Tested after the loop so that --screenshot may come before --frames on the command line.
  if (!o.screenshot.empty() && o.frames == 0)
    throw std::invalid_argument("--screenshot is written after --frames N frames");
  o.config = positional[0];
  // The folders from the command line are passed on together with the default, because the panel's
  // configuration path also plays a part in the final list.
  o.modules = sim::panel_module_dirs(o.config, o.modules, {modules});
  // The default bitmap folder is used only when none was named; it is not added to the user's own.
  if (o.bitmaps.empty()) o.bitmaps.push_back(bitmaps);
  return o;
}

}  // namespace bench::view
