// The drawing layer's pictures and the canvas painters draw on: pixels in
// one block of memory, whole-pixel clip boxes, and a map from a drawing's
// own units to pixels that only scales and shifts. Every painter works on
// runs of rows within the clip, with the same integer arithmetic on every
// build, so a picture is the same to the pixel on Linux and on Windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace bench::draw {

// ARGB32: native 32-bit words 0xAARRGGBB, colours premultiplied by alpha.
// RGB24: the same without alpha (the top byte is unused). A8: alpha bytes.
enum class Format { argb32, rgb24, a8 };

class Image {
 public:
  // Cleared (transparent, or black). `margin` pixels around it are readable
  // and stay clear (painters read beyond a picture's edges without checks).
  // Throws std::runtime_error when there is no memory for it.
  Image(Format format, int width, int height, int margin = 0);
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  Format format() const { return format_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int margin() const { return margin_; }
  int bytes_per_pixel() const { return format_ == Format::a8 ? 1 : 4; }
  // Bytes from one row to the next.
  std::ptrdiff_t stride() const { return stride_; }
  uint8_t* row8(int y) { return origin_ + y * stride_; }
  const uint8_t* row8(int y) const { return origin_ + y * stride_; }
  uint32_t* row32(int y) { return reinterpret_cast<uint32_t*>(row8(y)); }
  const uint32_t* row32(int y) const { return reinterpret_cast<const uint32_t*>(row8(y)); }
  uint32_t pixel(int x, int y) const { return format_ == Format::a8 ? row8(y)[x] : row32(y)[x]; }
  std::size_t bytes() const { return bytes_; }

 private:
  Format format_;
  int width_, height_, margin_;
  std::ptrdiff_t stride_;
  std::size_t bytes_;
  std::unique_ptr<uint32_t[]> block_;  // 32-bit aligned
  uint8_t* origin_;
};

using Surface = std::unique_ptr<Image>;
// A new picture, cleared; throws std::runtime_error when it cannot be made.
Surface make_surface(Format format, int width, int height, int margin = 0);

// A box of whole pixels: [x0, x1) × [y0, y1).
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
  Box meet(const Box& o) const;
  // The smallest box holding both (an empty one adds nothing).
  Box join(const Box& o) const;
  bool operator==(const Box&) const = default;
};

// Where painters draw: a target picture, a clip box in its pixels, and the
// map from the drawing's units to pixels (x·sx + x0, y·sy + y0).
struct Canvas {
  explicit Canvas(Image& picture);
  Image* target;
  Box clip;
  double x0 = 0, y0 = 0, sx = 1, sy = 1;
  // When set, painters only add the box of pixels they would paint to it:
  // what a frame is about to change, found before it changes anything.
  Box* reach = nullptr;
  // True (and the box added) when the painter is only to measure.
  bool measured(const Box& box) const {
    if (reach == nullptr) return false;
    *reach = reach->join(box);
    return true;
  }

  double px(double x) const { return x * sx + x0; }
  double py(double y) const { return y * sy + y0; }
  Canvas translated(double x, double y) const;
  Canvas scaled(double fx, double fy) const;
  // Clipped to a rectangle in the drawing's units, its edges at the nearest
  // whole pixels.
  Canvas clipped(double x, double y, double w, double h) const;
  // The same drawing in pixels: no scale, no shift.
  Canvas in_pixels() const;
};

// A premultiplied ARGB colour from straight components, each 0 … 1.
uint32_t colour(double r, double g, double b, double a = 1.0);

// Fills the rectangle (x, y, w, h) in the canvas's units with `argb`, less
// the rectangle `hole` when it has a size: pixels partly inside are covered
// by the share of their area inside. Within the clip.
struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
};
void fill(const Canvas& canvas, const Rect& rect, uint32_t argb, const Rect& hole = {});
// A straight line from (x0, y0) to (x1, y1) in the canvas's units, `width`
// pixels wide, its edges covering pixels by their distance from it.
void line(const Canvas& canvas, double x0, double y0, double x1, double y1, double width, uint32_t argb);
// Sets every pixel of the clip to `argb`.
void fill_clip(const Canvas& canvas, uint32_t argb);
// Copies `picture` (of the target's format, or ARGB32 onto RGB24) with its
// top-left corner at pixel (x, y), replacing what is there, within the clip.
void copy(const Canvas& canvas, const Image& picture, int x, int y);

// Each channel of `argb` times c/255, rounded (inline: painters call it
// for every pixel).
inline uint32_t times(uint32_t argb, uint32_t c) {
  // Two channels at a time (bits 0-7 and 16-23).
  const auto pair = [c](uint32_t p) {
    const uint32_t t = p * c + 0x00800080u;
    return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  };
  return pair(argb & 0x00FF00FFu) | pair((argb >> 8) & 0x00FF00FFu) << 8;
}
// Premultiplied `s` over `d` (the unused byte of RGB24 follows along).
inline uint32_t over(uint32_t s, uint32_t d) { return s + times(d, 255 - (s >> 24)); }

}  // namespace bench::draw
