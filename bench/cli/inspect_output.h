// The listing of `gauge-bench inspect`, as text or as one JSON document.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "bench/host/describe.h"

namespace bench::cli {

// The modules line counts all its gauges; `only` lists one of them.
void write_inspect_text(const host::ModuleDescription& module, std::ostream& out,
                        const std::optional<std::string>& only = std::nullopt);
// {"bench_version": …, "modules": [{…}, …]}
void write_inspect_json(const std::vector<host::ModuleDescription>& modules, std::ostream& out);

}  // namespace bench::cli
