// gauge-bench-benchmarks: how fast the bench updates, draws and saves.
//   UpdateAllGauges        one update of all 20 gauges through the bench
//   ModuleCallbacksOnly    the modules' own share of it: the same callbacks
//                          called directly on records the bench has filled
//   RenderMainPanel        the sample aircraft's main panel window drawn
//   EngineStateSave        one save of the two engine-state files (the
//                          heater's 300th-of-401 update), median of runs
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "bench/sim/aircraft.h"
#include "bench/host/bench.h"
#include "bench/sim/cockpit.h"
#include "bench/draw/render.h"
#include "bench/draw/screen.h"
#include "frame/host_ids.h"

namespace {

const char* const GAUGES[] = {"alt",  "hsi",    "asi",       "vsi",   "rpm",  "oil",    "magnetic_compass",
                              "com",  "left",   "right",     "oil_level", "amp", "volt", "heater",
                              "primer", "mixture", "ignition", "panelswitch", "fuelleft", "fuelright"};

// A bench with both modules and every gauge placed once, the host variables
// of an aircraft in cruise.
struct AllGauges {
  bench::Bench b;
  std::vector<bench::Gauge*> gauges;
  AllGauges() {
    b.log_element_lists = false;
    b.load(ZEFFOSMALL_MODULE);
    b.load(ZEFFOVC_MODULE);
    for (const char* name : GAUGES) gauges.push_back(&b.place(name));
    const std::pair<uint32_t, double> cruise[] = {{TOKEN_AIRSPEED, 105},         {TOKEN_VERTICAL_SPEED, 0},
                                                  {TOKEN_ALTITUDE, 4500},        {TOKEN_ALTIMETER_SETTING, 29.92},
                                                  {TOKEN_MAGNETIC_HEADING, 5},   {TOKEN_HEADING_RADIANS, 0.087},
                                                  {TOKEN_NAV_FREQUENCY, 0x1080}, {TOKEN_NAV_COURSE_DEVIATION, 10},
                                                  {TOKEN_NAV_TO_FROM, 1},        {TOKEN_AVIONICS_MASTER, 1},
                                                  {TOKEN_ENGINE_RPM, 2300},      {TOKEN_ENGINE_RUNNING, 1},
                                                  {TOKEN_OIL_TEMPERATURE, 6400}, {TOKEN_OIL_PRESSURE, 1200},
                                                  {TOKEN_FUEL_RIGHT, 12},        {TOKEN_FUEL_LEFT, 12},
                                                  {TOKEN_BUS_VOLTAGE, 28},       {TOKEN_BATTERY_CURRENT, 2},
                                                  {TOKEN_MIXTURE, 16384},        {TOKEN_IGNITION_KEY, 3}};
    for (auto [token, value] : cruise) b.set(token, value);
    for (int i = 0; i < 20; ++i)  // past the start-up counts
      for (auto* g : gauges) g->update();
  }
};

void UpdateAllGauges(benchmark::State& state) {
  AllGauges all;
  for (auto _ : state) {
    for (auto* g : all.gauges) g->update();
    all.b.clear_log();  // the side panels send light events on every update
  }
  state.SetItemsProcessed(state.iterations() * 20);
  state.SetLabel("20 gauges an iteration");
}
BENCHMARK(UpdateAllGauges);

// What the modules themselves spend: every gauge's update routine and every
// element callback, on the records as the bench left them.
void ModuleCallbacksOnly(benchmark::State& state) {
  AllGauges all;
  struct Call {
    ELEMENT_HEADER* e;
  };
  std::vector<Call> calls;
  for (auto* g : all.gauges)
    for (const auto& e : g->elements()) calls.push_back({e.record});
  for (auto _ : state) {
    for (auto* g : all.gauges) g->header().update();
    for (const Call& c : calls) {
      ELEMENT_HEADER* e = c.e;
      switch (e->kind) {
        case ELEMENT_NEEDLE: {
          auto* n = reinterpret_cast<NEEDLE*>(e);
          if (n->callback != nullptr) benchmark::DoNotOptimize(n->callback(n));
          break;
        }
        case ELEMENT_STRING: {
          auto* s = reinterpret_cast<STRING*>(e);
          if (s->callback != nullptr) benchmark::DoNotOptimize(s->callback(s));
          break;
        }
        case ELEMENT_ICON: {
          auto* i = reinterpret_cast<ICON*>(e);
          if (i->callback != nullptr) benchmark::DoNotOptimize(i->callback(i));
          break;
        }
        case ELEMENT_MOVING_IMAGE: {
          auto* m = reinterpret_cast<MOVING_IMAGE*>(e);
          if (m->x_callback != nullptr) benchmark::DoNotOptimize(m->x_callback(m));
          if (m->y_callback != nullptr) benchmark::DoNotOptimize(m->y_callback(m));
          break;
        }
        case ELEMENT_SPRITE: {
          auto* s = reinterpret_cast<SPRITE*>(e);
          if (s->rotation_callback != nullptr) benchmark::DoNotOptimize(s->rotation_callback(s));
          break;
        }
        default:
          break;
      }
    }
    all.b.clear_log();
  }
  state.SetItemsProcessed(state.iterations() * 20);
  state.SetLabel("20 gauges an iteration");
}
BENCHMARK(ModuleCallbacksOnly);

void RenderMainPanel(benchmark::State& state) {
  bench::Bench b;
  b.log_element_lists = false;
  bench::Aircraft aircraft(b);
  bench::Cockpit cockpit(b, bench::read_panel_config(SAMPLE_PANEL), {MODULE_DIR});
  bench::render::BitmapStore store({BITMAP_DIR});
  bench::render::Renderer renderer(store);
  for (int i = 0; i < 20; ++i) {
    aircraft.step();
    cockpit.update();
  }
  const bench::CockpitWindow& main = cockpit.windows().front();
  bench::render::Surface surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, main.config->width, main.config->height));
  cairo_t* cr = cairo_create(surface.get());
  bench::render::draw_window(cr, renderer, main, 0, 0);  // bitmaps read and cached
  for (auto _ : state) {
    bench::render::draw_window(cr, renderer, main, 0, 0);
    cairo_surface_flush(surface.get());
  }
  cairo_destroy(cr);
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(std::to_string(main.config->width) + "x" + std::to_string(main.config->height) +
                 ", items are frames");
}
BENCHMARK(RenderMainPanel)->Unit(benchmark::kMillisecond);

void EngineStateSave(benchmark::State& state) {
  std::random_device rd;
  const auto dir = std::filesystem::temp_directory_path() / ("zeffo-save-" + std::to_string(rd()));
  std::filesystem::create_directories(dir / "Quillfen/marlowen");
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  std::ofstream("Quillfen/marlowen/zeffoengine.cfg") << "1234.5";  // more than 5 hours: saves happen
  {
    bench::Bench b;
    b.log_element_lists = false;
    b.load(ZEFFOSMALL_MODULE);
    bench::Gauge& heater = b.place("heater");
    for (int i = 0; i < 299; ++i) heater.update();  // the load on the 10th; the first save is the 300th
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      heater.update();
      const auto end = std::chrono::steady_clock::now();
      state.SetIterationTime(std::chrono::duration<double>(end - start).count());
      for (int i = 0; i < 400; ++i) heater.update();  // to the next save
    }
  }
  std::filesystem::current_path(before);
  std::filesystem::remove_all(dir);
}
BENCHMARK(EngineStateSave)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(9)->DisplayAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
