#include "bench/check/panel_check.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "bench/check/gauge_records.h"
#include "bench/check/ini_lines.h"
#include "bench/check/module_check.h"
#include "bench/check/scratch_folder.h"
#include "bench/check/sim_folder.h"
#include "bench/host/describe.h"
#include "bench/host/text.h"
#include "bench/sim/aircraft.h"
#include "bench/sim/cockpit.h"
#include "bench/sim/panel_config.h"

namespace bench::check {

namespace {

namespace fs = std::filesystem;

// Proportions may differ this much before a gauge looks stretched.
constexpr double ASPECT_TOLERANCE = 0.02;

struct Toggle {
  uint32_t window = 0;
  std::string section;  // of the window the clicked gauge is placed in
  int line = 0;         // of its placement
  std::string gauge;    // "module!gauge"
  std::string area;     // "1.1"
  std::size_t click = 0;
};

bool numbered(const std::string& key, const std::string& prefix) {
  return key.size() > prefix.size() && key.compare(0, prefix.size(), prefix) == 0 &&
         std::all_of(key.begin() + static_cast<std::ptrdiff_t>(prefix.size()), key.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool power_of_two(int v) { return v > 0 && (v & (v - 1)) == 0; }

std::optional<fs::path> module_file(const std::string& name, const std::vector<fs::path>& dirs) {
  for (const auto& dir : dirs)
    for (const char* ext : {".so", ".gau", ".dll"}) {
      std::error_code ec;
      if (fs::is_regular_file(dir / (name + ext), ec)) return dir / (name + ext);
    }
  return std::nullopt;
}

class PanelCheck {
 public:
  PanelCheck(const fs::path& file, const std::vector<fs::path>& dirs, Findings& out)
      : file_(file), name_(file.string()), dirs_(dirs), out_(out) {}

  void run() {
    try {
      config_ = read_panel_config(file_);
    } catch (const ConfigError& e) {
      out_.add(finding_from_message(Severity::error, e.what()));
      return;
    }
    for (const auto& w : config_.warnings) out_.add(finding_from_message(Severity::warning, w));
    lines_ = read_ini_lines(file_);
    duplicates();
    titles();
    virtual_cockpits();
    if (!modules()) return;
    try {
      // Placing and probing run the modules' code: in a folder of its own.
      ScratchFolder scratch;
      placed();
      explore();
    } catch (const ConfigError& e) {
      out_.add(finding_from_message(Severity::error, e.what()));
      return;
    }
    undefined_windows();
    unopened_windows();
  }

 private:
  fs::path file_;
  std::string name_;
  std::vector<fs::path> dirs_;
  Findings& out_;
  PanelConfig config_;
  IniLines lines_;
  std::map<std::string, int> titled_;  // lower-case section -> line of its title
  std::vector<Toggle> toggles_;

  void duplicates() {
    std::map<std::string, int> sections;
    for (const auto& s : lines_.sections)
      if (auto [at, fresh] = sections.emplace(lower_case(s.name), s.line); !fresh)
        out_.error_at(name_, s.line,
                      strprintf("section [%s] again (first at line %d): the simulator reads one of them, so what the "
                                "other says is lost",
                                s.name.c_str(), at->second));
    std::map<std::pair<std::string, std::string>, int> keys;
    for (const auto& k : lines_.keys)
      if (auto [at, fresh] = keys.emplace(std::pair{lower_case(k.section), lower_case(k.key)}, k.line); !fresh)
        out_.error_at(name_, k.line,
                      strprintf("key %s again in [%s] (first at line %d): the simulator reads only one of them",
                                k.key.c_str(), k.section.c_str(), at->second));
  }

  void titles() {
    for (const auto& k : lines_.keys)
      if (lower_case(k.section) == "window titles" && numbered(lower_case(k.key), "window"))
        titled_.emplace(lower_case(k.key), k.line);
  }

  // The line of a window's section header (the reader keeps its first key's).
  int section_line(const PanelWindow& w) const {
    for (const auto& s : lines_.sections)
      if (lower_case(s.name) == lower_case(w.section)) return s.line;
    return w.line;
  }

  int key_line(const PanelWindow& w, const std::string& key) const {
    for (const auto& k : lines_.keys)
      if (lower_case(k.section) == lower_case(w.section) && lower_case(k.key) == key) return k.line;
    return 0;
  }

  void virtual_cockpits() {
    for (const PanelWindow& w : config_.windows) {
      if (!w.virtual_cockpit) {
        if (w.has_pos && (w.pos_x < 0 || w.pos_x >= 1 || w.pos_y < 0 || w.pos_y >= 1))
          out_.warning_at(name_, key_line(w, "window_pos"),
                          strprintf("[%s]'s window_pos %g,%g puts its corner off the screen (fractions from 0 to 1)",
                                    w.section.c_str(), w.pos_x, w.pos_y));
        continue;
      }
      if (w.texture.empty())
        out_.error_at(
            name_, section_line(w),
            "[" + w.section + "] has no texture=$name: the virtual cockpit has nothing to draw its gauges on");
      else if (w.texture[0] != '$')
        out_.warning_at(name_, key_line(w, "texture"),
                        "the virtual-cockpit texture \"" + w.texture +
                            "\" does not start with $: the cockpit model names its gauge textures $name");
      if (!power_of_two(w.width) || !power_of_two(w.height))
        out_.warning_at(name_, key_line(w, "size_mm"),
                        strprintf("[%s] is %d×%d: a virtual-cockpit texture's sides are powers of two (256, 512, …)",
                                  w.section.c_str(), w.width, w.height));
      for (const char* key : {"ident", "visible", "window_pos"})
        if (const int line = key_line(w, key); line > 0)
          out_.warning_at(name_, line,
                          std::string(key) +
                              " means nothing in a virtual-cockpit section: the cockpit model shows the "
                              "texture whenever the cockpit is seen");
      if (!titled_.empty() && titled_.contains(lower_case(w.section)))
        out_.warning_at(name_, titled_[lower_case(w.section)],
                        "a title for the virtual cockpit [" + w.section + "]: the menu opens panel windows only");
    }
  }

  // Checks every module the configuration names; whether all can be placed.
  bool modules() {
    std::map<std::string, const GaugePlacement*> named;
    std::vector<std::string> order;
    for (const PanelWindow& w : config_.windows)
      for (const GaugePlacement& g : w.gauges)
        if (named.emplace(g.module, &g).second) order.push_back(g.module);
    bool sound = true;
    for (const std::string& m : order) {
      const auto file = module_file(m, dirs_);
      if (!file) {
        std::string looked;
        for (const auto& d : dirs_) looked += (looked.empty() ? "" : ", ") + d.string();
        out_.error_at(name_, named[m]->line,
                      "no module file for \"" + m + "\" (looked for " + m + ".so, .gau, .dll in " +
                          (looked.empty() ? "no folder" : looked) + ")");
        sound = false;
        continue;
      }
      const ModuleVerdict verdict = check_module(*file, out_);
      if (!verdict.loaded) {
        out_.error_at(name_, named[m]->line, "module " + m + " cannot be loaded (see above)");
        sound = false;
      } else if (!verdict.placeable) {
        out_.error_at(name_, named[m]->line,
                      "module " + m +
                          "'s records cannot be followed safely (see above), so its gauges are not placed "
                          "and clicked");
        sound = false;
      }
    }
    return sound;
  }

  // Where gauges sit in their windows.
  void placed() {
    Bench bench;
    Cockpit cockpit(bench, config_, dirs_);
    for (const CockpitWindow& w : cockpit.windows()) {
      const PanelWindow& pw = *w.config;
      for (std::size_t i = 0; i < w.gauges.size(); ++i) {
        const CockpitGauge& g = w.gauges[i];
        const GaugePlacement& p = *g.placement;
        const std::string what = p.module + "!" + p.gauge;
        const bool gone = g.x >= pw.width || g.y >= pw.height || g.x + g.w <= 0 || g.y + g.h <= 0;
        if (gone)
          out_.error_at(name_, p.line,
                        strprintf("%s at (%d, %d), %d×%d, lies wholly outside its %d×%d window [%s]: it is never seen",
                                  what.c_str(), g.x, g.y, g.w, g.h, pw.width, pw.height, pw.section.c_str()));
        else if (g.x < 0 || g.y < 0 || g.x + g.w > pw.width || g.y + g.h > pw.height)
          out_.warning_at(name_, p.line,
                          strprintf("%s at (%d, %d), %d×%d, reaches outside its %d×%d window [%s] (to (%d, %d)): the "
                                    "part outside is cut off",
                                    what.c_str(), g.x, g.y, g.w, g.h, pw.width, pw.height, pw.section.c_str(),
                                    g.x + g.w, g.y + g.h));
        // One warning a gauge, naming the first it overlaps with a count of
        // the rest: a pile of gauges in one spot would give one per pair.
        const CockpitGauge* first = nullptr;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        std::size_t overlapped = 0;
        for (std::size_t j = 0; j < i; ++j) {
          const CockpitGauge& o = w.gauges[j];
          const int ox0 = std::max(g.x, o.x), oy0 = std::max(g.y, o.y);
          const int ox1 = std::min(g.x + g.w, o.x + o.w), oy1 = std::min(g.y + g.h, o.y + o.h);
          if (ox1 <= ox0 || oy1 <= oy0) continue;
          if (overlapped++ == 0) first = &o, x0 = ox0, y0 = oy0, x1 = ox1, y1 = oy1;
        }
        if (first != nullptr)
          out_.warning_at(name_, p.line,
                          strprintf("%s overlaps %s (line %d) in %d×%d pixels from (%d, %d)%s: it is drawn over it, "
                                    "and a click there may reach either",
                                    what.c_str(), (first->placement->module + "!" + first->placement->gauge).c_str(),
                                    first->placement->line, x1 - x0, y1 - y0, x0, y0,
                                    overlapped == 1 ? ""
                                                    : strprintf(" and %zu more gauge%s placed before it", overlapped - 1,
                                                                overlapped == 2 ? "" : "s")
                                                          .c_str()));
        if (const auto px = g.gauge->pixel_size(); px && px->w > 0 && px->h > 0 && g.w > 0 && g.h > 0) {
          const double stretch = (static_cast<double>(g.w) * px->h) / (static_cast<double>(g.h) * px->w);
          if (std::abs(stretch - 1.0) > ASPECT_TOLERANCE)
            out_.warning_at(
                name_, p.line,
                strprintf("%s is placed at %d×%d, but its pixels are %d×%d: drawn %.0f%% %s than it is "
                          "(a height of %ld keeps its proportions)",
                          what.c_str(), g.w, g.h, px->w, px->h, (stretch > 1 ? stretch - 1 : 1 / stretch - 1) * 100,
                          stretch > 1 ? "wider" : "taller", std::lround(static_cast<double>(g.w) * px->h / px->w)));
        }
      }
    }
  }

  // What each module's gauges toggle when every area is pressed (and while
  // they update), found by the bench's probe: once at once after loading,
  // once after the aircraft has stood a while, each in a fresh bench.
  void explore() {
    for (const int warm_up : {0, Probe{}.warm_up_updates}) {
      Bench bench;
      Aircraft aircraft(bench);
      std::map<std::string, std::pair<Module*, ModuleDescription>> described;
      for (const PanelWindow& w : config_.windows)
        for (const GaugePlacement& p : w.gauges) {
          if (described.contains(p.module)) continue;
          Module& m = bench.load(*module_file(p.module, dirs_));
          described[p.module] = {&m,
                                 describe(bench, m, {.step = [&] { aircraft.step(); }, .warm_up_updates = warm_up})};
        }
      for (const PanelWindow& w : config_.windows)
        for (const GaugePlacement& p : w.gauges) {
          const auto& [module, description] = described.at(p.module);
          const GAUGEHDR* header = module->gauge(p.gauge);
          const auto gauge = std::find_if(description.gauges.begin(), description.gauges.end(),
                                          [&](const GaugeDescription& d) { return d.name == p.gauge; });
          if (header == nullptr || gauge == description.gauges.end()) continue;
          record_toggles(w, p, *header, *gauge);
        }
    }
  }

  void record_toggles(const PanelWindow& w, const GaugePlacement& p, const GAUGEHDR& header,
                      const GaugeDescription& gauge) {
    // The module's own list, whose end the module check has found.
    std::vector<MOUSERECT> mouse;
    for (const MOUSERECT* r = header.mouse_rect; r != nullptr; ++r) {
      mouse.push_back(*r);
      if (r->kind == MOUSE_END_OF_LIST) break;
    }
    const auto nodes = number_mouse_areas(mouse);
    std::set<uint32_t> by_areas;
    std::function<void(const std::vector<AreaDescription>&)> visit = [&](const std::vector<AreaDescription>& areas) {
      for (const AreaDescription& a : areas) {
        visit(a.children);
        if (a.parent) continue;
        std::string name = "?";
        for (const auto& n : nodes)
          if (n.record == a.record) name = n.name;
        for (uint32_t id : a.windows_toggled) {
          toggles_.push_back({id, w.section, p.line, p.module + "!" + p.gauge, name, a.number});
          by_areas.insert(id);
        }
      }
    };
    visit(gauge.areas);
    for (uint32_t id : gauge.windows_toggled)
      if (!by_areas.contains(id)) toggles_.push_back({id, w.section, p.line, p.module + "!" + p.gauge, "", 0});
  }

  void undefined_windows() {
    std::set<uint32_t> reported;
    for (const Toggle& t : toggles_) {
      if (config_.window(t.window) != nullptr || !reported.insert(t.window).second) continue;
      std::set<std::string> others;
      for (const Toggle& o : toggles_)
        if (o.window == t.window && (o.line != t.line || o.area != t.area))
          others.insert(o.area.empty() ? strprintf("%s (line %d) while it updates", o.gauge.c_str(), o.line)
                                       : strprintf("%s (line %d) area %s", o.gauge.c_str(), o.line, o.area.c_str()));
      std::string also;
      std::size_t listed = 0;
      for (const auto& o : others)
        if (++listed <= 2) also += (also.empty() ? "; also toggled by " : ", ") + o;
      if (others.size() > 2) also += strprintf(" and %zu more", others.size() - 2);
      const std::string when = t.area.empty()
                                   ? std::string("while it updates")
                                   : strprintf("when area %s (click %zu) is clicked", t.area.c_str(), t.click);
      out_.error_at(name_, t.line,
                    strprintf("%s toggles window %u %s, but no section has ident=%u: in the simulator %s%s",
                              t.gauge.c_str(), t.window, when.c_str(), t.window,
                              t.area.empty() ? "nothing shows" : "the click does nothing", also.c_str()));
    }
  }

  void unopened_windows() {
    std::set<uint32_t> toggled;
    for (const Toggle& t : toggles_) toggled.insert(t.window);
    for (const PanelWindow& w : config_.windows) {
      if (w.virtual_cockpit || w.visible || titled_.contains(lower_case(w.section))) continue;
      if (w.id && toggled.contains(*w.id)) continue;
      out_.warning_at(name_, section_line(w),
                      "[" + w.section + "] starts hidden, " +
                          (w.id ? strprintf("no gauge toggles its window %u", *w.id)
                                : "its ident " + w.ident + " is no number a gauge could toggle") +
                          ", and it has no title in [Window Titles] for the simulator's menu: it can never be opened");
    }
  }
};

}  // namespace

void check_panel(const fs::path& config_file, const std::vector<fs::path>& module_dirs,
                 const std::optional<fs::path>& sim_dir, Findings& out) {
  std::vector<fs::path> dirs;
  for (const auto& d : module_dirs) dirs.push_back(fs::absolute(d));
  PanelCheck(config_file, dirs, out).run();
  if (sim_dir) check_sim_folder(*sim_dir, out);
}

}  // namespace bench::check
