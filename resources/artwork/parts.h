// Pieces the pictures share, and the picture groups by instrument family.
#pragma once

#include <cstdint>
#include <string>

#include "resources/artwork/canvas.h"
#include "resources/artwork/dials.h"

namespace artwork {

inline constexpr Colour GLASS{24 / 255.0, 26 / 255.0, 30 / 255.0};
inline constexpr Colour FUEL{0.20, 0.45, 0.90};
inline constexpr Colour FUEL_LIGHT{0.45, 0.68, 1.0};
inline constexpr Colour OIL{0.62, 0.42, 0.10};
inline constexpr Colour KNOB_LIGHT{0.42, 0.42, 0.44};
inline constexpr Colour KNOB_DARK{0.10, 0.10, 0.11};
inline constexpr Colour DIM{0.70, 0.70, 0.68};

// A bezel ring between two radii, lit from the top left like every part of
// the panel: bright on its upper left, dark on its lower right, and its inner
// edge the other way round (it falls away to the face).
void bevel_ring(const Canvas& c, double cx, double cy, double r_inner, double r_outer);
// A round instrument: bezel ring and very dark face.
void dial_face(const Canvas& c, double cx, double cy, double radius);
// Scale marks from `from` to `to` every `step`, placed by the dial's table.
void dial_ticks(const Canvas& c, const dials::Dial& d, double from, double to, double step, double r0, double r1, double width, Colour colour);
// A coloured band along the scale between two values.
void dial_arc(const Canvas& c, const dials::Dial& d, double from, double to, double r0, double r1, Colour colour);
void dial_label(const Canvas& c, const dials::Dial& d, double value, const std::string& s, double radius, double size);
// A knurled knob seen from the front.
void knob(const Canvas& c, double cx, double cy, double radius);

// Each returns false for an id it does not draw.
bool draw_flight(int32_t id, Canvas& c);
bool draw_radio(int32_t id, Canvas& c);
bool draw_engine(int32_t id, Canvas& c);
bool draw_panels(int32_t id, Canvas& c);
// The bench's stand-in module, by its own ids.
bool draw_standin(int32_t id, Canvas& c);

}  // namespace artwork
