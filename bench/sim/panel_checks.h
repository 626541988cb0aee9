// Checks of a panel configuration that need its gauges placed: what the
// simulator would accept but the aircraft's developer would not want.
#pragma once

#include <string>
#include <vector>

#include "bench/sim/cockpit.h"

namespace bench {

// "<file>:<line>: warning text", one per gauge that reaches outside its
// window (at its placed size).
std::vector<std::string> check_placements(const Cockpit& cockpit);

}  // namespace bench
