// gauge-bench-benchmarks: how fast the bench updates, draws and writes, each
// beside the limit it is held to, measured in the same run:
//   UpdateAllGauges        one update of all 20 gauges through the bench, the
//                          needles' variables moving
//   UpdateCopies/N         the same with every gauge placed N times, held per
//                          gauge to UpdateAllGauges
//   EmptyCallbacks         limit: the same number of calls through the same
//                          kinds of callback pointers, to functions that do
//                          nothing
//   UpdateAllGaugesCovered the same with a session's coverage watching every
//                          update, as the viewer's does; its limit is
//                          UpdateAllGauges
//   ModuleCallbacksOnly    the modules' own share of an update: the same
//                          callbacks called directly on the bench's records
//   RenderMainPanel/N      the sample aircraft's main panel window drawn at
//                          N (0.5, 1, 2) times its size, its needles moving
//   BlitPicture/N          limit: a copy, row by row, of a picture of the same
//                          size drawn beforehand
//   WriteSnapshot          a snapshot of the screen written as a PNG file
//   LibpngFast             libpng writing the same pixels at compression
//                          level 1 with the None filter (its fastest)
//   LibdeflateFast         libdeflate writing them at level 1, Up filter;
//                          the faster of the two is WriteSnapshot's limit
//   EngineStateSave        one save of the two engine-state files (the
//                          heater's 300th-of-401 update), median of runs
//   FlyTraced              a stretch of the demo flight with its whole trace
//                          written (the compact form of fly --trace-all)
//   FlyUntraced            limit: the same stretch without a trace
// After the run a table gives each figure, its limit and their ratio, from
// the medians when the run has repetitions (--benchmark_repetitions=N).
#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <png.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/check/coverage.h"
#include "bench/draw/render.h"
#include "bench/draw/screen.h"
#include "bench/host/bench.h"
#include "bench/sim/aircraft.h"
#include "bench/sim/cockpit.h"
#include "bench/sim/flight.h"
#include "bench/sim/flight_trace.h"
#include "bench/sim/text_camera.h"
#include "host_ids.h"

