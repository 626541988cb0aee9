// The ammeter needle, shared with the artwork.
#pragma once

#include "gauge_abi.h"

inline constexpr PIXPOINT amp_needle_position{196, 256};
inline constexpr NONLINEARITY amp_table[] = {
    {{390, 118}, 30, {}},
    {{432, 254}, 0, {}},
    {{390, 391}, -30, {}},
};
inline constexpr PIXPOINT amp_pivot_cover_position{181, 196};
