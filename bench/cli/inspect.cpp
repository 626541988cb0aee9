#include <algorithm>
#include <iostream>
#include <optional>

#include "bench/cli/commands.h"
#include "bench/cli/inspect_output.h"
#include "bench/cli/modules.h"
#include "bench/cli/temp_folder.h"
#include "bench/host/bench.h"
#include "bench/host/describe.h"
#include "bench/host/suggest.h"
#include "bench/sim/aircraft.h"

namespace bench::cli {

int inspect(const Options& o) {
  // MODULE... [GAUGE]: a last argument that names no module is a gauge.
  std::vector<std::filesystem::path> files;
  std::optional<std::string> gauge;
  bool gauge_alone = false;
  std::string not_module;
  for (std::size_t i = 0; i < o.positional.size(); ++i) {
    try {
      files.push_back(find_module(o, o.positional[i]));
    } catch (const UsageError& e) {
      not_module = e.what();
      // GAUGE alone: the module that holds it is looked for below.
      gauge_alone = o.positional.size() == 1;
      if ((i == 0 && !gauge_alone) || i + 1 != o.positional.size()) throw;
      gauge = o.positional[i];
    }
  }
  host::Bench b;
  std::vector<host::Module*> modules;
  for (const auto& f : files) modules.push_back(&b.load(f));
  if (gauge_alone) {
    load_every_module(b, module_dirs(o));
    std::vector<std::string> holders, names;
    for (const auto& m : b.modules()) {
      if (m->gauge(*gauge) != nullptr) {
        holders.push_back(m->name());
        modules.push_back(m.get());
      }
      for (GAUGEHDR* g : m->gauges()) names.emplace_back(g->name);
    }
    if (holders.empty())
      throw UsageError(o.command, not_module + ", and no module there has a gauge of that name" +
                                      host::did_you_mean(*gauge, names));
    if (holders.size() > 1) {
      std::string list;
      for (const auto& h : holders) list += (list.empty() ? "" : " and ") + h;
      throw UsageError(o.command, "gauge \"" + *gauge + "\" is in " + list + ": name the module (inspect " +
                                      holders[0] + " " + *gauge + ")");
    }
  }
  if (gauge && std::none_of(modules.begin(), modules.end(), [&](host::Module* m) { return m->gauge(*gauge); })) {
    std::string names;
    for (const host::Module* m : modules)
      for (GAUGEHDR* g : m->gauges()) names += (names.empty() ? "" : ", ") + std::string(g->name);
    throw UsageError(o.command, "no module given has a gauge \"" + *gauge + "\" (they have " + names + ")");
  }
  // The aircraft answers the events, so that a key pressed five times
  // walks through its positions. The probes run in a folder of their own:
  // a module may read and write files beside it.
  sim::Aircraft aircraft(b);
  std::vector<host::ModuleDescription> descriptions;
  {
    const InFolder probing(make_temp_folder("gauge-bench-inspect"), true);
    for (host::Module* m : modules) descriptions.push_back(host::describe(b, *m, {.step = [&] { aircraft.step(); }}));
  }
  const auto has_gauge = [&](const host::ModuleDescription& d) {
    return std::any_of(d.gauges.begin(), d.gauges.end(), [&](const auto& g) { return g.name == *gauge; });
  };
  if (o.format == "json") {
    if (gauge)
      for (auto& d : descriptions)
        std::erase_if(d.gauges, [&](const host::GaugeDescription& g) { return g.name != *gauge; });
    write_inspect_json(descriptions, std::cout);
  } else {
    // With a gauge named, only the module that has it is listed.
    for (const auto& d : descriptions)
      if (!gauge || has_gauge(d)) write_inspect_text(d, std::cout, gauge);
  }
  return EXIT_OK;
}

}  // namespace bench::cli
