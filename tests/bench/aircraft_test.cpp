// The simulated aircraft: what each key event does to the host variables,
// the engine, electrics, flight and navigation models, and the whole loop
// with the real gauges' clicks.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <set>

#include "bench/sim/aircraft.h"
#include "host_ids.h"
#include "tests/support/bench_fixture.h"

namespace {

using namespace testing_support;
using bench::sim::Aircraft;

// One table row: the events go in list order, as id and parameter, to a freshly built aircraft,
// then the variable token is read and compared with value.
struct EventCase {
  const char* name;
  std::vector<std::pair<uint32_t, uint32_t>> events;
  uint32_t token;
  double value;
  // GoogleTest finds this friend through the argument's type and prints the row's name in its
  // messages, not the raw bytes of the struct.
  friend void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }
};

// Holds no state: the bench and aircraft are built inside the test body, so a row that needs an
// earlier setting has to send the events for it itself.
class Events : public ::testing::TestWithParam<EventCase> {};

// No step() runs between the events and the reading, so an event has to change its host variable
// before key_event returns.
TEST_P(Events, DriveTheHostVariables) {
  bench::host::Bench b;
  Aircraft aircraft(b);
  for (auto [id, value] : GetParam().events) b.key_event(id, value, false);
  // The small tolerance is for decimal values such as 118.30, which repeated or scaled arithmetic
  // may miss by a last bit; whole numbers are in effect compared exactly.
  EXPECT_NEAR(b.get(GetParam().token), GetParam().value, 1e-9) << GetParam().name;
}

