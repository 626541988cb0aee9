// The coverage of a flight: what a short flight through two instruments
// clicks, changes and fails, and what it leaves alone.
#include "bench/check/coverage.h"

#include <gtest/gtest.h>

#include "bench/sim/flight.h"
#include "host_ids.h"
#include "tests/check/check_support.h"

namespace {

using namespace check_support;

// Lets a flight run without drawing: the setters and snapshot do nothing, and contact_sheet writes
// no file but hands back the path it was given, as its return type needs one.
class NoCamera : public bench::sim::Camera {
 public:
  void set_lighting(const std::string&) override {}
  void set_tuning_selection(int) override {}
  void snapshot(const bench::sim::CockpitWindow*, const fs::path&) override {}
  fs::path contact_sheet(const std::vector<bench::sim::Snapshot>&, const std::string&, const fs::path& file) override {
    return file;
  }
};

// The two windows share asi, so four placements come to three gauges. Window01 starts hidden and
// the flight below never opens it, which leaves alt without an update, while asi is still updated
// through Window00.
const char* const PANEL =
    "[Window00]\nident=MAIN_PANEL\nvisible=1\nsize_mm=600,300\n"
    "gauge00=zeffosmall!asi, 0,0,256,256\n"
    "gauge01=zeffosmall!vsi, 300,0,256,256\n"
    "[Window01]\nident=4000\nvisible=0\nsize_mm=300,300\n"
    "gauge00=zeffosmall!asi, 0,0,300,300\n"
    "gauge01=zeffosmall!alt, 0,0,300,300\n";

class CoverageOfAFlight : public ::testing::Test {
 protected:
  TempDir dir;
  bench::host::Bench bench;
  bench::sim::Aircraft aircraft{bench};
  // Empty until SetUp has written panel.cfg, which the cockpit is built from. Being declared after
  // bench and aircraft, it is destroyed before them.
  std::optional<bench::sim::Cockpit> cockpit;
  NoCamera camera;
  void SetUp() override {
    write_file(dir / "panel.cfg", PANEL);
    cockpit.emplace(bench, bench::sim::read_panel_config(dir / "panel.cfg"), std::vector<fs::path>{MODULE_DIR});
  }
  // Looks a gauge up by its full module!gauge name and throws when the report lacks it, which
  // fails the test. The reference points into `all`, so the caller must keep the report in a
  // variable.
  const bench::check::GaugeCoverage& of(const std::vector<bench::check::GaugeCoverage>& all, const std::string& g) {
    for (const auto& c : all)
      if (c.gauge == g) return c;
    throw std::out_of_range(g);
  }
};

TEST_F(CoverageOfAFlight, ReportsWhatTheFlightNeverDidPerGauge) {
  // Made before the flight because it watches through the bench's hooks: what happened earlier
  // would not be counted.
  bench::check::Coverage coverage(bench);
  bench::sim::Flight flight(*cockpit, aircraft, camera, dir.path(), dir.path());
  for (const char* line : {"run 2", "set airspeed 100", "run 20", "click asi 1", "run 2"}) flight.command(line, line);
  // Set on the bench directly, then given a second of flight so that the gauges update with it. It
  // is one of asi's two keys, which leaves 6 as the only one never set.
  bench.set_failure(FAILURE_KEY_PITOT_STATIC);
  flight.advance(1);

  const auto report = coverage.report();
  ASSERT_EQ(report.size(), 3u);  // asi counts once, though placed twice
  const auto& asi = of(report, "zeffosmall!asi");
  EXPECT_TRUE(asi.unclicked.empty());
  EXPECT_TRUE(asi.unchanged.empty());
  EXPECT_EQ(asi.unset, (std::vector<uint32_t>{6}));
  const auto& vsi = of(report, "zeffosmall!vsi");
  EXPECT_EQ(vsi.unclicked, (std::vector<std::string>{"1"}));
  EXPECT_EQ(vsi.unchanged, (std::vector<std::string>{"2 needle 530"}));
  EXPECT_EQ(vsi.unset, (std::vector<uint32_t>{19}));
  // In a window that never opened: never updated, nothing done.
  const auto& alt = of(report, "zeffosmall!alt");
  EXPECT_EQ(alt.updates, 0u);
  EXPECT_EQ(alt.unclicked.size(), 3u);
  EXPECT_EQ(alt.unchanged.size(), 4u);
  EXPECT_EQ(alt.unset, (std::vector<uint32_t>{3, 7}));

  const std::string text = coverage.text();
  EXPECT_NE(
      text.find("  zeffosmall!asi: its area clicked; its element changed; failure keys never set: 6 (1 of 2 keys)\n"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("  zeffosmall!alt (never updated): areas never clicked: 1, 2, 3 (3 of 3 areas); elements never "
                      "changed: 2 moving image "
                      "230, 3 needle 221, 4 needle 222, 5 needle 223 (4 of 4 elements); failure keys never set: 3, 7 "
                      "(2 of 2 keys)\n"),
            std::string::npos)
      << text;
}

// The radio's two frequency windows: a tuned or swapped frequency is a
// text of the same size with other bytes, and a text changed and changed
// back has still changed.
TEST(Coverage, CountsATextAsChangedByItsBytesAgainstTheFirstOne) {
  bench::host::Bench bench;
  bench.load(ZEFFOSMALL_MODULE);
  bench::host::Gauge& com = bench.place("com");
  bench::check::Coverage coverage(bench);
  // Reads the report afresh at each call. Entry 0 is com, the only gauge placed, and its elements
  // other than strings are left out.
  const auto unchanged_strings = [&] {
    std::vector<std::string> strings;
    const auto report = coverage.report();
    for (const std::string& e : report.at(0).unchanged)
      if (e.find("string") != std::string::npos) strings.push_back(e);
    return strings;
  };
  const auto texts = [&] {
    std::vector<std::string> t;
    for (const auto& e : com.elements())
      if (e.kind == ELEMENT_STRING) t.push_back(e.text);
    return t;
  };
  for (int i = 0; i < 3; ++i) com.update();
  const std::vector<std::string> first = texts(), both = unchanged_strings();
  ASSERT_EQ(both.size(), 2u);

  com.click_area(4);  // a megahertz up: the standby window
  com.update();
  // Holds the premise of the test: the texts keep their sizes while their bytes differ, so
  // comparing lengths alone would miss the change.
  ASSERT_EQ(texts()[0].size(), first[0].size());
  ASSERT_EQ(texts()[1].size(), first[1].size());
  ASSERT_NE(texts(), first);
  ASSERT_EQ(unchanged_strings().size(), 1u);

  com.click_area(7);  // swapped, and back: the active window as it was
  com.update();
  com.click_area(7);
  com.update();
  EXPECT_TRUE(unchanged_strings().empty());
  // Three updates at the start, one after the megahertz click and one after each of the two swaps:
  // 3 + 1 + 2 = 6.
  EXPECT_EQ(coverage.report().at(0).updates, 6u);
}

// The inner block ends the coverage while the bench lives on. The update afterwards would call
// into a destroyed object if a hook were still set.
TEST_F(CoverageOfAFlight, StopsWatchingWhenGone) {
  { bench::check::Coverage coverage(bench); }
  EXPECT_FALSE(bench.on_gauge_update);
  EXPECT_FALSE(bench.on_press);
  cockpit->update();
}

}  // namespace
