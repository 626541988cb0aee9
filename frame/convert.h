// Host values are doubles; the gauges truncate many of them to integers.
// A plain cast of NaN or of an out-of-range double is undefined, so every
// such conversion goes through here.
#pragma once

#include <cmath>
#include <cstdint>

// Truncates toward zero; NaN gives 0; values beyond the range saturate.
constexpr int32_t to_i32(double value) {
  if (value != value) return 0;
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(value);
}