// The COM parameter is four BCD digits below an implied leading 1: 0x1830 gives 118.30 and 0x2102
// gives 121.02. The NAV variable itself stays BCD and starts at 0x1330, so five MHz steps run 14,
// 15, 16, 17, 08. Mixture is held to 0..16384; -935 arrives as a large unsigned number and has to
// be read as signed to end at 0. One decrease from BOTH goes straight to off, and the altimeter
// setting starts at 29.92 and moves by 0.01.
INSTANTIATE_TEST_SUITE_P(
    Table, Events,
    ::testing::Values(
        EventCase{"com BCD", {{EVENT_COM_FREQUENCY_SET, 0x1830}}, TOKEN_COM_FREQUENCY, 118.30},
        EventCase{"com 136", {{EVENT_COM_FREQUENCY_SET, 0x3600}}, TOKEN_COM_FREQUENCY, 136.0},
        EventCase{"com 121.025 cut", {{EVENT_COM_FREQUENCY_SET, 0x2102}}, TOKEN_COM_FREQUENCY, 121.02},
        EventCase{"mixture", {{EVENT_MIXTURE_SET, 8192}}, TOKEN_MIXTURE, 8192},
        EventCase{"mixture above", {{EVENT_MIXTURE_SET, 16730}}, TOKEN_MIXTURE, 16384},
        EventCase{"mixture below", {{EVENT_MIXTURE_SET, static_cast<uint32_t>(-935)}}, TOKEN_MIXTURE, 0},
        EventCase{"key right", {{EVENT_MAGNETO_RIGHT, 0}}, TOKEN_IGNITION_KEY, 1},
        EventCase{"key left", {{EVENT_MAGNETO_LEFT, 0}}, TOKEN_IGNITION_KEY, 2},
        EventCase{"key both", {{EVENT_MAGNETO_BOTH, 0}}, TOKEN_IGNITION_KEY, 3},
        EventCase{"key start", {{EVENT_MAGNETO_START, 0}}, TOKEN_IGNITION_KEY, 4},
        EventCase{"key off", {{EVENT_MAGNETO_BOTH, 0}, {EVENT_MAGNETO_DECREASE, 0}}, TOKEN_IGNITION_KEY, 0},
        EventCase{"key off 2", {{EVENT_MAGNETO_LEFT, 0}, {EVENT_MAGNETO_OFF, 0}}, TOKEN_IGNITION_KEY, 0},
        EventCase{
            "key right from left", {{EVENT_MAGNETO_LEFT, 0}, {EVENT_MAGNETO_LEFT_TO_RIGHT, 0}}, TOKEN_IGNITION_KEY, 1},
        EventCase{"nav lights", {{EVENT_NAV_LIGHTS_ON, 0}}, TOKEN_NAV_LIGHTS, 1},
        EventCase{"nav lights off", {{EVENT_NAV_LIGHTS_ON, 0}, {EVENT_NAV_LIGHTS_OFF, 0}}, TOKEN_NAV_LIGHTS, 0},
        EventCase{"nav lights twice", {{EVENT_NAV_LIGHTS_ON, 0}, {EVENT_NAV_LIGHTS_ON, 0}}, TOKEN_NAV_LIGHTS, 1},
        EventCase{"beacon", {{EVENT_BEACON_ON, 0}}, TOKEN_BEACON, 1},
        EventCase{"beacon off", {{EVENT_BEACON_ON, 0}, {EVENT_BEACON_OFF, 0}}, TOKEN_BEACON, 0},
        EventCase{"taxi", {{EVENT_TAXI_LIGHT_TOGGLE, 0}}, TOKEN_TAXI_LIGHT, 1},
        EventCase{"taxi twice", {{EVENT_TAXI_LIGHT_TOGGLE, 0}, {EVENT_TAXI_LIGHT_TOGGLE, 0}}, TOKEN_TAXI_LIGHT, 0},
        EventCase{"landing", {{EVENT_LANDING_LIGHT_TOGGLE, 0}}, TOKEN_LANDING_LIGHT, 1},
        EventCase{"fuel pump", {{EVENT_FUEL_PUMP_TOGGLE, 0}}, TOKEN_FUEL_PUMP, 1},
        EventCase{"pitot heat", {{EVENT_PITOT_HEAT_TOGGLE, 0}}, TOKEN_PITOT_HEAT, 1},
        EventCase{"avionics", {{EVENT_AVIONICS_MASTER_TOGGLE, 0}}, TOKEN_AVIONICS_MASTER, 1},
        EventCase{"avionics twice",
                  {{EVENT_AVIONICS_MASTER_TOGGLE, 0}, {EVENT_AVIONICS_MASTER_TOGGLE, 0}},
                  TOKEN_AVIONICS_MASTER,
                  0},
        EventCase{"heat", {{EVENT_CABIN_HEAT_TOGGLE, 0}}, TOKEN_CABIN_HEAT, 1},
        EventCase{"primer", {{EVENT_PRIMER, 0}, {EVENT_PRIMER, 0}}, TOKEN_PRIMER, 2},
        EventCase{"altimeter up",
                  {{EVENT_ALTIMETER_SETTING_UP, 0}, {EVENT_ALTIMETER_SETTING_UP, 0}, {EVENT_ALTIMETER_SETTING_UP, 0}},
                  TOKEN_ALTIMETER_SETTING,
                  29.95},
        EventCase{"altimeter down", {{EVENT_ALTIMETER_SETTING_DOWN, 0}}, TOKEN_ALTIMETER_SETTING, 29.91},
        EventCase{"nav MHz down", {{EVENT_NAV_MHZ_DOWN, 0}}, TOKEN_NAV_FREQUENCY, 0x1230},
        EventCase{"nav MHz up", {{EVENT_NAV_MHZ_UP, 0}}, TOKEN_NAV_FREQUENCY, 0x1430},
        EventCase{"nav MHz wraps",
                  {{EVENT_NAV_MHZ_UP, 0},
                   {EVENT_NAV_MHZ_UP, 0},
                   {EVENT_NAV_MHZ_UP, 0},
                   {EVENT_NAV_MHZ_UP, 0},
                   {EVENT_NAV_MHZ_UP, 0}},
                  TOKEN_NAV_FREQUENCY,
                  0x0830},
        EventCase{"nav kHz up", {{EVENT_NAV_KHZ_UP, 0}}, TOKEN_NAV_FREQUENCY, 0x1335},
        EventCase{"nav kHz down", {{EVENT_NAV_KHZ_DOWN, 0}}, TOKEN_NAV_FREQUENCY, 0x1325},
        EventCase{"nav kHz wraps in the MHz",
                  {{EVENT_NAV_KHZ_UP, 0}, {EVENT_NAV_MHZ_DOWN, 0}, {EVENT_NAV_KHZ_DOWN, 0}, {EVENT_NAV_KHZ_DOWN, 0}},
                  TOKEN_NAV_FREQUENCY,
                  0x1225},
        EventCase{"unknown event", {{12345, 0}}, TOKEN_IGNITION_KEY, 0}));

