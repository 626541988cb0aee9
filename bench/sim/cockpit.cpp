#include "bench/sim/cockpit.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "bench/host/text.h"

namespace bench {

namespace {

bool plain_file_name(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) != 0 || c == '_' || c == '-' || c == '.';
  });
}

}  // namespace

Cockpit::Cockpit(Bench& bench, PanelConfig config, const std::vector<std::filesystem::path>& module_dirs)
    : bench_(bench), config_(std::move(config)) {
  std::map<std::string, Module*> modules;
  for (const auto& m : bench_.modules()) modules[m->name()] = m.get();
  const auto fail = [&](const GaugePlacement& g, const std::string& fault) {
    return ConfigError(strprintf("%s:%d: %s", config_.file.string().c_str(), g.line, fault.c_str()));
  };

  for (const PanelWindow& pw : config_.windows) {
    CockpitWindow cw{.config = &pw};
    for (const GaugePlacement& g : pw.gauges) {
      Module* module = nullptr;
      if (auto it = modules.find(g.module); it != modules.end()) {
        module = it->second;
      } else {
        if (!plain_file_name(g.module)) throw fail(g, "module name \"" + g.module + "\" is not a plain file name");
        std::filesystem::path file;
        for (const auto& dir : module_dirs) {
          for (const char* ext : {".so", ".gau", ".dll"}) {
            std::error_code ec;
            if (std::filesystem::is_regular_file(dir / (g.module + ext), ec)) {
              file = dir / (g.module + ext);
              break;
            }
          }
          if (!file.empty()) break;
        }
        if (file.empty()) {
          std::string dirs;
          for (const auto& d : module_dirs) dirs += (dirs.empty() ? "" : ", ") + d.string();
          throw fail(g, "no module file for \"" + g.module + "\" (looked for " + g.module + ".so, .gau, .dll in " +
                            (dirs.empty() ? "no folder" : dirs) + ")");
        }
        try {
          module = &bench_.load(file);
        } catch (const LoadError& e) {
          throw fail(g, e.what());
        }
        modules[g.module] = module;
      }
      GAUGEHDR* header = module->gauge(g.gauge);
      if (header == nullptr) throw fail(g, "module " + g.module + " has no gauge named \"" + g.gauge + "\"");
      const auto pixel = module->bitmap_size(header->elements[0]->bitmap_id);
      std::optional<Size> size;
      if (g.w && g.h) {
        size = Size{*g.w, *g.h};
      } else if (g.w) {
        if (!pixel) throw fail(g, "the pixel size of \"" + g.gauge + "\" is unknown; give its height too");
        size = Size{*g.w, std::max(1, static_cast<int>(std::lround(static_cast<double>(*g.w) * pixel->h / pixel->w)))};
      }
      Gauge* gauge = nullptr;
      try {
        gauge = &bench_.place(*module, g.gauge, size);
      } catch (const std::invalid_argument& e) {
        throw fail(g, e.what());
      }
      const Size placed = gauge->placed_size();
      cw.gauges.push_back({.gauge = gauge, .placement = &g, .x = g.x, .y = g.y, .w = placed.w, .h = placed.h});
    }
    if (pw.id) bench_.show_window(*pw.id, pw.visible);
    windows_.push_back(std::move(cw));
  }
}

bool Cockpit::shown(const CockpitWindow& w) const {
  return w.config->id ? bench_.shown(*w.config->id) : w.config->visible;
}

void Cockpit::update() {
  for (auto& w : windows_)
    if (shown(w))
      for (auto& g : w.gauges) g.gauge->update();
  if (on_update) on_update();
}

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

Size Cockpit::screen_size() const {
  for (const auto& w : windows_)
    if (!w.config->virtual_cockpit) return {w.config->width, w.config->height};
  return {};
}

}  // namespace bench
