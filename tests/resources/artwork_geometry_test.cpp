// The pictures read true where the host puts needles and strips: scale marks
// lie where a needle points for their value, strip figures sit where the
// window's index shows them, and the artwork's geometry is the gauges' own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "resources/artwork/dials.h"
#include "resources/bitmap_table.h"
#include "tests/resources/bmp_file.h"
#include "tests/support/bench_fixture.h"
#include "tests/support/records.h"

namespace {

using namespace artwork;
using testing_support::record_of;

// A fault is recorded here but does not stop the caller: a gtest ASSERT needs a function returning
// void. A test that must not go on to read pixels asserts on fault again itself.
bmp::File load(int32_t id) {
  bmp::File f = bmp::read(std::string(BITMAP_DIR) + "/" + std::to_string(id) + ".bmp");
  EXPECT_EQ(f.fault, "") << id;
  return f;
}

// Each of the three low bytes has to exceed 200, so 0xC9C9C9 counts and 0xC8C8C8 does not; the top
// byte is ignored.
bool white(uint32_t c) { return ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) > 200 && (c & 0xFF) > 200; }

// Whether any pixel within one pixel of (x, y) is white.
bool white_near(const bmp::File& f, double x, double y) {
  // The nearest pixel and its eight neighbours are tried, which absorbs the rounding of a drawn
  // mark. Pixels outside the picture are skipped, so a point well off the picture yields false and
  // would satisfy an EXPECT_FALSE.
  const int cx = static_cast<int>(std::lround(x)), cy = static_cast<int>(std::lround(y));
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int px = cx + dx, py = cy + dy;
      if (px >= 0 && py >= 0 && px < f.width && py < f.height && white(f.at(px, py))) return true;
    }
  return false;
}

// Dials -----------------------------------------------------------------------

struct DialCase {
  const char* name;
  int32_t bitmap;
  dials::Dial dial;
  std::vector<double> marks;  // values with a major mark
  double half_step;           // a value this far past a mark has none at `radius`
  double radius;              // inside the major marks only
  friend void PrintTo(const DialCase& c, std::ostream* os) { *os << c.name; }
};

class DialMarks : public ::testing::TestWithParam<DialCase> {};

TEST_P(DialMarks, LieWhereTheNeedlePointsForTheirValue) {
  const auto& c = GetParam();
  const bmp::File f = load(c.bitmap);
  ASSERT_EQ(f.fault, "");
  for (double v : c.marks) {
    const double a = c.dial.angle(v) * geometry::PI / 180.0;
    // Angles are degrees with the sine added to y, and rows count downwards: 0 points right, 90
    // down and -90 up.
    const double x = c.dial.pivot.x + c.radius * std::cos(a), y = c.dial.pivot.y + c.radius * std::sin(a);
    EXPECT_TRUE(white_near(f, x, y)) << c.name << ": no mark for " << v;
    // The second probe shows that the radius crosses separate marks: a solid white ring there
    // would pass the first check for every value. For the asi, 20 must find white and 22.5 must
    // not.
    const double b = c.dial.angle(v + c.half_step) * geometry::PI / 180.0;
    EXPECT_FALSE(white_near(f, c.dial.pivot.x + c.radius * std::cos(b), c.dial.pivot.y + c.radius * std::sin(b)))
        << c.name << ": a mark at " << v + c.half_step;
  }
}


// Bitmap 800 carries two dials, so it is listed twice, each time with its own pivot, table and
// marks.
INSTANTIATE_TEST_SUITE_P(
    Faces, DialMarks,
    ::testing::Values(DialCase{"asi", 420, dials::asi, {20, 40, 60, 80, 100, 120, 140}, 2.5, 230},
                      DialCase{"vsi", 520, dials::vsi, {-2000, -1000, -500, 0, 500, 1000, 1500}, 250, 215},
                      DialCase{"rpm", 710, dials::rpm, {0, 500, 1000, 1500, 2000, 2500, 3000}, 250, 215},
                      DialCase{"oil pressure", 800, dials::oil_pressure, {0, 20, 40, 60, 80}, 10, 155},
                      DialCase{"oil temperature", 800, dials::oil_temperature, {100, 150, 200, 250}, 25, 155},
                      DialCase{"amp", 6000, dials::amp, {-30, -20, -10, 0, 10, 20}, 5, 172},
                      DialCase{"volt", 1440, dials::volt, {0, 5, 10, 15, 20, 25}, 2.5, 204}),
    [](const ::testing::TestParamInfo<DialCase>& p) {
      // gtest accepts only letters, digits and underscores in a parameter's name, so "oil
      // pressure" becomes "oil_pressure".
      std::string s = p.param.name;
      for (char& ch : s)
        if (ch == ' ') ch = '_';
      return s;
    });

