// Where a point of the viewer's window lands: the fit of the view, the
// window, gauge, area and placed point at several scales, and gauge pixels
// written so that a flight script reaches the same placed point.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "bench/draw/screen.h"
#include "host_ids.h"
#include "bench/view/mapping.h"
#include "bench/view/panel_picture.h"
#include "tests/bench/draw_support.h"

namespace {

using bench::host::Size;
using bench::view::Fit;
using bench::view::fit_view;

const std::filesystem::path PANEL = std::filesystem::path(SOURCE_DIR) / "aircraft/zeffo/panel/panel.cfg";

TEST(Fit, KeepsTheAspectCentredOrTakesTheFixedScale) {
  struct Case {
    Size view;
    double w, h;
    std::optional<double> fixed;
    Fit want;
  } cases[] = {
      {{1400, 770}, 1400, 770, {}, {1, 0, 0}},
      {{1400, 770}, 700, 770, {}, {0.5, 0, 192}},       // narrow: bands above and below
      {{1400, 770}, 2800, 770, {}, {1, 700, 0}},        // wide: bands at the sides
      {{1400, 770}, 2800, 1540, {}, {2, 0, 0}},
      {{1400, 770}, 300, 200, 1.0, {1, 0, 0}},          // a fixed scale ignores the area
      {{1400, 770}, 300, 200, 1.5, {1.5, 0, 0}},
      {{0, 0}, 300, 200, {}, {1, 0, 0}},
  };
  for (const auto& c : cases) {
    const Fit f = fit_view(c.view, c.w, c.h, c.fixed);
    EXPECT_DOUBLE_EQ(f.scale, c.want.scale) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(f.x, c.want.x) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(f.y, c.want.y) << c.w << "x" << c.h;
  }
}

class SamplePanel : public ::testing::Test {
 protected:
  bench::host::Bench b;
  bench::sim::Cockpit cockpit{b, bench::sim::read_panel_config(PANEL), {MODULE_DIR}};
};

TEST_F(SamplePanel, APointReachesTheGaugeAreaAndPlacedPointAtAnyScale) {
  const auto view = bench::view::screen_windows(cockpit);
  ASSERT_EQ(view.size(), 1u) << "only the main panel is shown at first";
  // The com radio's power knob: panel pixel (975, 107), com at (685, 18).
  struct Case {
    Fit fit;
    double x, y;
  } cases[] = {
      {{1, 0, 0}, 975, 107},
      {{1, 0, 0}, 975.9, 107.9},  // anywhere inside the pixel
      {{2, 0, 0}, 1950, 214},
      {{2, 0, 0}, 1951.5, 215.5},
      {{0.5, 10, 20}, 497.5, 73.5},
      {{0.75, 100, 0}, 100 + 975 * 0.75, 107 * 0.75},
  };
  for (const auto& c : cases) {
    const auto h = bench::view::hit(view, c.fit, c.x, c.y);
    ASSERT_TRUE(h && h->gauge) << c.x << "," << c.y;
    EXPECT_EQ(h->gauge->gauge->name(), "com");
    EXPECT_EQ(h->placed.x, 290);
    EXPECT_EQ(h->placed.y, 89);
    ASSERT_TRUE(h->area);
    EXPECT_EQ(*h->area, 1u) << "the power knob is com's second area";
  }
}

TEST_F(SamplePanel, WindowsOverTheMainPanelTakeTheirPointsAndTheBackgroundTakesNone) {
  b.show_window(WINDOW_ALTIMETER);
  const auto view = bench::view::screen_windows(cockpit);
  ASSERT_EQ(view.size(), 2u);
  EXPECT_EQ(view[1].x, 70);
  EXPECT_EQ(view[1].y, 39) << "0.05 of 770, rounded as the panel command rounds";
  const Fit one{1, 0, 0};

  auto h = bench::view::hit(view, one, 70 + 240, 39 + 240);
  ASSERT_TRUE(h && h->gauge);
  EXPECT_EQ(h->window, 1u);
  EXPECT_EQ(h->gauge->gauge->name(), "alt");
  EXPECT_EQ(h->gauge->w, 480) << "the close-up, not the main panel's altimeter";
  EXPECT_EQ(*h->area, 0u);

  h = bench::view::hit(view, one, 600, 470);  // between the gauges of the main panel
  ASSERT_TRUE(h);
  EXPECT_EQ(h->window, 0u);
  EXPECT_EQ(h->gauge, nullptr);

  EXPECT_FALSE(bench::view::hit(view, one, -1, 10)) << "outside every window";
  EXPECT_FALSE(bench::view::hit(view, Fit{1, 50, 0}, 20, 10)) << "in the band beside the view";

  // A drag goes on past its gauge: placed points outside it.
  const auto& mixture = *cockpit.find("mixture", cockpit.window("MAIN_PANEL"));
  const PIXPOINT p = bench::view::placed_point(view[0], mixture, one, 774, 470);
  EXPECT_EQ(p.x, -10);
  EXPECT_EQ(p.y, -10);
}

// The area overlay shows one window: the topmost under the pointer, and of
// the main panel only what no window over it covers.
TEST_F(SamplePanel, TheOverlayShowsTheTopmostWindowUnderThePointer) {
  b.show_window(WINDOW_ALTIMETER);
  const auto view = bench::view::screen_windows(cockpit);
  const Fit one{1, 0, 0};
  using Point = std::optional<std::pair<double, double>>;
  EXPECT_EQ(bench::view::overlay_window(view, one, Point{{70 + 240, 39 + 240}}), 1u);
  EXPECT_EQ(bench::view::overlay_window(view, one, Point{{745, 200}}), 0u);
  EXPECT_EQ(bench::view::overlay_window(view, one, std::nullopt), 1u) << "no pointer: the topmost";
  EXPECT_EQ(bench::view::overlay_window(view, one, Point{{-5, -5}}), 1u) << "outside the view: the topmost";
  const auto& alt = *cockpit.find("alt", cockpit.window("MAIN_PANEL"));
  const auto& com = *cockpit.find("com", cockpit.window("MAIN_PANEL"));
  EXPECT_TRUE(bench::view::covered_from_above(view, 0, one, bench::view::gauge_rect(view[0], alt, one)));
  EXPECT_FALSE(bench::view::covered_from_above(view, 0, one, bench::view::gauge_rect(view[0], com, one)));
  EXPECT_FALSE(bench::view::covered_from_above(view, 1, one, bench::view::gauge_rect(view[0], alt, one)));
}

TEST(GaugePixels, WrittenPointsComeBackToTheSamePlacedPoint) {
  // placed size, pixel size
  const std::pair<Size, Size> sizes[] = {{{460, 129}, {1024, 288}}, {{130, 156}, {393, 473}}, {{480, 480}, {512, 512}},
                                         {{1024, 288}, {1024, 288}}, {{2000, 900}, {300, 101}}, {{7, 3}, {1000, 999}}};
  for (const auto& [placed, pixel] : sizes)
    for (int x = -30; x < placed.w + 30; ++x) {
      const int y = (x * 7) % (placed.h + 20) - 10;
      const std::string text = bench::view::gauge_pixel_text({x, y}, placed, pixel);
      const auto comma = text.find(',');
      ASSERT_NE(comma, std::string::npos) << text;
      // As a flight script reads "x,y" in the gauge's pixels.
      const double px = std::strtod(text.substr(0, comma).c_str(), nullptr);
      const double py = std::strtod(text.substr(comma + 1).c_str(), nullptr);
      ASSERT_EQ(std::lround(px * placed.w / pixel.w), x) << text << " for " << placed.w << "/" << pixel.w;
      ASSERT_EQ(std::lround(py * placed.h / pixel.h), y) << text << " for " << placed.h << "/" << pixel.h;
    }
  EXPECT_EQ(bench::view::gauge_pixel_text({290, 89}, {1024, 288}, {1024, 288}), "290,89") << "whole where it can be";
}

TEST(Cursors, TheAreasCursorIdsGiveTheirPointers) {
  using bench::view::Cursor;
  EXPECT_EQ(bench::view::cursor_for(CURSOR_HAND), Cursor::hand);
  EXPECT_EQ(bench::view::cursor_for(CURSOR_UP), Cursor::up);
  EXPECT_EQ(bench::view::cursor_for(CURSOR_DOWN), Cursor::down);
  EXPECT_EQ(bench::view::cursor_for(CURSOR_NONE), Cursor::arrow);
  EXPECT_EQ(bench::view::cursor_for(3), Cursor::arrow);
}

TEST_F(SamplePanel, TheViewAtScaleOneIsThePanelCommandsPictureAndLargerScalesDrawEveryGaugeLarger) {
  for (int i = 0; i < 3; ++i) cockpit.update();
  b.show_window(WINDOW_RADIO_STACK);  // a pop-up with its frame
  bench::draw::BitmapStore store({BITMAP_DIR});
  bench::draw::Renderer r(store);
  const auto view = bench::view::screen_windows(cockpit);
  const auto screen = bench::draw::draw_screen(r, cockpit);
  const auto one = bench::view::draw_view(r, view, cockpit.screen_size(), 1.0);
  const int w = screen->width(), h = screen->height();
  ASSERT_EQ(one->width(), w);
  ASSERT_EQ(one->height(), h);
  long differ = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) differ += (screen->pixel(x, y) & 0xFFFFFF) != (one->pixel(x, y) & 0xFFFFFF);
  EXPECT_EQ(differ, 0);

