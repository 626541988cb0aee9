/*
 * Checks a panel configuration in stages, each feeding the next. The windows are parsed first and
 * the modules they name are checked, which sorts the modules into usable, absent and broken. The
 * usable ones are then placed in a simulated cockpit for layout checks, and loaded again in fresh
 * benches to record which windows their gauges toggle. The recorded toggles are finally compared
 * with the windows the configuration defines. The configuration's own findings collect in one
 * list, which its ignores thin out before the list reaches the caller, while module errors and
 * simulator-folder findings go to the caller directly.
 */
#include "bench/check/panel_check.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "bench/check/gauge_records.h"
#include "bench/check/module_check.h"
#include "bench/check/scratch_folder.h"
#include "bench/check/sim_folder.h"
#include "bench/host/describe.h"
#include "bench/host/text.h"
#include "bench/sim/aircraft.h"
#include "bench/sim/cockpit.h"
#include "bench/sim/module_lookup.h"
#include "bench/sim/panel_checks.h"
#include "bench/sim/panel_config.h"

namespace bench::check {

namespace {

namespace fs = std::filesystem;

// Proportions may differ this much before a gauge looks stretched.
constexpr double ASPECT_TOLERANCE = 0.02;

// One window toggle seen while probing. An empty area with click 0 means that the gauge toggled
// the window while updating, not through a click; the wording of findings depends on that.
struct Toggle {
  uint32_t window = 0;
  std::string section;  // of the window the clicked gauge is placed in
  int line = 0;         // of its placement
  std::string gauge;    // "module!gauge"
  std::string area;     // "1.1"
  std::size_t click = 0;
};

// A power of two has one bit set, so clearing its lowest set bit leaves nothing: 256 & 255 is 0,
// but 300 & 299 is 296. The test for v > 0 is needed because 0 would otherwise pass.
bool power_of_two(int v) { return v > 0 && (v & (v - 1)) == 0; }

// The gauge whose OK commits the oil its oil gauge staged on opening its
// window: opened any other way, OK commits nothing staged, an empty sump.
constexpr const char* SERVICE_GAUGE = "oil_level";

// Holds the state of one check. The stages in run() depend on each other's members: modules()
// fills usable_ and absent_, which decide what gets placed, and explore() fills toggles_, which
// the window checks read.
class PanelCheck {
 public:
  // Keeps a reference to the caller's findings, which must therefore outlive this object. The name
  // used in findings is the path exactly as it was given.
  PanelCheck(const fs::path& file, const std::vector<fs::path>& dirs, host::Findings& out)
      : file_(file), name_(file.string()), dirs_(dirs), out_(out) {}

  // The configuration is read before the current directory changes, so a relative path still
  // resolves. Without windows there is nothing to check beyond what the parser itself reported.
  void run() {
    config_ = sim::read_panel_config(file_);
    mine_.append(config_.findings);
    if (!config_.windows.empty()) {
      virtual_cockpits();
      modules();
      placed_and_probed();
    }
    // Ignores are applied once, after every stage has added its findings and before they are
    // handed over; a finding added to mine_ later would escape them.
    config_.apply_ignores(mine_);
    out_.append(mine_);
  }

 private:
  fs::path file_;
  std::string name_;
  std::vector<fs::path> dirs_;
  host::Findings& out_;
  host::Findings mine_;  // this configuration's, silenced as it says
  sim::PanelConfig config_;
  // Modules found and safe to place and click, by name as written.
  std::map<std::string, fs::path> usable_;
  // Filled by both passes of explore(), so the same toggle can appear twice. Readers have to
  // collapse the repeats themselves.
  std::vector<Toggle> toggles_;

