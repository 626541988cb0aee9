/*
 * Compares each gauge's placed rectangle with its window and reports what sticks out. The placed
 * sizes come from the cockpit, the line numbers from the configuration, whose ignore comments are
 * applied once all findings are in.
 */
#include "bench/sim/panel_checks.h"

#include "bench/host/text.h"

namespace bench::sim {

host::Findings check_placements(const Cockpit& cockpit) {
  host::Findings out;
  // Has to be spelt as PanelConfig::ignored compares it, or no ignore comment would match.
  const std::string file = cockpit.config().file.string();
  const auto check = [&](const PanelWindow& pw, const GaugePlacement& p, int x, int y, int w, int h) {
    if (!pw.drawn() || w == 0 || h == 0) return;
    if (x >= 0 && y >= 0 && x + w <= pw.width && y + h <= pw.height) return;
    const std::string what = p.module + "!" + p.gauge;
    // Touching an edge from outside shows nothing: in a window 640 wide, x = 640 is an error,
    // while x = 600 with a width of 100 reaches 700 and is a warning.
    if (x >= pw.width || y >= pw.height || x + w <= 0 || y + h <= 0)
      out.error_at(file, p.line, "gauge-outside",
                   host::strprintf("%s at (%d, %d), %d×%d, lies wholly outside its %d×%d window [%s]: it is never seen",
                             what.c_str(), x, y, w, h, pw.width, pw.height, pw.section.c_str()));
    else
      out.warning_at(file, p.line, "gauge-outside",
                     host::strprintf("%s at (%d, %d), %d×%d, reaches outside its %d×%d window [%s] (to (%d, %d)): the part "
                               "outside is cut off",
                               what.c_str(), x, y, w, h, pw.width, pw.height, pw.section.c_str(), x + w, y + h));
  };
  for (const auto& w : cockpit.windows()) {
    for (const auto& g : w.gauges) check(*w.config, *g.placement, g.x, g.y, g.w, g.h);
    for (const auto& g : w.placeholders) check(*w.config, *g.placement, g.x, g.y, g.w, g.h);
  }
  cockpit.config().apply_ignores(out);
  return out;
}

}  // namespace bench::sim
