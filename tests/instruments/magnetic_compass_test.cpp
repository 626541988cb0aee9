// Magnetic compass, driven through the bench.
#include <gtest/gtest.h>

#include "host_ids.h"
#include "tests/support/bench_fixture.h"
#include "tests/support/records.h"

namespace {

using namespace testing_support;

// The card's position in the element list, after the static background.
constexpr std::size_t CARD = 1;

// x is the card's expected horizontal position in the same degrees as the heading.
struct CardCase {
  double heading;
  double x;
  friend void PrintTo(const CardCase& c, std::ostream* os) { *os << "heading " << c.heading; }
};

class CompassCard : public ZeffoSmall, public ::testing::WithParamInterface<CardCase> {};

// The position is 360 minus the heading, so 90 gives 270. y has no source but must stay at 1.
TEST_P(CompassCard, RunsReversedWithinZeroTo360) {
  const auto& c = GetParam();
  auto& compass = bench.place("magnetic_compass");
  bench.set(TOKEN_MAGNETIC_HEADING, c.heading);
  compass.update();
  EXPECT_EQ(compass.element(CARD).x, c.x);
  EXPECT_EQ(compass.element(CARD).y, 1.0);
}

// Positions outside 0 to 360 become 0 on both sides. A heading of 360.5 gives -0.5 and then 0,
// while -0.5 gives 360.5 and also 0, not the nearer end 360 and not a wrapped 0.5.
INSTANTIATE_TEST_SUITE_P(Cases, CompassCard,
                         ::testing::Values(CardCase{0.0, 360.0}, CardCase{360.0, 0.0}, CardCase{90.0, 270.0},
                                           CardCase{270.0, 90.0}, CardCase{180.0, 180.0}, CardCase{359.5, 0.5},
                                           CardCase{-0.5, 0.0}, CardCase{-90.0, 0.0}, CardCase{360.5, 0.0},
                                           CardCase{720.0, 0.0}));

// The update before the failure gives the card a reading to keep, 360 - 90 = 270. Without the
// failure the second heading would move it to 180.
TEST_F(ZeffoSmall, CompassCardKeepsItsReadingUnderFailure12) {
  auto& compass = bench.place("magnetic_compass");
  bench.set(TOKEN_MAGNETIC_HEADING, 90.0);
  compass.update();
  bench.set_failure(FAILURE_KEY_MAGNETIC_COMPASS);
  bench.set(TOKEN_MAGNETIC_HEADING, 180.0);
  compass.update();
  EXPECT_EQ(compass.element(CARD).x, 270.0);
}

// Two clicks hit the square and two miss it, the last by one pixel on both axes. Two toggles
// cancel out, so the window must end up hidden.
TEST_F(ZeffoSmall, CompassFaceTogglesWindow1100) {
  auto& compass = bench.place("magnetic_compass");
  compass.click(256, 256);
  compass.click(10, 10);
  compass.click(383, 128);
  compass.click(384, 384);
  EXPECT_EQ(bench.toggles(), (std::vector<uint32_t>{WINDOW_MAGNETIC_COMPASS, WINDOW_MAGNETIC_COMPASS}));
  EXPECT_FALSE(bench.shown(WINDOW_MAGNETIC_COMPASS));
  EXPECT_TRUE(bench.key_events().empty());
}

TEST_F(ZeffoSmall, CompassRecordsMatchTheTables) {
  auto& compass = bench.place("magnetic_compass");
  expect_elements(compass, {{ELEMENT_STATIC_IMAGE, 820, {0, 0}, {0, 0}, 0x1, {}},
                            {ELEMENT_MOVING_IMAGE, 830, {54, 135}, {0, 0}, 0x3, {{12, 1}}}});
  // The record's range of 0 to 360 matches the bounds the card tests expect. For y it gives
  // neither a source nor a range.
  const auto& card = record_of<MOVING_IMAGE>(compass.element(CARD));
  EXPECT_EQ(card.x_source.id, TOKEN_MAGNETIC_HEADING);
  EXPECT_EQ(card.x_min, 0.0);
  EXPECT_EQ(card.x_max, 360.0);
  EXPECT_EQ(card.y_source.id, TOKEN_NONE);
  EXPECT_EQ(card.y_min, 0.0);
  EXPECT_EQ(card.y_max, 0.0);
  EXPECT_EQ(compass.original().gauge_callback, nullptr);
  // The inner area fills its parent from 0, 0, so its 256 pixels start at 128 on the face, the
  // edge the click test relies on.
  expect_mouse(compass,
               {parent(0, 0, 0, 0, TOOLTIP_MAGNETIC_COMPASS), parent(128, 128, 256, 256, TOOLTIP_MAGNETIC_COMPASS),
                child(0, 0, 256, 256, 5, 0x20000000), end_parent(), end_parent(), end_list()});
}

}  // namespace
