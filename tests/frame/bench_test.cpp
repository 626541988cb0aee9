// The bench's own host behaviour: placement, variables, failures, clicks, log.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "host_ids.h"
#include "tests/support/bench_fixture.h"

namespace {

using testing_support::ZeffoSmall;

TEST_F(ZeffoSmall, PlacingAtAnotherSizeScalesTheMouseBoxes) {
  auto& asi = bench.place("asi", bench::host::Size{256, 256});
  ASSERT_EQ(asi.areas().size(), 1u);
  const auto box = asi.areas()[0].box;
  EXPECT_EQ(box.x, 64);
  EXPECT_EQ(box.y, 64);
  EXPECT_EQ(box.w, 128);
  EXPECT_EQ(box.h, 128);
  EXPECT_EQ(asi.header().mouse_rect[1].x, 64) << "the copy, not the module's record";
  EXPECT_EQ(asi.original().mouse_rect[1].x, 128);
  asi.click(64, 64);
  asi.click(63, 100);
  EXPECT_EQ(bench.toggles(), std::vector<uint32_t>{WINDOW_AIRSPEED});
}

// Every key event, toggle and sound names what caused it: the area (its
// event id or its handler), the gauge updating, or the caller's own name.
TEST_F(ZeffoSmall, EveryLoggedCallNamesItsSender) {
  auto& asi = bench.place("asi");
  auto& com = bench.place("com");
  asi.click_area(0);
  com.click_area(0);
  {
    const bench::host::Bench::Sending menu(bench, "menu");
    bench.key_event(65707, 0, false);
    asi.click_area(0);  // a gauge at work names itself over the caller
    bench.key_event(65708, 0, false);
  }
  bench.key_event(65709, 0, false);
  std::vector<std::string> senders;
  for (const auto& e : bench.log())
    if (e.kind != bench::host::LogEntry::Kind::element_list) senders.push_back(e.sender);
  EXPECT_EQ(senders, (std::vector<std::string>{"asi area 1.1 (click 1) handler", "com area 1.1 (click 1) handler",
                                               "menu", "asi area 1.1 (click 1) handler", "menu", ""}));
  EXPECT_EQ(com.area_label(com.areas().size() - 1), "com area 1.8 (click 8)");
}

// The modules pass a few roots in turn; each element-list call names the
// gauge of the root it passed, and the bench's numbers are equal exactly
// where the operation and gauge are, for a trace to compare by.
TEST_F(ZeffoSmall, ElementListCallsNameTheirRootInTurnAndNumberThem) {
  bench.load(testing_support::zeffovc_module);
  bench.load(testing_support::standin_module);
  std::vector<bench::host::Gauge*> gauges = {&bench.place("asi"), &bench.place("fuelright"), &bench.place("attitude"),
                                             &bench.place("com"), &bench.place("turn_coordinator")};
  std::vector<bench::host::LogEntry> seen;
  bench.on_log = [&](const bench::host::LogEntry& e) {
    if (e.kind == bench::host::LogEntry::Kind::element_list) seen.push_back(e);
  };
  for (int round = 0; round < 3; ++round)
    for (auto* g : gauges) g->update();
  gauges[1]->generate(5);
  bench.on_log = nullptr;  // the kill routines call in as the bench goes
  std::vector<std::string> names;
  for (std::size_t i = 0; i < 5; ++i) names.push_back(seen[i].text + " " + seen[i].gauge);
  EXPECT_EQ(names, (std::vector<std::string>{"update alt", "update fuelleft", "update attitude", "update alt",
                                             "update turn_coordinator"}));
  ASSERT_EQ(seen.size(), 16u);
  EXPECT_EQ(seen.back().text + " " + seen.back().gauge + " " + std::to_string(seen.back().id), "generate fuelleft 5");
  for (const auto& a : seen)
    for (const auto& b : seen) {
      EXPECT_NE(a.list_key, 0u);
      EXPECT_EQ(a.list_key == b.list_key, a.text == b.text && a.gauge == b.gauge) << a.text << " " << a.gauge << " against "
                                                                                   << b.text << " " << b.gauge;
    }
}

// Many gauges at once are updated as one at a time would be, however many:
// each once, in the order given (past a few dozen the bench reads ahead).
TEST_F(ZeffoSmall, UpdatingGaugesTogetherUpdatesEachOnceInOrder) {
  for (const std::size_t copies : {1u, 4u, 7u}) {
    SCOPED_TRACE(copies);
    std::vector<bench::host::Gauge*> gauges;
    for (std::size_t c = 0; c < copies; ++c)
      for (GAUGEHDR* g : module.gauges()) gauges.push_back(&bench.place(g->name));
    std::vector<const bench::host::Gauge*> order;
    bench.on_gauge_update = [&](const bench::host::Gauge& g) { order.push_back(&g); };
    for (int round = 1; round <= 2; ++round) {
      order.clear();
      bench::host::Gauge::update_all(gauges);
      EXPECT_TRUE(std::equal(order.begin(), order.end(), gauges.begin(), gauges.end()));
      for (const auto* g : gauges)
        for (const auto& e : g->elements()) ASSERT_EQ(e.updates, round) << g->name();
    }
    bench.on_gauge_update = nullptr;
    for (auto* g : gauges) bench.remove(*g);
  }
}

TEST_F(ZeffoSmall, UnknownGaugeNameIsRefused) { EXPECT_THROW(bench.place("no_such_gauge"), std::invalid_argument); }

TEST_F(ZeffoSmall, WindowsToggleAndTheLogKeepsTheShownSet) {
  auto& asi = bench.place("asi");
  auto& vsi = bench.place("vsi");
  asi.click(256, 256);
  vsi.click(256, 256);
  asi.click(256, 256);
  EXPECT_FALSE(bench.shown(WINDOW_AIRSPEED));
  EXPECT_TRUE(bench.shown(WINDOW_VERTICAL_SPEED));
  std::vector<std::vector<uint32_t>> sets;
  for (const auto& e : bench.log())
    if (e.kind == bench::host::LogEntry::Kind::window_toggle) sets.push_back(e.windows);
  EXPECT_EQ(sets, (std::vector<std::vector<uint32_t>>{
                      {WINDOW_AIRSPEED}, {WINDOW_AIRSPEED, WINDOW_VERTICAL_SPEED}, {WINDOW_VERTICAL_SPEED}}));
}

// Action 1 keeps the last reading while the failure lasts.
TEST_F(ZeffoSmall, FailureActionOneFreezesTheReading) {
  auto& asi = bench.place("asi");
  bench.set(TOKEN_AIRSPEED, 50);
  asi.update();
  bench.set_failure(FAILURE_KEY_AIRSPEED_INDICATOR);
  bench.set(TOKEN_AIRSPEED, 100);
  asi.update();
  EXPECT_EQ(asi.element(1).value, 50.0);
  bench.set_failure(FAILURE_KEY_VERTICAL_SPEED_INDICATOR);  // the vsi's own key does nothing here
  bench.set_failure(FAILURE_KEY_AIRSPEED_INDICATOR, false);
  asi.update();
  EXPECT_EQ(asi.element(1).value, 100.0);
  bench.set_failure(FAILURE_KEY_PITOT_STATIC);  // shared by the pitot-static instruments
  bench.set(TOKEN_AIRSPEED, 20);
  asi.update();
  EXPECT_EQ(asi.element(1).value, 100.0);
}

TEST_F(ZeffoSmall, ElementsWithoutFailureListsIgnoreFailures) {
  auto& asi = bench.place("asi");
  bench.set_failure(FAILURE_KEY_PITOT_STATIC);
  asi.update();
  EXPECT_TRUE(asi.element(0).drawn);
  EXPECT_EQ(asi.element(0).failure_action, 0);
  EXPECT_EQ(asi.element(1).failure_action, 1);
}

// Whether any failure is set is asked for every element of every update;
// a failure reaches the elements and leaves them again however it is set.
TEST_F(ZeffoSmall, FailuresReachTheElementsHoweverTheyAreSet) {
  auto& asi = bench.place("asi");
  const bench::host::Bench::Saved intact = bench.save();
  bench.set_failure(FAILURE_KEY_AIRSPEED_INDICATOR);
  const bench::host::Bench::Saved failed = bench.save();
  bench.set_failure(FAILURE_KEY_AIRSPEED_INDICATOR, false);
  const struct {
    const char* how;
    std::function<void(bool)> set;
  } ways[] = {
      {"by hand", [&](bool on) { bench.set_failure(FAILURE_KEY_AIRSPEED_INDICATOR, on); }},
      {"by the host's systems", [&](bool on) { bench.set_system_failure(FAILURE_KEY_AIRSPEED_INDICATOR, on); }},
      {"by going back to a moment", [&](bool on) { bench.restore(on ? failed : intact); }},
  };
  for (const auto& way : ways) {
    way.set(true);
    asi.update();
    EXPECT_EQ(asi.element(1).failure_action, 1) << way.how;
    way.set(false);
    asi.update();
    EXPECT_EQ(asi.element(1).failure_action, 0) << way.how;
  }
}

TEST(Bench, OnlyOneBenchIsTheHost) {
  bench::host::Bench b;
  EXPECT_THROW(bench::host::Bench(), std::logic_error);
}

// An integer host variable reaches the module as 32 bits whatever the
// double behind it: toward zero, NaN as 0, beyond the range its nearest end.
TEST(Bench, IntegerVariablesAreTruncatedAndSaturated) {
  bench::host::Bench b;
  const struct {
    double value;
    int32_t integer;
  } cases[] = {
      {2.9, 2},           {-2.9, -2},         {4660.0, 4660},        {std::nan(""), 0},
      {1e12, INT32_MAX},  {-1e12, INT32_MIN}, {2147483647.5, INT32_MAX}, {-2147483648.5, INT32_MIN},
  };
  for (const auto& c : cases) {
    b.set(TOKEN_NAV_FREQUENCY, c.value);
    MODULE_VAR var{.id = TOKEN_NAV_FREQUENCY, .reserved = 0, .value = {.number = 123.0}};
    b.fill(var);
    EXPECT_EQ(var.value.integer, c.integer) << c.value;
  }
}

}  // namespace
