// The host's numbers behind the names. The modules, the bench's aircraft and
// every other test use the names, so a wrong number would pass them all and
// fail only in the simulator: here each name meets the number the gauge
// tables give, event ids in decimal and hexadecimal as the tables write them;
// failure keys and tooltip ids likewise.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "host_ids.h"

namespace {

// name is the value the header gives a constant and number is the literal the test expects, so a
// failing pair shows both.
struct Id {
  uint32_t name, number;
};

// The expected number is held in two forms, so a slip in typing one of them shows up as a mismatch
// between the two, apart from any error in the constant itself.
struct Event {
  uint32_t name, decimal, hexadecimal;
};

// A set drops duplicates, so it is smaller than the list when an id repeats: {3, 6, 3} leaves two
// of three and the check fails. An empty list passes.
void expect_distinct(const std::vector<uint32_t>& ids) {
  EXPECT_EQ(std::set<uint32_t>(ids.begin(), ids.end()).size(), ids.size());
}

// Each name its number, and no two names one number.
void expect_numbers(const std::vector<Id>& ids) {
  std::vector<uint32_t> names;
  for (const auto& i : ids) {
    // EXPECT rather than ASSERT lets the loop go on, so one run reports each wrong id in the list.
    EXPECT_EQ(i.name, i.number);
    names.push_back(i.name);
  }
  // The constants are compared here, not the expected numbers, so two names that share a value
  // fail even if the table repeats the same mistake.
  expect_distinct(names);
}

TEST(HostIds, Tokens) {
  const std::vector<Id> tokens = {
      {TOKEN_AIRSPEED, 61},
      {TOKEN_VERTICAL_SPEED, 65},
      {TOKEN_ALTITUDE, 74},
      {TOKEN_ALTIMETER_SETTING, 76},
      {TOKEN_PITCH, 78},
      {TOKEN_MAGNETIC_HEADING, 83},
      {TOKEN_HEADING_RADIANS, 45},
      {TOKEN_COM_FREQUENCY, 23},
      {TOKEN_COM_STANDBY_FREQUENCY, 617},
      {TOKEN_NAV_FREQUENCY, 24},
      {TOKEN_NAV_COURSE_DEVIATION, 40},
      {TOKEN_NAV_GLIDESLOPE, 41},
      {TOKEN_NAV_GLIDESLOPE_FLAG, 44},
      {TOKEN_NAV_CARD_Y, 77},
      {TOKEN_NAV_TO_FROM, 853},
      {TOKEN_AVIONICS_MASTER, 740},
      {TOKEN_ENGINE_RPM, 390},
      {TOKEN_ENGINE_RUNNING, 131},
      {TOKEN_OIL_TEMPERATURE, 147},
      {TOKEN_OIL_PRESSURE, 148},
      {TOKEN_PARKED_SECONDS, 323},
      {TOKEN_OIL_LEVEL_ICONS, 240},
      {TOKEN_MIXTURE, 130},
      {TOKEN_IGNITION_KEY, 132},
      {TOKEN_PRIMER, 361},
      {TOKEN_CABIN_HEAT, 365},
      {TOKEN_BUS_VOLTAGE, 753},
      {TOKEN_BATTERY_CURRENT, 754},
      {TOKEN_NAV_LIGHTS, 10},
      {TOKEN_BEACON, 14},
      {TOKEN_TAXI_LIGHT, 619},
      {TOKEN_LANDING_LIGHT, 368},
      {TOKEN_PITOT_HEAT, 363},
      {TOKEN_FUEL_PUMP, 364},
      {TOKEN_FUEL_LEFT, 304},
      {TOKEN_FUEL_RIGHT, 303},
  };
  expect_numbers(tokens);
  // Zero is checked apart from the list. No token listed above is 0, so the value stays free to
  // mean that there is none.
  EXPECT_EQ(TOKEN_NONE, 0u);
}

TEST(HostIds, OnlyTheNavigationFrequencyAndTheKeyAreIntegers) {
  // The range runs past 853, the highest token listed above, so numbers without a name are tried
  // too. Comparing with 0 turns any nonzero answer into true. Only 24 (TOKEN_NAV_FREQUENCY) and
  // 132 (TOKEN_IGNITION_KEY) may give it, so the COM frequencies 23 and 617 must not.
  for (uint32_t token = 0; token < 1024; ++token)
    EXPECT_EQ(gauge_var_is_integer(token) != 0, token == 24 || token == 132) << token;
}

// All 32 events the modules send or attach to mouse areas.
TEST(HostIds, Events) {
  // Both literals in a row are the same number: 0x1015B is 0x10000 (65536) plus 0x15B (347), which
  // makes 65883.
  const std::vector<Event> events = {
      {EVENT_ALTIMETER_SETTING_UP, 65883, 0x1015B},
      {EVENT_ALTIMETER_SETTING_DOWN, 65884, 0x1015C},
      {EVENT_NAV_OBS_DOWN, 65662, 0x1007E},
      {EVENT_NAV_OBS_UP, 65663, 0x1007F},
      {EVENT_NAV_MHZ_DOWN, 65640, 0x10068},
      {EVENT_NAV_MHZ_UP, 65641, 0x10069},
      {EVENT_NAV_KHZ_DOWN, 65642, 0x1006A},
      {EVENT_NAV_KHZ_UP, 65643, 0x1006B},
      {EVENT_NAV_IDENT_OFF, 65832, 0x10128},
      {EVENT_DME_IDENT_OFF, 65834, 0x1012A},
      {EVENT_NAV_IDENT_ON, 65837, 0x1012D},
      {EVENT_DME_IDENT_ON, 65839, 0x1012F},
      {EVENT_COM_FREQUENCY_SET, 65707, 0x100AB},
      {EVENT_CABIN_HEAT_TOGGLE, 65571, 0x10023},
      {EVENT_PRIMER, 66344, 0x10328},
      {EVENT_MIXTURE_SET, 65773, 0x100ED},
      {EVENT_MAGNETO_OFF, 65927, 0x10187},
      {EVENT_MAGNETO_DECREASE, 65635, 0x10063},
      {EVENT_MAGNETO_RIGHT, 65929, 0x10189},
      {EVENT_MAGNETO_LEFT, 65930, 0x1018A},
      {EVENT_MAGNETO_LEFT_TO_RIGHT, 66023, 0x101E7},
      {EVENT_MAGNETO_BOTH, 66126, 0x1024E},
      {EVENT_MAGNETO_START, 65931, 0x1018B},
      {EVENT_NAV_LIGHTS_ON, 66056, 0x10208},
      {EVENT_NAV_LIGHTS_OFF, 66057, 0x10209},
      {EVENT_BEACON_ON, 66059, 0x1020B},
      {EVENT_BEACON_OFF, 66060, 0x1020C},
      {EVENT_TAXI_LIGHT_TOGGLE, 66379, 0x1034B},
      {EVENT_LANDING_LIGHT_TOGGLE, 66239, 0x102BF},
      {EVENT_FUEL_PUMP_TOGGLE, 66241, 0x102C1},
      {EVENT_PITOT_HEAT_TOGGLE, 66242, 0x102C2},
      {EVENT_AVIONICS_MASTER_TOGGLE, 66293, 0x102F5},
  };
  std::vector<uint32_t> ids;
  for (const auto& e : events) {
    EXPECT_EQ(e.name, e.decimal);
    // The decimal literal is printed to help find the row, since the message does not carry the
    // constant's name.
    EXPECT_EQ(e.decimal, e.hexadecimal) << e.decimal;
    ids.push_back(e.name);
  }
  // The count catches a row lost or added by mistake, which the checks inside the loop cannot see.
  // A new event needs both a row and a new count.
  EXPECT_EQ(ids.size(), 32u);
  expect_distinct(ids);
}

TEST(HostIds, Windows) {
  const std::vector<Id> windows = {
      {WINDOW_ALTIMETER, 100},    {WINDOW_NAV_RECEIVER, 200},      {WINDOW_AIRSPEED, 300},
      {WINDOW_OIL_SERVICE, 500},  {WINDOW_VERTICAL_SPEED, 600},    {WINDOW_TACHOMETER, 900},
      {WINDOW_OIL_GAUGE, 1000},   {WINDOW_MAGNETIC_COMPASS, 1100}, {WINDOW_ENGINE_CONTROLS, 1500},
      {WINDOW_RADIO_STACK, 1600}, {WINDOW_LEFT_PANEL, 1700},       {WINDOW_RIGHT_PANEL, 1800},
      {WINDOW_VOLTMETER, 2000},   {WINDOW_AMMETER, 2100},          {WINDOW_FLIGHT_INSTRUMENTS, 2200},
  };
  // This also fails when two windows share an id, not just when one differs from its number.
  expect_numbers(windows);
}

TEST(HostIds, FailureKeys) {
  const std::vector<Id> keys = {
      {FAILURE_KEY_PITOT_STATIC, 3},   {FAILURE_KEY_AIRSPEED_INDICATOR, 6},        {FAILURE_KEY_ALTIMETER, 7},
      {FAILURE_KEY_COM_RADIO, 9},      {FAILURE_KEY_MAGNETIC_COMPASS, 12},         {FAILURE_KEY_NAV_RECEIVER, 13},
      {FAILURE_KEY_NAV_INDICATOR, 14}, {FAILURE_KEY_VERTICAL_SPEED_INDICATOR, 19}, {FAILURE_KEY_AVIONICS, 20},
      {FAILURE_KEY_ELECTRICAL, 21},
  };
  expect_numbers(keys);
  // A key equal to FAILURE_LIST_END would be taken for the end by a reader that stops at that
  // value, so the keys must stay clear of it.
  for (const auto& k : keys) EXPECT_NE(k.name, FAILURE_LIST_END);
}

// All 17 help texts the mouse-area parents carry.
TEST(HostIds, Tooltips) {
  const std::vector<Id> tooltips = {
      {TOOLTIP_PRIMER, 41021},
      {TOOLTIP_COM_RADIO, 42753},
      {TOOLTIP_NAV_FREQUENCY_KNOB, 42772},
      {TOOLTIP_AIRSPEED, 43778},
      {TOOLTIP_ALTIMETER, 43783},
      {TOOLTIP_ELECTRICAL_METER, 43787},
      {TOOLTIP_CABIN_HEAT, 43802},
      {TOOLTIP_FUEL_QUANTITY, 43814},
      {TOOLTIP_TACHOMETER, 43823},
      {TOOLTIP_ALTIMETER_SETTING_KNOB, 43834},
      {TOOLTIP_IGNITION, 43845},
      {TOOLTIP_OIL, 43854},
      {TOOLTIP_MIXTURE, 43883},
      {TOOLTIP_NAV_RECEIVER, 43890},
      {TOOLTIP_COURSE_SELECTOR, 43891},
      {TOOLTIP_VERTICAL_SPEED, 43894},
      {TOOLTIP_MAGNETIC_COMPASS, 43895},
  };
  expect_numbers(tooltips);
  // Adding a tooltip means changing this count together with the list.
  EXPECT_EQ(tooltips.size(), 17u);
  // No listed id is 0, so a zero cannot be mistaken for one of the help texts.
  EXPECT_EQ(TOOLTIP_NONE, 0u);
}

}  // namespace