// The two sets are compared for equality, so an event added to the aircraft's descriptions needs a
// line here and the reverse. The variables are checked for one row per token and for a name that
// leads back to it.
TEST(AircraftDocs, EveryEventTheModulesSendIsDescribedOnce) {
  const std::set<uint32_t> module_events = {EVENT_ALTIMETER_SETTING_DOWN,
                                            EVENT_ALTIMETER_SETTING_UP,
                                            EVENT_NAV_OBS_DOWN,
                                            EVENT_NAV_OBS_UP,
                                            EVENT_NAV_MHZ_DOWN,
                                            EVENT_NAV_MHZ_UP,
                                            EVENT_NAV_KHZ_DOWN,
                                            EVENT_NAV_KHZ_UP,
                                            EVENT_NAV_IDENT_OFF,
                                            EVENT_DME_IDENT_OFF,
                                            EVENT_NAV_IDENT_ON,
                                            EVENT_DME_IDENT_ON,
                                            EVENT_COM_FREQUENCY_SET,
                                            EVENT_CABIN_HEAT_TOGGLE,
                                            EVENT_PRIMER,
                                            EVENT_MIXTURE_SET,
                                            EVENT_MAGNETO_OFF,
                                            EVENT_MAGNETO_RIGHT,
                                            EVENT_MAGNETO_LEFT,
                                            EVENT_MAGNETO_START,
                                            EVENT_MAGNETO_DECREASE,
                                            EVENT_MAGNETO_LEFT_TO_RIGHT,
                                            EVENT_MAGNETO_BOTH,
                                            EVENT_NAV_LIGHTS_ON,
                                            EVENT_NAV_LIGHTS_OFF,
                                            EVENT_BEACON_ON,
                                            EVENT_BEACON_OFF,
                                            EVENT_TAXI_LIGHT_TOGGLE,
                                            EVENT_LANDING_LIGHT_TOGGLE,
                                            EVENT_FUEL_PUMP_TOGGLE,
                                            EVENT_AVIONICS_MASTER_TOGGLE,
                                            EVENT_PITOT_HEAT_TOGGLE};
  // A set drops duplicates silently; the count shows that no two of the constants share an id.
  ASSERT_EQ(module_events.size(), 32u);
  std::set<uint32_t> described;
  for (const auto& e : Aircraft::events()) {
    // insert() reports false in second when the id is already in the set, which is how a repeated
    // row shows up.
    EXPECT_TRUE(described.insert(e.id).second) << e.id << " twice";
    // Building a std::string makes this a comparison of text, whatever character type the
    // description is held in.
    EXPECT_NE(std::string(e.effect), "") << e.id;
  }
  EXPECT_EQ(described, module_events);
  std::set<uint32_t> tokens;
  for (const auto& v : Aircraft::variables()) {
    EXPECT_TRUE(tokens.insert(v.token).second) << v.token << " twice";
    // As the tokens are distinct, this round trip also rules out two variables sharing one name.
    EXPECT_EQ(Aircraft::token(v.name), v.token);
  }
  // A decimal number is accepted in place of a name and returned as the token.
  EXPECT_EQ(Aircraft::token("390"), 390u);
  // A name has to match whole, and a minus sign is refused, not wrapped into a large unsigned
  // token.
  EXPECT_FALSE(Aircraft::token("rpmx").has_value());
  EXPECT_FALSE(Aircraft::token("-1").has_value());
}

// Checks both directions of the script vocabulary: the listed names have the form a script may use
// and look up to their own ids, and text that is nearly a name or number is refused.
TEST(AircraftDocs, NamesAreWrittenAsScriptsWriteThemAndFoundByNameOrNumber) {
  // Passes for a non-empty string of lower-case letters, digits and underscores; find_first_not_of
  // returns npos when no other character occurs.
  const auto script_form = [](const std::string& name) {
    return !name.empty() && name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos;
  };
  std::set<std::string> names;
  for (const auto& e : Aircraft::events()) {
    EXPECT_TRUE(script_form(e.name)) << e.name;
    EXPECT_TRUE(names.insert(e.name).second) << e.name << " twice";
    EXPECT_EQ(Aircraft::event(e.name), e.id);
    // The id written out in decimal must lead to the same event as its name.
    EXPECT_EQ(Aircraft::event(std::to_string(e.id)), e.id);
  }
  // Uniqueness is asked within events and within failures separately, so one word may stand in
  // both lists.
  names.clear();
  for (const auto& f : Aircraft::failures()) {
    EXPECT_TRUE(script_form(f.name)) << f.name;
    EXPECT_TRUE(names.insert(f.name).second) << f.name << " twice";
    EXPECT_EQ(Aircraft::failure(f.name), f.key);
  }
  for (const auto& v : Aircraft::variables()) EXPECT_TRUE(script_form(v.name)) << v.name;
  // Hexadecimal is read too: 0x1018B is 65536 + 256 + 128 + 11 = 65931.
  EXPECT_EQ(Aircraft::event("0x1018B"), 65931u);
  // The largest 32-bit value still parses; 4294967296 in the list below is one too many.
  EXPECT_EQ(Aircraft::event("4294967295"), 4294967295u);
  // The refused forms are empty text, a capital letter, a trailing space, overflow, a sign, a
  // fraction, and digits followed by a letter, so the parser has to consume the whole string and
  // check its range.
  for (const char* bad : {"", "Starter", "starter ", "4294967296", "-1", "1.5", "65931x"})
    EXPECT_FALSE(Aircraft::event(bad).has_value()) << bad;
}

