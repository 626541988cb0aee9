// Ammeter and voltmeter, driven through the bench.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_ids.h"
#include "tests/support/bench_fixture.h"
#include "tests/support/records.h"

namespace {

using namespace testing_support;

// One reading: the value given to the host variable and the needle value expected after an update.
// Test names and failure messages use PrintTo, which gtest finds through the argument's type, so a
// case shows as "amp at 31".
struct NeedleCase {
  const char* gauge;
  double host_value;
  double needle;
  friend void PrintTo(const NeedleCase& c, std::ostream* os) { *os << c.gauge << " at " << c.host_value; }
};

class MeterNeedle : public ZeffoSmall, public ::testing::WithParamInterface<NeedleCase> {};

// The limits are seen in the element's value after update(), not in the picture. Element 0 is the
// background, so the needle is element 1 on both gauges.
TEST_P(MeterNeedle, ClampsToTheDialsRange) {
  const auto& c = GetParam();
  auto& g = bench.place(c.gauge);
  // Any name other than "amp" falls through to the bus voltage, so a third gauge in the case list
  // would need its own branch here.
  bench.set(std::string(c.gauge) == "amp" ? TOKEN_BATTERY_CURRENT : TOKEN_BUS_VOLTAGE, c.host_value);
  g.update();
  // Exact equality holds because a reading is either passed through unchanged or replaced by a
  // limit; no arithmetic rounds it.
  EXPECT_EQ(g.element(1).value, c.needle);
  EXPECT_TRUE(bench.key_events().empty());
  EXPECT_TRUE(bench.toggles().empty());
}

// The ammeter runs from -30 to 30 and the voltmeter from 0 to 30, both ends included. So 30 stays
// 30, 30.0001 becomes 30, and -0.1 volts becomes 0 while -12.5 amps passes unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeterNeedle,
    ::testing::Values(NeedleCase{"amp", 0, 0}, NeedleCase{"amp", 15, 15}, NeedleCase{"amp", -12.5, -12.5},
                      NeedleCase{"amp", 30, 30}, NeedleCase{"amp", -30, -30}, NeedleCase{"amp", 30.0001, 30},
                      NeedleCase{"amp", 31, 30}, NeedleCase{"amp", -30.0001, -30}, NeedleCase{"amp", -45, -30},
                      NeedleCase{"amp", 1e12, 30}, NeedleCase{"volt", 0, 0}, NeedleCase{"volt", 14.2, 14.2},
                      NeedleCase{"volt", 30, 30}, NeedleCase{"volt", 30.5, 30}, NeedleCase{"volt", -0.1, 0},
                      NeedleCase{"volt", -28, 0}, NeedleCase{"volt", 1e12, 30}));

// The same two gauges take four readings in turn, so a needle that stuck at a limit would show. At
// -40 the ammeter gives -30 and the voltmeter 0; at 5 both must leave the limit and read 5.
TEST_F(ZeffoSmall, MeterNeedlesFollowEveryUpdate) {
  auto& amp = bench.place("amp");
  auto& volt = bench.place("volt");
  for (double v : {-40.0, 5.0, 29.0, 40.0}) {
    bench.set(TOKEN_BATTERY_CURRENT, v);
    bench.set(TOKEN_BUS_VOLTAGE, v);
    amp.update();
    volt.update();
    EXPECT_EQ(amp.element(1).value, v < -30 ? -30 : v > 30 ? 30 : v);
    EXPECT_EQ(volt.element(1).value, v < 0 ? 0 : v > 30 ? 30 : v);
  }
}

// A click in the gauge's own pixels, and whether it should reach the window.
struct ClickCase {
  const char* gauge;
  int x, y;
  bool toggles;
  friend void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.gauge << " (" << c.x << ", " << c.y << ")"; }
};

class MeterClick : public ZeffoSmall, public ::testing::WithParamInterface<ClickCase> {};

// The whole toggle log is compared, so a hit must produce exactly one entry for the gauge's own
// window and a miss none at all.
TEST_P(MeterClick, TheCentralSquareTogglesTheGaugesWindow) {
  const auto& c = GetParam();
  const uint32_t window = std::string(c.gauge) == "amp" ? WINDOW_AMMETER : WINDOW_VOLTMETER;
  auto& g = bench.place(c.gauge);
  g.click(c.x, c.y);
  EXPECT_EQ(bench.toggles(), c.toggles ? std::vector<uint32_t>{window} : std::vector<uint32_t>{});
  EXPECT_TRUE(bench.key_events().empty());
}