namespace {

const char* const GAUGES[] = {"alt",  "hsi",    "asi",       "vsi",   "rpm",  "oil",    "magnetic_compass",
                              "com",  "left",   "right",     "oil_level", "amp", "volt", "heater",
                              "primer", "mixture", "ignition", "panelswitch", "fuelleft", "fuelright"};

// Host variables of an aircraft in cruise, the needles' ones swinging so
// that every frame differs from the last: a table of frames made beforehand,
// so that the benchmarks time the bench, not the sines; one block of
// values, a frame's side by side, so that they time the bench, not the
// fetching of the table either.
struct Frames {
  static constexpr std::size_t COUNT = 4096;
  static constexpr uint32_t TOKENS[] = {
      TOKEN_AIRSPEED,          TOKEN_VERTICAL_SPEED, TOKEN_ALTITUDE,           TOKEN_ALTIMETER_SETTING,
      TOKEN_MAGNETIC_HEADING,  TOKEN_HEADING_RADIANS, TOKEN_NAV_FREQUENCY,     TOKEN_NAV_COURSE_DEVIATION,
      TOKEN_NAV_GLIDESLOPE,    TOKEN_NAV_TO_FROM,     TOKEN_AVIONICS_MASTER,   TOKEN_ENGINE_RPM,
      TOKEN_ENGINE_RUNNING,    TOKEN_OIL_TEMPERATURE, TOKEN_OIL_PRESSURE,      TOKEN_FUEL_RIGHT,
      TOKEN_FUEL_LEFT,         TOKEN_BUS_VOLTAGE,     TOKEN_BATTERY_CURRENT,   TOKEN_MIXTURE,
      TOKEN_IGNITION_KEY,      TOKEN_PITCH};
  static constexpr std::size_t VARS = std::size(TOKENS);
  std::vector<double> values;  // COUNT frames of VARS values, in the order of TOKENS
  Frames() {
    values.reserve(COUNT * VARS);
    for (std::size_t f = 0; f < COUNT; ++f) {
      const double t = static_cast<double>(f);
      const auto swing = [&](double mid, double half, double period) {
        return mid + half * std::sin(t * 6.283185307179586 / period);
      };
      values.insert(values.end(), {swing(90, 60, 97),   swing(0, 1500, 83),  swing(4500, 3000, 211), 29.92,
                                   swing(180, 179, 301), swing(3.1, 3.0, 301), 0x1080,                swing(0, 100, 71),
                                   swing(0, 100, 67),    1,                    1,                     swing(1800, 700, 89),
                                   1,                    swing(6400, 2000, 113), swing(1200, 900, 79), swing(20, 18, 157),
                                   swing(20, 18, 163),   swing(26, 3, 59),     swing(0, 20, 61),      16384,
                                   3,                    swing(-5, 8, 127)});
    }
  }
};

void cruise(bench::host::Bench& b, long frame) {
  static const Frames table;
  const double* values = &table.values[static_cast<std::size_t>(frame) % Frames::COUNT * Frames::VARS];
  for (std::size_t i = 0; i < Frames::VARS; ++i) b.set(Frames::TOKENS[i], values[i]);
}

// A bench with both modules and every gauge placed once, or `copies` times
// (all 20, then all 20 again).
struct AllGauges {
  bench::host::Bench b;
  std::vector<bench::host::Gauge*> gauges;
  explicit AllGauges(int copies = 1) {
    b.log_element_lists = false;
    b.load(ZEFFOSMALL_MODULE);
    b.load(ZEFFOVC_MODULE);
    for (int c = 0; c < copies; ++c)
      for (const char* name : GAUGES) gauges.push_back(&b.place(name));
    cruise(b, 0);
    for (int i = 0; i < 20; ++i)  // past the start-up counts
      for (auto* g : gauges) g->update();
  }
};

// One update of every placed gauge an iteration; items are gauges.
void update_gauges(benchmark::State& state, int copies, bool covered = false) {
  AllGauges all(copies);
  // The viewer's session watches every update so.
  const auto coverage = covered ? std::make_unique<bench::check::Coverage>(all.b) : nullptr;
  long frame = 0;
  for (auto _ : state) {
    cruise(all.b, ++frame);
    bench::host::Gauge::update_all(all.gauges);
    all.b.clear_log();  // the side panels send light events on every update
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(all.gauges.size()));
  state.SetLabel(std::to_string(all.gauges.size()) + " gauges an iteration");
}

void UpdateAllGauges(benchmark::State& state) { update_gauges(state, 1); }
BENCHMARK(UpdateAllGauges);

void UpdateAllGaugesCovered(benchmark::State& state) { update_gauges(state, 1, true); }
BENCHMARK(UpdateAllGaugesCovered);

// Every gauge placed N times: the time per gauge is held to UpdateAllGauges's.
void UpdateCopies(benchmark::State& state) { update_gauges(state, static_cast<int>(state.range(0))); }
BENCHMARK(UpdateCopies)->ArgName("copies")->Arg(10)->Arg(100);

// Every callback one update makes, through a pointer of its own kind; the
// empty functions below stand in for the modules' ones.
struct Call {
  uint32_t kind;  // an element kind, or one of the two below
  void* record;
};
constexpr uint32_t UPDATE_ROUTINE = 100, GAUGE_CALLBACK_CALL = 101;

std::vector<Call> calls_of_an_update(AllGauges& all) {
  std::vector<Call> calls;
  for (auto* g : all.gauges) {
    calls.push_back({UPDATE_ROUTINE, &g->header()});
    if (g->header().gauge_callback != nullptr) calls.push_back({GAUGE_CALLBACK_CALL, &g->header()});
    for (const auto& e : g->elements()) calls.push_back({e.kind, e.record});
  }
  return calls;
}

void GAUGE_CALL empty_routine() {}
void GAUGE_CALL empty_gauge_callback(GAUGEHDR*, int32_t, uint32_t) {}
double GAUGE_CALL empty_needle(NEEDLE*) { return 0; }
double GAUGE_CALL empty_string(STRING*) { return 0; }
double GAUGE_CALL empty_slider(SLIDER*) { return 0; }
double GAUGE_CALL empty_icon(ICON*) { return 0; }
double GAUGE_CALL empty_moving(MOVING_IMAGE*) { return 0; }
double GAUGE_CALL empty_sprite(SPRITE*) { return 0; }

// Copies of the records with every callback the modules give replaced by an
// empty one; the same dispatch as the modules' share below.
struct EmptyRecords {
  std::vector<std::unique_ptr<unsigned char[]>> storage;
  std::vector<Call> calls;
  template <typename T>
  T* copy(const void* record) {
    storage.push_back(std::make_unique<unsigned char[]>(sizeof(T)));
    T* t = new (storage.back().get()) T(*static_cast<const T*>(record));
    return t;
  }
  explicit EmptyRecords(const std::vector<Call>& real) {
    for (const Call& c : real) {
      switch (c.kind) {
        case UPDATE_ROUTINE:
        case GAUGE_CALLBACK_CALL: {
          auto* h = copy<GAUGEHDR>(c.record);
          h->update = empty_routine;
          h->gauge_callback = empty_gauge_callback;
          calls.push_back({c.kind, h});
          break;
        }
        case ELEMENT_NEEDLE: {
          auto* n = copy<NEEDLE>(c.record);
          if (n->callback != nullptr) n->callback = empty_needle;
          calls.push_back({c.kind, n});
          break;
        }
        case ELEMENT_STRING: {
          auto* s = copy<STRING>(c.record);
          if (s->callback != nullptr) s->callback = empty_string;
          calls.push_back({c.kind, s});
          break;
        }
        case ELEMENT_SLIDER: {
          auto* s = copy<SLIDER>(c.record);
          if (s->x_callback != nullptr) s->x_callback = empty_slider;
          if (s->y_callback != nullptr) s->y_callback = empty_slider;
          calls.push_back({c.kind, s});
          break;
        }
        case ELEMENT_ICON: {
          auto* i = copy<ICON>(c.record);
          if (i->callback != nullptr) i->callback = empty_icon;
          calls.push_back({c.kind, i});
          break;
        }
        case ELEMENT_MOVING_IMAGE: {
          auto* m = copy<MOVING_IMAGE>(c.record);
          if (m->x_callback != nullptr) m->x_callback = empty_moving;
          if (m->y_callback != nullptr) m->y_callback = empty_moving;
          calls.push_back({c.kind, m});
          break;
        }
        case ELEMENT_SPRITE: {
          auto* s = copy<SPRITE>(c.record);
          if (s->x_callback != nullptr) s->x_callback = empty_sprite;
          if (s->y_callback != nullptr) s->y_callback = empty_sprite;
          if (s->rotation_callback != nullptr) s->rotation_callback = empty_sprite;
          calls.push_back({c.kind, s});
          break;
        }
        default:
          break;
      }
    }
  }
};

// Calls every callback of `calls` once; returns how many it called.
long call_all(const std::vector<Call>& calls) {
  long n = 0;
  for (const Call& c : calls) {
    switch (c.kind) {
      case UPDATE_ROUTINE:
        static_cast<GAUGEHDR*>(c.record)->update();
        ++n;
        break;
      case GAUGE_CALLBACK_CALL: {
        auto* h = static_cast<GAUGEHDR*>(c.record);
        h->gauge_callback(h, SERVICE_UPDATE, 0);
        ++n;
        break;
      }
      case ELEMENT_NEEDLE: {
        auto* e = static_cast<NEEDLE*>(c.record);
        if (e->callback != nullptr) benchmark::DoNotOptimize(e->callback(e)), ++n;
        break;
      }
      case ELEMENT_STRING: {
        auto* e = static_cast<STRING*>(c.record);
        if (e->callback != nullptr) benchmark::DoNotOptimize(e->callback(e)), ++n;
        break;
      }
      case ELEMENT_SLIDER: {
        auto* e = static_cast<SLIDER*>(c.record);
        if (e->x_callback != nullptr) benchmark::DoNotOptimize(e->x_callback(e)), ++n;
        if (e->y_callback != nullptr) benchmark::DoNotOptimize(e->y_callback(e)), ++n;
        break;
      }
      case ELEMENT_ICON: {
        auto* e = static_cast<ICON*>(c.record);
        if (e->callback != nullptr) benchmark::DoNotOptimize(e->callback(e)), ++n;
        break;
      }
      case ELEMENT_MOVING_IMAGE: {
        auto* e = static_cast<MOVING_IMAGE*>(c.record);
        if (e->x_callback != nullptr) benchmark::DoNotOptimize(e->x_callback(e)), ++n;
        if (e->y_callback != nullptr) benchmark::DoNotOptimize(e->y_callback(e)), ++n;
        break;
      }
      case ELEMENT_SPRITE: {
        auto* e = static_cast<SPRITE*>(c.record);
        if (e->x_callback != nullptr) benchmark::DoNotOptimize(e->x_callback(e)), ++n;
        if (e->y_callback != nullptr) benchmark::DoNotOptimize(e->y_callback(e)), ++n;
        if (e->rotation_callback != nullptr) benchmark::DoNotOptimize(e->rotation_callback(e)), ++n;
        break;
      }
      default:
        break;
    }
  }
  return n;
}

void EmptyCallbacks(benchmark::State& state) {
  AllGauges all;
  const EmptyRecords empty(calls_of_an_update(all));
  long n = 0;
  for (auto _ : state) {
    n = call_all(empty.calls);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 20);
  state.SetLabel(std::to_string(n) + " empty callbacks an iteration");
}
BENCHMARK(EmptyCallbacks);

// What the modules themselves spend: every gauge's update routine and every
// element callback, on the records as the bench left them.
void ModuleCallbacksOnly(benchmark::State& state) {
  AllGauges all;
  const std::vector<Call> calls = calls_of_an_update(all);
  long frame = 0;
  for (auto _ : state) {
    cruise(all.b, ++frame);
    call_all(calls);
    all.b.clear_log();
  }
  state.SetItemsProcessed(state.iterations() * 20);
  state.SetLabel("20 gauges an iteration");
}
BENCHMARK(ModuleCallbacksOnly);

// The sample aircraft's panel, its main window drawn at `scale` times its size.
struct MainPanel {
  bench::host::Bench b;
  bench::sim::Cockpit cockpit{b, bench::sim::read_panel_config(SAMPLE_PANEL), {MODULE_DIR}};
  bench::draw::BitmapStore store{{BITMAP_DIR}};
  bench::draw::Renderer renderer{store};
  const bench::sim::CockpitWindow& main = cockpit.windows().front();
  double scale;
  bench::draw::Surface surface;
  long frame = 0;

