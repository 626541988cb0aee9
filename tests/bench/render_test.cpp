// The renderer's readings of each element kind, with made-up bitmaps so that
// every pixel is known: the real modules' records, drawn through the bench.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "host_ids.h"
#include "geometry.h"
#include "tests/bench/draw_support.h"
#include "tests/support/bench_fixture.h"
#include "tests/support/records.h"

namespace {

using namespace testing_support;
using bench::draw::BitmapStore;
using bench::draw::Lighting;
using bench::draw::Renderer;

constexpr uint32_t WHITE = 0xFFFFFF, RED = 0xFF0000, GREEN = 0x00C000, BLUE = 0x0000FF, YELLOW = 0xFFFF00;

// A needle bitmap: a red bar from the pivot to the right end, black (not
// drawn) elsewhere.
Pixels needle_bar(int w, int h, PIXPOINT pivot) {
  Pixels p = solid(w, h, 0);
  paint(p, pivot.x, pivot.y - 3, w - pivot.x, 7, RED);
  return p;
}

PIXPOINT along(PIXPOINT from, double degrees, double radius) {
  const double a = degrees * geometry::PI / 180.0;
  return {static_cast<int32_t>(std::lround(from.x + radius * std::cos(a))),
          static_cast<int32_t>(std::lround(from.y + radius * std::sin(a)))};
}

class Render : public ZeffoSmall {
 protected:
  BitmapStore store{{}};  // only the bitmaps a test adds
  Renderer renderer{store};

