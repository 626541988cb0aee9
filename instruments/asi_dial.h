// The airspeed needle: where it sits and how its table turns it; the artwork
// draws the scale from the same numbers.
#pragma once

#include "gauge_abi.h"

inline constexpr PIXPOINT asi_needle_position{256, 256};
inline constexpr NONLINEARITY asi_table[] = {
    {{257, 31}, 0, {}},   {{276, 36}, 10, {}}, {{348, 57}, 20, {}},
    {{459, 296}, 40, {}}, {{370, 425}, 60, {}}, {{196, 50}, 150, {}},
};
