// The virtual cockpit's fuel sight gauges, driven through the bench.
#include <gtest/gtest.h>

#include "host_ids.h"
#include "tests/support/bench_fixture.h"
#include "tests/support/records.h"

namespace {

using namespace testing_support;

struct FuelCase {
  const char* gauge;
  uint32_t token;
  uint32_t other_token;
  // GoogleTest finds this by argument lookup and prints the gauge's name in failures instead of
  // the raw bytes of the struct.
  friend void PrintTo(const FuelCase& c, std::ostream* os) { *os << c.gauge; }
};

// ZeffoVC already derives from Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class Fuel : public ZeffoVC, public ::testing::WithParamInterface<FuelCase> {};

// The level is the raw host value: the moving image's limits, not the
// callback, decide what is drawn.
TEST_P(Fuel, LevelIsTheRawValueAndNeverMovesSideways) {
  const auto& c = GetParam();
  auto& g = bench.place(c.gauge);
  // The other side gets a value that isn't among the levels below, so a gauge reading the wrong
  // token would be caught.
  bench.set(c.other_token, 33.0);
  bench.set(TOKEN_PITCH, 12.0);  // shifts only the side panels' sight gauges
  // The levels include both sides of the image's limits of -53 and 75; -53.5 and 75.5 must come
  // through unclamped.
  for (double level : {-1000.0, -53.0, -53.5, 0.0, 21.25, 75.0, 75.5, 1e6}) {
    bench.set(c.token, level);
    g.update();
    EXPECT_EQ(g.element(1).y, level);
    EXPECT_EQ(g.element(1).x, 0.0);
  }
  EXPECT_TRUE(bench.key_events().empty());
  EXPECT_TRUE(bench.sounds().empty());
}

TEST_P(Fuel, ShowsATooltipAndTakesNoClicks) {
  auto& g = bench.place(GetParam().gauge);
  EXPECT_TRUE(g.areas().empty());
  // The points run down the middle of the 93-wide gauge, from its top row to its last, 409 of 410.
  for (int y : {0, 100, 409}) g.click(46, y);
  EXPECT_TRUE(bench.key_events().empty());
  EXPECT_TRUE(bench.toggles().empty());
}

TEST_P(Fuel, RecordsMatchTheTable) {
  const auto& c = GetParam();
  auto& g = bench.place(c.gauge);
  // The background is shared, but each side has its own picture.
  const int32_t picture = c.token == TOKEN_FUEL_LEFT ? 110 : 120;
  expect_elements(g, {{ELEMENT_STATIC_IMAGE, 100, {0, 0}, {0, 0}, 0x1, {}},
                      {ELEMENT_MOVING_IMAGE, picture, {0, 0}, {0, 0}, 0x3, {}}});
  // Elements count from 0 here, so this is the moving image above the static background.
  const auto& m = record_of<MOVING_IMAGE>(g.element(1));
  EXPECT_EQ(m.x_source.id, c.token);
  EXPECT_EQ(m.y_source.id, c.token);
  // Equal limits of 0 leave the image no sideways travel, whatever x_source reads.
  EXPECT_EQ(m.x_min, 0.0);
  EXPECT_EQ(m.x_max, 0.0);
  EXPECT_EQ(m.y_min, -53.0);
  EXPECT_EQ(m.y_max, 75.0);
  // Two parents are nested, the outer one without size, hence two end marks before the end of the
  // list. With no child there is nothing to click.
  expect_mouse(g, {parent(0, 0, 0, 0, TOOLTIP_FUEL_QUANTITY), parent(0, 0, 93, 410, TOOLTIP_FUEL_QUANTITY),
                   end_parent(), end_parent(), end_list()});
  EXPECT_EQ(g.pixel_size(), (bench::host::Size{93, 410}));
}

INSTANTIATE_TEST_SUITE_P(Gauges, Fuel,
                         ::testing::Values(FuelCase{"fuelleft", TOKEN_FUEL_LEFT, TOKEN_FUEL_RIGHT},
                                           FuelCase{"fuelright", TOKEN_FUEL_RIGHT, TOKEN_FUEL_LEFT}));

TEST_F(ZeffoVC, BothGaugesShareTheirCallbacksAndBackground) {
  auto& left = bench.place("fuelleft");
  auto& right = bench.place("fuelright");
  const auto& l = record_of<MOVING_IMAGE>(left.element(1));
  const auto& r = record_of<MOVING_IMAGE>(right.element(1));
  // The callbacks can be shared because the side is told apart by each record's own source token.
  EXPECT_EQ(l.x_callback, r.x_callback);
  EXPECT_EQ(l.y_callback, r.y_callback);
  EXPECT_EQ(left.element(0).bitmap_id, right.element(0).bitmap_id);
}

}  // namespace