// A new bench and aircraft for each variable keep one variable's value or pin from reaching the
// next one's check.
TEST(AircraftDocs, EveryVariableTheAircraftKeepsIsSetInItsStateAndReadsBack) {
  for (const auto& v : Aircraft::variables()) {
    bench::host::Bench b;
    Aircraft aircraft(b);
    // Worked out at each step, or kept by no one but the host: not the
    // aircraft's to set.
    if (v.computed || v.unused) {
      // The refusal is the expected result here; the read-back and pin checks below would make no
      // sense for such a variable.
      EXPECT_FALSE(aircraft.set_variable(v.token, 1)) << v.name;
      continue;
    }
    // A limit at plus or minus DBL_MAX means that end is open. Both ends must be real limits
    // before a midpoint is of use.
    const bool bounded = v.range.min > -DBL_MAX && v.range.max < DBL_MAX;
    // Picks a value that should survive unclamped: 1 for whole-number variables, the middle of a
    // closed range (0 to 16384 would give 8192), otherwise 1.25, whose fraction shows up any
    // rounding.
    const double value = v.range.whole ? 1 : bounded ? (v.range.min + v.range.max) / 2 : 1.25;
    ASSERT_TRUE(aircraft.set_variable(v.token, value)) << v.name;
    EXPECT_NEAR(b.get(v.token), value, 1e-9) << v.name;
    aircraft.pin(v.token);
    // Written to the host behind the aircraft's back. The model's own value differs, so -7
    // surviving the step proves that the pin held back the write.
    b.set(v.token, -7);
    aircraft.step();
    EXPECT_EQ(b.get(v.token), -7) << v.name << " pinned";
  }
  bench::host::Bench b;
  Aircraft aircraft(b);
  EXPECT_FALSE(aircraft.set_variable(77, 1)) << "not the aircraft's";
  // Token 130 is the mixture, as the next line reads it. A value out of range is still accepted
  // and returns true, but is stored clamped.
  EXPECT_TRUE(aircraft.set_variable(130, 99999));
  EXPECT_EQ(b.get(TOKEN_MIXTURE), 16384) << "kept within the lever's range";
}

class Model : public ::testing::Test {
 protected:
  // Has to be declared before aircraft: members are built in this order and aircraft takes b in
  // its initializer; destruction then runs the other way round.
  bench::host::Bench b;
  Aircraft aircraft{b};
  // Advances the model in steps of UPDATE_SECONDS until the given time is covered; any positive
  // time makes at least one step.
  void run(double seconds, bool crank = false) {
    for (double t = 0; t < seconds; t += Aircraft::UPDATE_SECONDS) {
      // START is sent again before each step because the key springs back by itself; a single
      // event would not keep the starter turning.
      if (crank) b.key_event(EVENT_MAGNETO_START, 0, false);
      aircraft.step();
    }
  }
  // Full mixture, one stroke of primer and the key on BOTH, then 2.5 seconds of cranking and 5
  // with the key let go so that the speed settles. It checks nothing itself, so tests that depend
  // on a running engine assert it afterwards.
  void start() {
    b.key_event(EVENT_MIXTURE_SET, 16384, false);
    b.key_event(EVENT_PRIMER, 0, false);
    b.key_event(EVENT_MAGNETO_BOTH, 0, false);
    run(2.5, true);
    run(5);
  }
};

// The key stays on START for the step after the event, and within 0.3 seconds without another one
// falls back to BOTH, not to off.
TEST_F(Model, TheKeySpringsBackFromStart) {
  b.key_event(EVENT_MAGNETO_START, 0, false);
  aircraft.step();
  EXPECT_EQ(b.get(TOKEN_IGNITION_KEY), 4);
  run(0.3);
  EXPECT_EQ(b.get(TOKEN_IGNITION_KEY), 3);
}

// Takes away one condition at a time, primer, then mixture, then cranking time, so each failed
// start has a single cause before the last attempt succeeds.
TEST_F(Model, AColdEngineStartsOnlyPrimedAndWithMixture) {
  b.key_event(EVENT_MAGNETO_BOTH, 0, false);
  b.key_event(EVENT_MIXTURE_SET, 16384, false);
  run(3, true);
  EXPECT_EQ(b.get(TOKEN_ENGINE_RUNNING), 0) << "not primed";
  EXPECT_GT(b.get(TOKEN_ENGINE_RPM), 100) << "but cranking";
  // Battery current is negative on discharge, so a heavier load gives a smaller number.
  EXPECT_LT(b.get(TOKEN_BATTERY_CURRENT), -25) << "the starter's draw";
  run(2);
  b.key_event(EVENT_PRIMER, 0, false);
  b.key_event(EVENT_MIXTURE_SET, 0, false);
  run(3, true);
  EXPECT_EQ(b.get(TOKEN_ENGINE_RUNNING), 0) << "mixture cut off";
  run(1);  // the key let go
  b.key_event(EVENT_MIXTURE_SET, 16384, false);
  // Two runs of one second bracket the time needed: the first is too short, the second carries on
  // from it and the engine catches. No new primer is given, so the stroke from before the mixture
  // was restored still counts.
  run(1.0, true);
  EXPECT_EQ(b.get(TOKEN_ENGINE_RUNNING), 0) << "needs more than a second of cranking";
  run(1.0, true);
  EXPECT_EQ(b.get(TOKEN_ENGINE_RUNNING), 1);
  run(5);
  EXPECT_NEAR(b.get(TOKEN_ENGINE_RPM), 650, 30) << "idle";
  // The raw pressure is offset and may be negative: 40 psi corresponds to -9000, since -9000 / 600
  // + 55 = 40.
  EXPECT_GT(b.get(TOKEN_OIL_PRESSURE) / 600 + 55, 40) << "oil pressure in psi as the oil gauge reads it";
}

