// The oil pressure and temperature needles, shared with the artwork.
#pragma once

#include "gauge_abi.h"

inline constexpr PIXPOINT oil_pressure_needle_position{256, 224};
// Each entry pairs a dial point with its value, in rising order. The first and last values match
// the clamp limits in the needle callbacks.
inline constexpr NONLINEARITY oil_pressure_table[] = {
    {{87, 224}, 0, {}},
    {{204, 89}, 40, {}},
    {{304, 86}, 60, {}},
    {{422, 224}, 100, {}},
};
inline constexpr PIXPOINT oil_temperature_needle_position{256, 288};
inline constexpr NONLINEARITY oil_temperature_table[] = {
    {{421, 287}, 60, {}}, {{409, 321}, 100, {}}, {{178, 410}, 240, {}}, {{123, 366}, 260, {}}, {{82, 283}, 280, {}},
};
