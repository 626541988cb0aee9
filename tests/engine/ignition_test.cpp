// Ignition key: the picture follows the host's key position; each half sends the
// event for the key's position, gated by the starter switch at start.
#include <gtest/gtest.h>

#include "host_ids.h"
#include "tests/support/bench_fixture.h"

namespace {

using testing_support::ZeffoSmall;

const char* const switch_sound = "Quillfen\\sounds\\lightswitch.wav";

// Sets the key position through the host variable, clicks one fixed point in either half and
// judges the outcome by the bench's log. key_events() tells what was sent, while actions() also
// keeps the order between a sound and its event.
class Ignition : public ZeffoSmall {
 protected:
  bench::host::Gauge& key = bench.place("ignition");

  std::optional<int32_t> left() { return key.click(60, 140); }
  std::optional<int32_t> right() { return key.click(200, 140); }
  // Flips the starter switch off on the right side panel; false while the
  // module has no such panel.
  bool starter_off() {
    // Lets the caller skip its test instead of failing in a module without the panel.
    if (module.gauge("right") == nullptr) return false;
    bench.place("right").click(830, 260);
    // Drops whatever the flip itself logged, so that the key's own events and sounds can be
    // counted from zero.
    bench.clear_log();
    return true;
  }
  // What the modules did, without the bench's own element-list calls.
  std::vector<bench::host::LogEntry> actions() const {
    std::vector<bench::host::LogEntry> out;
    for (const auto& e : bench.log())
      if (e.kind != bench::host::LogEntry::Kind::element_list) out.push_back(e);
    return out;
  }
};

TEST_F(Ignition, IconFollowsTheKeyPosition) {
  struct Case {
    double host;
    double icon;
  };
  // Positions outside 0 to 4 show icon 3, negative ones included. A fraction is cut off, so 2.7
  // shows icon 2.
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 4}, Case{5, 3}, Case{-1, 3},
                       Case{100, 3}, Case{-2147483648.0, 3}, Case{2.7, 2}}) {
    bench.set(TOKEN_IGNITION_KEY, c.host);
    key.update();
    EXPECT_EQ(key.element(1).value, c.icon) << "position " << c.host;
  }
}

struct EventCase {
  double position;
  bool right_half;
  uint32_t event;
  friend void PrintTo(const EventCase& c, std::ostream* os) {
    *os << (c.right_half ? "right" : "left") << " at " << c.position;
  }
};

class IgnitionEvents : public Ignition, public ::testing::WithParamInterface<EventCase> {};

TEST_P(IgnitionEvents, OneEventPerClickByPosition) {
  const auto& c = GetParam();
  bench.set(TOKEN_IGNITION_KEY, c.position);
  // The handler's result is 1, and the list below must hold exactly one event, so a click that
  // sends two would fail.
  EXPECT_EQ(c.right_half ? right() : left(), 1);
  EXPECT_EQ(bench.key_events(), (std::vector<bench::host::KeyEvent>{{c.event, 0}}));
}

// The right half sends the start event at 3 and again at 4, where the key already stands at start.
// Positions outside 0 to 4 send the left-magneto event from both halves.
INSTANTIATE_TEST_SUITE_P(
    Table, IgnitionEvents,
    ::testing::Values(EventCase{0, false, EVENT_MAGNETO_OFF}, EventCase{1, false, EVENT_MAGNETO_DECREASE},
                      EventCase{2, false, EVENT_MAGNETO_LEFT_TO_RIGHT}, EventCase{3, false, EVENT_MAGNETO_RIGHT},
                      EventCase{4, false, EVENT_MAGNETO_LEFT}, EventCase{5, false, EVENT_MAGNETO_LEFT},
                      EventCase{-1, false, EVENT_MAGNETO_LEFT}, EventCase{0, true, EVENT_MAGNETO_RIGHT},
                      EventCase{1, true, EVENT_MAGNETO_LEFT}, EventCase{2, true, EVENT_MAGNETO_BOTH},
                      EventCase{3, true, EVENT_MAGNETO_START}, EventCase{4, true, EVENT_MAGNETO_START},
                      EventCase{5, true, EVENT_MAGNETO_LEFT}, EventCase{-7, true, EVENT_MAGNETO_LEFT}));

#if !defined(_WIN32)
struct SoundCase {
  double position;
  bool right_half;
  bool sound;
  friend void PrintTo(const SoundCase& c, std::ostream* os) {
    *os << (c.right_half ? "right" : "left") << " at " << c.position;
  }
};

class IgnitionSound : public Ignition, public ::testing::WithParamInterface<SoundCase> {};