  Canvas draw(bench::host::Gauge& g, uint32_t background = WHITE) {
    const auto size = g.placed_size();
    Canvas c(size.w, size.h, background);
    c.draw(renderer, g);
    return c;
  }
};

struct TablelessCase {
  double altitude;
  double degrees;  // the hundreds pointer
  friend void PrintTo(const TablelessCase& c, std::ostream* os) { *os << "altitude " << c.altitude; }
};

class TablelessNeedle : public Render, public ::testing::WithParamInterface<TablelessCase> {};

TEST_P(TablelessNeedle, PointsClockwiseFromPlusXAboutItsPivot) {
  store.add("zeffosmall", 221, needle_bar(279, 38, {71, 24}));
  auto& alt = bench.place("alt");
  bench.set(TOKEN_ALTITUDE, GetParam().altitude);
  alt.update();
  const Canvas c = draw(alt);
  const PIXPOINT position{257, 256};
  const PIXPOINT tip = along(position, GetParam().degrees, 150);
  EXPECT_EQ(c.at(tip.x, tip.y), RED) << "at " << GetParam().degrees << " degrees";
  // Nothing of the needle the other way round, behind the pivot's short end.
  const PIXPOINT behind = along(position, GetParam().degrees + 180, 150);
  EXPECT_EQ(c.at(behind.x, behind.y), WHITE);
}

// -90 up, 0 right, 90 down, 180 left.
INSTANTIATE_TEST_SUITE_P(Directions, TablelessNeedle,
                         ::testing::Values(TablelessCase{0, -90}, TablelessCase{250, 0}, TablelessCase{500, 90},
                                           TablelessCase{750, 180}, TablelessCase{1125, 315}));

struct TableCase {
  double airspeed;
  double shown;  // the value whose table angle is drawn
  friend void PrintTo(const TableCase& c, std::ostream* os) { *os << "airspeed " << c.airspeed; }
};

class TableNeedle : public Render, public ::testing::WithParamInterface<TableCase> {};

TEST_P(TableNeedle, FollowsTheTableClockwiseAndStopsAtItsEnds) {
  store.add("zeffosmall", 421, needle_bar(282, 33, {71, 14}));
  auto& asi = bench.place("asi");
  bench.set(TOKEN_AIRSPEED, GetParam().airspeed);
  asi.update();
  const auto& n = record_of<NEEDLE>(asi.element(1));
  const double angle = geometry::needle_angle_deg(n.table, n.table_size, n.header.position, GetParam().shown);
  EXPECT_NEAR(asi.element(1).angle, angle, 1e-9);
  const Canvas c = draw(asi);
  const PIXPOINT tip = along(n.header.position, angle, 180);
  EXPECT_EQ(c.at(tip.x, tip.y), RED) << "airspeed " << GetParam().airspeed;
}

INSTANTIATE_TEST_SUITE_P(Airspeeds, TableNeedle,
                         ::testing::Values(TableCase{0, 0}, TableCase{10, 10}, TableCase{40, 40}, TableCase{100, 100},
                                           TableCase{150, 150}, TableCase{160, 150}, TableCase{-25, 0}));

TEST_F(Render, AStepOverHalfATurnIsTurnedClockwise) {
  store.add("zeffosmall", 421, needle_bar(282, 33, {71, 14}));
  auto& asi = bench.place("asi");
  bench.set(TOKEN_AIRSPEED, 105);  // halfway from 60 to 150
  asi.update();
  const auto& n = record_of<NEEDLE>(asi.element(1));
  const double a60 = geometry::direction_deg(n.header.position, n.table[4].point);
  const double a150 = geometry::direction_deg(n.header.position, n.table[5].point);
  double step = a150 - a60;
  while (step <= 0) step += 360;
  ASSERT_GT(step, 180.0);
  const Canvas c = draw(asi);
  const PIXPOINT clockwise = along(n.header.position, a60 + step / 2, 180);
  const PIXPOINT short_way = along(n.header.position, a60 + step / 2 - 180, 180);
  EXPECT_EQ(c.at(clockwise.x, clockwise.y), RED);
  EXPECT_EQ(c.at(short_way.x, short_way.y), WHITE);
}

TEST_F(Render, ANeedleTurnsNoFasterThanItsTurnRateLimit) {
  auto& asi = bench.place("asi");
  const auto& n = record_of<NEEDLE>(asi.element(1));
  ASSERT_EQ(n.turn_rate_limit, 88u);
  bench.set(TOKEN_AIRSPEED, 0);
  asi.update();
  const double start = asi.element(1).angle;
  const double target = geometry::needle_angle_deg(n.table, n.table_size, n.header.position, 150);
  bench.set(TOKEN_AIRSPEED, 150);
  std::vector<double> steps;
  for (int i = 0; i < 6; ++i) {
    const double before = asi.element(1).angle;
    asi.update();
    steps.push_back(asi.element(1).angle - before);
  }
  EXPECT_DOUBLE_EQ(steps[0], 88.0);
  EXPECT_DOUBLE_EQ(steps[1], 88.0);
  EXPECT_DOUBLE_EQ(asi.element(1).angle, target) << "reached after " << (target - start) / 88 << " updates";
  EXPECT_EQ(steps.back(), 0.0);
}

TEST_F(Render, TheOilNeedlesTurnOneDegreeAnUpdate) {
  auto& rpm = bench.place("rpm");
  auto& oil = bench.place("oil");
  bench.set(TOKEN_ENGINE_RUNNING, 1);  // running: with the initial oil the pressure reads 40
  rpm.update();
  oil.update();
  const double running = oil.element(1).angle;
  bench.set(TOKEN_ENGINE_RUNNING, 0);  // stopped: the pressure needle heads for 0
  rpm.update();
  for (int i = 1; i <= 5; ++i) {
    oil.update();
    EXPECT_NEAR(oil.element(1).angle, running - i, 1e-9);
  }
}

struct IconCase {
  double heat;
  uint32_t colour;  // WHITE: nothing drawn
  friend void PrintTo(const IconCase& c, std::ostream* os) { *os << "value " << c.heat; }
};

class Icon : public Render, public ::testing::WithParamInterface<IconCase> {};

TEST_P(Icon, ImageKIsBitmapIdPlusKAndNothingOutsideTheImagesCarried) {
  store.add("zeffosmall", 1520, solid(201, 256, GREEN));
  store.add("zeffosmall", 1521, solid(201, 256, BLUE));
  // A file for 1522 is not drawn: the module carries no such bitmap.
  store.add("zeffosmall", 1522, solid(201, 256, RED));
  auto& heater = bench.place("heater");
  bench.set(TOKEN_CABIN_HEAT, GetParam().heat);
  heater.update();
  EXPECT_EQ(draw(heater).at(100, 128), GetParam().colour) << "heat " << GetParam().heat;
}

INSTANTIATE_TEST_SUITE_P(Indices, Icon,
                         ::testing::Values(IconCase{0, GREEN}, IconCase{1, BLUE}, IconCase{1.5, BLUE},
                                           IconCase{2, WHITE}, IconCase{3, WHITE}, IconCase{-1, WHITE},
                                           IconCase{-0.5, WHITE}, IconCase{std::nan(""), WHITE}));

// The fuel strip: every row its own colour; the mask: a window on the left,
// black in the middle, a frame colour on the right.
uint32_t strip_colour(int row) { return static_cast<uint32_t>((row & 0xFF) << 16 | ((row >> 8) * 40 + 20) << 8 | 200); }

struct StripCase {
  double fuel;
  int offset;  // picture rows above the window
  friend void PrintTo(const StripCase& c, std::ostream* os) { *os << "fuel " << c.fuel; }
};

class MovingImage : public ZeffoVC, public ::testing::WithParamInterface<StripCase> {
 protected:
  BitmapStore store{{}};
  Renderer renderer{store};
};

TEST_P(MovingImage, TheMaskShowsThePictureAtItsProportionalOffset) {
  Pixels picture = solid(93, 2880, 0);
  for (int y = 0; y < 2880; ++y) paint(picture, 0, y, 93, 1, strip_colour(y));
  Pixels mask = solid(93, 410, 0);
  paint(mask, 0, 0, 31, 410, 0x010101);
  paint(mask, 62, 0, 31, 410, 0x3080FF);
  store.add("zeffoVC", 110, picture);
  store.add("zeffoVC", 111, mask);
  auto& g = bench.place("fuelleft");
  bench.set(TOKEN_FUEL_LEFT, GetParam().fuel);
  g.update();
  Canvas c(93, 410, WHITE);
  c.draw(renderer, g);
  for (int y : {0, 100, 409}) {
    EXPECT_EQ(c.at(10, y), strip_colour(GetParam().offset + y)) << "window row " << y;
    EXPECT_EQ(c.at(45, y), WHITE) << "black mask shows what lies under";
    EXPECT_EQ(c.at(80, y), 0x3080FFu) << "other mask colours are drawn as they are";
  }
}

// y min -53, max 75; the travel is 2880 - 410 = 2470 rows.
INSTANTIATE_TEST_SUITE_P(Fuel, MovingImage,
                         ::testing::Values(StripCase{-53, 0}, StripCase{11, 1235}, StripCase{75, 2470},
                                           StripCase{-100, 0}, StripCase{500, 2470}));

TEST_F(Render, TheSpriteTurnsCounterClockwiseAboutItsTextureCentre) {
  Pixels card = solid(512, 512, 0);
  paint(card, 243, 10, 21, 21, RED);  // a mark at the top, above the centre (253, 252)
  store.add("zeffosmall", 330, card);
  store.add("zeffosmall", 331, solid(512, 512, 0x010101));
  auto& hsi = bench.place("hsi");
  bench.set(TOKEN_HEADING_RADIANS, geometry::PI / 2);
  hsi.update();
  Canvas turned = draw(hsi);
  EXPECT_EQ(turned.at(21, 252), RED) << "a quarter turn brings the top mark to the left";
  EXPECT_EQ(turned.at(253, 20), WHITE);
  EXPECT_EQ(turned.at(253, 252), WHITE) << "the card's black is not drawn";

  // Failure 13 shows zero: the card stands at its own orientation.
  bench.set_failure(FAILURE_KEY_NAV_RECEIVER);
  hsi.update();
  Canvas failed = draw(hsi);
  EXPECT_EQ(failed.at(253, 20), RED);
  EXPECT_EQ(failed.at(21, 252), WHITE);
}

TEST_F(Render, TheSliderShiftsByValueTimesScale) {
  store.add("zeffosmall", 1640, solid(297, 268, GREEN));
  auto& mixture = bench.place("mixture");
  bench.set(TOKEN_MIXTURE, 0);
  mixture.update();
  Canvas lean = draw(mixture);
  EXPECT_EQ(lean.at(40, 125), GREEN);
  EXPECT_EQ(lean.at(40, 385), GREEN);
  bench.set(TOKEN_MIXTURE, 16384);  // 66 right, 106 up
  mixture.update();
  Canvas rich = draw(mixture);
  EXPECT_EQ(rich.at(40 + 66, 125 - 106), GREEN);
  EXPECT_EQ(rich.at(40, 385), WHITE);
  // The left edge moved from 35 to 101.
  EXPECT_EQ(rich.at(35 + 66 + 3, 120 - 106 + 100), GREEN);
  EXPECT_EQ(rich.at(35 + 66 - 3, 120 - 106 + 100), WHITE);
}

// The box of hsi's frequency window.
struct TextInk {
  int red = 0, yellow = 0;
  int red_min_x = 10000, red_max_x = -1, yellow_min_x = 10000, yellow_max_x = -1;
};
TextInk ink(const Canvas& c, int x0, int y0, int w, int h) {
  TextInk t;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const uint32_t p = c.at(x, y);
      if (red_of(p) > 200 && green_of(p) < 60 && blue_of(p) < 60) {
        ++t.red;
        t.red_min_x = std::min(t.red_min_x, x), t.red_max_x = std::max(t.red_max_x, x);
      } else if (red_of(p) > 200 && green_of(p) > 200 && blue_of(p) < 60) {
        ++t.yellow;
        t.yellow_min_x = std::min(t.yellow_min_x, x), t.yellow_max_x = std::max(t.yellow_max_x, x);
      }
    }
  return t;
}

