// Tachometer: the needle as the engine's clock, and the hour counter's drums.
#include <gtest/gtest.h>

#include <array>

#include "host_ids.h"
#include "tests/engine/engine_fixture.h"

namespace {

using engine_testing::EngineTest;

// Follows the background at 0 and the six drums at 1 to 6.
constexpr std::size_t NEEDLE = 7;

// Oil read back through the pressure needle while below 300 with the engine running.
double oil_from_pressure(double pressure) { return 300.0 - (60.0 - pressure) / 0.2; }

// Places both gauges on one bench, because the tests run the engine through the tachometer and
// watch its oil through the other gauge. The members are initialised from the bench of the base
// class, so they are placed after it exists and in the order written.
class Rpm : public EngineTest {
 protected:
  bench::host::Gauge& rpm = bench.place("rpm");
  bench::host::Gauge& oil = bench.place("oil");

  // Result 0 is the ones drum, and each further one stands for ten times more. A drum's y is minus
  // the digit it shows, so -5 is a resting 5.
  std::array<double, 6> drums() {
    std::array<double, 6> out{};
    for (std::size_t i = 0; i < 6; ++i) out[i] = rpm.element(1 + i).y;
    return out;
  }
};

struct SpeedCase {
  double speed;
  double needle;
  friend void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.speed; }
};

class RpmNeedle : public Rpm, public ::testing::WithParamInterface<SpeedCase> {};

// The limit works upward only: 3600 shows as 3500, while -50 passes through unchanged.
TEST_P(RpmNeedle, IsLimitedAbove3500Only) {
  bench.set(TOKEN_ENGINE_RPM, GetParam().speed);
  rpm.update();
  EXPECT_EQ(rpm.element(NEEDLE).value, GetParam().needle);
}

INSTANTIATE_TEST_SUITE_P(Speeds, RpmNeedle,
                         ::testing::Values(SpeedCase{0, 0}, SpeedCase{2400, 2400}, SpeedCase{3500, 3500},
                                           SpeedCase{3500.0001, 3500}, SpeedCase{3600, 3500}, SpeedCase{1e9, 3500},
                                           SpeedCase{-50, -50}));

struct RunningCase {
  double engine;
  bool running;
  friend void PrintTo(const RunningCase& c, std::ostream* os) { *os << "engine " << c.engine; }
};

class RpmEngine : public Rpm, public ::testing::WithParamInterface<RunningCase> {};

// The oil needles show whether the engine counts as running and how much oil is left.
TEST_P(RpmEngine, RunsWhenTheHostValueTruncatesToNonZero) {
  // The value is cut toward zero before the test for zero, so 0.7 and -0.7 both count as stopped
  // while -1 counts as running.
  bench.set(TOKEN_ENGINE_RUNNING, GetParam().engine);
  update(rpm, 1000);
  // Must follow the tachometer's updates, which use up the oil. After 1000 running updates 199.23
  // is left, which the pressure needle shows as 60 - 0.2 × 100.77 = 39.846.
  oil.update();
  if (GetParam().running) {
    EXPECT_NEAR(oil_from_pressure(oil.element(1).value), 200.0 - 1000 * 0.00077, 1e-9);
  } else {
    EXPECT_EQ(oil.element(1).value, 0.0);
    EXPECT_EQ(oil.element(2).value, 60.0);
    // A stopped engine shows pressure 0, which tells nothing about the oil. One running update
    // makes it readable again and costs a single 0.00077, so anything used during the 1000 stopped
    // updates would show.
    bench.set(TOKEN_ENGINE_RUNNING, 1);
    rpm.update();
    oil.update();
    EXPECT_NEAR(oil_from_pressure(oil.element(1).value), 200.0 - 0.00077, 1e-9) << "no oil used while stopped";
  }
}

INSTANTIATE_TEST_SUITE_P(HostValues, RpmEngine,
                         ::testing::Values(RunningCase{0.0, false}, RunningCase{0.7, false}, RunningCase{-0.7, false},
                                           RunningCase{1.0, true}, RunningCase{-1.0, true}, RunningCase{1e12, true},
                                           RunningCase{-1e12, true}));

// Only the oil gauge is updated here. Pressure 40 is 60 - 0.2 × (300 - 200), the starting oil of
// 200 with the engine running.
TEST_F(Rpm, BeforeItsFirstUpdateTheEngineCountsAsRunning) {
  oil.update();
  EXPECT_DOUBLE_EQ(oil.element(1).value, 40.0);
  EXPECT_DOUBLE_EQ(oil.element(2).value, 250.0);
}

TEST_F(Rpm, RunningAddsHoursPerUpdateAndStoppingFreezesThem) {
  bench.set(TOKEN_ENGINE_RUNNING, 1);
  update(rpm, 1000);
  bench.set(TOKEN_ENGINE_RUNNING, 0);
  rpm.update();  // the drums come before the needle in the chain, so they show the last update's hours
  const double hours = 1000 * 0.0007045983;
  EXPECT_NEAR(rpm.element(1).y, -hours, 1e-12);
  update(rpm, 1000);
  EXPECT_NEAR(rpm.element(1).y, -hours, 1e-12);
}

