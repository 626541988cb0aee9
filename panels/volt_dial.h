// The voltmeter needle, shared with the artwork.
#pragma once

#include "gauge_abi.h"

inline constexpr PIXPOINT volt_needle_position{256, 322};
inline constexpr NONLINEARITY volt_table[] = {
    {{65, 169}, 0, {}},
    {{256, 90}, 15, {}},
    {{445, 171}, 30, {}},
};