TEST_F(Render, TheTuningSelectionHighlightsItsCharacters) {
  auto& hsi = bench.place("hsi");
  bench.set(TOKEN_NAV_FREQUENCY, 0x1080);
  hsi.update();
  ASSERT_EQ(hsi.element(2).text, "110.80");

  const TextInk plain = ink(draw(hsi), 172, 365, 168, 41);
  EXPECT_GT(plain.red, 100);
  EXPECT_EQ(plain.yellow, 0);

  renderer.tuning_selection = 6;  // characters 0 to 2
  const TextInk mhz = ink(draw(hsi), 172, 365, 168, 41);
  EXPECT_GT(mhz.yellow, 50);
  EXPECT_LT(mhz.yellow_max_x, mhz.red_min_x) << "the whole megahertz lead";

  renderer.tuning_selection = 7;  // characters 4 to 5
  const TextInk khz = ink(draw(hsi), 172, 365, 168, 41);
  EXPECT_GT(khz.yellow, 50);
  EXPECT_GT(khz.yellow_min_x, khz.red_max_x) << "the decimals close";

  renderer.tuning_selection = 5;  // another radio's selection
  EXPECT_EQ(ink(draw(hsi), 172, 365, 168, 41).yellow, 0);
}

TEST_F(Render, TheTextIsRightAlignedAndCentredInItsBox) {
  auto& hsi = bench.place("hsi");
  bench.set(TOKEN_NAV_FREQUENCY, 0x1080);
  hsi.update();
  const Canvas c = draw(hsi);
  const TextInk t = ink(c, 172, 365, 168, 41);
  EXPECT_GT(t.red_max_x, 172 + 168 - 12);
  EXPECT_GT(t.red_min_x, 172 + 20);
  int top = 1000, bottom = -1;
  for (int y = 365; y < 365 + 41; ++y)
    for (int x = 172; x < 172 + 168; ++x)
      if (red_of(c.at(x, y)) > 200) top = std::min(top, y), bottom = std::max(bottom, y);
  EXPECT_NEAR((top + bottom) / 2.0, 365 + 20.5, 4.0);
}

// Where each digit's ink is centred, left to right: the runs of columns
// with red ink in the upper part of the text (the decimal point sits low).
std::vector<double> digit_centres(const Canvas& c, int x0, int y0, int w, int h) {
  const auto red = [&](int x, int y) { return red_of(c.at(x, y)) - green_of(c.at(x, y)) > 100; };
  int top = y0 + h, bottom = y0 - 1;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x)
      if (red(x, y)) top = std::min(top, y), bottom = std::max(bottom, y);
  std::vector<double> centres;
  int start = -1;
  for (int x = x0; x <= x0 + w; ++x) {
    bool any = false;
    for (int y = top; x < x0 + w && y <= top + (bottom - top) * 2 / 5; ++y) any = any || red(x, y);
    if (any && start < 0) start = x;
    if (!any && start >= 0) centres.push_back((start + x - 1) / 2.0), start = -1;
  }
  return centres;
}

struct SevenSegmentCase {
  const char* gauge;
  int x, y, w, h;  // the display's box
  const char* text;
};

TEST_F(Render, ASevenSegmentOneSitsWhereADigitSits) {
  bench.set(TOKEN_NAV_FREQUENCY, 0x1080);
  for (const SevenSegmentCase k : {SevenSegmentCase{"com", 90, 14, 225, 237, "121.000"},
                                   SevenSegmentCase{"hsi", 172, 365, 168, 41, "110.80"}}) {
    SCOPED_TRACE(k.gauge);
    auto& g = bench.place(k.gauge);
    g.update();
    int digits = 0;
    for (const auto& e : g.elements())
      if (e.kind == ELEMENT_STRING && e.text == k.text) digits = static_cast<int>(std::strlen(k.text)) - 1;
    ASSERT_GT(digits, 0) << "no string reads " << k.text;
    // Evenly spaced: a 1 on its cell's right-hand segments would stand a
    // third of a cell off ("12 1.000").
    const std::vector<double> at = digit_centres(draw(g, 0x000000), k.x, k.y, k.w, k.h);
    ASSERT_EQ(static_cast<int>(at.size()), digits);
    const double cell = (at.back() - at.front()) / (digits - 1);
    for (std::size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], cell, cell * 0.1) << "digit " << i;
  }
}

TEST_F(Render, AStringsBlackBackgroundIsLeftOutOnlyUnderTransparency) {
  auto& hsi = bench.place("hsi");  // draw flags 0x6
  auto& com = bench.place("com");  // draw flags 0x7
  hsi.update();
  com.update();
  EXPECT_EQ(draw(hsi).at(174, 367), 0x000000u);
  EXPECT_EQ(draw(com).at(92, 16), WHITE);
  EXPECT_GT(ink(draw(com), 90, 14, 225, 237).red, 100) << "121.000";
}

TEST_F(Render, FailureActionThreeDrawsNothing) {
  auto& hsi = bench.place("hsi");
  bench.set(TOKEN_NAV_FREQUENCY, 0x1080);
  bench.set_failure(FAILURE_KEY_COM_RADIO);
  hsi.update();
  const Canvas c = draw(hsi);
  EXPECT_EQ(c.at(174, 367), WHITE);
  EXPECT_EQ(ink(c, 172, 365, 168, 41).red, 0);
}

TEST_F(Render, PureBlackIsNotDrawnAndLightingShowsAllButFullBrightElements) {
  Pixels dial = solid(512, 512, 0xC8C8C8);
  paint(dial, 200, 200, 100, 100, 0x000000);
  store.add("zeffosmall", 420, dial);
  store.add("zeffosmall", 1040, solid(1024, 288, 0xC8C8C8));
  auto& asi = bench.place("asi");
  auto& com = bench.place("com");
  asi.update();
  com.update();
  EXPECT_EQ(draw(asi).at(250, 250), WHITE) << "draw flag 0x1: black is not drawn";

  for (const Lighting l : {Lighting::day, Lighting::dusk, Lighting::night}) {
    renderer.lighting = l;
    const uint32_t lit = bench::draw::light_of(l).apply(0xFFC8C8C8u) & 0xFFFFFFu;
    EXPECT_EQ(draw(asi).at(50, 256), lit) << bench::draw::lighting_name(l);
    const Canvas radio = draw(com);
    EXPECT_EQ(radio.at(10, 10), lit);
    // The frequency strings carry 0x4: their red stays at full brightness.
    int brightest = 0;
    for (int y = 14; y < 14 + 237; ++y)
      for (int x = 90; x < 90 + 225; ++x) brightest = std::max(brightest, red_of(radio.at(x, y)) - green_of(radio.at(x, y)));
    EXPECT_GE(brightest, 250) << bench::draw::lighting_name(l);
  }
}

