// How far the virtual cockpit's fuel column travels, shared with the artwork.
#pragma once

#include "gauge_abi.h"

inline constexpr double vc_fuel_y_min = -53.0;
inline constexpr double vc_fuel_y_max = 75.0;
