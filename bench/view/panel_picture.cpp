#include "bench/view/panel_picture.h"

#include <algorithm>
#include <cmath>

#include "bench/draw/screen.h"

namespace bench::view {

namespace {
constexpr double SCALES[] = {0.5, 1.0, 1.5, 2.0, 3.0};
}  // namespace

double picture_scale(double wanted) {
  for (double s : SCALES)
    if (s >= wanted - 1e-6) return s;
  return SCALES[std::size(SCALES) - 1];
}

render::Surface draw_view(render::Renderer& renderer, const std::vector<PlacedWindow>& view, Size size, double scale) {
  const int w = std::max(1, static_cast<int>(std::lround(size.w * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(size.h * scale)));
  render::Surface s(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
  cairo_t* cr = cairo_create(s.get());
  // The ground and pop-up frames as render::draw_screen draws them.
  cairo_set_source_rgb(cr, 0.05, 0.05, 0.06);
  cairo_paint(cr);
  for (std::size_t i = 0; i < view.size(); ++i) {
    const PlacedWindow& pw = view[i];
    const PanelWindow& config = *pw.window->config;
    if (i > 0 && !config.virtual_cockpit) {
      cairo_set_source_rgb(cr, 0.55, 0.56, 0.6);
      cairo_rectangle(cr, (pw.x - 3) * scale, (pw.y - 3) * scale, (config.width + 6) * scale,
                      (config.height + 6) * scale);
      cairo_fill(cr);
    }
    if (scale == 1.0) {
      render::draw_window(cr, renderer, *pw.window, pw.x, pw.y);
      continue;
    }
    const double light = render::brightness(renderer.lighting);
    cairo_save(cr);
    cairo_rectangle(cr, pw.x * scale, pw.y * scale, config.width * scale, config.height * scale);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, ((config.background >> 16) & 0xFF) / 255.0 * light,
                         ((config.background >> 8) & 0xFF) / 255.0 * light, (config.background & 0xFF) / 255.0 * light);
    cairo_paint(cr);
    for (const auto& g : pw.window->gauges)
      renderer.draw(cr, *g.gauge, (pw.x + g.x) * scale, (pw.y + g.y) * scale, g.w * scale, g.h * scale);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(s.get());
  return s;
}

}  // namespace bench::view