  explicit MainPanel(double s)
      : scale(s),
        surface(bench::draw::make_surface(bench::draw::Format::rgb24, static_cast<int>(main.config->width * s),
                                            static_cast<int>(main.config->height * s))) {
    // A gauge drawn as a placeholder (a module not built) would time another panel.
    if (!cockpit.findings().empty())
      throw std::runtime_error("the sample panel loads with findings:\n" + cockpit.findings().text());
    b.log_element_lists = false;
    renderer.keep_frames = true;  // as the viewer draws: onto its last frame
    for (int i = 0; i < 20; ++i) step();
    draw();  // bitmaps read and scaled
  }
  void step() {
    cruise(b, ++frame);
    cockpit.update();
  }
  void draw() {
    bench::draw::draw_window(bench::draw::Canvas(*surface).scaled(scale, scale), renderer, main, 0, 0);
  }
  std::string label() const { return std::to_string(surface->width()) + "x" + std::to_string(surface->height()); }
};

// The scales drawn: half, whole and twice the panel's size.
constexpr std::pair<const char*, double> SCALES[] = {{"0.5", 0.5}, {"1", 1.0}, {"2", 2.0}};

void RenderMainPanel(benchmark::State& state, double scale) {
  MainPanel panel(scale);
  for (auto _ : state) {
    panel.step();
    panel.draw();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(panel.label() + ", an update and a frame an iteration");
}

void BlitPicture(benchmark::State& state, double scale) {
  MainPanel panel(scale);
  const bench::draw::Image& from = *panel.surface;
  bench::draw::Surface target = bench::draw::make_surface(bench::draw::Format::rgb24, from.width(), from.height());
  for (auto _ : state) {
    for (int y = 0; y < from.height(); ++y)
      std::memcpy(target->row8(y), from.row8(y), static_cast<std::size_t>(from.width()) * 4);
    benchmark::DoNotOptimize(target->row8(0));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(panel.label());
}

void register_scaled() {
  for (const auto& [name, scale] : SCALES) {
    benchmark::RegisterBenchmark((std::string("RenderMainPanel/scale:") + name).c_str(), RenderMainPanel, scale)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string("BlitPicture/scale:") + name).c_str(), BlitPicture, scale)
        ->Unit(benchmark::kMicrosecond);
  }
}

// A fresh folder for the files a benchmark writes, removed afterwards.
struct Scratch {
  std::filesystem::path dir;
  Scratch() {
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() / ("zeffo-benchmark-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// The screen as a flight's snapshot draws it.
bench::draw::Surface snapshot_picture() {
  MainPanel panel(1);
  return bench::draw::draw_screen(panel.renderer, panel.cockpit);
}

void WriteSnapshot(benchmark::State& state) {
  const auto picture = snapshot_picture();
  Scratch scratch;
  const auto file = scratch.dir / "snapshot.png";
  for (auto _ : state) bench::draw::write_png(*picture, file);
  state.SetLabel(std::to_string(std::filesystem::file_size(file) / 1024) + " KiB");
}
// Wall time: the writer deflates bands of rows on several threads.
BENCHMARK(WriteSnapshot)->Unit(benchmark::kMicrosecond)->UseRealTime();

// libpng alone, handed the picture's rows as the bench keeps them.
void LibpngFast(benchmark::State& state) {
  const auto picture = snapshot_picture();
  Scratch scratch;
  const auto file = scratch.dir / "libpng.png";
  const int w = picture->width(), h = picture->height();
  const std::ptrdiff_t stride = picture->stride();
  unsigned char* data = picture->row8(0);
  for (auto _ : state) {
    std::FILE* out = std::fopen(file.string().c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)) != 0) {
      state.SkipWithError("libpng failed");
      break;
    }
    png_init_io(png, out);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < h; ++y) png_write_row(png, data + static_cast<std::ptrdiff_t>(y) * stride);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
  }
  state.SetLabel(std::to_string(std::filesystem::file_size(file) / 1024) + " KiB");
}
BENCHMARK(LibpngFast)->Unit(benchmark::kMicrosecond)->UseRealTime();

void put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}

