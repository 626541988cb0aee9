// A picture as the bitmap files hold it: one 0x00RRGGBB word per pixel,
// rows top to bottom. Pure black is the host's transparent colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <cairo.h>

namespace artwork {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
};

inline constexpr uint32_t MASK_WINDOW = 0x010101;

// The lowest channel value that survives the reduction to 5 bits.
inline constexpr int MIN_VISIBLE = 8;

// Turns a drawn ARGB surface into file pixels: what is more transparent than
// opaque becomes black (so no dark fringe is left where edges blend with the
// transparent colour), and every other pixel is lifted so that it stays
// non-black at 5 bits per channel. In a mask, pixels too dark to be seen are
// the window colour instead.
Image flatten(cairo_surface_t* surface, bool mask);

// Writes an uncompressed BMP file (BITMAPINFOHEADER, BI_RGB) of 8 bits per
// pixel with a 256-entry palette, 16 bits (5-5-5) or 24 bits.
bool write_bmp(const std::string& path, const Image& image, int bits_per_pixel);

// The colour a pixel keeps at the given depth when read back from the file.
uint32_t reduced(uint32_t rgb, int bits_per_pixel);

}  // namespace artwork
