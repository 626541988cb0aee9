/*
 * Feeds arbitrary bytes to the BMP reader, accepts BitmapError as a refusal, checks the pixel
 * count of what was read, and renders small pictures in several variants.
 */
#include <cstdlib>
#include <vector>

#include "bench/draw/render_bitmap.h"
#include "tests/fuzz/targets.h"

void fuzz::bmp(const uint8_t* data, std::size_t size) {
  using namespace bench::draw;
  Pixels pixels;
  try {
    pixels = read_bmp(std::vector<uint8_t>(data, data + size), "fuzz.bmp");
  } catch (const BitmapError&) {
    return;
  }
  // Widening before multiplying keeps the product from overflowing int; a 2 by 2 picture must hold
  // 12 bytes.
  if (pixels.width <= 0 || pixels.height <= 0 ||
      pixels.rgb.size() != static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height) * 3)
    std::abort();
  // Surfaces of the sizes a gauge's bitmaps have; larger ones only cost time.
  if (static_cast<long>(pixels.width) * pixels.height > 1 << 16) return;
  Bitmap bitmap(std::move(pixels));
  for (Variant v : {Variant::opaque, Variant::keyed, Variant::window, Variant::frame}) {
    bitmap.surface(v);
    bitmap.surface(v, light_of(Lighting::night));
  }
  bitmap.scaled(Variant::keyed, Light{}, 0.5, 1.5, 0.25, 0.75);
}
