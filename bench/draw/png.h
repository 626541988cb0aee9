// PNG files of the bench's pictures: written with zlib, read with
// stb_image (both Debian's, for both builds).
#pragma once

#include <filesystem>

#include "bench/draw/image.h"

namespace bench::render {

// How pictures are compressed: a flight writes one at every snapshot, and
// the best compression with every filter tried took several times as long.
struct PngSettings {
  int level = 1;       // zlib's compression level
  int filter = 2;      // the filter of every row: 2 (Up)
};
inline constexpr PngSettings PNG_SETTINGS{};

// RGB24 as RGB, ARGB32 as RGBA with straight alpha. Throws
// std::runtime_error naming the file.
void write_png(const Image& picture, const std::filesystem::path& file);
// A picture the user asked for: written as bench::write_output writes every
// output, into a fresh file that then takes the name's place. Every writer
// of the bench's pictures goes through here.
void save_png(const Image& picture, const std::filesystem::path& file);
// An RGB picture as RGB24, one with alpha as ARGB32. Throws
// std::runtime_error naming the file.
Surface read_png(const std::filesystem::path& file);

}  // namespace bench::render
