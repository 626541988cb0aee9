// The simulated aircraft: what each key event does to the host variables,
// the engine, electrics, flight and navigation models, and the whole loop
// with the real gauges' clicks.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <set>

#include "bench/sim/aircraft.h"
#include "tests/support/bench_fixture.h"

namespace {

using namespace testing_support;
using bench::Aircraft;

struct EventCase {
  const char* name;
  std::vector<std::pair<uint32_t, uint32_t>> events;
  uint32_t token;
  double value;
  friend void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }
};

class Events : public ::testing::TestWithParam<EventCase> {};

TEST_P(Events, DriveTheHostVariables) {
  bench::Bench b;
  Aircraft aircraft(b);
  for (auto [id, value] : GetParam().events) b.key_event(id, value, false);
  EXPECT_NEAR(b.get(GetParam().token), GetParam().value, 1e-9) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Events,
    ::testing::Values(
        EventCase{"com BCD", {{65707, 0x1830}}, 23, 118.30}, EventCase{"com 136", {{65707, 0x3600}}, 23, 136.0},
        EventCase{"com 121.025 cut", {{65707, 0x2102}}, 23, 121.02},
        EventCase{"mixture", {{65773, 8192}}, 130, 8192},
        EventCase{"mixture above", {{65773, 16730}}, 130, 16384},
        EventCase{"mixture below", {{65773, static_cast<uint32_t>(-935)}}, 130, 0},
        EventCase{"key right", {{65929, 0}}, 132, 1}, EventCase{"key left", {{65930, 0}}, 132, 2},
        EventCase{"key both", {{66126, 0}}, 132, 3}, EventCase{"key start", {{65931, 0}}, 132, 4},
        EventCase{"key off", {{66126, 0}, {65635, 0}}, 132, 0}, EventCase{"key off 2", {{65930, 0}, {65927, 0}}, 132, 0},
        EventCase{"key right from left", {{65930, 0}, {66023, 0}}, 132, 1},
        EventCase{"nav lights", {{66056, 0}}, 10, 1}, EventCase{"nav lights off", {{66056, 0}, {66057, 0}}, 10, 0},
        EventCase{"nav lights twice", {{66056, 0}, {66056, 0}}, 10, 1}, EventCase{"beacon", {{66059, 0}}, 14, 1},
        EventCase{"beacon off", {{66059, 0}, {66060, 0}}, 14, 0}, EventCase{"taxi", {{66379, 0}}, 619, 1},
        EventCase{"taxi twice", {{66379, 0}, {66379, 0}}, 619, 0}, EventCase{"landing", {{66239, 0}}, 368, 1},
        EventCase{"fuel pump", {{66241, 0}}, 364, 1}, EventCase{"pitot heat", {{66242, 0}}, 363, 1},
        EventCase{"avionics", {{66293, 0}}, 740, 1}, EventCase{"avionics twice", {{66293, 0}, {66293, 0}}, 740, 0},
        EventCase{"heat", {{65571, 0}}, 365, 1}, EventCase{"primer", {{66344, 0}, {66344, 0}}, 361, 2},
        EventCase{"altimeter up", {{65883, 0}, {65883, 0}, {65883, 0}}, 76, 29.95},
        EventCase{"altimeter down", {{65884, 0}}, 76, 29.91},
        EventCase{"nav MHz down", {{65640, 0}}, 24, 0x1230}, EventCase{"nav MHz up", {{65641, 0}}, 24, 0x1430},
        EventCase{"nav MHz wraps", {{65641, 0}, {65641, 0}, {65641, 0}, {65641, 0}, {65641, 0}}, 24, 0x0830},
        EventCase{"nav kHz up", {{65643, 0}}, 24, 0x1335}, EventCase{"nav kHz down", {{65642, 0}}, 24, 0x1325},
        EventCase{"nav kHz wraps in the MHz", {{65643, 0}, {65640, 0}, {65642, 0}, {65642, 0}}, 24, 0x1225},
        EventCase{"unknown event", {{12345, 0}}, 132, 0}));

