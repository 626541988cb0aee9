// Oil pressure and temperature, the start-up events, the warning sound and
// the oil service window.
#include <gtest/gtest.h>

#include "host_ids.h"
#include "tests/engine/engine_fixture.h"

namespace {

using engine_testing::EngineTest;

const char* const out_of_oil = "Quillfen\\sounds\\outofoil.wav";

// Three gauges share the engine's state here. The heater loads the oil through load_state(), the
// rpm gauge takes over whether the engine runs and uses up oil, and the oil gauge shows the
// result. The order of updates therefore matters: the oil gauge learns of a started or stopped
// engine only after the rpm gauge has updated.
class Oil : public EngineTest {
 protected:
  bench::host::Gauge& rpm = bench.place("rpm");
  bench::host::Gauge& oil = bench.place("oil");

  void engine(bool running) {
    bench.set(TOKEN_ENGINE_RUNNING, running ? 1 : 0);
    // Setting the host variable is not enough, as the oil gauge goes by what this update stores.
    // With the engine running it also costs about 0.0008 of oil.
    rpm.update();
  }
  // Reads the needle as it last stood; the caller has to update the oil gauge first.
  double pressure() const { return oil.element(1).value; }
  double temperature() const { return oil.element(2).value; }
};

struct NeedleCase {
  const char* oil;
  bool running;
  double host_pressure, host_temperature;
  double pressure, temperature;
  friend void PrintTo(const NeedleCase& c, std::ostream* os) {
    *os << "oil " << c.oil << (c.running ? " running" : " stopped") << " host " << c.host_pressure << "/"
        << c.host_temperature;
  }
};

class OilNeedles : public Oil, public ::testing::WithParamInterface<NeedleCase> {};

TEST_P(OilNeedles, FollowTheHostOrTheOilShortfall) {
  const auto& c = GetParam();
  load_state(c.oil, "0");
  bench.set(TOKEN_OIL_PRESSURE, c.host_pressure);
  bench.set(TOKEN_OIL_TEMPERATURE, c.host_temperature);
  bench.set(TOKEN_ENGINE_RUNNING, c.running ? 1 : 0);
  oil.update();  // before rpm: engine_running is still 33, the oil as loaded
  // Running cases are checked at this point, before the rpm gauge has updated, so that the oil is
  // still exactly the loaded amount.
  if (c.running) {
    EXPECT_NEAR(pressure(), c.pressure, 1e-9);
    EXPECT_NEAR(temperature(), c.temperature, 1e-9);
  }
  engine(c.running);
  bench.set(TOKEN_ENGINE_RUNNING, 0);
  oil.update();  // the oil used by that one rpm update is far below the tolerance
  // A stopped engine shows 0 and 60 whatever the oil and the host say.
  if (!c.running) {
    EXPECT_EQ(pressure(), 0.0);
    EXPECT_EQ(temperature(), 60.0);
  }
}

// From 300 of oil on, the host decides: 3000 / 600 + 55 = 60 and 0.0125 * 8000 + 100 = 200, held
// within 0 to 100 and 60 to 280. Below 300 the host is ignored: the pressure is oil / 5 and the
// temperature 350 - oil / 2 within the same limits, so 299 gives 59.8 and 200.5, and 140 just
// reaches 280.
INSTANTIATE_TEST_SUITE_P(
    Cases, OilNeedles,
    ::testing::Values(
        NeedleCase{"300", true, 3000, 8000, 3000.0 / 600 + 55, 0.0125 * 8000 + 100},
        NeedleCase{"1000", true, 0, 0, 55, 100}, NeedleCase{"1000", true, 27000, 14400, 100, 280},
        NeedleCase{"1000", true, 27000.6, 14400.1, 100, 280}, NeedleCase{"1000", true, 30000, 20000, 100, 280},
        NeedleCase{"1000", true, -40000, -10000, 0, 60}, NeedleCase{"299", true, 3000, 8000, 59.8, 200.5},
        NeedleCase{"200", true, 0, 0, 40, 250}, NeedleCase{"140", true, 0, 0, 28, 280},
        NeedleCase{"0", true, 0, 0, 0, 280}, NeedleCase{"-50", true, 0, 0, 0, 280},
        NeedleCase{"1000", false, 3000, 8000, 0, 60}, NeedleCase{"200", false, 0, 0, 0, 60},
        NeedleCase{"-50", false, 0, 0, 0, 60}));

TEST_F(Oil, NeedlesUseTheExactFactors) {
  load_state("500", "0");
  bench.set(TOKEN_OIL_PRESSURE, 1234.5);
  bench.set(TOKEN_OIL_TEMPERATURE, 4321.5);
  oil.update();
  // Compared without tolerance: dividing by 600 instead of multiplying by this factor could differ
  // in the last bit.
  EXPECT_EQ(pressure(), 1234.5 * 0.0016666666666666668 + 55.0);
  EXPECT_EQ(temperature(), 4321.5 * 0.0125 + 100.0);
}

TEST_F(Oil, NeedlesTurnSlowest) {
  EXPECT_EQ(reinterpret_cast<const NEEDLE*>(oil.element(1).record)->turn_rate_limit, 1u);
  EXPECT_EQ(reinterpret_cast<const NEEDLE*>(oil.element(2).record)->turn_rate_limit, 1u);
}

TEST_F(Oil, TenthTemperatureUpdateSendsTheStartUpPairOnce) {
  for (int call = 1; call <= 30; ++call) {
    // Clearing before every update ties the events to a single call, so a pair sent early, late or
    // twice is caught.
    bench.clear_log();
    oil.update();
    if (call == 10)
      EXPECT_EQ(bench.key_events(), (std::vector<bench::host::KeyEvent>{{EVENT_NAV_IDENT_OFF, 0}, {EVENT_DME_IDENT_OFF, 0}}));
    else
      EXPECT_TRUE(bench.key_events().empty()) << "call " << call;
  }
}

struct SoundCase {
  const char* oil;
  bool running;
  bool plays;
  friend void PrintTo(const SoundCase& c, std::ostream* os) { *os << "oil " << c.oil; }
};

class OilSound : public Oil, public ::testing::WithParamInterface<SoundCase> {};

// The engine state is set once through the rpm gauge, and after that the oil gauge alone updates.
// The oil thus stays the same over the five updates, and each of them must play the sound again.
TEST_P(OilSound, PlaysOnEveryUpdateJustBelow100) {
  load_state(GetParam().oil, "0");
  engine(GetParam().running);
  bench.set(TOKEN_ENGINE_RUNNING, 0);
  bench.clear_log();
  update(oil, 5);
  const auto sounds = bench.sounds();
  if (GetParam().plays) {
    EXPECT_EQ(sounds, std::vector<std::string>(5, out_of_oil));
    for (const auto& e : bench.log())
      if (e.kind == bench::host::LogEntry::Kind::sound) {
        EXPECT_EQ(e.value, 0x20001u);
      }
  } else {
    EXPECT_TRUE(sounds.empty());
  }
}

// Both ends are excluded: 99.9 and 100 are silent, 99.9001 and 99.9999 sound. Far below the band,
// at 50, it is silent too.
INSTANTIATE_TEST_SUITE_P(Quantities, OilSound,
                         ::testing::Values(SoundCase{"99.95", false, true}, SoundCase{"99.95", true, true},
                                           SoundCase{"99.9001", false, true}, SoundCase{"99.9999", false, true},
                                           SoundCase{"99.9", false, false}, SoundCase{"100", false, false},
                                           SoundCase{"200", true, false}, SoundCase{"50", true, false}));

TEST_F(Oil, SoundFollowsTheOilAsItIsUsed) {
  load_state("100.0006", "0");
  bench.set(TOKEN_ENGINE_RUNNING, 1);
  // Uses just enough oil to cross 100 from above, so the sound must follow the present amount and
  // not the loaded one.
  rpm.update();  // 99.99983
  bench.clear_log();
  oil.update();
  EXPECT_EQ(bench.sounds().size(), 1u);
}

struct ClickCase {
  bool running;
  double gate;
  bool opens;
  friend void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << (c.running ? "running" : "stopped") << " gate " << c.gate;
  }
};