// At dusk and at night a panel of the era showed its light markings glowing
// warm on a dark ground, each arc in its own colour.
TEST_F(Render, AtDuskAndNightLightMarkingsGlowWarmOnADarkGround) {
  constexpr uint32_t GROUND = 0x303030, MARKING = 0xF0F0F0, RED_LINE = 0xDC1E1E, YELLOW_ARC = 0xE6C800,
                     GREEN_ARC = 0x00A000;
  Pixels dial = solid(512, 512, GROUND);
  paint(dial, 20, 20, 40, 40, MARKING);
  paint(dial, 80, 20, 40, 40, RED_LINE);
  paint(dial, 140, 20, 40, 40, YELLOW_ARC);
  paint(dial, 200, 20, 40, 40, GREEN_ARC);
  store.add("zeffosmall", 420, dial);
  auto& asi = bench.place("asi");
  asi.update();

  struct Case {
    Lighting lighting;
    int least_marking;      // the marking's red at least
    double least_contrast;  // marking over ground, at least this many times the day's
  };
  const double day_contrast = double{MARKING & 0xFF} / (GROUND & 0xFF);
  for (const Case k : {Case{Lighting::dusk, 205, 1.3}, Case{Lighting::night, 205, 4.0}}) {
    SCOPED_TRACE(bench::draw::lighting_name(k.lighting));
    renderer.lighting = k.lighting;
    const Canvas c = draw(asi);
    const uint32_t ground = c.at(300, 300), marking = c.at(40, 40), red = c.at(100, 40), yellow = c.at(160, 40),
                   green = c.at(220, 40);
    EXPECT_GE(red_of(marking), k.least_marking);
    EXPECT_GT(red_of(marking), green_of(marking)) << "warm";
    EXPECT_GT(green_of(marking), blue_of(marking)) << "warm";
    EXPECT_GE(double(green_of(marking)) / std::max(1, green_of(ground)), k.least_contrast * day_contrast);
    // The red line glows as the marking does; each arc keeps its colour.
    EXPECT_GE(red_of(red), red_of(marking) * 8 / 10);
    EXPECT_LT(green_of(red), red_of(red) / 5);
    EXPECT_GE(double(green_of(yellow)) / red_of(yellow), 0.75) << "yellow, not orange";
    EXPECT_EQ(red_of(green), 0);
    EXPECT_GE(green_of(green), 80);
  }
}

TEST(Light, ReadsTheColourOfAPartlyCoveredPixelNotItsCoverage) {
  // The edge of a white marking half over nothing: half of the lit white,
  // not the lit colour of a grey.
  for (const Lighting l : {Lighting::day, Lighting::dusk, Lighting::night}) {
    SCOPED_TRACE(bench::draw::lighting_name(l));
    const auto light = bench::draw::light_of(l);
    const uint32_t white = light.apply(0xFFF0F0F0u), half = light.apply(0x80787878u);
    EXPECT_EQ(half >> 24, 0x80u);
    for (int shift : {16, 8, 0}) {
      const int full = static_cast<int>(white >> shift & 0xFF);
      EXPECT_NEAR(static_cast<int>(half >> shift & 0xFF), (full * 0x80 + 127) / 255, 1);
    }
    EXPECT_EQ(light.apply(0), 0u) << "nothing stays nothing";
  }
}

TEST_F(Render, APlacedGaugeIsScaledToItsBox) {
  Pixels dial = solid(512, 512, BLUE);
  paint(dial, 0, 0, 256, 256, RED);
  store.add("zeffosmall", 420, dial);
  auto& asi = bench.place("asi", bench::host::Size{128, 64});
  asi.update();
  const Canvas c = draw(asi);
  EXPECT_EQ(c.at(20, 10), RED);
  EXPECT_EQ(c.at(100, 50), BLUE);
  EXPECT_EQ(c.at(100, 10), BLUE);
  // Into a box of another canvas, clipped to it.
  Canvas wide(300, 200, WHITE);
  wide.draw(renderer, asi, 100, 50, 100, 100);
  EXPECT_EQ(wide.at(120, 70), RED);
  EXPECT_EQ(wide.at(180, 130), BLUE);
  EXPECT_EQ(wide.at(50, 50), WHITE);
  EXPECT_EQ(wide.at(250, 180), WHITE);
}

// A gauge placed far larger than its window is scaled only where it is
// seen: its bitmaps are not scaled whole (a gigabyte each here).
TEST_F(Render, AHugePlacementIsDrawnWithinItsWindowAlone) {
  Pixels dial = solid(512, 512, BLUE);
  paint(dial, 0, 0, 256, 256, RED);
  store.add("zeffosmall", 420, dial);
  store.add("zeffosmall", 421, solid(282, 33, 0));  // a needle of black alone: not drawn
  auto& asi = bench.place("asi", bench::host::Size{16000, 16000});
  asi.update();
  Canvas window(100, 100, WHITE);
  // The window sees gauge pixels 7950 to 8050 on both axes: the corner of
  // the red quarter.
  window.draw(renderer, asi, -7950, -7950, 16000, 16000);
  EXPECT_EQ(window.at(25, 25), RED);
  EXPECT_EQ(window.at(75, 25), BLUE);
  EXPECT_EQ(window.at(25, 75), BLUE);
  EXPECT_EQ(window.at(75, 75), BLUE);
  EXPECT_LT(store.kept_bytes(), std::size_t{8} << 20);
}

struct PictureSize {
  bench::host::Size size;
  bool drawn;
};

TEST(PictureSizes, PastTheStatedLimitsArePicturesTheBenchRefuses) {
  const PictureSize cases[] = {
      {{16384, 2048}, true}, {{1, 16384}, true},     {{16385, 1}, false}, {{1, 16385}, false},
      {{8192, 4097}, false}, {{30000, 30000}, false}, {{0, 10}, false},    {{10, -1}, false},
  };
  for (const auto& c : cases) {
    const std::string what = std::to_string(c.size.w) + "x" + std::to_string(c.size.h);
    if (c.drawn)
      EXPECT_NO_THROW(bench::draw::check_picture_size(c.size, what)) << what;
    else
      EXPECT_THROW(bench::draw::check_picture_size(c.size, what), std::invalid_argument) << what;
  }
}

TEST_F(Render, AGaugeTooLargeToDrawIsAnErrorNotABlankPicture) {
  auto& asi = bench.place("asi", bench::host::Size{10000, 10000});
  asi.update();
  try {
    renderer.render(asi);
    ADD_FAILURE() << "a picture of 10000x10000 was drawn";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("asi: a picture of 10000x10000 pixels"), std::string::npos) << e.what();
  }
  EXPECT_THROW(bench.place("asi", bench::host::Size{16385, 100}), std::invalid_argument);
  // A picture that cannot be made is an error too, not one that draws nothing.
  EXPECT_THROW(bench::draw::make_surface(bench::draw::Format::argb32, 40000, 10), std::runtime_error);
}

// The renderer keeps what it found for each bitmap id; a bitmap the store
// is given afterwards, in place of one drawn or one missing, is drawn from
// the next frame on.
TEST_F(Render, ABitmapAddedLaterIsDrawnInTheNextFrame) {
  auto& heater = bench.place("heater");
  bench.set(TOKEN_CABIN_HEAT, 0);
  heater.update();
  EXPECT_EQ(draw(heater).at(100, 128), WHITE) << "missing";
  store.add("zeffosmall", 1520, solid(201, 256, GREEN));
  EXPECT_EQ(draw(heater).at(100, 128), GREEN) << "added";
  store.add("zeffosmall", 1520, solid(201, 256, BLUE));
  EXPECT_EQ(draw(heater).at(100, 128), BLUE) << "replaced";
}

