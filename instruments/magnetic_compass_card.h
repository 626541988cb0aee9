// The compass card's window and travel, shared with the artwork.
#pragma once

#include "gauge_abi.h"

inline constexpr PIXPOINT magnetic_compass_card_position{54, 135};
inline constexpr double magnetic_compass_card_x_min = 0.0;
inline constexpr double magnetic_compass_card_x_max = 360.0;
