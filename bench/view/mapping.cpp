/*
 * Converts between points of the viewer's window, pixels of the view, a cockpit window's own
 * pixels and a gauge's placed units. fit_view makes the Fit and screen_windows the list of placed
 * windows; hit and the rectangle functions take these as arguments, so a click and an outline
 * agree when both are given the same pair. Points go inwards by subtracting an origin, dividing by
 * a scale and flooring; rectangles go outwards by the inverse, left unrounded. Nothing is kept
 * between calls.
 */
#include "bench/view/mapping.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bench/host/numbers.h"

namespace bench::view {

// Each entry points at the cockpit's own window, so the list is good only while those windows stay
// in place. Their order is kept, which is what makes the last entry the topmost.
std::vector<PlacedWindow> screen_windows(sim::Cockpit& cockpit) {
  // The same boxes as draw::draw_screen.
  std::vector<PlacedWindow> out;
  for (auto& w : cockpit.windows()) {
    if (w.config->virtual_cockpit || !cockpit.shown(w) || !w.config->drawn()) continue;
    const sim::ScreenBox box = cockpit.shown_box(w);
    out.push_back({&w, box.x, box.y, box.w, box.h});
  }
  return out;
}

Fit fit_view(host::Size view, double w, double h, std::optional<double> fixed_scale) {
  if (fixed_scale) return {*fixed_scale, 0, 0};
  if (view.w <= 0 || view.h <= 0 || w <= 0 || h <= 0) return {1, 0, 0};
  // The smaller ratio fits both sides: a 1000 by 500 view in an 800 by 600 area gets min(0.8, 1.2)
  // = 0.8, becomes 800 by 400 and starts at (0, 100).
  const double scale = std::min(w / view.w, h / view.h);
  return {scale, std::floor((w - view.w * scale) / 2), std::floor((h - view.h * scale) / 2)};
}

namespace {

// A view pixel of a point, as a whole number: the pixel it falls in.
int pixel_of(double window, double origin, double scale) {
  return static_cast<int>(std::floor((window - origin) / scale));
}

// The far edges are outside: a box at 10 of width 5 takes pixels 10 to 14, so boxes side by side
// never share one.
bool inside(int px, int py, int x, int y, int w, int h) { return px >= x && px < x + w && py >= y && py < y + h; }

}  // namespace

// A window point in the window's own pixels, as a whole number.
int window_pixel(double point, double origin, double scale, int corner, double k) {
  // A bare cast would round towards zero and turn half a pixel left of the corner into 0 instead
  // of -1. Point 250 with origin 10, scale 2, corner 20 and k 0.5 gives (120 - 20) / 0.5 = 200.
  return static_cast<int>(std::floor(((point - origin) / scale - corner) / k));
}

PIXPOINT placed_point(const PlacedWindow& window, const sim::CockpitGauge& gauge, const Fit& fit, double x, double y) {
  return {window_pixel(x, fit.x, fit.scale, window.x, window.kx()) - gauge.x,
          window_pixel(y, fit.y, fit.scale, window.y, window.ky()) - gauge.y};
}

std::optional<Hit> hit(const std::vector<PlacedWindow>& view, const Fit& fit, double x, double y) {
  // fit_view hands on a fixed scale unchecked, so zero is stopped here before the divisions.
  if (fit.scale <= 0) return std::nullopt;
  const int px = pixel_of(x, fit.x, fit.scale), py = pixel_of(y, fit.y, fit.scale);
  for (std::size_t i = view.size(); i-- > 0;) {
    const PlacedWindow& pw = view[i];
    if (!inside(px, py, pw.x, pw.y, pw.w, pw.h)) continue;
    Hit h{.window = i};
    // In the window's own pixels, where its gauges are placed.
    const int wx = window_pixel(x, fit.x, fit.scale, pw.x, pw.kx()), wy = window_pixel(y, fit.y, fit.scale, pw.y, pw.ky());
    auto& gauges = pw.window->gauges;
    for (std::size_t g = gauges.size(); g-- > 0;) {
      sim::CockpitGauge& cg = gauges[g];
      if (!inside(wx, wy, cg.x, cg.y, cg.w, cg.h)) continue;
      h.gauge = &cg;
      h.placed = {wx - cg.x, wy - cg.y};
      h.area = cg.gauge->area_at(h.placed.x, h.placed.y);
      break;
    }
    // Returned with or without a gauge: a window's bare background still hides the windows beneath
    // it.
    return h;
  }
  return std::nullopt;
}

std::optional<std::size_t> overlay_window(const std::vector<PlacedWindow>& view, const Fit& fit,
                                          std::optional<std::pair<double, double>> pointer) {
  if (view.empty()) return std::nullopt;
  if (pointer)
    if (const auto h = hit(view, fit, pointer->first, pointer->second)) return h->window;
  return view.size() - 1;
}

std::string gauge_pixel_text(PIXPOINT placed, host::Size placed_size, host::Size pixel_size) {
  const host::Size px{std::max(pixel_size.w, 1), std::max(pixel_size.h, 1)};
  const host::Size pl{std::max(placed_size.w, 1), std::max(placed_size.h, 1)};
  // As a flight script takes it back: lround(x * placed / pixel).
  const auto one = [](int32_t target, int placed_units, int pixels) {
    const double exact = static_cast<double>(target) * pixels / placed_units;
    // Target 50 with 200 placed units over 75 pixels is exactly 18.75. "19" comes back as 50.67,
    // which rounds to 51, so one more decimal is tried; "18.8" comes back as 50.13 and is taken.
    for (int decimals = 0; decimals <= 6; ++decimals) {
      char text[64];
      std::snprintf(text, sizeof text, "%.*f", decimals, exact);
      const double back = host::read_decimal(text).value_or(exact);
      if (std::lround(back * placed_units / pixels) == target) {
        std::string s = text;
        if (s == "-0") s = "0";
        return s;
      }
    }
    // Seventeen significant digits identify a double exactly, for when six decimals are too
    // coarse.
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", exact);
    return std::string(text);
  };
  return one(placed.x, pl.w, px.w) + "," + one(placed.y, pl.h, px.h);
}

Rect placed_rect(const PlacedWindow& window, const sim::CockpitGauge& gauge, const Fit& fit, const host::Box& box) {
  const double kx = window.kx(), ky = window.ky();
  return {fit.x + (window.x + (gauge.x + box.x) * kx) * fit.scale, fit.y + (window.y + (gauge.y + box.y) * ky) * fit.scale,
          box.w * kx * fit.scale, box.h * ky * fit.scale};
}

Rect window_rect(const PlacedWindow& window, const Fit& fit) {
  const sim::PanelWindow& c = *window.window->config;
  return {fit.x + window.x * fit.scale, fit.y + window.y * fit.scale, c.width * fit.scale, c.height * fit.scale};
}

bool covered_from_above(const std::vector<PlacedWindow>& view, std::size_t index, const Fit& fit, const Rect& r) {
  for (std::size_t i = index + 1; i < view.size(); ++i) {
    const Rect w = window_rect(view[i], fit);
    if (r.x < w.x + w.w && w.x < r.x + r.w && r.y < w.y + w.h && w.y < r.y + r.h) return true;
  }
  return false;
}

Rect gauge_rect(const PlacedWindow& window, const sim::CockpitGauge& gauge, const Fit& fit) {
  return placed_rect(window, gauge, fit, host::Box{0, 0, gauge.w, gauge.h});
}

Rect pixel_rect(const PlacedWindow& window, const sim::CockpitGauge& gauge, const Fit& fit, double px, double py,
                double pw, double ph) {
  // Without a pixel size of its own the gauge counts as drawn one to one, giving factors of 1. A
  // gauge 100 pixels wide placed 200 wide has sx = 2.
  const host::Size pixel = gauge.gauge->pixel_size().value_or(host::Size{gauge.w, gauge.h});
  const double sx = pixel.w > 0 ? static_cast<double>(gauge.w) / pixel.w : 1.0;
  const double sy = pixel.h > 0 ? static_cast<double>(gauge.h) / pixel.h : 1.0;
  const double kx = window.kx(), ky = window.ky();
  return {fit.x + (window.x + (gauge.x + px * sx) * kx) * fit.scale, fit.y + (window.y + (gauge.y + py * sy) * ky) * fit.scale,
          pw * sx * kx * fit.scale, ph * sy * ky * fit.scale};
}

uint32_t tooltip_at(host::Gauge& gauge, PIXPOINT p) {
  const MOUSERECT* r = gauge.header().mouse_rect;
  if (r == nullptr) return 0;
  struct Parent {
    int x, y;
    bool here;
    uint32_t tooltip;
  };
  // The open parents, innermost last, each with its origin summed over the outer ones and the
  // tooltip it carries or inherits. A parent at (20, 0) without a tooltip, inside one at (10, 10)
  // with tooltip 5, is stored at (30, 10) with 5.
  std::vector<Parent> parents;
  uint32_t shown = 0;
  // The list is the bench's copy, in placed units, and ends with its end record.
  for (; r->kind != MOUSE_END_OF_LIST; ++r) {
    if (r->kind == MOUSE_PARENT) {
      const int ox = parents.empty() ? 0 : parents.back().x, oy = parents.empty() ? 0 : parents.back().y;
      const bool outer_here = parents.empty() || parents.back().here;
      const bool whole = r->w == 0 && r->h == 0;
      const bool here = outer_here && (whole || inside(p.x, p.y, ox + r->x, oy + r->y, r->w, r->h));
      const uint32_t inherited = parents.empty() ? 0 : parents.back().tooltip;
      parents.push_back({ox + r->x, oy + r->y, here, r->tooltip_id != 0 ? r->tooltip_id : inherited});
      // Closing a parent leaves this as it is, so an inner match outlasts its outer one, and of
      // overlapping siblings the later in the list wins.
      if (here && parents.back().tooltip != 0) shown = parents.back().tooltip;
    } else if (r->kind == MOUSE_END_OF_PARENT && !parents.empty()) {
      parents.pop_back();
    }
  }
  return shown;
}

Cursor cursor_for(int32_t cursor_id) {
  switch (cursor_id) {
    case CURSOR_HAND:
      return Cursor::hand;
    case CURSOR_UP:
      return Cursor::up;
    case CURSOR_DOWN:
      return Cursor::down;
    default:
      return Cursor::arrow;
  }
}

}  // namespace bench::view
