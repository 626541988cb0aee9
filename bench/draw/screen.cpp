#include "bench/draw/screen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <map>
#include <memory>
#include <vector>

#include "bench/draw/resample.h"

namespace bench::render {

namespace {

// Window pictures, read once each; only the lighting last drawn is kept.
struct WindowPicture {
  std::unique_ptr<Bitmap> bitmap;
  double light = -1;
};
Bitmap& window_picture(const std::filesystem::path& file, double light) {
  static std::map<std::filesystem::path, WindowPicture> pictures;
  WindowPicture& p = pictures[file];
  if (!p.bitmap) p.bitmap = std::make_unique<Bitmap>(file);
  if (p.light != light) p.bitmap->release_all();
  p.light = light;
  return *p.bitmap;
}

// The window's colour, and its picture over the whole window, lit like the
// gauges: scaled once for the window's size in pixels and kept.
void paint_ground(const Canvas& c, const PanelWindow& pw, double light) {
  const Canvas w = c.clipped(0, 0, pw.width, pw.height);
  fill_clip(w, colour(((pw.background >> 16) & 0xFF) / 255.0 * light, ((pw.background >> 8) & 0xFF) / 255.0 * light,
                      (pw.background & 0xFF) / 255.0 * light));
  if (pw.background_file.empty()) return;
  Bitmap& picture = window_picture(pw.background_file, light);
  const double x = c.px(0), y = c.py(0);
  const double sx = pw.width * c.sx / picture.width(), sy = pw.height * c.sy / picture.height();
  if (!(std::abs(x) < 1e9 && std::abs(y) < 1e9)) return;
  const auto [s, runs] = picture.scaled_runs(Variant::opaque, light, sx, sy, x - std::floor(x), y - std::floor(y));
  paint_runs(w.in_pixels(), *s, *runs, static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

bool overlap(const CockpitGauge& a, const CockpitGauge& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The window drawn over its kept layer: the ground and the steady elements
// of every gauge that no earlier gauge overlaps (what is drawn later there
// belongs above them), copied, then the rest of each gauge. False when the
// drawing is turned or off the pixel grid: then it is drawn whole.
bool draw_over_layer(const Canvas& c, Renderer& renderer, const CockpitWindow& w) {
  const PanelWindow& pw = *w.config;
  // A window without gauges is only its ground: nothing to keep.
  if (!renderer.keep_layers || w.gauges.empty() || c.sx <= 0 || c.sy <= 0 || c.x0 != std::floor(c.x0) ||
      c.y0 != std::floor(c.y0) || !(std::abs(c.x0) < 1e9 && std::abs(c.y0) < 1e9))
    return false;
  const double dw = pw.width * c.sx, dh = pw.height * c.sy;
  if (dw != std::floor(dw) || dh != std::floor(dh)) return false;

  // Everything the layer is drawn from: the window, its ground, the
  // lighting, the scale, and each gauge, its place and its steady elements
  // (whose count falls when one of them changes).
  std::vector<long> key = {static_cast<long>(reinterpret_cast<std::uintptr_t>(&pw)),
                           static_cast<long>(pw.background),
                           pw.width,
                           pw.height,
                           static_cast<long>(std::hash<std::string>{}(pw.background_file.string())),
                           static_cast<long>(renderer.lighting),
                           std::lround(c.sx * 1e6),
                           std::lround(c.sy * 1e6)};
  std::vector<std::size_t> fixed(w.gauges.size(), 0);
  for (std::size_t i = 0; i < w.gauges.size(); ++i) {
    const CockpitGauge& g = w.gauges[i];
    bool under = true;
    for (std::size_t j = 0; j < i && under; ++j) under = !overlap(w.gauges[j], g);
    const std::size_t steady = renderer.steady_elements(*g.gauge);
    if (under) fixed[i] = steady;
    key.insert(key.end(), {static_cast<long>(reinterpret_cast<std::uintptr_t>(g.gauge)), static_cast<long>(fixed[i]),
                           g.x, g.y, g.w, g.h});
    for (std::size_t k = 0; k < fixed[i]; ++k) key.push_back(g.gauge->elements()[k].drawn ? 1 : 0);
  }
  Image* layer = renderer.layer(&w, key);
  const bool rebuilt = layer == nullptr;
  if (rebuilt) {
    Surface picture = make_surface(Format::rgb24, static_cast<int>(dw), static_cast<int>(dh));
    const Canvas lc = Canvas(*picture).scaled(c.sx, c.sy);
    paint_ground(lc, pw, brightness(renderer.lighting));
    for (std::size_t i = 0; i < w.gauges.size(); ++i) {
      const CockpitGauge& g = w.gauges[i];
      if (fixed[i] > 0) renderer.draw(lc, *g.gauge, g.x, g.y, g.w, g.h, 0, fixed[i]);
    }
    layer = renderer.keep_layer(&w, std::move(key), std::move(picture));
  }
  const Canvas px = c.in_pixels();
  const int lx = static_cast<int>(c.x0), ly = static_cast<int>(c.y0);
  renderer.changed.clear();
  if (!renderer.keep_frames) {
    renderer.last_frame(&w) = {};
    copy(px, *layer, lx, ly);
    for (std::size_t i = 0; i < w.gauges.size(); ++i) {
      const CockpitGauge& g = w.gauges[i];
      renderer.draw(c, *g.gauge, g.x, g.y, g.w, g.h, fixed[i]);
    }
    renderer.changed.push_back(c.clip);
    return true;
  }
  // What each gauge is about to paint over the layer, measured first: the
  // layer is copied back where the last frame or this one paints, the
  // rest of the picture already holds it.
  std::vector<Box> reach(w.gauges.size());
  for (std::size_t i = 0; i < w.gauges.size(); ++i) {
    const CockpitGauge& g = w.gauges[i];
    Canvas measure = c;
    measure.reach = &reach[i];
    renderer.draw(measure, *g.gauge, g.x, g.y, g.w, g.h, fixed[i]);
  }
  Renderer::LastFrame& last = renderer.last_frame(&w);
  const bool kept = !rebuilt && w.placeholders.empty() && last.target == c.target && last.layer == layer &&
                    last.clip == c.clip && last.painted.size() == w.gauges.size();
  if (!kept) {
    copy(px, *layer, lx, ly);
    renderer.changed.push_back(c.clip);
  } else {
    for (std::size_t i = 0; i < w.gauges.size(); ++i) {
      const Box again = reach[i].join(last.painted[i]).meet(c.clip);
      if (again.empty()) continue;
      Canvas part = px;
      part.clip = again;
      copy(part, *layer, lx, ly);
      renderer.changed.push_back(again);
    }
  }
  for (std::size_t i = 0; i < w.gauges.size(); ++i) {
    const CockpitGauge& g = w.gauges[i];
    renderer.draw(c, *g.gauge, g.x, g.y, g.w, g.h, fixed[i]);
  }
  last = {c.target, layer, c.clip, std::move(reach)};
  return true;
}

}  // namespace

namespace {

// A gauge the bench cannot host: a box of its placed size with its name.
void draw_placeholder(const Canvas& canvas, Renderer& renderer, const CockpitPlaceholder& p) {
  if (p.w <= 0 || p.h <= 0) return;
  const double light = brightness(renderer.lighting);
  const Canvas c = canvas.clipped(p.x, p.y, p.w, p.h);
  if (c.clip.empty()) return;
  const Rect box{static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.w), static_cast<double>(p.h)};
  fill(c, box, colour(0.30 * light, 0.30 * light, 0.34 * light));
  fill(c, box, colour(0.85 * light, 0.55 * light, 0.15 * light), {box.x + 1, box.y + 1, box.w - 2, box.h - 2});
  const uint32_t cross = colour(0.85 * light, 0.55 * light, 0.15 * light);
  line(c, box.x, box.y, box.x + box.w, box.y + box.h, 1, cross);
  line(c, box.x + box.w, box.y, box.x, box.y + box.h, 1, cross);
  const Font& f = font(renderer.fonts().text);
  const double size = std::clamp(p.h / 6.0, 8.0, 16.0);
  const double x = p.x + std::max(2.0, (p.w - f.advance(p.label, size)) / 2);
  const double y = p.y + p.h / 2.0 + f.ascent(size) * 0.35;
  const uint32_t ink = colour(0.95 * light, 0.95 * light, 0.95 * light);
  f.draw(c, c.px(x), c.py(y), size * c.sx, size * c.sy, p.label, [ink](std::size_t) { return ink; });
}

}  // namespace

void draw_window(const Canvas& canvas, Renderer& renderer, const CockpitWindow& w, double x, double y) {
  const PanelWindow& pw = *w.config;
  const Canvas c = canvas.translated(x, y).clipped(0, 0, pw.width, pw.height);
  if (c.clip.empty()) return;
  if (!draw_over_layer(c, renderer, w)) {
    renderer.changed.assign(1, c.clip);
    renderer.last_frame(&w) = {};
    paint_ground(c, pw, brightness(renderer.lighting));
    for (const auto& g : w.gauges) renderer.draw(c, *g.gauge, g.x, g.y, g.w, g.h);
  }
  for (const auto& p : w.placeholders) draw_placeholder(c, renderer, p);
}

Surface draw_window(Renderer& renderer, const CockpitWindow& w) {
  check_picture_size({w.config->width, w.config->height}, "[" + w.config->section + "]");
  Surface s = make_surface(Format::rgb24, w.config->width, w.config->height);
  draw_window(Canvas(*s), renderer, w, 0, 0);
  return s;
}

Surface draw_screen(Renderer& renderer, const Cockpit& cockpit) {
  const Size screen = cockpit.screen_size();
  check_picture_size({std::max(screen.w, 1), std::max(screen.h, 1)}, "the screen");
  Surface s = make_surface(Format::rgb24, std::max(screen.w, 1), std::max(screen.h, 1));
  const Canvas c(*s);
  fill_clip(c, colour(0.05, 0.05, 0.06));
  bool first = true;
  for (const auto& w : cockpit.windows()) {
    if (w.config->virtual_cockpit) continue;
    const bool base = first;
    first = false;
    if (!cockpit.shown(w) || !w.config->drawn()) continue;
    const PanelWindow& pw = *w.config;
    const ScreenPlace place = screen_place(pw, screen.w, screen.h);
    const double x = place.x, y = place.y;
    if (!base) {
      // A pop-up window's frame.
      fill(c, {std::round(x) - 3, std::round(y) - 3, pw.width + 6.0, pw.height + 6.0}, colour(0.55, 0.56, 0.6));
    }
    draw_window(c, renderer, w, std::round(x), std::round(y));
  }
  return s;
}

}  // namespace bench::render
