// Flight scripts: a timeline of settings, clicks, holds, drags, waits and
// snapshots run against a cockpit and the simulated aircraft. A script is
// read whole and every line checked before the first update; then it flies.
// One command a line; '#' starts a comment; "…" quotes a text. Every update
// is one step of the aircraft and one update of every gauge in a shown
// window. The commands, with the names and numbers they take, are listed in
// flight_commands.cpp and in docs/flight-scripts.md.
//
// How a program flies a script:
//
//   Flight flight(cockpit, aircraft, camera, sim_dir, out_dir, &std::cout);
//   flight.trace_switch = …;       // before load(), if `trace` may be used
//   flight.load(script);           // ScriptError: every fault, file:line each
//   flight.check_outputs();        // OutputError: --out unusable
//   flight.fly();                  // FlightError, OutputError
//   flight.write_contact_sheet(title);
//   exit code: flight.result().exit_code(); 2 for any FlightError
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/sim/aircraft.h"
#include "bench/sim/camera.h"
#include "bench/sim/cockpit.h"

namespace bench::sim {

// Exit codes of a flown script.
enum : int { FLIGHT_OK = 0, FLIGHT_EXPECTATION_FAILED = 1, FLIGHT_BAD_INPUT = 2 };

// A script that cannot fly on: "<file>:<line>: <fault>". Bad input (exit 2).
class FlightError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Every fault load() found, one "<file>:<line>: <fault>" each; what() holds
// them all, one a line.
class ScriptError : public FlightError {
 public:
  explicit ScriptError(std::vector<std::string> faults);
  const std::vector<std::string>& faults() const { return faults_; }

 private:
  std::vector<std::string> faults_;
};

// A picture or file the flight could not write: "cannot write <path>: <why>".
class OutputError : public FlightError {
 public:
  using FlightError::FlightError;
};

struct FlightResult {
  std::vector<Snapshot> snapshots;
  // What the modules did, tallied from the bench's log.
  long key_events = 0, window_toggles = 0;
  std::map<std::string, long> sounds;  // path -> times played
  std::vector<std::string> failures;  // expectations that did not hold
  std::filesystem::path contact_sheet;  // empty when no snapshot was taken
  long updates = 0;

  int exit_code() const { return failures.empty() ? FLIGHT_OK : FLIGHT_EXPECTATION_FAILED; }
};

namespace script {
struct Command;
}

// What the commands of a flight act on while it flies.
struct FlightState {
  host::Bench& bench;
  Cockpit& cockpit;
  Aircraft& aircraft;
  Camera& camera;
  std::filesystem::path sim_dir, out_dir;
  std::ostream* log = nullptr;
  const std::function<void(bool on)>* trace_switch = nullptr;
  FlightResult result;
  std::set<uint32_t> events_since_snapshot;

  double seconds() const;
};

class Flight {
 public:
  // The longest a single run, hold or run-until may take, in simulated time.
  static constexpr double LONGEST_RUN_SECONDS = 24 * 3600.0;
  // How long run until waits without a max.
  static constexpr double DEFAULT_UNTIL_SECONDS = 6 * 3600.0;

  // Files named by `file` lines go under `sim_dir`; pictures into `out_dir`.
  Flight(Cockpit& cockpit, Aircraft& aircraft, Camera& camera, std::filesystem::path sim_dir,
         std::filesystem::path out_dir, std::ostream* log = nullptr);
  ~Flight();
  Flight(const Flight&) = delete;
  Flight& operator=(const Flight&) = delete;

  // Switches the trace on and off for `trace on|off`; a script that uses
  // trace is refused while this is empty.
  std::function<void(bool on)> trace_switch;

  // Reads and checks a whole script; throws ScriptError naming every faulty
  // line, or FlightError when the file cannot be read. Nothing runs.
  void load(const std::filesystem::path& script);
  // The text of the script's first comment line that has any ("" if
  // none), for a title.
  const std::string& first_comment() const { return first_comment_; }
  // The most updates the loaded script can take.
  long planned_updates() const { return planned_updates_; }
  // Checks that the simulator folder is a folder, that --out is one or can
  // be made one (made now if the script takes pictures) and that the
  // contact sheet of its snapshots can be made; throws OutputError.
  void check_outputs() const;
  // Flies the loaded script; throws FlightError for a fault only flying
  // finds (a gauge whose window is hidden) and OutputError.
  const FlightResult& fly();
  // load, check_outputs and fly.
  const FlightResult& run(const std::filesystem::path& script);

  // Checks and runs one line (for tests); `where` names it in errors.
  void command(const std::string& line, const std::string& where);
  // Updates in simulated time.
  void advance(long updates);
  // Writes the contact sheet of the snapshots taken so far; with none,
  // writes nothing and returns an empty path. Throws OutputError.
  std::filesystem::path write_contact_sheet(const std::string& title);

  const FlightResult& result() const { return state_.result; }

 private:
  FlightState state_;
  std::vector<script::Command> commands_;
  std::string first_comment_;
  long planned_updates_ = 0;
  std::size_t planned_snapshots_ = 0;
  bool takes_pictures_ = false;
};

// Why a flight script would refuse `line` against this cockpit (its fault,
// without a place), or "" when it takes it. What the viewer records is
// held to this, so that every recording replays.
std::string script_refusal(Cockpit& cockpit, const std::string& line);

}  // namespace bench::sim
