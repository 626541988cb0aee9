// Golden pictures: every gauge drawn with the real artwork at a few states,
// 128 pixels wide, against the pictures kept in tests/bench/golden/, to the
// pixel: the Windows build draws them from its .gau files under Wine alike.
// To draw them anew (after the artwork or the renderer changed on purpose):
//   ZEFFO_UPDATE_GOLDEN=1 build/native/tests/bench/golden_tests --gtest_filter='*Golden*'
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "host_ids.h"
#include "tests/bench/draw_support.h"
#include "tests/bench/golden_support.h"
#include "tests/support/bench_fixture.h"

namespace {

using namespace testing_support;

// Draws each gauge from a table of states and compares the result, pixel by pixel, with a stored
// PNG. A GoldenCase holds what is to be set up, cases() holds the table, and the single
// parameterised test places the gauge on a fresh Bench, sets variables and failures, clicks,
// updates, renders and compares. The name made by name_of() ties a row to its picture and, through
// test_name(), to its test. With ZEFFO_UPDATE_GOLDEN set, the same path writes the pictures
// instead of comparing them.
const std::filesystem::path GOLDEN = std::filesystem::path(SOURCE_DIR) / "tests/bench/golden";
// The stand-in gauges' variables: the simulated aircraft's bank, turn_rate
// and slip (aircraft_test checks that they meet).
constexpr uint32_t TOKEN_BANK = 79, TOKEN_TURN_RATE = 80, TOKEN_SLIP = 81;
constexpr int WIDTH = 128;

// One row of the table, filled by position. A row that sets a late field must also give those
// before it, as the com row does with updates and lighting to reach selection 4. New fields belong
// at the end, with a default, or the existing rows change their meaning.
struct GoldenCase {
  const char* gauge;
  const char* state;
  std::vector<std::pair<uint32_t, double>> vars;
  // Indexes start at 0 here, while flight scripts count areas from 1: the primer's {0} is "click
  // primer 1" there.
  std::vector<std::size_t> clicks;  // child areas clicked before the updates
  int updates = 1;
  bench::draw::Lighting lighting = bench::draw::Lighting::day;
  int selection = 0;
  std::vector<uint32_t> failures;
  std::vector<std::pair<const char*, std::vector<std::pair<uint32_t, double>>>> before;  // gauges updated first
  // GoogleTest finds this function by its name and argument type and uses it to print the
  // parameter in messages; otherwise it would show the raw bytes of the struct.
  friend void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.gauge << "-" << c.state; }
};

// Must be different for every row, since two rows with one name would share a picture file.
std::string name_of(const GoldenCase& c) { return std::string(c.gauge) + "-" + c.state; }