// The altimeter's pointers turn one turn per 1000 from -90 degrees at 0.
TEST(AltimeterDial, MarksEachHundredWhereThePointerPointsForIt) {
  const bmp::File f = load(220);
  ASSERT_EQ(f.fault, "");
  for (int hundreds = 0; hundreds < 10; ++hundreds) {
    // A hundred is 36 degrees, so 3 hundreds point to 108 - 90 = 18 degrees, near pixel (459,
    // 322). The probe b lies half a hundred further, at 36 degrees, where no mark may be.
    const double a = (hundreds * 0.3600000000000101 * 100.0 - 90.0) * geometry::PI / 180.0;
    const double b = ((hundreds + 0.5) * 36.0 - 90.0) * geometry::PI / 180.0;
    EXPECT_TRUE(white_near(f, 257 + 212 * std::cos(a), 256 + 212 * std::sin(a))) << hundreds;
    EXPECT_FALSE(white_near(f, 257 + 212 * std::cos(b), 256 + 212 * std::sin(b))) << hundreds + 0.5;
  }
}

// Strips ----------------------------------------------------------------------

// Drum value -d shows digit d: figures 0, 9 ... 1, 0 from the top at a pitch
// of 57.5, and plain ground halfway between them.
TEST(DigitStrips, HoldElevenFiguresAtTheDrumsPitch) {
  for (int32_t id : {720, 730}) {
    const bmp::File f = load(id);
    ASSERT_EQ(f.fault, "");
    // The corner pixel serves as the ground colour, so it must stay clear of any figure.
    const uint32_t ground = f.at(1, 1);
    for (int i = 0; i <= 10; ++i) {
      // The window is 48 high, so its centre starts at 24, and (623 - 48) / 10 gives the pitch of
      // 57.5. For i = 3 the value is -7 and the centre 196.5, where the fourth figure from the
      // top, 7, sits.
      const double centre = 24 + 57.5 * i;
      EXPECT_NEAR(dials::strip_position(-10.0 + i, dials::drum_y, 623, 48), centre, 1e-9);
      // travel_offset gives the window's top edge on the strip; half the window's height turns it
      // into the centre that strip_position returns directly. Both must agree, or artwork and
      // gauge would place the figures differently.
      EXPECT_NEAR(geometry::travel_offset(-10.0 + i, -10.0, 0.0, 623, 48) + 24, centre, 1e-9);
      bool figure = false;
      // Thirteen rows around the centre are searched over the full width; one pixel off the ground
      // colour is enough to count as a figure.
      for (int y = static_cast<int>(centre) - 6; y <= static_cast<int>(centre) + 6; ++y)
        for (int x = 0; x < f.width; ++x) figure = figure || f.at(x, y) != ground;
      EXPECT_TRUE(figure) << id << ": no figure at " << centre;
      // The last figure has nothing below it: 599 + 28.75 is already past the strip's 623 rows.
      if (i < 10) {
        const int between = static_cast<int>(centre + 28.75);
        for (int x = 0; x < f.width; ++x) EXPECT_EQ(f.at(x, between), ground) << id << " row " << between;
      }
    }
  }
}

// The setting is read at the window's centre line: 28 pixels per tenth.
TEST(PressureStrip, MarksEachTenthWhereTheIndexShowsIt) {
  const bmp::File f = load(230);
  ASSERT_EQ(f.fault, "");
  // Counting in whole tenths keeps rounding errors from adding up over the loop.
  for (int tenths = 287; tenths <= 320; ++tenths) {
    const double setting = tenths / 10.0;
    // Half of the window's 79 rows, the line at which the setting is read.
    double y = 39.5;
    // The setting is negated because the strip starts with 32.0 at the top and falls downwards.
    // The travel of 1003 - 79 = 924 pixels covers 33 tenths at 28 each; 29.9 lies 21 tenths down,
    // at 39.5 + 588 = 627.5.
    if (setting <= 32.0 && setting >= 28.7) y += geometry::travel_offset(-setting, -32.0, -28.7, 1003, 79);
    else y += (32.0 - setting) * 280.0;
    EXPECT_TRUE(white_near(f, 2, y)) << setting;
    // Seven pixels on is a quarter of the pitch, which must be free of white, so a continuous
    // white edge cannot pass for marks.
    EXPECT_FALSE(white_near(f, 2, y + 7)) << setting;
  }
}

