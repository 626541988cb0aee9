// Navigation receiver, driven through the bench.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_ids.h"
#include "tests/support/bench_fixture.h"
#include "tests/support/records.h"

namespace {

using namespace testing_support;
using bench::host::KeyEvent;

// Positions in the gauge's element list, as RecordsMatchTheTables lays it out. The missing numbers
// 0, 1, 7 and 9 are static images, which these tests check only in that list. A new element in the
// gauge shifts the ones after it.
enum : std::size_t {
  FREQUENCY = 2,
  TO_FROM_FLAG = 3,
  GS_FLAG = 4,
  COURSE_NEEDLE = 5,
  GLIDESLOPE_NEEDLE = 6,
  CARD = 8,
  KNOB = 10,
};

// Clicks on the two halves of the top-right knob.
constexpr int KNOB_LEFT_X = 410, KNOB_RIGHT_X = 450, KNOB_Y = 30;

// Places one hsi gauge on the bench. Tests set host values, turn the knob by clicks, then call
// update before reading elements. Key events need no update: they are in the bench's log as soon
// as the click is made.
class Hsi : public testing_support::ZeffoSmall {
 protected:
  bench::host::Gauge& hsi = bench.place("hsi");

  // Plays a string of clicks from left to right, one step each: L goes down a position, and any
  // other character goes up. An empty string leaves the knob where it loaded.
  void knob(const std::string& clicks) {
    for (char c : clicks) hsi.click(c == 'L' ? KNOB_LEFT_X : KNOB_RIGHT_X, KNOB_Y);
  }
  // Host values that give readings other than those of a switched-off receiver, so a test can tell
  // live from blank. The avionics master must be exactly 1 here, or both flags would stay at 0.
  void set_live_host_values() {
    bench.set(TOKEN_NAV_FREQUENCY, 0x1080);
    bench.set(TOKEN_NAV_COURSE_DEVIATION, 40.0);
    bench.set(TOKEN_NAV_GLIDESLOPE, 70.0);
    bench.set(TOKEN_HEADING_RADIANS, 1.5);
    bench.set(TOKEN_NAV_TO_FROM, 1.0);
    bench.set(TOKEN_NAV_GLIDESLOPE_FLAG, 1.0);
    bench.set(TOKEN_AVIONICS_MASTER, 1.0);
  }
};

TEST_F(Hsi, StartsOnWithEveryReadingLive) {
  set_live_host_values();
  hsi.update();
  // Knob positions are 0 for off, 1 for on and 2 for ident. The gauge loads at 1.
  EXPECT_EQ(hsi.element(KNOB).value, 1.0);
  EXPECT_EQ(hsi.element(FREQUENCY).text, "110.80");
  EXPECT_EQ(hsi.element(FREQUENCY).value, 0x1080);
  // The course needle sits at 90 less a quarter of the deviation: 90 - 40 / 4 = 80.
  EXPECT_EQ(hsi.element(COURSE_NEEDLE).value, 80.0);
  // The glideslope needle is two sevenths of the host value: 70 * 2 / 7 = 20.
  EXPECT_DOUBLE_EQ(hsi.element(GLIDESLOPE_NEEDLE).value, 20.0);
  EXPECT_EQ(hsi.element(CARD).rotation, 1.5);
  EXPECT_EQ(hsi.element(TO_FROM_FLAG).value, 1.0);
  EXPECT_EQ(hsi.element(GS_FLAG).value, 1.0);
  EXPECT_TRUE(bench.key_events().empty());
}

// A click string with the position it must end in and the full event log it must leave.
struct KnobCase {
  std::string clicks;  // L and R on the knob's halves, from the position at load
  double position;
  std::vector<KeyEvent> events;
  friend void PrintTo(const KnobCase& c, std::ostream* os) { *os << "clicks " << c.clicks; }
};

class HsiKnob : public Hsi, public ::testing::WithParamInterface<KnobCase> {};

TEST_P(HsiKnob, MovesWithinItsThreePositionsAndSendsTheIdentPairs) {
  const auto& c = GetParam();
  knob(c.clicks);
  hsi.update();
  EXPECT_EQ(hsi.element(KNOB).value, c.position);
  EXPECT_EQ(bench.key_events(), c.events);
}

const KeyEvent ident_on_1{EVENT_NAV_IDENT_ON, 0}, ident_on_2{EVENT_DME_IDENT_ON, 0},
    ident_off_1{EVENT_NAV_IDENT_OFF, 0}, ident_off_2{EVENT_DME_IDENT_OFF, 0};

// Entering position 2 sends the two ident-on events, and leaving it sends the two ident-off
// events. Moves between 0 and 1 send nothing. Clicks against a stop neither move nor send, so
// "RRR" logs a single on pair, and "RLL" logs its off pair once, on the step from 2 to 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, HsiKnob,
    ::testing::Values(KnobCase{"", 1, {}}, KnobCase{"R", 2, {ident_on_1, ident_on_2}},
                      KnobCase{"RR", 2, {ident_on_1, ident_on_2}}, KnobCase{"RRR", 2, {ident_on_1, ident_on_2}},
                      KnobCase{"RL", 1, {ident_on_1, ident_on_2, ident_off_1, ident_off_2}},
                      KnobCase{"L", 0, {}}, KnobCase{"LL", 0, {}}, KnobCase{"LLR", 1, {}},
                      KnobCase{"LRR", 2, {ident_on_1, ident_on_2}},
                      KnobCase{"RLL", 0, {ident_on_1, ident_on_2, ident_off_1, ident_off_2}},
                      KnobCase{"RLR", 2, {ident_on_1, ident_on_2, ident_off_1, ident_off_2, ident_on_1, ident_on_2}}));

