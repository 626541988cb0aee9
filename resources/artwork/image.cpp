/*
 * Turns a drawn cairo surface into plain pixels and writes them as a BMP held in memory until
 * complete. Flattening decides which pixels are black, and the writer relies on that: at 8 bits
 * black has index 0 to itself and other colours never map to it. The depth reduction for callers
 * uses the same 5-bit cut as the 16-bit writer.
 */
#include "resources/artwork/image.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <map>

namespace artwork {

namespace {

// The top byte is ignored, so these also read the colour bytes of ARGB words.
int red(uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); }
int green(uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); }
int blue(uint32_t c) { return static_cast<int>(c & 0xFF); }
uint32_t rgb(int r, int g, int b) {
  return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
}

// Low byte first whatever the machine's byte order, as BMP requires.
void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// A palette of at most 256 colours for the picture, black first. Pictures
// with more colours fall back to a fixed cube that keeps black apart.
std::vector<uint32_t> palette_for(const Image& image) {
  // Black is seeded before the scan so that it holds index 0 even in a picture without black
  // pixels.
  std::vector<uint32_t> palette{0};
  std::map<uint32_t, bool> seen{{0, true}};
  for (uint32_t c : image.pixels) {
    if (seen.count(c)) continue;
    seen[c] = true;
    palette.push_back(c);
    // The 257th colour, black included, settles that an exact palette is impossible, so the scan
    // stops there.
    if (palette.size() > 256) break;
  }
  if (palette.size() <= 256) {
    palette.resize(256, 0);
    return palette;
  }
  palette.assign(1, 0);
  palette.push_back(MASK_WINDOW);
  // The six levels per channel are 8, 51, 102, 153, 204 and 255. Lifting 0 to 8 keeps the darkest
  // cube entry from equalling black. With black and the window colour this fills 218 entries.
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) palette.push_back(rgb(std::max(r * 51, MIN_VISIBLE), std::max(g * 51, MIN_VISIBLE), std::max(b * 51, MIN_VISIBLE)));
  palette.resize(256, 0);
  return palette;
}

// Closest entry by squared RGB distance, the first winning a tie. Zero entries are skipped,
// because the padding at the palette's end would otherwise draw dark colours to black.
uint8_t nearest(const std::vector<uint32_t>& palette, uint32_t c) {
  if (c == 0) return 0;
  size_t best = 1;
  long best_d = -1;
  for (size_t i = 1; i < palette.size(); ++i) {
    const uint32_t p = palette[i];
    if (p == 0) continue;
    const long dr = red(p) - red(c), dg = green(p) - green(c), db = blue(p) - blue(c);
    const long d = dr * dr + dg * dg + db * db;
    if (best_d < 0 || d < best_d) {
      best_d = d;
      best = i;
    }
  }
  return static_cast<uint8_t>(best);
}

}  // namespace

Image flatten(cairo_surface_t* surface, bool mask) {
  // Pending drawing must reach memory before the bytes are read directly.
  cairo_surface_flush(surface);
  Image image;
  image.width = cairo_image_surface_get_width(surface);
  image.height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    // Rows are found by byte stride, which may exceed four times the width.
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (int x = 0; x < image.width; ++x) {
      const uint32_t p = row[x];
      const int a = static_cast<int>(p >> 24);
      uint32_t out = 0;
      if (a >= 128) {
        // Cairo stores colour multiplied by alpha, so it is divided out: red 64 at alpha 128
        // becomes 127.
        int r = std::min(255, red(p) * 255 / a), g = std::min(255, green(p) * 255 / a), b = std::min(255, blue(p) * 255 / a);
        // One channel of 8 or more is enough to stay non-black at 5 bits; darker pixels such as
        // (5, 0, 3) become (8, 8, 8).
        if (std::max({r, g, b}) < MIN_VISIBLE) {
          if (mask) r = g = b = 1;
          else r = g = b = MIN_VISIBLE;
        }
        out = rgb(r, g, b);
      }
      image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)] = out;
    }
  }
  return image;
}

uint32_t reduced(uint32_t c, int bits_per_pixel) {
  if (bits_per_pixel != 16) return c;
  return rgb(red(c) >> 3 << 3, green(c) >> 3 << 3, blue(c) >> 3 << 3);
}

bool write_bmp(const std::string& path, const Image& image, int bits_per_pixel) {
  const uint32_t w = static_cast<uint32_t>(image.width), h = static_cast<uint32_t>(image.height);
  // Rows are padded to four bytes: 57 pixels at 24 bits take 171 bytes, stored as 172.
  const uint32_t row_bytes = (w * static_cast<uint32_t>(bits_per_pixel) / 8 + 3) / 4 * 4;
  const uint32_t palette_entries = bits_per_pixel == 8 ? 256 : 0;
  // Pixels start at byte 54, or at 1078 after an 8-bit palette.
  const uint32_t offset = 14 + 40 + palette_entries * 4;
  std::vector<uint8_t> out;
  out.reserve(offset + row_bytes * h);
  out.push_back('B');
  out.push_back('M');
  put32(out, offset + row_bytes * h);
  put32(out, 0);
  put32(out, offset);
  put32(out, 40);
  put32(out, w);
  put32(out, h);  // positive height: rows bottom-up
  put16(out, 1);
  put16(out, static_cast<uint32_t>(bits_per_pixel));
  put32(out, 0);  // BI_RGB
  put32(out, row_bytes * h);
  put32(out, 2835);  // 72 dpi
  put32(out, 2835);
  put32(out, palette_entries);
  put32(out, 0);
  std::vector<uint32_t> palette;
  if (bits_per_pixel == 8) {
    palette = palette_for(image);
    for (uint32_t c : palette) put32(out, c);  // B, G, R, 0 in file order
  }
  // Remembers each colour's index, so the palette search runs once per distinct colour.
  std::map<uint32_t, uint8_t> index;
  for (uint32_t y = h; y-- > 0;) {
    const size_t start = out.size();
    for (uint32_t x = 0; x < w; ++x) {
      const uint32_t c = image.at(static_cast<int>(x), static_cast<int>(y));
      switch (bits_per_pixel) {
        case 8: {
          auto it = index.find(c);
          if (it == index.end()) it = index.emplace(c, nearest(palette, c)).first;
          out.push_back(it->second);
          break;
        }
        case 16:
          // The top bit stays clear: 0xFF8008 gives 31, 16 and 1, packed as 0x7E01.
          put16(out, static_cast<uint32_t>((red(c) >> 3) << 10 | (green(c) >> 3) << 5 | (blue(c) >> 3)));
          break;
        default:
          out.push_back(static_cast<uint8_t>(blue(c)));
          out.push_back(static_cast<uint8_t>(green(c)));
          out.push_back(static_cast<uint8_t>(red(c)));
      }
    }
    while (out.size() - start < row_bytes) out.push_back(0);
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  // The close comes first in the test so that it happens even after a short write, and its own
  // failure counts too.
  return std::fclose(f) == 0 && ok;
}

}  // namespace artwork