const std::vector<GoldenCase>& cases() {
  using L = bench::draw::Lighting;
  // The rows of the vertical speed gauge divide the wanted reading by the scale factor: 700 /
  // 0.7688 puts about 910.5 into the variable, and -1500 about -1951.
  static const std::vector<GoldenCase> all = {
      {"alt", "zero", {{TOKEN_ALTITUDE, 0}, {TOKEN_ALTIMETER_SETTING, 29.92}}},
      {"alt", "2500-at-30.12", {{TOKEN_ALTITUDE, 2500}, {TOKEN_ALTIMETER_SETTING, 30.12}}},
      {"hsi",
       "to-on-course",
       {{TOKEN_NAV_FREQUENCY, 0x1080},
        {TOKEN_AVIONICS_MASTER, 1},
        {TOKEN_NAV_TO_FROM, 1},
        {TOKEN_HEADING_RADIANS, 0.5},
        {TOKEN_NAV_COURSE_DEVIATION, 30},
        {TOKEN_NAV_GLIDESLOPE, -40},
        {TOKEN_NAV_GLIDESLOPE_FLAG, 1}}},
      {"hsi",
       "from-selected",
       {{TOKEN_NAV_FREQUENCY, 0x1175},
        {TOKEN_AVIONICS_MASTER, 1},
        {TOKEN_NAV_TO_FROM, -1},
        {TOKEN_HEADING_RADIANS, 4.0},
        {TOKEN_NAV_COURSE_DEVIATION, -60}},
       {},
       1,
       L::day,
       6},
      {"hsi",
       "off",
       {{TOKEN_NAV_FREQUENCY, 0x1080},
        {TOKEN_AVIONICS_MASTER, 1},
        {TOKEN_NAV_TO_FROM, 1},
        {TOKEN_HEADING_RADIANS, 0.5}},
       {7}},
      {"hsi",
       "failed",
       {{TOKEN_NAV_FREQUENCY, 0x1080},
        {TOKEN_AVIONICS_MASTER, 1},
        {TOKEN_NAV_TO_FROM, 1},
        {TOKEN_HEADING_RADIANS, 0.5},
        {TOKEN_NAV_COURSE_DEVIATION, 50}},
       {},
       1,
       L::day,
       0,
       {9, 13}},
      {"asi", "rest", {{TOKEN_AIRSPEED, 0}}},
      {"asi", "cruise", {{TOKEN_AIRSPEED, 105}}},
      {"asi", "beyond-the-table", {{TOKEN_AIRSPEED, 170}}, {}, 1, L::night},
      {"vsi", "climb", {{TOKEN_VERTICAL_SPEED, 700 / 0.7688247666709092}}},
      {"vsi", "descent", {{TOKEN_VERTICAL_SPEED, -1500 / 0.7688247666709092}}},
      {"rpm", "stopped", {{TOKEN_ENGINE_RPM, 0}, {TOKEN_ENGINE_RUNNING, 0}}},
      {"rpm", "cruise", {{TOKEN_ENGINE_RPM, 2300}, {TOKEN_ENGINE_RUNNING, 1}}},
      {"oil",
       "stopped",
       {{TOKEN_OIL_PRESSURE, 0}, {TOKEN_OIL_TEMPERATURE, 0}},
       {},
       1,
       L::day,
       0,
       {},
       {{"rpm", {{TOKEN_ENGINE_RUNNING, 0}}}}},
      {"oil",
       "low-oil-running",
       {{TOKEN_OIL_PRESSURE, 3000}, {TOKEN_OIL_TEMPERATURE, 6400}},
       {},
       1,
       L::day,
       0,
       {},
       {{"rpm", {{TOKEN_ENGINE_RUNNING, 1}}}}},
      {"magnetic_compass", "north", {{TOKEN_MAGNETIC_HEADING, 0}}},
      {"magnetic_compass", "south-east", {{TOKEN_MAGNETIC_HEADING, 135}}},
      {"com", "start", {}},
      {"com", "standby-selected", {}, {2}, 1, L::day, 4},
      {"com", "off-at-night", {}, {1}, 1, L::night},
      {"left", "all-on", {{TOKEN_FUEL_LEFT, 14}, {TOKEN_PITCH, 0}}},
      {"left", "switches-off-low-fuel", {{TOKEN_FUEL_LEFT, 4}, {TOKEN_PITCH, -12}}, {0, 1, 2, 3}},
      {"right", "start", {{TOKEN_FUEL_RIGHT, 14}, {TOKEN_PITCH, 0}}},
      {"right",
       "host-switches-on",
       {{TOKEN_FUEL_RIGHT, 9}, {TOKEN_FUEL_PUMP, 1}, {TOKEN_AVIONICS_MASTER, 1}, {TOKEN_PITOT_HEAT, 1}},
       {1, 3, 5}},
      {"oil_level", "dipstick-in", {}},
      {"oil_level", "dipstick-out-full", {}, {4, 0}},
      {"amp", "zero", {{TOKEN_BATTERY_CURRENT, 0}}},
      {"amp", "discharge", {{TOKEN_BATTERY_CURRENT, -22}}},
      {"amp", "beyond", {{TOKEN_BATTERY_CURRENT, 45}}},
      {"volt", "zero", {{TOKEN_BUS_VOLTAGE, 0}}},
      {"volt", "charging", {{TOKEN_BUS_VOLTAGE, 28.2}}},
      {"heater", "in", {{TOKEN_CABIN_HEAT, 0}}},
      {"heater", "out", {{TOKEN_CABIN_HEAT, 1}}},
      {"primer", "in", {}},
      {"primer", "pulled", {}, {0}},
      {"mixture", "lean", {{TOKEN_MIXTURE, 0}}},
      {"mixture", "rich", {{TOKEN_MIXTURE, 16384}}},
      {"ignition", "off", {{TOKEN_IGNITION_KEY, 0}}},
      {"ignition", "both", {{TOKEN_IGNITION_KEY, 3}}},
      {"ignition", "start", {{TOKEN_IGNITION_KEY, 4}}},
      {"panelswitch", "day", {}},
      {"panelswitch", "dusk", {}, {}, 1, L::dusk},
      {"fuelleft", "empty", {{TOKEN_FUEL_LEFT, -60}}},
      {"fuelleft", "half", {{TOKEN_FUEL_LEFT, 11}}},
      {"fuelright", "full", {{TOKEN_FUEL_RIGHT, 75}}},
      // The bench's stand-ins, on the simulated aircraft's variables.
      {"attitude", "level", {{TOKEN_PITCH, 0}, {TOKEN_BANK, 0}}},
      {"attitude", "climbing-right-turn", {{TOKEN_PITCH, -8}, {TOKEN_BANK, 20}}},
      {"attitude", "beyond-its-pitch-at-night", {{TOKEN_PITCH, 35}, {TOKEN_BANK, -45}}, {}, 1, L::night},
      {"turn_coordinator", "standard-rate-right", {{TOKEN_TURN_RATE, 3}, {TOKEN_SLIP, 0}}},
      {"turn_coordinator", "skidding-left", {{TOKEN_TURN_RATE, -1.5}, {TOKEN_SLIP, 8}}},
  };
  return all;
}