// libdeflate alone at level 1, one thread: the rows as RGB with the Up
// filter, deflated in one go and written as one IDAT chunk.
void LibdeflateFast(benchmark::State& state) {
  const auto picture = snapshot_picture();
  Scratch scratch;
  const auto file = scratch.dir / "libdeflate.png";
  const int w = picture->width(), h = picture->height();
  const std::size_t line = static_cast<std::size_t>(w) * 3;
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(1);
  std::vector<uint8_t> rows((line + 1) * static_cast<std::size_t>(h)), above(line, 0), current(line);
  std::vector<uint8_t> out(libdeflate_zlib_compress_bound(compressor, rows.size()) + 64);
  for (auto _ : state) {
    uint8_t* f = rows.data();
    std::fill(above.begin(), above.end(), 0);
    for (int y = 0; y < h; ++y) {
      const uint32_t* px = picture->row32(y);
      for (int x = 0; x < w; ++x) {
        current[3 * x] = static_cast<uint8_t>(px[x] >> 16);
        current[3 * x + 1] = static_cast<uint8_t>(px[x] >> 8);
        current[3 * x + 2] = static_cast<uint8_t>(px[x]);
      }
      *f++ = 2;
      for (std::size_t i = 0; i < line; ++i) *f++ = static_cast<uint8_t>(current[i] - above[i]);
      above.swap(current);
    }
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto chunk = [&](const char* type, const uint8_t* data, std::size_t size) {
      put32(png, static_cast<uint32_t>(size));
      const std::size_t from = png.size();
      png.insert(png.end(), type, type + 4);
      png.insert(png.end(), data, data + size);
      put32(png, libdeflate_crc32(0, png.data() + from, size + 4));
    };
    std::vector<uint8_t> ihdr;
    put32(ihdr, static_cast<uint32_t>(w));
    put32(ihdr, static_cast<uint32_t>(h));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    chunk("IHDR", ihdr.data(), ihdr.size());
    const std::size_t made = libdeflate_zlib_compress(compressor, rows.data(), rows.size(), out.data(), out.size());
    chunk("IDAT", out.data(), made);
    chunk("IEND", nullptr, 0);
    std::FILE* to = std::fopen(file.string().c_str(), "wb");
    if (to == nullptr || std::fwrite(png.data(), 1, png.size(), to) != png.size()) state.SkipWithError("cannot write");
    if (to != nullptr) std::fclose(to);
  }
  libdeflate_free_compressor(compressor);
  state.SetLabel(std::to_string(std::filesystem::file_size(file) / 1024) + " KiB");
}
BENCHMARK(LibdeflateFast)->Unit(benchmark::kMicrosecond)->UseRealTime();

