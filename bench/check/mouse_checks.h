// One gauge's mouse-area list: its two-level shape and end records, the
// fields each kind of record may carry, child boxes against their parent
// and the gauge, overlaps, and areas no click can ever reach.
#pragma once

#include <optional>

#include "bench/check/findings.h"
#include "bench/check/gauge_records.h"
#include "bench/host/module.h"

namespace bench::check {

void check_mouse_areas(const GaugeRecords& gauge, std::optional<host::Size> pixel_size, host::Findings& out);

}  // namespace bench::check
