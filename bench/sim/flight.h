// Flight scripts: a timeline of settings, clicks, holds, drags, waits and
// snapshots run against a cockpit and the simulated aircraft. One command a
// line; '#' starts a comment; "…" quotes a text. Every update is one step of
// the aircraft and one update of every gauge in a shown window.
//
//   lighting day|dusk|night         the panel lighting from now on
//   select N                        the host's tuning selection (0: none)
//   set VARIABLE VALUE              a host variable, by token or name; the
//                                   aircraft stops writing it
//   release VARIABLE                the aircraft writes it again
//   control NAME VALUE              throttle, climb, heading, brakes, qnh,
//                                   field_elevation
//   click GAUGE TARGET [in WINDOW]  TARGET: a child-area number (1 is the
//                                   gauge's first child area) or x,y in the
//                                   gauge's own pixels
//   hold GAUGE TARGET TIME [in WINDOW]   pressed for TIME; an area that
//                                   repeats is called again every update
//   drag GAUGE x,y x,y … [in WINDOW]     pressed at the first point, then one
//                                   point per update
//   run TIME                        TIME: 12 (updates), 2.5s, 3m, 1.5h
//   run until CONDITION [max TIME]  updates until an expectation holds
//                                   (at most 6h unless told)
//   window ID show|hide|toggle      as from the simulator's menu
//   file PATH TEXT                  writes a file under the simulator folder
//   snapshot NAME ["caption"] [window ID|vc SECTION]   a picture of the
//                                   screen (default) or of one window
//   expect VARIABLE OP VALUE        OP: < <= == >= > != ; a failed
//                                   expectation is reported at the end
//   expect window ID shown|hidden
//   expect sound TEXT               some sound so far had TEXT in its path
//   expect event ID                 the event was sent since the last snapshot
//   print "text"
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/sim/aircraft.h"
#include "bench/sim/camera.h"
#include "bench/sim/cockpit.h"

namespace bench {

// "<file>:<line>: <fault>".
class FlightError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct FlightResult {
  std::vector<Snapshot> snapshots;
  // What the modules did, tallied from the bench's log.
  long key_events = 0, window_toggles = 0;
  std::map<std::string, long> sounds;  // path -> times played
  std::vector<std::string> failures;  // expectations that did not hold
  std::filesystem::path contact_sheet;
  long updates = 0;
};

class Flight {
 public:
  // Files named by `file` lines go under `sim_dir`; pictures into `out_dir`.
  Flight(Cockpit& cockpit, Aircraft& aircraft, Camera& camera, std::filesystem::path sim_dir,
         std::filesystem::path out_dir, std::ostream* log = nullptr);

  // Runs a script; throws FlightError for a malformed line or one naming
  // something the cockpit does not have.
  FlightResult run(const std::filesystem::path& script);
  // Runs one line (for tests); `where` names it in errors.
  void command(const std::string& line, const std::string& where);
  // Updates in simulated time.
  void advance(long updates);
  // Writes the contact sheet of the snapshots taken so far.
  std::filesystem::path write_contact_sheet(const std::string& title);

  const FlightResult& result() const { return result_; }

 private:
  // Tallies the bench's log into the result and empties it.
  void drain();
  void snapshot(const std::string& name, const std::string& caption, const std::vector<std::string>& target,
                const std::string& where);

  Cockpit& cockpit_;
  Aircraft& aircraft_;
  Camera& camera_;
  std::filesystem::path sim_dir_, out_dir_;
  std::ostream* log_;
  FlightResult result_;
  std::set<uint32_t> events_since_snapshot_;
};

}  // namespace bench
