/*
 * Draws gauge artwork with Cairo onto an in-memory ARGB image. The basic shapes build a path, set
 * the colour and fill or stroke it, and the richer shapes are composed from them. All lettering
 * passes through one routine that centres it, turns it and can record its box in the layout, using
 * FreeType faces loaded at first use and shared by all canvases. The scale functions draw a mark
 * and also record its geometry. At shutdown the faces have to be released before the library.
 */
#include "resources/artwork/canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace artwork {

namespace {
constexpr double PI = 3.14159265358979323846;
}

// cr_ is created from surface_, so the class must declare surface_ first: members are initialised
// in declaration order, whatever order is written here.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height), surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), cr_(cairo_create(surface_)) {}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

void Canvas::colour(Colour c, double alpha) const { cairo_set_source_rgba(cr_, c.r, c.g, c.b, alpha); }

void Canvas::fill_all(Colour c) const {
  colour(c);
  cairo_paint(cr_);
}

void Canvas::rect(double x, double y, double w, double h, Colour c) const {
  colour(c);
  cairo_rectangle(cr_, x, y, w, h);
  cairo_fill(cr_);
}

void Canvas::rounded(double x, double y, double w, double h, double radius, Colour c) const {
  // Starts afresh so that no line is drawn from an earlier point. Cairo joins each arc to the
  // previous one with a straight line, so the four corners alone produce the sides. The radius
  // should not exceed half the shorter side.
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, x + w - radius, y + radius, radius, -PI / 2, 0);
  cairo_arc(cr_, x + w - radius, y + h - radius, radius, 0, PI / 2);
  cairo_arc(cr_, x + radius, y + h - radius, radius, PI / 2, PI);
  cairo_arc(cr_, x + radius, y + radius, radius, PI, 3 * PI / 2);
  cairo_close_path(cr_);
  colour(c);
  cairo_fill(cr_);
}

void Canvas::circle(double cx, double cy, double radius, Colour c) const {
  // Without this, a point left in the path would be joined to the start of the arc.
  cairo_new_path(cr_);
  cairo_arc(cr_, cx, cy, radius, 0, 2 * PI);
  colour(c);
  cairo_fill(cr_);
}

void Canvas::ring(double cx, double cy, double radius, double line_width, Colour c) const {
  cairo_new_path(cr_);
  cairo_arc(cr_, cx, cy, radius, 0, 2 * PI);
  colour(c);
  cairo_set_line_width(cr_, line_width);
  cairo_stroke(cr_);
}

void Canvas::line(double x0, double y0, double x1, double y1, double line_width, Colour c) const {
  cairo_new_path(cr_);
  cairo_move_to(cr_, x0, y0);
  cairo_line_to(cr_, x1, y1);
  colour(c);
  cairo_set_line_width(cr_, line_width);
  // Butt caps end the stroke exactly at the given points, so its length agrees with what
  // scale_line records.
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
  cairo_stroke(cr_);
}

namespace {
FT_Library library = nullptr;
// Index 0 is the regular face and 1 the bold one.
cairo_font_face_t* faces[2] = {nullptr, nullptr};
}  // namespace

void release_label_faces() {
  for (cairo_font_face_t*& f : faces) {
    if (f != nullptr) cairo_font_face_destroy(f);
    // The loop variable is a reference, so this empties the slot itself and a later label_face
    // loads the font again.
    f = nullptr;
  }
}

void release_label_library() {
  // Call this after release_label_faces: FT_Done_FreeType also frees the faces still open, and
  // their destroy callback would then free them a second time.
  if (library != nullptr) FT_Done_FreeType(library);
  library = nullptr;
}

