// gauge-bench: loads gauge modules into the bench and shows what they do.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/host/bench.h"
#include "bench/host/text.h"

#if BENCH_DRAWING
#include "bench/sim/aircraft.h"
#include "bench/sim/cockpit.h"
#include "bench/sim/flight.h"
#include "bench/sim/panel_config.h"
#include "bench/draw/flight_camera.h"
#include "bench/draw/render.h"
#include "bench/draw/screen.h"
#endif
#if BENCH_VIEW
#include "bench/view/app.h"
#endif

namespace {

constexpr const char* KIND_NAMES[] = {"static image", "needle", "string", "slider", "icon", "moving image", "sprite"};

std::string kind_name(uint32_t kind) { return kind < 7 ? KIND_NAMES[kind] : bench::strprintf("kind %u", kind); }

std::string result_text(const bench::ElementState& e) {
  switch (e.kind) {
    case ELEMENT_NEEDLE:
    case ELEMENT_ICON:
      return bench::strprintf("%g", e.value);
    case ELEMENT_STRING:
      return bench::strprintf("%g \"%s\"", e.value, e.text.c_str());
    case ELEMENT_SLIDER:
    case ELEMENT_MOVING_IMAGE:
      return bench::strprintf("x %g, y %g", e.x, e.y);
    case ELEMENT_SPRITE:
      return bench::strprintf("x %g, y %g, rotation %g", e.x, e.y, e.rotation);
    default:
      return "-";
  }
}

void inspect(bench::Bench& b, const bench::Module& m) {
  std::printf("module %s: %zu gauges\n", m.file().string().c_str(), m.gauges().size());
  for (GAUGEHDR* header : m.gauges()) {
    bench::Gauge& g = b.place(header->name);
    g.update();
    const auto px = g.pixel_size().value_or(bench::Size{});
    std::printf("  gauge %s (%dx%d, %zu mouse areas)\n", g.name().c_str(), px.w, px.h, g.areas().size());
    for (std::size_t i = 0; i < g.elements().size(); ++i) {
      const auto& e = g.elements()[i];
      std::printf("    %zu %-12s bitmap %-5d flags 0x%-3X -> %s\n", i + 1, kind_name(e.kind).c_str(), e.bitmap_id,
                  e.record->draw_flags, result_text(e).c_str());
    }
    b.remove(g);
  }
}

int usage() {
  std::fprintf(stderr,
               "usage: gauge-bench inspect MODULE...\n"
#if BENCH_DRAWING
               "       gauge-bench render GAUGE OUT.png [--size WxH] [--set TOKEN=VALUE]... [--updates N]\n"
               "                          [--fail KEY]... [--lighting day|dusk|night] [--select N]\n"
               "       gauge-bench panel PANEL.cfg [--window ID]... [--out DIR] [--updates N] [--lighting L]\n"
               "       gauge-bench fly PANEL.cfg SCRIPT [--out DIR] [--sim DIR] [--title TEXT]\n"
               "       gauge-bench aircraft\n"
#if BENCH_VIEW
               "       gauge-bench view PANEL.cfg [--sim DIR] [--record FILE] [--scale S] ... (view --help)\n"
#endif
               "  common: [--modules DIR]... [--bitmaps DIR]...\n"
#endif
  );
  return 2;
}

#if BENCH_DRAWING

struct Options {
  std::vector<std::string> positional;
  std::vector<std::filesystem::path> modules, bitmaps;
  std::optional<bench::Size> size;
  std::vector<std::pair<uint32_t, double>> sets;
  std::vector<uint32_t> failures;
  std::vector<std::string> windows;
  long updates = 1;
  std::optional<bench::render::Lighting> lighting;
  int select = 0;
  std::filesystem::path out, sim;
  std::string title = "Zeffo demo flight";
};

Options parse(const std::vector<std::string_view>& args) {
  Options o;
  const auto value = [&](std::size_t& i) -> std::string {
    if (i + 1 >= args.size()) throw std::invalid_argument(std::string(args[i]) + " needs a value");
    return std::string(args[++i]);
  };
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string_view a = args[i];
    if (a == "--modules") {
      o.modules.emplace_back(value(i));
    } else if (a == "--bitmaps") {
      o.bitmaps.emplace_back(value(i));
    } else if (a == "--size") {
      const std::string v = value(i);
      int w = 0, h = 0;
      char extra = 0;
      if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w <= 0 || h <= 0)
        throw std::invalid_argument("--size is WxH, not " + v);
      o.size = bench::Size{w, h};
    } else if (a == "--set") {
      const std::string v = value(i);
      const auto eq = v.find('=');
      const auto token = eq == std::string::npos ? std::nullopt : bench::Aircraft::token(v.substr(0, eq));
      char* end = nullptr;
      const double number = eq == std::string::npos ? 0 : std::strtod(v.c_str() + eq + 1, &end);
      if (!token || end == nullptr || *end != '\0') throw std::invalid_argument("--set is TOKEN=VALUE, not " + v);
      o.sets.emplace_back(*token, number);
    } else if (a == "--fail") {
      o.failures.push_back(static_cast<uint32_t>(std::stoul(value(i))));
    } else if (a == "--window") {
      o.windows.push_back(value(i));
    } else if (a == "--updates") {
      o.updates = std::stol(value(i));
    } else if (a == "--lighting") {
      o.lighting = bench::render::parse_lighting(value(i));
    } else if (a == "--select") {
      o.select = std::stoi(value(i));
    } else if (a == "--out") {
      o.out = value(i);
    } else if (a == "--sim") {
      o.sim = value(i);
    } else if (a == "--title") {
      o.title = value(i);
    } else if (a.size() > 2 && a.substr(0, 2) == "--") {
      throw std::invalid_argument("unknown option " + std::string(a));
    } else {
      o.positional.emplace_back(a);
    }
  }
  if (o.modules.empty()) o.modules.emplace_back(DEFAULT_MODULE_DIR);
  if (o.bitmaps.empty()) o.bitmaps.emplace_back(DEFAULT_BITMAP_DIR);
  for (auto& p : o.modules) p = std::filesystem::absolute(p);
  for (auto& p : o.bitmaps) p = std::filesystem::absolute(p);
  return o;
}

