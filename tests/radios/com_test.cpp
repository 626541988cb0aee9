// Communication radio, driven through the bench.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_ids.h"
#include "tests/support/bench_fixture.h"
#include "tests/support/records.h"

namespace {

using namespace testing_support;
using bench::host::KeyEvent;

// Positions in the gauge's element list, in the order RecordsMatchTheTables lays it out. Index 0
// is the static image, which gets no name here. Adding or moving an element in the gauge shifts
// these numbers.
enum : std::size_t { ACTIVE = 1, STANDBY = 2, POWER_KNOB = 3, SELECTOR = 4, ARROW = 5 };

// Points inside each control, in gauge pixels.
struct Point {
  int x, y;
};
// FACE lies outside the smaller control rectangles, and the other points sit near the middle of
// theirs. MHZ_DOWN, for example, is 875 + 52 / 2 = 901 across and 120 + 62 / 2 = 151 down, from
// the rectangle that expect_mouse checks below. Moving a control means moving its point as well.
constexpr Point FACE{100, 100}, POWER{708, 217}, SELECT{711, 95}, MHZ_DOWN{901, 151}, MHZ_UP{953, 151},
    KHZ_DOWN{901, 213}, KHZ_UP{953, 213}, SWAP{336, 244};

// Places one com gauge on the bench and drives it by mouse clicks alone. Results come back in two
// ways: key events, which the bench logs during a click, and elements, which show new state after
// an update.
class Com : public testing_support::ZeffoSmall {
 protected:
  bench::host::Gauge& com = bench.place("com");

