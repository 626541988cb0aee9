/*
 * Draws the placed windows into one picture at a chosen scale. ViewPicture::draw keeps that
 * picture between frames: it either has draw_view build it anew or draws the single window over
 * the old one, and notes which boxes changed. Scaled window grounds come from a cache shared by
 * all calls.
 */
#include "bench/view/panel_picture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "bench/draw/screen.h"

namespace bench::view {

namespace {

constexpr double SCALES[] = {0.5, 1.0, 1.5, 2.0, 3.0};

// A window's ground (its colour and its picture) at a scale, drawn as the
// panel command draws it and kept: a picture scaled anew every frame would
// cost more than all the gauges.
draw::Image* window_ground(draw::Renderer& renderer, const sim::PanelWindow& config, double sx, double sy) {
  using Key = std::tuple<std::string, uint32_t, int, int, double, double, int>;
  static std::map<Key, draw::Surface> grounds;
  const Key key{config.background_file.string(), config.background, config.width, config.height, sx, sy,
                static_cast<int>(renderer.lighting)};
  auto& ground = grounds[key];
  if (!ground) {
    // The new key is already inserted, so this trips at the 65th. Clearing destroys the entry that
    // ground refers to, hence the fresh call, which then finds an empty map. Pointers returned
    // earlier die here too, so use them before asking for another ground.
    if (grounds.size() > 64) {
      grounds.clear();
      return window_ground(renderer, config, sx, sy);
    }
    const int w = std::max(1, static_cast<int>(std::lround(config.width * sx)));
    const int h = std::max(1, static_cast<int>(std::lround(config.height * sy)));
    ground = draw::make_surface(draw::Format::rgb24, w, h);
    const sim::CockpitWindow bare{.config = &config};
    draw::draw_window(draw::Canvas(*ground).scaled(sx, sy), renderer, bare, 0, 0);
  }
  return ground.get();
}

}  // namespace

// Takes the next listed scale up, so that a picture is shrunk rather than enlarged for display:
// 1.2 gives 1.5, while 5 gets the largest, 3. The small tolerance keeps 1.0000001 at 1.
double picture_scale(double wanted) {
  for (double s : SCALES)
    if (s >= wanted - 1e-6) return s;
  return SCALES[std::size(SCALES) - 1];
}

draw::Surface draw_view(draw::Renderer& renderer, const std::vector<PlacedWindow>& view, host::Size size, double scale) {
  const int w = std::max(1, static_cast<int>(std::lround(size.w * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(size.h * scale)));
  draw::Surface s = draw::make_surface(draw::Format::rgb24, w, h);
  const draw::Canvas c = draw::Canvas(*s);
  // The ground and pop-up frames as draw::draw_screen draws them.
  draw::fill_clip(c, draw::colour(0.05, 0.05, 0.06));
  for (std::size_t i = 0; i < view.size(); ++i) {
    const PlacedWindow& pw = view[i];
    const sim::PanelWindow& config = *pw.window->config;
    if (i > 0 && !config.virtual_cockpit)
      draw::fill(c, {(pw.x - 3) * scale, (pw.y - 3) * scale, (pw.w + 6) * scale, (pw.h + 6) * scale},
                   draw::colour(0.55, 0.56, 0.6));
    if (scale == 1.0) {
      draw::draw_window(c, renderer, *pw.window, sim::ScreenBox{pw.x, pw.y, pw.w, pw.h});
      continue;
    }
    // The window's own pixels to the view's: its box's scale, then the view's.
    const double sx = scale * pw.kx(), sy = scale * pw.ky();
    // Clipping stops a gauge that sticks out of its window from painting over its neighbours. The
    // origin is still the picture's, so the move to the window's corner comes below.
    const draw::Canvas in = c.clipped(pw.x * scale, pw.y * scale, pw.w * scale, pw.h * scale);
    draw::copy(in, *window_ground(renderer, config, sx, sy), static_cast<int>(std::round(pw.x * scale)),
                 static_cast<int>(std::round(pw.y * scale)));
    // Move first, then scale, since the corner is in picture pixels and the gauges in window
    // pixels. At scale 2 with kx 2, sx is 4 and a gauge at 10 lands 40 pixels right of the corner.
    const draw::Canvas inside = in.translated(pw.x * scale, pw.y * scale).scaled(sx, sy);
    for (const auto& g : pw.window->gauges) renderer.draw(inside, *g.gauge, g.x, g.y, g.w, g.h);
    draw::draw_placeholders(inside, renderer, *pw.window);
  }
  return s;
}

void ViewPicture::draw(draw::Renderer& renderer, const std::vector<PlacedWindow>& view, host::Size size, double scale) {
  // Must round as draw_view does, or the size test below would fail and rebuild the picture every
  // time.
  const int w = std::max(1, static_cast<int>(std::lround(size.w * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(size.h * scale)));
  // Drawing over the old picture is kept to a lone window without placeholders; otherwise this is
  // null and forces a full redraw.
  const sim::CockpitWindow* one = view.size() == 1 && view[0].window->placeholders.empty() ? view[0].window : nullptr;
  if (one == nullptr || one != window_ || scale != scale_ || !picture_ || picture_->width() != w ||
      picture_->height() != h) {
    picture_ = draw_view(renderer, view, size, scale);
    changed_.assign(1, {0, 0, w, h});
    window_ = one;
    scale_ = scale;
    return;
  }
  renderer.keep_frames = true;
  draw::draw_window(draw::Canvas(*picture_).scaled(scale, scale), renderer, *one, view[0].x, view[0].y);
  renderer.keep_frames = false;
  changed_ = renderer.changed;
}

}  // namespace bench::view