// Headings fall to the right; the lubber line sits at the window's centre, so
// the picture column 201 + offset reads the heading.
TEST(CompassCard, ReadsTheHeadingUnderTheLubberLine) {
  const bmp::File card = load(830), window = load(831);
  ASSERT_EQ(card.fault, "");
  ASSERT_EQ(window.fault, "");
  // Column 100 of the same row holds the plain value 0x010101; the centre column must differ from
  // it, which shows that a line is drawn there.
  EXPECT_NE(window.at(201, 120), 0x010101u) << "lubber line at the window's centre";
  EXPECT_EQ(window.at(100, 120), 0x010101u);
  for (int heading = 0; heading <= 360; heading += 10) {
    // The card travels 2330 - 402 = 1928 pixels over 360 degrees. Heading 90 gives value 270,
    // offset 1446 and column 1647; a higher heading gives a lower column.
    const double x = 201 + geometry::travel_offset(360.0 - heading, 0.0, 360.0, 2330, 402);
    EXPECT_TRUE(white_near(card, x, 180)) << heading;
    const double half = 201 + geometry::travel_offset(360.0 - heading - 5.0, 0.0, 360.0, 2330, 402);
    // Five degrees past 360 would be value -5, outside the travel, so the last heading has no
    // half-way probe.
    if (heading < 360) {
      EXPECT_FALSE(white_near(card, half, 180)) << heading + 5;
    }
  }
  // Heading 360 reads at column 201 and heading 0 at 201 + 1928 = 2129, so the card needs an N at
  // both ends.
  for (double x : {201.0, 2129.0}) {
    bool n = false;
    for (int y = 80; y <= 120; ++y) n = n || white(card.at(static_cast<int>(x), y));
    EXPECT_TRUE(n) << "N at column " << x;
  }
}

// The artwork's geometry is the gauges' own ------------------------------------

struct NeedleRecordCase {
  const char* gauge;
  std::size_t element;
  dials::Dial dial;
  friend void PrintTo(const NeedleRecordCase& c, std::ostream* os) { *os << c.gauge << " element " << c.element; }
};

// WithParamInterface is used because the fixture already brings gtest's Test base; TestWithParam
// would add a second one.
class NeedleRecords : public testing_support::ZeffoSmall, public ::testing::WithParamInterface<NeedleRecordCase> {};