  void click(Point p, int times = 1) {
    for (int i = 0; i < times; ++i) com.click(p.x, p.y);
  }
  // Tunes the selected frequency from `from` to `to` (hundredths of a
  // megahertz) by 25 kHz steps, then forgets what that sent.
  void tune(double from, double to) {
    // A 25 kHz step is 2.5 hundredths, so 12100 to 11897.5 gives -202.5 / 2.5 = -81, which means
    // 81 clicks down. The gauge is not asked where it stands: `from` must be its real frequency,
    // and both ends must lie on the 25 kHz grid or the cast drops the remainder.
    const int steps = static_cast<int>((to - from) / 2.5);
    // Equal ends give zero steps, and the loop in click then does nothing.
    click(steps > 0 ? KHZ_UP : KHZ_DOWN, steps > 0 ? steps : -steps);
    bench.clear_log();
  }
  std::string active() {
    // The update comes first so that the text reflects clicks made since the last one. Tests that
    // read an element's value right after active() or standby() rely on this update too.
    com.update();
    return com.element(ACTIVE).text;
  }
  std::string standby() {
    com.update();
    return com.element(STANDBY).text;
  }
  // Expected log for a run of frequency events. The values are four decimal digits packed one per
  // hex digit, without the leading 1 and without the third decimal: 121.025 is 0x2102.
  std::vector<KeyEvent> sent(std::vector<uint32_t> values) {
    std::vector<KeyEvent> out;
    for (uint32_t v : values) out.push_back({EVENT_COM_FREQUENCY_SET, v});
    return out;
  }
};

TEST_F(Com, StartsOnTuningTheActiveFrequencyAndSendsNothing) {
  com.update();
  EXPECT_EQ(com.element(ACTIVE).text, "121.000");
  EXPECT_EQ(com.element(STANDBY).text, "119.000");
  EXPECT_EQ(com.element(ACTIVE).value, 121.0);
  EXPECT_EQ(com.element(STANDBY).value, 119.0);
  // The power knob reads 0 when the radio is on and 1 when it is off. The selector reads 0 while
  // the active frequency is tuned, and the arrow lamp shows 1 for active, 2 for standby and 0 for
  // dark.
  EXPECT_EQ(com.element(POWER_KNOB).value, 0.0);
  EXPECT_EQ(com.element(SELECTOR).value, 0.0);
  EXPECT_EQ(com.element(ARROW).value, 1.0);
  EXPECT_TRUE(bench.key_events().empty());
  EXPECT_TRUE(bench.toggles().empty());
}

// One click of one knob from a given active frequency, with the text and the event it must
// produce.
struct TuneCase {
  double start;  // hundredths of a megahertz
  Point knob;
  const char* knob_name;
  std::string text;
  uint32_t event;
  friend void PrintTo(const TuneCase& c, std::ostream* os) { *os << c.knob_name << " from " << c.start; }
};

class ComTuning : public Com, public ::testing::WithParamInterface<TuneCase> {};

TEST_P(ComTuning, StepsStopAt118And136AndEveryClickSendsTheActiveFrequency) {
  const auto& c = GetParam();
  // A fresh gauge starts at 121.000, hence the fixed 12100.0. The log is cleared inside tune, so
  // the comparison below sees the event of the single click under test.
  tune(12100.0, c.start);
  click(c.knob);
  EXPECT_EQ(active(), c.text);
  EXPECT_EQ(standby(), "119.000");
  EXPECT_EQ(bench.key_events(), sent({c.event}));
}

// The rows cover plain steps, carries across a whole megahertz and both end stops. A step that
// would pass a limit lands on it: 118.975 less 1 MHz would be 117.975 and becomes 118.000. A click
// at the stop moves nothing but still sends, as 136.000 with MHz up sends 0x3600. The event drops
// the last 5, so 121.975 goes out as 0x2197.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComTuning,
    ::testing::Values(TuneCase{12100, MHZ_DOWN, "MHz down", "120.000", 0x2000},
                      TuneCase{11900, MHZ_DOWN, "MHz down", "118.000", 0x1800},
                      TuneCase{11850, MHZ_DOWN, "MHz down", "118.000", 0x1800},
                      TuneCase{11800, MHZ_DOWN, "MHz down", "118.000", 0x1800},
                      TuneCase{11897.5, MHZ_DOWN, "MHz down", "118.000", 0x1800},
                      TuneCase{12100, MHZ_UP, "MHz up", "122.000", 0x2200},
                      TuneCase{13500, MHZ_UP, "MHz up", "136.000", 0x3600},
                      TuneCase{13550, MHZ_UP, "MHz up", "136.000", 0x3600},
                      TuneCase{13600, MHZ_UP, "MHz up", "136.000", 0x3600},
                      TuneCase{13402.5, MHZ_UP, "MHz up", "135.025", 0x3502},
                      TuneCase{12100, KHZ_UP, "kHz up", "121.025", 0x2102},
                      TuneCase{12197.5, KHZ_UP, "kHz up", "122.000", 0x2200},
                      TuneCase{12195, KHZ_UP, "kHz up", "121.975", 0x2197},
                      TuneCase{13595, KHZ_UP, "kHz up", "135.975", 0x3597},
                      TuneCase{13597.5, KHZ_UP, "kHz up", "136.000", 0x3600},
                      TuneCase{13600, KHZ_UP, "kHz up", "136.000", 0x3600},
                      TuneCase{12200, KHZ_DOWN, "kHz down", "121.975", 0x2197},
                      TuneCase{11805, KHZ_DOWN, "kHz down", "118.025", 0x1802},
                      TuneCase{11802.5, KHZ_DOWN, "kHz down", "118.000", 0x1800},
                      TuneCase{11800, KHZ_DOWN, "kHz down", "118.000", 0x1800}));

TEST_F(Com, HeldKnobStepsAndSendsOnEveryRepeat) {
  // The press itself counts as a step and the 3 repeats add one each, so 121 goes to 125 with four
  // events.
  com.hold(MHZ_UP.x, MHZ_UP.y, 3);
  EXPECT_EQ(active(), "125.000");
  EXPECT_EQ(bench.key_events(), sent({0x2200, 0x2300, 0x2400, 0x2500}));
}

TEST_F(Com, StandbyTuningStillSendsTheUnchangedActiveFrequency) {
  click(SELECT);
  com.update();
  EXPECT_EQ(com.element(SELECTOR).value, 1.0);
  EXPECT_EQ(com.element(ARROW).value, 2.0);
  // The standby goes from 119 to 120, then to 120.050, then down through 119.050 and 118.050 to
  // the stop at 118.000, where the kHz click leaves it. That makes 1 + 2 + 3 + 1 = 7 clicks and so
  // seven events, each carrying the active 121.00.
  click(MHZ_UP);
  click(KHZ_UP, 2);
  click(MHZ_DOWN, 3);
  click(KHZ_DOWN);
  EXPECT_EQ(active(), "121.000");
  EXPECT_EQ(standby(), "118.000");
  EXPECT_EQ(bench.key_events(), sent({0x2100, 0x2100, 0x2100, 0x2100, 0x2100, 0x2100, 0x2100}));

  // Back on the active frequency, the same knob moves 121.000 and leaves the standby alone.
  click(SELECT);
  click(KHZ_UP);
  EXPECT_EQ(active(), "121.025");
  EXPECT_EQ(standby(), "118.000");
  com.update();
  EXPECT_EQ(com.element(ARROW).value, 1.0);
}

