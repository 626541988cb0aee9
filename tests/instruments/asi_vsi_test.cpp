// Airspeed and vertical speed indicators, driven through the bench.
#include <gtest/gtest.h>

#include "host_ids.h"
#include "tests/support/bench_fixture.h"
#include "tests/support/records.h"

namespace {

using namespace testing_support;

// The expected needle value is in the gauge's own units, after conversion and limit, not an angle.
struct NeedleCase {
  const char* gauge;
  double host_value;
  double needle;
  friend void PrintTo(const NeedleCase& c, std::ostream* os) { *os << c.gauge << " at " << c.host_value; }
};

class Needle : public ZeffoSmall, public ::testing::WithParamInterface<NeedleCase> {};

// The tolerance of 0.005 covers expected values rounded to two decimals: 2000 * 0.76882... is
// 1537.6495, written as 1537.65.
TEST_P(Needle, LimitsAndConvertsTheHostValue) {
  const auto& c = GetParam();
  auto& g = bench.place(c.gauge);
  // Any name but "asi" sets the vertical speed, so a case for a third gauge needs its own token
  // here.
  bench.set(std::string(c.gauge) == "asi" ? TOKEN_AIRSPEED : TOKEN_VERTICAL_SPEED, c.host_value);
  g.update();
  EXPECT_NEAR(g.element(1).value, c.needle, 0.005) << c.gauge << " at " << c.host_value;
}

// The airspeed has a ceiling of 160 but no floor at 0, as -25 passes unchanged. The vertical speed
// is limited on both sides after the conversion: 3000 becomes about 2306 and then 2000. Limiting
// first would give 1537.65 instead.
INSTANTIATE_TEST_SUITE_P(Cases, Needle,
                         ::testing::Values(NeedleCase{"asi", 0, 0}, NeedleCase{"asi", 100, 100},
                                           NeedleCase{"asi", 160, 160}, NeedleCase{"asi", 160.0001, 160},
                                           NeedleCase{"asi", 161, 160}, NeedleCase{"asi", 400, 160},
                                           NeedleCase{"asi", -25, -25}, NeedleCase{"vsi", 0, 0},
                                           NeedleCase{"vsi", 2000, 1537.65}, NeedleCase{"vsi", -2000, -1537.65},
                                           NeedleCase{"vsi", 3000, 2000}, NeedleCase{"vsi", -3000, -2000},
                                           NeedleCase{"vsi", 1e9, 2000}));

// The host value that converts to the limit is about 2601.37. Dividing and multiplying back may
// round to just under 2000, so the second half checks a narrow range that ends at the limit, not
// an exact value.
TEST_F(ZeffoSmall, VsiUsesTheExactFactorUpToTheLimit) {
  auto& vsi = bench.place("vsi");
  bench.set(TOKEN_VERTICAL_SPEED, 1000.0);
  vsi.update();
  EXPECT_EQ(vsi.element(1).value, 1000.0 * 0.7688247666709092);
  bench.set(TOKEN_VERTICAL_SPEED, 2000.0 / 0.7688247666709092);
  vsi.update();
  EXPECT_LE(vsi.element(1).value, 2000.0);
  EXPECT_GT(vsi.element(1).value, 1999.999);
}

// The drop from 150 to 20 must show after a single update, so the element's value is not slowed by
// the record's turn rate limit. The last check ties the count to one update per call.
TEST_F(ZeffoSmall, NeedlesFollowEveryUpdate) {
  auto& asi = bench.place("asi");
  for (double v : {10.0, 60.0, 150.0, 20.0}) {
    bench.set(TOKEN_AIRSPEED, v);
    asi.update();
    EXPECT_EQ(asi.element(1).value, v);
  }
  EXPECT_EQ(asi.element(1).updates, 4);
}

// Here toggles says whether the click must switch the gauge's own window, once.
struct ClickCase {
  const char* gauge;
  int x, y;
  bool toggles;
  friend void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.gauge << " (" << c.x << ", " << c.y << ")"; }
};

class FaceClick : public ZeffoSmall, public ::testing::WithParamInterface<ClickCase> {};

// The whole list of toggles is compared, so switching another window, or the same one twice, fails
// as well.
TEST_P(FaceClick, TheCentralSquareTogglesTheWindow) {
  const auto& c = GetParam();
  // As with the token above, any name but "asi" means the vertical speed window.
  const uint32_t window = std::string(c.gauge) == "asi" ? WINDOW_AIRSPEED : WINDOW_VERTICAL_SPEED;
  auto& g = bench.place(c.gauge);
  g.click(c.x, c.y);
  EXPECT_EQ(bench.toggles(), c.toggles ? std::vector<uint32_t>{window} : std::vector<uint32_t>{});
  EXPECT_TRUE(bench.key_events().empty());
}

