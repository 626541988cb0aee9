// The vertical speed needle: where it sits and how its table turns it; the
// artwork draws the scale from the same numbers.
#pragma once

#include "gauge_abi.h"

inline constexpr PIXPOINT vsi_needle_position{256, 256};
inline constexpr NONLINEARITY vsi_table[] = {
    {{482, 292}, -2000, {}},
    {{25, 255}, 0, {}},
    {{482, 217}, 2000, {}},
};