class OilClick : public Oil, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(OilClick, OpensTheServiceWindowOnlyWithTheEngineStopped) {
  const auto& c = GetParam();
  load_state("612.9", "0");
  auto& level = bench.place("oil_level");
  engine(c.running);
  bench.set(TOKEN_PARKED_SECONDS, c.gate);
  EXPECT_EQ(oil.click(256, 256), 0);
  // A click on the gauge toggles one window either way: the service window if it may open,
  // otherwise the gauge's own.
  EXPECT_EQ(bench.toggles(), std::vector<uint32_t>{c.opens ? WINDOW_OIL_SERVICE : WINDOW_OIL_GAUGE});
  level.click(270, 80);  // pull the dipstick
  level.update();
  // The load staged 612 already; the bottle then proves whether the click restaged.
  level.click(80, 480);
  oil.click(256, 256);
  level.update();
  // The bottle has staged 1000, which shows as 10. A click that opens the service window stages
  // the present 612 again and brings back 6; one that does not leaves the 10.
  EXPECT_EQ(level.element(2).value, c.opens ? 6.0 : 10.0);
}

// The parked time must be above 10: 10.5 opens the window and 10 itself does not. A running engine
// keeps it shut however long the time.
INSTANTIATE_TEST_SUITE_P(Cases, OilClick,
                         ::testing::Values(ClickCase{false, 11, true}, ClickCase{false, 10.5, true},
                                           ClickCase{false, 10, false}, ClickCase{false, 0, false},
                                           ClickCase{true, 11, false}, ClickCase{true, 100, false}));