TEST_F(Com, ExchangeSendsTheIncomingFrequencyAndCutsItsHalfHundredth) {
  click(SELECT);
  // The selector is on standby here, so the clicks in tune move 119.000 to 119.025.
  tune(11900.0, 11902.5);
  click(SWAP);
  EXPECT_EQ(bench.key_events(), sent({0x1902}));
  // The incoming frequency takes the precision of the event that was sent: 0x1902 holds 119.02, so
  // the 0.005 is lost from the active frequency itself, not just from its text.
  EXPECT_EQ(active(), "119.020");
  EXPECT_EQ(standby(), "121.000");
  EXPECT_EQ(com.element(ACTIVE).value, 119.02);

  click(SWAP);
  EXPECT_EQ(bench.key_events(), sent({0x1902, 0x2100}));
  EXPECT_EQ(active(), "121.000");
  // The second exchange does not bring the lost 0.005 back; the standby gets 119.020.
  EXPECT_EQ(standby(), "119.020");
}

TEST_F(Com, ExchangeSendsBeforeTheFrequenciesMove) {
  std::vector<std::string> active_at_event;
  // The callback runs inside the click, while the exchange is still under way. It updates the
  // gauge and records what the active window shows at that moment, which must still be the old
  // 121.000.
  bench.on_key_event = [&](uint32_t, uint32_t) { active_at_event.push_back(active()); };
  click(SWAP);
  EXPECT_EQ(active_at_event, std::vector<std::string>{"121.000"});
  EXPECT_EQ(active(), "119.000");
  EXPECT_EQ(standby(), "121.000");
}

TEST_F(Com, ExchangeMovesTheOldActiveFrequencyUnchanged) {
  tune(12100.0, 12102.5);
  click(SWAP);
  EXPECT_EQ(active(), "119.000");
  // The cut applies to the frequency coming in, not to the one going out: 121.025 reaches the
  // standby whole. It loses its last 5 on the next exchange, when it becomes active again as
  // 121.020.
  EXPECT_EQ(standby(), "121.025");
  click(SWAP);
  EXPECT_EQ(bench.key_events(), sent({0x1900, 0x2102}));
  EXPECT_EQ(active(), "121.020");
}

TEST_F(Com, OffBlanksTheWindowsAndLampButTuningAndExchangeGoOn) {
  click(POWER);
  com.update();
  EXPECT_EQ(com.element(POWER_KNOB).value, 1.0);
  EXPECT_EQ(com.element(ACTIVE).text, "");
  EXPECT_EQ(com.element(STANDBY).text, "");
  // Switching off empties the texts but keeps the element values, so the stored frequencies can
  // still be followed while the windows are blank.
  EXPECT_EQ(com.element(ACTIVE).value, 121.0);
  EXPECT_EQ(com.element(STANDBY).value, 119.0);
  EXPECT_EQ(com.element(ARROW).value, 0.0);

  // With the power off, the active frequency goes to 122.000, the selector turns to standby and
  // the standby goes to 118.975. The kHz click sends the unchanged active 0x2200 again, and the
  // exchange then sends 0x1897.
  click(MHZ_UP);
  click(SELECT);
  click(KHZ_DOWN);
  com.update();
  EXPECT_EQ(com.element(ARROW).value, 0.0);
  EXPECT_EQ(com.element(SELECTOR).value, 1.0);
  click(SWAP);
  EXPECT_EQ(bench.key_events(), sent({0x2200, 0x2200, 0x1897}));
  EXPECT_EQ(active(), "");
  EXPECT_DOUBLE_EQ(com.element(ACTIVE).value, 118.97);
  EXPECT_DOUBLE_EQ(com.element(STANDBY).value, 122.0);

  click(POWER);
  com.update();
  EXPECT_EQ(com.element(POWER_KNOB).value, 0.0);
  EXPECT_EQ(com.element(ACTIVE).text, "118.970");
  EXPECT_EQ(com.element(STANDBY).text, "122.000");
  // The lamp returns as 2 because the selector was turned to standby while the radio was off.
  EXPECT_EQ(com.element(ARROW).value, 2.0);
}