TEST_F(Hsi, KnobSendsItsEventsBeforeThePositionChanges) {
  std::vector<double> position_at_event;
  // The callback updates the gauge in the middle of a click and records the position shown for
  // each event.
  bench.on_key_event = [&](uint32_t, uint32_t) {
    hsi.update();
    position_at_event.push_back(hsi.element(KNOB).value);
  };
  knob("RL");
  // The on pair is seen from position 1 and the off pair from position 2, so both events of a pair
  // go out before the knob moves.
  EXPECT_EQ(position_at_event, (std::vector<double>{1, 1, 2, 2}));
}

TEST_F(Hsi, KnobRightHalfReachesPastItsParentAndRepeatsWhileHeld) {
  // The right half starts at 404 + 28 = 432 and is 56 wide, so 487 is its last column, while the
  // parent's box ends at 459.
  hsi.click(487, KNOB_Y);  // inside the right half, outside the parent's box
  hsi.update();
  EXPECT_EQ(hsi.element(KNOB).value, 2.0);
  // The press and 3 repeats make four steps down from position 2. The first sends the off pair,
  // the second reaches 0 and the last two push against the stop.
  hsi.hold(KNOB_LEFT_X, KNOB_Y, 3);
  hsi.update();
  EXPECT_EQ(hsi.element(KNOB).value, 0.0);
  EXPECT_EQ(bench.key_events(), (std::vector<KeyEvent>{ident_on_1, ident_on_2, ident_off_1, ident_off_2}));
}

TEST_F(Hsi, OffShowsNothingWhateverTheHostSays) {
  set_live_host_values();
  // A to/from value of -1 would show image 2 on a live gauge, which makes the 0 below and the 2
  // after switching on tell the two states apart.
  bench.set(TOKEN_NAV_TO_FROM, -1.0);
  knob("L");
  hsi.update();
  EXPECT_EQ(hsi.element(KNOB).value, 0.0);
  EXPECT_EQ(hsi.element(FREQUENCY).text, "");
  EXPECT_EQ(hsi.element(FREQUENCY).value, 0.0);
  // The off reading is 90, the same as a deviation of 0, and not 0: an element value of 0 would
  // stand for a deviation of 360.
  EXPECT_EQ(hsi.element(COURSE_NEEDLE).value, 90.0);
  EXPECT_EQ(hsi.element(GLIDESLOPE_NEEDLE).value, 0.0);
  EXPECT_EQ(hsi.element(CARD).rotation, 0.0);
  EXPECT_EQ(hsi.element(TO_FROM_FLAG).value, 0.0);
  EXPECT_EQ(hsi.element(GS_FLAG).value, 0.0);

  // One step up makes the readings live again from the host values still set on the bench; nothing
  // is set a second time.
  knob("R");
  hsi.update();
  EXPECT_EQ(hsi.element(FREQUENCY).text, "110.80");
  EXPECT_EQ(hsi.element(TO_FROM_FLAG).value, 2.0);
}

