/*
 * Allocates pictures and paints filled rectangles, lines and copies into them through a canvas. A
 * canvas is a small value: translating, scaling or clipping returns a changed copy and leaves the
 * original alone. The painters map their input to pixels, cut it to the clip and to the picture,
 * and then ask the canvas whether they should only measure. In that case the box is added to the
 * canvas's reach and no pixel changes. Colours are premultiplied throughout, which the blending
 * depends on.
 */
#include "bench/draw/image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

#include "bench/host/text.h"

namespace bench::draw {

Image::Image(Format format, int width, int height, int margin)
    : format_(format), width_(width), height_(height), margin_(std::max(margin, 0)) {
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767)
    throw std::runtime_error(host::strprintf("cannot make a picture of %dx%d pixels", width, height));
  const std::size_t per = format == Format::a8 ? 1 : 4;
  // Rounds a row up to whole 32-bit words: an A8 row of 5 pixels takes 8 bytes. The block is
  // allocated in such words, so the rows must fill them evenly.
  const std::size_t row = ((static_cast<std::size_t>(width) + 2 * margin_) * per + 3) / 4 * 4;
  const std::size_t rows = static_cast<std::size_t>(height) + 2 * margin_;
  // Dividing tests the product for overflow without computing it.
  if (rows > std::numeric_limits<std::size_t>::max() / row)
    throw std::runtime_error(host::strprintf("cannot make a picture of %dx%d pixels", width, height));
  bytes_ = row * rows;
  // The empty parentheses zero the block, which clears both the picture and its margin. With
  // nothrow a failed allocation gives null, turned into a runtime_error below.
  block_.reset(new (std::nothrow) uint32_t[bytes_ / 4]());
  if (!block_) throw std::runtime_error(host::strprintf("cannot make a picture of %dx%d pixels (out of memory)", width, height));
  stride_ = static_cast<std::ptrdiff_t>(row);
  // Pixel (0, 0) lies past the top margin's rows and the left margin's pixels, so rows and columns
  // down to -margin stay inside the block.
  origin_ = reinterpret_cast<uint8_t*>(block_.get()) + stride_ * margin_ + static_cast<std::ptrdiff_t>(per) * margin_;
}

Surface make_surface(Format format, int width, int height, int margin) {
  return std::make_unique<Image>(format, width, height, margin);
}

