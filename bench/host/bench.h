// The gauge bench: a stand-in for the simulator. It loads modules, keeps
// host variables, places and updates gauges, routes clicks and records what
// the modules do. One bench is the host at a time.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <memory_resource>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "bench/host/gauge.h"
#include "bench/host/log.h"
#include "bench/host/module.h"

namespace bench::host {

// Who is at work while the modules call the host: a gauge placing, updating
// or removing itself, one of its areas (by event id or by its handler), or,
// with no gauge at work, whatever drives the bench by its own name.
struct Sender {
  enum class Kind : uint8_t { none, install, update, kill, area, handler, named };
  Kind kind = Kind::none;
  const Gauge* gauge = nullptr;
  std::size_t area = 0;
  const char* name = nullptr;  // named: "aircraft", "script", "menu" (static text)
  // "oil area 3.2 (click 5)", "oil area 3.2 (click 5) handler", "rpm update",
  // "aircraft"; "" for none.
  std::string text() const;
};

class Bench {
 public:
  Bench();
  // A second bench beside the host (another build of the modules driven
  // alike): it is the host only inside a Hosting scope.
  struct Aside {};
  explicit Bench(Aside);
  ~Bench();
  Bench(const Bench&) = delete;
  Bench& operator=(const Bench&) = delete;

  static Bench* current();
  // Makes a bench the host for a while, then the one before again.
  class Hosting {
   public:
    explicit Hosting(Bench& bench);
    ~Hosting();
    Hosting(const Hosting&) = delete;
    Hosting& operator=(const Hosting&) = delete;

   private:
    Bench* before_;
  };

  // The host's side of the state between updates: variables, failures (the
  // systems' too: a second build must see the same dead bus) and shown
  // windows (not the log), to go back to a moment of a flight.
  struct Saved {
    std::vector<double> direct;
    std::map<uint32_t, double> others;
    std::set<uint32_t> failures, system_failures, windows;
  };
  Saved save() const { return {direct_vars_, vars_, failures_, system_failures_, windows_}; }
  void restore(const Saved& s) {
    direct_vars_ = s.direct;
    vars_ = s.others;
    failures_ = s.failures;
    system_failures_ = s.system_failures;
    failures_changed();
    windows_ = s.windows;
  }

  // Throws LoadError.
  Module& load(const std::filesystem::path& file, RecordChecks checks = RecordChecks::gauges);
  void unload(Module& module);
  const std::vector<std::unique_ptr<Module>>& modules() const { return modules_; }

  // Places a gauge of any loaded module by name; without a size it is
  // placed at its pixel size. Throws std::invalid_argument for an unknown name.
  Gauge& place(std::string_view gauge_name, std::optional<Size> size = {});
  // The same, for a gauge of one given module.
  Gauge& place(Module& module, std::string_view gauge_name, std::optional<Size> size = {});
  void remove(Gauge& gauge);
  const std::vector<std::unique_ptr<Gauge>>& placed() const { return placed_; }
  // Where placed gauges keep their elements' results: side by side, so that
  // an update of hundreds of gauges walks through memory in step.
  std::pmr::memory_resource& element_memory() { return element_memory_; }
  // Goes up with every place, remove and unload: a gauge's address names it
  // only while this stays the same.
  uint64_t placements() const { return placements_; }

  // Host variables by token id.
  void set(uint32_t token, double value) {
    if (token < DIRECT_TOKENS)
      direct_vars_[token] = value;
    else
      vars_[token] = value;
  }
  double get(uint32_t token) const {
    return token < DIRECT_TOKENS ? direct_vars_[token] : get_other(token);
  }
  // Fills a record as the host does before a callback and on lookup_var.
  // The integer host variables get 32 bits (toward zero, NaN as 0, beyond
  // the range its nearest end: a plain cast would be undefined), the rest a
  // double.
  void fill(MODULE_VAR& var) const {
    if (gauge_var_is_integer(var.id)) {
      const double v = get(var.id);
      var.value.number = 0.0;
      var.value.integer = v != v ? 0 : static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
    } else {
      var.value.number = get(var.id);
    }
  }

  void set_failure(uint32_t key, bool failed = true);
  // Failures the host's own systems impose (a dead bus fails what it
  // feeds), kept apart from those set by hand so that neither ends the other.
  void set_system_failure(uint32_t key, bool failed = true) {
    if (failed)
      system_failures_.insert(key);
    else
      system_failures_.erase(key);
    failures_changed();
  }
  bool failed(uint32_t key) const { return failures_.contains(key) || system_failures_.contains(key); }
  // Asked for every element of every update: kept, not worked out.
  bool any_failures() const { return any_failures_; }