TEST_F(Oil, ClicksOutsideTheCentralSquareDoNothing) {
  engine(false);
  // Engine stopped and parked long enough, so a hit would toggle the service window; an empty list
  // can then only mean that both clicks missed.
  bench.set(TOKEN_PARKED_SECONDS, 50);
  oil.click(127, 256);
  oil.click(384, 384);
  EXPECT_TRUE(bench.toggles().empty());
}

// Works the service window on two separate amounts: the engine's oil, and a staged whole number
// that the dipstick shows. The load, the click that opens the window and the bottle set the staged
// one, and OK copies it to the engine. saved_oil() reveals the engine's amount, dipstick() the
// staged one.
class OilLevel : public Oil {
 protected:
  bench::host::Gauge& level = bench.place("oil_level");

  // A service visit opened on `oil_text`.
  void open(const char* oil_text) {
    // Ten hours, so that the later save is not held back by the limit of 5.
    load_state(oil_text, "10");
    engine(false);
    bench.set(TOKEN_PARKED_SECONDS, 50);
    oil.click(256, 256);
  }
  void pull() { level.click(270, 80); }
  void push() { level.click(200, 85); }
  void ok() { level.click(690, 565); }
  void cancel() { level.click(580, 565); }
  void bottle() { level.click(80, 480); }
  double view() {
    level.update();
    return level.element(1).value;
  }
  double dipstick() {
    level.update();
    return level.element(2).value;
  }
  // The oil as the next save writes it; the heater has had 10 updates.
  std::optional<std::string> saved_oil() {
    // Looks the heater up among the placed gauges, as open() does not keep it. The 290 updates end
    // on call 300, the first save, so this works once per test: another 290 would end on call 590,
    // where none is due.
    for (const auto& g : bench.placed())
      if (g->name() == "heater") update(*g, 290);
    return engine_testing::read_text(engine_testing::oil_file);
  }
};

struct BandCase {
  const char* oil;
  double image;
  friend void PrintTo(const BandCase& c, std::ostream* os) { *os << "oil " << c.oil; }
};

class OilLevelBands : public OilLevel, public ::testing::WithParamInterface<BandCase> {};

TEST_P(OilLevelBands, DipstickShowsTheStagedAmount) {
  open(GetParam().oil);
  EXPECT_EQ(dipstick(), 0.0) << "dipstick in";
  pull();
  EXPECT_EQ(dipstick(), GetParam().image);
}