// The square covers 128 to 383 on both axes. The points at 127 and 384 miss by one pixel, each on
// one axis while the other is inside.
INSTANTIATE_TEST_SUITE_P(Cases, FaceClick,
                         ::testing::Values(ClickCase{"asi", 256, 256, true}, ClickCase{"asi", 128, 128, true},
                                           ClickCase{"asi", 383, 383, true}, ClickCase{"asi", 384, 256, false},
                                           ClickCase{"asi", 127, 300, false}, ClickCase{"asi", 10, 10, false},
                                           ClickCase{"vsi", 256, 256, true}, ClickCase{"vsi", 383, 128, true},
                                           ClickCase{"vsi", 256, 384, false}, ClickCase{"vsi", 500, 500, false}));

// The needle is placed by a table of face points and values with uneven steps, since the scale is
// not linear. The table ends at 150, although the value itself may reach 160.
TEST_F(ZeffoSmall, AsiRecordsMatchTheTables) {
  auto& asi = bench.place("asi");
  expect_elements(asi, {{ELEMENT_STATIC_IMAGE, 420, {0, 0}, {0, 0}, 0x1, {}},
                        {ELEMENT_NEEDLE, 421, {256, 256}, {71, 14}, 0x83, {{3, 1}, {6, 1}}}});
  const auto& n = record_of<NEEDLE>(asi.element(1));
  EXPECT_EQ(n.source.id, TOKEN_AIRSPEED);
  EXPECT_EQ(n.turn_rate_limit, 88u);
  // Stops the test on a wrong size, so the loop below can't read past the gauge's table.
  ASSERT_EQ(n.table_size, 6u);
  const NONLINEARITY expected[] = {{{257, 31}, 0, {}},   {{276, 36}, 10, {}}, {{348, 57}, 20, {}},
                                   {{459, 296}, 40, {}}, {{370, 425}, 60, {}}, {{196, 50}, 150, {}}};
  // Compares the point and the value of each row; the third member is left out.
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(n.table[i].point.x, expected[i].point.x);
    EXPECT_EQ(n.table[i].point.y, expected[i].point.y);
    EXPECT_EQ(n.table[i].value, expected[i].value);
  }
  expect_mouse(asi, {parent(0, 0, 0, 0, TOOLTIP_AIRSPEED), parent(128, 128, 256, 256, TOOLTIP_AIRSPEED),
                     child(0, 0, 256, 256, 5, 0x20000000), end_parent(), end_parent(), end_list()});
}

// Three points carry the whole scale: zero at the left edge of the face and the two ends at the
// right, 75 pixels apart in height. The end values of -2000 and 2000 are the limits the needle
// tests expect.
TEST_F(ZeffoSmall, VsiRecordsMatchTheTables) {
  auto& vsi = bench.place("vsi");
  expect_elements(vsi, {{ELEMENT_STATIC_IMAGE, 520, {0, 0}, {0, 0}, 0x1, {}},
                        {ELEMENT_NEEDLE, 530, {256, 256}, {71, 14}, 0x83, {{3, 1}, {19, 1}}}});
  const auto& n = record_of<NEEDLE>(vsi.element(1));
  EXPECT_EQ(n.source.id, TOKEN_VERTICAL_SPEED);
  EXPECT_EQ(n.turn_rate_limit, 88u);
  // Must hold before the rows below are indexed.
  ASSERT_EQ(n.table_size, 3u);
  EXPECT_EQ(n.table[0].point.x, 482);
  EXPECT_EQ(n.table[0].point.y, 292);
  EXPECT_EQ(n.table[0].value, -2000.0);
  EXPECT_EQ(n.table[1].point.x, 25);
  EXPECT_EQ(n.table[1].point.y, 255);
  EXPECT_EQ(n.table[1].value, 0.0);
  EXPECT_EQ(n.table[2].point.x, 482);
  EXPECT_EQ(n.table[2].point.y, 217);
  EXPECT_EQ(n.table[2].value, 2000.0);
  expect_mouse(vsi, {parent(0, 0, 0, 0, TOOLTIP_VERTICAL_SPEED), parent(128, 128, 256, 256, TOOLTIP_VERTICAL_SPEED),
                     child(0, 0, 256, 256, 5, 0x20000000), end_parent(), end_parent(), end_list()});
}

}  // namespace