TEST_F(Render, MissingBitmapsAreNamedAndDrawNothing) {
  auto& asi = bench.place("asi");
  asi.update();
  EXPECT_EQ(draw(asi).at(256, 256), WHITE);
  EXPECT_TRUE(renderer.missing().contains("zeffosmall:420"));
  EXPECT_TRUE(renderer.missing().contains("zeffosmall:421"));
}

}  // namespace

namespace {

// The bench keeps each table's angles; what it shows must be what the
// artwork's geometry reads, over every table needle's whole range.
TEST_F(Render, KeptTableAnglesGiveTheGeometrysReading) {
  for (const char* name : {"asi", "vsi", "rpm", "oil", "amp", "volt"}) {
    auto& g = bench.place(name);
    for (std::size_t i = 0; i < g.elements().size(); ++i) {
      const auto& e = g.element(i);
      if (e.kind != ELEMENT_NEEDLE) continue;
      const auto& n = testing_support::record_of<NEEDLE>(e);
      ASSERT_NE(n.table, nullptr) << name;
      const double first = n.table[0].value, last = n.table[n.table_size - 1].value;
      for (int k = -10; k <= 110; ++k) {
        const double v = first + (last - first) * k / 100.0;
        EXPECT_DOUBLE_EQ(geometry::needle_angle_on(n.table, e.table_angles.size(), e.table_angles.data(), v),
                         geometry::needle_angle_deg(n.table, n.table_size, n.header.position, v))
            << name << " element " << i << " at " << v;
      }
    }
  }
}

// The bench remembers between updates which pair of entries a reading fell
// between: readings that stay there, move on, land on an entry's own value,
// leave the table or are NaN still give the geometry's reading, turned at
// most the turn-rate limit an update.
TEST_F(Render, TableNeedlesFollowReadingsInAnyOrder) {
  auto& asi = bench.place("asi");
  const auto& n = testing_support::record_of<NEEDLE>(asi.element(1));
  std::vector<double> readings;
  for (std::size_t i = 0; i < n.table_size; ++i) {
    readings.push_back(n.table[i].value);
    if (i + 1 < n.table_size) readings.push_back((n.table[i].value * 3 + n.table[i + 1].value) / 4);
  }
  readings.insert(readings.end(), {-25.0, 155.0, std::nan("")});
  std::vector<double> order = readings;                    // rising
  order.insert(order.end(), readings.rbegin(), readings.rend());  // falling
  std::mt19937 random(5);
  for (int i = 0; i < 200; ++i) order.push_back(readings[random() % readings.size()]);  // jumps
  double angle = 0;
  for (std::size_t k = 0; k < order.size(); ++k) {
    bench.set(TOKEN_AIRSPEED, order[k]);
    asi.update();
    const double target = geometry::needle_angle_deg(n.table, n.table_size, n.header.position, asi.element(1).value);
    if (k == 0)
      angle = target;
    else if (std::isfinite(target))
      angle += std::clamp(target - angle, -88.0, 88.0);
    ASSERT_DOUBLE_EQ(asi.element(1).angle, angle) << "reading " << k << ": " << order[k];
  }
}

}  // namespace

#include "bench/draw/screen.h"
#include "bench/sim/cockpit.h"

namespace {

// The pixels of two pictures of one size that differ by more than `by`.
long differing(const bench::draw::Image* a, const bench::draw::Image* b, int by) {
  long n = 0;
  const bool alpha = a->format() == bench::draw::Format::argb32;
  for (int y = 0; y < a->height(); ++y)
    for (int x = 0; x < a->width() * 4; ++x) {
      if (x % 4 == 3 && !alpha) continue;  // the unused byte of RGB24
      if (std::abs(a->row8(y)[x] - b->row8(y)[x]) > by) ++n;
    }
  return n;
}

// A window drawn over its kept layer looks as one drawn whole, frame after
// frame: needles moving, a gauge's static image hidden by a failure, the
// lighting changed.
TEST(WindowLayers, DrawTheWindowAsItIsDrawnWhole) {
  bench::host::Bench b;
  bench::sim::Cockpit cockpit(b, bench::sim::read_panel_config(std::filesystem::path(SOURCE_DIR) / "aircraft/zeffo/panel/panel.cfg"),
                         {MODULE_DIR});
  bench::draw::BitmapStore store({BITMAP_DIR});
  Renderer layered(store), whole(store);
  whole.keep_layers = false;
  const bench::sim::CockpitWindow& main = cockpit.windows().front();
  const auto frame = [&](int i) {
    b.set(61, 40.0 + 10 * i);
    b.set(74, 1000.0 * i);
    b.set(83, 30.0 * i);
    cockpit.update();
  };
  for (int i = 0; i < 6; ++i) {
    if (i == 3) b.set_failure(FAILURE_KEY_COM_RADIO);
    if (i == 4) layered.lighting = whole.lighting = Lighting::night;
    frame(i);
    const auto a = bench::draw::draw_window(layered, main);
    const auto c = bench::draw::draw_window(whole, main);
    EXPECT_EQ(differing(a.get(), c.get(), 0), 0) << "frame " << i;
  }
  // At twice the size too.
  for (int i = 0; i < 2; ++i) {
    frame(i);
    std::vector<bench::draw::Surface> pictures;
    for (Renderer* r : {&layered, &whole}) {
      pictures.push_back(bench::draw::make_surface(bench::draw::Format::rgb24, 2800, 1540));
      bench::draw::draw_window(bench::draw::Canvas(*pictures.back()).scaled(2, 2), *r, main, 0, 0);
    }
    EXPECT_EQ(differing(pictures[0].get(), pictures[1].get(), 0), 0) << "frame " << i << " at twice the size";
  }
}

// Elements that stay the same join the kept layer and leave it in the
// frame they change; the window still looks as one drawn whole: the
// mixture lever, the receiver's frequency (drawn before its needles) and a
// light switch held, then moved, while the needles swing.
TEST(WindowLayers, HoldWhatStaysTheSameUntilItChanges) {
  bench::host::Bench b;
  bench::sim::Cockpit cockpit(b, bench::sim::read_panel_config(std::filesystem::path(SOURCE_DIR) / "aircraft/zeffo/panel/panel.cfg"),
                         {MODULE_DIR});
  bench::draw::BitmapStore store({BITMAP_DIR});
  Renderer layered(store), whole(store);
  whole.keep_layers = false;
  const bench::sim::CockpitWindow& main = cockpit.windows().front();
  const bench::host::Gauge* mixture = nullptr;
  for (const auto& g : main.gauges)
    if (g.gauge->name() == "mixture") mixture = g.gauge;
  ASSERT_NE(mixture, nullptr);
  b.set(TOKEN_AVIONICS_MASTER, 1);
  const int changed = Renderer::STEADY_FRAMES + 5;
  for (int i = 0; i < changed + 3; ++i) {
    b.set(74, 1000.0 * i);  // the needles swing in every frame
    b.set(83, 30.0 * i);
    b.set(TOKEN_MIXTURE, i < changed ? 4000 : 12000);
    b.set(TOKEN_NAV_FREQUENCY, i < changed ? 0x1080 : 0x1175);
    b.set(TOKEN_NAV_LIGHTS, i < changed ? 0 : 1);
    cockpit.update();
    const auto a = bench::draw::draw_window(layered, main);
    const auto c = bench::draw::draw_window(whole, main);
    ASSERT_EQ(differing(a.get(), c.get(), 0), 0) << "frame " << i;
    if (i == changed - 1) {
      EXPECT_EQ(layered.steady_elements(*mixture), mixture->elements().size()) << "the lever joined the layer";
    }
    if (i == changed) {
      EXPECT_LT(layered.steady_elements(*mixture), mixture->elements().size()) << "and left it as it moved";
    }
  }
}

}  // namespace