void report_missing(const bench::render::Renderer& r) {
  if (r.missing().empty()) return;
  std::string list;
  for (const auto& m : r.missing()) list += " " + m;
  std::fprintf(stderr, "gauge-bench: warning: %zu bitmaps had no file (drawn as nothing):%s\n", r.missing().size(),
               list.c_str());
}

int render_gauge(const Options& o) {
  if (o.positional.size() != 2) return usage();
  bench::Bench b;
  // Every module in the folders, in name order: the gauge is found by name.
  for (const auto& dir : o.modules) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
      if (entry.is_regular_file() && (entry.path().extension() == ".so" || entry.path().extension() == ".gau"))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) b.load(f);
  }
  for (auto [token, v] : o.sets) b.set(token, v);
  for (uint32_t key : o.failures) b.set_failure(key);
  bench::Gauge& g = b.place(o.positional[0], o.size);
  for (long i = 0; i < o.updates; ++i) g.update();
  bench::render::BitmapStore store(o.bitmaps);
  bench::render::Renderer r(store);
  r.lighting = o.lighting.value_or(bench::render::Lighting::day);
  r.tuning_selection = o.select;
  auto picture = r.render(g);
  bench::render::write_png(picture.get(), o.positional[1]);
  report_missing(r);
  std::printf("%s\n", o.positional[1].c_str());
  return 0;
}

bench::PanelConfig read_config(const std::string& file) {
  auto config = bench::read_panel_config(file);
  for (const auto& w : config.warnings) std::fprintf(stderr, "gauge-bench: warning: %s\n", w.c_str());
  return config;
}

int render_panel(const Options& o) {
  if (o.positional.size() != 1) return usage();
  bench::Bench b;
  bench::Aircraft aircraft(b);
  bench::Cockpit cockpit(b, read_config(o.positional[0]), o.modules);
  bench::render::BitmapStore store(o.bitmaps);
  bench::render::Renderer r(store);
  r.lighting = o.lighting.value_or(bench::render::Lighting::day);
  for (auto [token, v] : o.sets) {
    aircraft.pin(token);
    b.set(token, v);
  }
  for (long i = 0; i < o.updates; ++i) {
    aircraft.step();
    cockpit.update();
  }
  const auto out = o.out.empty() ? std::filesystem::path(".") : o.out;
  std::filesystem::create_directories(out);
  for (const auto& w : cockpit.windows()) {
    const auto& pw = *w.config;
    if (!o.windows.empty() &&
        std::find(o.windows.begin(), o.windows.end(), pw.ident) == o.windows.end() &&
        std::find(o.windows.begin(), o.windows.end(), pw.section) == o.windows.end())
      continue;
    auto picture = bench::render::draw_window(r, w);
    const auto file = out / (pw.section + ".png");
    bench::render::write_png(picture.get(), file);
    std::printf("%s  %s (%dx%d)\n", file.string().c_str(), pw.title.c_str(), pw.width, pw.height);
  }
  report_missing(r);
  return 0;
}

