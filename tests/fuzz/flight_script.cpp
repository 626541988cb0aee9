#include <fstream>
#include <sstream>
#include <stdexcept>

#include "bench/host/bench.h"
#include "bench/sim/aircraft.h"
#include "bench/sim/cockpit.h"
#include "bench/sim/flight.h"
#include "bench/sim/panel_config.h"
#include "tests/fuzz/no_camera.h"
#include "tests/fuzz/paths.h"
#include "tests/fuzz/targets.h"
#include "tests/support/temp_folder.h"

namespace {

// Flights longer than this are only read and checked: the fuzzer's time
// is better spent on more scripts than on hours of cruise.
constexpr long MOST_UPDATES = 2000;

}  // namespace

void fuzz::flight_script(const uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  bench::host::Bench* b = &fuzz::host();
  static const bench::sim::PanelConfig panel = bench::sim::read_panel_config(fuzz::sample_panel());
  // The script, its files and the flight's outputs go into a folder of
  // this input's own, gone when it is done however it ends.
  const testing_support::TempFolder folder("gauge-bench-fuzz");
  const fs::path& scratch = folder.path();
  fs::create_directories(scratch / "sim");
  const fs::path script = scratch / "fuzz.flight";
  std::ofstream(script, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  {
    bench::sim::Cockpit cockpit(*b, panel, {fuzz::module_dir()});
    bench::sim::Aircraft aircraft(*b);
    fuzz::NoCamera camera;
    std::ostringstream log;
    bench::sim::Flight flight(cockpit, aircraft, camera, scratch / "sim", scratch / "out", &log);
    flight.trace_switch = [](bool) {};
    try {
      flight.load(script);
      if (flight.planned_updates() <= MOST_UPDATES) {
        flight.check_outputs();
        flight.fly();
      }
    } catch (const bench::sim::FlightError&) {
    }
  }
  fuzz::clean(*b);
}
