#include "bench/sim/panel_checks.h"

#include "bench/host/text.h"

namespace bench {

std::vector<std::string> check_placements(const Cockpit& cockpit) {
  std::vector<std::string> warnings;
  const std::string file = cockpit.config().file.string();
  for (const auto& w : cockpit.windows()) {
    const PanelWindow& pw = *w.config;
    for (const auto& g : w.gauges) {
      const bool inside = g.x >= 0 && g.y >= 0 && g.x + g.w <= pw.width && g.y + g.h <= pw.height;
      if (inside) continue;
      const bool nothing_shows = g.x >= pw.width || g.y >= pw.height || g.x + g.w <= 0 || g.y + g.h <= 0;
      warnings.push_back(strprintf("%s:%d: %s %s!%s at %d,%d %dx%d %s [%s] (%dx%d)", file.c_str(), g.placement->line,
                                   g.placement->key.c_str(), g.placement->module.c_str(), g.placement->gauge.c_str(),
                                   g.x, g.y, g.w, g.h, nothing_shows ? "lies wholly outside" : "reaches outside",
                                   pw.section.c_str(), pw.width, pw.height));
    }
  }
  return warnings;
}

}  // namespace bench