#include <cairo.h>

#include "bench/draw/render_runs.h"
#include "bench/draw/turned_paint.h"

// Cairo, the reference the painters are held to: its pictures drawn into
// the painters' own, pixel for pixel the same memory.
namespace {

using bench::draw::Format;
using bench::draw::Image;

struct CairoView {
  explicit CairoView(Image& i)
      : surface(cairo_image_surface_create_for_data(i.row8(0),
                                                    i.format() == Format::a8      ? CAIRO_FORMAT_A8
                                                    : i.format() == Format::rgb24 ? CAIRO_FORMAT_RGB24
                                                                                  : CAIRO_FORMAT_ARGB32,
                                                    i.width(), i.height(), static_cast<int>(i.stride()))),
        cr(cairo_create(surface)) {}
  ~CairoView() {
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
  }
  CairoView(const CairoView&) = delete;
  CairoView& operator=(const CairoView&) = delete;
  cairo_surface_t* surface;
  cairo_t* cr;
};

void cairo_matrix_of(const bench::draw::Affine& a, cairo_matrix_t& m) { cairo_matrix_init(&m, a.xx, a.yx, a.xy, a.yy, a.x0, a.y0); }

void ground(Image& picture) {
  const CairoView v(picture);
  cairo_set_source_rgba(v.cr, 0.3, 0.5, 0.3, picture.format() == Format::argb32 ? 0.6 : 1.0);
  cairo_paint(v.cr);
}

// A square A8 mask letting through a ring about its centre.
bench::draw::Surface ring_mask(int side, double outer, double inner) {
  bench::draw::Surface mask = bench::draw::make_surface(Format::a8, side, side);
  {
    const CairoView v(*mask);
    cairo_arc(v.cr, side / 2.0, side / 2.0, outer, 0, 2 * geometry::PI);
    cairo_arc_negative(v.cr, side / 2.0, side / 2.0, inner, 2 * geometry::PI, 0);
    cairo_fill(v.cr);
  }
  return mask;
}

// The rows painted for turned bitmaps give what cairo's own bilinear paint
// gives, at every turn, over ground of both formats, through a mask and
// without, from a padded picture read beyond its edges and a plain one.
TEST(TurnedPaint, GivesWhatCairoGives) {
  constexpr int MARGIN = 2;
  bench::draw::Surface needle = bench::draw::make_surface(Format::argb32, 90, 13, MARGIN);
  {
    const CairoView v(*needle);
    cairo_set_source_rgba(v.cr, 0.9, 0.8, 0.1, 1);
    cairo_rectangle(v.cr, 10, 3, 70, 7);
    cairo_fill(v.cr);
    cairo_set_source_rgba(v.cr, 0.2, 0.4, 0.9, 0.5);
    cairo_rectangle(v.cr, 80, 1, 10, 11);
    cairo_fill(v.cr);
  }
  bench::draw::Surface mask = ring_mask(200, 90, 40);
  const bench::draw::MaskRuns runs = bench::draw::runs_of(*mask);
  // Turned and enlarged at every turn, turned and shrunk; then only shifted
  // (a moving image or a slider), between pixels, in one direction, and by
  // whole pixels.
  std::vector<std::pair<std::string, bench::draw::Affine>> maps;
  for (double degrees = 0; degrees < 360; degrees += 23.7) {
    auto m = bench::draw::Affine::translation(110.3, 95.6);
    m.rotate(degrees * geometry::PI / 180).scale(1.25, 1.25).translate(-12, -6.5);
    maps.emplace_back(std::to_string(degrees) + " degrees", m);
  }
  for (const auto& [x, y] : {std::pair{98.3, 89.6}, {98.0, 89.55}, {-20.7, 89.0}, {140.0, 60.0}})
    maps.emplace_back("shifted by " + std::to_string(x) + ", " + std::to_string(y),
                      bench::draw::Affine::translation(x, y));
  for (Format format : {Format::rgb24, Format::argb32})
    for (int with_mask = 0; with_mask < 2; ++with_mask)
      for (int margin : {0, MARGIN})
        for (const auto& [name, to_device] : maps) {
          SCOPED_TRACE(name + (with_mask ? ", masked" : "") + (format == Format::rgb24 ? ", RGB24" : ", ARGB32") +
                       (margin > 0 ? ", padded" : ""));
          std::vector<bench::draw::Surface> pictures;
          for (int ours = 0; ours < 2; ++ours) {
            pictures.push_back(bench::draw::make_surface(format, 220, 200));
            ground(*pictures.back());
            const bench::draw::TurnedMask through{mask.get(), 10, 0, {}, &runs};
            if (ours == 1) {
              bench::draw::Canvas c(*pictures.back());
              c.clip = {5, 5, 215, 195};
              bench::draw::paint_turned(c, *needle, to_device, with_mask ? &through : nullptr, nullptr, margin);
            } else {
              const CairoView v(*pictures.back());
              cairo_rectangle(v.cr, 5, 5, 210, 190);
              cairo_clip(v.cr);
              cairo_matrix_t m;
              cairo_matrix_of(to_device, m);
              cairo_matrix_invert(&m);
              const CairoView src(*needle);
              cairo_pattern_t* p = cairo_pattern_create_for_surface(src.surface);
              cairo_pattern_set_matrix(p, &m);
              cairo_pattern_set_filter(p, CAIRO_FILTER_BILINEAR);
              cairo_set_source(v.cr, p);
              cairo_pattern_destroy(p);
              if (with_mask) {
                const CairoView through_view(*mask);
                cairo_mask_surface(v.cr, through_view.surface, 10, 0);
              } else {
                cairo_paint(v.cr);
              }
            }
          }
          // Both round their weights their own way: a few levels apart at most.
          EXPECT_EQ(differing(pictures[0].get(), pictures[1].get(), 4), 0);
          // And the needle is there: against the ground alone.
          bench::draw::Surface bare = bench::draw::make_surface(format, 220, 200);
          ground(*bare);
          EXPECT_GT(differing(pictures[1].get(), bare.get(), 10), with_mask ? 150 : 500);
        }
}

// A map without an inverse (a needle squashed to a line) draws nothing, and
// a shrinking one draws what it covers.
TEST(TurnedPaint, DrawsNothingThroughAMapWithoutAnInverse) {
  bench::draw::Surface needle = bench::draw::make_surface(Format::argb32, 40, 8);
  bench::draw::fill_clip(bench::draw::Canvas(*needle), 0xFFFF0000u);
  bench::draw::Surface target = bench::draw::make_surface(Format::rgb24, 50, 50);
  auto flat = bench::draw::Affine::translation(10, 10);
  flat.scale(1, 0);
  bench::draw::paint_turned(bench::draw::Canvas(*target), *needle, flat);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 50; ++x) ASSERT_EQ(target->pixel(x, y) & 0xFFFFFF, 0u) << x << "," << y;
  auto half = bench::draw::Affine::translation(10, 10);
  half.scale(0.5, 0.5);
  bench::draw::paint_turned(bench::draw::Canvas(*target), *needle, half);
  EXPECT_EQ(target->pixel(15, 11) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(target->pixel(35, 11) & 0xFFFFFF, 0u);
}

// The eight-lane code gives the pixels of the code every build has (the
// 32-bit Windows build's) byte for byte: needles turned at the small and
// large scales a panel is drawn at, in spans of one to many pixels, through
// a ring-shaped mask's runs and without, shifted pictures between pixels,
// from a padded picture and a plain one, with part of it shown, over
// ground of both formats.
TEST(TurnedPaint, EightLanesGiveThePortablePixels) {
  constexpr int MARGIN = 2;
  std::mt19937 random(2026);
  bench::draw::Surface needle = bench::draw::make_surface(Format::argb32, 61, 9, MARGIN);
  for (int y = 0; y < needle->height(); ++y)
    for (int x = 0; x < needle->width(); ++x) {
      // Premultiplied: opaque, translucent and empty texels, mixed.
      const uint32_t a = std::array<uint32_t, 4>{0, 255, 128, 37}[random() % 4];
      const auto channel = [&] { return static_cast<uint32_t>(random() % (a + 1)); };
      needle->row32(y)[x] = a << 24 | channel() << 16 | channel() << 8 | channel();
    }
  bench::draw::Surface mask = ring_mask(120, 55, 12);
  const bench::draw::MaskRuns runs = bench::draw::runs_of(*mask);
  std::vector<std::pair<std::string, bench::draw::Affine>> maps;
  for (const double scale : {0.21, 0.5, 1.0, 2.3})
    for (double degrees = 0; degrees < 360; degrees += 17.3) {
      auto m = bench::draw::Affine::translation(64.37, 61.71);
      m.rotate(degrees * geometry::PI / 180).scale(scale, scale).translate(-8.5, -4.25);
      maps.emplace_back(std::to_string(scale) + "x, " + std::to_string(degrees) + " degrees", m);
    }
  for (const auto& [x, y] : {std::pair{30.3, 40.6}, {30.0, 40.55}, {-40.7, 52.0}, {80.0, 20.0}, {3.125, 111.5}})
    maps.emplace_back("shifted by " + std::to_string(x) + ", " + std::to_string(y),
                      bench::draw::Affine::translation(x, y));
  const bench::draw::SourceBox part{3, 1, 58, 8};
  for (Format format : {Format::rgb24, Format::argb32})
    for (int with_mask = 0; with_mask < 2; ++with_mask)
      for (int margin : {0, MARGIN})
        for (const bool partly : {false, true})
          for (const auto& [name, to_device] : maps) {
            SCOPED_TRACE(name + (with_mask ? ", masked" : "") + (format == Format::rgb24 ? ", RGB24" : ", ARGB32") +
                         (margin > 0 ? ", padded" : "") + (partly ? ", part" : ""));
            std::vector<bench::draw::Surface> pictures;
            for (const bool eight : {true, false}) {
              pictures.push_back(bench::draw::make_surface(format, 130, 130));
              ground(*pictures.back());
              const bench::draw::TurnedMask through{mask.get(), 4, 3, {}, &runs};
              bench::draw::use_eight_lanes(eight);
              bench::draw::paint_turned(bench::draw::Canvas(*pictures.back()), *needle, to_device,
                                        with_mask ? &through : nullptr, partly ? &part : nullptr, margin);
            }
            bench::draw::use_eight_lanes(true);
            ASSERT_EQ(differing(pictures[0].get(), pictures[1].get(), 0), 0);
          }
}

// A picture at whole pixels painted along the runs of its rows gives just
// what cairo's paint gives: opaque, half-transparent and empty runs, over
// ground of both formats (alpha too), within a clip of two boxes, past the
// target's edges.
TEST(PictureRuns, GiveJustWhatCairoGives) {
  bench::draw::Surface picture = bench::draw::make_surface(Format::argb32, 70, 50);
  {
    const CairoView v(*picture);
    cairo_set_source_rgba(v.cr, 0.9, 0.8, 0.1, 1);
    cairo_rectangle(v.cr, 5, 10, 60, 8);
    cairo_fill(v.cr);
    cairo_set_source_rgba(v.cr, 0.2, 0.4, 0.9, 0.55);
    cairo_arc(v.cr, 35, 30, 17.3, 0, 2 * geometry::PI);
    cairo_fill(v.cr);
  }
  const bench::draw::PictureRuns runs = bench::draw::picture_runs(*picture);
  for (Format format : {Format::rgb24, Format::argb32})
    for (const auto& [x, y] : {std::pair{20, 30}, {-10, -5}, {180, 170}, {100, 80}}) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      std::vector<bench::draw::Surface> pictures;
      for (int ours = 0; ours < 2; ++ours) {
        pictures.push_back(bench::draw::make_surface(format, 220, 200));
        ground(*pictures.back());
        if (ours == 1) {
          for (const bench::draw::Box& box : {bench::draw::Box{0, 0, 110, 200}, bench::draw::Box{110, 90, 220, 150}}) {
            bench::draw::Canvas c(*pictures.back());
            c.clip = box;
            bench::draw::paint_runs(c, *picture, runs, x, y);
          }
        } else {
          const CairoView v(*pictures.back());
          cairo_rectangle(v.cr, 0, 0, 110, 200);
          cairo_rectangle(v.cr, 110, 90, 110, 60);
          cairo_clip(v.cr);
          const CairoView src(*picture);
          cairo_set_source_surface(v.cr, src.surface, x, y);
          cairo_paint(v.cr);
        }
      }
      EXPECT_EQ(differing(pictures[0].get(), pictures[1].get(), 0), 0);
    }
}

}  // namespace

