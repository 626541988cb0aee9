// PNG files of the bench's pictures: written with zlib, read with
// stb_image (both Debian's, for both builds).
#pragma once

#include <filesystem>

#include "bench/draw/image.h"

namespace bench::draw {

// How pictures are compressed: a flight writes one at every snapshot, and
// the best compression with every filter tried took several times as long.
// The rows are deflated in bands of a fixed number of rows, each on its own
// and ended at a byte boundary (a full flush), on as many threads as there
// are bands and processors: the bytes do not depend on the thread count.
struct PngSettings {
  int level = 1;        // zlib's compression level
  int strategy = 0;     // zlib's strategy: 0, the default (Z_RLE was no faster here, a third larger)
  int filter = 2;       // the filter of every row: 0 (None) or 2 (Up)
  int band_rows = 64;   // rows deflated together
  int threads = 8;      // at most
};
inline constexpr PngSettings PNG_SETTINGS{};

// RGB24 as RGB, ARGB32 as RGBA with straight alpha. Throws
// std::runtime_error naming the file.
void write_png(const Image& picture, const std::filesystem::path& file, const PngSettings& settings = PNG_SETTINGS);
// A picture the user asked for: written as bench::host::write_output writes every
// output, into a fresh file that then takes the name's place. Every writer
// of the bench's pictures goes through here.
void save_png(const Image& picture, const std::filesystem::path& file);
// An RGB picture as RGB24, one with alpha as ARGB32. Throws
// std::runtime_error naming the file.
Surface read_png(const std::filesystem::path& file);

}  // namespace bench::draw