TEST(AircraftDocs, EveryEventTheModulesSendIsDescribedOnce) {
  const std::set<uint32_t> module_events = {65884, 65883, 65662, 65663, 65640, 65641, 65642, 65643,
                                            65832, 65834, 65837, 65839, 65707, 65571, 66344, 65773,
                                            65927, 65929, 65930, 65931, 65635, 66023, 66126, 66056,
                                            66057, 66059, 66060, 66379, 66239, 66241, 66293, 66242};
  ASSERT_EQ(module_events.size(), 32u);
  std::set<uint32_t> described;
  for (const auto& e : Aircraft::events()) {
    EXPECT_TRUE(described.insert(e.id).second) << e.id << " twice";
    EXPECT_NE(std::string(e.effect), "") << e.id;
  }
  EXPECT_EQ(described, module_events);
  std::set<uint32_t> tokens;
  for (const auto& v : Aircraft::variables()) {
    EXPECT_TRUE(tokens.insert(v.token).second) << v.token << " twice";
    EXPECT_EQ(Aircraft::token(v.name), v.token);
  }
  EXPECT_EQ(Aircraft::token("390"), 390u);
  EXPECT_FALSE(Aircraft::token("rpmx").has_value());
  EXPECT_FALSE(Aircraft::token("-1").has_value());
}

TEST(AircraftDocs, NamesAreWrittenAsScriptsWriteThemAndFoundByNameOrNumber) {
  const auto script_form = [](const std::string& name) {
    return !name.empty() && name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos;
  };
  std::set<std::string> names;
  for (const auto& e : Aircraft::events()) {
    EXPECT_TRUE(script_form(e.name)) << e.name;
    EXPECT_TRUE(names.insert(e.name).second) << e.name << " twice";
    EXPECT_EQ(Aircraft::event(e.name), e.id);
    EXPECT_EQ(Aircraft::event(std::to_string(e.id)), e.id);
  }
  names.clear();
  for (const auto& f : Aircraft::failures()) {
    EXPECT_TRUE(script_form(f.name)) << f.name;
    EXPECT_TRUE(names.insert(f.name).second) << f.name << " twice";
    EXPECT_EQ(Aircraft::failure(f.name), f.key);
  }
  for (const auto& v : Aircraft::variables()) EXPECT_TRUE(script_form(v.name)) << v.name;
  EXPECT_EQ(Aircraft::event("0x1018B"), 65931u);
  EXPECT_EQ(Aircraft::event("4294967295"), 4294967295u);
  for (const char* bad : {"", "Starter", "starter ", "4294967296", "-1", "1.5", "65931x"})
    EXPECT_FALSE(Aircraft::event(bad).has_value()) << bad;
}

TEST(AircraftDocs, EveryVariableTheAircraftKeepsIsSetInItsStateAndReadsBack) {
  for (const auto& v : Aircraft::variables()) {
    bench::Bench b;
    Aircraft aircraft(b);
    if (v.computed) {
      EXPECT_FALSE(aircraft.set_variable(v.token, 1)) << v.name;
      continue;
    }
    const bool bounded = v.range.min > -DBL_MAX && v.range.max < DBL_MAX;
    const double value = v.range.whole ? 1 : bounded ? (v.range.min + v.range.max) / 2 : 1.25;
    ASSERT_TRUE(aircraft.set_variable(v.token, value)) << v.name;
    EXPECT_NEAR(b.get(v.token), value, 1e-9) << v.name;
    aircraft.pin(v.token);
    b.set(v.token, -7);
    aircraft.step();
    EXPECT_EQ(b.get(v.token), -7) << v.name << " pinned";
  }
  bench::Bench b;
  Aircraft aircraft(b);
  EXPECT_FALSE(aircraft.set_variable(77, 1)) << "not the aircraft's";
  EXPECT_TRUE(aircraft.set_variable(130, 99999));
  EXPECT_EQ(b.get(130), 16384) << "kept within the lever's range";
}

class Model : public ::testing::Test {
 protected:
  bench::Bench b;
  Aircraft aircraft{b};
  void run(double seconds, bool crank = false) {
    for (double t = 0; t < seconds; t += Aircraft::UPDATE_SECONDS) {
      if (crank) b.key_event(65931, 0, false);
      aircraft.step();
    }
  }
  void start() {
    b.key_event(65773, 16384, false);
    b.key_event(66344, 0, false);
    b.key_event(66126, 0, false);
    run(2.5, true);
    run(5);
  }
};

TEST_F(Model, TheKeySpringsBackFromStart) {
  b.key_event(65931, 0, false);
  aircraft.step();
  EXPECT_EQ(b.get(132), 4);
  run(0.3);
  EXPECT_EQ(b.get(132), 3);
}

