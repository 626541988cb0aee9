/*
 * Draws a single gauge, found by name among all modules in the folders, to a PNG file. No aircraft
 * runs here: the variables are set once from --set, and only the gauge itself is updated before it
 * is drawn.
 */
#include <cstdio>

#include "bench/cli/commands.h"
#include "bench/cli/drawing.h"
#include "bench/cli/modules.h"
#include "bench/cli/outputs.h"
#include "bench/draw/areas.h"
#include "bench/draw/render.h"
#include "bench/host/bench.h"
#include "bench/host/suggest.h"

namespace bench::cli {

// Needs two positional arguments, the gauge's name and the picture's file.
int render_gauge(const Options& o) {
  const std::string& name = o.positional[0];
  const std::filesystem::path out = o.positional[1];
  // The picture is a PNG whatever the name says: a name that says otherwise
  // would mislead whoever opens it.
  if (out.extension() != ".png" && out.extension() != ".PNG")
    throw UsageError(o.command, "OUT.png: \"" + out.string() + "\" does not end in .png: the picture is a PNG");
  check_output_file(o, "OUT.png", out);
  host::Bench b;
  const auto dirs = module_dirs(o);
  load_every_module(b, dirs);
  // The loops go on after a match because they also gather the names for the error message.
  bool found = false;
  std::string gauges;
  std::vector<std::string> names;
  for (const auto& m : b.modules())
    for (GAUGEHDR* g : m->gauges()) {
      found = found || name == g->name;
      gauges += (gauges.empty() ? "" : " ") + std::string(g->name);
      names.emplace_back(g->name);
    }
  if (!found)
    throw UsageError(o.command, "no module in the --modules folders has a gauge \"" + name + "\"" +
                                    host::did_you_mean(name, names) +
                                    (gauges.empty() ? " (they hold no module)" : " (gauges: " + gauges + ")"));
  check_variables(o, b);
  // Set before the gauge is placed, so that placing it and its first update already work with
  // these values.
  for (auto [token, v] : o.sets) b.set(token, v);
  for (uint32_t key : o.failures) b.set_failure(key);
  host::Gauge& g = b.place(name, o.size);
  // With --updates 0 the gauge is drawn as placed.
  for (long i = 0; i < o.updates; ++i) g.update();
  draw::BitmapStore store(bitmap_dirs(o));
  draw::Renderer r(store);
  r.lighting = draw::parse_lighting(o.lighting);
  r.tuning_selection = o.select;
  auto picture = r.render(g);
  if (o.areas) {
    // o.size is empty without --size, so the gauge is asked for the size it really has.
    const host::Size placed = g.placed_size();
    draw::draw_areas(draw::Canvas(*picture), g, 0, 0, placed.w, placed.h);
  }
  draw::save_png(*picture, out);
  report_missing(r);
  std::printf("%s\n", out.string().c_str());
  return EXIT_OK;
}

}  // namespace bench::cli
