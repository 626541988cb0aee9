// The altimeter's pointers' pivot and the pressure window's strip travel,
// shared with the artwork.
#pragma once

#include "gauge_abi.h"

inline constexpr PIXPOINT alt_needle_position{257, 256};
inline constexpr PIXPOINT alt_pressure_position{393, 217};
inline constexpr double alt_pressure_y_min = -32.0;
inline constexpr double alt_pressure_y_max = -28.7;
