// The host's panel lighting: how an element without draw flag 0x4 shows
// its colours at dusk and at night.
//
// Panels of the era were lit at night by small warm lamps over or behind the
// dials: the light markings, needles and legends glowed, the black faces and
// the panel paint fell dark. The bench draws that from the bitmaps alone:
// a colour is scaled by a curve of its brightest channel that keeps light
// values and darkens dark ones (part the value itself, part its square),
// then tinted warm.
// Whole-number arithmetic throughout, so every build draws the same pixels.
#pragma once

#include <compare>
#include <cstdint>
#include <string>

#include "bench/draw/image.h"

namespace bench::draw {

enum class Lighting { day, dusk, night };
// "day", "dusk", "night"; throws std::invalid_argument.
Lighting parse_lighting(const std::string& name);
const char* lighting_name(Lighting lighting);

struct Light {
  // 0 … 256: how far a colour whose brightest channel is v is scaled to
  // v² / 255 rather than kept.
  int square = 0;
  // 0 … 256 each, 256 keeping the channel.
  int red = 256, green = 256, blue = 256;

  bool full() const { return square == 0 && red == 256 && green == 256 && blue == 256; }
  // A premultiplied ARGB colour as the light shows it, its coverage kept.
  uint32_t apply(uint32_t argb) const;
  // Every pixel of an ARGB32 or RGB24 picture (an A8 one is left alone).
  void apply(Image& picture) const;
  auto operator<=>(const Light&) const = default;
};

// How the lighting shows elements without draw flag 0x4 (and the panel
// picture under them).
Light light_of(Lighting lighting);

}  // namespace bench::draw
