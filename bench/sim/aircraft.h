// A small simulated aircraft for the bench: it answers the key events the
// gauges send and drives the host variables they read, so that clicks on the
// panel have visible effects. Which event does what, and what each variable
// holds, is this stand-in's choice (see events() and variables()); the
// modules only rely on the host carrying the events out.
#pragma once

#include <cfloat>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bench/host/bench.h"

namespace bench::sim {

// Names are as scripts and options write them: lower case, words joined
// by '_', each name once.
struct EventDoc {
  uint32_t id;
  const char* name;
  const char* effect;
};

// The values a variable the aircraft keeps may be set to.
struct ValueRange {
  double min = -DBL_MAX, max = DBL_MAX;
  bool whole = false;
};

// How a variable's raw value reads for a person, shown beside it.
enum class Reading { plain, bcd_frequency, oil_fahrenheit, oil_psi, radians };

struct VariableDoc {
  uint32_t token;
  const char* name;
  const char* meaning;
  ValueRange range = {};
  // Worked out afresh from the aircraft's state at every step: setting it
  // would not last, only pinning it does.
  bool computed = false;
  Reading reading = Reading::plain;
  // A gauge reads it but the aircraft keeps nothing behind it: it stays
  // what a script or option sets.
  bool unused = false;
};

struct FailureDoc {
  uint32_t key;
  const char* name;
  const char* meaning;
};

struct Control {
  const char* name;
  const char* meaning;
  ValueRange range = {};
};

class Aircraft {
 public:
  // Seconds of simulated time per update; the simulator updates gauges at
  // about 18 frames per second.
  static constexpr double UPDATE_SECONDS = 1.0 / 18.0;

  // Cold and dark on the ramp; takes the bench's key events.
  explicit Aircraft(host::Bench& bench);
  ~Aircraft();
  Aircraft(const Aircraft&) = delete;
  Aircraft& operator=(const Aircraft&) = delete;

  host::Bench& bench() const { return bench_; }

  // Advances the simulation and writes every host variable it drives.
  void step(double seconds = UPDATE_SECONDS);
  void key_event(uint32_t id, uint32_t value);

  // The pilot's controls that no gauge sends (throttle and the like).
  // Returns false for an unknown name.
  bool set_control(const std::string& name, double value);
  double control(const std::string& name) const;
  // Sets the aircraft's own state behind a variable it keeps (not a
  // computed one), as its controls or events would, and publishes it; the
  // value is limited to the variable's range. False for any other token.
  bool set_variable(uint32_t token, double value);
  // A host variable the aircraft no longer writes (a scripted setting), or
  // writes again.
  void pin(uint32_t token) { pinned_.insert(token); }
  void release(uint32_t token) { pinned_.erase(token); }
  bool pinned(uint32_t token) const { return pinned_.contains(token); }

  static const std::vector<EventDoc>& events();
  static const std::vector<VariableDoc>& variables();
  static const std::vector<FailureDoc>& failures();
  static const std::vector<Control>& controls();
  // By name in the tables above, or by number (decimal or 0x hexadecimal,
  // within 32 bits); nullopt for anything else.
  static std::optional<uint32_t> token(const std::string& name_or_number);
  static std::optional<uint32_t> event(const std::string& name_or_number);
  static std::optional<uint32_t> failure(const std::string& name_or_number);
  static const VariableDoc* variable(uint32_t token);
  // The names above, for suggestions.
  static std::vector<std::string> variable_names();
  static std::vector<std::string> event_names();
  static std::vector<std::string> failure_names();
  static const Control* control_doc(const std::string& name);

  struct State {
    // Controls.
    double throttle = 0;       // 0 … 1
    double target_climb = 0;   // feet per minute
    double target_heading = 0; // degrees
    double brakes = 1;         // parking brake on
    bool battery = true;       // the simulator's battery master: the bus
    double qnh = 29.92;        // the day's pressure, inHg
    double field_elevation = 480;
    // Switches and settings.
    bool fuel_pump = false, pitot_heat = false, avionics = false;
    bool lights[4] = {false, false, false, false};  // nav, beacon, taxi, landing
    bool heater = false;
    int key = 0;                 // 0 off, 1 right, 2 left, 3 both, 4 start
    double since_start_event = 0;
    double mixture = 0;          // lever, 0 … 16384
    int primer_strokes = 0;
    double altimeter_setting = 29.92;
    uint32_t nav_bcd = 0x1330;   // 113.30
    double obs = 0;
    double com_mhz = 121.0;
    bool nav_ident = false, dme_ident = false;
    // Engine and systems.
    bool running = false;
    double cranking = 0;         // seconds the starter has turned
    double rpm = 0;
    double oil_temp = 59;        // °F
    double oil_pressure = 0;     // psi
    double volts = 0, amps = 0;
    double charge_deficit = 0;   // amp-hours the battery lost to the starter
    double fuel[2] = {15.5, 15.5};  // left, right, US gallons
    // Flight.
    bool on_ground = true;
    double airspeed = 0, vertical_speed = 0, altitude = 480, heading = 0, pitch = 0;
    double bank = 0;             // degrees, right wing down positive
    double turn_rate = 0;        // degrees per second, right positive
    double slip = 0;             // the ball, degrees off centre, right positive
    double east_nm = 0, north_nm = 0;
    double at_rest = 0;          // seconds standing still on the ground
  };
  const State& state() const { return s_; }
  State& state() { return s_; }

  // Everything the aircraft carries from one step to the next, pins
  // included, to go back to a moment of a flight.
  struct Saved {
    State state;
    std::set<uint32_t> pinned;
    double deviation = 0;
    int to_from = 0;
  };
  Saved save() const { return {s_, pinned_, deviation_, to_from_}; }
  void restore(const Saved& saved) {
    s_ = saved.state;
    pinned_ = saved.pinned;
    deviation_ = saved.deviation;
    to_from_ = saved.to_from;
  }

 private:
  void publish();
  void write(uint32_t token, double value);
  void engine(double dt);
  void electrics(double dt);
  void flight(double dt);
  void navigation();
  void power_failures();
  void attitude(double turn_rate, double dt);

  host::Bench& bench_;
  State s_;
  std::set<uint32_t> pinned_;
  double deviation_ = 0;
  int to_from_ = 0;
};

}  // namespace bench::sim
