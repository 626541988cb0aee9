/*
 * Reads the first 30 bytes of a BMP file, just enough to reach its depth field, and checks them
 * before giving size and depth.
 */
#include "bench/host/bmp_header.h"

#include <array>
#include <fstream>

namespace bench::host {

namespace {

// Put together byte by byte, so neither alignment nor the machine's byte order matters.
int32_t le32(const unsigned char* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

std::optional<BmpHeader> read_bmp_header(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return {};
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 30> h{};
  if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) return {};
  if (h[0] != 'B' || h[1] != 'M' || le32(&h[14]) < 40) return {};
  const int32_t width = le32(&h[18]), height = le32(&h[22]);
  const int32_t bpp = h[28] | h[29] << 8;
  // INT32_MIN has no positive counterpart, so negating it below would overflow.
  if (width <= 0 || height == 0 || height == INT32_MIN) return {};
  return BmpHeader{.width = width, .height = height < 0 ? -height : height, .bits_per_pixel = bpp};
}

}  // namespace bench::host
