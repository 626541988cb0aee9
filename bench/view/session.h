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

#include "bench/draw/render.h"
#include "bench/host/bench.h"
#include "bench/sim/aircraft.h"
#include "bench/sim/cockpit.h"
#include "bench/view/mapping.h"
#include "bench/view/module_files.h"
#include "bench/view/recorder.h"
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
  Module* module = nullptr;    // null while the last load failed
  std::string error;
  int reloads = 0;
  ChangeWatch watch;
};

class Session {
 public:
  // Throws ConfigError (the configuration, a module) or std::runtime_error.
  explicit Session(const SessionOptions& options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Bench& bench() { return bench_; }
  Aircraft& aircraft() { return aircraft_; }
  Cockpit& cockpit() { return *cockpit_; }
  render::Renderer& renderer() { return *renderer_; }
  ViewLog& log() { return log_; }
  const Recorder& recorder() const { return recorder_; }
  const SessionOptions& options() const { return options_; }

  // Views: 0 is the screen, then each virtual-cockpit section.
  std::size_t views() const { return 1 + vc_sections_.size(); }
  std::string view_name(std::size_t view) const;
  std::size_t view() const { return view_; }
  void set_view(std::size_t view);
  std::vector<PlacedWindow> placed();
  Size view_size();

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
  const CockpitGauge* pressed_gauge() const { return gesture_ ? gesture_->gauge : nullptr; }

  // What the keys and the inspector change; each is logged and recorded.
  // The number keys' windows: the numbered windows in file order.
  std::vector<uint32_t> window_keys() const;
  // False, with a note in the log, for a nomenu window the menu may not open.
  bool show_window(uint32_t id, bool shown, const std::string& why);
  bool toggle_window(uint32_t id, const std::string& why) { return show_window(id, !bench_.shown(id), why); }
  // As a flight script's set, pin and release.
  // Taken only as a script takes it: else returns why not (and notes it).
  std::string set_variable(uint32_t token, double value);
  void pin_variable(uint32_t token);
  void release_variable(uint32_t token);
  bool pinned(uint32_t token) const { return aircraft_.pinned(token); }
  std::string set_control(const std::string& name, double value);
  void set_lighting(render::Lighting lighting);
  void set_selection(int selection);
  void set_failure(uint32_t key, bool failed);
  void note(const std::string& text) { log_.note(text, updates_); }

  // Every host variable the loaded gauges read: their elements' sources and
  // what they have looked up so far.
  std::vector<uint32_t> variables_read() const;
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

  // Each sound a module played: its path as given and the file it names in
  // the simulator folder, when there is one.
  std::function<void(const std::string& path, const std::optional<std::filesystem::path>& file)> on_sound;

 private:
  struct Gesture {
    CockpitGauge* gauge;
    PlacedWindow placed;
    std::size_t area;
    bool repeats, drags;
    PIXPOINT point;
    long ticks = 0;
  };
  void drain();
  void print(const Findings& findings);
  // Prints them (unless told not to) and stops on an error among them.
  void report(const Findings& findings, bool print_them = true);
  void press_now(Gesture& g);
  std::string point_text(const Gesture& g) const;
  std::string window_word(const CockpitWindow& w) const;
  // Why a flight script would refuse the line (noted in the log), or "".
  std::string refused(const std::string& line);
  void make_renderer();
  void rebuild_windows();
  std::optional<std::filesystem::path> sound_file(const std::string& path) const;

  SessionOptions options_;
  Bench bench_;
  Aircraft aircraft_;
  ModuleCopies copies_;
  std::vector<ModuleSlot> slots_;
  std::unique_ptr<Cockpit> cockpit_;
  // Every window's gauges as the configuration places them, for placing a
  // reloaded module's gauges again in their places.
  std::vector<std::vector<CockpitGauge>> layout_;
  std::unique_ptr<render::BitmapStore> bitmaps_;
  std::unique_ptr<render::Renderer> renderer_;
  std::vector<std::size_t> vc_sections_;  // cockpit window indices
  std::size_t view_ = 0;
  ViewLog log_;
  Recorder recorder_;
  std::optional<Gesture> gesture_;
  long updates_ = 0;
  std::set<uint32_t> events_sent_;
  std::set<std::string> sounds_played_;
  bool replay_differs_ = false;  // something fly cannot do was done
};

}  // namespace bench::view
