// The listing of `gauge-bench inspect`, as text or as one JSON document.
#pragma once

#include <ostream>
#include <vector>

#include "bench/host/describe.h"

namespace cli {

void write_inspect_text(const bench::ModuleDescription& module, std::ostream& out);
// {"bench_version": …, "modules": [{…}, …]}
void write_inspect_json(const std::vector<bench::ModuleDescription>& modules, std::ostream& out);

}  // namespace cli
