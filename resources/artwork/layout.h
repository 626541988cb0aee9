// What a picture's labels and scale marks occupy, kept while it is drawn so
// that the layout can be checked: labels clear of each other and of the
// marks of the same dial, and large enough where the gauge is placed.
#pragma once

#include <string>
#include <vector>

namespace artwork {

// A label's ink box in its own frame, turned by `deg` clockwise about its
// centre.
struct Label {
  std::string text;
  double cx, cy;
  double half_w, half_h;
  double deg;
  // A legend names what lies at its anchor, and must stay within `reach`
  // of it (0: a label of no one thing).
  double anchor_x = 0, anchor_y = 0, reach = 0;
};

// A scale mark: a stroke from (x0, y0) to (x1, y1) of `width`, or (band) a
// ring sector about (x0, y0) between radii r0 and r1 from deg0 clockwise to deg1.
struct Mark {
  bool band;
  double x0, y0, x1, y1, width;
  double r0, r1, deg0, deg1;
};

struct Layout {
  std::vector<Label> labels;
  std::vector<Mark> marks;
};

// Whether a picture point lies on the label or the mark, `margin` pixels
// around it counting as on.
bool covers(const Label& l, double x, double y, double margin);
bool covers(const Mark& m, double x, double y, double margin);
// Whether two labels' boxes, or a label and a mark, share a point.
bool overlap(const Label& a, const Label& b, double margin);
bool overlap(const Label& a, const Mark& m, double margin);
// How far the label's box lies from a point (0 on it).
double distance(const Label& l, double x, double y);

}  // namespace artwork
