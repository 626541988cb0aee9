// view-picture-diff A.png B.png X Y W H [BX BY]: how many pixels of the box
// differ between two pictures (any channel by more than 8), for the window
// tests; with BX BY the box lies there in B (a part that moved).
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

uint32_t at(cairo_surface_t* s, int x, int y) {
  uint32_t v;
  std::memcpy(&v, cairo_image_surface_get_data(s) + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(s) + x * 4, 4);
  return v;
}

int channel(uint32_t v, int shift) { return static_cast<int>(v >> shift & 0xFF); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7 && argc != 9) {
    std::fprintf(stderr, "usage: view-picture-diff A.png B.png X Y W H [BX BY]\n");
    return 2;
  }
  cairo_surface_t* a = cairo_image_surface_create_from_png(argv[1]);
  cairo_surface_t* b = cairo_image_surface_create_from_png(argv[2]);
  if (cairo_surface_status(a) != CAIRO_STATUS_SUCCESS || cairo_surface_status(b) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "view-picture-diff: cannot read %s or %s\n", argv[1], argv[2]);
    return 2;
  }
  const int x0 = std::atoi(argv[3]), y0 = std::atoi(argv[4]), w = std::atoi(argv[5]), h = std::atoi(argv[6]);
  const int bx = argc == 9 ? std::atoi(argv[7]) : x0, by = argc == 9 ? std::atoi(argv[8]) : y0;
  const int width = cairo_image_surface_get_width(a), height = cairo_image_surface_get_height(a);
  if (width != cairo_image_surface_get_width(b) || height != cairo_image_surface_get_height(b) || x0 < 0 || y0 < 0 ||
      x0 + w > width || y0 + h > height || bx < 0 || by < 0 || bx + w > width || by + h > height) {
    std::fprintf(stderr, "view-picture-diff: the pictures differ in size or the box lies outside them\n");
    return 2;
  }
  long differ = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const uint32_t p = at(a, x, y), q = at(b, x - x0 + bx, y - y0 + by);
      for (int shift : {0, 8, 16})
        if (std::abs(channel(p, shift) - channel(q, shift)) > 8) {
          ++differ;
          break;
        }
    }
  std::printf("%ld\n", differ);
  cairo_surface_destroy(a);
  cairo_surface_destroy(b);
  return 0;
}
