// Altimeter, driven through the bench.
#include <gtest/gtest.h>

#include "host_ids.h"
#include "tests/support/bench_fixture.h"
#include "tests/support/records.h"

namespace {

using namespace testing_support;
using bench::host::KeyEvent;

// Expected events of the knob's left and right halves, both with a value of 0.
const KeyEvent knob_down{EVENT_ALTIMETER_SETTING_DOWN, 0}, knob_up{EVENT_ALTIMETER_SETTING_UP, 0};
// Positions in the gauge's element list; position 0 is the static background.
constexpr std::size_t PRESSURE_WINDOW = 1, HUNDREDS = 2, THOUSANDS = 3, TEN_THOUSANDS = 4;

// Needle values are in degrees, offset by -90, so an altitude of 0 puts all three pointers at -90.
struct PointerCase {
  double altitude;
  double hundreds, thousands, ten_thousands;
  friend void PrintTo(const PointerCase& c, std::ostream* os) { *os << "altitude " << c.altitude; }
};

class AltPointers : public ZeffoSmall, public ::testing::WithParamInterface<PointerCase> {};

// The tolerance of 1e-6 leaves room for the factor being slightly above 0.36, which adds only
// about 1e-8 at the highest altitude tried. The exact factor is held in a test of its own below.
TEST_P(AltPointers, TurnOncePer1000And10000And100000WithoutWrapping) {
  const auto& c = GetParam();
  auto& alt = bench.place("alt");
  bench.set(TOKEN_ALTITUDE, c.altitude);
  alt.update();
  EXPECT_NEAR(alt.element(HUNDREDS).value, c.hundreds, 1e-6);
  EXPECT_NEAR(alt.element(THOUSANDS).value, c.thousands, 1e-6);
  EXPECT_NEAR(alt.element(TEN_THOUSANDS).value, c.ten_thousands, 1e-6);
}

// The pointers turn 0.36, 0.036 and 0.0036 degrees per unit of altitude. For 2500 that is 900 - 90
// = 810, 90 - 90 = 0 and 9 - 90 = -81. Values above 360 and below -90 show that full turns are
// kept and negative altitudes are not cut off.
INSTANTIATE_TEST_SUITE_P(Cases, AltPointers,
                         ::testing::Values(PointerCase{0, -90, -90, -90}, PointerCase{1000, 270, -54, -86.4},
                                           PointerCase{2500, 810, 0, -81}, PointerCase{250, 0, -81, -89.1},
                                           PointerCase{-500, -270, -108, -91.8},
                                           PointerCase{100000, 35910, 3510, 270},
                                           PointerCase{1e6, 359910, 35910, 3510}));

// The excess over 0.36 is about 1.01e-14, which 1000 multiplies to 1.01e-11. That is far above the
// rounding step of a double near 270, so it can be measured.
TEST_F(ZeffoSmall, AltUsesAFactorSlightlyAbovePointThirtySix) {
  auto& alt = bench.place("alt");
  bench.set(TOKEN_ALTITUDE, 1000.0);
  alt.update();
  // With the nearest double to 0.36 one full turn would land on 270 exactly.
  EXPECT_NEAR(alt.element(HUNDREDS).value - 270.0, 1.01e-11, 1e-12);
  // These three compare exactly, so the order of the multiplications matters: 1000 * factor first,
  // then 0.1 or 0.01. Another grouping may round the last bit differently.
  EXPECT_EQ(alt.element(HUNDREDS).value, 1000.0 * 0.3600000000000101 - 90.0);
  EXPECT_EQ(alt.element(THOUSANDS).value, 1000.0 * 0.3600000000000101 * 0.1 - 90.0);
  EXPECT_EQ(alt.element(TEN_THOUSANDS).value, 1000.0 * 0.3600000000000101 * 0.01 - 90.0);
}

struct PressureCase {
  double setting, y;
};

// The settings 0 and 35 lie outside the range of -32 to -28.7 that the element's record gives for
// y, yet y is still the plain negated setting. For 0 it makes no difference whether y is 0 or -0,
// as the two compare equal.
TEST_F(ZeffoSmall, AltPressureWindowFollowsTheSettingOnAFixedX) {
  auto& alt = bench.place("alt");
  for (const auto& c : std::vector<PressureCase>{{30.0, -30.0}, {32.0, -32.0}, {28.7, -28.7}, {29.92, -29.92},
                                                 {0.0, 0.0}, {35.0, -35.0}}) {
    bench.set(TOKEN_ALTIMETER_SETTING, c.setting);
    alt.update();
    EXPECT_EQ(alt.element(PRESSURE_WINDOW).y, c.y) << "setting " << c.setting;
    EXPECT_EQ(alt.element(PRESSURE_WINDOW).x, 1.0);
  }
}

// The first update gives the pointer a reading to keep: 3.6 - 90 = -86.4. At 5000 it would move to
// 18 - 90 = -72 but must stay, while the other two go on to 1800 - 90 = 1710 and 180 - 90 = 90.
TEST_F(ZeffoSmall, AltTenThousandsPointerAloneKeepsItsReadingUnderFailure7) {
  auto& alt = bench.place("alt");
  bench.set(TOKEN_ALTITUDE, 1000.0);
  alt.update();
  bench.set_failure(FAILURE_KEY_ALTIMETER);
  bench.set(TOKEN_ALTITUDE, 5000.0);
  alt.update();
  EXPECT_NEAR(alt.element(TEN_THOUSANDS).value, -86.4, 1e-9);
  EXPECT_NEAR(alt.element(HUNDREDS).value, 1710.0, 1e-9);
  EXPECT_NEAR(alt.element(THOUSANDS).value, 90.0, 1e-9);
}

// An empty list means that the click must cause nothing of that kind.
struct AltClickCase {
  int x, y;
  std::vector<uint32_t> toggles;
  std::vector<KeyEvent> events;
  friend void PrintTo(const AltClickCase& c, std::ostream* os) { *os << "(" << c.x << ", " << c.y << ")"; }
};

class AltClick : public ZeffoSmall, public ::testing::WithParamInterface<AltClickCase> {};

// Both logs are compared for every point, so a click on the face must send no key event and one on
// the knob must toggle no window.
TEST_P(AltClick, FaceTogglesWindow100AndTheKnobSendsItsEvents) {
  const auto& c = GetParam();
  auto& alt = bench.place("alt");
  alt.click(c.x, c.y);
  EXPECT_EQ(bench.toggles(), c.toggles);
  EXPECT_EQ(bench.key_events(), c.events);
}

// Points sit on both sides of the edges. The face starts at 128 and is 256 wide, so 383 is its
// last pixel and 384 misses. The knob's halves are 37 wide from x 16: 16 to 52 sends down, 53 to
// 89 sends up, and 90 misses. Its rows run from 416 to 487.
INSTANTIATE_TEST_SUITE_P(Cases, AltClick,
                         ::testing::Values(AltClickCase{256, 256, {WINDOW_ALTIMETER}, {}},
                                           AltClickCase{128, 128, {WINDOW_ALTIMETER}, {}},
                                           AltClickCase{383, 383, {WINDOW_ALTIMETER}, {}},
                                           AltClickCase{384, 256, {}, {}}, AltClickCase{16, 416, {}, {knob_down}},
                                           AltClickCase{52, 487, {}, {knob_down}}, AltClickCase{53, 416, {}, {knob_up}},
                                           AltClickCase{89, 487, {}, {knob_up}}, AltClickCase{90, 450, {}, {}},
                                           AltClickCase{50, 488, {}, {}}, AltClickCase{5, 5, {}, {}}));

// A hold gives the press itself plus its repeats: 3 repeats on the left half make four down
// events, 2 on the right make three up events. The face's 4 repeats add nothing, so a single
// toggle remains.
TEST_F(ZeffoSmall, AltKnobRepeatsWhileHeldAndTheFaceDoesNot) {
  auto& alt = bench.place("alt");
  alt.hold(20, 450, 3);
  alt.hold(80, 450, 2);
  alt.hold(256, 256, 4);
  EXPECT_EQ(bench.key_events(),
            (std::vector<KeyEvent>{knob_down, knob_down, knob_down, knob_down, knob_up, knob_up, knob_up}));
  EXPECT_EQ(bench.toggles(), std::vector<uint32_t>{WINDOW_ALTIMETER});
  // Key events must also be marked as coming from a mouse area.
  for (const auto& e : bench.log()) {
    if (e.kind == bench::host::LogEntry::Kind::key_event) {
      EXPECT_TRUE(e.from_area);
    }
  }
}

TEST_F(ZeffoSmall, AltRecordsMatchTheTables) {
  auto& alt = bench.place("alt");
  // Rows are in element order, so the last four match the index constants at the top. Only the
  // last pointer has pairs in its final column, and it alone keeps its reading in the failure
  // test.
  expect_elements(alt, {{ELEMENT_STATIC_IMAGE, 220, {0, 0}, {0, 0}, 0x1, {}},
                        {ELEMENT_MOVING_IMAGE, 230, {393, 217}, {0, 0}, 0x3, {}},
                        {ELEMENT_NEEDLE, 221, {257, 256}, {71, 24}, 0x3, {}},
                        {ELEMENT_NEEDLE, 222, {257, 256}, {72, 22}, 0x3, {}},
                        {ELEMENT_NEEDLE, 223, {257, 256}, {0, 20}, 0x3, {{3, 1}, {7, 1}}}});
  const auto& window = record_of<MOVING_IMAGE>(alt.element(PRESSURE_WINDOW));
  // x has no source and an empty range; its callback must still be there, and the window test
  // above expects x to be 1 throughout.
  EXPECT_EQ(window.x_source.id, TOKEN_NONE);
  EXPECT_EQ(window.x_min, 0.0);
  EXPECT_EQ(window.x_max, 0.0);
  EXPECT_EQ(window.y_source.id, TOKEN_ALTIMETER_SETTING);
  EXPECT_EQ(window.y_min, -32.0);
  EXPECT_EQ(window.y_max, -28.7);
  EXPECT_NE(window.x_callback, nullptr);
  EXPECT_NE(window.y_callback, nullptr);
  // With no table the needle's value is the angle itself, which is why the pointer tests can
  // expect degrees.
  for (std::size_t i : {HUNDREDS, THOUSANDS, TEN_THOUSANDS}) {
    const auto& n = record_of<NEEDLE>(alt.element(i));
    EXPECT_EQ(n.source.id, TOKEN_ALTITUDE) << i;
    EXPECT_EQ(n.table, nullptr) << i;
    EXPECT_EQ(n.table_size, 0u) << i;
    EXPECT_EQ(n.turn_rate_limit, 88u) << i;
  }
  EXPECT_EQ(alt.original().gauge_callback, nullptr);
  EXPECT_EQ(alt.original().size_x_mm, 100u);
  // Child areas are placed relative to their parent: the up half at 37 inside the knob at 16
  // starts at x 53. Each parent needs its own end, the outer one included, before the list ends.
  expect_mouse(
      alt,
      {parent(0, 0, 0, 0, TOOLTIP_ALTIMETER), parent(128, 128, 256, 256, TOOLTIP_ALTIMETER),
       child(0, 0, 256, 256, 5, 0x20000000), end_parent(), parent(16, 416, 74, 72, TOOLTIP_ALTIMETER_SETTING_KNOB),
       child_event(0, 0, 37, 72, 2, 0x20200000, EVENT_ALTIMETER_SETTING_DOWN),
       child_event(37, 0, 37, 72, 1, 0x20200000, EVENT_ALTIMETER_SETTING_UP), end_parent(), end_parent(), end_list()});
}

}  // namespace