  void placed_and_probed() {
    // Only gauges of usable modules are placed; the others are placeholders
    // (missing, foreign) or already reported (broken).
    sim::PanelConfig placeable = config_;
    // Works on a copy, because config_ with all its placements is still needed by the later
    // stages. Gauges of absent modules stay in, so that the cockpit reports them; those of modules
    // found but not usable go, as modules() has already reported them.
    for (sim::PanelWindow& w : placeable.windows)
      std::erase_if(w.gauges, [&](const sim::GaugePlacement& g) { return !usable_.contains(g.module) && !absent_.contains(g.module); });
    try {
      // Placing and probing run the modules' code: in a folder of its own.
      ScratchFolder scratch;
      {
        // The inner block ends this bench and its cockpit before explore() builds benches of its
        // own. The cockpit is declared after the bench it uses and so is destroyed before it.
        host::Bench bench;
        sim::Cockpit cockpit(bench, std::move(placeable), dirs_);
        mine_.append(cockpit.findings());
        placed(cockpit);
      }
      // Still inside the scratch folder's scope, because probing runs module code as well.
      explore();
    } catch (const std::exception& e) {
      // After a failure the recorded toggles may be incomplete, and a window could wrongly look
      // unreachable. The checks that rely on them are therefore skipped, while findings made so
      // far are kept.
      mine_.error_at(name_, 0, "probe-failed", e.what());
      return;
    }
    undefined_windows();
    unopened_windows();
    service_window();
  }
  std::set<std::string> absent_;  // modules not found or foreign: the cockpit says so

  int section_line(const sim::PanelWindow& w) const { return w.line; }
  // Callers take a line above 0 to mean that the section has the key.
  int key_line(const sim::PanelWindow& w, const std::string& key) const { return w.key_line(key); }

  // Applies two separate sets of rules: an ordinary window gets only the position check, and a
  // virtual-cockpit section gets the texture, size and stray-key checks.
  void virtual_cockpits() {
    for (const sim::PanelWindow& w : config_.windows) {
      if (!w.virtual_cockpit) {
        // The range is half-open: 0 is on the screen, while 1 already puts the top left corner
        // just past the edge.
        if (w.has_pos && (w.pos_x < 0 || w.pos_x >= 1 || w.pos_y < 0 || w.pos_y >= 1))
          mine_.warning_at(name_, key_line(w, "window_pos"), "window-off-screen",
                           host::strprintf("[%s]'s window_pos %g,%g puts its corner off the screen (fractions from 0 to 1)",
                                     w.section.c_str(), w.pos_x, w.pos_y));
        continue;
      }
      if (w.texture.empty())
        mine_.error_at(name_, section_line(w), "vc-no-texture",
                       "[" + w.section + "] has no texture=$name: the virtual cockpit has nothing to draw its gauges on");
      else if (w.texture[0] != '$')
        mine_.warning_at(name_, key_line(w, "texture"), "vc-texture-name",
                         "the virtual-cockpit texture \"" + w.texture +
                             "\" does not start with $: the cockpit model names its gauge textures $name");
      // A texture of no size has its own finding (size-zero, no-size).
      if (w.drawn() && (!power_of_two(w.width) || !power_of_two(w.height)))
        mine_.warning_at(name_, key_line(w, "size_mm") > 0 ? key_line(w, "size_mm") : section_line(w), "vc-texture-size",
                         host::strprintf("[%s] is %d×%d: a virtual-cockpit texture's sides are powers of two (256, 512, …)",
                                   w.section.c_str(), w.width, w.height));
      for (const char* key : {"ident", "visible", "window_pos"})
        if (const int line = key_line(w, key); line > 0)
          mine_.warning_at(name_, line, "vc-window-key",
                           std::string(key) +
                               " means nothing in a virtual-cockpit section: the cockpit model shows the "
                               "texture whenever the cockpit is seen");
      if (w.title_line > 0)
        mine_.warning_at(name_, w.title_line, "vc-title",
                         "a title for the virtual cockpit [" + w.section + "]: the menu opens panel windows only");
    }
  }

