#include "bench/draw/screen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <map>
#include <memory>
#include <vector>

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
// gauges.
void paint_ground(cairo_t* cr, const PanelWindow& pw, double light) {
  cairo_set_source_rgb(cr, ((pw.background >> 16) & 0xFF) / 255.0 * light, ((pw.background >> 8) & 0xFF) / 255.0 * light,
                       (pw.background & 0xFF) / 255.0 * light);
  cairo_paint(cr);
  if (pw.background_file.empty()) return;
  Bitmap& picture = window_picture(pw.background_file, light);
  cairo_save(cr);
  cairo_scale(cr, static_cast<double>(pw.width) / picture.width(), static_cast<double>(pw.height) / picture.height());
  cairo_set_source_surface(cr, picture.surface(Variant::opaque, light), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
}

bool overlap(const CockpitGauge& a, const CockpitGauge& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The window drawn over its kept layer: the ground and the steady elements
// of every gauge that no earlier gauge overlaps (what is drawn later there
// belongs above them), copied, then the rest of each gauge. False when the
// drawing is turned or off the pixel grid: then it is drawn whole.
bool draw_over_layer(cairo_t* cr, Renderer& renderer, const CockpitWindow& w) {
  const PanelWindow& pw = *w.config;
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  // A window without gauges is only its ground: nothing to keep.
  if (!renderer.keep_layers || w.gauges.empty() || m.xy != 0 || m.yx != 0 || m.xx <= 0 || m.yy <= 0 ||
      m.x0 != std::floor(m.x0) || m.y0 != std::floor(m.y0))
    return false;
  const double dw = pw.width * m.xx, dh = pw.height * m.yy;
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
                           std::lround(m.xx * 1e6),
                           std::lround(m.yy * 1e6)};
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
  cairo_surface_t* layer = renderer.layer(&w, key);
  if (layer == nullptr) {
    Surface picture = make_surface(CAIRO_FORMAT_RGB24, static_cast<int>(dw), static_cast<int>(dh));
    const Context lc(cairo_create(picture.get()));
    cairo_scale(lc.get(), m.xx, m.yy);
    paint_ground(lc.get(), pw, brightness(renderer.lighting));
    for (std::size_t i = 0; i < w.gauges.size(); ++i) {
      const CockpitGauge& g = w.gauges[i];
      if (fixed[i] > 0) renderer.draw(lc.get(), *g.gauge, g.x, g.y, g.w, g.h, 0, fixed[i]);
    }
    cairo_surface_flush(picture.get());
    layer = renderer.keep_layer(&w, std::move(key), std::move(picture));
  }
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, layer, m.x0, m.y0);
  cairo_paint(cr);
  cairo_restore(cr);
  for (std::size_t i = 0; i < w.gauges.size(); ++i) {
    const CockpitGauge& g = w.gauges[i];
    renderer.draw(cr, *g.gauge, g.x, g.y, g.w, g.h, fixed[i]);
  }
  return true;
}

}  // namespace

// A gauge the bench cannot host: a box of its placed size with its name.
void draw_placeholder(cairo_t* cr, Renderer& renderer, const CockpitPlaceholder& p) {
  if (p.w <= 0 || p.h <= 0) return;
  const double light = brightness(renderer.lighting);
  cairo_save(cr);
  cairo_rectangle(cr, p.x, p.y, p.w, p.h);
  cairo_clip_preserve(cr);
  cairo_set_source_rgb(cr, 0.30 * light, 0.30 * light, 0.34 * light);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2);
  cairo_set_source_rgb(cr, 0.85 * light, 0.55 * light, 0.15 * light);
  cairo_stroke(cr);
  cairo_move_to(cr, p.x, p.y);
  cairo_line_to(cr, p.x + p.w, p.y + p.h);
  cairo_move_to(cr, p.x + p.w, p.y);
  cairo_line_to(cr, p.x, p.y + p.h);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_set_font_face(cr, font_face(renderer.fonts().text));
  cairo_set_font_size(cr, std::clamp(p.h / 6.0, 8.0, 16.0));
  cairo_text_extents_t ext;
  cairo_text_extents(cr, p.label.c_str(), &ext);
  cairo_set_source_rgb(cr, 0.95 * light, 0.95 * light, 0.95 * light);
  cairo_move_to(cr, p.x + std::max(2.0, (p.w - ext.width) / 2 - ext.x_bearing), p.y + p.h / 2.0 - ext.y_bearing / 2);
  cairo_show_text(cr, p.label.c_str());
  cairo_restore(cr);
}

void draw_window(cairo_t* cr, Renderer& renderer, const CockpitWindow& w, double x, double y) {
  const PanelWindow& pw = *w.config;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rectangle(cr, 0, 0, pw.width, pw.height);
  cairo_clip(cr);
  if (!draw_over_layer(cr, renderer, w)) {
    paint_ground(cr, pw, brightness(renderer.lighting));
    for (const auto& g : w.gauges) renderer.draw(cr, *g.gauge, g.x, g.y, g.w, g.h);
  }
  for (const auto& p : w.placeholders) draw_placeholder(cr, renderer, p);
  cairo_restore(cr);
}

Surface draw_window(Renderer& renderer, const CockpitWindow& w) {
  check_picture_size({w.config->width, w.config->height}, "[" + w.config->section + "]");
  Surface s = make_surface(CAIRO_FORMAT_RGB24, w.config->width, w.config->height);
  const Context cr(cairo_create(s.get()));
  draw_window(cr.get(), renderer, w, 0, 0);
  cairo_surface_flush(s.get());
  return s;
}

Surface draw_screen(Renderer& renderer, const Cockpit& cockpit) {
  const Size screen = cockpit.screen_size();
  check_picture_size({std::max(screen.w, 1), std::max(screen.h, 1)}, "the screen");
  Surface s = make_surface(CAIRO_FORMAT_RGB24, std::max(screen.w, 1), std::max(screen.h, 1));
  const Context context(cairo_create(s.get()));
  cairo_t* cr = context.get();
  cairo_set_source_rgb(cr, 0.05, 0.05, 0.06);
  cairo_paint(cr);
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
      cairo_set_source_rgb(cr, 0.55, 0.56, 0.6);
      cairo_rectangle(cr, std::round(x) - 3, std::round(y) - 3, pw.width + 6, pw.height + 6);
      cairo_fill(cr);
    }
    draw_window(cr, renderer, w, std::round(x), std::round(y));
  }
  cairo_surface_flush(s.get());
  return s;
}

}  // namespace bench::render