TEST_F(Model, AColdEngineStartsOnlyPrimedAndWithMixture) {
  b.key_event(66126, 0, false);
  b.key_event(65773, 16384, false);
  run(3, true);
  EXPECT_EQ(b.get(131), 0) << "not primed";
  EXPECT_GT(b.get(390), 100) << "but cranking";
  EXPECT_LT(b.get(754), -25) << "the starter's draw";
  run(2);
  b.key_event(66344, 0, false);
  b.key_event(65773, 0, false);
  run(3, true);
  EXPECT_EQ(b.get(131), 0) << "mixture cut off";
  run(1);  // the key let go
  b.key_event(65773, 16384, false);
  run(1.0, true);
  EXPECT_EQ(b.get(131), 0) << "needs more than a second of cranking";
  run(1.0, true);
  EXPECT_EQ(b.get(131), 1);
  run(5);
  EXPECT_NEAR(b.get(390), 650, 30) << "idle";
  EXPECT_GT(b.get(148) / 600 + 55, 40) << "oil pressure in psi as the oil gauge reads it";
}

TEST_F(Model, TheEngineStopsWithTheKeyOffOrTheMixtureCut) {
  start();
  ASSERT_EQ(b.get(131), 1);
  b.key_event(65635, 0, false);
  aircraft.step();
  EXPECT_EQ(b.get(131), 0);
  run(5);
  EXPECT_LT(b.get(390), 10);

  b.key_event(66344, 0, false);
  start();
  ASSERT_EQ(b.get(131), 1) << "a warm engine restarts";
  b.key_event(65773, 1000, false);
  aircraft.step();
  EXPECT_EQ(b.get(131), 0);
}

TEST_F(Model, TheMagnetoCheckDropsTheSpeed) {
  start();
  aircraft.set_control("throttle", 0.56);
  run(10);
  const double both = b.get(390);
  b.key_event(65929, 0, false);
  run(5);
  EXPECT_NEAR(both - b.get(390), 75, 5);
  b.key_event(65930, 0, false);
  run(5);
  EXPECT_NEAR(both - b.get(390), 100, 5);
}

TEST_F(Model, TheAmmeterShowsTheLoadAndTheCharge) {
  run(2);
  const double idle = b.get(754);
  b.key_event(66239, 0, false);  // landing light, 8 A
  b.key_event(66293, 0, false);  // avionics, 5 A
  run(3);
  EXPECT_NEAR(b.get(754) - idle, -13, 0.5);
  EXPECT_GT(b.get(753), 22);
  start();
  aircraft.set_control("throttle", 0.3);
  run(10);
  EXPECT_GT(b.get(754), 0) << "charging above 900 rpm";
  EXPECT_NEAR(b.get(753), 28.2, 0.2);
}

TEST_F(Model, ItTakesOffClimbsTurnsAndLands) {
  aircraft.set_control("heading", 0);
  start();
  aircraft.set_control("brakes", 0);
  aircraft.set_control("throttle", 1);
  aircraft.set_control("climb", 700);
  run(40);
  EXPECT_GT(b.get(61), 55);
  EXPECT_FALSE(aircraft.state().on_ground);
  run(60);
  EXPECT_GT(b.get(74), 480 + 400);
  EXPECT_GT(b.get(65) * 0.7688247666709092, 300) << "the dial's feet per minute";
  aircraft.set_control("heading", 90);
  run(10);
  EXPECT_NEAR(b.get(83), 30, 1) << "standard rate";
  EXPECT_NEAR(b.get(45), b.get(83) * 3.14159265358979 / 180, 1e-9);
  aircraft.set_control("climb", -800);
  aircraft.set_control("throttle", 0.2);
  run(240);
  EXPECT_TRUE(aircraft.state().on_ground);
  EXPECT_EQ(b.get(74), 480);
  aircraft.set_control("throttle", 0);
  aircraft.set_control("brakes", 1);
  run(60);
  EXPECT_EQ(b.get(61), 0);
  EXPECT_GT(b.get(323), 10) << "parked";
}

