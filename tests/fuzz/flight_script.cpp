#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "bench/host/bench.h"
#include "bench/sim/aircraft.h"
#include "bench/sim/cockpit.h"
#include "bench/sim/flight.h"
#include "bench/sim/panel_config.h"
#include "tests/fuzz/paths.h"
#include "tests/fuzz/targets.h"

namespace {

// Takes no pictures: the flight and the modules are what is fuzzed.
class NoCamera : public bench::Camera {
 public:
  void set_lighting(const std::string& name) override {
    if (name != "day" && name != "dusk" && name != "night") throw std::invalid_argument("no lighting " + name);
  }
  void set_tuning_selection(int) override {}
  void snapshot(const bench::CockpitWindow*, const std::filesystem::path&) override {}
  std::filesystem::path contact_sheet(const std::vector<bench::Snapshot>&, const std::string&,
                                      const std::filesystem::path& file) override {
    return file;
  }
};

// One input's files (the script, the modules' engine state, the flight's
// outputs) in a new folder of the system's temporary folder, made for it
// alone and gone when the input is done, however it ends.
class InputFolder {
 public:
  InputFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "gauge-bench-fuzz-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("no temporary folder for the input");
    path_ = name;
  }
  ~InputFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  InputFolder(const InputFolder&) = delete;
  InputFolder& operator=(const InputFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Flights longer than this are only read and checked: the fuzzer's time
// is better spent on more scripts than on hours of cruise.
constexpr long MOST_UPDATES = 2000;

}  // namespace

void fuzz::flight_script(const uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  bench::Bench* b = &fuzz::host();
  static const bench::PanelConfig panel = bench::read_panel_config(fuzz::sample_panel());
  const InputFolder folder;
  const fs::path& scratch = folder.path();
  fs::create_directories(scratch / "sim");
  const fs::path script = scratch / "fuzz.flight";
  std::ofstream(script, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  {
    bench::Cockpit cockpit(*b, panel, {fuzz::module_dir()});
    bench::Aircraft aircraft(*b);
    NoCamera camera;
    std::ostringstream log;
    bench::Flight flight(cockpit, aircraft, camera, scratch / "sim", scratch / "out", &log);
    flight.trace_switch = [](bool) {};
    try {
      flight.load(script);
      if (flight.planned_updates() <= MOST_UPDATES) {
        flight.check_outputs();
        flight.fly();
      }
    } catch (const bench::FlightError&) {
    }
  }
  fuzz::clean(*b);
}