cairo_font_face_t* label_face(bool bold) {
  cairo_font_face_t*& face = faces[bold ? 1 : 0];
  if (face != nullptr) return face;
  if (library == nullptr && FT_Init_FreeType(&library) != 0) throw std::runtime_error("FreeType cannot start");
  const char* file = bold ? LABEL_BOLD_FONT_FILE : LABEL_FONT_FILE;
  FT_Face ft = nullptr;
  // On failure the slot stays null, so the next call tries again.
  if (FT_New_Face(library, file, 0, &ft) != 0) throw std::runtime_error(std::string("cannot read the label font ") + file);
  face = cairo_ft_font_face_create_for_ft_face(ft, 0);
  // Cairo identifies user data by the key's address, hence the static. The callback closes the
  // FreeType face once Cairo drops its last reference, because Cairo does not own that face.
  static const cairo_user_data_key_t key{};
  cairo_font_face_set_user_data(face, &key, ft, [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); });
  return face;
}

void Canvas::show(const std::string& s, double x, double y, double size, Colour c, bool bold, Align align, double deg) const {
  cairo_save(cr_);
  cairo_set_font_face(cr_, label_face(bold));
  cairo_set_font_size(cr_, size);
  cairo_font_options_t* options = cairo_font_options_create();
  // With hinting off, outlines and measurements are not snapped to whole pixels, so a turned label
  // keeps its shape.
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr_, options);
  cairo_font_options_destroy(options);
  cairo_text_extents_t e;
  cairo_text_extents(cr_, s.c_str(), &e);
  // From here on cx is the middle of the label, also for left-aligned text, where x is the left
  // edge.
  const double cx = align == Align::centre ? x : x + e.width / 2;
  cairo_translate(cr_, cx, y);
  cairo_rotate(cr_, deg * PI / 180.0);
  // Puts the middle of the inked box on the origin, so the rotation turns the label about its own
  // centre. With a width of 20 and a bearing of 1, writing starts at -11 and the ink spans -10 to
  // 10.
  cairo_move_to(cr_, -e.width / 2 - e.x_bearing, -e.height / 2 - e.y_bearing);
  colour(c);
  cairo_show_text(cr_, s.c_str());
  // Showing text leaves a current point behind, and cairo_restore does not undo paths, so it is
  // cleared here.
  cairo_new_path(cr_);
  cairo_restore(cr_);
  // Stores half sizes, measured before rotation, with the angle beside them. Text without ink,
  // such as an empty string, is not recorded.
  if (keep_labels_ && e.width > 0) layout_.labels.push_back({s, cx, y, e.width / 2, e.height / 2, deg});
}

void Canvas::text(const std::string& s, double x, double y, double size, Colour c, bool bold) const {
  show(s, x, y, size, c, bold, Align::centre, 0);
}

void Canvas::legend(const std::string& s, double x, double y, double size, Colour c, double anchor_x, double anchor_y,
                    double reach) const {
  // show may record nothing, and back() would then be an older label or an empty vector; the count
  // tells whether a new one was added.
  const std::size_t before = layout_.labels.size();
  show(s, x, y, size, c, true, Align::centre, 0);
  if (layout_.labels.size() > before) {
    Label& l = layout_.labels.back();
    l.anchor_x = anchor_x;
    l.anchor_y = anchor_y;
    l.reach = reach;
  }
}

void Canvas::text_left(const std::string& s, double x, double y, double size, Colour c, bool bold) const {
  show(s, x, y, size, c, bold, Align::left, 0);
}

void Canvas::tick(double cx, double cy, double deg, double r0, double r1, double line_width, Colour c) const {
  // Since y grows downwards, 0 degrees points right and 90 points down.
  const double a = deg * PI / 180.0;
  line(cx + r0 * std::cos(a), cy + r0 * std::sin(a), cx + r1 * std::cos(a), cy + r1 * std::sin(a), line_width, c);
}

void Canvas::text_at(const std::string& s, double cx, double cy, double deg, double radius, double size, Colour c, bool bold) const {
  const double a = deg * PI / 180.0;
  text(s, cx + radius * std::cos(a), cy + radius * std::sin(a), size, c, bold);
}

}  // namespace artwork

