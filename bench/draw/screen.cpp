#include "bench/draw/screen.h"

#include <algorithm>
#include <cmath>

namespace bench::render {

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
  for (const auto& g : w.gauges) renderer.draw(cr, *g.gauge, g.x, g.y, g.w, g.h);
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
  cairo_surface_flush(s.get());
  return s;
}

}  // namespace bench::render