// Position 2 differs from position 1 in the ident events it sends, not in what is displayed.
TEST_F(Hsi, IdentPositionShowsTheSameAsOn) {
  set_live_host_values();
  knob("R");
  hsi.update();
  EXPECT_EQ(hsi.element(KNOB).value, 2.0);
  EXPECT_EQ(hsi.element(FREQUENCY).text, "110.80");
  EXPECT_EQ(hsi.element(COURSE_NEEDLE).value, 80.0);
  EXPECT_EQ(hsi.element(TO_FROM_FLAG).value, 1.0);
  EXPECT_EQ(hsi.element(GS_FLAG).value, 1.0);
}

// Host inputs in the first three fields, expected needle values in the last two. The card has no
// expected field because the heading must come through unchanged.
struct NeedleCase {
  double course, glideslope, heading;
  double course_needle, glideslope_needle;
};

TEST_F(Hsi, NeedlesAndCardFollowTheHostWhileOn) {
  // Worked rows: a deviation of 127 gives 90 - 31.75 = 58.25, and a glideslope of 119 gives 119 *
  // 2 / 7 = 34. Negative inputs mirror around 90 and around 0. The heading 359.0 passes through as
  // it is, with no wrapping into one turn.
  for (const auto& c : std::vector<NeedleCase>{{0, 0, 0, 90, 0},
                                               {127, 119, 6.2, 58.25, 34.0},
                                               {-127, -119, -3.1, 121.75, -34.0},
                                               {360, 7, 359.0, 0, 2}}) {
    bench.set(TOKEN_NAV_COURSE_DEVIATION, c.course);
    bench.set(TOKEN_NAV_GLIDESLOPE, c.glideslope);
    bench.set(TOKEN_HEADING_RADIANS, c.heading);
    hsi.update();
    EXPECT_DOUBLE_EQ(hsi.element(COURSE_NEEDLE).value, c.course_needle) << c.course;
    // Two sevenths has no exact binary form, so this needle gets a small tolerance, while the
    // quarter step of the course needle is compared more tightly.
    EXPECT_NEAR(hsi.element(GLIDESLOPE_NEEDLE).value, c.glideslope_needle, 1e-12) << c.glideslope;
    EXPECT_EQ(hsi.element(CARD).rotation, c.heading);
  }
}

// Three host values and the knob clicks, then the image each flag must show.
struct FlagCase {
  double nav_enabled, to_from, gs;
  std::string knob_clicks;
  double to_from_image, gs_image;
  friend void PrintTo(const FlagCase& c, std::ostream* os) {
    *os << "avionics " << c.nav_enabled << " to/from " << c.to_from << " gs " << c.gs << " clicks " << c.knob_clicks;
  }
};

class HsiFlags : public Hsi, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(HsiFlags, ShowOnlyWith740ExactlyOneAndTheReceiverOn) {
  const auto& c = GetParam();
  // The knob clicks come after the host values, but the order does not matter to the result: the
  // flags are worked out in the update that follows.
  bench.set(TOKEN_AVIONICS_MASTER, c.nav_enabled);
  bench.set(TOKEN_NAV_TO_FROM, c.to_from);
  bench.set(TOKEN_NAV_GLIDESLOPE_FLAG, c.gs);
  knob(c.knob_clicks);
  hsi.update();
  EXPECT_EQ(hsi.element(TO_FROM_FLAG).value, c.to_from_image);
  EXPECT_EQ(hsi.element(GS_FLAG).value, c.gs_image);
}

