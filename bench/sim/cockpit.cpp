/*
 * Turns a panel configuration into windows of placed gauges, then serves updates and lookups on
 * them. The constructor first gets each named module once and reports those it cannot get, then
 * walks the windows in file order, placing gauges or putting placeholders in their stead. The
 * windows it builds point into config_, so config_.windows must not be changed afterwards.
 * Visibility is asked afresh through shown(), so a module that toggles a numbered window changes
 * what the next update() covers.
 */
#include "bench/sim/cockpit.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "bench/host/text.h"
#include "bench/sim/module_lookup.h"

namespace bench::sim {

Cockpit::Cockpit(host::Bench& bench, PanelConfig config, const std::vector<std::filesystem::path>& module_dirs)
    : bench_(bench), config_(std::move(config)) {
  const std::string file = config_.file.string();
  // Each module once: loaded, or why not, with every line that names it.
  struct Named {
    // Still null after the loading pass means the module could not be had, which the placing pass
    // turns into placeholders.
    host::Module* module = nullptr;
    std::vector<int> lines;
  };
  std::map<std::string, Named> named;
  std::vector<std::string> order;
  // Grouping by module lets one finding list every line that names it. The map sorts by name, so
  // `order` keeps the sequence in which the file first names the modules, and with it the order of
  // loading and findings.
  for (const PanelWindow& pw : config_.windows)
    for (const GaugePlacement& g : pw.gauges) {
      auto [at, fresh] = named.try_emplace(g.module);
      at->second.lines.push_back(g.line);
      if (fresh) order.push_back(g.module);
    }
  for (const std::string& name : order) {
    Named& n = named[name];
    std::string line_list;
    for (const int l : n.lines) line_list += (line_list.empty() ? "" : ", ") + std::to_string(l);
    const std::string gauges = n.lines.size() == 1 ? "its gauge (line " + line_list + ") is drawn as a placeholder"
                                                   : "its gauges (lines " + line_list + ") are drawn as placeholders";
    // A module of this name that the bench already holds is used again instead of being loaded
    // twice.
    for (const auto& m : bench_.modules())
      if (m->name() == name) n.module = m.get();
    if (n.module != nullptr) continue;
    const ModuleLookup found = find_module(name, module_dirs);
    if (found.file) {
      try {
        n.module = &bench_.load(*found.file);
      } catch (const host::LoadError& e) {
        findings_.error_at(file, n.lines[0], "module-bad",
                           std::string(e.what()) + ": " + gauges);
      }
    } else if (found.foreign) {
      findings_.warning_at(file, n.lines[0], "module-foreign",
                           "module \"" + name + "\" is " + found.foreign->string() +
                               ", built for the other platform, which this bench cannot load: " + gauges);
    } else {
      findings_.warning_at(file, n.lines[0], "module-missing",
                           (found.fault.empty() ? "no module file for \"" + name + "\" (looked for " + name +
                                                      ".so, .gau, .dll " + folders_text(module_dirs) + ")"
                                                : found.fault) +
                               ": " + gauges);
    }
  }

  for (const PanelWindow& pw : config_.windows) {
    CockpitWindow cw{.config = &pw};
    for (const GaugePlacement& g : pw.gauges) {
      const auto placeholder = [&](int w, int h) {
        cw.placeholders.push_back({.placement = &g, .x = g.x, .y = g.y, .w = w, .h = h, .label = g.module + "!" + g.gauge});
      };
      host::Module* module = named[g.module].module;
      if (module == nullptr) {
        // A missing height falls back to the width, and a missing width to 64: width 100 alone
        // gives 100 x 100, height 80 alone gives 64 x 80.
        placeholder(g.w.value_or(64), g.h.value_or(g.w.value_or(64)));
        continue;
      }
      GAUGEHDR* header = module->gauge(g.gauge);
      if (header == nullptr) {
        findings_.error_at(file, g.line, "gauge-unknown",
                           "module " + g.module + " has no gauge named \"" + g.gauge + "\": the simulator leaves it out");
        placeholder(g.w.value_or(64), g.h.value_or(g.w.value_or(64)));
        continue;
      }
      // The first element's bitmap alone sets the proportions used when the file gives only a
      // width.
      const auto pixel = module->bitmap_size(header->elements[0]->bitmap_id);
      std::optional<host::Size> size;
      if (g.w && g.h) {
        size = host::Size{*g.w, *g.h};
      } else if (g.w) {
        if (!pixel) {
          findings_.error_at(file, g.line, "bad-gauge",
                             "the pixel size of \"" + g.gauge + "\" is unknown; give its height too");
          placeholder(*g.w, *g.w);
          continue;
        }
        // Keeps the bitmap's proportions: width 100 with a 200 x 150 bitmap gives height 75. A
        // very flat bitmap could round to 0, hence the minimum of 1.
        size = host::Size{*g.w, std::max(1, static_cast<int>(std::lround(static_cast<double>(*g.w) * pixel->h / pixel->w)))};
      }
      host::Gauge* gauge = nullptr;
      try {
        gauge = &bench_.place(*module, g.gauge, size);
      } catch (const std::invalid_argument& e) {
        findings_.error_at(file, g.line, "bad-gauge", e.what());
        continue;
      }
      // Read back from the gauge because `size` is empty when the file gives no width, and place()
      // then settles it.
      const host::Size placed = gauge->placed_size();
      cw.gauges.push_back({.gauge = gauge, .placement = &g, .x = g.x, .y = g.y, .w = placed.w, .h = placed.h});
    }
    // Hands the file's initial visibility to the bench, since shown() asks the bench about
    // numbered windows from here on.
    if (pw.id) bench_.show_window(*pw.id, pw.visible);
    windows_.push_back(std::move(cw));
  }
  // Comes last so that it sees the findings of both passes.
  config_.apply_ignores(findings_);
}

bool Cockpit::shown(const CockpitWindow& w) const {
  return w.config->id ? bench_.shown(*w.config->id) : w.config->visible;
}

// The list is complete before any gauge runs, so a window toggled during this update joins or
// leaves only at the next one.
void Cockpit::update() {
  updating_.clear();
  for (auto& w : windows_)
    if (shown(w))
      for (auto& g : w.gauges) updating_.push_back(g.gauge);
  host::Gauge::update_all(updating_);
  if (on_update) on_update();
}

// An empty id equals no number, so windows without one are never returned.
CockpitWindow* Cockpit::window(uint32_t id) {
  for (auto& w : windows_)
    if (w.config->id == id) return &w;
  return nullptr;
}

CockpitWindow* Cockpit::window(const std::string& name) {
  for (auto& w : windows_)
    if (w.config->ident == name || w.config->section == name) return &w;
  return nullptr;
}

// Placeholders are not searched: a gauge that could not be placed gives null, even though a box is
// drawn for it.
CockpitGauge* Cockpit::find(const std::string& gauge, CockpitWindow* in) {
  const auto search = [&](CockpitWindow& w) -> CockpitGauge* {
    for (auto& g : w.gauges)
      if (g.gauge->name() == gauge) return &g;
    return nullptr;
  };
  if (in != nullptr) return search(*in);
  for (auto& w : windows_)
    if (shown(w))
      if (auto* g = search(w)) return g;
  for (auto& w : windows_)
    if (auto* g = search(w)) return g;
  return nullptr;
}

ScreenBox Cockpit::shown_box(const CockpitWindow& w) const {
  if (w.config->virtual_cockpit) return {0, 0, w.config->width, w.config->height};
  const host::Size screen = screen_size();
  return screen_box(*w.config, screen.w, screen.h);
}

// Virtual cockpits and windows that are not drawn are passed over; with none left the size is a
// default one.
host::Size Cockpit::screen_size() const {
  for (const auto& w : windows_)
    if (!w.config->virtual_cockpit && w.config->drawn()) return {w.config->width, w.config->height};
  return {};
}

}  // namespace bench::sim
