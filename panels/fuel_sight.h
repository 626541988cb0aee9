// The side panels' fuel sight tubes: where each window sits and how far
// the fuel picture travels, shared with the artwork.
#pragma once

#include "gauge_abi.h"

inline constexpr PIXPOINT left_fuel_position{756, 50};
inline constexpr double left_fuel_x_min = 14.0;
inline constexpr double left_fuel_x_max = 8.1;
inline constexpr PIXPOINT right_fuel_position{354, 70};
inline constexpr double right_fuel_x_min = -8.1;
inline constexpr double right_fuel_x_max = -20.4;
inline constexpr double fuel_sight_y_min = 5.5;
inline constexpr double fuel_sight_y_max = 16.0;
