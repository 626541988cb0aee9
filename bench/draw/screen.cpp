#include "bench/draw/screen.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace bench::render {

namespace {

// Window pictures, read once each.
Bitmap& window_picture(const std::filesystem::path& file) {
  static std::map<std::filesystem::path, std::unique_ptr<Bitmap>> pictures;
  auto& p = pictures[file];
  if (!p) p = std::make_unique<Bitmap>(read_bmp(file));
  return *p;
}

}  // namespace

void draw_window(cairo_t* cr, Renderer& renderer, const CockpitWindow& w, double x, double y) {
  const PanelWindow& pw = *w.config;
  const double light = brightness(renderer.lighting);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rectangle(cr, 0, 0, pw.width, pw.height);
  cairo_clip(cr);
  cairo_set_source_rgb(cr, ((pw.background >> 16) & 0xFF) / 255.0 * light, ((pw.background >> 8) & 0xFF) / 255.0 * light,
                       (pw.background & 0xFF) / 255.0 * light);
  cairo_paint(cr);
  if (!pw.background_file.empty()) {
    // The window's picture over the whole window, lit like the gauges.
    Bitmap& picture = window_picture(pw.background_file);
    cairo_save(cr);
    cairo_scale(cr, static_cast<double>(pw.width) / picture.width(), static_cast<double>(pw.height) / picture.height());
    cairo_set_source_surface(cr, picture.surface(Variant::opaque, light), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  for (const auto& g : w.gauges) renderer.draw(cr, *g.gauge, g.x, g.y, g.w, g.h);
  cairo_restore(cr);
}

Surface draw_window(Renderer& renderer, const CockpitWindow& w) {
  Surface s(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w.config->width, w.config->height));
  cairo_t* cr = cairo_create(s.get());
  draw_window(cr, renderer, w, 0, 0);
  cairo_destroy(cr);
  cairo_surface_flush(s.get());
  return s;
}

Surface draw_screen(Renderer& renderer, const Cockpit& cockpit) {
  const Size screen = cockpit.screen_size();
  Surface s(cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(screen.w, 1), std::max(screen.h, 1)));
  cairo_t* cr = cairo_create(s.get());
  cairo_set_source_rgb(cr, 0.05, 0.05, 0.06);
  cairo_paint(cr);
  bool first = true;
  for (const auto& w : cockpit.windows()) {
    if (w.config->virtual_cockpit) continue;
    const bool base = first;
    first = false;
    if (!cockpit.shown(w)) continue;
    const PanelWindow& pw = *w.config;
    const double x = pw.has_pos ? pw.pos_x * screen.w : (screen.w - pw.width) / 2.0;
    const double y = pw.has_pos ? pw.pos_y * screen.h : (screen.h - pw.height) / 2.0;
    if (!base) {
      // A pop-up window's frame.
      cairo_set_source_rgb(cr, 0.55, 0.56, 0.6);
      cairo_rectangle(cr, std::round(x) - 3, std::round(y) - 3, pw.width + 6, pw.height + 6);
      cairo_fill(cr);
    }
    draw_window(cr, renderer, w, std::round(x), std::round(y));
  }
  cairo_destroy(cr);
  cairo_surface_flush(s.get());
  return s;
}

}  // namespace bench::render
