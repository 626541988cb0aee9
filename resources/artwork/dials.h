// Where each dial's needle sits and how the host turns it: the gauges'
// nonlinearity tables and needle positions, as the artwork needs them to put
// every scale mark where the needle points for that value.
#pragma once

#include <cstddef>

#include "frame/gauge_abi.h"
#include "resources/geometry.h"

namespace artwork::dials {

struct Dial {
  const NONLINEARITY* table;
  std::size_t count;
  PIXPOINT pivot;  // needle position on the gauge

  double angle(double value) const { return geometry::needle_angle_deg(table, count, pivot, value); }
};

inline constexpr NONLINEARITY asi_table[] = {{{257, 31}, 0, {}}, {{276, 36}, 10, {}}, {{348, 57}, 20, {}},
                                             {{459, 296}, 40, {}}, {{370, 425}, 60, {}}, {{196, 50}, 150, {}}};
inline constexpr NONLINEARITY vsi_table[] = {{{482, 292}, -2000, {}}, {{25, 255}, 0, {}}, {{482, 217}, 2000, {}}};
inline constexpr NONLINEARITY rpm_table[] = {{{92, 417}, 0, {}}, {{180, 42}, 1500, {}}, {{415, 414}, 3500, {}}};
inline constexpr NONLINEARITY oil_pressure_table[] = {{{87, 224}, 0, {}}, {{204, 89}, 40, {}}, {{304, 86}, 60, {}}, {{422, 224}, 100, {}}};
inline constexpr NONLINEARITY oil_temperature_table[] = {
    {{421, 287}, 60, {}}, {{409, 321}, 100, {}}, {{178, 410}, 240, {}}, {{123, 366}, 260, {}}, {{82, 283}, 280, {}}};
inline constexpr NONLINEARITY amp_table[] = {{{390, 118}, 30, {}}, {{432, 254}, 0, {}}, {{390, 391}, -30, {}}};
inline constexpr NONLINEARITY volt_table[] = {{{65, 169}, 0, {}}, {{256, 90}, 15, {}}, {{445, 171}, 30, {}}};

inline constexpr Dial asi{asi_table, 6, {256, 256}};
inline constexpr Dial vsi{vsi_table, 3, {256, 256}};
inline constexpr Dial rpm{rpm_table, 3, {256, 256}};
inline constexpr Dial oil_pressure{oil_pressure_table, 4, {256, 224}};
inline constexpr Dial oil_temperature{oil_temperature_table, 5, {256, 288}};
inline constexpr Dial amp{amp_table, 3, {196, 256}};
inline constexpr Dial volt{volt_table, 3, {256, 322}};

// Needles without a table: the altimeter's pointers turn one turn per 1000
// (hundreds pointer) from -90 degrees at 0.
inline constexpr PIXPOINT alt_pivot{257, 256};
inline double alt_angle(double hundreds_of_feet) { return hundreds_of_feet * 36.0 - 90.0; }

// Moving images: the axis ranges over which each picture travels.
struct Travel {
  double min, max;
};
inline constexpr Travel alt_pressure_y{-32.0, -28.7};
inline constexpr Travel compass_x{0.0, 360.0};
inline constexpr Travel drum_y{-10.0, 0.0};
inline constexpr Travel left_fuel_x{14.0, 8.1};
inline constexpr Travel right_fuel_x{-8.1, -20.4};
inline constexpr Travel fuel_sight_y{5.5, 16.0};
inline constexpr Travel vc_fuel_y{-53.0, 75.0};

// Moving images: the picture point that the window's centre line shows for
// `value` (travel_offset plus half the window); beyond the travel the strip
// goes on at the same pitch, for the figures that peek in at the ends.
inline double strip_position(double value, Travel t, int picture_length, int mask_length) {
  const double travel = static_cast<double>(picture_length - mask_length);
  return mask_length / 2.0 + (value - t.min) / (t.max - t.min) * travel;
}

}  // namespace artwork::dials