void EngineStateSave(benchmark::State& state) {
  Scratch scratch;
  std::filesystem::create_directories(scratch.dir / "Quillfen/marlowen");
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(scratch.dir);
  std::ofstream("Quillfen/marlowen/zeffoengine.cfg") << "1234.5";  // more than 5 hours: saves happen
  {
    bench::host::Bench b;
    b.log_element_lists = false;
    b.load(ZEFFOSMALL_MODULE);
    bench::host::Gauge& heater = b.place("heater");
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
}
BENCHMARK(EngineStateSave)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(9)->DisplayAggregatesOnly();

// The demo flight's opening, from cold and dark through the run-up, the
// take-off and the climb to its first two minutes of cruise: its lines up
// to "run 2m".
void demo_stretch(const std::filesystem::path& into) {
  std::ifstream in(DEMO_FLIGHT);
  std::ofstream out(into);
  for (std::string line; std::getline(in, line);) {
    out << line << "\n";
    if (line.rfind("run 2m", 0) == 0) break;
  }
}

// The stretch flown as fly flies it (with --no-draw: its snapshots as text),
// from a fresh simulator folder; only the flight and the trace's last write
// are timed. Items are updates.
void fly_stretch(benchmark::State& state, bool traced) {
  Scratch scratch;
  const auto script = scratch.dir / "stretch.flight";
  demo_stretch(script);
  const auto before = std::filesystem::current_path();
  long updates = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const auto sim = scratch.dir / "sim";
    std::filesystem::remove_all(sim);
    // A fresh name, as a flight's trace usually has: a file renamed over an
    // old one is written out at once by some file systems (ext4).
    std::filesystem::remove(scratch.dir / "stretch.trace");
    std::filesystem::create_directories(sim / "Quillfen/marlowen");
    {
      bench::host::Bench b;
      bench::sim::Aircraft aircraft{b};
      bench::sim::Cockpit cockpit{b, bench::sim::read_panel_config(SAMPLE_PANEL), {MODULE_DIR}};
      bench::sim::TextCamera camera{cockpit};
      bench::sim::Flight flight{cockpit, aircraft, camera, sim, scratch.dir / "out"};
      flight.load(script);
      flight.check_outputs();
      std::optional<bench::sim::FlightTrace> trace;
      if (traced) trace.emplace(b, cockpit, scratch.dir / "stretch.trace");
      std::filesystem::current_path(sim);
      state.ResumeTiming();
      flight.fly();
      if (trace) trace->finish();
      state.PauseTiming();
      std::filesystem::current_path(before);
      updates = flight.result().updates;
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * updates);
  std::string label = std::to_string(updates) + " updates";
  if (traced) label += ", " + std::to_string(std::filesystem::file_size(scratch.dir / "stretch.trace") / 1024) + " KiB";
  state.SetLabel(label);
}

void FlyTraced(benchmark::State& state) { fly_stretch(state, true); }
BENCHMARK(FlyTraced)->Unit(benchmark::kMillisecond);
void FlyUntraced(benchmark::State& state) { fly_stretch(state, false); }
BENCHMARK(FlyUntraced)->Unit(benchmark::kMillisecond);

// Each figure, its limit and the largest ratio allowed; per item, the
// times of one item (a gauge) rather than of an iteration.
struct Target {
  const char* figure;
  const char* limit;
  double most;
  bool per_item = false;
  const char* other_limit = nullptr;  // the faster of the two is the limit
  bool wall = false;                  // wall time rather than CPU time
};
constexpr Target TARGETS[] = {
    {"UpdateAllGauges", "EmptyCallbacks", 3.0},
    {"UpdateAllGaugesCovered", "UpdateAllGauges", 1.25},
    {"UpdateCopies/copies:10", "UpdateAllGauges", 1.1, true},
    {"UpdateCopies/copies:100", "UpdateAllGauges", 1.1, true},
    {"RenderMainPanel/scale:0.5", "BlitPicture/scale:0.5", 2.5},
    {"RenderMainPanel/scale:1", "BlitPicture/scale:1", 2.5},
    {"RenderMainPanel/scale:2", "BlitPicture/scale:2", 2.5},
    {"WriteSnapshot/real_time", "LibdeflateFast/real_time", 1.2, false, "LibpngFast/real_time", true},
    {"FlyTraced", "FlyUntraced", 1.5},
};

// The console's report, keeping each benchmark's CPU time per iteration and
// per item in nanoseconds: the median of the repetitions, or the one run.
class TargetReporter : public benchmark::ConsoleReporter {
 public:
  struct Times {
    double iteration = 0;
    double wall = 0;
    std::optional<double> item;
  };
  std::map<std::string, Times> median, single;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      Times t{.iteration = r.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e9,
              .wall = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e9};
      if (auto it = r.counters.find("items_per_second"); it != r.counters.end() && it->second.value > 0)
        t.item = 1e9 / it->second.value;
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
        median[r.run_name.str()] = t;
      else if (r.run_type == Run::RT_Iteration)
        single[r.run_name.str()] = t;
    }
  }
  std::optional<double> ns(const std::string& name, bool per_item, bool wall = false) const {
    for (const auto* times : {&median, &single})
      if (auto it = times->find(name); it != times->end())
        return per_item ? it->second.item : std::optional<double>(wall ? it->second.wall : it->second.iteration);
    return std::nullopt;
  }
};