TEST_F(Com, TextsFitAnEightByteBuffer) {
  // "136.000" is seven characters, so with its terminating zero it fills the 8 bytes exactly.
  // Fifteen of the twenty clicks reach 136; the other five push against the stop.
  com.set_text_capacity(8);
  for (int i = 0; i < 20; ++i) click(MHZ_UP);
  com.update();
  EXPECT_EQ(com.element(ACTIVE).text, "136.000");
  EXPECT_EQ(com.element(STANDBY).text, "119.000");
  EXPECT_TRUE(com.text_guards_intact());
  click(POWER);
  com.update();
  EXPECT_EQ(com.element(ACTIVE).text, "");
  EXPECT_TRUE(com.text_guards_intact());
}

// One click with the windows it must toggle and the number of key events it must send.
struct ComClickCase {
  const char* control;
  Point point;
  std::vector<uint32_t> toggles;
  std::size_t events;
  friend void PrintTo(const ComClickCase& c, std::ostream* os) { *os << c.control; }
};

class ComClick : public Com, public ::testing::WithParamInterface<ComClickCase> {};

TEST_P(ComClick, ControlsGetTheirOwnClicksAndTheRestOfTheFaceToggles1600) {
  const auto& c = GetParam();
  EXPECT_EQ(com.click(c.point.x, c.point.y), 0);
  EXPECT_EQ(bench.toggles(), c.toggles);
  EXPECT_EQ(bench.key_events().size(), c.events);
}

// The corner points pin the rectangle edges. The power control starts at (683, 188), and the last
// pixel of kHz up is 927 + 52 - 1 = 978 by 182 + 62 - 1 = 243. The swap button starts at x 307, so
// a click at 306 still belongs to the face.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComClick,
    ::testing::Values(ComClickCase{"face", FACE, {WINDOW_RADIO_STACK}, 0},
                      ComClickCase{"face corner", {1023, 287}, {WINDOW_RADIO_STACK}, 0},
                      ComClickCase{"beside the swap button", {306, 244}, {WINDOW_RADIO_STACK}, 0},
                      ComClickCase{"power", POWER, {}, 0}, ComClickCase{"power corner", {683, 188}, {}, 0},
                      ComClickCase{"selector", SELECT, {}, 0}, ComClickCase{"MHz down", MHZ_DOWN, {}, 1},
                      ComClickCase{"MHz up", MHZ_UP, {}, 1}, ComClickCase{"kHz down", KHZ_DOWN, {}, 1},
                      ComClickCase{"kHz up", KHZ_UP, {}, 1}, ComClickCase{"kHz up corner", {978, 243}, {}, 1},
                      ComClickCase{"swap", SWAP, {}, 1}));

TEST_F(Com, FaceClicksOpenAndCloseTheCloseUp) {
  click(FACE);
  EXPECT_TRUE(bench.shown(WINDOW_RADIO_STACK));
  // A control click between the two face clicks must not toggle the window, so the log holds two
  // toggles and not three.
  click(POWER);
  click(FACE);
  EXPECT_FALSE(bench.shown(WINDOW_RADIO_STACK));
  EXPECT_EQ(bench.toggles(), (std::vector<uint32_t>{WINDOW_RADIO_STACK, WINDOW_RADIO_STACK}));
}

TEST_F(Com, FailuresHideTheTextsAndLampOnly) {
  // Texts and lamp list this failure key in their records, while the power knob and selector list
  // none and stay drawn.
  bench.set_failure(FAILURE_KEY_COM_RADIO);
  com.update();
  EXPECT_FALSE(com.element(ACTIVE).drawn);
  EXPECT_FALSE(com.element(STANDBY).drawn);
  EXPECT_FALSE(com.element(ARROW).drawn);
  EXPECT_TRUE(com.element(POWER_KNOB).drawn);
  EXPECT_TRUE(com.element(SELECTOR).drawn);
}