namespace {

// A live view draws each frame onto its last one: only where the gauges
// painted in the last frame or paint in this one. Frame after frame it
// looks as a window drawn whole, at each scale the viewer draws, through
// moving needles, a failure, a lever joining the layer and leaving it, and
// the lighting changed; the boxes it reports hold every pixel that changed,
// and in a frame of moving needles (the layer kept) they leave most of the
// window alone.
TEST(WindowLayers, DrawOntoTheLastFrameOnlyWhatChanges) {
  bench::host::Bench b;
  bench::sim::Cockpit cockpit(b, bench::sim::read_panel_config(std::filesystem::path(SOURCE_DIR) / "aircraft/zeffo/panel/panel.cfg"),
                         {MODULE_DIR});
  bench::draw::BitmapStore store({BITMAP_DIR});
  const bench::sim::CockpitWindow& main = cockpit.windows().front();
  for (const double scale : {0.5, 1.0, 2.0}) {
    SCOPED_TRACE(testing::Message() << "at " << scale << " times the size");
    Renderer live(store), whole(store);
    live.keep_frames = true;
    whole.keep_layers = false;
    const int w = static_cast<int>(main.config->width * scale), h = static_cast<int>(main.config->height * scale);
    const auto view = bench::draw::make_surface(bench::draw::Format::rgb24, w, h);
    const auto before = bench::draw::make_surface(bench::draw::Format::rgb24, w, h);
    b.set(TOKEN_AVIONICS_MASTER, 1);
    const int frames = Renderer::STEADY_FRAMES + 8;
    for (int i = 0; i < frames; ++i) {
      b.set(61, 40.0 + 10 * i);
      b.set(74, 1000.0 * i);
      b.set(83, 30.0 * i);
      b.set(TOKEN_MIXTURE, i < frames - 4 ? 4000 : 12000);
      if (i == frames - 3) b.set_failure(9);
      if (i == frames - 2) live.lighting = whole.lighting = Lighting::night;
      cockpit.update();
      bench::draw::copy(bench::draw::Canvas(*before), *view, 0, 0);
      bench::draw::draw_window(bench::draw::Canvas(*view).scaled(scale, scale), live, main, 0, 0);
      const auto fresh = bench::draw::make_surface(bench::draw::Format::rgb24, w, h);
      bench::draw::draw_window(bench::draw::Canvas(*fresh).scaled(scale, scale), whole, main, 0, 0);
      ASSERT_EQ(differing(view.get(), fresh.get(), 0), 0) << "frame " << i;
      // Outside the boxes reported, the picture is the last frame's.
      long outside = 0, area = 0;
      for (const auto& box : live.changed) area += static_cast<long>(box.x1 - box.x0) * (box.y1 - box.y0);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          if ((view->pixel(x, y) ^ before->pixel(x, y)) & 0xFFFFFF) {
            bool in = false;
            for (const auto& box : live.changed) in = in || (x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1);
            outside += !in;
          }
        }
      EXPECT_EQ(outside, 0) << "frame " << i;
      if (i > 0 && i < Renderer::STEADY_FRAMES) {  // then steady elements join the layer, drawn anew
        EXPECT_LT(area, static_cast<long>(w) * h * 3 / 4) << "frame " << i;
      }
    }
  }
}

}  // namespace

