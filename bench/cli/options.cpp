/*
 * Reads a command's arguments into an Options in one pass from left to right. Each option is
 * looked up in a single table, checked against those the command accepts, given its value and then
 * checked and stored by a switch. Names of variables, failures and selections become numbers on
 * the way, through the lookups of names.h. The first bad argument ends the parse with a UsageError
 * that carries the command, and number errors from the host's parsers are turned into the same
 * type.
 */
#include "bench/cli/options.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "bench/cli/names.h"
#include "bench/host/findings.h"
#include "bench/host/numbers.h"
#include "bench/host/suggest.h"
#include "bench/host/text.h"
#include "bench/sim/variable_values.h"

namespace bench::cli {

namespace {

// Pictures larger than this on a side are a typing slip, not a wish.
constexpr int64_t MAX_SIDE = 16384;
// Bounds --updates and --csv-every. It fits a 32-bit long, so the casts to long below lose
// nothing.
constexpr int64_t MAX_UPDATES = 100'000'000;

// A null value marks a flag; parse_options goes by it to decide whether to take a value. A new Opt
// needs an entry here to be recognised and a case in the switch to have an effect.
const std::vector<OptionDescription> OPTIONS = {
    {Opt::modules, "--modules", "DIR", "a folder of gauge modules (repeatable; default: the build's)"},
    {Opt::bitmaps, "--bitmaps", "DIR", "a folder of artwork bitmaps <id>.bmp (repeatable; default: the build's)"},
    {Opt::size, "--size", "WxH", "the size the gauge is placed at, in pixels (default: its own)"},
    {Opt::set, "--set", "VARIABLE=VALUE", "a host variable, by name or token (repeatable)"},
    {Opt::fail, "--fail", "KEY", "a failure, by name or key (repeatable)"},
    {Opt::updates, "--updates", "N", "updates before drawing (default 1)"},
    {Opt::lighting, "--lighting", "day|dusk|night", "the panel lighting (default day)"},
    {Opt::select, "--select", "SELECTION", "the host's tuning selection, by name or id (default 0: none)"},
    {Opt::window, "--window", "ID", "only this window: its number, ident or section (repeatable)"},
    {Opt::out, "--out", "DIR", "the folder the pictures go to"},
    {Opt::sim, "--sim", "DIR", "the simulator folder: the one a flight runs in (default: a fresh temporary one), the one check checks"},
    {Opt::title, "--title", "TEXT", "the contact sheet's title (default: the script's first comment line)"},
    {Opt::trace, "--trace", "FILE", "writes every key event, window toggle, sound and element-list call to FILE"},
    {Opt::areas, "--areas", nullptr, "draws the mouse areas over the gauges, numbered as click numbers them"},
    {Opt::format, "--format", "text|json", "the form of the listing (default text)"},
    {Opt::coverage, "--coverage", nullptr, "after the flight, what it never clicked, changed or failed, per gauge"},
    {Opt::no_draw, "--no-draw", nullptr, "snapshots write every element's result and text (.txt) instead of pictures"},
    {Opt::trace_all, "--trace-all", "FILE",
     "writes the whole trace of the flight to FILE: per update every host call and changed result (compact; text "
     "for a FILE ending in .txt)"},
    {Opt::ignore, "--ignore", "CODE", "leaves out the findings of this code, as [code] ends them (repeatable)"},
    {Opt::warnings_as_errors, "--warnings-as-errors", nullptr, "counts every warning as an error (exit status 1)"},
    {Opt::watch, "--watch", "NAME[,NAME...]",
     "values to write to --csv: variables by name or number, GAUGE.N, GAUGE.N.x|y|rotation|text (repeatable)"},
    {Opt::csv, "--csv", "FILE", "writes the --watch values to FILE: simulated time, update, one column a name"},
    {Opt::csv_every, "--csv-every", "N", "a --csv row every N updates (default 1)"},
    {Opt::tolerance, "--tolerance", "X", "numbers agree within this relative difference (default 0: exactly)"},
};

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

const std::vector<OptionDescription>& option_descriptions() { return OPTIONS; }

// The reference points into the static table, so it may be kept. An opt without an entry would get
// the first one, since something must be returned.
const OptionDescription& description(Opt opt) {
  for (const auto& s : OPTIONS)
    if (s.opt == opt) return s;
  return OPTIONS.front();
}

// Positional arguments are collected but not counted, so a command that indexes them relies on its
// caller for their number. What is kept is copied into the result; args need only live through the
// call.
Options parse_options(const std::string& command, const std::vector<Opt>& accepted,
                      const std::vector<std::string_view>& args) {
  Options o;
  o.command = command;
  // Options already read, to refuse a second use of those that hold one value.
  std::set<Opt> seen;
  // Builds the error without throwing it; each use writes the throw itself.
  const auto bad = [&](const OptionDescription& s, std::string_view value, const std::string& why) {
    return UsageError(command, std::string(s.name) + ": " + quoted(value) + " " + why);
  };
  bool only_positional = false;
  // The loop's body is itself a try block, so a NumberError from any case below reaches the one
  // handler at the end.
  for (std::size_t i = 0; i < args.size(); ++i) try {
    const std::string_view a = args[i];
    // "-5" and "-.5" are taken as positional arguments, not options, and so is a lone "-" by the
    // size test below.
    const bool negative_number = a.size() >= 2 && a[0] == '-' && (std::isdigit(static_cast<unsigned char>(a[1])) != 0 || a[1] == '.');
    if (only_positional || a.size() < 2 || a[0] != '-' || negative_number) {
      o.positional.emplace_back(a);
      continue;
    }
    // Everything after "--" is positional, even text such as "--size".
    if (a == "--") {
      only_positional = true;
      continue;
    }
    // Parsing goes on after --help, so a bad argument later on the line still throws.
    if (a == "-h" || a == "--help") {
      o.help = true;
      continue;
    }
    // Only the first '=' splits: "--set=airspeed=120" gives the name "--set" and the value
    // "airspeed=120". Without one, eq is npos and substr takes the whole argument.
    const auto eq = a.find('=');
    const std::string_view name = a.substr(0, eq);
    const OptionDescription* s = nullptr;
    for (const auto& candidate : OPTIONS)
      if (name == candidate.name) s = &candidate;
    if (s == nullptr) {
      // Suggestions come from the options this command accepts, so it never proposes one it would
      // then refuse.
      std::vector<std::string> names;
      for (const Opt opt : accepted) names.emplace_back(description(opt).name);
      names.emplace_back("--help");
      throw UsageError(command, "unknown option " + std::string(name) + host::did_you_mean(name, names));
    }
    // An option that exists but belongs to other commands gets its own message instead of "unknown
    // option".
    if (std::find(accepted.begin(), accepted.end(), s->opt) == accepted.end())
      throw UsageError(command, std::string(name) + " is not an option of " + command);
    std::string_view value;
    if (s->value == nullptr) {
      // Even "--areas=" with nothing after the sign is refused.
      if (eq != std::string_view::npos) throw UsageError(command, std::string(name) + " takes no value");
    } else if (eq != std::string_view::npos) {
      value = a.substr(eq + 1);
    } else {
      // The next argument is taken whatever it looks like: "--title --areas" makes "--areas" the
      // title. Advancing i keeps the loop from reading it again as an option.
      if (i + 1 >= args.size()) throw UsageError(command, std::string(name) + " needs a value: " + s->name + " " + s->value);
      value = args[++i];
    }
    // These options append to a vector. Any other would overwrite its earlier value, so a second
    // use is an error, for flags too. A new option that collects values must be added here.
    const bool repeatable = s->opt == Opt::modules || s->opt == Opt::bitmaps || s->opt == Opt::set ||
                            s->opt == Opt::fail || s->opt == Opt::window || s->opt == Opt::ignore || s->opt == Opt::watch;
    if (!repeatable && !seen.insert(s->opt).second) throw UsageError(command, std::string(name) + " is given twice");

    switch (s->opt) {
      case Opt::modules:
      case Opt::bitmaps: {
        // With an error code, is_directory answers false for a path it cannot examine instead of
        // throwing, so that case gets the same message. The folder is stored as an absolute path
        // and no longer depends on the current folder.
        std::error_code ec;
        if (value.empty() || !std::filesystem::is_directory(std::filesystem::path(value), ec))
          throw bad(*s, value, "is not a folder");
        (s->opt == Opt::modules ? o.modules : o.bitmaps).push_back(std::filesystem::absolute(value));
        break;
      }
      case Opt::size: {
        const auto x = value.find('x');
        try {
          // A missing 'x' takes the same way out as a bad number, so one message covers both.
          // "640x480" splits into 640 and 480; "640x480x2" leaves "480x2" for the height, which is
          // no whole number.
          if (x == std::string_view::npos) throw host::NumberError("");
          const auto w = host::parse_integer(value.substr(0, x), "", 1, MAX_SIDE);
          const auto h = host::parse_integer(value.substr(x + 1), "", 1, MAX_SIDE);
          o.size = host::Size{static_cast<int>(w), static_cast<int>(h)};
        } catch (const host::NumberError&) {
          throw bad(*s, value, host::strprintf("is not WxH with each side a whole number from 1 to %lld", static_cast<long long>(MAX_SIDE)));
        }
        break;
      }
      case Opt::set: {
        const auto at = value.find('=');
        if (at == std::string_view::npos) throw bad(*s, value, "is not VARIABLE=VALUE");
        // The name is resolved first because the value is read for that token. Repeated variables
        // are all kept, in the order given.
        const auto token = variable(value.substr(0, at));
        if (!token.number) throw UsageError(command, std::string(name) + ": " + token.error);
        const double number = sim::read_variable_value(*token.number, value.substr(at + 1),
                                                         "--set " + std::string(value.substr(0, at)));
        o.sets.emplace_back(*token.number, number);
        break;
      }
      case Opt::fail: {
        const auto key = failure_key(value);
        if (!key.number) throw UsageError(command, std::string(name) + ": " + key.error);
        o.failures.push_back(*key.number);
        break;
      }
      case Opt::updates:
        // 0 is allowed and draws the gauges before any update.
        o.updates = static_cast<long>(host::parse_integer(value, s->name, 0, MAX_UPDATES));
        break;
      case Opt::lighting:
        if (value != "day" && value != "dusk" && value != "night") throw bad(*s, value, "is not day, dusk or night");
        o.lighting = std::string(value);
        break;
      case Opt::select: {
        const auto id = selection(value);
        // The test is for a missing number, not for zero: 0 is a valid selection.
        if (!id.number) throw UsageError(command, std::string(name) + ": " + id.error);
        o.select = static_cast<int>(*id.number);
        break;
      }
      case Opt::window:
        // Whether such a window exists can't be known until the panel is read; check_windows tests
        // it then.
        if (value.empty()) throw bad(*s, value, "is empty");
        o.windows.emplace_back(value);
        break;
      case Opt::out:
      case Opt::sim:
      case Opt::trace:
        // Only emptiness is checked here. Whether the path can be used is for the command to test,
        // as render_panel does for --out and --trace.
        if (value.empty()) throw bad(*s, value, "is empty");
        (s->opt == Opt::out ? o.out : s->opt == Opt::sim ? o.sim : o.trace) = std::filesystem::path(value);
        break;
      case Opt::title:
        // An empty title is accepted and stays distinct from no --title at all, since the field is
        // optional.
        o.title = std::string(value);
        break;
      case Opt::coverage:
        o.coverage = true;
        break;
      case Opt::areas:
        o.areas = true;
        break;
      case Opt::no_draw:
        o.no_draw = true;
        break;
      case Opt::trace_all:
        if (value.empty()) throw bad(*s, value, "is empty");
        o.trace_all = std::filesystem::path(value);
        break;
      case Opt::watch: {
        // Takes one name per turn: "a,b" gives "a", then "b", and stops when no comma is left.
        // "a,,b", "a," and an empty value each produce an empty name and are refused.
        std::string_view rest = value;
        for (;;) {
          const auto comma = rest.find(',');
          const std::string_view one = rest.substr(0, comma);
          if (one.empty()) throw bad(*s, value, "has an empty name: NAME[,NAME...]");
          o.watch.emplace_back(one);
          if (comma == std::string_view::npos) break;
          rest = rest.substr(comma + 1);
        }
        break;
      }
      case Opt::csv:
        if (value.empty()) throw bad(*s, value, "is empty");
        o.csv = std::filesystem::path(value);
        break;
      case Opt::csv_every:
        // The lower bound is 1, unlike for --updates: a row every 0 updates has no meaning.
        o.csv_every = static_cast<long>(host::parse_integer(value, s->name, 1, MAX_UPDATES));
        break;
      case Opt::tolerance:
        o.tolerance = host::parse_number(value, s->name, 0, 1);
        break;
      case Opt::ignore:
        // An unknown code is refused because it would match no finding and --ignore would silently
        // do nothing.
        if (!host::known_finding_code(value)) {
          const std::string near = host::nearest_finding_code(value);
          throw bad(*s, value,
                    near.empty() ? "is no finding code (the code in [brackets] at the end of a finding, as in [unknown-key])"
                                 : "is no finding code; did you mean " + near + "?");
        }
        o.ignore.emplace_back(value);
        break;
      case Opt::warnings_as_errors:
        o.warnings_as_errors = true;
        break;
      case Opt::format:
        if (value != "text" && value != "json") throw bad(*s, value, "is not text or json");
        o.format = std::string(value);
        break;
    }
  } catch (const host::NumberError& e) {
    // The option's name was passed to the parser for its message, so only the command has to be
    // added.
    throw UsageError(command, e.what());
  }
  return o;
}

}  // namespace bench::cli