TEST_F(Rpm, OilConsumptionHasNoFloor) {
  auto& heater = load_state("0.5", "10");
  bench.set(TOKEN_ENGINE_RUNNING, 1);
  update(rpm, 2000);
  // The heater does the saving, so it is updated after the tachometer: 0.5 - 2000 × 0.00077 =
  // -1.04 must already be reached.
  update(heater, 290);  // the 300th update saves
  EXPECT_EQ(engine_testing::read_text(engine_testing::oil_file), "-1.04");
  oil.update();
  EXPECT_EQ(oil.element(1).value, 0.0);
  EXPECT_EQ(oil.element(2).value, 280.0);
}

TEST_F(Rpm, ClickTogglesWindow900) {
  rpm.click(256, 256);
  rpm.click(130, 380);
  // Outside the area, which begins at 128, so three clicks give two toggles.
  rpm.click(100, 100);
  EXPECT_EQ(bench.toggles(), (std::vector<uint32_t>{WINDOW_TACHOMETER, WINDOW_TACHOMETER}));
  EXPECT_TRUE(bench.key_events().empty());
}

// The hours are text because load_state takes them that way.
struct DrumCase {
  const char* hours;
  std::array<double, 6> drums;  // ones first
  friend void PrintTo(const DrumCase& c, std::ostream* os) { *os << c.hours << " hours"; }
};

class RpmCounter : public Rpm, public ::testing::WithParamInterface<DrumCase> {};

// A higher drum rests on its digit until every drum below it has reached 9, then turns along with
// the ones. At 59.5 the tens stand at -5.5, but the hundreds stay at 0.
TEST_P(RpmCounter, DrumsRestOnDigitsAndTurnWithTheOnesDrum) {
  load_state("200", GetParam().hours);
  rpm.update();
  const auto d = drums();
  for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(d[i], GetParam().drums[i], 1e-9) << "drum " << i;
}

// Beyond six digits the counter wraps, so 1234567 shows 234567. Negative hours do not rest on
// digits: each drum shows a tenth of the one before.
INSTANTIATE_TEST_SUITE_P(
    Hours, RpmCounter,
    ::testing::Values(DrumCase{"0", {0, 0, 0, 0, 0, 0}}, DrumCase{"123456", {-6, -5, -4, -3, -2, -1}},
                      DrumCase{"9.5", {-9.5, -0.5, 0, 0, 0, 0}}, DrumCase{"59.5", {-9.5, -5.5, 0, 0, 0, 0}},
                      DrumCase{"599.5", {-9.5, -9.5, -5.5, 0, 0, 0}},
                      DrumCase{"99.25", {-9.25, -9.25, -0.25, 0, 0, 0}},
                      DrumCase{"99999.5", {-9.5, -9.5, -9.5, -9.5, -9.5, -0.5}},
                      DrumCase{"1000000", {0, 0, 0, 0, 0, 0}}, DrumCase{"1234567", {-7, -6, -5, -4, -3, -2}},
                      DrumCase{"-2.5", {2.5, 0.25, 0.025, 0.0025, 0.00025, 0.000025}},
                      DrumCase{"8.75", {-8.75, 0, 0, 0, 0, 0}}));

// 29998.999999999996 × 0.0001 is exactly the double nearest 2.9999, which
// 2 + 0.9999 computed in doubles would put just above.
TEST_F(Rpm, ThresholdsAreTheNearestDoublesOfTheirDecimals) {
  load_state("200", "29998.999999999996");
  rpm.update();
  const auto d = drums();
  // The ones stand at -8.999999999996, so a turning drum is at -1.999999999996 and a resting one
  // at exactly -2. The gap is too small for the usual tolerance, hence the exact comparisons.
  EXPECT_EQ(d[4], d[0] + 7.0);
  EXPECT_NE(d[4], -2.0);
}

TEST_F(Rpm, HugeHoursFromAFileDoNotStallTheCounter) {
  load_state("200", "1e300");
  rpm.update();
  for (double d : drums()) {
    EXPECT_LE(d, 0.0);
    EXPECT_GE(d, -10.0);
  }
}

TEST_F(Rpm, DrumsFollowTheHoursAsTheEngineRuns) {
  load_state("200", "9.999");
  bench.set(TOKEN_ENGINE_RUNNING, 1);
  update(rpm, 2);  // the drums show the hours before this update: 9.9997045983
  auto d = drums();
  EXPECT_NEAR(d[0], -9.9997045983, 1e-9);
  EXPECT_NEAR(d[1], d[0] + 9.0, 1e-12);
  rpm.update();
  d = drums();
  EXPECT_NEAR(d[0], -(10.0004091966 - 10.0), 1e-9);
  // Once the ones pass 10 they start again near 0, and the tens rest exactly on 1.
  EXPECT_EQ(d[1], -1.0);
}

}  // namespace