class Golden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, TheGaugeLooksAsItDid) {
  const GoldenCase& c = GetParam();
  bench::host::Bench b;
  b.load(ZEFFOSMALL_MODULE);
  b.load(ZEFFOVC_MODULE);
  b.load(standin_module);
  // These gauges stay on the Bench and are updated with their own variables before the tested
  // gauge is placed. The oil rows use this to let the rpm gauge see the engine stopped or running
  // first.
  for (const auto& [name, vars] : c.before) {
    for (auto [token, value] : vars) b.set(token, value);
    b.place(name).update();
  }
  // Set after the gauges above have been updated, so where both lists name a variable, the case's
  // own value is the one drawn.
  for (auto [token, value] : c.vars) b.set(token, value);
  for (uint32_t key : c.failures) b.set_failure(key);
  bench::host::Gauge& probe = b.place(c.gauge);
  // The gauge is placed once just to learn its own size, which is copied here before the gauge is
  // removed; probe must not be used after that.
  const bench::host::Size pixel = *probe.pixel_size();
  b.remove(probe);
  // The height keeps the gauge's proportions: a 512x512 gauge becomes 128x128. The cast to double
  // avoids an integer division, which would cut the ratio down to a whole number.
  bench::host::Gauge& g = b.place(c.gauge, bench::host::Size{WIDTH, static_cast<int>(std::lround(WIDTH * pixel.h / double(pixel.w)))});
  // The clicks come before the updates, so the picture shows their effect, and in the order given:
  // the dipstick row clicks area 4 and then area 0.
  for (std::size_t area : c.clicks) g.click_area(area);
  for (int i = 0; i < c.updates; ++i) g.update();

  bench::draw::BitmapStore store(bitmap_dirs());
  bench::draw::Renderer renderer(store);
  renderer.lighting = c.lighting;
  renderer.tuning_selection = c.selection;
  const auto picture = renderer.render(g);
  // Checked before the branch below, so that a picture drawn without some of its bitmaps is never
  // stored as the golden one.
  ASSERT_TRUE(renderer.missing().empty()) << *renderer.missing().begin();
  const auto file = GOLDEN / (name_of(c) + ".png");

  // Only the presence of the variable counts, so even the value 0 redraws. The test then ends as
  // skipped, because nothing has been compared.
  if (std::getenv("ZEFFO_UPDATE_GOLDEN") != nullptr) {
    std::filesystem::create_directories(GOLDEN);
    bench::draw::write_png(*picture, file);
    GTEST_SKIP() << "drew " << file;
  }
  // Stops the test here, because the comparison below dereferences what read_png() gives for this
  // file.
  ASSERT_TRUE(std::filesystem::is_regular_file(file))
      << file << " is missing; draw it with ZEFFO_UPDATE_GOLDEN=1 (see golden_test.cpp)";
  EXPECT_EQ(differing_pixels(*picture, *bench::draw::read_png(file)), 0) << name_of(c);
}

std::string test_name(const ::testing::TestParamInfo<GoldenCase>& param) {
  std::string n = name_of(param.param);
  // GoogleTest allows only letters, digits and underscores in these names, so "alt-2500-at-30.12"
  // becomes "alt_2500_at_30_12". Two states that differ only in punctuation would collide here.
  // The cast is needed because isalnum is undefined for negative char values.
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
}

INSTANTIATE_TEST_SUITE_P(Gauges, Golden, ::testing::ValuesIn(cases()), test_name);

}  // namespace
