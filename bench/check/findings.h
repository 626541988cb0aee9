// The checker's findings are the bench's (bench/host/findings.h).
#pragma once

#include "bench/host/findings.h"

namespace bench::check {

using bench::host::Finding;
using bench::host::Findings;
using bench::host::Severity;

}  // namespace bench::check
