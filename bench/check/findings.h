// The checker's findings are the bench's (bench/host/findings.h).
#pragma once

#include "bench/host/findings.h"

namespace bench::check {

using bench::Finding;
using bench::Findings;
using bench::Severity;

}  // namespace bench::check