// To/from shows 1 for a positive value, 2 for a negative one and 0 for zero. The glideslope flag
// shows 1 for a positive value and 0 otherwise. Even 0.001 counts as positive, since there is no
// dead band. The avionics master, by contrast, is compared exactly: 0.9999999999 and 2.0 both drop
// the flags.
INSTANTIATE_TEST_SUITE_P(
    Cases, HsiFlags,
    ::testing::Values(FlagCase{1.0, 1.0, 1.0, "", 1, 1}, FlagCase{1.0, 0.001, 0.001, "", 1, 1},
                      FlagCase{1.0, -1.0, 0.0, "", 2, 0}, FlagCase{1.0, 0.0, -1.0, "", 0, 0},
                      FlagCase{1.0, 1.0, 1.0, "R", 1, 1}, FlagCase{1.0, -1.0, 1.0, "R", 2, 1},
                      FlagCase{1.0, 1.0, 1.0, "L", 0, 0}, FlagCase{1.0, -1.0, 1.0, "L", 0, 0},
                      FlagCase{0.0, 1.0, 1.0, "", 0, 0}, FlagCase{0.5, -1.0, 1.0, "", 0, 0},
                      FlagCase{2.0, 1.0, 1.0, "", 0, 0}, FlagCase{0.9999999999, 1.0, 1.0, "", 0, 0},
                      FlagCase{-1.0, -1.0, 1.0, "", 0, 0}));

TEST_F(Hsi, FlagsReadTheirOwnRecordOf740AtEveryUpdate) {
  bench.set(TOKEN_NAV_TO_FROM, 1.0);
  bench.set(TOKEN_NAV_GLIDESLOPE_FLAG, 1.0);
  bench.set(TOKEN_AVIONICS_MASTER, 1.0);
  hsi.update();
  EXPECT_EQ(hsi.element(TO_FROM_FLAG).value, 1.0);
  // The other inputs stay at 1, so the flags can only fall because the master is read afresh in
  // this update and not remembered from the last one.
  bench.set(TOKEN_AVIONICS_MASTER, 0.0);
  hsi.update();
  EXPECT_EQ(hsi.element(TO_FROM_FLAG).value, 0.0);
  EXPECT_EQ(hsi.element(GS_FLAG).value, 0.0);
  // The needles and the frequency stay live while the flags are down.
  bench.set(TOKEN_NAV_COURSE_DEVIATION, 4.0);
  // Both readings change while the master is still 0: 90 - 4 / 4 = 89, and 0x0850 shows as 108.50.
  bench.set(TOKEN_NAV_FREQUENCY, 0x0850);
  hsi.update();
  EXPECT_EQ(hsi.element(COURSE_NEEDLE).value, 89.0);
  EXPECT_EQ(hsi.element(FREQUENCY).text, "108.50");
}

// A host value with the text it must show and the element value it must return.
struct FrequencyCase {
  double host_value;  // the bench hands the frequency over as a 32-bit integer
  std::string text;
  double value;
  // The cast is needed because std::hex affects integers only; a double would print in decimal
  // after the 0x.
  friend void PrintTo(const FrequencyCase& c, std::ostream* os) { *os << "0x" << std::hex << static_cast<long long>(c.host_value); }
};

class HsiFrequency : public Hsi, public ::testing::WithParamInterface<FrequencyCase> {};

// An 8-byte buffer, the smallest a host hands over, guarded past its end.
TEST_P(HsiFrequency, ShowsTheBcdGroupsWithinAnEightByteBuffer) {
  const auto& c = GetParam();
  // The capacity is set before the first update, so that first text is already written into the
  // small buffer. "110.80" takes seven bytes with its terminating zero.
  hsi.set_text_capacity(8);
  bench.set(TOKEN_NAV_FREQUENCY, c.host_value);
  hsi.update();
  EXPECT_EQ(hsi.element(FREQUENCY).text, c.text);
  EXPECT_EQ(hsi.element(FREQUENCY).value, c.value);
  EXPECT_TRUE(hsi.text_guards_intact());
}

