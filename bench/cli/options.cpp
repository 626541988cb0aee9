#include "bench/cli/options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>

#include "bench/cli/names.h"
#include "bench/host/text.h"

namespace cli {

namespace {

// Pictures larger than this on a side are a typing slip, not a wish.
constexpr long long MAX_SIDE = 16384;
constexpr long long MAX_UPDATES = 100'000'000;

const std::vector<OptionSpec> SPECS = {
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
    {Opt::sim, "--sim", "DIR", "the simulator folder the flight runs in (default: a fresh temporary one)"},
    {Opt::title, "--title", "TEXT", "the contact sheet's title (default: the script's first comment line)"},
    {Opt::trace, "--trace", "FILE", "writes every key event, window toggle, sound and element-list call to FILE"},
    {Opt::areas, "--areas", nullptr, "draws the mouse areas over the gauges, numbered as click numbers them"},
    {Opt::format, "--format", "text|json", "the form of the listing (default text)"},
};

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

const std::vector<OptionSpec>& option_specs() { return SPECS; }

const OptionSpec& spec(Opt opt) {
  for (const auto& s : SPECS)
    if (s.opt == opt) return s;
  return SPECS.front();
}

std::optional<long long> parse_whole(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // from_chars takes no '+'.
  const std::string_view digits = text[0] == '+' ? text.substr(1) : text;
  if (digits.empty() || (digits[0] == '-' && text[0] == '+')) return std::nullopt;
  long long v = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return v;
}

std::optional<double> parse_finite(std::string_view text) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) != 0) return std::nullopt;
  const std::string s(text);
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

Options parse_options(const std::string& command, const std::vector<Opt>& accepted,
                      const std::vector<std::string_view>& args) {
  Options o;
  o.command = command;
  std::set<Opt> seen;
  const auto bad = [&](const OptionSpec& s, std::string_view value, const std::string& why) {
    return UsageError(command, std::string(s.name) + ": " + quoted(value) + " " + why);
  };
  bool only_positional = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    const bool negative_number = a.size() >= 2 && a[0] == '-' && (std::isdigit(static_cast<unsigned char>(a[1])) != 0 || a[1] == '.');
    if (only_positional || a.size() < 2 || a[0] != '-' || negative_number) {
      o.positional.emplace_back(a);
      continue;
    }
    if (a == "--") {
      only_positional = true;
      continue;
    }
    if (a == "-h" || a == "--help") {
      o.help = true;
      continue;
    }
    const auto eq = a.find('=');
    const std::string_view name = a.substr(0, eq);
    const OptionSpec* s = nullptr;
    for (const auto& candidate : SPECS)
      if (name == candidate.name) s = &candidate;
    if (s == nullptr) throw UsageError(command, "unknown option " + std::string(name));
    if (std::find(accepted.begin(), accepted.end(), s->opt) == accepted.end())
      throw UsageError(command, std::string(name) + " is not an option of " + command);
    std::string_view value;
    if (s->value == nullptr) {
      if (eq != std::string_view::npos) throw UsageError(command, std::string(name) + " takes no value");
    } else if (eq != std::string_view::npos) {
      value = a.substr(eq + 1);
    } else {
      if (i + 1 >= args.size()) throw UsageError(command, std::string(name) + " needs a value: " + s->name + " " + s->value);
      value = args[++i];
    }
    const bool repeatable = s->opt == Opt::modules || s->opt == Opt::bitmaps || s->opt == Opt::set ||
                            s->opt == Opt::fail || s->opt == Opt::window;
    if (!repeatable && !seen.insert(s->opt).second) throw UsageError(command, std::string(name) + " is given twice");

    switch (s->opt) {
      case Opt::modules:
      case Opt::bitmaps: {
        std::error_code ec;
        if (value.empty() || !std::filesystem::is_directory(std::filesystem::path(value), ec))
          throw bad(*s, value, "is not a folder");
        (s->opt == Opt::modules ? o.modules : o.bitmaps).push_back(std::filesystem::absolute(value));
        break;
      }
      case Opt::size: {
        const auto x = value.find('x');
        const auto w = x == std::string_view::npos ? std::nullopt : parse_whole(value.substr(0, x));
        const auto h = x == std::string_view::npos ? std::nullopt : parse_whole(value.substr(x + 1));
        if (!w || !h) throw bad(*s, value, "is not WxH (two whole numbers, 128x128)");
        if (*w < 1 || *h < 1 || *w > MAX_SIDE || *h > MAX_SIDE)
          throw bad(*s, value, bench::strprintf("is out of range: each side 1 to %lld pixels", MAX_SIDE));
        o.size = bench::Size{static_cast<int>(*w), static_cast<int>(*h)};
        break;
      }
      case Opt::set: {
        const auto at = value.find('=');
        if (at == std::string_view::npos) throw bad(*s, value, "is not VARIABLE=VALUE");
        const auto token = variable(value.substr(0, at));
        if (!token.number) throw UsageError(command, std::string(name) + ": " + token.error);
        const auto number = parse_finite(value.substr(at + 1));
        if (!number) throw bad(*s, value, "has no finite number after the =");
        o.sets.emplace_back(*token.number, *number);
        break;
      }
      case Opt::fail: {
        const auto key = failure_key(value);
        if (!key.number) throw UsageError(command, std::string(name) + ": " + key.error);
        o.failures.push_back(*key.number);
        break;
      }
      case Opt::updates: {
        const auto n = parse_whole(value);
        if (!n) throw bad(*s, value, "is not a whole number");
        if (*n < 0) throw bad(*s, value, "is negative: a count of updates is 0 or more");
        if (*n > MAX_UPDATES) throw bad(*s, value, bench::strprintf("is too many: at most %lld", MAX_UPDATES));
        o.updates = static_cast<long>(*n);
        break;
      }
      case Opt::lighting:
        if (value != "day" && value != "dusk" && value != "night") throw bad(*s, value, "is not day, dusk or night");
        o.lighting = std::string(value);
        break;
      case Opt::select: {
        const auto id = selection(value);
        if (!id.number) throw UsageError(command, std::string(name) + ": " + id.error);
        o.select = static_cast<int>(*id.number);
        break;
      }
      case Opt::window:
        if (value.empty()) throw bad(*s, value, "is empty");
        o.windows.emplace_back(value);
        break;
      case Opt::out:
      case Opt::sim:
      case Opt::trace:
        if (value.empty()) throw bad(*s, value, "is empty");
        (s->opt == Opt::out ? o.out : s->opt == Opt::sim ? o.sim : o.trace) = std::filesystem::path(value);
        break;
      case Opt::title:
        o.title = std::string(value);
        break;
      case Opt::areas:
        o.areas = true;
        break;
      case Opt::format:
        if (value != "text" && value != "json") throw bad(*s, value, "is not text or json");
        o.format = std::string(value);
        break;
    }
  }
  return o;
}

}  // namespace cli
