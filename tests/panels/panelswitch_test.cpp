// Panel-window selector, driven through the bench.
#include <gtest/gtest.h>

#include <vector>

#include "host_ids.h"
#include "tests/support/bench_fixture.h"
#include "tests/support/records.h"

namespace {

using namespace testing_support;

// A click and the toggle log it should leave: one window on a button, an empty list elsewhere.
struct ButtonCase {
  int x, y;
  std::vector<uint32_t> toggles;
  friend void PrintTo(const ButtonCase& c, std::ostream* os) { *os << "(" << c.x << ", " << c.y << ")"; }
};

class PanelSwitchClick : public ZeffoSmall, public ::testing::WithParamInterface<ButtonCase> {};

// Comparing the complete log catches both a wrong window and a second toggle from the same click.
TEST_P(PanelSwitchClick, ReachesAtMostOneWindow) {
  const auto& c = GetParam();
  auto& g = bench.place("panelswitch");
  g.click(c.x, c.y);
  EXPECT_EQ(bench.toggles(), c.toggles);
  EXPECT_TRUE(bench.key_events().empty());
}

// Buttons are 28 pixels square, so the first one, starting at 112, 130, ends at 112 + 27 = 139 and
// 130 + 27 = 157. The point 140, 158 lies just outside that corner and must do nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, PanelSwitchClick,
    ::testing::Values(
        // Corners of each button.
        ButtonCase{112, 130, {WINDOW_ENGINE_CONTROLS}}, ButtonCase{139, 157, {WINDOW_ENGINE_CONTROLS}},
        ButtonCase{113, 96, {WINDOW_RADIO_STACK}}, ButtonCase{140, 123, {WINDOW_RADIO_STACK}},
        ButtonCase{114, 37, {WINDOW_FLIGHT_INSTRUMENTS}}, ButtonCase{141, 64, {WINDOW_FLIGHT_INSTRUMENTS}},
        ButtonCase{77, 67, {WINDOW_LEFT_PANEL}}, ButtonCase{104, 94, {WINDOW_LEFT_PANEL}},
        ButtonCase{151, 68, {WINDOW_RIGHT_PANEL}}, ButtonCase{178, 95, {WINDOW_RIGHT_PANEL}},
        // Between and beside the buttons.
        ButtonCase{140, 158, {}}, ButtonCase{126, 126, {}}, ButtonCase{105, 80, {}}, ButtonCase{150, 80, {}},
        ButtonCase{127, 30, {}}, ButtonCase{0, 0, {}}, ButtonCase{201, 183, {}}));

TEST_F(ZeffoSmall, PanelSwitchButtonsOpenThenCloseTheirWindows) {
  auto& g = bench.place("panelswitch");
  // The order follows the mouse areas, because the index into this list is also the one given to
  // click_area.
  const std::vector<uint32_t> windows = {WINDOW_ENGINE_CONTROLS, WINDOW_RADIO_STACK, WINDOW_FLIGHT_INSTRUMENTS,
                                         WINDOW_LEFT_PANEL, WINDOW_RIGHT_PANEL};
  // All five windows are opened before any is checked, which shows that opening one does not close
  // another.
  for (std::size_t i = 0; i < windows.size(); ++i) g.click_area(i);
  for (uint32_t w : windows) EXPECT_TRUE(bench.shown(w)) << w;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    g.click_area(i);
    EXPECT_FALSE(bench.shown(windows[i])) << windows[i];
  }
  // The log holds the five opening toggles, then the five closing ones in the same order, ten in
  // all.
  std::vector<uint32_t> expected = windows;
  expected.insert(expected.end(), windows.begin(), windows.end());
  EXPECT_EQ(bench.toggles(), expected);
}

TEST_F(ZeffoSmall, PanelSwitchButtonsDoNotOverlap) {
  auto& g = bench.place("panelswitch");
  const auto& areas = g.areas();
  // The fixed count stops the loops from passing trivially on an empty or shortened list.
  ASSERT_EQ(areas.size(), 5u);
  for (std::size_t i = 0; i < areas.size(); ++i)
    for (std::size_t j = i + 1; j < areas.size(); ++j) {
      const auto& a = areas[i].box;
      const auto& b = areas[j].box;
      // Two boxes are apart when one ends at or before the other's start on either axis. Touching
      // edges count as apart, since the end pixel is exclusive: the second button ends at 96 + 28
      // = 124, above the first at 130.
      const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
      EXPECT_TRUE(apart) << "buttons " << i + 1 << " and " << j + 1;
    }
}

// The radio's face toggles the same window; checked once the radio is built.
TEST_F(ZeffoSmall, PanelSwitch1600AndTheRadioFaceToggleTheSameWindow) {
  if (module.gauge("com") == nullptr) GTEST_SKIP() << "no com gauge in this module yet";
  auto& ps = bench.place("panelswitch");
  auto& com = bench.place("com");
  // This point is in the second button, which covers 113 to 140 across and 96 to 123 down.
  ps.click(126, 109);
  EXPECT_TRUE(bench.shown(WINDOW_RADIO_STACK));
  // The radio's click has to close what the selector opened, so both must send the same window id.
  com.click(100, 30);
  EXPECT_FALSE(bench.shown(WINDOW_RADIO_STACK));
  EXPECT_EQ(bench.toggles(), (std::vector<uint32_t>{WINDOW_RADIO_STACK, WINDOW_RADIO_STACK}));
}

TEST_F(ZeffoSmall, PanelSwitchRecordsMatchTheTables) {
  auto& g = bench.place("panelswitch");
  expect_elements(g, {{ELEMENT_STATIC_IMAGE, 1900, {0, 0}, {0, 0}, 0x11, {}}});
  EXPECT_EQ(g.element(0).record->next, nullptr);
  // The inner parent starts at 0, 0, so the child boxes are also positions on the gauge. Their
  // order fixes the indices used by click_area, so reordering them breaks the open and close test.
  expect_mouse(g, {parent(0, 0, 0, 0, 0), parent(0, 0, 202, 184, 0), child(112, 130, 28, 28, 5, 0x20000000),
                   child(113, 96, 28, 28, 5, 0x20000000), child(114, 37, 28, 28, 5, 0x20000000),
                   child(77, 67, 28, 28, 5, 0x20000000), child(151, 68, 28, 28, 5, 0x20000000), end_parent(),
                   end_parent(), end_list()});
  EXPECT_EQ(g.original().gauge_callback, nullptr);
}

}  // namespace