namespace {

// A gauge drawn from the same state as in the last frame is left as the
// picture holds it: a frame with nothing changed reports no box, and a
// value that goes and comes back, or a tuning selection set and cleared,
// draws its gauge again each time. The window still looks as one drawn
// whole.
TEST(WindowLayers, GaugesUnchangedSinceTheLastFrameAreLeftAlone) {
  bench::host::Bench b;
  bench::sim::Cockpit cockpit(b, bench::sim::read_panel_config(std::filesystem::path(SOURCE_DIR) / "aircraft/zeffo/panel/panel.cfg"),
                         {MODULE_DIR});
  bench::draw::BitmapStore store({BITMAP_DIR});
  const bench::sim::CockpitWindow& main = cockpit.windows().front();
  Renderer live(store), whole(store);
  live.keep_frames = true;
  whole.keep_layers = false;
  const auto view = bench::draw::make_surface(bench::draw::Format::rgb24, main.config->width / 2, main.config->height / 2);
  b.set(TOKEN_AVIONICS_MASTER, 1);
  struct Frame {
    double airspeed, altitude;
    int selection;
    bool anything_changes;
  };
  const Frame frames[] = {
      {40, 1000, 0, true},  // the first frame draws the window whole
      {40, 1000, 0, false}, {60, 1000, 0, true}, {40, 1000, 0, true}, {40, 1000, 0, false},
      {40, 3000, 0, true},  {40, 1000, 0, true}, {40, 1000, 1, true}, {40, 1000, 0, true},
      {40, 1000, 0, false},
  };
  int i = 0;
  for (const Frame& f : frames) {
    b.set(61, f.airspeed);
    b.set(74, f.altitude);
    live.tuning_selection = whole.tuning_selection = f.selection;
    cockpit.update();
    bench::draw::draw_window(bench::draw::Canvas(*view).scaled(0.5, 0.5), live, main, 0, 0);
    const auto fresh = bench::draw::make_surface(bench::draw::Format::rgb24, view->width(), view->height());
    bench::draw::draw_window(bench::draw::Canvas(*fresh).scaled(0.5, 0.5), whole, main, 0, 0);
    EXPECT_EQ(differing(view.get(), fresh.get(), 0), 0) << "frame " << i;
    EXPECT_EQ(!live.changed.empty(), f.anything_changes) << "frame " << i;
    ++i;
  }
}

// Each failure that hides an element drawn over the live view's kept
// layer, set and cleared again: what the element painted in the last frame
// goes, and comes back; the window still looks as one drawn whole.
TEST(WindowLayers, HiddenElementsLeaveTheLastFrameAndComeBack) {
  bench::host::Bench b;
  bench::sim::Cockpit cockpit(b, bench::sim::read_panel_config(std::filesystem::path(SOURCE_DIR) / "aircraft/zeffo/panel/panel.cfg"),
                         {MODULE_DIR});
  bench::draw::BitmapStore store({BITMAP_DIR});
  const bench::sim::CockpitWindow& main = cockpit.windows().front();
  // Every failure that hides an element of the main panel past its layer.
  std::vector<uint32_t> hiding;
  for (const auto& g : main.gauges)
    for (std::size_t k = Renderer::fixed_elements(*g.gauge); k < g.gauge->elements().size(); ++k)
      if (const FAILURE_RECORD* f = g.gauge->elements()[k].record->failures)
        for (; f->key != FAILURE_LIST_END; ++f)
          if (f->action == FAILURE_HIDE && std::find(hiding.begin(), hiding.end(), f->key) == hiding.end())
            hiding.push_back(f->key);
  ASSERT_FALSE(hiding.empty());
  Renderer live(store), whole(store);
  live.keep_frames = true;
  whole.keep_layers = false;
  const auto view = bench::draw::make_surface(bench::draw::Format::rgb24, main.config->width, main.config->height);
  int frame = 0;
  const auto draw = [&](const std::string& when) {
    b.set(74, 1000.0 * ++frame);
    b.set(83, 30.0 * frame);
    cockpit.update();
    bench::draw::draw_window(bench::draw::Canvas(*view), live, main, 0, 0);
    const auto fresh = bench::draw::draw_window(whole, main);
    EXPECT_EQ(differing(view.get(), fresh.get(), 0), 0) << when;
  };
  draw("before");
  draw("before, onto the last frame");
  for (const uint32_t key : hiding) {
    b.set_failure(key);
    draw("failure " + std::to_string(key) + " set");
    draw("failure " + std::to_string(key) + " still set");
    b.set_failure(key, false);
    draw("failure " + std::to_string(key) + " cleared");
  }
}

}  // namespace