TEST_F(Model, TheAltimeterReadsFromItsSetting) {
  aircraft.set_control("qnh", 30.12);
  aircraft.step();
  EXPECT_NEAR(b.get(74), 480 - 200, 1e-6);
  for (int i = 0; i < 20; ++i) b.key_event(65883, 0, false);
  EXPECT_NEAR(b.get(76), 30.12, 1e-9);
  EXPECT_NEAR(b.get(74), 480, 1e-6);
}

TEST_F(Model, TheReceiverShowsToAndFromTheVorWhenTunedWithAvionicsOn) {
  for (int i = 0; i < 3; ++i) b.key_event(65640, 0, false);
  for (int i = 0; i < 10; ++i) b.key_event(65643, 0, false);
  ASSERT_EQ(b.get(24), 0x1080);
  aircraft.step();
  EXPECT_EQ(b.get(853), 0) << "avionics off";
  b.key_event(66293, 0, false);
  aircraft.step();
  EXPECT_EQ(b.get(853), 1) << "the VOR lies north, course 000: TO";
  EXPECT_NEAR(b.get(40), 0, 1e-9);
  for (int i = 0; i < 5; ++i) b.key_event(65663, 0, false);
  aircraft.step();
  EXPECT_NEAR(b.get(40), -5 * 12.7, 1e-6) << "course 005: the course lies left";
  for (int i = 0; i < 175; ++i) b.key_event(65663, 0, false);
  aircraft.step();
  EXPECT_EQ(b.get(853), -1) << "course 180 from the field: FROM";
  b.key_event(65641, 0, false);
  aircraft.step();
  EXPECT_EQ(b.get(853), 0) << "no station on 111.80";
}

TEST_F(Model, APinnedVariableIsNoLongerWritten) {
  aircraft.pin(61);
  b.set(61, 120);
  aircraft.step();
  EXPECT_EQ(b.get(61), 120);
  aircraft.release(61);
  aircraft.step();
  EXPECT_EQ(b.get(61), 0);
  EXPECT_FALSE(aircraft.set_control("flaps", 1));
}

// The loop through the modules: clicks send events, the aircraft answers,
// the gauges show the answer.
class WithGauges : public ZeffoSmall {
 protected:
  Aircraft aircraft{bench};
};

TEST_F(WithGauges, TheKeyTurnsThroughItsPositionsAndTheStarterSwitchGuardsStart) {
  auto& key = bench.place("ignition");
  auto& right = bench.place("right");
  for (int position = 1; position <= 4; ++position) {
    key.click_area(1);
    aircraft.step();
    key.update();
    EXPECT_EQ(key.element(1).value, position == 4 ? 4 : position);
  }
  for (int i = 0; i < 10; ++i) aircraft.step();
  key.update();
  EXPECT_EQ(key.element(1).value, 3) << "back to BOTH";
  right.click_area(5);  // starter switch off
  key.click_area(1);
  aircraft.step();
  EXPECT_EQ(bench.get(132), 2) << "no START without the starter switch";
  for (int i = 0; i < 3; ++i) key.click_area(0);
  EXPECT_EQ(bench.get(132), 0);
}

TEST_F(WithGauges, TheMixtureLeverAndTheRadiosReachTheHost) {
  auto& mixture = bench.place("mixture");
  auto& com = bench.place("com");
  mixture.drag({{196, 400}, {196, 0}});
  EXPECT_EQ(bench.get(130), 16384);
  mixture.update();
  EXPECT_NEAR(mixture.element(1).y, -106.07, 0.01);
  com.click_area(7);  // exchange
  EXPECT_NEAR(bench.get(23), 119.0, 1e-9);
}

TEST_F(WithGauges, TheSidePanelsLightsFollowTheirSwitches) {
  auto& left = bench.place("left");
  auto& right = bench.place("right");
  left.update();
  right.update();
  aircraft.step();
  for (uint32_t token : {10u, 14u, 619u, 368u}) EXPECT_EQ(bench.get(token), 1) << token;
  left.click_area(2);
  left.click_area(3);
  left.update();
  EXPECT_EQ(bench.get(619), 0);
  EXPECT_EQ(bench.get(368), 0);
  right.click_area(1);  // master off: lights 1 and 2 keep what they have
  left.click_area(2);
  left.update();
  right.update();
  EXPECT_EQ(bench.get(10), 1);
  EXPECT_EQ(bench.get(619), 0) << "master off";
  right.click_area(0);  // the fuel pump: an event id area
  EXPECT_EQ(bench.get(364), 1);
}

}  // namespace