Box Box::meet(const Box& o) const {
  // Boxes that do not overlap give one whose start lies beyond its end; empty() reports that as
  // empty.
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

Box Box::join(const Box& o) const {
  // Empty boxes are sorted out first, since their coordinates would otherwise stretch the result.
  if (o.empty()) return *this;
  if (empty()) return o;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

Canvas::Canvas(Image& picture) : target(&picture), clip{0, 0, picture.width(), picture.height()} {}

Canvas Canvas::translated(double x, double y) const {
  Canvas c = *this;
  // The new origin goes through the current map, so shifts within shifts add up and follow the
  // scale.
  c.x0 = px(x), c.y0 = py(y);
  return c;
}

Canvas Canvas::scaled(double fx, double fy) const {
  Canvas c = *this;
  // The origin stays where it is, so the drawing scales about its current (0, 0).
  c.sx *= fx, c.sy *= fy;
  return c;
}

namespace {
int whole(double v) {
  // Halves go up for negative values too: -2.5 gives -2, where lround would give -3. Edges
  // therefore round the same way on both sides of zero. The clamp keeps the value within an int.
  const double r = std::floor(v + 0.5);
  return static_cast<int>(std::clamp(r, -1e9, 1e9));
}
}  // namespace

Canvas Canvas::clipped(double x, double y, double w, double h) const {
  Canvas c = *this;
  double ax = px(x), bx = px(x + w), ay = py(y), by = py(y + h);
  // A negative scale turns the edges round, and the clip box needs them in rising order.
  if (ax > bx) std::swap(ax, bx);
  if (ay > by) std::swap(ay, by);
  c.clip = clip.meet({whole(ax), whole(ay), whole(bx), whole(by)});
  return c;
}

Canvas Canvas::in_pixels() const {
  Canvas c = *this;
  c.x0 = 0, c.y0 = 0, c.sx = 1, c.sy = 1;
  return c;
}

uint32_t colour(double r, double g, double b, double a) {
  const auto byte = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  // Alpha is clamped before it multiplies the channels, so no channel can exceed it.
  // Half-transparent red, (1, 0, 0, 0.5), becomes 0x80800000.
  a = std::clamp(a, 0.0, 1.0);
  return byte(a) << 24 | byte(r * a) << 16 | byte(g * a) << 8 | byte(b * a);
}

namespace {

// How much of pixel [i, i + 1) lies within [a, b).
double share(int i, double a, double b) { return std::max(0.0, std::min(b, i + 1.0) - std::max(a, static_cast<double>(i))); }

}  // namespace

void fill(const Canvas& canvas, const Rect& rect, uint32_t argb, const Rect& hole) {
  Image& t = *canvas.target;
  if (t.format() == Format::a8) return;
  const auto span = [&](double v, double len, bool horizontal) {
    double a = horizontal ? canvas.px(v) : canvas.py(v), b = horizontal ? canvas.px(v + len) : canvas.py(v + len);
    if (a > b) std::swap(a, b);
    return std::pair{a, b};
  };
  const auto [ax, bx] = span(rect.x, rect.w, true);
  const auto [ay, by] = span(rect.y, rect.h, false);
  const bool holed = hole.w > 0 && hole.h > 0;
  const auto [hax, hbx] = span(hole.x, hole.w, true);
  const auto [hay, hby] = span(hole.y, hole.h, false);
  // Written as a negated test so that a NaN coordinate also ends here, as does a rectangle without
  // area.
  if (!(ax < bx && ay < by)) return;
  // Rounded outwards, so pixels only partly covered are included.
  const Box box = canvas.clip.meet({whole(std::floor(ax)), whole(std::floor(ay)), whole(std::ceil(bx)), whole(std::ceil(by))})
                      .meet({0, 0, t.width(), t.height()});
  if (canvas.measured(box)) return;
  for (int y = box.y0; y < box.y1; ++y) {
    const double cy = share(y, ay, by), hy = holed ? share(y, hay, hby) : 0.0;
    uint32_t* row = t.row32(y);
    for (int x = box.x0; x < box.x1; ++x) {
      // The hole's share is taken from the rectangle's in the same pixel: fully inside the
      // rectangle and half inside the hole leaves 0.5. This draws outlines in one pass, without
      // painting corners twice.
      const double cover = share(x, ax, bx) * cy - (holed ? share(x, hax, hbx) * hy : 0.0);
      const auto c = static_cast<uint32_t>(std::lround(std::clamp(cover, 0.0, 1.0) * 255));
      if (c == 0) continue;
      row[x] = over(c == 255 ? argb : times(argb, c), row[x]);
    }
  }
}

void line(const Canvas& canvas, double x0, double y0, double x1, double y1, double width, uint32_t argb) {
  Image& t = *canvas.target;
  if (t.format() == Format::a8) return;
  const double ax = canvas.px(x0), ay = canvas.py(y0), bx = canvas.px(x1), by = canvas.py(y1);
  const double dx = bx - ax, dy = by - ay, length = std::sqrt(dx * dx + dy * dy);
  // A line without length has no direction to divide by; the negated tests also turn away NaN.
  if (!(length > 0) || !(length < 1e6)) return;
  const double half = width / 2;
  const Box box = canvas.clip.meet({0, 0, t.width(), t.height()})
                      .meet({whole(std::floor(std::min(ax, bx) - half - 1)), whole(std::floor(std::min(ay, by) - half - 1)),
                             whole(std::ceil(std::max(ax, bx) + half + 1)), whole(std::ceil(std::max(ay, by) + half + 1))});
  if (canvas.measured(box)) return;
  for (int y = box.y0; y < box.y1; ++y) {
    uint32_t* row = t.row32(y);
    for (int x = box.x0; x < box.x1; ++x) {
      const double px = x + 0.5 - ax, py = y + 0.5 - ay;
      // The pixel centre's distance along the line from its start, and its distance sideways from
      // it.
      const double along = (px * dx + py * dy) / length, across = std::abs(px * dy - py * dx) / length;
      if (along < 0 || along > length) continue;
      // The edge fades over one pixel: at width 1.5 cover is full up to 0.25 from the middle, half
      // at 0.75 and gone at 1.25. The ends are cut square by the test above.
      const double cover = std::clamp(half + 0.5 - across, 0.0, 1.0);
      const auto c = static_cast<uint32_t>(std::lround(cover * 255));
      if (c != 0) row[x] = over(times(argb, c), row[x]);
    }
  }
}

void fill_clip(const Canvas& canvas, uint32_t argb) {
  Image& t = *canvas.target;
  const Box box = canvas.clip.meet({0, 0, t.width(), t.height()});
  if (canvas.measured(box)) return;
  for (int y = box.y0; y < box.y1; ++y) {
    if (t.format() == Format::a8) {
      // An A8 picture has only alpha, so just the colour's top byte is used.
      std::memset(t.row8(y) + box.x0, static_cast<int>(argb >> 24), static_cast<std::size_t>(std::max(0, box.x1 - box.x0)));
      continue;
    }
    std::fill(t.row32(y) + box.x0, t.row32(y) + box.x1, argb);
  }
}

void copy(const Canvas& canvas, const Image& picture, int x, int y) {
  Image& t = *canvas.target;
  if ((t.format() == Format::a8) != (picture.format() == Format::a8)) return;
  const Box box = canvas.clip.meet({0, 0, t.width(), t.height()}).meet({x, y, x + picture.width(), y + picture.height()});
  if (canvas.measured(box)) return;
  const int per = t.bytes_per_pixel();
  // Source positions are the target's less (x, y): with x = -10 and a clip from 0, copying starts
  // at the picture's column 10.
  for (int ty = box.y0; ty < box.y1; ++ty)
    std::memcpy(t.row8(ty) + box.x0 * per, picture.row8(ty - y) + (box.x0 - x) * per,
                static_cast<std::size_t>(std::max(0, box.x1 - box.x0)) * per);
}

}  // namespace bench::draw
