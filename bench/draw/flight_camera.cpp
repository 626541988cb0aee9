#include "bench/draw/flight_camera.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "bench/draw/screen.h"
#include "bench/host/text.h"
#include "bench/sim/aircraft.h"

namespace bench::render {

namespace {

constexpr int COLUMNS = 4, THUMB_W = 420, GAP = 16, CAPTION = 62, TITLE = 56;

// Every picture fits a box of the screen's proportions.
int thumb_height(Size screen) {
  return screen.w > 0 ? static_cast<int>(std::lround(static_cast<double>(THUMB_W) * screen.h / screen.w)) : THUMB_W;
}

// The contact sheet of `count` pictures: four a row under the title.
Size sheet_size(std::size_t count, int thumb_h) {
  const auto rows = static_cast<long long>(std::max<std::size_t>(1, (count + COLUMNS - 1) / COLUMNS));
  const long long h = TITLE + rows * (thumb_h + CAPTION + GAP) + GAP;
  return {GAP + COLUMNS * (THUMB_W + GAP), static_cast<int>(std::min<long long>(h, INT32_MAX))};
}

// The picture scaled to fit the thumbnail box, with cairo's good filter.
Surface thumbnail(cairo_surface_t* picture, int box_h) {
  const double pw = cairo_image_surface_get_width(picture), ph = cairo_image_surface_get_height(picture);
  const double scale = std::min(THUMB_W / pw, box_h / ph);
  Surface t = make_surface(CAIRO_FORMAT_RGB24, std::clamp(static_cast<int>(std::lround(pw * scale)), 1, THUMB_W),
                           std::clamp(static_cast<int>(std::lround(ph * scale)), 1, std::max(box_h, 1)));
  const Context cr(cairo_create(t.get()));
  cairo_scale(cr.get(), scale, scale);
  cairo_set_source_surface(cr.get(), picture, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
  cairo_paint(cr.get());
  cairo_surface_flush(t.get());
  return t;
}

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

void FlightCamera::snapshot(const CockpitWindow* window, const std::filesystem::path& file) {
  Surface picture = window == nullptr ? draw_screen(renderer_, cockpit_) : draw_window(renderer_, *window);
  save_png(picture.get(), file);
  thumbnails_[file] = thumbnail(picture.get(), thumb_height(cockpit_.screen_size()));
  // What the next picture does not draw again is not kept until the flight ends.
  renderer_.bitmaps().release_unused();
}

std::string FlightCamera::contact_sheet_fault(std::size_t snapshots) const {
  const int thumb_h = thumb_height(cockpit_.screen_size());
  const Size size = sheet_size(snapshots, thumb_h);
  if (size.h <= MAX_PLACED_SIDE && static_cast<long long>(size.w) * size.h <= MAX_PICTURE_PIXELS) return "";
  const long long tallest = std::min<long long>(MAX_PLACED_SIDE, MAX_PICTURE_PIXELS / size.w);
  const auto rows = std::max<long long>(0, (tallest - TITLE - GAP) / (thumb_h + CAPTION + GAP));
  return strprintf("a contact sheet of %zu snapshots would be %dx%d pixels, more than the %d on a side and %lld in all "
                   "a picture may have (at most %zu snapshots)",
                   snapshots, size.w, size.h, MAX_PLACED_SIDE, MAX_PICTURE_PIXELS,
                   static_cast<std::size_t>(rows) * COLUMNS);
}

std::filesystem::path FlightCamera::contact_sheet(const std::vector<Snapshot>& snapshots, const std::string& title,
                                                 const std::filesystem::path& file) {
  // No gauge is drawn here: the bitmaps' memory is the sheet's.
  renderer_.bitmaps().release_all();
  // Snapshots taken by this camera have their thumbnails; another's are read back.
  std::vector<Surface> read_back;
  std::vector<cairo_surface_t*> pictures;
  const int thumb_h = thumb_height(cockpit_.screen_size());
  for (const auto& s : snapshots) {
    if (auto it = thumbnails_.find(s.file); it != thumbnails_.end()) {
      pictures.push_back(it->second.get());
      continue;
    }
    Surface p(cairo_image_surface_create_from_png(s.file.string().c_str()));
    if (cairo_surface_status(p.get()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error(s.file.string() + ": cannot be read back");
    read_back.push_back(thumbnail(p.get(), thumb_h));
    pictures.push_back(read_back.back().get());
  }
  const int count = static_cast<int>(pictures.size());
  if (const std::string fault = contact_sheet_fault(pictures.size()); !fault.empty()) throw std::runtime_error(fault);
  const Size size = sheet_size(pictures.size(), thumb_h);
  Surface sheet = make_surface(CAIRO_FORMAT_RGB24, size.w, size.h);
  const Context context(cairo_create(sheet.get()));
  cairo_t* cr = context.get();
  cairo_set_source_rgb(cr, 0.93, 0.93, 0.9);
  cairo_paint(cr);
  cairo_set_font_face(cr, font_face(renderer_.fonts().text));
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
  cairo_set_font_size(cr, 24);
  cairo_move_to(cr, GAP, 38);
  cairo_show_text(cr, title.c_str());
  for (int i = 0; i < count; ++i) {
    const auto& s = snapshots[static_cast<std::size_t>(i)];
    cairo_surface_t* p = pictures[static_cast<std::size_t>(i)];
    const double x = GAP + (i % COLUMNS) * (THUMB_W + GAP);
    const double y = TITLE + (i / COLUMNS) * (thumb_h + CAPTION + GAP);
    const int pw = cairo_image_surface_get_width(p), ph = cairo_image_surface_get_height(p);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.22);
    cairo_rectangle(cr, x, y, THUMB_W, thumb_h);
    cairo_fill(cr);
    cairo_set_source_surface(cr, p, std::round(x + (THUMB_W - pw) / 2.0), std::round(y + (thumb_h - ph) / 2.0));
    cairo_paint(cr);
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
  save_png(sheet.get(), file);
  return file;
}

}  // namespace bench::render