  bool shown(uint32_t window) const { return windows_.contains(window); }
  // Sets a window's state as the panel configuration starts it; not logged.
  void show_window(uint32_t window, bool shown = true) {
    if (shown)
      windows_.insert(window);
    else
      windows_.erase(window);
  }
  const std::set<uint32_t>& shown_windows() const { return windows_; }

  // Element-list calls are logged unless this is off (long runs, timing).
  bool log_element_lists = true;
  // Whether an element-list call leaves any record: every gauge's update
  // makes one, so the host asks this before it does any work for it.
  bool element_lists_recorded() const { return log_element_lists || on_log; }

  const std::vector<LogEntry>& log() const { return log_; }
  void clear_log() { log_.clear(); }
  std::vector<KeyEvent> key_events() const;
  std::vector<uint32_t> toggles() const;
  std::vector<std::string> sounds() const;

  // While false, placed gauges get no gauge-callback calls: a host that
  // delivers mouse events before it has ever called them.
  bool gauge_callbacks = true;

  // Called for every key event after it is logged (the simulated aircraft).
  std::function<void(uint32_t id, uint32_t value)> on_key_event;
  // Called for every entry as it happens, element-list calls included while
  // they are not logged (a trace).
  std::function<void(const LogEntry&)> on_log;
  // Called after every update of a placed gauge and before every call of
  // one of its mouse areas (an observer, such as a flight's coverage).
  std::function<void(const Gauge& gauge)> on_gauge_update;
  std::function<void(const Gauge& gauge, std::size_t area)> on_press;

  // The host's side of the module calls.
  void key_event(uint32_t id, uint32_t value, bool from_area);
  void toggle_window(uint32_t window);
  void element_list(const char* operation, ELEMENT_HEADER* root, uint32_t argument);
  void sound(const char* path, uint32_t flags);

  HOST_FUNCTIONS* functions() { return &functions_; }

  // Names the sender of what is logged while it lives, and restores the one
  // before: a gauge at work inside it names itself over it.
  class Sending {
   public:
    Sending(Bench& bench, Sender sender) : bench_(bench), before_(bench.sender_) { bench.sender_ = sender; }
    Sending(Bench& bench, const char* name) : Sending(bench, Sender{.kind = Sender::Kind::named, .name = name}) {}
    ~Sending() { bench_.sender_ = before_; }
    Sending(const Sending&) = delete;
    Sending& operator=(const Sending&) = delete;

   private:
    Bench& bench_;
    Sender before_;
  };
  const Sender& sender() const { return sender_; }

 private:
  HOST_FUNCTIONS functions_;
  std::vector<std::unique_ptr<Module>> modules_;
  std::pmr::unsynchronized_pool_resource element_memory_;  // outlives the gauges
  std::vector<std::unique_ptr<Gauge>> placed_;
  // The element lists' roots seen lately (the modules pass a few in turn),
  // the gauge header and name each led to, the name read there and its
  // number in list_names_; one entry reused for every element-list call.
  struct ListRoot {
    const ELEMENT_HEADER* root = nullptr;
    const GAUGEHDR* gauge = nullptr;
    const char* name = nullptr;
    std::string text;
    uint32_t key = 0;
    // Whether `r` still leads to this name: the same records and the
    // name's bytes as they were when it was read.
    bool still_names(const ELEMENT_HEADER* r) const {
      return r != nullptr && r == root && r->gauge == gauge && gauge->name == name &&
             std::memcmp(name, text.c_str(), text.size() + 1) == 0;
    }
  };
  std::array<ListRoot, 8> list_roots_;
  ListRoot unknown_list_root_;
  std::size_t next_list_root_ = 0, last_list_root_ = 0;  // the one replaced next, the one found last
  std::vector<std::string> list_names_, list_operations_;  // by number, as LogEntry::list_key counts them
  LogEntry list_entry_{.kind = LogEntry::Kind::element_list};
  const char* list_operation_ = nullptr;  // the entry's text
  uint32_t list_operation_key_ = 0;
  void forget_list_roots() { list_roots_ = {}; }
  ListRoot& list_root(const ELEMENT_HEADER* root);
  static uint32_t list_number(std::vector<std::string>& table, std::string_view text);
  uint64_t placements_ = 0;
  double get_other(uint32_t token) const;
  // Every token the modules use is below this: looked up directly.
  static constexpr uint32_t DIRECT_TOKENS = 1024;
  std::vector<double> direct_vars_ = std::vector<double>(DIRECT_TOKENS, 0.0);
  std::map<uint32_t, double> vars_;
  std::set<uint32_t> failures_;
  std::set<uint32_t> system_failures_;
  bool any_failures_ = false;
  void failures_changed() { any_failures_ = !failures_.empty() || !system_failures_.empty(); }
  std::set<uint32_t> windows_;
  std::vector<LogEntry> log_;
  bool aside_ = false;
  Sender sender_;
};

}  // namespace bench::host
