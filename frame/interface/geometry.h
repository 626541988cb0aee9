// How the host reads needle values and moving-image axes, in one place: the
// artwork draws its scales with it and the bench's renderer places with it,
// so marks and readings agree.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "gauge_abi.h"

namespace geometry {

inline constexpr double PI = 3.14159265358979323846;

// Screen angle in degrees of `to` seen from `from`: 0 along +x, growing
// clockwise (y points down).
inline double direction_deg(PIXPOINT from, PIXPOINT to) {
  return std::atan2(static_cast<double>(to.y - from.y), static_cast<double>(to.x - from.x)) * 180.0 / PI;
}

// The angle of each table entry, made to grow clockwise in table order:
// every step turns clockwise, by up to a full turn.
inline void table_angles(const NONLINEARITY* table, std::size_t count, PIXPOINT pivot, double* out) {
  for (std::size_t i = 0; i < count; ++i) {
    double a = direction_deg(pivot, table[i].point);
    if (i > 0) {
      while (a <= out[i - 1]) a += 360.0;
      while (a > out[i - 1] + 360.0) a -= 360.0;
    }
    out[i] = a;
  }
}

// The needle angle for `value` with the entries' angles already worked out
// by table_angles (a host that turns needles every frame keeps them).
inline double needle_angle_on(const NONLINEARITY* table, std::size_t count, const double* angles, double value) {
  if (count == 0) return value;
  for (std::size_t i = 0; i + 1 < count; ++i) {
    const double v0 = table[i].value, v1 = table[i + 1].value;
    if ((value >= v0 && value <= v1) || (value <= v0 && value >= v1)) {
      const double t = v1 == v0 ? 0.0 : (value - v0) / (v1 - v0);
      return angles[i] + t * (angles[i + 1] - angles[i]);
    }
  }
  // Outside the table: the nearer end by value.
  const double first = table[0].value, last = table[count - 1].value;
  return std::abs(value - first) <= std::abs(value - last) ? angles[0] : angles[count - 1];
}

// The needle angle in degrees for `value` on a nonlinearity table, the
// needle's pivot sitting at `pivot` on the gauge. Between entries the angle
// is proportional; beyond the first or last entry it stops there.
inline double needle_angle_deg(const NONLINEARITY* table, std::size_t count, PIXPOINT pivot, double value) {
  if (count == 0) return value;
  constexpr std::size_t MAX_ENTRIES = 64;
  double angles[MAX_ENTRIES];
  count = std::min(count, MAX_ENTRIES);
  table_angles(table, count, pivot, angles);
  return needle_angle_on(table, count, angles, value);
}

// The table value at which the needle points along `angle_deg` (the
// inverse, for drawing scale marks between entries), or NaN outside the sweep.
inline double table_value_at(const NONLINEARITY* table, std::size_t count, PIXPOINT pivot, double angle_deg) {
  constexpr std::size_t MAX_ENTRIES = 64;
  double angles[MAX_ENTRIES];
  count = std::min(count, MAX_ENTRIES);
  table_angles(table, count, pivot, angles);
  for (int turn = -1; turn <= 1; ++turn) {
    const double a = angle_deg + 360.0 * turn;
    for (std::size_t i = 0; i + 1 < count; ++i)
      if (a >= angles[i] && a <= angles[i + 1]) {
        const double t = (a - angles[i]) / (angles[i + 1] - angles[i]);
        return table[i].value + t * (table[i + 1].value - table[i].value);
      }
  }
  return std::nan("");
}

// How far the picture of a moving image is shifted under its mask, in
// pixels along one axis: 0 at `min`, the whole travel (picture length minus
// mask length) at `max`, proportional between and stopping at the ends. An
// axis with min and max both 0 does not move. The window shows the picture
// from this offset on.
inline double travel_offset(double value, double min, double max, int picture_length, int mask_length) {
  const double travel = static_cast<double>(picture_length - mask_length);
  if (max == min || travel <= 0.0 || value != value) return 0.0;
  const double t = std::clamp((value - min) / (max - min), 0.0, 1.0);
  return t * travel;
}

}  // namespace geometry
