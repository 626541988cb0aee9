// Small drawing vocabulary over cairo for the panel's pictures.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include <cairo.h>

#include "resources/artwork/image.h"
#include "resources/artwork/layout.h"

namespace artwork {

struct Colour {
  double r, g, b;
};

// Panel colours. Faces are very dark but stay non-black at 5 bits.
inline constexpr Colour FACE{16 / 255.0, 16 / 255.0, 16 / 255.0};
inline constexpr Colour BEZEL{44 / 255.0, 44 / 255.0, 46 / 255.0};
inline constexpr Colour PANEL{70 / 255.0, 72 / 255.0, 76 / 255.0};
inline constexpr Colour WHITE{0.94, 0.94, 0.92};
inline constexpr Colour GREY{0.55, 0.55, 0.55};
inline constexpr Colour RED{0.85, 0.12, 0.10};
inline constexpr Colour GREEN{0.10, 0.70, 0.20};
inline constexpr Colour YELLOW{0.95, 0.80, 0.10};
inline constexpr Colour WINDOW{1 / 255.0, 1 / 255.0, 1 / 255.0};

class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return width_; }
  int height() const { return height_; }

  void colour(Colour c, double alpha = 1.0) const;
  void fill_all(Colour c) const;
  void rect(double x, double y, double w, double h, Colour c) const;
  void rounded(double x, double y, double w, double h, double radius, Colour c) const;
  void circle(double cx, double cy, double radius, Colour c) const;
  void ring(double cx, double cy, double radius, double line_width, Colour c) const;
  void line(double x0, double y0, double x1, double y1, double line_width, Colour c) const;
  // Labels, in B612 (a typeface made for cockpit displays): centred on (x, y).
  void text(const std::string& s, double x, double y, double size, Colour c, bool bold = false) const;
  void text_left(const std::string& s, double x, double y, double size, Colour c, bool bold = false) const;
  // A bold label centred on (x, y) that names what lies at (anchor_x,
  // anchor_y): the layout keeps it within `reach` of it.
  void legend(const std::string& s, double x, double y, double size, Colour c, double anchor_x, double anchor_y,
              double reach) const;
  // A stroke along the screen angle `deg` (0 along +x, clockwise) from
  // radius r0 to r1 about (cx, cy).
  void tick(double cx, double cy, double deg, double r0, double r1, double line_width, Colour c) const;
  void polygon(std::initializer_list<std::pair<double, double>> points, Colour c) const;
  // A band between radii r0 and r1 from screen angle deg0 clockwise to deg1.
  void arc_band(double cx, double cy, double r0, double r1, double deg0, double deg1, Colour c) const;
  // The same as scale marks, kept in the layout: labels must stay clear of them.
  void scale_tick(double cx, double cy, double deg, double r0, double r1, double line_width, Colour c) const;
  void scale_line(double x0, double y0, double x1, double y1, double line_width, Colour c) const;
  void scale_band(double cx, double cy, double r0, double r1, double deg0, double deg1, Colour c) const;
  // Text that is not a label (a figure on a flag or a drum is one).
  void keep_labels(bool keep) const { keep_labels_ = keep; }
  // A knob or cap lit from the upper left.
  void shaded_circle(double cx, double cy, double radius, Colour light, Colour dark) const;
  void screw(double cx, double cy, double radius) const;
  // Text centred on (x, y), turned by `deg` clockwise.
  void text_rotated(const std::string& s, double x, double y, double size, double deg, Colour c, bool bold = false) const;
  // A pointer along +x from its pivot at (px, py): tail behind the pivot,
  // blade out to `tip`, a hub over the pivot.
  void pointer(double px, double py, double tail, double tip, double width, Colour c, double hub = 0.0) const;
  // Text centred on the point at `radius` along `deg` from (cx, cy).
  void text_at(const std::string& s, double cx, double cy, double deg, double radius, double size, Colour c, bool bold = false) const;

  // The finished pixels of the picture (see flatten).
  Image image(bool mask = false) const { return flatten(surface_, mask); }
  const Layout& layout() const { return layout_; }

 private:
  int width_, height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
  mutable Layout layout_;
  mutable bool keep_labels_ = true;

  enum class Align { centre, left };
  void show(const std::string& s, double x, double y, double size, Colour c, bool bold, Align align, double deg) const;
};

// The label face, regular or bold.
cairo_font_face_t* label_face(bool bold);
// Lets the faces go (before cairo's own caches are reset at exit).
void release_label_faces();
// And FreeType itself, once cairo's caches are gone.
void release_label_library();

}  // namespace artwork
