// What a module's strings write into the host's text buffer: each string is
// driven with a range of values of its host variables and with every mouse
// area clicked and held, in a throw-away bench, and its longest text is
// held against the eight bytes a host guarantees.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "bench/check/findings.h"
#include "bench/check/gauge_records.h"

namespace bench::check {

// Host values a variable may hold, BCD frequencies and integers included:
// what every probe sweeps a variable through.
inline constexpr double PROBE_VALUES[] = {0,       1,        -1,      0.5,      -0.5,    9.999,
                                          99.999,  118.0,    136.975, 999.999,  -999.999, 9999.99,
                                          -9999.99, 99999,   -99999,  0x1080,   0x9999,  0xFFFF,
                                          65536,   2147483647, -2147483648.0};
// How often a repeating area is pressed again while a probe holds it.
inline constexpr int PROBE_HOLD_REPEATS = 40;

// The smallest text buffer a host hands a string, its zero included.
inline constexpr uint32_t HOST_TEXT_BUFFER = 8;

// Only gauges whose records are sound (GaugeRecords::placeable) are driven.
void probe_texts(const std::filesystem::path& module_file, const std::vector<GaugeRecords>& gauges, host::Findings& out);

}  // namespace bench::check
