// Where each dial's needle sits and how the host turns it, read from the
// gauges' own headers, so that every scale mark lies where the needle points
// for its value.
#pragma once

#include <cstddef>

#include "engine/oil_dial.h"
#include "engine/rpm_dial.h"
#include "gauge_abi.h"
#include "instruments/alt_dial.h"
#include "instruments/asi_dial.h"
#include "instruments/magnetic_compass_card.h"
#include "instruments/vsi_dial.h"
#include "panels/amp_dial.h"
#include "panels/fuel_sight.h"
#include "panels/volt_dial.h"
#include "vc/fuel_travel.h"
#include "geometry.h"

namespace artwork::dials {

struct Dial {
  const NONLINEARITY* table;
  std::size_t count;
  PIXPOINT pivot;  // needle position on the gauge

  double angle(double value) const { return geometry::needle_angle_deg(table, count, pivot, value); }
};

template <std::size_t N>
constexpr Dial dial(const NONLINEARITY (&table)[N], PIXPOINT pivot) {
  return {table, N, pivot};
}

inline constexpr Dial asi = dial(asi_table, asi_needle_position);
inline constexpr Dial vsi = dial(vsi_table, vsi_needle_position);
inline constexpr Dial rpm = dial(rpm_table, rpm_needle_position);
inline constexpr Dial oil_pressure = dial(oil_pressure_table, oil_pressure_needle_position);
inline constexpr Dial oil_temperature = dial(oil_temperature_table, oil_temperature_needle_position);
inline constexpr Dial amp = dial(amp_table, amp_needle_position);
inline constexpr Dial volt = dial(volt_table, volt_needle_position);

// Needles without a table: the altimeter's pointers turn one turn per 1000
// (hundreds pointer) from -90 degrees at 0.
inline constexpr PIXPOINT alt_pivot = alt_needle_position;
inline double alt_angle(double hundreds_of_feet) { return hundreds_of_feet * 36.0 - 90.0; }

// Moving images: the axis ranges over which each picture travels.
struct Travel {
  double min, max;
};
inline constexpr Travel alt_pressure_y{alt_pressure_y_min, alt_pressure_y_max};
inline constexpr Travel compass_x{magnetic_compass_card_x_min, magnetic_compass_card_x_max};
inline constexpr Travel drum_y{rpm_drum_y_min, rpm_drum_y_max};
inline constexpr Travel left_fuel_x{left_fuel_x_min, left_fuel_x_max};
inline constexpr Travel right_fuel_x{right_fuel_x_min, right_fuel_x_max};
inline constexpr Travel fuel_sight_y{fuel_sight_y_min, fuel_sight_y_max};
inline constexpr Travel vc_fuel_y{vc_fuel_y_min, vc_fuel_y_max};

// Moving images: the picture point that the window's centre line shows for
// `value` (travel_offset plus half the window); beyond the travel the strip
// goes on at the same pitch, for the figures that peek in at the ends.
inline double strip_position(double value, Travel t, int picture_length, int mask_length) {
  const double travel = static_cast<double>(picture_length - mask_length);
  return mask_length / 2.0 + (value - t.min) / (t.max - t.min) * travel;
}

}  // namespace artwork::dials

namespace artwork::dials {

// The engine gauges' green arcs: normal running, as the modules read the
// simulated aircraft's engine (a test flies it and checks they hold the
// readings).
struct Range {
  double from, to;
};
inline constexpr Range rpm_green{2100, 2700};
inline constexpr Range oil_pressure_green{50, 80};
inline constexpr Range oil_temperature_green{100, 245};
inline constexpr Range volt_green{24, 29.5};
inline constexpr Range amp_green{0, 30};

}  // namespace artwork::dials