  // Checks every module the configuration names. Only the findings a panel
  // can do something about: a module that cannot be loaded or placed, and
  // errors in the gauges it places. A module's own quirks are check
  // MODULE's.
  void modules() {
    std::map<std::string, const sim::GaugePlacement*> named;
    std::map<std::string, std::set<std::string>> placed_gauges;
    std::vector<std::string> order;
    for (const sim::PanelWindow& w : config_.windows)
      for (const sim::GaugePlacement& g : w.gauges) {
        // emplace succeeds only for a module's first placement. That keeps order in the sequence
        // of first appearance, without duplicates, and makes named point at the placement whose
        // line a module-bad finding cites. The pointers lead into config_, which must not change
        // while they are in use.
        if (named.emplace(g.module, &g).second) order.push_back(g.module);
        placed_gauges[g.module].insert(g.gauge);
      }
    for (const std::string& m : order) {
      const sim::ModuleLookup found = sim::find_module(m, dirs_);
      // A module that is not found gets no finding here; remembering its name keeps its gauges in
      // the cockpit's copy, where they are reported.
      if (!found.file) {
        absent_.insert(m);
        continue;
      }
      // Collected apart from the other findings so they can be filtered. The errors that pass go
      // straight to out_, so the configuration's ignores do not silence them.
      host::Findings own;
      const ModuleVerdict verdict = check_module(*found.file, own);
      for (const host::Finding& f : own.all()) {
        if (f.severity != host::Severity::error) continue;
        // A location such as "m!oil_level:3" is cut at the colon and then split at the exclamation
        // mark, giving "oil_level". An error on a gauge this panel does not place is dropped; one
        // without an exclamation mark concerns the module as a whole and is kept.
        const std::string gauge = f.location.substr(0, f.location.find(':'));
        const auto bang = gauge.find('!');
        if (bang != std::string::npos && !placed_gauges[m].contains(gauge.substr(bang + 1))) continue;
        out_.add(f);
      }
      // Only a module that both loads and has records that can be followed enters usable_.
      // Everything that later runs or walks a module's gauges relies on that.
      if (!verdict.loaded)
        mine_.error_at(name_, named[m]->line, "module-bad", "module " + m + " cannot be loaded (see above)");
      else if (!verdict.placeable)
        mine_.error_at(name_, named[m]->line, "module-bad",
                       "module " + m +
                           "'s records cannot be followed safely (see above), so its gauges are not placed "
                           "and clicked");
      else
        usable_[m] = *found.file;
    }
  }

