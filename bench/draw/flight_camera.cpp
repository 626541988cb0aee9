#include "bench/draw/flight_camera.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "bench/draw/screen.h"
#include "bench/host/text.h"
#include "bench/sim/aircraft.h"

namespace bench::render {

void FlightCamera::snapshot(const CockpitWindow* window, const std::filesystem::path& file) {
  Surface picture = window == nullptr ? draw_screen(renderer_, cockpit_) : draw_window(renderer_, *window);
  write_png(picture.get(), file);
}

namespace {

// Splits `text` into lines no wider than `width` at the current font.
std::vector<std::string> wrap(cairo_t* cr, const std::string& text, double width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    auto end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    const std::string longer = line.empty() ? word : line + " " + word;
    cairo_text_extents_t te;
    cairo_text_extents(cr, longer.c_str(), &te);
    if (te.x_advance > width && !line.empty()) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
    at = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

std::filesystem::path FlightCamera::contact_sheet(const std::vector<Snapshot>& snapshots, const std::string& title,
                                                 const std::filesystem::path& file) {
  constexpr int COLUMNS = 4, THUMB_W = 420, GAP = 16, CAPTION = 62, TITLE = 56;
  std::vector<Surface> pictures;
  for (const auto& s : snapshots) {
    Surface p(cairo_image_surface_create_from_png(s.file.string().c_str()));
    if (cairo_surface_status(p.get()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error(s.file.string() + ": cannot be read back");
    pictures.push_back(std::move(p));
  }
  // Every picture fits a box of the screen's proportions.
  const Size screen = cockpit_.screen_size();
  const int thumb_h = screen.w > 0 ? static_cast<int>(std::lround(static_cast<double>(THUMB_W) * screen.h / screen.w)) : THUMB_W;
  const int count = static_cast<int>(pictures.size());
  const int rows = std::max(1, (count + COLUMNS - 1) / COLUMNS);
  const int width = GAP + COLUMNS * (THUMB_W + GAP);
  const int height = TITLE + rows * (thumb_h + CAPTION + GAP) + GAP;
  Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  cairo_t* cr = cairo_create(sheet.get());
  cairo_set_source_rgb(cr, 0.93, 0.93, 0.9);
  cairo_paint(cr);
  cairo_set_font_face(cr, font_face(renderer_.fonts().text));
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
  cairo_set_font_size(cr, 24);
  cairo_move_to(cr, GAP, 38);
  cairo_show_text(cr, title.c_str());
  for (int i = 0; i < count; ++i) {
    const auto& s = snapshots[static_cast<std::size_t>(i)];
    cairo_surface_t* p = pictures[static_cast<std::size_t>(i)].get();
    const double x = GAP + (i % COLUMNS) * (THUMB_W + GAP);
    const double y = TITLE + (i / COLUMNS) * (thumb_h + CAPTION + GAP);
    const double pw = cairo_image_surface_get_width(p), ph = cairo_image_surface_get_height(p);
    const double scale = std::min(THUMB_W / pw, thumb_h / ph);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.22);
    cairo_rectangle(cr, x, y, THUMB_W, thumb_h);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, x + (THUMB_W - pw * scale) / 2, y + (thumb_h - ph * scale) / 2);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, p, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
    cairo_set_font_size(cr, 14);
    cairo_move_to(cr, x, y + thumb_h + 17);
    const std::string head = strprintf("%d. %s  (%s)", i + 1, s.name.c_str(), format_time(s.seconds).c_str());
    cairo_show_text(cr, head.c_str());
    cairo_set_font_size(cr, 12);
    double line_y = y + thumb_h + 33;
    for (const auto& line : wrap(cr, s.caption, THUMB_W)) {
      if (line_y > y + thumb_h + CAPTION) break;
      cairo_move_to(cr, x, line_y);
      cairo_show_text(cr, line.c_str());
      line_y += 14;
    }
  }
  cairo_destroy(cr);
  write_png(sheet.get(), file);
  return file;
}

}  // namespace bench::render
