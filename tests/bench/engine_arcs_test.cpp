// The engine gauges' green arcs hold what the modules show in normal
// running of the simulated aircraft: a flight from a cold start warmed up
// at 1000 rpm, through the run-up, a full-power climb, half an hour of
// cruise and a warm restart, every update read as the needles are given it.
// The sump is full: below its minimum the oil gauge shows low oil instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "bench/sim/flight.h"
#include "bench/sim/text_camera.h"
#include "resources/artwork/dials.h"
#include "tests/bench/draw_support.h"

namespace {

using namespace testing_support;
using artwork::dials::Range;

const std::filesystem::path AIRCRAFT = std::filesystem::path(SOURCE_DIR) / "aircraft/zeffo";

struct Reading {
  const char* name;
  const char* gauge;
  std::size_t element;
  Range green;
  double low = 1e9, high = -1e9;
};

class EngineArcs : public ::testing::Test {
 protected:
  TempDir sim;
  std::filesystem::path before = std::filesystem::current_path();
  bench::host::Bench b;
  bench::sim::Aircraft aircraft{b};
  bench::sim::Cockpit cockpit{b, bench::sim::read_panel_config(AIRCRAFT / "panel/panel.cfg"), {MODULE_DIR}};
  bench::sim::TextCamera camera{cockpit};
  std::ostringstream log;
  std::unique_ptr<bench::sim::Flight> flight;

  void SetUp() override {
    std::filesystem::current_path(sim.path());
    flight = std::make_unique<bench::sim::Flight>(cockpit, aircraft, camera, sim.path(), sim / "frames", &log);
  }
  void TearDown() override { std::filesystem::current_path(before); }

  void fly(const std::vector<std::string>& lines) {
    for (const auto& l : lines) flight->command(l, "arcs:1");
  }
  // Every update of `seconds`, each reading's range widened by what it shows.
  void sample(double seconds, std::vector<Reading>& readings) {
    for (double t = 0; t < seconds; t += bench::sim::Aircraft::UPDATE_SECONDS) {
      fly({"run 1"});
      for (Reading& r : readings) {
        const double v = cockpit.find(r.gauge)->gauge->elements().at(r.element).value;
        r.low = std::min(r.low, v);
        r.high = std::max(r.high, v);
      }
    }
  }
  static void expect_within(const std::vector<Reading>& readings, const char* phase) {
    for (const Reading& r : readings) {
      EXPECT_GE(r.low, r.green.from) << phase << ": " << r.name << " below its green arc";
      EXPECT_LE(r.high, r.green.to) << phase << ": " << r.name << " above its green arc";
    }
  }
};

TEST_F(EngineArcs, HoldWhatTheGaugesShowInNormalRunning) {
  namespace d = artwork::dials;
  // Oil and electrics in every phase; the tachometer where the engine works
  // (the run-up and the warm restart turn slower, below the arc as on the
  // aircraft).
  auto oil_and_volts = [] {
    return std::vector<Reading>{{"oil pressure", "oil", 1, d::oil_pressure_green},
                                {"oil temperature", "oil", 2, d::oil_temperature_green},
                                {"volts", "volt", 1, d::volt_green},
                                {"amps", "amp", 1, d::amp_green}};
  };
  auto working = [&] {
    auto r = oil_and_volts();
    r.push_back({"rpm", "rpm", 7, d::rpm_green});
    return r;
  };
  fly({"file Quillfen/marlowen/zeffooil.cfg 600", "control runway 340", "click mixture 196,0", "click primer 1", "run 10",
       "click ignition 2", "run 5", "click ignition 2", "run 5", "click ignition 2", "run 5", "hold ignition 2 2.5s",
       "control throttle 0.2", "run 3m", "expect engine_running == 1"});

  auto runup = oil_and_volts();
  fly({"control throttle 0.56", "run 10s"});
  sample(20, runup);
  expect_within(runup, "run-up");

  auto climb = working();
  fly({"control brakes 0", "control throttle 1", "control climb 700", "run until airspeed >= 60 max 1m", "run 30s"});
  sample(120, climb);
  expect_within(climb, "climb");

  auto cruise = working();
  fly({"control climb 0", "control throttle 0.8", "run 1m"});
  sample(30 * 60, cruise);
  expect_within(cruise, "cruise");

  auto restart = oil_and_volts();
  fly({"control throttle 0", "control climb -800", "run until altitude <= 480.5 max 20m", "control brakes 1",
       "run until airspeed < 0.5 max 2m", "click mixture 196,470", "run 20s", "expect engine_running == 0",
       "click mixture 196,0", "click primer 1", "run 10", "hold ignition 2 3s", "control throttle 0.4", "run 20s",
       "expect engine_running == 1"});
  sample(60, restart);
  expect_within(restart, "warm restart");
}

}  // namespace