// The text is a fixed 1, two digits, a point and two digits, taken from the low 16 bits: 0x1795
// gives "117.95". The element value is the whole 32-bit number, so 0x21080 shows 110.80 but
// returns 0x21080, and -1 arrives as 0xFFFFFFFF, or 4294967295, with four dashes.
INSTANTIATE_TEST_SUITE_P(
    Cases, HsiFrequency,
    ::testing::Values(FrequencyCase{0x1080, "110.80", 0x1080}, FrequencyCase{0x0850, "108.50", 0x0850},
                      FrequencyCase{0x1795, "117.95", 0x1795}, FrequencyCase{0x0000, "100.00", 0},
                      FrequencyCase{0x9999, "199.99", 0x9999},
                      // Bits above the four groups are not shown but are returned.
                      FrequencyCase{0x21080, "110.80", 0x21080},
                      // Groups above 9 are no digits: each shows as a dash.
                      FrequencyCase{0x10A0, "110.-0", 0x10A0}, FrequencyCase{0xA000, "1-0.00", 0xA000},
                      FrequencyCase{0x000F, "100.0-", 0x000F}, FrequencyCase{0xFFFF, "1--.--", 0xFFFF},
                      FrequencyCase{0xBCDE, "1--.--", 0xBCDE},
                      FrequencyCase{-1.0, "1--.--", 4294967295.0}));

TEST_F(Hsi, FrequencyWindowEmptiesWithinAnEightByteBufferWhenOff) {
  hsi.set_text_capacity(8);
  bench.set(TOKEN_NAV_FREQUENCY, 0xFFFF);
  // This update fills the window with dashes first, so the empty text checked below has to replace
  // an older one.
  hsi.update();
  knob("L");
  hsi.update();
  EXPECT_EQ(hsi.element(FREQUENCY).text, "");
  EXPECT_TRUE(hsi.text_guards_intact());
}

TEST_F(Hsi, FailuresHideTheTextAndZeroTheNeedlesAndCard) {
  set_live_host_values();
  // Two failures are needed because the records differ: the frequency text lists the com radio key
  // and not the nav receiver key, while the needles and card list the nav receiver and not the com
  // radio.
  bench.set_failure(FAILURE_KEY_NAV_RECEIVER);
  bench.set_failure(FAILURE_KEY_COM_RADIO);
  hsi.update();
  EXPECT_FALSE(hsi.element(FREQUENCY).drawn);
  // A failed course needle reads 0, unlike a switched-off one, which reads 90.
  EXPECT_EQ(hsi.element(COURSE_NEEDLE).value, 0.0);
  EXPECT_EQ(hsi.element(GLIDESLOPE_NEEDLE).value, 0.0);
  EXPECT_EQ(hsi.element(CARD).rotation, 0.0);
  // The flag's record lists no failure keys, so it keeps its live image.
  EXPECT_EQ(hsi.element(TO_FROM_FLAG).value, 1.0);
}

// A point on the gauge with the exact toggles and events that one click there must log.
struct HsiClickCase {
  int x, y;
  std::vector<uint32_t> toggles;
  std::vector<KeyEvent> events;
  friend void PrintTo(const HsiClickCase& c, std::ostream* os) { *os << "(" << c.x << ", " << c.y << ")"; }
};

class HsiClick : public Hsi, public ::testing::WithParamInterface<HsiClickCase> {};

TEST_P(HsiClick, FaceAndLowerKnobs) {
  const auto& c = GetParam();
  hsi.click(c.x, c.y);
  EXPECT_EQ(bench.toggles(), c.toggles);
  EXPECT_EQ(bench.key_events(), c.events);
}

