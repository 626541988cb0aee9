/*
 * Hosts gauge modules and records what they do. A module calls plain functions in the table it was
 * given at loading; these find the bench at work through one shared pointer and pass the call on
 * to it, where it becomes a log entry and is handed to the observers. Gauges are placed from
 * loaded modules and have to go before the module they came from. Element-list calls come with
 * every update, so their gauge names are cached by root and rechecked before use.
 */
#include "bench/host/bench.h"

#include <algorithm>
#include <stdexcept>

#include "bench/host/module_records.h"

namespace bench::host {

namespace {

// The table's functions carry no context argument, so this is how they reach their bench. It is
// not owning, and it must be set before a module calls the host, as the functions use it without a
// check.
Bench* current_bench = nullptr;

// The element functions do no work on the list: they note the call, if anyone records it, and
// return 0. Operations without an argument are logged with 0.
int32_t GAUGE_CALL host_query(ELEMENT_HEADER* e) {
  if (current_bench->element_lists_recorded()) current_bench->element_list("query", e, 0);
  return 0;
}
int32_t GAUGE_CALL host_install(ELEMENT_HEADER* e, uint32_t a) {
  if (current_bench->element_lists_recorded()) current_bench->element_list("install", e, a);
  return 0;
}
int32_t GAUGE_CALL host_initialize(ELEMENT_HEADER* e) {
  if (current_bench->element_lists_recorded()) current_bench->element_list("initialize", e, 0);
  return 0;
}
int32_t GAUGE_CALL host_update(ELEMENT_HEADER* e) {
  if (current_bench->element_lists_recorded()) current_bench->element_list("update", e, 0);
  return 0;
}
int32_t GAUGE_CALL host_generate(ELEMENT_HEADER* e, uint32_t a) {
  if (current_bench->element_lists_recorded()) current_bench->element_list("generate", e, a);
  return 0;
}
int32_t GAUGE_CALL host_plot(ELEMENT_HEADER* e) {
  if (current_bench->element_lists_recorded()) current_bench->element_list("plot", e, 0);
  return 0;
}
int32_t GAUGE_CALL host_kill(ELEMENT_HEADER* e) {
  if (current_bench->element_lists_recorded()) current_bench->element_list("kill", e, 0);
  return 0;
}
int32_t GAUGE_CALL host_toggle(uint32_t window) {
  current_bench->toggle_window(window);
  return 0;
}
int32_t GAUGE_CALL host_key_event(uint32_t id, uint32_t value) {
  // False because the event came through the function table, not from an area's event id.
  current_bench->key_event(id, value, false);
  return 0;
}
int32_t GAUGE_CALL host_lookup(MODULE_VAR* var) {
  current_bench->fill(*var);
  return 0;
}

}  // namespace

// Every kind but none and named reads `gauge`, which must then point to a living gauge.
std::string Sender::text() const {
  switch (kind) {
    case Kind::none: return "";
    case Kind::named: return name != nullptr ? name : "";
    case Kind::install: return gauge->name() + " install";
    case Kind::update: return gauge->update_sender();
    case Kind::kill: return gauge->name() + " kill";
    case Kind::area: return gauge->area_label(area);
    case Kind::handler: return gauge->area_label(area) + " handler";
  }
  return "";
}

Bench::Bench()
    : functions_{host_query,  host_install, host_initialize, host_update,    host_generate,
                 host_plot,   host_kill,    host_toggle,     host_key_event, host_lookup} {
  // Thrown before the pointer is touched, so the bench already hosting stays the host.
  if (current_bench != nullptr) throw std::logic_error("only one bench can be the host at a time");
  current_bench = this;
}

Bench::Bench(Aside)
    : functions_{host_query,  host_install, host_initialize, host_update,    host_generate,
                 host_plot,   host_kill,    host_toggle,     host_key_event, host_lookup},
      aside_(true) {}

Bench::~Bench() {
  Bench* const before = current_bench;
  current_bench = this;  // the modules' kill routines still call their host
  // Gauges go first, as they refer to their modules; the modules then go one by one, the last
  // loaded first.
  placed_.clear();
  while (!modules_.empty()) {
    forget_list_roots();  // they may lead into the module
    modules_.pop_back();
  }
  current_bench = aside_ ? before : nullptr;
}

Bench* Bench::current() { return current_bench; }

Bench::Hosting::Hosting(Bench& bench) : before_(current_bench) { current_bench = &bench; }
Bench::Hosting::~Hosting() { current_bench = before_; }

Module& Bench::load(const std::filesystem::path& file, RecordChecks checks) {
  // The module is handed the address of this bench's own table, so the bench must stay where it is
  // while modules are loaded. If loading throws, nothing is added to the list. The reference
  // returned stays good as more modules are loaded, because the list holds pointers.
  modules_.push_back(std::make_unique<Module>(file, &functions_, checks));
  return *modules_.back();
}

void Bench::unload(Module& module) {
  ++placements_;
  // The module's gauges must go while it is still loaded.
  std::erase_if(placed_, [&](const auto& g) { return &g->module() == &module; });
  std::erase_if(modules_, [&](const auto& m) { return m.get() == &module; });
  forget_list_roots();  // they may lead into the module
}

Gauge& Bench::place(std::string_view gauge_name, std::optional<Size> size) {
  // Modules are searched in load order: where two have a gauge of the same name, the one loaded
  // first gives it.
  for (const auto& m : modules_) {
    if (GAUGEHDR* g = m->gauge(gauge_name)) {
      ++placements_;
      placed_.push_back(std::make_unique<Gauge>(*this, *m, g, size));
      return *placed_.back();
    }
  }
  throw std::invalid_argument("no loaded module has a gauge named \"" + std::string(gauge_name) + "\"");
}

Gauge& Bench::place(Module& module, std::string_view gauge_name, std::optional<Size> size) {
  GAUGEHDR* g = module.gauge(gauge_name);
  if (g == nullptr)
    throw std::invalid_argument("module " + module.name() + " has no gauge named \"" + std::string(gauge_name) + "\"");
  ++placements_;
  placed_.push_back(std::make_unique<Gauge>(*this, module, g, size));
  return *placed_.back();
}

void Bench::remove(Gauge& gauge) {
  ++placements_;
  std::erase_if(placed_, [&](const auto& g) { return g.get() == &gauge; });
}

double Bench::get_other(uint32_t token) const {
  // Looked up with find, not [], so that reading a variable never set gives 0 without adding it.
  auto it = vars_.find(token);
  return it == vars_.end() ? 0.0 : it->second;
}

void Bench::set_failure(uint32_t key, bool failed) {
  if (failed)
    failures_.insert(key);
  else
    failures_.erase(key);
  failures_changed();
}

std::vector<KeyEvent> Bench::key_events() const {
  std::vector<KeyEvent> out;
  for (const auto& e : log_)
    if (e.kind == LogEntry::Kind::key_event) out.push_back({e.id, e.value});
  return out;
}

std::vector<uint32_t> Bench::toggles() const {
  std::vector<uint32_t> out;
  for (const auto& e : log_)
    if (e.kind == LogEntry::Kind::window_toggle) out.push_back(e.id);
  return out;
}

std::vector<std::string> Bench::sounds() const {
  std::vector<std::string> out;
  for (const auto& e : log_)
    if (e.kind == LogEntry::Kind::sound) out.push_back(e.text);
  return out;
}

void Bench::key_event(uint32_t id, uint32_t value, bool from_area) {
  // Copied from a blank one and filled in: a new entry is zeroed whole
  // first, as slow as the rest together, and the side panels send events
  // at every update.
  static const LogEntry blank{.kind = LogEntry::Kind::key_event};
  LogEntry& entry = log_.emplace_back(blank);
  entry.id = id;
  entry.value = value;
  entry.from_area = from_area;
  entry.sender = sender_.text();
  if (on_log) on_log(log_.back());
  // Comes after logging, so whatever the aircraft logs in answer stands behind the event that
  // caused it.
  if (on_key_event) on_key_event(id, value);
}

void Bench::toggle_window(uint32_t window) {
  // A window not in the set is hidden, so the first toggle shows it and the second hides it. The
  // entry keeps the whole set as it is after the change, in ascending order.
  const bool now_shown = !windows_.contains(window);
  if (now_shown)
    windows_.insert(window);
  else
    windows_.erase(window);
  log_.push_back({.kind = LogEntry::Kind::window_toggle,
                  .id = window,
                  .shown = now_shown,
                  .windows = std::vector<uint32_t>(windows_.begin(), windows_.end()),
                  .sender = sender_.text()});
  if (on_log) on_log(log_.back());
}

void Bench::element_list(const char* operation, ELEMENT_HEADER* root, uint32_t argument) {
  if (!element_lists_recorded()) return;
  // The modules pass the same few roots on every update: one seen lately
  // leads to the same name while its records and the name's bytes are as
  // they were, all in memory found readable then.
  ListRoot* known = &list_roots_[last_list_root_];
  if (!known->still_names(root)) [[unlikely]]
    known = &list_root(root);
  LogEntry& entry = list_entry_;
  // Compares addresses, not characters: the same text at another address is merely assigned again
  // and finds its old number in the table.
  if (operation != list_operation_) [[unlikely]] {  // the callers' literals
    entry.text.assign(list_operation_ = operation);
    list_operation_key_ = list_number(list_operations_, entry.text);
  }
  // Equal numbers for equal texts, so that an observer compares two numbers.
  const uint32_t key = list_operation_key_ < 4096 && known->key < (1u << 20) ? list_operation_key_ << 20 | known->key : 0;
  // An unchanged key means the entry already holds this name, which saves the copy. Operation 2
  // with name 3 gives 2 << 20 | 3 = 2097155; key 0 stands for numbers too large to pack, and then
  // the name is copied each time.
  if (key == 0 || entry.list_key != key) entry.gauge.assign(known->text);
  entry.list_key = key;
  entry.id = argument;
  // The observer sees the one reused entry, which the next call overwrites: what it wants to keep
  // it must copy.
  if (on_log) on_log(entry);
  if (log_element_lists) log_.push_back(entry);
}

// A root other than the one found last: another kept one, or its name read
// afresh.
Bench::ListRoot& Bench::list_root(const ELEMENT_HEADER* root) {
  ListRoot* known = nullptr;
  for (std::size_t i = 0; known == nullptr && i < list_roots_.size(); ++i)
    if (list_roots_[i].root == root) known = &list_roots_[last_list_root_ = i];
  // An unused slot has a null root too, so a null argument would match it.
  if (root == nullptr) known = nullptr;
  // The address is known but its records or name have changed, so the slot is emptied and the name
  // read again.
  if (known != nullptr && !known->still_names(root)) {
    *known = {};
    known = nullptr;
  }
  if (known != nullptr) return *known;
  // The module passes any pointer it likes: the name is read only where
  // the pointers lead into a loaded module.
  for (const auto& m : modules_) {
    const ModuleImage& image = m->image();
    if (!image.holds_records(root) || !image.holds_records(root->gauge)) continue;
    if (const auto name = image.text(root->gauge->name, MAX_NAME)) {
      // Slots are replaced in turn: with eight of them, the ninth new root takes the place of the
      // first.
      last_list_root_ = next_list_root_++ % list_roots_.size();
      known = &list_roots_[last_list_root_];
      *known = {root, root->gauge, root->gauge->name, std::string(*name), 0};
    }
    // The module holding the records has been found; if its name could not be read, no other
    // module is tried.
    break;
  }
  if (known == nullptr) {  // leads nowhere readable: named "", never kept
    unknown_list_root_ = {};
    known = &unknown_list_root_;
  }
  known->key = list_number(list_names_, known->text);
  return *known;
}

// A text's number in the table, from 1; a text new to it is added.
uint32_t Bench::list_number(std::vector<std::string>& table, std::string_view text) {
  // The table only grows, so a number once given keeps its text, and counting from 1 leaves 0 free
  // to mean no number.
  const auto at = std::find(table.begin(), table.end(), text);
  const auto index = static_cast<std::size_t>(at - table.begin());
  if (index == table.size()) table.emplace_back(text);
  return static_cast<uint32_t>(index) + 1;
}

void Bench::sound(const char* path, uint32_t flags) {
  log_.push_back({.kind = LogEntry::Kind::sound, .value = flags, .text = path != nullptr ? path : "", .sender = sender_.text()});
  if (on_log) on_log(log_.back());
}

}  // namespace bench::host
