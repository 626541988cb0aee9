// What the viewer runs, without its window: the bench with the panel's
// modules, the simulated aircraft, the renderer, the mouse as the simulator
// hands it to the gauges, the log, the recording and hot reload. The window
// (bench/view/app.h) drives it; tests drive it directly.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bench/check/coverage.h"
#include "bench/draw/render.h"
#include "bench/host/bench.h"
#include "bench/host/module_state.h"
#include "bench/sim/aircraft.h"
#include "bench/sim/cockpit.h"
#include "bench/sim/flight_commands.h"
#include "bench/sim/watch.h"
#include "bench/view/mapping.h"
#include "bench/view/module_files.h"
#include "bench/view/recorder.h"
#include "bench/view/sim_files.h"
#include "bench/view/twin.h"
#include "bench/view/view_log.h"

namespace bench::view {

struct SessionOptions {
  std::filesystem::path config;
  std::vector<std::filesystem::path> modules;  // folders, searched in order
  std::vector<std::filesystem::path> bitmaps;
  // The simulator's folder: where sound files are found. The modules work
  // from the current folder, which the caller makes this one.
  std::filesystem::path sim;
  // Where the recording goes, for the replay line at its top.
  std::filesystem::path record;
};

// A module of the panel and how its last load went.
struct ModuleSlot {
  std::string name;
  std::filesystem::path file;  // the one in the module folders
  std::filesystem::path copy;  // what is loaded
  host::Module* module = nullptr;    // null while the last load failed
  std::string error;
  int reloads = 0;
  ChangeWatch watch;
};

// What set a window toggle or a key event: its sender as the bench names
// it ("oil area 3.2 (click 5)", "rpm update", "aircraft", "inspector"), and
// when: during the update it names, or before it (a press, the inspector).
struct Cause {
  std::string sender;
  long update = 0;
  bool during = false;
  std::string text() const;
};

// A break: the flight pauses when its condition comes to hold (or, for an
// event, a sound or a window, when it happens).
struct Break {
  std::string text;
  sim::script::Condition condition;
  bool held = false;  // at the last update
  int fired = 0;
};

// A place on the panel where the stress run or a compare found something.
struct PanelMark {
  std::size_t window = 0, gauge = 0;  // cockpit window and its gauge
  enum class Kind { gauge, element, area } kind = Kind::gauge;
  std::size_t index = 0;  // element or area
  std::string text;
};

// One line of the chain that set an element: what it is, and its value.
struct WhyLine {
  std::string what, value;
};

class Session {
 public:
  // Throws ConfigError (the configuration, a module) or std::runtime_error.
  explicit Session(const SessionOptions& options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  host::Bench& bench() { return bench_; }
  sim::Aircraft& aircraft() { return aircraft_; }
  sim::Cockpit& cockpit() { return *cockpit_; }
  draw::Renderer& renderer() { return *renderer_; }
  ViewLog& log() { return log_; }
  const Recorder& recorder() const { return recorder_; }
  const SessionOptions& options() const { return options_; }

  // Views: 0 is the screen, then each virtual-cockpit section.
  std::size_t views() const { return 1 + vc_sections_.size(); }
  std::string view_name(std::size_t view) const;
  std::size_t view() const { return view_; }
  void set_view(std::size_t view);
  std::vector<PlacedWindow> placed();
  host::Size view_size();

  // One update: the aircraft steps, every gauge of every shown window is
  // updated, and a held button presses again where its area asks for it.
  void update();
  long updates() const { return updates_; }

  // The mouse, at window points with the view lying at `fit`.
  void press(const Fit& fit, double x, double y);
  void move(const Fit& fit, double x, double y);
  void release();
  bool pressing() const { return gesture_.has_value(); }
  // The gauge and area being pressed.
  const sim::CockpitGauge* pressed_gauge() const { return gesture_ ? gesture_->gauge : nullptr; }

  // What the keys and the inspector change; each is logged and recorded.
  // The number keys' windows: the numbered windows in file order.
  std::vector<uint32_t> window_keys() const;
  // False, with a note in the log, for a nomenu window the menu may not open.
  bool show_window(uint32_t id, bool shown, const std::string& why);
  bool toggle_window(uint32_t id, const std::string& why) { return show_window(id, !bench_.shown(id), why); }
  // As a flight script's set, pin and release.
  // Taken only as a script takes it: else returns why not (and notes it).
  std::string set_variable(uint32_t token, double value);
  // A value as a person types it (decimal, 0x hex, a BCD frequency as the
  // frequency), taken as above; the fault in one line, or "".
  std::string set_variable(uint32_t token, const std::string& text);
  void pin_variable(uint32_t token);
  void release_variable(uint32_t token);
  bool pinned(uint32_t token) const { return aircraft_.pinned(token); }
  std::string set_control(const std::string& name, double value);
  void set_lighting(draw::Lighting lighting);
  void set_selection(int selection);
  void set_failure(uint32_t key, bool failed);
  void note(const std::string& text) { log_.note(text, updates_); }

  // Every host variable the loaded gauges read: their elements' sources and
  // what they have looked up so far.
  std::vector<uint32_t> variables_read() const;
  // The host variables an element's record names as its sources.
  static std::vector<const MODULE_VAR*> sources(const host::ElementState& element);
  // A variable's name for people: the aircraft's name, or its token.
  static std::string variable_name(uint32_t token);
  static std::string event_name(uint32_t id);

  // Hot reload: loads a module again once its file has changed and settled.
  // `seconds` is any steady clock. Returns whether a module was reloaded.
  bool check_modules(double seconds);
  // Loads the module again now (tests, and the check above).
  void reload(ModuleSlot& slot);
  std::vector<ModuleSlot>& modules() { return slots_; }

  // The recording as a flight script, ending with what fly checks: the
  // windows, variables, events and sounds the viewer ended with.
  std::string recording() const;

  // Watched values with their recent history (the last minutes); sampled
  // only while any is watched.
  void watch(const std::string& name);  // throws std::invalid_argument
  void unwatch(std::size_t index);
  const std::vector<sim::WatchHistory>& watches() const { return watches_; }
  static constexpr std::size_t HISTORY = 5 * 60 * 18;

  // Breaks on a flight script's conditions; throws FlightError with why.
  void add_break(const std::string& condition);
  void remove_break(std::size_t index);
  const std::vector<Break>& breaks() const { return breaks_; }
  // The break that fired at the last update, once; the window pauses.
  std::optional<std::string> take_break();

  // A key event as a flight script's event sends it: to the aircraft and
  // the log, not from an area. Throws FlightError for an unknown name.
  void send_event(const std::string& name_or_id, uint32_t value);

  // Rewind: a state is kept every MOMENT_EVERY updates for the last
  // MOMENTS of them, with every input between; seek goes back (or on) to
  // any update in that span by restoring the state before it and running
  // the inputs again. What is done next goes on from there and drops what
  // came after (the recording too).
  static constexpr long MOMENT_EVERY = 90;
  static constexpr std::size_t MOMENTS = 60;
  long earliest() const;
  long latest() const { return latest_; }
  // Throws std::out_of_range outside [earliest(), latest()].
  void seek(long update);
  bool in_past() const { return updates_ < latest_; }

  // Why an element shows what it shows, at the last update.
  std::vector<WhyLine> why(const sim::CockpitGauge& gauge, std::size_t element) const;
  // What set the last toggle of a window, or the last sending of an event.
  std::optional<Cause> why_window(uint32_t id) const;
  std::optional<Cause> why_event(uint32_t id) const;

  // What this session has never pressed or seen change, per gauge.
  std::vector<check::GaugeCoverage> coverage() const { return coverage_.report(); }
  std::vector<PanelMark> coverage_marks();

  // Presses every area and sweeps every variable a gauge reads through the
  // check's probe values, then puts everything back as it was: each text
  // longer than a host's buffer, needle beyond its scale and toggle of a
  // window the panel does not define, where it happens.
  std::vector<PanelMark> stress();

  // A second build of the panel's modules, from another folder, driven by
  // the same inputs; every element whose result or text differs.
  void compare_with(const std::filesystem::path& module_dir);  // throws std::runtime_error
  bool comparing() const { return twin_ != nullptr; }
  std::vector<PanelMark> differences() const { return differences_; }

  // Where an element lies on its gauge, in placed units.
  host::Box element_box(const sim::CockpitGauge& gauge, std::size_t element) const;
  // The element at a placed point of a gauge (a right-click on the panel
  // asks why it shows what it shows): of those whose box holds the point,
  // the smallest that has a result, else the smallest.
  std::optional<std::size_t> element_at(const sim::CockpitGauge& gauge, PIXPOINT placed) const;

  // Each sound a module played: its path as given and the file it names in
  // the simulator folder, when there is one.
  std::function<void(const std::string& path, const std::optional<std::filesystem::path>& file)> on_sound;

 private:
  struct Gesture {
    sim::CockpitGauge* gauge;
    PlacedWindow placed;
    std::size_t area;
    bool repeats, drags;
    PIXPOINT point;
    long ticks = 0;
  };
  // The state rewinding goes back to.
  struct Moment {
    long update = 0;
    host::Bench::Saved bench;
    sim::Aircraft::Saved aircraft;
    std::vector<host::ModuleMemory> modules;
    std::vector<std::pair<const host::Gauge*, host::Gauge::Saved>> gauges;
    SimFiles files;
    Recorder recorder;
    draw::Lighting lighting = draw::Lighting::day;
    int selection = 0;
    std::set<uint32_t> events_sent;
    std::set<std::string> sounds_played;
    std::optional<Gesture> gesture;
  };
  Moment moment();
  void go_back(const Moment& m);
  // Before each input: from the past the future is dropped, then the input
  // is kept to be replayed.
  void input(std::function<void()> apply);
  void after_update();
  void drain();
  void print(const host::Findings& findings);
  // Prints them (unless told not to) and stops on an error among them.
  void report(const host::Findings& findings, bool print_them = true);
  void press_now(Gesture& g);
  std::string point_text(const Gesture& g) const;
  std::string window_word(const sim::CockpitWindow& w) const;
  // Why a flight script would refuse the line (noted in the log), or "".
  std::string refused(const std::string& line);
  void make_renderer();
  void rebuild_windows();
  std::optional<std::filesystem::path> sound_file(const std::string& path) const;

  SessionOptions options_;
  host::Bench bench_;
  sim::Aircraft aircraft_;
  ModuleCopies copies_;
  std::vector<ModuleSlot> slots_;
  std::unique_ptr<sim::Cockpit> cockpit_;
  // Every window's gauges as the configuration places them, for placing a
  // reloaded module's gauges again in their places.
  std::vector<std::vector<sim::CockpitGauge>> layout_;
  std::unique_ptr<draw::BitmapStore> bitmaps_;
  std::unique_ptr<draw::Renderer> renderer_;
  std::vector<std::size_t> vc_sections_;  // cockpit window indices
  std::size_t view_ = 0;
  ViewLog log_;
  Recorder recorder_;
  std::optional<Gesture> gesture_;
  long updates_ = 0;
  std::set<uint32_t> events_sent_;
  std::set<std::string> sounds_played_;
  bool replay_differs_ = false;  // something fly cannot do was done

  std::vector<sim::WatchHistory> watches_;
  std::vector<Break> breaks_;
  std::optional<std::string> fired_;
  // This update's events, sounds and toggles, for breaks.
  std::vector<host::LogEntry> this_update_;
  struct Input {
    long update;
    std::function<void()> apply;
  };
  std::vector<Moment> moments_;
  std::vector<Input> inputs_;
  long latest_ = 0;
  bool replaying_ = false;
  // What set each window's last toggle and each event's last sending.
  std::map<uint32_t, Cause> window_causes_, event_causes_;
  bool updating_ = false;
  check::Coverage coverage_{bench_};
  std::unique_ptr<Twin> twin_;
  std::vector<PanelMark> differences_;
};

}  // namespace bench::view
