// Drawing tests: made-up bitmaps, a canvas to draw a placed gauge on, and
// pixels read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/draw/render.h"
#include "bench/draw/render_bitmap.h"
#include "tests/support/temp_folder.h"

namespace testing_support {

using bench::draw::Pixels;

// A picture of one colour, given as 0xRRGGBB and stored as red, green, blue without row padding.
// The cast widens w before multiplying, so the size is not computed in int.
inline Pixels solid(int w, int h, uint32_t rgb) {
  Pixels p{w, h, std::vector<uint8_t>(static_cast<std::size_t>(w) * h * 3)};
  for (std::size_t i = 0; i < p.rgb.size(); i += 3) {
    p.rgb[i] = static_cast<uint8_t>(rgb >> 16);
    p.rgb[i + 1] = static_cast<uint8_t>(rgb >> 8);
    p.rgb[i + 2] = static_cast<uint8_t>(rgb);
  }
  return p;
}

// Fills a rectangle, skipping the pixels that fall outside the picture: at x0 = -1 with w = 3,
// only columns 0 and 1 are painted.
inline void paint(Pixels& p, int x0, int y0, int w, int h, uint32_t rgb) {
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      if (x < 0 || y < 0 || x >= p.width || y >= p.height) continue;
      uint8_t* d = &p.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3];
      d[0] = static_cast<uint8_t>(rgb >> 16), d[1] = static_cast<uint8_t>(rgb >> 8), d[2] = static_cast<uint8_t>(rgb);
    }
}

// An opaque canvas that a gauge is drawn on.
class Canvas {
 public:
  Canvas(int w, int h, uint32_t background = 0xFFFFFF)
      : surface_(bench::draw::make_surface(bench::draw::Format::rgb24, w, h)), w_(w), h_(h) {
    // The background comes as 0xRRGGBB; the top byte added here is the alpha that makes it opaque.
    bench::draw::fill_clip(bench::draw::Canvas(*surface_), 0xFF000000u | background);
  }
  // Stretches the gauge over the whole canvas, whatever its own proportions.
  void draw(bench::draw::Renderer& r, bench::host::Gauge& g) { draw(r, g, 0, 0, w_, h_); }
  void draw(bench::draw::Renderer& r, bench::host::Gauge& g, double x, double y, double w, double h) {
    r.draw(bench::draw::Canvas(*surface_), g, x, y, w, h);
  }
  // 0xRRGGBB.
  uint32_t at(int x, int y) const { return surface_->pixel(x, y) & 0xFFFFFF; }
  int width() const { return w_; }
  int height() const { return h_; }
  // The canvas keeps ownership, so the pointer must not outlive it.
  bench::draw::Image* surface() const { return surface_.get(); }

 private:
  bench::draw::Surface surface_;
  int w_, h_;
};

// These three split 0xRRGGBB as at() returns it: 0x336699 gives 51, 102 and 153.
inline int red_of(uint32_t c) { return static_cast<int>(c >> 16 & 0xFF); }
inline int green_of(uint32_t c) { return static_cast<int>(c >> 8 & 0xFF); }
inline int blue_of(uint32_t c) { return static_cast<int>(c & 0xFF); }

using TempDir = testing_support::TempFolder;

}  // namespace testing_support
