// The screen as the simulator shows it: placeholder boxes with their labels
// fitted in, and windows drawn at the size window_size gives them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "bench/draw/screen.h"
#include "bench/sim/cockpit.h"
#include "tests/bench/draw_support.h"

namespace {

using bench::draw::fit_label;
using bench::draw::LABEL_MARGIN;
using bench::draw::LINE_SPACING;

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l;
  return s;
}

// Each label fits its box: one line where it can, a little smaller if need
// be, then wrapped at its names, then the gauge's name alone; only a box too
// small for even that cuts it.
TEST(PlaceholderLabel, FitsItsBox) {
  const bench::draw::Font& f = bench::draw::font(bench::draw::default_fonts().text);
  enum class Shape { one_line, wrapped, gauge_alone, cut };
  const struct {
    const char* label;
    double w, h;
    Shape shape;
    double size;  // 0: any that fits
  } cases[] = {
      {"EICAS!upper", 203, 212, Shape::one_line, 16},
      {"Garmin\\GNS430!gps_map", 300, 24, Shape::one_line, 7},
      {"LongModuleName!g", 150, 50, Shape::one_line, 0},
      {"LVLD\\B767oh!fmc_display_unit", 60, 150, Shape::wrapped, 0},
      {"sub/gauges!annunciator_panel", 120, 120, Shape::wrapped, 0},
      {"EICAS!upper_display", 40, 40, Shape::wrapped, 0},
      {"Some\\Very\\Long\\Folder!asi", 30, 14, Shape::gauge_alone, 0},
      {"EICAS!upper_display", 22, 22, Shape::cut, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " in " + std::to_string(c.w) + "x" + std::to_string(c.h));
    const auto fit = fit_label(f, c.label, c.w, c.h);
    ASSERT_FALSE(fit.lines.empty());
    if (c.size > 0) {
      EXPECT_EQ(fit.size, c.size);
    }
    const std::string label = c.label;
    const std::string gauge = label.substr(label.rfind('!') + 1);
    switch (c.shape) {
      case Shape::one_line:
        EXPECT_EQ(fit.lines, std::vector<std::string>{label});
        break;
      case Shape::wrapped:
        EXPECT_GT(fit.lines.size(), 1u);
        EXPECT_EQ(joined(fit.lines), label);
        break;
      case Shape::gauge_alone:
      case Shape::cut:
        EXPECT_EQ(joined(fit.lines), gauge);
        break;
    }
    if (c.shape == Shape::cut) continue;
    EXPECT_LE(static_cast<double>(fit.lines.size()) * fit.size * LINE_SPACING, c.h - 2 * LABEL_MARGIN);
    for (const auto& l : fit.lines) EXPECT_LE(f.advance(l, fit.size), c.w - 2 * LABEL_MARGIN) << l;
  }
}

// A main panel of 400x300 in red and, over it, a pop-up of 200x200 in blue
// shown at a quarter of the screen's width and half its height (100x150),
// centred: its airspeed indicator in its upper right quarter.
const char* const SQUEEZED =
    "//----------------------------------\r\n"
    "// squeezed pop-up, window_size only\r\n"
    "//----------------------------------\r\n"
    "[Window Titles]\r\n"
    "Window00=Main Panel\r\n"
    "Window01=Airspeed\r\n"
    "\r\n"
    "[Window00]\r\n"
    "size_mm=400,300\r\n"
    "background_color=200,0,0\r\n"
    "visible=1\r\n"
    "ident=MAIN_PANEL\r\n"
    "\r\n"
    "[Window01]\r\n"
    "size_mm=200, 200\r\n"
    "position=4\r\n"
    "window_size=0.25,0.5   // of the screen\r\n"
    "background_color=0,0,200\r\n"
    "ident=100\r\n"
    "zorder=2\r\n"
    "gauge00=zeffosmall!asi, 100,0,100,100\r\n";

class Squeezed : public ::testing::Test {
 protected:
  testing_support::TempDir dir;
  bench::host::Bench b;
  std::unique_ptr<bench::sim::Cockpit> cockpit;
  bench::draw::BitmapStore store{{BITMAP_DIR}};
  bench::draw::Renderer renderer{store};

  void SetUp() override {
    std::ofstream(dir / "panel.cfg", std::ios::binary) << SQUEEZED;
    cockpit = std::make_unique<bench::sim::Cockpit>(b, bench::sim::read_panel_config(dir / "panel.cfg"), std::vector<std::filesystem::path>{MODULE_DIR});
    b.show_window(100);
    cockpit->update();
  }
  const bench::sim::CockpitWindow& popup() const { return cockpit->windows()[1]; }
};

uint32_t rgb(const bench::draw::Image& s, int x, int y) { return s.pixel(x, y) & 0xFFFFFF; }

// Drawn in its box on the screen, not at its own size: the box edged by the
// pop-up's frame, its gauge squeezed into the box's right half.
TEST_F(Squeezed, AWindowIsDrawnAtTheSizeItsWindowSizeGives) {
  const bench::sim::ScreenBox box = cockpit->shown_box(popup());
  EXPECT_EQ(box.x, 150);
  EXPECT_EQ(box.y, 75);
  EXPECT_EQ(box.w, 100);
  EXPECT_EQ(box.h, 150);
  const auto screen = bench::draw::draw_screen(renderer, *cockpit);
  ASSERT_EQ(screen->width(), 400);
  ASSERT_EQ(screen->height(), 300);
  const uint32_t red = 0xC80000, blue = 0x0000C8;
  // The frame hugs the box; past it lies the main panel, where the window
  // at its own 200x200 would reach.
  EXPECT_NE(rgb(*screen, box.x - 2, box.y + 10), red);
  EXPECT_NE(rgb(*screen, box.x + box.w + 1, box.y + 10), red);
  EXPECT_EQ(rgb(*screen, box.x + box.w + 5, box.y + 10), red);
  EXPECT_EQ(rgb(*screen, box.x + 150, box.y + 50), red);
  EXPECT_NE(rgb(*screen, box.x + 10, box.y + box.h + 1), red) << "the frame below the box, 150 rows down";
  // Its left half is its own blue ground, to the bottom of the box; the
  // airspeed indicator is squeezed into the upper right quarter, 50x75.
  EXPECT_EQ(rgb(*screen, box.x + 5, box.y + 5), blue);
  EXPECT_EQ(rgb(*screen, box.x + 45, box.y + box.h - 2), blue);
  long blue_in_gauge = 0;
  for (int y = box.y + 22; y < box.y + 53; ++y)
    for (int x = box.x + 65; x < box.x + 85; ++x) blue_in_gauge += rgb(*screen, x, y) == blue;
  EXPECT_EQ(blue_in_gauge, 0) << "the dial's face covers the middle of its squeezed box";
  EXPECT_EQ(rgb(*screen, box.x + 75, box.y + 140), blue) << "below the gauge's 100 rows, shown as 75";
  EXPECT_EQ(rgb(*screen, box.x + 75, box.y + 80), blue);

  // Its own picture (panel, a flight's window snapshot) is the box's.
  const auto shown = bench::draw::draw_shown_window(renderer, *cockpit, popup());
  ASSERT_EQ(shown->width(), box.w);
  ASSERT_EQ(shown->height(), box.h);
  long differ = 0;
  for (int y = 0; y < box.h; ++y)
    for (int x = 0; x < box.w; ++x) differ += rgb(*shown, x, y) != rgb(*screen, box.x + x, box.y + y);
  EXPECT_EQ(differ, 0);
}

}  // namespace