// The face rectangle spans 128 to 383 both ways, so (128, 383) is its last corner pixel and x 384
// already misses it. The lower-right knob splits into four at x 449 and y 450: (480, 420) is MHz
// up and (480, 480) is kHz up. The point (5, 5) hits no control and must log nothing.
INSTANTIATE_TEST_SUITE_P(Cases, HsiClick,
                         ::testing::Values(HsiClickCase{256, 256, {WINDOW_NAV_RECEIVER}, {}},
                                           HsiClickCase{128, 383, {WINDOW_NAV_RECEIVER}, {}},
                                           HsiClickCase{384, 256, {}, {}},
                                           HsiClickCase{20, 450, {}, {{EVENT_NAV_OBS_DOWN, 0}}},
                                           HsiClickCase{80, 450, {}, {{EVENT_NAV_OBS_UP, 0}}},
                                           HsiClickCase{400, 420, {}, {{EVENT_NAV_MHZ_DOWN, 0}}},
                                           HsiClickCase{480, 420, {}, {{EVENT_NAV_MHZ_UP, 0}}},
                                           HsiClickCase{400, 480, {}, {{EVENT_NAV_KHZ_DOWN, 0}}},
                                           HsiClickCase{480, 480, {}, {{EVENT_NAV_KHZ_UP, 0}}},
                                           HsiClickCase{5, 5, {}, {}}));

