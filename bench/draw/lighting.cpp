#include "bench/draw/lighting.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace bench::draw {

Lighting parse_lighting(const std::string& name) {
  if (name == "day") return Lighting::day;
  if (name == "dusk") return Lighting::dusk;
  if (name == "night") return Lighting::night;
  throw std::invalid_argument("lighting must be day, dusk or night, not \"" + name + "\"");
}

const char* lighting_name(Lighting lighting) {
  return lighting == Lighting::day ? "day" : lighting == Lighting::dusk ? "dusk" : "night";
}

Light light_of(Lighting lighting) {
  switch (lighting) {
    case Lighting::dusk:
      // The daylight fading: the ground darker, the markings still light.
      return {112, 238, 224, 202};
    case Lighting::night:
      // The panel lamps alone: incandescent, warm.
      return {256, 252, 222, 172};
    default:
      return {};
  }
}

namespace {

// The light's curve over a colour's brightest channel, and its tint.
struct Curve {
  std::array<uint16_t, 256> value;
  int tint[3];  // red, green, blue
};

Curve curve_of(const Light& l) {
  Curve c{{}, {l.red, l.green, l.blue}};
  for (int v = 0; v < 256; ++v) {
    const int squared = (v * v + 127) / 255;
    c.value[v] = static_cast<uint16_t>((v * (256 - l.square) + squared * l.square + 128) >> 8);
  }
  return c;
}

// Each channel scaled alike by the curve at the colour's brightest channel
// (so an arc keeps its hue, and a red line glows as a white one does), then
// tinted. Premultiplied values only fall: the coverage stays valid.
uint32_t apply_curve(const Curve& c, uint32_t argb) {
  const uint32_t a = argb >> 24;
  if (a == 0) return argb;
  uint32_t ch[3] = {(argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF};
  const uint32_t top = std::max({ch[0], ch[1], ch[2]});
  if (top == 0) return argb;
  // The curve reads the colour, not its coverage.
  const uint32_t plain = std::min<uint32_t>(255, (top * 255 + a / 2) / a);
  const uint32_t lit = c.value[plain];
  uint32_t out = argb & 0xFF000000u;
  for (int k = 0; k < 3; ++k) {
    const uint32_t scaled = (ch[k] * lit + plain / 2) / plain;
    out |= std::min<uint32_t>(ch[k], (scaled * c.tint[k] + 128) >> 8) << (16 - 8 * k);
  }
  return out;
}

}  // namespace

uint32_t Light::apply(uint32_t argb) const { return full() ? argb : apply_curve(curve_of(*this), argb); }

void Light::apply(Image& picture) const {
  if (full() || picture.format() == Format::a8) return;
  const Curve c = curve_of(*this);
  // RGB24 pixels are opaque whatever their unused byte holds.
  const bool opaque = picture.format() == Format::rgb24;
  for (int y = 0; y < picture.height(); ++y) {
    uint32_t* row = picture.row32(y);
    for (int x = 0; x < picture.width(); ++x)
      row[x] = opaque ? (row[x] & 0xFF000000u) | (apply_curve(c, row[x] | 0xFF000000u) & 0x00FFFFFFu)
                      : apply_curve(c, row[x]);
  }
}

}  // namespace bench::draw
