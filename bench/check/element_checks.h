// The element chain of one gauge against the module's bitmaps and the
// gauge's background: bitmap ids by the numbering rules, pivots, boxes,
// nonlinearity tables, failure and highlight lists.
#pragma once

#include "bench/check/findings.h"
#include "bench/check/gauge_records.h"
#include "bench/check/module_memory.h"
#include "bench/host/module.h"

namespace bench::check {

// The host actions of a failure list: keep the reading, show zero, hide.
inline constexpr uint32_t MAX_FAILURE_ACTION = 3;

void check_elements(const host::Module& module, const ModuleMemory& memory, const GaugeRecords& gauge, host::Findings& out);

}  // namespace bench::check