namespace artwork {

void Canvas::polygon(std::initializer_list<std::pair<double, double>> points, Colour c) const {
  cairo_new_path(cr_);
  // The first call finds no current point and so acts as a move.
  for (const auto& [x, y] : points) cairo_line_to(cr_, x, y);
  cairo_close_path(cr_);
  colour(c);
  cairo_fill(cr_);
}

void Canvas::arc_band(double cx, double cy, double r0, double r1, double deg0, double deg1, Colour c) const {
  cairo_new_path(cr_);
  cairo_arc(cr_, cx, cy, r1, deg0 * PI / 180.0, deg1 * PI / 180.0);
  // The inner arc runs backwards from deg1 to deg0, so the closed outline surrounds the band
  // between the two radii.
  cairo_arc_negative(cr_, cx, cy, r0, deg1 * PI / 180.0, deg0 * PI / 180.0);
  cairo_close_path(cr_);
  colour(c);
  cairo_fill(cr_);
}

void Canvas::shaded_circle(double cx, double cy, double radius, Colour light, Colour dark) const {
  // The light spot sits up and to the left of the centre by 0.35 of the radius.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - radius * 0.35, cy - radius * 0.35, radius * 0.1, cx, cy, radius);
  cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
  cairo_new_path(cr_);
  cairo_arc(cr_, cx, cy, radius, 0, 2 * PI);
  cairo_set_source(cr_, p);
  cairo_fill(cr_);
  cairo_pattern_destroy(p);
}

void Canvas::screw(double cx, double cy, double radius) const {
  shaded_circle(cx, cy, radius, {0.75, 0.75, 0.75}, {0.30, 0.30, 0.32});
  line(cx - radius * 0.7, cy - radius * 0.2, cx + radius * 0.7, cy + radius * 0.2, radius * 0.25, {0.18, 0.18, 0.2});
}

void Canvas::text_rotated(const std::string& s, double x, double y, double size, double deg, Colour c, bool bold) const {
  show(s, x, y, size, c, bold, Align::centre, deg);
}

void Canvas::scale_tick(double cx, double cy, double deg, double r0, double r1, double line_width, Colour c) const {
  const double a = deg * PI / 180.0;
  scale_line(cx + r0 * std::cos(a), cy + r0 * std::sin(a), cx + r1 * std::cos(a), cy + r1 * std::sin(a), line_width, c);
}

void Canvas::scale_line(double x0, double y0, double x1, double y1, double line_width, Colour c) const {
  line(x0, y0, x1, y1, line_width, c);
  // The first field tells the kinds of mark apart: false for a line with its end points and width,
  // true for a band with radii and angles.
  layout_.marks.push_back({false, x0, y0, x1, y1, line_width, 0, 0, 0, 0});
}

void Canvas::scale_band(double cx, double cy, double r0, double r1, double deg0, double deg1, Colour c) const {
  arc_band(cx, cy, r0, r1, deg0, deg1, c);
  layout_.marks.push_back({true, cx, cy, 0, 0, 0, r0, r1, deg0, deg1});
}

void Canvas::pointer(double px, double py, double tail, double tip, double width, Colour c, double hub) const {
  // tail is a distance behind px, but tip is an absolute x. The pointer is drawn level, pointing
  // right when tip lies beyond px.
  const double w = width / 2;
  // Its shadow on the face first, below it as the light falls from above.
  const double s = std::min(3.0, width * 0.3);
  polygon({{px - tail, py - w * 0.8 + s}, {px, py - w + s}, {tip - width, py - w * 0.45 + s}, {tip, py + s},
           {tip - width, py + w * 0.45 + s}, {px, py + w + s}, {px - tail, py + w * 0.8 + s}},
          {0.03, 0.03, 0.03});
  // Painted after the shadow and with the same seven points, so only a strip of at most 3 units
  // shows below it.
  polygon({{px - tail, py - w * 0.8}, {px, py - w}, {tip - width, py - w * 0.45}, {tip, py}, {tip - width, py + w * 0.45}, {px, py + w}, {px - tail, py + w * 0.8}}, c);
  if (hub > 0) shaded_circle(px, py, hub, {0.45, 0.45, 0.47}, {0.16, 0.16, 0.17});
}

}  // namespace artwork