// The running flag has to clear within one step of either cause, while the speed is given five
// seconds to run down.
TEST_F(Model, TheEngineStopsWithTheKeyOffOrTheMixtureCut) {
  start();
  ASSERT_EQ(b.get(TOKEN_ENGINE_RUNNING), 1);
  b.key_event(EVENT_MAGNETO_DECREASE, 0, false);
  aircraft.step();
  EXPECT_EQ(b.get(TOKEN_ENGINE_RUNNING), 0);
  run(5);
  EXPECT_LT(b.get(TOKEN_ENGINE_RPM), 10);

  // start() gives a stroke of its own, so this restart has two.
  b.key_event(EVENT_PRIMER, 0, false);
  start();
  ASSERT_EQ(b.get(TOKEN_ENGINE_RUNNING), 1) << "a warm engine restarts";
  // 1000 is about 6 percent of the lever's travel, so the engine must already stop a little above
  // zero, not only at the end stop.
  b.key_event(EVENT_MIXTURE_SET, 1000, false);
  aircraft.step();
  EXPECT_EQ(b.get(TOKEN_ENGINE_RUNNING), 0);
}

TEST_F(Model, TheMagnetoCheckDropsTheSpeed) {
  start();
  aircraft.set_control("throttle", 0.56);
  run(10);
  // Reference for both drops. The key later goes from RIGHT directly to LEFT, and the second drop
  // is still measured from this speed.
  const double both = b.get(TOKEN_ENGINE_RPM);
  b.key_event(EVENT_MAGNETO_RIGHT, 0, false);
  run(5);
  EXPECT_NEAR(both - b.get(TOKEN_ENGINE_RPM), 75, 5);
  b.key_event(EVENT_MAGNETO_LEFT, 0, false);
  run(5);
  EXPECT_NEAR(both - b.get(TOKEN_ENGINE_RPM), 100, 5);
}

TEST_F(Model, TheAmmeterShowsTheLoadAndTheCharge) {
  run(2);
  // Baseline with the engine stopped; subtracting it leaves just the two loads switched on next, 8
  // + 5 = 13 A, with a minus sign for discharge.
  const double idle = b.get(TOKEN_BATTERY_CURRENT);
  b.key_event(EVENT_LANDING_LIGHT_TOGGLE, 0, false);    // landing light, 8 A
  b.key_event(EVENT_AVIONICS_MASTER_TOGGLE, 0, false);  // avionics, 5 A
  run(3);
  EXPECT_NEAR(b.get(TOKEN_BATTERY_CURRENT) - idle, -13, 0.5);
  EXPECT_GT(b.get(TOKEN_BUS_VOLTAGE), 22);
  // The landing light and avionics are still on, so the positive current below means that the
  // generator carries them and charges the battery as well.
  start();
  aircraft.set_control("throttle", 0.3);
  run(10);
  EXPECT_GT(b.get(TOKEN_BATTERY_CURRENT), 0) << "charging above 900 rpm";
  EXPECT_NEAR(b.get(TOKEN_BUS_VOLTAGE), 28.2, 0.2);
}

// One continuous flight: each stage starts from the state the last one left, so changing a control
// or a time early on shifts the later checks.
TEST_F(Model, ItTakesOffClimbsTurnsAndLands) {
  aircraft.set_control("heading", 0);
  start();
  aircraft.set_control("brakes", 0);
  aircraft.set_control("throttle", 1);
  aircraft.set_control("climb", 700);
  run(40);
  EXPECT_GT(b.get(TOKEN_AIRSPEED), 55);
  EXPECT_FALSE(aircraft.state().on_ground);
  run(60);
  // 480 is the field's altitude, the value read again after landing; the aircraft must have
  // climbed more than 400 above it.
  EXPECT_GT(b.get(TOKEN_ALTITUDE), 480 + 400);
  // The factor turns the host's unit into feet per minute, so 300 on the dial is a raw value of
  // about 390.
  EXPECT_GT(b.get(TOKEN_VERTICAL_SPEED) * 0.7688247666709092, 300) << "the dial's feet per minute";
  aircraft.set_control("heading", 90);
  run(10);
  // Ten seconds at three degrees a second from heading 0; the target of 90 is not reached yet.
  EXPECT_NEAR(b.get(TOKEN_MAGNETIC_HEADING), 30, 1) << "standard rate";
  EXPECT_NEAR(b.get(TOKEN_HEADING_RADIANS), b.get(TOKEN_MAGNETIC_HEADING) * 3.14159265358979 / 180, 1e-9);
  aircraft.set_control("climb", -800);
  aircraft.set_control("throttle", 0.2);
  run(240);
  EXPECT_TRUE(aircraft.state().on_ground);
  // Compared exactly: on the ground the altitude has to be set to the field's, not left where the
  // last descending step ended.
  EXPECT_EQ(b.get(TOKEN_ALTITUDE), 480);
  aircraft.set_control("throttle", 0);
  aircraft.set_control("brakes", 1);
  run(60);
  EXPECT_EQ(b.get(TOKEN_AIRSPEED), 0);
  EXPECT_GT(b.get(TOKEN_PARKED_SECONDS), 10) << "parked";
}

