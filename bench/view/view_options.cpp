#include "bench/view/view_options.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "bench/sim/module_lookup.h"

namespace bench::view {

const char* const VIEW_USAGE =
    "usage: gauge-bench view PANEL.cfg [--sim DIR] [--modules DIR]... [--bitmaps DIR]... [--record FILE]\n"
    "                        [--scale S] [--lighting day|dusk|night] [--mute] [--log-stdout] [--no-inspector]\n"
    "                        [--frames N [--screenshot FILE]]\n"
    "  keys: Tab inspector, Space pause, . one update, + - speed (x1 x4 x16 x64), 1-9 0 (shift: 11-20)\n"
    "        the numbered windows, V next view, A mouse areas, L lighting, F12 screenshot, Escape close\n";

namespace {

double positive_number(const std::string& option, const std::string& text, double most) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !std::isfinite(v) || v <= 0 || v > most)
    throw std::invalid_argument(option + " takes a number above 0 and at most " + std::to_string(static_cast<int>(most)) +
                                ", not \"" + text + "\"");
  return v;
}

}  // namespace

ViewOptions parse_view_options(const std::vector<std::string_view>& args, const std::filesystem::path& modules,
                               const std::filesystem::path& bitmaps) {
  ViewOptions o;
  std::vector<std::string> positional;
  const auto value = [&](std::size_t& i) -> std::string {
    if (i + 1 >= args.size()) throw std::invalid_argument(std::string(args[i]) + " needs a value");
    return std::string(args[++i]);
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string a(args[i]);
    if (a == "--sim") {
      o.sim = value(i);
    } else if (a == "--modules") {
      o.modules.emplace_back(value(i));
    } else if (a == "--bitmaps") {
      o.bitmaps.emplace_back(value(i));
    } else if (a == "--record") {
      o.record = value(i);
    } else if (a == "--scale") {
      o.scale = positive_number(a, value(i), 8);
    } else if (a == "--lighting") {
      o.lighting = render::parse_lighting(value(i));
    } else if (a == "--mute") {
      o.mute = true;
    } else if (a == "--log-stdout") {
      o.log_stdout = true;
    } else if (a == "--no-inspector") {
      o.inspector = false;
    } else if (a == "--frames") {
      const std::string v = value(i);
      const double n = positive_number(a, v, 1e6);
      if (n != std::floor(n)) throw std::invalid_argument("--frames takes a whole number, not \"" + v + "\"");
      o.frames = static_cast<long>(n);
    } else if (a == "--screenshot") {
      o.screenshot = value(i);
    } else if (a.size() > 1 && a[0] == '-') {
      throw std::invalid_argument("unknown option " + a);
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 1)
    throw std::invalid_argument(positional.empty() ? "which panel configuration? (PANEL.cfg)"
                                                   : "one panel configuration, not " + std::to_string(positional.size()));
  if (!o.screenshot.empty() && o.frames == 0)
    throw std::invalid_argument("--screenshot is written after --frames N frames");
  o.config = positional[0];
  o.modules = panel_module_dirs(o.config, o.modules, {modules});
  if (o.bitmaps.empty()) o.bitmaps.push_back(bitmaps);
  return o;
}

}  // namespace bench::view
