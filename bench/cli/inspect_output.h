// The listing of `gauge-bench inspect`, as text or as one JSON document.
#pragma once

#include <ostream>

#include "bench/host/describe.h"

namespace cli {

void write_inspect_text(const bench::ModuleDescription& module, std::ostream& out);
void write_inspect_json(const bench::ModuleDescription& module, std::ostream& out);

}  // namespace cli
