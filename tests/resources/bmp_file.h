// Reads back an uncompressed Windows BMP as the generator writes it, with the
// header fields a resource compiler and the host rely on.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace bmp {

// Check fault before using the rest: after an early return the later fields keep their zero
// defaults and pixels is empty.
struct File {
  int32_t width = 0;
  int32_t height = 0;
  int bits_per_pixel = 0;
  uint32_t compression = 0;
  uint32_t colours_used = 0;
  uint32_t palette_entries = 0;  // entries between the header and the pixels
  std::vector<uint32_t> palette;  // 0x00RRGGBB
  std::vector<uint32_t> pixels;   // 0x00RRGGBB, top row first; 16-bit as 5-5-5 scaled by 8
  std::string fault;              // empty when the file is sound

  // There is no bounds check; x must be below width and y below height, on a file read without
  // fault.
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
};

// Little-endian, low byte first: the bytes 36 04 give 0x0436, or 1078. The caller must make sure
// the bytes exist.
inline uint32_t u16(const std::vector<uint8_t>& d, size_t i) { return static_cast<uint32_t>(d[i] | d[i + 1] << 8); }
inline uint32_t u32(const std::vector<uint8_t>& d, size_t i) { return u16(d, i) | u16(d, i + 2) << 16; }

inline File read(const std::string& path) {
  File f;
  std::ifstream in(path, std::ios::binary);
  // A file that can't be opened yields no bytes, so it ends as "not a BMP file" below.
  const std::vector<uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 54 is the 14-byte file header plus the 40-byte info header; with that many bytes, each fixed
  // field read below lies inside the data.
  if (d.size() < 54 || d[0] != 'B' || d[1] != 'M') {
    f.fault = "not a BMP file";
    return f;
  }
  // This fault and the next ones don't return, so the remaining fields are still filled in; a
  // later fault replaces the text.
  if (u32(d, 2) != d.size()) f.fault = "file size field differs from the file";
  const uint32_t offset = u32(d, 10);
  if (u32(d, 14) != 40) f.fault = "not a BITMAPINFOHEADER";
  f.width = static_cast<int32_t>(u32(d, 18));
  f.height = static_cast<int32_t>(u32(d, 22));
  if (u16(d, 26) != 1) f.fault = "planes is not 1";
  f.bits_per_pixel = static_cast<int>(u16(d, 28));
  f.compression = u32(d, 30);
  f.colours_used = u32(d, 46);
  // Keeps the palette count whole and the reads in range. A negative height, which marks a
  // top-down BMP, is refused too.
  if (offset < 54 || offset > d.size() || (offset - 54) % 4 != 0 || f.width <= 0 || f.height <= 0) {
    f.fault = "bad layout";
    return f;
  }
  f.palette_entries = (offset - 54) / 4;
  // Entries are stored blue, green, red, spare; read little-endian they are already 0x00RRGGBB
  // once the spare byte is masked off.
  for (uint32_t i = 0; i < f.palette_entries; ++i) f.palette.push_back(u32(d, 54 + 4 * i) & 0xFFFFFF);
  // Rows are padded to a multiple of 4 bytes: 93 pixels at 24 bits take 279 bytes, and (279 + 3) /
  // 4 * 4 = 280.
  const size_t row = (static_cast<size_t>(f.width) * static_cast<size_t>(f.bits_per_pixel) / 8 + 3) / 4 * 4;
  if (offset + row * static_cast<size_t>(f.height) != d.size()) {
    f.fault = "pixel data size differs from the header";
    return f;
  }
  f.pixels.resize(static_cast<size_t>(f.width) * static_cast<size_t>(f.height));
  for (int32_t y = 0; y < f.height; ++y) {
    const size_t base = offset + row * static_cast<size_t>(f.height - 1 - y);  // rows are stored bottom-up
    for (int32_t x = 0; x < f.width; ++x) {
      uint32_t c = 0;
      const size_t xi = static_cast<size_t>(x);
      switch (f.bits_per_pixel) {
        case 8: {
          const uint8_t index = d[base + xi];
          // An index past the palette gives a value with its top byte set, which no real colour
          // here has.
          c = index < f.palette.size() ? f.palette[index] : 0xFFFFFFFFu;
          break;
        }
        case 16: {
          const uint32_t v = u16(d, base + 2 * xi);
          // Each 5-bit channel is moved to its byte and multiplied by 8, so 0x7FFF becomes
          // 0xF8F8F8 and the smallest non-zero channel becomes 8.
          c = ((v >> 10) & 31) << 19 | ((v >> 5) & 31) << 11 | (v & 31) << 3;
          break;
        }
        case 24: c = static_cast<uint32_t>(d[base + 3 * xi + 2]) << 16 | static_cast<uint32_t>(d[base + 3 * xi + 1]) << 8 | d[base + 3 * xi]; break;
        // Width and height are above zero by now, so the loop runs at least once and an unknown
        // depth can't slip past.
        default: f.fault = "unexpected depth"; return f;
      }
      f.pixels[static_cast<size_t>(y) * static_cast<size_t>(f.width) + xi] = c;
    }
  }
  return f;
}

}  // namespace bmp
