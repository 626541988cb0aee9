// The checker's findings are the bench's (bench/host/findings.h).
#pragma once

#include "bench/host/findings.h"

namespace bench::check {

using host::Finding;
using host::Findings;
using host::Severity;

}  // namespace bench::check