  const auto two = bench::view::draw_view(r, view, cockpit.screen_size(), 2.0);
  EXPECT_EQ(two->width(), 2 * w);
  // The com radio's red figures at twice the size: the same colour at the
  // same place of the panel.
  const auto pixel = [](const bench::draw::Image* s, int x, int y) { return s->pixel(x, y) & 0xFFFFFF; };
  long close = 0, total = 0;
  for (int y = 300; y < 400; y += 3)
    for (int x = 930; x < 1370; x += 3) {
      const uint32_t a = pixel(one.get(), x, y), c = pixel(two.get(), 2 * x + 1, 2 * y + 1);
      ++total;
      close += std::abs(static_cast<int>(a >> 16) - static_cast<int>(c >> 16)) < 60 &&
               std::abs(static_cast<int>(a >> 8 & 0xFF) - static_cast<int>(c >> 8 & 0xFF)) < 60;
    }
  EXPECT_GT(close, total * 9 / 10);
  EXPECT_EQ(bench::view::picture_scale(1.0), 1.0);
  EXPECT_EQ(bench::view::picture_scale(0.4), 0.5);
  EXPECT_EQ(bench::view::picture_scale(1.2), 1.5);
  EXPECT_EQ(bench::view::picture_scale(9), 3.0);
}

}  // namespace

