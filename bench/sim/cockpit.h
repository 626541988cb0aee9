// A panel configuration brought to life in the bench: its modules loaded,
// every gauge placed in its window, windows shown and hidden as the modules
// toggle them. Drawing them is the drawing layer's (bench/draw/screen.h).
#pragma once

#include <filesystem>
#include <map>
#include <functional>
#include <string>
#include <vector>

#include "bench/host/bench.h"
#include "bench/sim/panel_config.h"

namespace bench::sim {

struct CockpitGauge {
  host::Gauge* gauge = nullptr;
  const GaugePlacement* placement = nullptr;
  int x = 0, y = 0, w = 0, h = 0;  // in window pixels
};

// A gauge whose module the bench cannot host (absent, built for the other
// platform, or broken), or that its module does not have: drawn as a
// labelled box of its placed size, so that the rest of the panel still draws.
struct CockpitPlaceholder {
  const GaugePlacement* placement = nullptr;
  int x = 0, y = 0, w = 0, h = 0;  // in window pixels
  std::string label;               // module!gauge
};

struct CockpitWindow {
  const PanelWindow* config = nullptr;
  std::vector<CockpitGauge> gauges;
  std::vector<CockpitPlaceholder> placeholders;
};

class Cockpit {
 public:
  // Loads each module the configuration names from the first of
  // `module_dirs` that holds it (bench/sim/module_lookup.h) and places every
  // gauge; what it cannot place becomes a placeholder and a finding.
  Cockpit(host::Bench& bench, PanelConfig config, const std::vector<std::filesystem::path>& module_dirs);
  Cockpit(const Cockpit&) = delete;
  Cockpit& operator=(const Cockpit&) = delete;

  const PanelConfig& config() const { return config_; }
  host::Bench& bench() const { return bench_; }
  // The modules and gauges that could not be placed (the configuration's
  // own findings are in config().findings).
  const host::Findings& findings() const { return findings_; }
  std::vector<CockpitWindow>& windows() { return windows_; }
  const std::vector<CockpitWindow>& windows() const { return windows_; }

  // Numbered windows follow the bench (the modules toggle them); named ones
  // and virtual cockpits keep their `visible`.
  bool shown(const CockpitWindow& window) const;
  // One update of every gauge of every shown window, in file order.
  void update();
  // Called after each update (traces).
  std::function<void()> on_update;

  CockpitWindow* window(uint32_t id);
  // By number, ident or section name.
  CockpitWindow* window(const std::string& name);
  // The gauge in `in`, or else in the first shown window that has it, or
  // else in the first window that has it; null if none.
  CockpitGauge* find(const std::string& gauge, CockpitWindow* in = nullptr);

  // The screen: the first window's size.
  host::Size screen_size() const;
  // Where a window is shown on the screen (screen_box); a virtual cockpit's
  // texture at its own size.
  ScreenBox shown_box(const CockpitWindow& window) const;

 private:
  host::Bench& bench_;
  PanelConfig config_;
  host::Findings findings_;
  std::vector<CockpitWindow> windows_;
  std::vector<host::Gauge*> updating_;  // the shown windows' gauges, kept for its room
};

}  // namespace bench::sim
