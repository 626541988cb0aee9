// The viewer's recorder driven as the viewer drives it (presses on areas the
// gauges have, settings the inspector takes, windows, comments naming files
// and modules), after which fly must take the recording as it stands.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "bench/host/text.h"
#include "bench/sim/aircraft.h"
#include "bench/sim/cockpit.h"
#include "bench/sim/flight.h"
#include "bench/sim/panel_config.h"
#include "bench/view/mapping.h"
#include "bench/view/recorder.h"
#include "tests/fuzz/no_camera.h"
#include "tests/fuzz/paths.h"
#include "tests/fuzz/targets.h"

namespace {

// The input read a piece at a time; zeros once it is used up.
struct Bytes {
  // Moves forward as size shrinks, and byte() changes both together, so data is not read once size
  // is zero.
  const uint8_t* data;
  std::size_t size;
  bool empty() const { return size == 0; }
  uint8_t byte() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  // Takes two bytes, a value up to 65535, and reduces it modulo n, so the result is below n: 258
  // with n 10 gives 8. For n 0 it returns 0 and consumes nothing.
  std::size_t pick(std::size_t n) { return n == 0 ? 0 : (static_cast<std::size_t>(byte()) << 8 | byte()) % n; }
  // Eight bytes, most significant first, copied as the bits of a double. Any pattern can come out,
  // NaN and infinities too, so callers test std::isfinite before they use it. A last byte of 0x40
  // padded with zeros gives 2.0.
  double number() {
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = bits << 8 | byte();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  // The first byte modulo 40 gives the length, 0 to 39. The text ends early when the input does,
  // so it is not padded with zeros, but it may hold line breaks or any other byte the input has.
  std::string text() {
    std::string t;
    for (std::size_t n = byte() % 40; n > 0 && !empty(); --n) t += static_cast<char>(byte());
    return t;
  }
};

}  // namespace

void fuzz::recording(const uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  bench::host::Bench* b = &fuzz::host();
  // Read on the first input only and shared by the later ones, so the paths must be set before the
  // first call.
  static const bench::sim::PanelConfig panel = bench::sim::read_panel_config(fuzz::sample_panel());
  const fs::path scratch = fs::current_path() / "recording-scratch";
  std::error_code ec;
  // Clears what an earlier input left, so that loading sees only this input's files. A failure to
  // remove is ignored through ec, while create_directories below throws on one.
  fs::remove_all(scratch, ec);
  fs::create_directories(scratch / "sim");
  {
    // Lives in an inner block with the recorder, aircraft and flight, so all of them are destroyed
    // before the host they use is cleaned.
    bench::sim::Cockpit cockpit(*b, panel, {fuzz::module_dir()});
    bench::view::Recorder recorder;
    Bytes in{data, size};
    const auto& variables = bench::sim::Aircraft::variables();
    const auto& controls = bench::sim::Aircraft::controls();
    // Ends after 200 steps or when the input is used up. A step that starts on the last byte still
    // runs, its further draws being zeros.
    for (int op = 0; op < 200 && !in.empty(); ++op) {
      switch (in.byte() % 8) {
        case 0:  // the viewer's comments name files, modules and gauges
          recorder.comment(in.text());
          break;
        case 1: {  // the inspector's set, taken only as a script takes it
          const auto& v = variables[in.pick(variables.size())];
          // An even byte picks a small value instead, a signed byte in quarters from -32 to 31.75:
          // 0xFC is -4 and gives -1. Raw bit patterns seldom land in such a range.
          const double value = in.byte() % 2 != 0 ? in.number() : static_cast<double>(static_cast<int8_t>(in.byte())) / 4;
          if (!std::isfinite(value)) break;
          // Seventeen significant digits bring back the same double when the line is read.
          const std::string line = bench::host::strprintf("set %s %.17g", v.name, value);
          // The key holds the name without the value, the line holds both. A line is recorded only
          // when script_refusal returns an empty text for it.
          if (bench::sim::script_refusal(cockpit, line).empty()) recorder.setting(std::string("set ") + v.name, line);
          break;
        }
        case 2: {
          const auto& c = controls[in.pick(controls.size())];
          const double value = in.number();
          if (!std::isfinite(value)) break;
          const std::string line = bench::host::strprintf("control %s %.17g", c.name, value);
          if (bench::sim::script_refusal(cockpit, line).empty()) recorder.setting(std::string("control ") + c.name, line);
          break;
        }
        case 3: {  // a press on an area of a gauge in the first window that holds one of its name
          auto& windows = cockpit.windows();
          auto& w = windows[in.pick(windows.size())];
          // Also keeps the next pick from indexing an empty list.
          if (w.gauges.empty() || !cockpit.shown(w)) break;
          auto& g = w.gauges[in.pick(w.gauges.size())];
          const auto& areas = g.gauge->areas();
          if (areas.empty()) break;
          const std::size_t area = in.pick(areas.size());
          // Finds the first shown window holding a gauge of this name. The press names the gauge
          // with an empty .in, so it is dropped unless that search leads back to the very gauge
          // picked.
          bench::sim::CockpitGauge* first = nullptr;
          for (auto& other : windows)
            if (cockpit.shown(other) && (first = cockpit.find(g.gauge->name(), &other)) != nullptr) break;
          if (first != &g) break;
          // Anywhere on the gauge, not necessarily inside the picked area. The max keeps the range
          // at one pixel or more, so a zero width gives 0.
          const PIXPOINT at{static_cast<int32_t>(in.pick(static_cast<std::size_t>(std::max(g.w, 1)))),
                            static_cast<int32_t>(in.pick(static_cast<std::size_t>(std::max(g.h, 1))))};
          const bench::host::Size placed = g.gauge->placed_size();
          // Areas are counted from 1 here, so index 0 is recorded as area 1.
          recorder.press({.gauge = g.gauge->name(),
                          .in = "",
                          .area = area + 1,
                          .repeats = (areas[area].flags & MOUSE_REPEAT) != 0,
                          .drags = (areas[area].flags & MOUSE_DRAG) != 0,
                          .point = bench::view::gauge_pixel_text(at, placed, g.gauge->pixel_size().value_or(placed))});
          break;
        }
        case 4:
          // Ticks and releases may come with no press before them; the input alone decides the
          // order.
          recorder.tick("0,0");
          break;
        case 5:
          recorder.release();
          break;
        case 6:
          for (std::size_t n = in.byte() % 20; n > 0; --n) recorder.update();
          break;
        case 7: {
          auto& windows = cockpit.windows();
          const auto& w = windows[in.pick(windows.size())];
          // Must come before *w.config->id is read below, as the id may be absent.
          if (!w.config->id || w.config->virtual_cockpit) break;
          const bool show = in.byte() % 2 != 0;
          // As the viewer's keys: a window the menu may not open is refused.
          const std::string line = bench::host::strprintf("window %u %s", *w.config->id, show ? "show" : "hide");
          if (bench::sim::script_refusal(cockpit, line).empty()) recorder.command(line);
          break;
        }
      }
    }
    // The input may end in the middle of a press, so it is ended here before the script is taken.
    recorder.release();
    const fs::path script = scratch / "recording.flight";
    const std::string text = recorder.script();
    // The stream is a temporary, closed at the end of this statement, so the whole script is on
    // disk before load reads it.
    std::ofstream(script, std::ios::binary) << text;
    bench::sim::Aircraft aircraft(*b);
    fuzz::NoCamera camera;
    std::ostringstream log;
    bench::sim::Flight flight(cockpit, aircraft, camera, scratch / "sim", scratch / "out", &log);
    try {
      // The script is loaded but not flown. Only a FlightError counts as a refusal here; other
      // exceptions pass through to the caller.
      flight.load(script);
    } catch (const bench::sim::FlightError& e) {
      // Prints the script before the reason, since the input bytes alone don't show what was
      // recorded.
      std::fprintf(stderr, "fly refuses the recording:\n%s\n%s\n", text.c_str(), e.what());
      std::abort();
    }
  }
  fuzz::clean(*b);
}
