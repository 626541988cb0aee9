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

// The smallest text buffer a host hands a string, its zero included.
inline constexpr uint32_t HOST_TEXT_BUFFER = 8;

// Only gauges whose records are sound (GaugeRecords::placeable) are driven.
void probe_texts(const std::filesystem::path& module_file, const std::vector<GaugeRecords>& gauges, Findings& out);

}  // namespace bench::check