// The sound comes before the event in every case that plays it.
TEST_P(IgnitionSound, PlaysTheSwitchSoundBeforeTheEvent) {
  const auto& c = GetParam();
  bench.set(TOKEN_IGNITION_KEY, c.position);
  c.right_half ? right() : left();
  // Taken as one list, because the order of sound and event matters here as much as their number.
  const auto log = actions();
  if (c.sound) {
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].kind, bench::host::LogEntry::Kind::sound);
    EXPECT_EQ(log[0].text, switch_sound);
    EXPECT_EQ(log[0].value, 0x20001u);
    EXPECT_EQ(log[1].kind, bench::host::LogEntry::Kind::key_event);
  } else {
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].kind, bench::host::LogEntry::Kind::key_event);
  }
}

// The right half at 4 is the one silent case. Position 9 is out of range and still sounds in both
// halves.
INSTANTIATE_TEST_SUITE_P(Table, IgnitionSound,
                         ::testing::Values(SoundCase{0, false, true}, SoundCase{3, false, true},
                                           SoundCase{4, false, true}, SoundCase{9, false, true},
                                           SoundCase{0, true, true}, SoundCase{3, true, true},
                                           SoundCase{4, true, false}, SoundCase{9, true, true}));

TEST_F(Ignition, HeldAtStartTheKeyCranksSilently) {
  bench.set(TOKEN_IGNITION_KEY, 4);
  key.hold(200, 140, 5);
  // Six events for a hold of 5: the press itself and five repeats.
  EXPECT_EQ(bench.key_events(), (std::vector<bench::host::KeyEvent>(6, {EVENT_MAGNETO_START, 0})));
  EXPECT_TRUE(bench.sounds().empty());
}

TEST_F(Ignition, HeldLeftHalfRepeatsWithASoundEachTime) {
  bench.set(TOKEN_IGNITION_KEY, 2);
  key.hold(60, 140, 3);
  // The press and three repeats make four events, and unlike cranking at start each of them has
  // its sound.
  EXPECT_EQ(bench.key_events(), (std::vector<bench::host::KeyEvent>(4, {EVENT_MAGNETO_LEFT_TO_RIGHT, 0})));
  EXPECT_EQ(bench.sounds().size(), 4u);
}
#endif

struct StarterCase {
  double position;
  uint32_t event;
  bool sound;
  friend void PrintTo(const StarterCase& c, std::ostream* os) { *os << "at " << c.position; }
};

class IgnitionStarterOff : public Ignition, public ::testing::WithParamInterface<StarterCase> {};

// With the switch off, the start event must give way to another event; the click is still handled
// and still sends one.
TEST_P(IgnitionStarterOff, RightHalfSendsNoStartEvent) {
  if (!starter_off()) GTEST_SKIP() << "no right side panel in this module";
  const auto& c = GetParam();
  bench.set(TOKEN_IGNITION_KEY, c.position);
  EXPECT_EQ(right(), 1);
  EXPECT_EQ(bench.key_events(), (std::vector<bench::host::KeyEvent>{{c.event, 0}}));
#if !defined(_WIN32)
  EXPECT_EQ(bench.sounds().size(), c.sound ? 1u : 0u);
#endif
  // The right half's event must go first, or the count for the left half would include it.
  bench.clear_log();
  EXPECT_EQ(left(), 1);
  EXPECT_EQ(bench.key_events().size(), 1u) << "the left half ignores the switch";
}

// Positions 3 and 4 now send the left-magneto event, while 0 to 2 send the same as with the switch
// on. Position 4 also regains its sound, since nothing is cranked.
INSTANTIATE_TEST_SUITE_P(
    Table, IgnitionStarterOff,
    ::testing::Values(StarterCase{0, EVENT_MAGNETO_RIGHT, true}, StarterCase{1, EVENT_MAGNETO_LEFT, true},
                      StarterCase{2, EVENT_MAGNETO_BOTH, true}, StarterCase{3, EVENT_MAGNETO_LEFT, true},
                      StarterCase{4, EVENT_MAGNETO_LEFT, true}, StarterCase{6, EVENT_MAGNETO_LEFT, true}));

TEST_F(Ignition, ClickReadsThePositionTheHostReportsAtThatMoment) {
  bench.set(TOKEN_IGNITION_KEY, 0);
  key.update();
  bench.set(TOKEN_IGNITION_KEY, 2);  // the picture still shows 0
  // At 2 the right half sends the event for both magnetos; had the click used the 0 from the last
  // update, it would have sent the one for the right magneto.
  right();
  EXPECT_EQ(bench.key_events(), (std::vector<bench::host::KeyEvent>{{EVENT_MAGNETO_BOTH, 0}}));
}

}  // namespace