// The setting starts at 29.92. A QNH 0.20 higher makes the altimeter read 200 low, at 1000 feet
// per inch; twenty clicks of 0.01 take the error out, and the reading follows without another
// step.
TEST_F(Model, TheAltimeterReadsFromItsSetting) {
  aircraft.set_control("qnh", 30.12);
  aircraft.step();
  EXPECT_NEAR(b.get(TOKEN_ALTITUDE), 480 - 200, 1e-6);
  for (int i = 0; i < 20; ++i) b.key_event(EVENT_ALTIMETER_SETTING_UP, 0, false);
  EXPECT_NEAR(b.get(TOKEN_ALTIMETER_SETTING), 30.12, 1e-9);
  EXPECT_NEAR(b.get(TOKEN_ALTITUDE), 480, 1e-6);
}

TEST_F(Model, TheReceiverShowsToAndFromTheVorWhenTunedWithAvionicsOn) {
  // Tunes from 113.30: three MHz down give 110.30, and ten steps of 0.05 give 110.80, which is
  // 0x1080 in BCD.
  for (int i = 0; i < 3; ++i) b.key_event(EVENT_NAV_MHZ_DOWN, 0, false);
  for (int i = 0; i < 10; ++i) b.key_event(EVENT_NAV_KHZ_UP, 0, false);
  ASSERT_EQ(b.get(TOKEN_NAV_FREQUENCY), 0x1080);
  aircraft.step();
  EXPECT_EQ(b.get(TOKEN_NAV_TO_FROM), 0) << "avionics off";
  b.key_event(EVENT_AVIONICS_MASTER_TOGGLE, 0, false);
  aircraft.step();
  EXPECT_EQ(b.get(TOKEN_NAV_TO_FROM), 1) << "the VOR lies north, course 000: TO";
  EXPECT_NEAR(b.get(TOKEN_NAV_COURSE_DEVIATION), 0, 1e-9);
  for (int i = 0; i < 5; ++i) b.key_event(EVENT_NAV_OBS_UP, 0, false);
  aircraft.step();
  // 12.7 units to the degree, negative to the left: five degrees give -63.5.
  EXPECT_NEAR(b.get(TOKEN_NAV_COURSE_DEVIATION), -5 * 12.7, 1e-6) << "course 005: the course lies left";
  // With the five clicks before, the course selector now stands at 180, the opposite of the
  // direction to the station.
  for (int i = 0; i < 175; ++i) b.key_event(EVENT_NAV_OBS_UP, 0, false);
  aircraft.step();
  EXPECT_EQ(b.get(TOKEN_NAV_TO_FROM), -1) << "course 180 from the field: FROM";
  b.key_event(EVENT_NAV_MHZ_UP, 0, false);
  aircraft.step();
  EXPECT_EQ(b.get(TOKEN_NAV_TO_FROM), 0) << "no station on 111.80";
}

TEST_F(Model, APinnedVariableIsNoLongerWritten) {
  aircraft.pin(TOKEN_AIRSPEED);
  b.set(TOKEN_AIRSPEED, 120);
  aircraft.step();
  EXPECT_EQ(b.get(TOKEN_AIRSPEED), 120);
  // Once released, the next step writes the model's own airspeed, still 0: the pinned 120 changed
  // the host variable and not the model's state.
  aircraft.release(TOKEN_AIRSPEED);
  aircraft.step();
  EXPECT_EQ(b.get(TOKEN_AIRSPEED), 0);
  // An unknown control name is reported by the return value.
  EXPECT_FALSE(aircraft.set_control("flaps", 1));
}