TEST_F(Com, RecordsMatchTheTables) {
  const std::vector<std::pair<uint32_t, uint32_t>> failures = {
      {FAILURE_KEY_AVIONICS, 3}, {FAILURE_KEY_ELECTRICAL, 3}, {FAILURE_KEY_COM_RADIO, 3}};
  expect_elements(com, {{ELEMENT_STATIC_IMAGE, 1040, {0, 0}, {0, 0}, 0x1, {}},
                        {ELEMENT_STRING, -1, {90, 14}, {0, 0}, 0x7, failures},
                        {ELEMENT_STRING, -1, {357, 14}, {0, 0}, 0x7, failures},
                        {ELEMENT_ICON, 1100, {649, 185}, {0, 0}, 0x3, {}},
                        {ELEMENT_ICON, 1110, {640, 42}, {0, 0}, 0x3, {}},
                        {ELEMENT_ICON, 1740, {324, 112}, {0, 0}, 0x7, failures}});

  for (const auto& [index, source] : std::vector<std::pair<std::size_t, uint32_t>>{
           {ACTIVE, TOKEN_COM_FREQUENCY}, {STANDBY, TOKEN_COM_STANDBY_FREQUENCY}}) {
    SCOPED_TRACE(index);
    const auto& s = record_of<STRING>(com.element(index));
    EXPECT_EQ(s.source[0].id, source);
    expect_string_look(s);
    EXPECT_EQ(s.box_w, 225);
    EXPECT_EQ(s.box_h, 237);
  }
  const auto& active_string = record_of<STRING>(com.element(ACTIVE));
  // An ASSERT, because the lines below read through this pointer and a null one would crash the
  // test program.
  ASSERT_NE(active_string.highlights, nullptr);
  const HIGHLIGHT* h = active_string.highlights;
  EXPECT_EQ((std::vector<int32_t>{h[0].selection, h[0].first, h[0].last, h[1].selection, h[1].first, h[1].last,
                                  h[2].selection}),
            (std::vector<int32_t>{4, 0, 2, 5, 4, 5, 0}));
  EXPECT_EQ(record_of<STRING>(com.element(STANDBY)).highlights, nullptr);

  struct IconRow {
    std::size_t element;
    uint32_t switch_type, count;
  };
  // The three icons name the same host token with scale and bias 0. Their shown values come from
  // the gauge's own switches, as the tests above see them change without setting that token. The
  // counts match the values seen: 0 and 1 for the knobs, 0 to 2 for the arrow.
  for (const auto& row : std::vector<IconRow>{{POWER_KNOB, 0, 2}, {SELECTOR, 0, 2}, {ARROW, 3, 3}}) {
    SCOPED_TRACE(row.element);
    const auto& icon = record_of<ICON>(com.element(row.element));
    EXPECT_EQ(icon.source.id, TOKEN_NAV_GLIDESLOPE_FLAG);
    EXPECT_EQ(icon.switch_type, row.switch_type);
    EXPECT_EQ(icon.scale, 0.0);
    EXPECT_EQ(icon.bias, 0.0);
    EXPECT_EQ(icon.count, row.count);
  }
  EXPECT_EQ(com.original().gauge_callback, nullptr);

  // The order of the list is part of the check. The whole-face rectangle comes first and the
  // controls lie inside it, which is why ComClick proves separately that a control keeps its own
  // clicks.
  expect_mouse(com, {parent(0, 0, 0, 0, TOOLTIP_COM_RADIO), parent(0, 0, 1024, 288, TOOLTIP_COM_RADIO),
                     child(0, 0, 1024, 288, 5, 0x20000000), child(683, 188, 51, 58, 5, 0x20000000),
                     child(672, 66, 78, 58, 5, 0x20000000), child(875, 120, 52, 62, 2, 0x20200000),
                     child(927, 120, 52, 62, 1, 0x20200000), child(875, 182, 52, 62, 2, 0x20200000),
                     child(927, 182, 52, 62, 1, 0x20200000), child(307, 227, 58, 35, 5, 0x20000000), end_parent(),
                     end_parent(), end_list()});
}

}  // namespace
