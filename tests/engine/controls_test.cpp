// Heat, primer and mixture knobs.
#include <gtest/gtest.h>

#include <cmath>

#include "host_ids.h"
#include "tests/support/bench_fixture.h"

namespace {

using testing_support::ZeffoSmall;

// Places one gauge at a time on the fixture's bench, clicks or updates it, then checks the element
// values it shows and the key events it sends. Values set on the bench reach an element only
// through a later update, while clicks are checked through the log or the key-event list. The
// mixture tests also hold the rule that turns a pointer height into a lever value, for the
// full-size area, a scaled one and a missing header.
TEST_F(ZeffoSmall, HeaterClickIsTheAreasOwnEvent) {
  auto& heater = bench.place("heater");
  EXPECT_EQ(heater.click(100, 128), std::nullopt) << "no handler runs";
  heater.click(0, 0);
  heater.click(200, 255);
  std::size_t events = 0;
  for (const auto& e : bench.log()) {
    if (e.kind == bench::host::LogEntry::Kind::element_list) continue;
    ASSERT_EQ(e.kind, bench::host::LogEntry::Kind::key_event);
    EXPECT_EQ(e.id, EVENT_CABIN_HEAT_TOGGLE);
    EXPECT_EQ(e.value, 0u);
    EXPECT_TRUE(e.from_area);
    ++events;
  }
  EXPECT_EQ(events, 3u);
}

TEST_F(ZeffoSmall, HeaterKnobPassesHostVariable365On) {
  auto& heater = bench.place("heater");
  // The steps go down as well as up, so a knob that only counted upwards would fail.
  for (double v : {0.0, 1.0, 2.0, 0.0, 1.0}) {
    bench.set(TOKEN_CABIN_HEAT, v);
    heater.update();
    EXPECT_EQ(heater.element(1).value, v);
  }
}

TEST_F(ZeffoSmall, PrimerShowsPushedInUntilClicked) {
  auto& primer = bench.place("primer");
  bench.set(TOKEN_PRIMER, 1.0);  // not read
  for (int i = 0; i < 30; ++i) {
    primer.update();
    EXPECT_EQ(primer.element(1).value, 0.0) << "update " << i + 1;
  }
}

TEST_F(ZeffoSmall, PrimerClickPullsTheKnobOutFor17Updates) {
  auto& primer = bench.place("primer");
  primer.update();
  EXPECT_EQ(primer.click(118, 128), 0);
  EXPECT_EQ(bench.key_events(), (std::vector<bench::host::KeyEvent>{{EVENT_PRIMER, 0}}));
  // Updates 1 to 17 after the click show 1, and 18 to 20 show 0 again.
  for (int i = 1; i <= 20; ++i) {
    primer.update();
    EXPECT_EQ(primer.element(1).value, i <= 17 ? 1.0 : 0.0) << "update " << i;
  }
  // The knob going back in sends no event of its own.
  EXPECT_EQ(bench.key_events().size(), 1u);
}

TEST_F(ZeffoSmall, PrimerClickWhilePulledStartsThe17UpdatesAgain) {
  auto& primer = bench.place("primer");
  primer.click(118, 128);
  // Ten of the 17 updates are used up here; without a restart the knob would go in after 7 more,
  // not 17.
  for (int i = 0; i < 10; ++i) primer.update();
  primer.click(118, 128);
  for (int i = 1; i <= 18; ++i) {
    primer.update();
    EXPECT_EQ(primer.element(1).value, i <= 17 ? 1.0 : 0.0) << "update " << i;
  }
  EXPECT_EQ(bench.key_events(), (std::vector<bench::host::KeyEvent>(2, {EVENT_PRIMER, 0})));
}

TEST_F(ZeffoSmall, MixtureSliderFollowsVariable130OnADiagonal) {
  auto& mixture = bench.place("mixture");
  bench.set(TOKEN_MIXTURE, 16384);
  mixture.update();
  EXPECT_NEAR(mixture.element(1).x, 65.99, 0.01);
  EXPECT_NEAR(mixture.element(1).y, -106.07, 0.01);
}

// A pointer height in the 473-high area and the value expected for it: (1 - y / 473) * 16384, cut
// towards zero. For y 100 that is 12920.16, so 12920; y 500 lies below the area and gives -935, as
// nothing clamps the result.
struct MixtureCase {
  int y;
  int32_t value;
  friend void PrintTo(const MixtureCase& c, std::ostream* os) { *os << "y " << c.y; }
};

// ZeffoSmall is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class MixtureClick : public ZeffoSmall, public ::testing::WithParamInterface<MixtureCase> {};

TEST_P(MixtureClick, SetsTheMixtureFromThePointersHeight) {
  auto& mixture = bench.place("mixture");
  // Points off the area reach the handler while a drag goes on.
  mixture.drag({{200, 200}, {200, GetParam().y}});
  const auto events = bench.key_events();
  // One event for each point of the drag; the second belongs to the height under test.
  ASSERT_EQ(events.size(), 2u);
  // The event carries an unsigned value, so a negative setting is compared in its wrapped form:
  // -935 becomes 4294966361.
  EXPECT_EQ(events[1], (bench::host::KeyEvent{EVENT_MIXTURE_SET, static_cast<uint32_t>(GetParam().value)}));
}

INSTANTIATE_TEST_SUITE_P(Heights, MixtureClick,
                         ::testing::Values(MixtureCase{0, 16384}, MixtureCase{473, 0}, MixtureCase{100, 12920},
                                           MixtureCase{236, 8209}, MixtureCase{-10, 16730}, MixtureCase{500, -935},
                                           MixtureCase{472, 34}));

TEST_F(ZeffoSmall, MixtureClickReturnsZero) {
  auto& mixture = bench.place("mixture");
  EXPECT_EQ(mixture.click(10, 100), 0);
  EXPECT_EQ(bench.key_events(), (std::vector<bench::host::KeyEvent>{{EVENT_MIXTURE_SET, 12920}}));
}

// Placed at another size, the host's header carries the scaled area, and the
// lever measures against it.
TEST_F(ZeffoSmall, MixtureMeasuresAgainstTheHostsHeader) {
  auto& mixture = bench.place("mixture", bench::host::Size{196, 235});
  const int h = mixture.header().mouse_rect[1].h;
  ASSERT_EQ(h, 236);  // 473 × 235 / 471
  for (int y : {0, 50, 118, 236}) {
    bench.clear_log();
    mixture.click(20, y);
    // The area covers heights 0 to h - 1, so the click at 236 lies just outside and its events are
    // not checked.
    if (y >= h) continue;
    // The same rule with the scaled height: y 118 of 236 is half way and gives 8192.
    const auto expected = static_cast<int32_t>((1.0 - static_cast<double>(y) / h) * 16384);
    EXPECT_EQ(bench.key_events(), (std::vector<bench::host::KeyEvent>{{EVENT_MIXTURE_SET, static_cast<uint32_t>(expected)}}))
        << y;
  }
}

TEST_F(ZeffoSmall, MixtureSendsNothingBeforeTheHostHandsOverItsHeader) {
  // With the callbacks off the click handler still runs and returns 0, but sends no event. Once
  // they are on, an update has to come before the click that sends 12920.
  bench.gauge_callbacks = false;
  auto& mixture = bench.place("mixture");
  EXPECT_EQ(mixture.click(10, 100), 0);
  EXPECT_TRUE(bench.key_events().empty());
  bench.gauge_callbacks = true;
  mixture.update();
  mixture.click(10, 100);
  EXPECT_EQ(bench.key_events(), (std::vector<bench::host::KeyEvent>{{EVENT_MIXTURE_SET, 12920}}));
}

}  // namespace