// Power as the simulator has it: a dead bus reads no volts and fails what
// it feeds, and the failures go with the power, not those set by hand.
TEST_F(Model, ADeadBusReadsNothingAndFailsTheRadios) {
  // Keys of the two failures as the bench's failed() and set_failure() take them.
  constexpr uint32_t AVIONICS = 20, ELECTRICAL = 21;
  // The same tuning to 110.80 as in the receiver test, so that the TO flag can show whether the
  // receiver has power.
  for (int i = 0; i < 3; ++i) b.key_event(EVENT_NAV_MHZ_DOWN, 0, false);
  for (int i = 0; i < 10; ++i) b.key_event(EVENT_NAV_KHZ_UP, 0, false);
  b.key_event(EVENT_AVIONICS_MASTER_TOGGLE, 0, false);
  run(1);
  EXPECT_FALSE(b.failed(AVIONICS));
  EXPECT_FALSE(b.failed(ELECTRICAL));
  EXPECT_EQ(b.get(TOKEN_NAV_TO_FROM), 1);

  ASSERT_TRUE(aircraft.set_control("battery", 0));
  run(0.5);
  EXPECT_EQ(b.get(TOKEN_BUS_VOLTAGE), 0);
  EXPECT_EQ(b.get(TOKEN_BATTERY_CURRENT), 0);
  EXPECT_TRUE(b.failed(AVIONICS));
  EXPECT_TRUE(b.failed(ELECTRICAL));
  EXPECT_EQ(b.get(TOKEN_NAV_TO_FROM), 0) << "no receiver without power";
  // Mixture and primer are supplied so that the starter's lack of power is what keeps the engine
  // still.
  b.key_event(EVENT_MIXTURE_SET, 16384, false);
  b.key_event(EVENT_PRIMER, 0, false);
  run(3, true);
  EXPECT_LT(b.get(TOKEN_ENGINE_RPM), 1) << "no starter either";

  // Set while the dead bus has already failed the same system. When power returns the model may
  // clear only its own failure, so the two causes have to be kept apart.
  b.set_failure(ELECTRICAL);  // as a script's fail
  aircraft.set_control("battery", 1);
  // A toggle: the avionics were on, so this turns them off, and their failure remains even though
  // the bus is live again.
  b.key_event(EVENT_AVIONICS_MASTER_TOGGLE, 0, false);
  run(1);
  EXPECT_GT(b.get(TOKEN_BUS_VOLTAGE), 23);
  EXPECT_TRUE(b.failed(ELECTRICAL)) << "the hand-set failure stays";
  EXPECT_TRUE(b.failed(AVIONICS)) << "avionics switch off";
  b.key_event(EVENT_AVIONICS_MASTER_TOGGLE, 0, false);
  b.set_failure(ELECTRICAL, false);
  run(0.5);
  EXPECT_FALSE(b.failed(AVIONICS));
  EXPECT_FALSE(b.failed(ELECTRICAL));
}

TEST_F(Model, ATurnBanksTheAircraftAndSwingsTheBall) {
  // These three are looked up by the names a script uses.
  const uint32_t bank = *Aircraft::token("bank"), rate = *Aircraft::token("turn_rate"), slip = *Aircraft::token("slip");
  aircraft.set_control("heading", 0);
  start();
  aircraft.set_control("brakes", 0);
  aircraft.set_control("throttle", 0.3);
  run(3);
  aircraft.set_control("heading", 90);
  run(1);
  // On the ground the turn rate is not matched by a bank, which is why the ball moves outwards.
  EXPECT_EQ(b.get(bank), 0) << "wings level on the ground";
  EXPECT_GT(b.get(rate), 0);
  EXPECT_LT(b.get(slip), 0) << "a turn on the ground swings the ball outwards";
  // Making the present heading the target ends the turn before take-off.
  aircraft.set_control("heading", b.get(TOKEN_MAGNETIC_HEADING));
  aircraft.set_control("throttle", 1);
  aircraft.set_control("climb", 700);
  run(90);
  ASSERT_FALSE(aircraft.state().on_ground);
  // Taken before the turn; the bank check below allows one degree for any change of speed during
  // it.
  const double knots = b.get(TOKEN_AIRSPEED);
  aircraft.set_control("heading", b.get(TOKEN_MAGNETIC_HEADING) + 90);
  run(0.5);
  EXPECT_LT(b.get(slip), -1) << "rolling in, the ball swings out";
  run(10);
  EXPECT_NEAR(b.get(rate), 3, 1e-9) << "standard rate";
  // Bank of a coordinated turn, atan(rate * speed / g), with the rate in radians a second and g as
  // 19.06 knots a second. At 100 knots: 0.05236 * 100 / 19.06 = 0.275, or about 15.4 degrees.
  const double coordinated = std::atan(3 * 3.14159265358979 / 180 * knots / 19.06) * 180 / 3.14159265358979;
  EXPECT_NEAR(b.get(bank), coordinated, 1) << "the bank of a turn at " << knots << " knots";
  EXPECT_NEAR(b.get(slip), 0, 0.5) << "settled: the ball centred";
  // Sixty degrees take twenty seconds at standard rate, so the turn is still under way when the
  // bank is read ten seconds later.
  aircraft.set_control("heading", b.get(TOKEN_MAGNETIC_HEADING) - 60);
  run(10);
  EXPECT_LT(b.get(bank), -10) << "a left turn banks left";
  aircraft.set_control("heading", b.get(TOKEN_MAGNETIC_HEADING));
  run(10);
  EXPECT_NEAR(b.get(bank), 0, 1) << "level again";
  EXPECT_EQ(b.get(rate), 0);
}