TEST_P(NeedleRecords, MatchTheArtworksTablesAndPivots) {
  const auto& c = GetParam();
  if (module.gauge(c.gauge) == nullptr) GTEST_SKIP() << c.gauge << " is not in this build";
  auto& g = bench.place(c.gauge);
  const auto& n = record_of<NEEDLE>(g.element(c.element));
  EXPECT_EQ(n.header.position.x, c.dial.pivot.x);
  EXPECT_EQ(n.header.position.y, c.dial.pivot.y);
  // This has to stop the test on a mismatch, since the loop below indexes the record's table by
  // the artwork's count.
  ASSERT_EQ(n.table_size, c.dial.count);
  for (std::size_t i = 0; i < c.dial.count; ++i) {
    EXPECT_EQ(n.table[i].point.x, c.dial.table[i].point.x) << i;
    EXPECT_EQ(n.table[i].point.y, c.dial.table[i].point.y) << i;
    EXPECT_EQ(n.table[i].value, c.dial.table[i].value) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Gauges, NeedleRecords,
                         ::testing::Values(NeedleRecordCase{"asi", 1, dials::asi}, NeedleRecordCase{"vsi", 1, dials::vsi},
                                           NeedleRecordCase{"rpm", 7, dials::rpm}, NeedleRecordCase{"oil", 1, dials::oil_pressure},
                                           NeedleRecordCase{"oil", 2, dials::oil_temperature}, NeedleRecordCase{"amp", 1, dials::amp},
                                           NeedleRecordCase{"volt", 1, dials::volt}));

struct TravelCase {
  const char* gauge;
  std::size_t element;
  dials::Travel x, y;
  friend void PrintTo(const TravelCase& c, std::ostream* os) { *os << c.gauge << " element " << c.element; }
};

// Both axes are compared, so a gauge that gained travel on an axis meant to stand still fails too.
void expect_travel(const bench::host::Gauge& g, const TravelCase& c) {
  const auto& m = record_of<MOVING_IMAGE>(g.element(c.element));
  EXPECT_EQ(m.x_min, c.x.min);
  EXPECT_EQ(m.x_max, c.x.max);
  EXPECT_EQ(m.y_min, c.y.min);
  EXPECT_EQ(m.y_max, c.y.max);
}

class MovingImageRecords : public testing_support::ZeffoSmall, public ::testing::WithParamInterface<TravelCase> {};

TEST_P(MovingImageRecords, MatchTheArtworksTravel) {
  const auto& c = GetParam();
  if (module.gauge(c.gauge) == nullptr) GTEST_SKIP() << c.gauge << " is not in this build";
  expect_travel(bench.place(c.gauge), c);
}

constexpr dials::Travel still{0.0, 0.0};

INSTANTIATE_TEST_SUITE_P(Gauges, MovingImageRecords,
                         ::testing::Values(TravelCase{"alt", 1, still, dials::alt_pressure_y},
                                           TravelCase{"magnetic_compass", 1, dials::compass_x, still},
                                           TravelCase{"rpm", 1, still, dials::drum_y}, TravelCase{"rpm", 6, still, dials::drum_y},
                                           TravelCase{"left", 5, dials::left_fuel_x, dials::fuel_sight_y},
                                           TravelCase{"right", 7, dials::right_fuel_x, dials::fuel_sight_y}));

// Gauge names are looked up in the fixture's own module, so these gauges need a fixture of their
// own although the check is the same.
class VcMovingImageRecords : public testing_support::ZeffoVC, public ::testing::WithParamInterface<TravelCase> {};

TEST_P(VcMovingImageRecords, MatchTheArtworksTravel) {
  const auto& c = GetParam();
  if (module.gauge(c.gauge) == nullptr) GTEST_SKIP() << c.gauge << " is not in this build";
  expect_travel(bench.place(c.gauge), c);
}

INSTANTIATE_TEST_SUITE_P(Gauges, VcMovingImageRecords,
                         ::testing::Values(TravelCase{"fuelleft", 1, still, dials::vc_fuel_y},
                                           TravelCase{"fuelright", 1, still, dials::vc_fuel_y}));

// The navigation indicator's needles, swept over their whole deflection,
// stay off the flags' windows, and the course needle off every scale but its
// own dots across the centre: a needle's end never reads as a flag or a
// glideslope mark.
class NavigationNeedles : public testing_support::ZeffoSmall {};

TEST_F(NavigationNeedles, SweepClearOfTheFlagsAndTheOtherScale) {
  if (module.gauge("hsi") == nullptr) GTEST_SKIP() << "hsi is not in this build";
  auto& g = bench.place("hsi");
  const bmp::File face = load(240);
  struct Box {
    double x0, y0, x1, y1;
  };
  std::vector<Box> flags;
  for (std::size_t e : {3u, 4u}) {
    const auto& h = g.element(e).record;
    // The record gives only a flag's position and bitmap id; its size comes from the bitmap table.
    const auto info = bitmaps::find(bitmaps::Module::zeffosmall, h->bitmap_id);
    ASSERT_TRUE(info.has_value());
    flags.push_back({double(h->position.x), double(h->position.y), double(h->position.x + info->width),
                     double(h->position.y + info->height)});
  }
  struct Sweep {
    std::size_t element;
    double from, to;  // degrees, the callbacks' full deflection
    bool course;
  };
  // The course needle swings 31.75 degrees either side of 90, pointing down; the other swings 34
  // degrees either side of 0, pointing right.
  for (const Sweep s : {Sweep{5, 90 - 127 * 0.25, 90 + 127 * 0.25, true}, Sweep{6, -119 * 2.0 / 7, 119 * 2.0 / 7, false}}) {
    const auto* h = g.element(s.element).record;
    const bmp::File bar = load(h->bitmap_id);
    // The needle's reach is measured from its picture: the furthest column with a nonzero pixel,
    // counted from the record's offset.
    int length = 0;
    for (int y = 0; y < bar.height; ++y)
      for (int x = 0; x < bar.width; ++x)
        if (bar.at(x, y) != 0) length = std::max(length, x - h->offset.x);
    // Without a real length the sweep below would test next to nothing and still pass.
    ASSERT_GT(length, 100) << h->bitmap_id;
    // The small slack keeps rounding from dropping the final angle.
    for (double deg = s.from; deg <= s.to + 1e-9; deg += 0.25) {
      const double a = deg * geometry::PI / 180.0, c = std::cos(a), sn = std::sin(a);
      for (int r = 0; r <= length; ++r)
        for (double across : {-3.5, 0.0, 3.5}) {
          // The point r along the needle and across it is turned about the record's position. At
          // 90 degrees this gives x = position.x - across and y = position.y + r. The three values
          // of across cover the middle and both edges of a bar 7 pixels wide.
          const double x = h->position.x + r * c - across * sn, y = h->position.y + r * sn + across * c;
          for (const Box& b : flags)
            EXPECT_FALSE(x >= b.x0 - 1 && x <= b.x1 + 1 && y >= b.y0 - 1 && y <= b.y1 + 1)
                << h->bitmap_id << " at " << deg << " degrees reaches a flag at " << x << "," << y;
          // Within 12 rows of row 252 the course needle may cross its own dots; beyond that band
          // any white on the face counts as a foreign mark.
          if (s.course && std::abs(y - 252) > 12) {
            EXPECT_FALSE(white_near(face, x, y)) << "the course needle at " << deg << " degrees crosses a mark at " << x << "," << y;
          }
        }
    }
  }
}

}  // namespace