namespace {

TEST_F(SamplePanel, TooltipsComeFromTheInnermostParentAreaAtThePoint) {
  const auto gauge = [&](const char* name, const char* window) { return cockpit.find(name, cockpit.window(window))->gauge; };
  struct Case {
    const char* gauge;
    const char* window;
    PIXPOINT placed;
    uint32_t tooltip;
  } cases[] = {
      {"fuelleft", "Vcockpit01", {40, 200}, TOOLTIP_FUEL_QUANTITY},  // parents only, no child areas
      {"ignition", "MAIN_PANEL", {5, 5}, TOOLTIP_IGNITION},          // the inner parent's, the outer has none
      {"asi", "MAIN_PANEL", {5, 5}, TOOLTIP_AIRSPEED},               // outside the inner parent: the outer, whole gauge
      {"hsi", "200", {400, 20}, TOOLTIP_NAV_RECEIVER},               // the top-right knob's parent has none: inherited
      {"hsi", "200", {30, 420}, TOOLTIP_COURSE_SELECTOR},            // the lower-left knob's own
      {"panelswitch", "MAIN_PANEL", {100, 90}, TOOLTIP_NONE},        // none at all
  };
  b.show_window(WINDOW_NAV_RECEIVER);
  for (const auto& c : cases)
    EXPECT_EQ(bench::view::tooltip_at(*gauge(c.gauge, c.window), c.placed), c.tooltip) << c.gauge;
}

}  // namespace