// The bench's stand-in gauges read what the aircraft writes.
TEST(StandIns, ShowTheAircraftsBankTurnAndSlip) {
  bench::host::Bench b;
  b.load(standin_module);
  Aircraft aircraft(b);
  auto& attitude = b.place("attitude");
  auto& turn = b.place("turn_coordinator");
  // The state is written directly to put the aircraft in the air without flying a take-off first.
  aircraft.state().on_ground = false;
  aircraft.state().airspeed = 100;
  aircraft.state().altitude = 3000;
  aircraft.set_control("heading", 90);
  for (int i = 0; i < 9; ++i) aircraft.step();  // half a second: still rolling in
  // The gauges read the host when updated, so the steps have to come first.
  attitude.update();
  turn.update();
  const auto& s = aircraft.state();
  EXPECT_GT(s.bank, 1);
  EXPECT_NEAR(attitude.element(1).rotation, s.bank * 3.14159265358979 / 180, 1e-9) << "the card turns with the bank";
  EXPECT_NEAR(attitude.element(1).y, s.pitch, 1e-9);
  EXPECT_NEAR(turn.element(1).value, 20, 1e-9) << "the wing on the R mark at standard rate";
  // 90 is the arm's centre; a negative slip takes it above 90.
  EXPECT_NEAR(turn.element(2).value, 90 - s.slip, 1e-9) << "the ball's arm hangs off centre by the slip";
  // Makes sure that the ball was really off centre, as the comparison above would also hold for a
  // slip of zero.
  EXPECT_LT(s.slip, -1);
}

// The loop through the modules: clicks send events, the aircraft answers,
// the gauges show the answer.
class WithGauges : public ZeffoSmall {
 protected:
  // Uses the bench of the base class, which is built before this member, so gauges and aircraft
  // share one set of host variables.
  Aircraft aircraft{bench};
};

// Area 1 turns the key forward and area 0 back. Click, step and update follow in that order
// because the picture shows what the host holds, not the click.
TEST_F(WithGauges, TheKeyTurnsThroughItsPositionsAndTheStarterSwitchGuardsStart) {
  auto& key = bench.place("ignition");
  auto& right = bench.place("right");
  for (int position = 1; position <= 4; ++position) {
    key.click_area(1);
    aircraft.step();
    key.update();
    EXPECT_EQ(key.element(1).value, position == 4 ? 4 : position);
  }
  // About half a second, enough for the key to spring back from START.
  for (int i = 0; i < 10; ++i) aircraft.step();
  key.update();
  EXPECT_EQ(key.element(1).value, 3) << "back to BOTH";
  right.click_area(5);  // starter switch off
  key.click_area(1);
  aircraft.step();
  // The same click that took the key from 3 to 4 in the loop now ends at 2.
  EXPECT_EQ(bench.get(TOKEN_IGNITION_KEY), 2) << "no START without the starter switch";
  // Without a step in between: the clicks' events act at once, and the key ends at off.
  for (int i = 0; i < 3; ++i) key.click_area(0);
  EXPECT_EQ(bench.get(TOKEN_IGNITION_KEY), 0);
}

TEST_F(WithGauges, TheMixtureLeverAndTheRadiosReachTheHost) {
  auto& mixture = bench.place("mixture");
  auto& com = bench.place("com");
  // Drags from low in the opening to its top edge, which has to give the full 16384.
  mixture.drag({{196, 400}, {196, 0}});
  EXPECT_EQ(bench.get(TOKEN_MIXTURE), 16384);
  // The host already has the new mixture; the lever's picture moves only on this update.
  mixture.update();
  EXPECT_NEAR(mixture.element(1).y, -106.07, 0.01);
  // The standby frequency becomes the active one and is sent to the host.
  com.click_area(7);  // exchange
  EXPECT_NEAR(bench.get(TOKEN_COM_FREQUENCY), 119.0, 1e-9);
}

TEST_F(WithGauges, TheSidePanelsLightsFollowTheirSwitches) {
  auto& left = bench.place("left");
  auto& right = bench.place("right");
  // No switch has been clicked yet: these first updates are what send the panels' switch
  // positions, and the lights come on from them.
  left.update();
  right.update();
  aircraft.step();
  for (uint32_t token : {TOKEN_NAV_LIGHTS, TOKEN_BEACON, TOKEN_TAXI_LIGHT, TOKEN_LANDING_LIGHT})
    EXPECT_EQ(bench.get(token), 1) << token;
  left.click_area(2);
  left.click_area(3);
  // The clicks only move the switches; the update then sends the toggles that bring the lights
  // into line.
  left.update();
  EXPECT_EQ(bench.get(TOKEN_TAXI_LIGHT), 0);
  EXPECT_EQ(bench.get(TOKEN_LANDING_LIGHT), 0);
  right.click_area(1);  // master off: lights 1 and 2 keep what they have
  // Turns the taxi switch on again, but with the master off the update must not light it, while
  // the navigation lights stay on.
  left.click_area(2);
  left.update();
  right.update();
  EXPECT_EQ(bench.get(TOKEN_NAV_LIGHTS), 1);
  EXPECT_EQ(bench.get(TOKEN_TAXI_LIGHT), 0) << "master off";
  // This click reaches the host without a gauge update, unlike the light switches.
  right.click_area(0);  // the fuel pump: an event id area
  EXPECT_EQ(bench.get(TOKEN_FUEL_PUMP), 1);
}

}  // namespace
