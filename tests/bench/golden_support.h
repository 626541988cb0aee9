// Golden pictures compared to the pixel, and where the bitmaps come from:
// the artwork's folder natively, the .gau files' own resources on Windows.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "bench/draw/image.h"

namespace testing_support {

inline std::vector<std::filesystem::path> bitmap_dirs() {
#ifdef BITMAP_DIR
  return {BITMAP_DIR};
#else
  return {};
#endif
}

// How many pixels of two pictures differ (every pixel, when their sizes do);
// an opaque picture read back has no alpha to compare.
inline long differing_pixels(const bench::draw::Image& a, const bench::draw::Image& b) {
  if (a.width() != b.width() || a.height() != b.height()) {
    ADD_FAILURE() << a.width() << "x" << a.height() << " against " << b.width() << "x" << b.height();
    return static_cast<long>(a.width()) * a.height();
  }
  const uint32_t care = a.format() == bench::draw::Format::rgb24 || b.format() == bench::draw::Format::rgb24
                            ? 0x00FFFFFFu : 0xFFFFFFFFu;
  long n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += ((a.pixel(x, y) ^ b.pixel(x, y)) & care) != 0;
  return n;
}

}  // namespace testing_support
