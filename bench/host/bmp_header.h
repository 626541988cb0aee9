// The size and depth a BMP file's header gives, without its pixels: how a
// native module's bitmaps are known to the host.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace bench::host {

struct BmpHeader {
  int32_t width = 0;
  int32_t height = 0;  // always positive; top-down files too
  int32_t bits_per_pixel = 0;
};

// Empty for a file that cannot be read or is not a BMP of positive size.
std::optional<BmpHeader> read_bmp_header(const std::filesystem::path& file);

}  // namespace bench::host