int fly(const Options& o) {
  if (o.positional.size() != 2) return usage();
  const auto config_file = std::filesystem::absolute(o.positional[0]);
  const auto script = std::filesystem::absolute(o.positional[1]);
  const auto out = std::filesystem::absolute(o.out.empty() ? std::filesystem::path("frames") : o.out);
  const auto sim = std::filesystem::absolute(o.sim.empty() ? std::filesystem::current_path() : o.sim);
  std::filesystem::create_directories(sim);
  // The modules find their sound and engine-state files from the current
  // directory, the simulator's folder.
  std::filesystem::current_path(sim);
  auto config = read_config(config_file.string());
  bench::Bench b;
  bench::Aircraft aircraft(b);
  bench::Cockpit cockpit(b, std::move(config), o.modules);
  bench::render::BitmapStore store(o.bitmaps);
  bench::render::Renderer r(store);
  bench::render::FlightCamera camera(r, cockpit);
  bench::Flight flight(cockpit, aircraft, camera, sim, out, &std::cout);
  std::printf("flying %s in %s\n", script.string().c_str(), sim.string().c_str());
  const auto result = flight.run(script);
  const auto sheet = flight.write_contact_sheet(o.title);
  report_missing(r);
  long sounds = 0;
  for (const auto& [path, times] : result.sounds) sounds += times;
  std::printf("%ld updates (%.0f simulated seconds), %ld key events, %ld window toggles, %ld sounds\n", result.updates,
              static_cast<double>(result.updates) * bench::Aircraft::UPDATE_SECONDS, result.key_events,
              result.window_toggles, sounds);
  for (const auto& [path, times] : result.sounds) std::printf("  sound %s: %ld times\n", path.c_str(), times);
  std::printf("frames: %s (%zu pictures)\ncontact sheet: %s\n", out.string().c_str(), result.snapshots.size(),
              sheet.string().c_str());
  for (const auto& f : result.failures) std::fprintf(stderr, "gauge-bench: %s\n", f.c_str());
  return result.failures.empty() ? 0 : 1;
}

int describe_aircraft() {
  std::printf("Key events the simulated aircraft answers:\n");
  for (const auto& e : bench::Aircraft::events()) std::printf("  %5u 0x%05X  %-16s %s\n", e.id, e.id, e.name, e.effect);
  std::printf("\nHost variables it drives:\n");
  for (const auto& v : bench::Aircraft::variables()) std::printf("  %4u  %-20s %s\n", v.token, v.name, v.meaning);
  std::printf("\nControls a flight script sets:\n");
  for (const auto& c : bench::Aircraft::controls()) std::printf("  %-16s %s\n", c.name, c.meaning);
  return 0;
}

#endif

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) return usage();
  try {
    if (args[0] == "inspect") {
      if (args.size() < 2) return usage();
      bench::Bench b;
      for (std::size_t i = 1; i < args.size(); ++i) b.load(std::string(args[i]));
      for (const auto& m : b.modules()) inspect(b, *m);
      return 0;
    }
#if BENCH_DRAWING
    if (args[0] == "aircraft") return describe_aircraft();
#if BENCH_VIEW
    if (args[0] == "view") return bench::view::view_main({args.begin() + 1, args.end()}, DEFAULT_MODULE_DIR, DEFAULT_BITMAP_DIR);
#endif
    const Options o = parse(args);
    if (args[0] == "render") return render_gauge(o);
    if (args[0] == "panel") return render_panel(o);
    if (args[0] == "fly") return fly(o);
#endif
    return usage();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gauge-bench: %s\n", e.what());
    return 1;
  }
}