TEST_F(Hsi, RecordsMatchTheTables) {
  // The two lists pair failure keys with a number that goes with the effect seen in the failure
  // test: 3 where the text disappears, 2 where needles and card drop to zero.
  const std::vector<std::pair<uint32_t, uint32_t>> text_failures = {
      {FAILURE_KEY_AVIONICS, 3}, {FAILURE_KEY_ELECTRICAL, 3}, {FAILURE_KEY_COM_RADIO, 3}};
  const std::vector<std::pair<uint32_t, uint32_t>> needle_failures = {
      {FAILURE_KEY_AVIONICS, 2},
      {FAILURE_KEY_ELECTRICAL, 2},
      {FAILURE_KEY_NAV_RECEIVER, 2},
      {FAILURE_KEY_NAV_INDICATOR, 2},
  };
  expect_elements(hsi, {{ELEMENT_STATIC_IMAGE, 1800, {0, 0}, {0, 0}, 0x1, {}},
                        {ELEMENT_STATIC_IMAGE, 240, {0, 0}, {0, 0}, 0x1, {}},
                        {ELEMENT_STRING, -1, {172, 365}, {0, 0}, 0x6, text_failures},
                        {ELEMENT_ICON, 310, {363, 227}, {0, 0}, 0x3, {}},
                        {ELEMENT_ICON, 320, {273, 307}, {0, 0}, 0x3, {}},
                        {ELEMENT_NEEDLE, 300, {255, 96}, {0, 3}, 0x83, needle_failures},
                        {ELEMENT_NEEDLE, 1910, {96, 255}, {0, 3}, 0x83, needle_failures},
                        {ELEMENT_STATIC_IMAGE, 410, {175, 100}, {0, 0}, 0x1, {}},
                        {ELEMENT_SPRITE, 330, {0, 0}, {253, 252}, 0x3, needle_failures},
                        {ELEMENT_STATIC_IMAGE, 340, {0, 0}, {0, 0}, 0x1, {}},
                        {ELEMENT_ICON, 400, {383, 0}, {0, 0}, 0x3, {}}});

  const auto& s = record_of<STRING>(hsi.element(FREQUENCY));
  EXPECT_EQ(s.source[0].id, TOKEN_NAV_FREQUENCY);
  expect_string_look(s);
  EXPECT_EQ(s.box_w, 168);
  EXPECT_EQ(s.box_h, 41);
  // Stops the test here if the pointer is null, since the comparison below reads three entries
  // through it.
  ASSERT_NE(s.highlights, nullptr);
  EXPECT_EQ((std::vector<int32_t>{s.highlights[0].selection, s.highlights[0].first, s.highlights[0].last,
                                  s.highlights[1].selection, s.highlights[1].first, s.highlights[1].last,
                                  s.highlights[2].selection}),
            (std::vector<int32_t>{6, 0, 2, 7, 4, 5, 0}));

  struct IconRow {
    std::size_t element;
    uint32_t source;
  };
  // The knob names the glideslope flag's token, yet its value follows the gauge's own position: it
  // loads at 1 with nothing set on the bench. The two flags do read the tokens named in their
  // rows.
  for (const auto& row : std::vector<IconRow>{{TO_FROM_FLAG, TOKEN_NAV_TO_FROM},
                                              {GS_FLAG, TOKEN_NAV_GLIDESLOPE_FLAG},
                                              {KNOB, TOKEN_NAV_GLIDESLOPE_FLAG}}) {
    const auto& icon = record_of<ICON>(hsi.element(row.element));
    EXPECT_EQ(icon.source.id, row.source) << row.element;
    EXPECT_EQ(icon.switch_type, 3u) << row.element;
    EXPECT_EQ(icon.scale, 0.0);
    EXPECT_EQ(icon.bias, 0.0);
    EXPECT_EQ(icon.count, 3u) << row.element;
  }
  for (const auto& [index, source] : std::vector<std::pair<std::size_t, uint32_t>>{
           {COURSE_NEEDLE, TOKEN_NAV_COURSE_DEVIATION}, {GLIDESLOPE_NEEDLE, TOKEN_NAV_GLIDESLOPE}}) {
    const auto& n = record_of<NEEDLE>(hsi.element(index));
    EXPECT_EQ(n.source.id, source);
    EXPECT_EQ(n.table, nullptr);
    EXPECT_EQ(n.table_size, 0u);
    EXPECT_EQ(n.turn_rate_limit, 88u);
  }
  const auto& card = record_of<SPRITE>(hsi.element(CARD));
  EXPECT_EQ(card.x_source.id, TOKEN_NONE);
  EXPECT_EQ(card.x_scale, 0.0);
  EXPECT_EQ(card.y_source.id, TOKEN_NAV_CARD_Y);
  // Both position scales are 0 and neither axis has a callback, so rotation is the one card input
  // with a working scale and a callback.
  EXPECT_EQ(card.y_scale, 0.0);
  EXPECT_EQ(card.rotation_source.id, TOKEN_HEADING_RADIANS);
  EXPECT_EQ(card.rotation_scale, 1.0);
  EXPECT_EQ(card.texture_scale_x, 1.0f);
  EXPECT_EQ(card.texture_scale_y, 1.0f);
  EXPECT_EQ(card.x_callback, nullptr);
  EXPECT_EQ(card.y_callback, nullptr);
  EXPECT_NE(card.rotation_callback, nullptr);
  EXPECT_EQ(hsi.original().gauge_callback, nullptr);

  // The selector and frequency knob rectangles carry their event in the record, while the face and
  // the top-right knob use plain children. Child positions are relative to the parent, so the
  // right half of that knob starts at 404 + 28 = 432. The first parent stays open until the end,
  // which is why two end_parent entries come before end_list.
  expect_mouse(hsi, {parent(0, 0, 0, 0, TOOLTIP_NAV_RECEIVER),
                     parent(128, 128, 256, 256, TOOLTIP_NAV_RECEIVER),
                     child(0, 0, 256, 256, 5, 0x20000000),
                     end_parent(),
                     parent(15, 415, 76, 74, TOOLTIP_COURSE_SELECTOR),
                     child_event(0, 0, 38, 74, 2, 0x20200000, EVENT_NAV_OBS_DOWN),
                     child_event(37, 0, 38, 74, 1, 0x20200000, EVENT_NAV_OBS_UP),
                     end_parent(),
                     parent(396, 400, 106, 100, TOOLTIP_NAV_FREQUENCY_KNOB),
                     child_event(0, 0, 53, 50, 2, 0x20200000, EVENT_NAV_MHZ_DOWN),
                     child_event(53, 0, 53, 50, 1, 0x20200000, EVENT_NAV_MHZ_UP),
                     child_event(0, 50, 53, 50, 2, 0x20200000, EVENT_NAV_KHZ_DOWN),
                     child_event(53, 50, 53, 50, 1, 0x20200000, EVENT_NAV_KHZ_UP),
                     end_parent(),
                     parent(404, 7, 56, 61, 0),
                     child(0, 0, 28, 61, 2, 0x20200000),
                     child(28, 0, 56, 61, 1, 0x20200000),
                     end_parent(),
                     end_parent(),
                     end_list()});
}

}  // namespace
