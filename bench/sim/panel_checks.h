// Checks of a panel configuration that need its gauges placed: what the
// simulator would accept but the aircraft's developer would not want.
#pragma once

#include "bench/host/findings.h"
#include "bench/sim/cockpit.h"

namespace bench::sim {

// Each gauge that reaches outside its window at its placed size (a
// warning), or lies wholly outside it, never seen (an error); placeholders
// too. Windows that are never drawn are left out.
host::Findings check_placements(const Cockpit& cockpit);

}  // namespace bench::sim