// The square starts at 128 and is 256 wide, so its last pixel is 128 + 256 - 1 = 383. Hence 383
// toggles, while 127 and 384 do not.
INSTANTIATE_TEST_SUITE_P(Cases, MeterClick,
                         ::testing::Values(ClickCase{"amp", 256, 256, true}, ClickCase{"amp", 128, 128, true},
                                           ClickCase{"amp", 383, 383, true}, ClickCase{"amp", 384, 256, false},
                                           ClickCase{"amp", 256, 127, false}, ClickCase{"amp", 0, 0, false},
                                           ClickCase{"volt", 256, 256, true}, ClickCase{"volt", 128, 383, true},
                                           ClickCase{"volt", 127, 256, false}, ClickCase{"volt", 256, 384, false},
                                           ClickCase{"volt", 511, 511, false}));

// The second ammeter click closes its window while the voltmeter's stays open, so neither gauge
// touches the other's state.
TEST_F(ZeffoSmall, MeterClicksOpenAndCloseTheirOwnWindows) {
  auto& amp = bench.place("amp");
  auto& volt = bench.place("volt");
  amp.click(256, 256);
  EXPECT_TRUE(bench.shown(WINDOW_AMMETER));
  volt.click(256, 256);
  EXPECT_TRUE(bench.shown(WINDOW_VOLTMETER));
  amp.click(256, 256);
  EXPECT_FALSE(bench.shown(WINDOW_AMMETER));
  EXPECT_TRUE(bench.shown(WINDOW_VOLTMETER));
  EXPECT_EQ(bench.toggles(), (std::vector<uint32_t>{WINDOW_AMMETER, WINDOW_VOLTMETER, WINDOW_AMMETER}));
}

// Both meters share this mouse list. The child's box is relative to the parent around it: 0, 0
// inside the parent at 128, 128 gives the square that the click cases probe.
void expect_meter_mouse(const bench::host::Gauge& g) {
  expect_mouse(g, {parent(0, 0, 0, 0, TOOLTIP_ELECTRICAL_METER), parent(128, 128, 256, 256, TOOLTIP_ELECTRICAL_METER),
                   child(0, 0, 256, 256, 5, 0x20000000), end_parent(), end_parent(), end_list()});
}

// An ASSERT here leaves only this helper, and the calling test goes on. The size and null checks
// come first so that the loop never indexes past the table or through a null pointer.
void expect_table(const NEEDLE& n, const std::vector<NONLINEARITY>& expected) {
  ASSERT_EQ(n.table_size, expected.size());
  ASSERT_NE(n.table, nullptr);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("table entry " + std::to_string(i + 1));
    EXPECT_EQ(n.table[i].point.x, expected[i].point.x);
    EXPECT_EQ(n.table[i].point.y, expected[i].point.y);
    EXPECT_EQ(n.table[i].value, expected[i].value);
  }
}

TEST_F(ZeffoSmall, AmpRecordsMatchTheTables) {
  auto& amp = bench.place("amp");
  // The small picture comes after the needle, over its pivot.
  expect_elements(amp, {{ELEMENT_STATIC_IMAGE, 6000, {0, 0}, {0, 0}, 0x1, {}},
                        {ELEMENT_NEEDLE, 1420, {196, 256}, {0, 8}, 0x83, {}},
                        {ELEMENT_STATIC_IMAGE, 1430, {181, 196}, {0, 0}, 0x1, {}}});
  const auto& n = record_of<NEEDLE>(amp.element(1));
  EXPECT_EQ(n.source.id, TOKEN_BATTERY_CURRENT);
  EXPECT_EQ(n.turn_rate_limit, 88u);
  EXPECT_NE(n.callback, nullptr);
  // The outer entries carry 30 and -30, the same limits the callback clamps to, so a clamped
  // needle rests on an end of the table.
  expect_table(n, {{{390, 118}, 30, {}}, {{432, 254}, 0, {}}, {{390, 391}, -30, {}}});
  // A null link ends the chain after the third element.
  EXPECT_EQ(amp.element(2).record->next, nullptr);
  expect_meter_mouse(amp);
  EXPECT_EQ(amp.original().gauge_callback, nullptr);
}

TEST_F(ZeffoSmall, VoltRecordsMatchTheTables) {
  auto& volt = bench.place("volt");
  expect_elements(volt, {{ELEMENT_STATIC_IMAGE, 1440, {0, 0}, {0, 0}, 0x1, {}},
                         {ELEMENT_NEEDLE, 1500, {256, 322}, {0, 11}, 0x83, {}}});
  const auto& n = record_of<NEEDLE>(volt.element(1));
  EXPECT_EQ(n.source.id, TOKEN_BUS_VOLTAGE);
  EXPECT_EQ(n.turn_rate_limit, 88u);
  EXPECT_NE(n.callback, nullptr);
  // The table runs from 0 to 30 with 15 in the middle, matching the voltmeter's clamp range.
  expect_table(n, {{{65, 169}, 0, {}}, {{256, 90}, 15, {}}, {{445, 171}, 30, {}}});
  expect_meter_mouse(volt);
  EXPECT_EQ(volt.original().gauge_callback, nullptr);
}

}  // namespace
