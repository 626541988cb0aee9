// Where things lie in the viewer's window: the windows of the view on the
// panel, the panel in the window, and what a point of the window reaches
// (window, gauge, area, and the point in the gauge's placed units, which is
// what a mouse handler is given).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bench/sim/cockpit.h"

namespace bench::view {

// A cockpit window as the view shows it: its box in the view's pixels (its
// own size, or the size window_size gives it on the screen, its gauges
// scaled with it). Drawing order: later ones lie over earlier ones.
struct PlacedWindow {
  sim::CockpitWindow* window = nullptr;
  int x = 0, y = 0, w = 0, h = 0;

  // View pixels per pixel of the window's own size.
  double kx() const { return window->config->width > 0 ? static_cast<double>(w) / window->config->width : 1.0; }
  double ky() const { return window->config->height > 0 ? static_cast<double>(h) / window->config->height : 1.0; }
};

// The screen as the panel command draws it: every shown window that is not
// a virtual cockpit in its box on the screen, over the first.
std::vector<PlacedWindow> screen_windows(sim::Cockpit& cockpit);

// How the view lies in the viewer's window: view pixel (px, py) is drawn at
// window point (x + px * scale, y + py * scale).
struct Fit {
  double scale = 1;
  double x = 0, y = 0;
};

// The view of size `view` in an area of the window (w by h points, at the
// window's top-left). A fixed scale draws it at that scale from the top-left
// corner; otherwise it is scaled to the area with its aspect kept, centred.
Fit fit_view(host::Size view, double w, double h, std::optional<double> fixed_scale);

// What a window point reaches: the topmost window of the view under it and
// the topmost gauge of that window under it (none over the window's
// background), the point in the gauge's placed units, and the child area
// there, as a click there would find it.
struct Hit {
  std::size_t window = 0;  // index into the view
  sim::CockpitGauge* gauge = nullptr;
  PIXPOINT placed{};
  std::optional<std::size_t> area;
};
std::optional<Hit> hit(const std::vector<PlacedWindow>& view, const Fit& fit, double x, double y);

// The window whose mouse areas the overlay shows: the topmost under the
// pointer, or the topmost of all while the pointer is over none. A window
// covered by another never shows its areas through it.
std::optional<std::size_t> overlay_window(const std::vector<PlacedWindow>& view, const Fit& fit,
                                          std::optional<std::pair<double, double>> pointer);

// A window point in the placed units of a gauge of the view, wherever the
// point is (a drag may leave the gauge).
PIXPOINT placed_point(const PlacedWindow& window, const sim::CockpitGauge& gauge, const Fit& fit, double x, double y);

// A placed point written in the gauge's own pixels ("x,y") so that a flight
// script's click or drag there reaches exactly that placed point again: the
// shortest decimals that round back to it.
std::string gauge_pixel_text(PIXPOINT placed, host::Size placed_size, host::Size pixel_size);

// A rectangle of a gauge in its own pixels, as window points.
struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
};
Rect gauge_rect(const PlacedWindow& window, const sim::CockpitGauge& gauge, const Fit& fit);
// A window of the view in window points.
Rect window_rect(const PlacedWindow& window, const Fit& fit);
// Whether a window above view[index] covers any of `r` (window points).
bool covered_from_above(const std::vector<PlacedWindow>& view, std::size_t index, const Fit& fit, const Rect& r);
Rect placed_rect(const PlacedWindow& window, const sim::CockpitGauge& gauge, const Fit& fit, const host::Box& box);
Rect pixel_rect(const PlacedWindow& window, const sim::CockpitGauge& gauge, const Fit& fit, double px, double py,
                double pw, double ph);

// The tooltip id shown at a placed point of a gauge: that of the innermost
// parent area there that carries one (a parent of box 0,0,0,0 is the whole
// gauge), whether or not a child area takes clicks there; 0 for none.
uint32_t tooltip_at(host::Gauge& gauge, PIXPOINT placed);

// The pointer an area's cursor id asks for.
enum class Cursor { arrow, hand, up, down };
Cursor cursor_for(int32_t cursor_id);

}  // namespace bench::view
