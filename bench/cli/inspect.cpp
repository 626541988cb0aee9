#include <iostream>

#include "bench/cli/commands.h"
#include "bench/cli/inspect_output.h"
#include "bench/cli/modules.h"
#include "bench/cli/temp_folder.h"
#include "bench/host/bench.h"
#include "bench/host/describe.h"
#include "bench/sim/aircraft.h"

namespace cli {

int inspect(const Options& o) {
  const auto file = find_module(o, o.positional[0]);
  bench::Bench b;
  bench::Module& m = b.load(file);
  if (o.positional.size() > 1 && m.gauge(o.positional[1]) == nullptr) {
    std::string names;
    for (GAUGEHDR* g : m.gauges()) names += (names.empty() ? "" : ", ") + std::string(g->name);
    throw UsageError(o.command, "module " + m.name() + " has no gauge \"" + o.positional[1] + "\" (it has " + names + ")");
  }
  // The aircraft answers the events, so that a key pressed five times
  // walks through its positions. The probes run in a folder of their own:
  // a module may read and write files beside it.
  bench::Aircraft aircraft(b);
  bench::ModuleDescription d;
  {
    const InFolder probing(make_temp_folder("gauge-bench-inspect"), true);
    d = bench::describe(b, m, {.step = [&] { aircraft.step(); }});
  }
  if (o.positional.size() > 1)
    std::erase_if(d.gauges, [&](const bench::GaugeDescription& g) { return g.name != o.positional[1]; });
  if (o.format == "json")
    write_inspect_json(d, std::cout);
  else
    write_inspect_text(d, std::cout);
  return EXIT_OK;
}

}  // namespace cli