namespace {

// The window's picture kept from frame to frame: at each scale it looks as
// the view drawn anew, frame after frame as the needles move, and what
// changed lies within the boxes it gives for the texture; a pop-up shown
// draws the whole view again.
TEST_F(SamplePanel, TheKeptPictureLooksAsTheViewDrawnAnewAndSaysWhereItChanged) {
  bench::draw::BitmapStore store({BITMAP_DIR});
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    bench::draw::Renderer live(store), fresh(store);
    bench::view::ViewPicture kept;
    std::vector<uint32_t> before;
    for (int i = 0; i < 5; ++i) {
      b.set(74, 1000.0 * i);  // altitude: the altimeter's needles
      b.set(61, 40.0 + 10 * i);
      if (i == 3) b.show_window(WINDOW_RADIO_STACK);
      cockpit.update();
      const auto view = bench::view::screen_windows(cockpit);
      kept.draw(live, view, cockpit.screen_size(), scale);
      const auto anew = bench::view::draw_view(fresh, view, cockpit.screen_size(), scale);
      const bench::draw::Image& p = kept.picture();
      ASSERT_EQ(p.width(), anew->width());
      long differ = 0, outside = 0, area = 0;
      for (const auto& box : kept.changed()) area += static_cast<long>(box.x1 - box.x0) * (box.y1 - box.y0);
      for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
          differ += (p.pixel(x, y) & 0xFFFFFF) != (anew->pixel(x, y) & 0xFFFFFF);
          const std::size_t k = static_cast<std::size_t>(y) * p.width() + x;
          if (!before.empty() && (before[k] != (p.pixel(x, y) & 0xFFFFFF))) {
            bool in = false;
            for (const auto& box : kept.changed()) in = in || (x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1);
            outside += !in;
          }
        }
      EXPECT_EQ(differ, 0) << "frame " << i;
      EXPECT_EQ(outside, 0) << "frame " << i;
      const long all = static_cast<long>(p.width()) * p.height();
      if (i == 2) {
        EXPECT_LT(area, all / 2) << "the needles' frame";
      }
      if (i == 3) {
        EXPECT_EQ(area, all) << "the pop-up's frame";
      }
      before.assign(static_cast<std::size_t>(all), 0);
      for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) before[static_cast<std::size_t>(y) * p.width() + x] = p.pixel(x, y) & 0xFFFFFF;
    }
    b.show_window(WINDOW_RADIO_STACK, false);
  }
}

// A pop-up of 200x200 shown at window_size 0.25,0.5 of a 400x300 screen:
// a box of 100x150 at (150, 75), its com radio (1024x288 pixels) placed at
// 0,100,200,56 in the window's own pixels, shown at 100x42 from (150, 150).
const char* const SQUEEZED =
    "// pop-up squeezed by window_size\r\n"
    "[Window00]\r\n"
    "size_mm=400,300\r\n"
    "visible=1\r\n"
    "ident=MAIN_PANEL\r\n"
    "\r\n"
    "[Window01]\r\n"
    "size_mm=200,200\r\n"
    "position=4\r\n"
    "window_size=0.25, 0.5\r\n"
    "ident=100\r\n"
    "gauge00=zeffosmall!com, 0,100,200,56\r\n";