std::string time_text(double ns) {
  char text[32];
  if (ns >= 1e6)
    std::snprintf(text, sizeof text, "%.3g ms", ns / 1e6);
  else if (ns >= 1e3)
    std::snprintf(text, sizeof text, "%.3g µs", ns / 1e3);
  else
    std::snprintf(text, sizeof text, "%.3g ns", ns);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  register_scaled();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TargetReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\n| figure | time | limit | time | ratio | at most |\n|---|---|---|---|---|---|\n");
  int missed = 0;
  for (const Target& t : TARGETS) {
    const auto figure = reporter.ns(t.figure, t.per_item, t.wall);
    auto limit = reporter.ns(t.limit, t.per_item, t.wall);
    const char* limit_name = t.limit;
    if (t.other_limit != nullptr)
      if (const auto other = reporter.ns(t.other_limit, t.per_item, t.wall); other && (!limit || *other < *limit))
        limit = other, limit_name = t.other_limit;
    if (!figure || !limit) continue;
    const double ratio = *figure / *limit;
    if (ratio > t.most) ++missed;
    const char* per = t.per_item ? " a gauge" : t.wall ? " wall" : "";
    std::printf("| %s | %s%s | %s | %s%s | %.2f | %g%s |\n", t.figure, time_text(*figure).c_str(), per, limit_name,
                time_text(*limit).c_str(), per, ratio, t.most, ratio > t.most ? " (missed)" : "");
  }
  std::printf("\nCPU time per iteration (or per gauge, or wall time, where it says so)%s.\n",
              reporter.median.empty() ? "" : ", medians of the repetitions");
  return missed == 0 ? 0 : 3;
}
