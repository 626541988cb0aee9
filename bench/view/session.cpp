/*
 * Runs one viewing session: loads the panel's modules from private copies, builds the cockpit over
 * them and steps it update by update. What the user does is mostly wrapped as a function and
 * handed to `input`, which keeps it so that a rewind can run it again; the same function changes
 * the bench and tells the recorder. `drain` then empties the bench's log into the viewer's log,
 * the causes and the sets that `recording` turns into checks. While `replaying_` is set, state and
 * recorder are still fed, but the log and the sound callback are not.
 */
#include "bench/view/session.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bench/host/numbers.h"
#include "bench/host/paths.h"
#include "bench/host/text.h"
#include "bench/sim/flight.h"
#include "bench/sim/module_lookup.h"
#include "bench/sim/panel_checks.h"
#include "bench/sim/panel_config.h"
#include "bench/sim/variable_values.h"

namespace bench::view {

namespace {

// Host variables the modules looked up, seen through the host's function
// table (one bench, so one session, at a time).
std::set<uint32_t>* looked_up = nullptr;

// Stands in the host's function table, which takes a plain function and no object, so the set it
// notes ids in is reached through `looked_up`.
int32_t GAUGE_CALL viewer_lookup(MODULE_VAR* var) {
  host::Bench::current()->fill(*var);
  if (looked_up != nullptr) looked_up->insert(var->id);
  return 0;
}

// The ending of a log line that names the sender; an entry without one gets no ending.
std::string from(const host::LogEntry& e) { return e.sender.empty() ? std::string() : " from " + e.sender; }

std::optional<std::filesystem::path> module_file(const std::string& name,
                                                 const std::vector<std::filesystem::path>& dirs) {
  // As the cockpit looks modules up.
  return sim::find_module(name, dirs).file;
}

// A load error names the private copy; people know the file they built.
std::string named_for(std::string message, const std::filesystem::path& copy, const std::filesystem::path& file) {
  // An empty path would be found at position 0, and the replacement would then put the file's name
  // in front of the message.
  const std::string c = copy.string();
  if (c.empty()) return message;
  if (const auto at = message.find(c); at != std::string::npos) message.replace(at, c.size(), file.string());
  return message;
}

// A space, a tab or a # would end the word or start a comment in a script line, and an empty text
// would vanish from it.
std::string quoted_if_needed(const std::string& s) {
  return s.find_first_of(" \t#") == std::string::npos && !s.empty() ? s : "\"" + s + "\"";
}

// Outlives a session, so the constructor clears it. Reloading a module does not, so what its
// earlier build looked up stays listed.
std::set<uint32_t> looked_up_tokens;

}  // namespace

// The lookup function goes in before the first module is loaded, so that lookups are noted from
// then on.
Session::Session(const SessionOptions& options) : options_(options), aircraft_(bench_) {
  looked_up_tokens.clear();
  looked_up = &looked_up_tokens;
  bench_.functions()->lookup_var = viewer_lookup;

  sim::PanelConfig config = sim::read_panel_config(options_.config);
  // Shown with the cockpit's, in one list by line, unless they stop here.
  if (config.findings.errors() > 0) report(config.findings);

  // Each module from a private copy, before the cockpit looks for it (it
  // takes modules the bench has already loaded).
  for (const sim::PanelWindow& pw : config.windows)
    for (const sim::GaugePlacement& g : pw.gauges) {
      // One slot for each module name: a second gauge of the same module uses the copy already
      // loaded.
      if (std::any_of(slots_.begin(), slots_.end(), [&](const ModuleSlot& s) { return s.name == g.module; })) continue;
      const auto file = module_file(g.module, options_.modules);
      if (!file) continue;  // the cockpit says what is missing, with the line
      // The file is stamped before it is copied. If it is written between the two steps, its stamp
      // no longer matches the kept one.
      ModuleSlot slot{.name = g.module, .file = *file, .watch = ChangeWatch(stamp(*file))};
      try {
        slot.copy = copies_.copy(*file);
        slot.module = &bench_.load(slot.copy);
      } catch (const host::LoadError& e) {
        // The exception ends the construction, so the findings gathered so far are printed now or
        // they would be lost.
        print(config.findings);
        throw sim::ConfigError(host::Finding{.file = config.file.string(), .line = g.line, .code = "module-bad",
                                  .text = named_for(e.what(), slot.copy, slot.file)}
                              .line_text());
      }
      slots_.push_back(std::move(slot));
    }
  cockpit_ = std::make_unique<sim::Cockpit>(bench_, std::move(config), options_.modules);
  // `config` was moved into the cockpit, so its findings are read back from there.
  host::Findings all = cockpit_->config().findings;
  all.append(cockpit_->findings());
  all.append(sim::check_placements(*cockpit_));
  print(all);
  // Already printed with the rest, so only the stop is left to do. Errors from `check_placements`
  // are printed but do not stop the session.
  report(cockpit_->findings(), false);
  // `layout_` has the same order and indices as the cockpit's windows; `rebuild_windows` depends
  // on that.
  for (std::size_t i = 0; i < cockpit_->windows().size(); ++i) {
    layout_.push_back(cockpit_->windows()[i].gauges);
    if (cockpit_->windows()[i].config->virtual_cockpit) vc_sections_.push_back(i);
  }
  make_renderer();
  recorder_.comment("Recorded by gauge-bench view from " + options_.config.string());
  recorder_.comment("Replay: gauge-bench fly " + options_.config.string() + " " + (options_.record.empty() ? std::string("FILE") : options_.record.string()) + " --sim " + options_.sim.string());
  recorder_.comment("(with the simulator folder as it was when the recording began)");
  drain();
  // The state at update 0, kept after the log is drained, gives rewinding its first place to go
  // back to.
  moments_.push_back(moment());
}

void Session::print(const host::Findings& findings) {
  // On the terminal as every command prints them, and in the log.
  host::Findings sorted = findings;
  sorted.sort();
  for (const auto& f : sorted.all()) {
    std::fprintf(stderr, "%s\n", f.line_text().c_str());
    log_.note(f.line_text(), 0);
  }
}

// Warnings alone let the session go on; one error is enough to throw.
void Session::report(const host::Findings& findings, bool print_them) {
  if (print_them) print(findings);
  if (const std::size_t n = findings.errors(); n > 0)
    throw sim::ConfigError(host::strprintf("%s: %zu %s above: nothing is drawn or flown", options_.config.string().c_str(), n,
                                n == 1 ? "error" : "errors"));
}

Session::~Session() {
  // The gauges' kill routines still run, after what these observers use is gone.
  bench_.on_log = nullptr;
  // `bench_` is declared before the log, the coverage and the cockpit, so it is destroyed after
  // them. A callback left set could still be called when they no longer exist.
  bench_.on_gauge_update = nullptr;
  bench_.on_press = nullptr;
  twin_.reset();
  looked_up = nullptr;
  bench_.functions()->lookup_var = nullptr;
}

// Starts with a new bitmap store and renderer but carries over the lighting and the selection; the
// first call, with no renderer yet, begins with day and 0.
void Session::make_renderer() {
  const auto lighting = renderer_ ? renderer_->lighting : draw::Lighting::day;
  const int selection = renderer_ ? renderer_->tuning_selection : 0;
  // The renderer was built on the old store, so it goes before that store is replaced.
  renderer_.reset();
  bitmaps_ = std::make_unique<draw::BitmapStore>(options_.bitmaps);
  renderer_ = std::make_unique<draw::Renderer>(*bitmaps_);
  renderer_->lighting = lighting;
  renderer_->tuning_selection = selection;
}

// View numbers are one ahead of `vc_sections_`: if that holds 2 and 5, view 2 is cockpit window 5.
// A number out of range is named as the panel, which is also where `set_view` goes for it.
std::string Session::view_name(std::size_t view) const {
  if (view == 0 || view > vc_sections_.size()) return "panel";
  const sim::PanelWindow& pw = *cockpit_->windows()[vc_sections_[view - 1]].config;
  return "virtual cockpit " + pw.section + (pw.texture.empty() ? "" : " (" + pw.texture + ")");
}

// A held press belongs to a place in the old view, so it is released before the view changes.
void Session::set_view(std::size_t view) {
  if (gesture_) release();
  view_ = view < views() ? view : 0;
}

// A virtual-cockpit section is a view of its own, with its one window at the origin in its
// configured size.
std::vector<PlacedWindow> Session::placed() {
  if (view_ == 0) return screen_windows(*cockpit_);
  sim::CockpitWindow& vc = cockpit_->windows()[vc_sections_[view_ - 1]];
  return {PlacedWindow{&vc, 0, 0, vc.config->width, vc.config->height}};
}

host::Size Session::view_size() {
  if (view_ == 0) return cockpit_->screen_size();
  const sim::PanelWindow& pw = *cockpit_->windows()[vc_sections_[view_ - 1]].config;
  return {pw.width, pw.height};
}

// The second build, if there is one, gets the same area and point, so that a difference between
// the two comes from the builds and not from the input.
void Session::press_now(Gesture& g) {
  if (twin_) twin_->press(*g.gauge->gauge, g.area, g.point.x, g.point.y);
  g.gauge->gauge->press(g.area, g.point.x, g.point.y);
}

// A gesture's point is in placed units and a script's in the gauge's own pixels. A gauge without a
// pixel size is taken to have its placed size.
std::string Session::point_text(const Gesture& g) const {
  const host::Gauge& gauge = *g.gauge->gauge;
  return gauge_pixel_text(g.point, gauge.placed_size(), gauge.pixel_size().value_or(gauge.placed_size()));
}

// The ident serves only if it reads as one plain word in a script and looking it up leads back to
// this very window; otherwise the section name is used.
std::string Session::window_word(const sim::CockpitWindow& w) const {
  const std::string& ident = w.config->ident;
  if (!ident.empty() && ident.find_first_of(" \t\"#") == std::string::npos && cockpit_->window(ident) == &w) return ident;
  return w.config->section;
}

void Session::update() {
  if (!replaying_ && in_past()) input([] {});  // drops what came after
  // What no gauge sends while it updates, the simulated world does.
  const host::Bench::Sending world(bench_, "aircraft");
  // The press itself already pressed once, so the first update is passed over. Held for 3 updates,
  // the area is pressed at the start and before updates 2 and 3, which is what `hold` with 3
  // replays.
  if (gesture_ && gesture_->repeats && !gesture_->drags && gesture_->ticks > 0) press_now(*gesture_);
  aircraft_.step();
  if (twin_) twin_->update(bench_);
  cockpit_->update();
  // A drag presses after the gauges are updated, at the latest point, so 3 updates give 4 presses
  // with the first one, matching the points the recorder collects.
  if (gesture_ && gesture_->drags) press_now(*gesture_);
  // Counted before `drain`, which stamps causes and log lines with the number of the update just
  // done.
  ++updates_;
  if (gesture_) {
    ++gesture_->ticks;
    recorder_.tick(gesture_->drags ? point_text(*gesture_) : "");
  } else {
    recorder_.update();
  }
  updating_ = true;
  drain();
  updating_ = false;
  after_update();
}

void Session::press(const Fit& fit, double x, double y) {
  if (gesture_) release();
  const auto view = placed();
  const auto h = hit(view, fit, x, y);
  // A click beside every gauge or area does nothing and is not recorded, though a press still held
  // has been released by now.
  if (!h || h->gauge == nullptr || !h->area) return;
  sim::CockpitWindow* window = view[h->window].window;
  const host::Area& area = h->gauge->gauge->areas()[*h->area];
  Gesture g{.gauge = h->gauge,
            .placed = view[h->window],
            .area = *h->area,
            .repeats = (area.flags & MOUSE_REPEAT) != 0,
            .drags = (area.flags & MOUSE_DRAG) != 0,
            .point = h->placed};

  // A flight script finds a gauge in the first shown window that holds one
  // of that name; name the window when that is another.
  const std::string name = h->gauge->gauge->name();
  // Ends as the gauge a script would find by name alone, or null if no shown window holds one.
  sim::CockpitGauge* first = nullptr;
  for (auto& w : cockpit_->windows())
    if (cockpit_->shown(w) && (first = cockpit_->find(name, &w)) != nullptr) break;
  // Areas count from 0 here and from 1 in a script, so index 2 is recorded as area 3.
  Press p{.gauge = name, .area = *h->area + 1, .repeats = g.repeats, .drags = g.drags, .point = point_text(g)};
  std::string second;
  // Naming the window helps only if the gauge is the first of its name in it. For a later one the
  // recording gets a comment saying that the replay will differ.
  if (first != h->gauge) {
    p.in = window_word(*window);
    if (cockpit_->find(name, window) != h->gauge)
      second = "the next press is on a second " + name + " in " + p.in +
               ", which a flight script cannot name: it replays on the first";
  }
  // Everything is captured by value, because the function is kept and may run again long after
  // this call. The comment is recorded before the press, as its text speaks of the next one.
  input([this, g, p, second] {
    if (!second.empty()) recorder_.comment(second);
    recorder_.press(p);
    gesture_ = g;
    press_now(*gesture_);
    drain();
  });
}

void Session::move(const Fit& fit, double x, double y) {
  if (!gesture_ || !gesture_->drags) return;
  // A drag goes on past its area but stays within its gauge, as a flight
  // script's drag points do.
  const PIXPOINT p = placed_point(gesture_->placed, *gesture_->gauge, fit, x, y);
  const sim::CockpitGauge& g = *gesture_->gauge;
  // In a gauge 100 wide, 130 becomes 99 and -5 becomes 0. The inner `max` keeps the upper bound
  // from falling below 0 for a gauge of no width, which `clamp` does not allow.
  const PIXPOINT to{std::clamp(p.x, 0, std::max(g.w - 1, 0)), std::clamp(p.y, 0, std::max(g.h - 1, 0))};
  // A move that stays on the same point is not kept as an input. A move never presses by itself;
  // the next update presses at the new point.
  if (to.x == gesture_->point.x && to.y == gesture_->point.y) return;
  input([this, to] {
    if (gesture_) gesture_->point = to;
  });
}

// The recorder writes the press's line only now, since whether it becomes a click, a hold or a
// drag depends on the updates that passed. The gesture is tested again inside because the function
// may also run in a replay.
void Session::release() {
  if (!gesture_) return;
  input([this] {
    if (!gesture_) return;
    recorder_.release();
    gesture_.reset();
  });
}

// In file order, without windows that have no id; an id shared by several sections is listed once,
// at its first place.
std::vector<uint32_t> Session::window_keys() const {
  std::vector<uint32_t> out;
  for (const auto& w : cockpit_->windows())
    if (w.config->id && !w.config->virtual_cockpit &&
        std::find(out.begin(), out.end(), *w.config->id) == out.end())
      out.push_back(*w.config->id);
  return out;
}

// Only opening is refused: a nomenu window that is already shown can still be hidden from here.
bool Session::show_window(uint32_t id, bool shown, const std::string& why) {
  // The keys and the inspector are the simulator's menu, which cannot open
  // a nomenu window; its gauge can.
  if (const sim::CockpitWindow* w = cockpit_->window(id); shown && w != nullptr && w->config->nomenu && !bench_.shown(id)) {
    note(host::strprintf("window %u (%s) not opened (%s): [%s] has nomenu=1, so only a gauge's click opens it", id,
                   w->config->title.c_str(), why.c_str(), w->config->section.c_str()));
    return false;
  }
  if (gesture_) release();
  input([this, id, shown, why] {
    bench_.show_window(id, shown);
    // Made between updates, so it is counted with the next one: after update 7 the cause says 8.
    window_causes_[id] = Cause{.sender = why, .update = updates_ + 1};
    recorder_.command(host::strprintf("window %u %s", id, shown ? "show" : "hide"));
    if (!replaying_)
      log_.add_batch({{LogKind::window, host::strprintf("%u %s from menu (%s)", id, shown ? "shown" : "hidden", why.c_str())}}, updates_);
  });
  return true;
}

// A text that cannot be read comes back as the message, without a note in the log; a readable one
// takes the same path as a number.
std::string Session::set_variable(uint32_t token, const std::string& text) {
  try {
    return set_variable(token, sim::read_variable_value(token, text, variable_name(token)));
  } catch (const host::NumberError& e) {
    return e.what();
  }
}

std::string Session::set_variable(uint32_t token, double value) {
  // As a flight script's set: the aircraft's own state where it keeps one
  // (it goes on from there), the host variable itself where not or while
  // pinned. A value fly would refuse is refused here, or the recording
  // would not replay.
  const std::string name = variable_name(token);
  if (!std::isfinite(value)) return "not a number";
  // The line that is tested is the line that is recorded, so the recording holds just what was
  // accepted.
  const std::string line = "set " + name + " " + host::number_text(value);
  if (std::string why = refused(line); !why.empty()) return why;
  input([this, token, value, name, line] {
    if (!aircraft_.set_variable(token, value) || aircraft_.pinned(token)) bench_.set(token, value);
    // Keyed by the variable: sets to 101, 102 and 103 with no update or other line between leave
    // one line, the set to 103.
    recorder_.setting("set " + name, line);
  });
  return "";
}

std::string Session::refused(const std::string& line) {
  std::string why = sim::script_refusal(*cockpit_, line);
  if (!why.empty()) note(line + " not taken: " + why);
  return why;
}

// Recorded as a command and not as a setting, so repeated pins and releases each keep their line
// and their order among the sets.
void Session::pin_variable(uint32_t token) {
  input([this, token] {
    aircraft_.pin(token);
    recorder_.command("pin " + variable_name(token));
  });
}

void Session::release_variable(uint32_t token) {
  input([this, token] {
    aircraft_.release(token);
    recorder_.command("release " + variable_name(token));
  });
}

std::string Session::set_control(const std::string& name, double value) {
  if (!std::isfinite(value)) return "not a number";
  if (std::string why = refused("control " + name + " " + host::number_text(value)); !why.empty()) return why;
  if (sim::Aircraft::control_doc(name) == nullptr) return "no control " + name;
  input([this, name, value] {
    if (!aircraft_.set_control(name, value)) return;
    // The value is read back from the aircraft, so the script gets what the control ended at, even
    // where that is not what was asked for.
    recorder_.setting("control " + name, "control " + name + " " + host::number_text(aircraft_.control(name)));
  });
  return "";
}

void Session::set_lighting(draw::Lighting lighting) {
  input([this, lighting] {
    renderer_->lighting = lighting;
    recorder_.setting("lighting", std::string("lighting ") + draw::lighting_name(lighting));
  });
}

void Session::set_selection(int selection) {
  input([this, selection] {
    renderer_->tuning_selection = selection;
    recorder_.setting("select", "select " + std::to_string(selection));
  });
}

// A key that the aircraft's list does not hold is recorded by its number.
void Session::set_failure(uint32_t key, bool failed) {
  input([this, key, failed] {
    bench_.set_failure(key, failed);
    std::string name = std::to_string(key);
    for (const auto& f : sim::Aircraft::failures())
      if (f.key == key) name = f.name;
    recorder_.command(std::string(failed ? "fail " : "repair ") + name);
    if (!replaying_) note("failure " + name + (failed ? " set" : " repaired"));
  });
}

std::string Session::variable_name(uint32_t token) {
  const sim::VariableDoc* doc = sim::Aircraft::variable(token);
  return doc != nullptr ? doc->name : std::to_string(token);
}

// Returns an empty text for an unknown id, where `variable_name` gives the number; `drain` tests
// for that.
std::string Session::event_name(uint32_t id) {
  for (const auto& e : sim::Aircraft::events())
    if (e.id == id) return e.name;
  return "";
}

std::optional<std::filesystem::path> Session::sound_file(const std::string& path) const {
  // Windows resolves the path from the simulator's folder; only files in it,
  // not through links that lead out of it.
  std::string relative = path;
  // A gauge's path may use backslashes: `sound\click.wav` is looked up as `sound/click.wav` under
  // the simulator folder.
  std::replace(relative.begin(), relative.end(), '\\', '/');
  const std::filesystem::path p = relative;
  // On Windows `C:click.wav` and `\click.wav` are not absolute, yet joining either to the folder
  // would drop all or part of it; hence the tests for a root name and a root directory.
  if (p.empty() || p.is_absolute() || p.has_root_name() || p.has_root_directory()) return {};
  if (!host::inside_folder(options_.sim, p)) return {};
  std::error_code ec;
  const auto file = options_.sim / p;
  // With the error code, a file system failure counts as no such file instead of throwing in the
  // middle of an update.
  if (!std::filesystem::is_regular_file(file, ec)) return {};
  return file;
}

// Moves what the bench logged into the viewer's log and the session's sets. Whatever update 7
// sends is put down to 7, as during it; a click after it is put down to 8, as before it. Callers
// therefore drain at once after a press, so that its entries do not mix with the next update's.
void Session::drain() {
  std::vector<LogItem> items;
  const auto& entries = bench_.log();
  for (const host::LogEntry& e : entries) {
    // Drained after an update, what its gauges sent came in it; else
    // before the next (a press, the inspector).
    const std::optional<Cause> cause =
        e.sender.empty() ? std::nullopt : std::optional(Cause{e.sender, updating_ ? updates_ : updates_ + 1, updating_});
    if (e.kind != host::LogEntry::Kind::element_list) this_update_.push_back(e);
    switch (e.kind) {
      case host::LogEntry::Kind::key_event: {
        events_sent_.insert(e.id);
        // Only the latest cause of each event is kept, and an entry without a sender leaves the
        // earlier one standing.
        if (cause) event_causes_[e.id] = *cause;
        const std::string name = event_name(e.id);
        std::string text = (name.empty() ? "event" : name) + host::strprintf(" (%u)", e.id);
        if (e.value != 0) text += host::strprintf(" value %u", e.value);
        items.push_back({LogKind::key_event, text + from(e)});
        break;
      }
      case host::LogEntry::Kind::window_toggle:
        if (cause) window_causes_[e.id] = *cause;
        items.push_back({LogKind::window, host::strprintf("%u %s", e.id, e.shown ? "shown" : "hidden") + from(e)});
        break;
      case host::LogEntry::Kind::sound: {
        // Kept as the module gave it, whether or not the file exists, because the recording checks
        // the path and not the file.
        sounds_played_.insert(e.text);
        const auto file = sound_file(e.text);
        items.push_back({LogKind::sound, (file ? e.text
                                               : e.text + " (no such file in the simulator folder: Windows would play "
                                                          "its default sound)") +
                                             from(e)});
        if (on_sound && !replaying_) on_sound(e.text, file);
        break;
      }
      case host::LogEntry::Kind::element_list:
        items.push_back({LogKind::element_list,
                         e.text + " " + (e.gauge.empty() ? "?" : e.gauge) +
                             (e.text == "install" || e.text == "generate" ? host::strprintf(" (%u)", e.id) : "")});
        break;
    }
  }
  // Cleared in a replay too, or the entries would be taken a second time by the next drain.
  bench_.clear_log();
  if (!replaying_) log_.add_batch(items, updates_);
}

// The set removes duplicates and puts the tokens in ascending order, which is also the order of
// the recording's checks.
std::vector<uint32_t> Session::variables_read() const {
  std::set<uint32_t> tokens = looked_up_tokens;
  for (const auto& g : bench_.placed())
    for (const auto& e : g->elements())
      for (const MODULE_VAR* v : sources(e)) tokens.insert(v->id);
  return {tokens.begin(), tokens.end()};
}

bool Session::check_modules(double seconds) {
  bool any = false;
  for (auto& slot : slots_)
    if (slot.watch.changed(stamp(slot.file), seconds)) {
      // The loop goes on after a reload, so several modules built together are all taken in one
      // call.
      reload(slot);
      any = true;
    }
  return any;
}

// Fills each window again from `layout_`, in configuration order, leaving out gauges that are not
// loaded. Pointers into the old gauge lists no longer hold afterwards, which is why `reload`
// releases a held press first.
void Session::rebuild_windows() {
  auto& windows = cockpit_->windows();
  for (std::size_t w = 0; w < windows.size(); ++w) {
    windows[w].gauges.clear();
    for (const auto& g : layout_[w])
      if (g.gauge != nullptr) windows[w].gauges.push_back(g);
  }
}

void Session::reload(ModuleSlot& slot) {
  if (gesture_) release();
  // Taken before the copy is made, so that a write during the load leaves the file with another
  // stamp than the one noted.
  const FileStamp now = stamp(slot.file);
  if (slot.module != nullptr) {
    // The gauges are taken out of the layout and the windows before the unload, so that nothing
    // drawn or updated later reaches into the module that is gone.
    for (auto& window : layout_)
      for (auto& g : window)
        if (g.gauge != nullptr && &g.gauge->module() == slot.module) g.gauge = nullptr;
    rebuild_windows();
    bench_.unload(*slot.module);
    slot.module = nullptr;
    copies_.discard(slot.copy);
  }
  // Noted before the load is tried, so a file that fails to load is marked as dealt with as well.
  slot.watch.loaded(now);
  ++slot.reloads;
  replay_differs_ = true;
  // The kept states hold the old module's memory, the second build its gauges.
  moments_.clear();
  inputs_.clear();
  // If the session stood in the past, that future is gone with the kept states, and the present
  // becomes the latest update.
  latest_ = updates_;
  if (twin_) {
    twin_.reset();
    differences_.clear();
    note("the comparison with a second build stops: a module was loaded again");
  }
  try {
    slot.copy = copies_.copy(slot.file);
    slot.module = &bench_.load(slot.copy);
    slot.error.clear();
  } catch (const std::exception& e) {
    slot.error = named_for(e.what(), slot.copy, slot.file);
    // The copy of a file that does not load is of no use.
    copies_.discard(slot.copy);
    // Cleared last, since both the error text and the discarding need the path.
    slot.copy.clear();
    make_renderer();
    drain();
    note("module " + slot.name + " failed to load: " + slot.error + "; its gauges are left out");
    recorder_.comment("module " + slot.name + " failed to load here: its gauges are left out");
    return;
  }

  int placed = 0;
  std::vector<std::string> faults;
  for (auto& window : layout_)
    for (auto& g : window) {
      if (g.placement->module != slot.name) continue;
      GAUGEHDR* header = slot.module->gauge(g.placement->gauge);
      if (header == nullptr) {
        // The entry stays in `layout_` with a null gauge, so the windows leave it out and the next
        // reload tries to place it again.
        faults.push_back("no gauge named \"" + g.placement->gauge + "\"");
        continue;
      }
      const auto pixel = slot.module->bitmap_size(header->elements[0]->bitmap_id);
      // With only a width given, the height follows the shape of the first element's bitmap: width
      // 200 with a bitmap of 300 by 150 gives 100. Rounding could give 0 for a very flat one, so
      // it is at least 1. In the remaining cases the size stays empty and `place` settles it.
      std::optional<host::Size> size;
      if (g.placement->w && g.placement->h)
        size = host::Size{*g.placement->w, *g.placement->h};
      else if (g.placement->w && pixel)
        size = host::Size{*g.placement->w,
                    std::max(1, static_cast<int>(std::lround(static_cast<double>(*g.placement->w) * pixel->h / pixel->w)))};
      try {
        g.gauge = &bench_.place(*slot.module, g.placement->gauge, size);
      } catch (const std::exception& e) {
        faults.push_back(e.what());
        continue;
      }
      // Read back from the gauge, since the size asked for may have been empty.
      g.w = g.gauge->placed_size().w;
      g.h = g.gauge->placed_size().h;
      ++placed;
    }
  rebuild_windows();
  make_renderer();
  drain();
  std::string text = host::strprintf("module %s reloaded from %s: %d gauges placed again; its module-wide state starts from "
                               "its initial values",
                               slot.name.c_str(), slot.file.string().c_str(), placed);
  for (const auto& f : faults) text += "; left out: " + f;
  // The module is loaded all the same, so an error text here does not mean that `module` is null.
  if (!faults.empty()) slot.error = "some gauges are left out";
  note(text);
  recorder_.comment("module " + slot.name + " reloaded here (its module-wide state started again)");
  // Rewinding starts afresh from this state and cannot go back beyond the reload.
  moments_.push_back(moment());
}

// The recorded script followed by checks of the state the session is in now. After a reload only
// the snapshot is added, because a flight could not reach the same values.
std::string Session::recording() const {
  std::string out = recorder_.script();
  out += "\n# Where the viewer ended; fly checks it when it replays this file.\n";
  if (replay_differs_) {
    out += "# Not checked: a module was reloaded, which a flight cannot do.\n";
    out += "snapshot viewer-end \"where the viewer ended\"\n";
    return out;
  }
  // Sections may share a window id; each id is checked once.
  std::set<uint32_t> windows;
  for (const auto& w : cockpit_->windows())
    if (w.config->id && windows.insert(*w.config->id).second)
      out += host::strprintf("expect window %u %s\n", *w.config->id, bench_.shown(*w.config->id) ? "shown" : "hidden");
  for (uint32_t token : variables_read()) {
    const double v = bench_.get(token);
    // A value that is not finite has no number to compare with, so it is written as a comment and
    // not as a check.
    if (std::isfinite(v))
      out += "expect " + variable_name(token) + " == " + host::number_text(v) + "\n";
    else
      out += "# " + variable_name(token) + " is not a number\n";
  }
  // Says that the event was sent at some time, not how often or when; the sounds below are treated
  // the same way.
  for (uint32_t id : events_sent_) out += host::strprintf("expect event %u\n", id);
  for (const auto& s : sounds_played_) out += "expect sound " + quoted_if_needed(s) + "\n";
  // A picture of the end, to set beside the viewer's screenshot.
  out += "snapshot viewer-end \"where the viewer ended\"\n";
  return out;
}

}  // namespace bench::view