TEST(SqueezedWindow, PointsMapThroughItsScaleAndItsPictureIsTheScreens) {
  testing_support::TempDir dir;
  std::ofstream(dir / "panel.cfg", std::ios::binary) << SQUEEZED;
  bench::host::Bench b;
  bench::sim::Cockpit cockpit(b, bench::sim::read_panel_config(dir / "panel.cfg"), {MODULE_DIR});
  b.show_window(100);
  cockpit.update();
  const auto view = bench::view::screen_windows(cockpit);
  ASSERT_EQ(view.size(), 2u);
  EXPECT_EQ(view[1].x, 150);
  EXPECT_EQ(view[1].y, 75);
  EXPECT_EQ(view[1].w, 100);
  EXPECT_EQ(view[1].h, 150);
  const auto& com = *cockpit.find("com", cockpit.window("100"));

  // The power knob, pixels 683,188 51x58 of the 1024x288 gauge, placed
  // 200x56: placed (138, 42) is window pixel (138, 142), shown from
  // (150 + 69, 75 + 106.5).
  struct Case {
    Fit fit;
    double x, y;
  } cases[] = {
      {{1, 0, 0}, 150 + 69.25, 75 + 106.75},
      {{2, 0, 0}, 2 * (150 + 69.25), 2 * (75 + 106.75)},
      {{0.5, 10, 20}, 10 + 0.5 * (150 + 69.25), 20 + 0.5 * (75 + 106.75)},
  };
  for (const auto& c : cases) {
    const auto h = bench::view::hit(view, c.fit, c.x, c.y);
    ASSERT_TRUE(h && h->gauge) << c.x << "," << c.y;
    EXPECT_EQ(h->window, 1u);
    EXPECT_EQ(h->gauge, &com);
    EXPECT_EQ(h->placed.x, 138);
    EXPECT_EQ(h->placed.y, 42);
    ASSERT_TRUE(h->area);
    EXPECT_EQ(*h->area, 1u) << "the power knob";
    const auto r = bench::view::gauge_rect(view[1], com, c.fit);
    EXPECT_DOUBLE_EQ(r.x, c.fit.x + 150 * c.fit.scale);
    EXPECT_DOUBLE_EQ(r.y, c.fit.y + 150 * c.fit.scale);
    EXPECT_DOUBLE_EQ(r.w, 100 * c.fit.scale);
    EXPECT_DOUBLE_EQ(r.h, 42 * c.fit.scale);
  }
  // Where the window at its own size would reach, the main panel is hit.
  const auto past = bench::view::hit(view, Fit{1, 0, 0}, 150 + 150, 75 + 120);
  ASSERT_TRUE(past);
  EXPECT_EQ(past->window, 0u);

  // The viewer's picture is the screen's, at scale 1 and (larger) at 2.
  bench::draw::BitmapStore store({BITMAP_DIR});
  bench::draw::Renderer r(store);
  const auto screen = bench::draw::draw_screen(r, cockpit);
  const auto one = bench::view::draw_view(r, view, cockpit.screen_size(), 1.0);
  const auto two = bench::view::draw_view(r, view, cockpit.screen_size(), 2.0);
  long differ = 0, far = 0;
  for (int y = 0; y < screen->height(); ++y)
    for (int x = 0; x < screen->width(); ++x) {
      const uint32_t s = screen->pixel(x, y) & 0xFFFFFF;
      differ += s != (one->pixel(x, y) & 0xFFFFFF);
      const uint32_t t = two->pixel(2 * x + 1, 2 * y + 1) & 0xFFFFFF;
      far += std::abs(static_cast<int>(s >> 16) - static_cast<int>(t >> 16)) > 80;
    }
  EXPECT_EQ(differ, 0);
  EXPECT_LT(far, screen->width() * screen->height() / 50) << "twice the size, the same picture";
}

}  // namespace