// Image n starts at 100 * n - 49 and ends at 100 * n + 50, so 551 to 650 shows 6. The staged
// amount is whole, which is why 50.9 counts as 50 and still shows 0. Above 950 the image stays at
// 10, and negative amounts show 0.
INSTANTIATE_TEST_SUITE_P(
    Bands, OilLevelBands,
    ::testing::Values(BandCase{"0", 0}, BandCase{"50", 0}, BandCase{"50.9", 0}, BandCase{"51", 1},
                      BandCase{"150", 1}, BandCase{"151", 2}, BandCase{"250", 2}, BandCase{"251", 3},
                      BandCase{"350", 3}, BandCase{"351", 4}, BandCase{"450", 4}, BandCase{"451", 5},
                      BandCase{"550", 5}, BandCase{"551", 6}, BandCase{"650", 6}, BandCase{"651", 7},
                      BandCase{"750", 7}, BandCase{"751", 8}, BandCase{"850", 8}, BandCase{"851", 9},
                      BandCase{"950", 9}, BandCase{"951", 10}, BandCase{"1000", 10}, BandCase{"5000", 10},
                      BandCase{"-1", 0}, BandCase{"-250.7", 0}));

TEST_F(OilLevel, DipstickPullsAndPushesOnlyFromTheOtherState) {
  open("612");
  EXPECT_EQ(view(), 0.0);
  push();
  EXPECT_EQ(view(), 0.0) << "push while in";
  pull();
  EXPECT_EQ(view(), 1.0);
  pull();
  EXPECT_EQ(view(), 1.0) << "pull while out";
  push();
  EXPECT_EQ(view(), 0.0);
  EXPECT_TRUE(bench.key_events().empty());
}

TEST_F(OilLevel, DipstickStaysOutWhenTheWindowIsClosedAndReopened) {
  open("612");
  pull();
  cancel();
  oil.click(256, 256);
  // The dipstick's state belongs to the module and not to the visit, so neither closing nor
  // reopening the window pushes it back in.
  EXPECT_EQ(view(), 1.0);
}

TEST_F(OilLevel, OkCommitsTheWholeStagedAmount) {
  open("612.9");
  ok();
  // One toggle from opening and one from OK, which closes the window again.
  EXPECT_EQ(bench.toggles(), (std::vector<uint32_t>{WINDOW_OIL_SERVICE, WINDOW_OIL_SERVICE}));
  EXPECT_FALSE(bench.shown(WINDOW_OIL_SERVICE));
  // The fraction is lost when the amount is staged, so OK turns 612.9 into 612.
  EXPECT_EQ(saved_oil(), "612");
}

TEST_F(OilLevel, BottleStagesAFullSumpAndOkCommitsIt) {
  open("120.5");
  pull();
  bottle();
  EXPECT_EQ(dipstick(), 10.0);
  EXPECT_TRUE(bench.toggles().size() == 1) << "the bottle toggles nothing";
  ok();
  // OK writes the staged 1000 over the engine's 120.5, so the bottle fills up to a fixed amount
  // and does not add to what is there.
  EXPECT_EQ(saved_oil(), "1000");
}

TEST_F(OilLevel, CancelChangesNothing) {
  open("120.5");
  pull();
  bottle();
  cancel();
  EXPECT_EQ(bench.toggles(), (std::vector<uint32_t>{WINDOW_OIL_SERVICE, WINDOW_OIL_SERVICE}));
  EXPECT_EQ(dipstick(), 10.0) << "the staged amount stays";
  // The fraction proves that nothing was copied: staging had already cut the amount to 120 before
  // the bottle replaced it.
  EXPECT_EQ(saved_oil(), "120.5");
}

// Consumption has no floor: a negative amount is staged truncated, shows the
// empty dipstick and comes back whole.
TEST_F(OilLevel, NegativeOilIsStagedTruncatedAndWrittenBack) {
  open("-1.7");
  pull();
  EXPECT_EQ(dipstick(), 0.0);
  ok();
  // Cut toward zero: -1.7 becomes -1, where rounding down would give -2.
  EXPECT_EQ(saved_oil(), "-1");
}

TEST_F(OilLevel, HandlersReturnZeroAndBoxesMissNothingBetween) {
  open("612");
  // Goes through the areas by index, so a box added later is covered as well.
  for (std::size_t i = 0; i < level.areas().size(); ++i) EXPECT_EQ(level.click_area(i), 0) << "area " << i;
  // The clicks above toggle windows and so fill the log, which must be empty before the click
  // between the boxes is judged.
  bench.clear_log();
  level.click(400, 300);
  EXPECT_TRUE(bench.log().empty());
}

}  // namespace