  // Where gauges sit in their windows.
  void placed(const sim::Cockpit& cockpit) {
    mine_.append(sim::check_placements(cockpit));
    for (const sim::CockpitWindow& w : cockpit.windows()) {
      for (std::size_t i = 0; i < w.gauges.size(); ++i) {
        const sim::CockpitGauge& g = w.gauges[i];
        const sim::GaugePlacement& p = *g.placement;
        const std::string what = p.module + "!" + p.gauge;
        // One warning a gauge, naming the first it overlaps with a count of
        // the rest: a pile of gauges in one spot would give one per pair.
        const sim::CockpitGauge* first = nullptr;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        std::size_t overlapped = 0;
        // Looking only at gauges placed earlier in the window visits each pair once and puts the
        // warning on the later gauge, the one drawn on top.
        for (std::size_t j = 0; j < i; ++j) {
          const sim::CockpitGauge& o = w.gauges[j];
          // The shared rectangle runs from the larger of the two starts to the smaller of the two
          // ends. Gauges spanning x 0 to 100 and 80 to 180 share 80 to 100, 20 pixels. Gauges that
          // merely touch have equal start and end and do not count as overlapping.
          const int ox0 = std::max(g.x, o.x), oy0 = std::max(g.y, o.y);
          const int ox1 = std::min(g.x + g.w, o.x + o.w), oy1 = std::min(g.y + g.h, o.y + o.h);
          if (ox1 <= ox0 || oy1 <= oy0) continue;
          // Only the first overlap sets the gauge and rectangle to report, but the counter goes on
          // for the "more gauges" part of the message.
          if (overlapped++ == 0) first = &o, x0 = ox0, y0 = oy0, x1 = ox1, y1 = oy1;
        }
        if (first != nullptr)
          mine_.warning_at(name_, p.line, "gauge-overlap",
                          host::strprintf("%s overlaps %s (line %d) in %d×%d pixels from (%d, %d)%s: it is drawn over it, "
                                    "and a click there may reach either",
                                    what.c_str(), (first->placement->module + "!" + first->placement->gauge).c_str(),
                                    first->placement->line, x1 - x0, y1 - y0, x0, y0,
                                    overlapped == 1 ? ""
                                                    : host::strprintf(" and %zu more gauge%s placed before it", overlapped - 1,
                                                                overlapped == 2 ? "" : "s")
                                                          .c_str()));
        // All four sizes must be positive, as each of them ends up as a divisor in the sums below.
        if (const auto px = g.gauge->pixel_size(); px && px->w > 0 && px->h > 0 && g.w > 0 && g.h > 0) {
          // Compares the placed width-to-height ratio with that of the pixels. A 100×100 gauge
          // placed at 200×100 gives 2, so 100% wider, with 200 as the height that fits. Placed at
          // 100×200 it gives 0.5, which is inverted to report 100% taller.
          const double stretch = (static_cast<double>(g.w) * px->h) / (static_cast<double>(g.h) * px->w);
          if (std::abs(stretch - 1.0) > ASPECT_TOLERANCE)
            mine_.warning_at(
                name_, p.line, "gauge-stretched",
                host::strprintf("%s is placed at %d×%d, but its pixels are %d×%d: drawn %.0f%% %s than it is "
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
    // Both passes add to toggles_, so a window counts as toggled if either state of the aircraft
    // led to it. The fresh bench keeps the first pass's state out of the second.
    for (const int warm_up : {0, host::Probe{}.warm_up_updates}) {
      host::Bench bench;
      sim::Aircraft aircraft(bench);
      std::map<std::string, std::pair<host::Module*, host::ModuleDescription>> described;
      for (const sim::PanelWindow& w : config_.windows)
        for (const sim::GaugePlacement& p : w.gauges) {
          // A module is loaded and described once per pass, however many of its gauges are placed.
          if (described.contains(p.module) || !usable_.contains(p.module)) continue;
          host::Module& m = bench.load(usable_.at(p.module));
          described[p.module] = {&m,
                                 host::describe(bench, m, {.step = [&] { aircraft.step(); }, .warm_up_updates = warm_up})};
        }
      // A second walk covers every placement, so a gauge placed twice is recorded under each of
      // its lines and sections.
      for (const sim::PanelWindow& w : config_.windows)
        for (const sim::GaugePlacement& p : w.gauges) {
          if (!described.contains(p.module)) continue;
          const auto& [module, description] = described.at(p.module);
          const GAUGEHDR* header = module->gauge(p.gauge);
          const auto gauge = std::find_if(description.gauges.begin(), description.gauges.end(),
                                          [&](const host::GaugeDescription& d) { return d.name == p.gauge; });
          // A gauge name that the module or its description lacks is passed over here, since there
          // is nothing to attribute toggles to.
          if (header == nullptr || gauge == description.gauges.end()) continue;
          record_toggles(w, p, *header, *gauge);
        }
    }
  }

  // Turns one gauge's probe results into Toggle entries. Areas come first, so that what remains
  // can be put down to updating.
  void record_toggles(const sim::PanelWindow& w, const sim::GaugePlacement& p, const GAUGEHDR& header,
                      const host::GaugeDescription& gauge) {
    // The module's own list, whose end the module check has found.
    std::vector<MOUSERECT> mouse;
    // The end record is copied too before the loop stops. Only that record ends the walk, so this
    // must be called only for modules that passed the check; a null list gives an empty copy.
    for (const MOUSERECT* r = header.mouse_rect; r != nullptr; ++r) {
      mouse.push_back(*r);
      if (r->kind == MOUSE_END_OF_LIST) break;
    }
    const auto nodes = host::number_mouse_areas(mouse);
    std::set<uint32_t> by_areas;
    std::function<void(const std::vector<host::AreaDescription>&)> visit = [&](const std::vector<host::AreaDescription>& areas) {
      for (const host::AreaDescription& a : areas) {
        // Children are visited before the parent test, because a parent adds no toggles of its own
        // but the areas inside it do.
        visit(a.children);
        if (a.parent) continue;
        // The printed name comes from matching record positions between the numbering and the
        // description; "?" stays if none matches.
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
    // What no area accounts for must have happened during updates. A window toggled both ways is
    // recorded under its areas only.
    for (uint32_t id : gauge.windows_toggled)
      if (!by_areas.contains(id)) toggles_.push_back({id, w.section, p.line, p.module + "!" + p.gauge, "", 0});
  }

  // Reports each undefined window once, at the first toggle recorded for it, and names other
  // sources in the same message.
  void undefined_windows() {
    std::set<uint32_t> reported;
    for (const Toggle& t : toggles_) {
      if (config_.window(t.window) != nullptr || !reported.insert(t.window).second) continue;
      std::set<std::string> others;
      // Skips the reported source itself, including its repeat from the second pass. The set
      // removes other repeats and sorts the texts.
      for (const Toggle& o : toggles_)
        if (o.window == t.window && (o.line != t.line || o.area != t.area))
          others.insert(o.area.empty() ? host::strprintf("%s (line %d) while it updates", o.gauge.c_str(), o.line)
                                       : host::strprintf("%s (line %d) area %s", o.gauge.c_str(), o.line, o.area.c_str()));
      std::string also;
      std::size_t listed = 0;
      for (const auto& o : others)
        if (++listed <= 2) also += (also.empty() ? "; also toggled by " : ", ") + o;
      if (others.size() > 2) also += host::strprintf(" and %zu more", others.size() - 2);
      const std::string when = t.area.empty()
                                   ? std::string("while it updates")
                                   : host::strprintf("when area %s (click %zu) is clicked", t.area.c_str(), t.click);
      mine_.error_at(name_, t.line, "window-undefined",
                    host::strprintf("%s toggles window %u %s, but no section has ident=%u: in the simulator %s%s",
                              t.gauge.c_str(), t.window, when.c_str(), t.window,
                              t.area.empty() ? "nothing shows" : "the click does nothing", also.c_str()));
    }
  }

  // A hidden panel window needs a menu entry or a gauge that toggles it. Virtual-cockpit sections
  // are exempt, as are windows visible from the start.
  void unopened_windows() {
    std::set<uint32_t> toggled;
    for (const Toggle& t : toggles_) toggled.insert(t.window);
    for (const sim::PanelWindow& w : config_.windows) {
      if (w.virtual_cockpit || w.visible || w.in_menu) continue;
      // A window whose ident is not a number has no id, so no recorded toggle can match it.
      if (w.id && toggled.contains(*w.id)) continue;
      mine_.warning_at(name_, section_line(w), "window-unreachable",
                       "[" + w.section + "] starts hidden, " +
                           (w.id ? host::strprintf("no gauge toggles its window %u", *w.id)
                                 : "its ident " + w.ident + " is no number a gauge could toggle") +
                           ", and " +
                           (w.nomenu ? std::string("nomenu keeps it out of the simulator's menu")
                                     : w.title_line > 0 ? std::string("its title comes after a gap in [Window Titles]")
                                                        : std::string("it has no title in [Window Titles] for the "
                                                                      "simulator's menu")) +
                           ": it can never be opened");
    }
  }

  // The oil service window commits on OK what the oil gauge staged when it
  // opened the window; from the menu nothing was staged.
  void service_window() {
    // Only windows in the menu matter, and only if the module is usable. The finding points at the
    // title line, which is what puts the window there.
    for (const sim::PanelWindow& w : config_.windows) {
      if (!w.in_menu) continue;
      for (const sim::GaugePlacement& g : w.gauges)
        if (g.gauge == SERVICE_GAUGE && usable_.contains(g.module))
          mine_.warning_at(name_, w.title_line, "service-window-in-menu",
                           "[" + w.section + "] holds " + g.module + "!" + g.gauge + " and its title \"" + w.title +
                               "\" puts it in the simulator's menu: opened from there, its OK commits the oil staged "
                               "last, not the oil there is (before anything was staged it sets the oil to 0); give "
                               "the section nomenu=1 so that only the oil gauge opens it");
    }
  }
};

}  // namespace

// The simulator folder is checked last and only when given. Its findings bypass the
// configuration's ignores.
void check_panel(const fs::path& config_file, const std::vector<fs::path>& module_dirs,
                 const std::optional<fs::path>& sim_dir, host::Findings& out) {
  std::vector<fs::path> dirs;
  // Made absolute now, because the check later changes the current directory and relative folders
  // would then no longer be found.
  for (const auto& d : module_dirs) dirs.push_back(fs::absolute(d));
  PanelCheck(config_file, dirs, out).run();
  if (sim_dir) check_sim_folder(*sim_dir, out);
}

}  // namespace bench::check
