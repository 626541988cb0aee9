// The tachometer's needle and hour-counter drums, shared with the artwork.
#pragma once

#include "gauge_abi.h"

inline constexpr PIXPOINT rpm_needle_position{256, 256};
inline constexpr NONLINEARITY rpm_table[] = {
    {{92, 417}, 0, {}},
    {{180, 42}, 1500, {}},
    {{415, 414}, 3500, {}},
};
// The six drums' windows, from thousands of hours to hundredths.
inline constexpr int32_t rpm_drum_y = 299;
inline constexpr int32_t rpm_drum_x[] = {131, 171, 211, 251, 296, 336};
inline constexpr double rpm_drum_y_min = -10.0;
inline constexpr double rpm_drum_y_max = 0.0;
