/*
 * Turns a script's text into checked commands and runs them in order against one shared
 * FlightState. Loading parses the whole script first and replaces the held commands only when no
 * line is at fault; it also totals the updates and snapshots that the output check relies on, so
 * load comes before check_outputs and fly. Simulated time moves in script::advance, which steps
 * the aircraft, updates the cockpit and drains the bench's log into the result's tallies.
 */
#include "bench/sim/flight.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <sstream>

#include "bench/host/text.h"
#include "bench/sim/flight_commands.h"

namespace bench::sim {

namespace {

std::string one_a_line(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += (out.empty() ? "" : "\n") + l;
  return out;
}

// The text of a comment line, or nullopt for any other line.
std::optional<std::string> comment_of(const std::string& line) {
  // For "  ## Night flight" this gives "Night flight". A line of bare '#' gives an empty string,
  // not nullopt, so load can pass over it and keep looking for a title.
  const auto first = line.find_first_not_of(" \t");
  if (first == std::string::npos || line[first] != '#') return std::nullopt;
  const auto text = line.find_first_not_of(" \t#", first);
  if (text == std::string::npos) return std::string();
  return line.substr(text, line.find_last_not_of(" \t\r") + 1 - text);
}

}  // namespace

// The base class is initialised before the member, so the faults are joined for what() before they
// are moved away.
ScriptError::ScriptError(std::vector<std::string> faults)
    : FlightError(one_a_line(faults)), faults_(std::move(faults)) {}

// Derived from the whole count of updates, so rounding errors do not add up over a long flight.
double FlightState::seconds() const { return static_cast<double>(result.updates) * Aircraft::UPDATE_SECONDS; }

namespace script {

// Clearing the log at the end is what keeps an entry from being counted twice by the next drain.
void drain(FlightState& s) {
  for (const host::LogEntry& e : s.bench.log()) {
    switch (e.kind) {
      case host::LogEntry::Kind::key_event:
        ++s.result.key_events;
        s.events_since_snapshot.insert(e.id);
        break;
      case host::LogEntry::Kind::window_toggle:
        ++s.result.window_toggles;
        break;
      case host::LogEntry::Kind::sound:
        // The count goes up even without a log stream, because it is tested first. The old value
        // decides the message: the first play sees 0 and writes a line, the second sees 1 and
        // stays quiet.
        if (s.result.sounds[e.text]++ == 0 && s.log != nullptr) {
          // Windows resolves the path from the simulator's folder.
          std::string relative = e.text;
          std::replace(relative.begin(), relative.end(), '\\', '/');
          const std::filesystem::path path = relative;
          // Joining an absolute path to sim_dir would drop sim_dir, and ".." could climb out of
          // it, so neither kind is looked up.
          bool plain = !path.empty() && path.is_relative();
          for (const auto& part : path) plain = plain && part != "..";
          std::error_code ec;
          const bool found = plain && std::filesystem::is_regular_file(s.sim_dir / path, ec);
          *s.log << host::format_time(s.seconds()) << "  sound " << e.text
                 << (found ? "" : " (no such file: Windows would play its default sound)") << "\n";
        }
        break;
      default:
        break;
    }
  }
  s.bench.clear_log();
}

void advance(FlightState& s, long updates) {
  // What no gauge sends during the updates, the simulated world does.
  const host::Bench::Sending world(s.bench, "aircraft");
  for (long i = 0; i < updates; ++i) {
    s.aircraft.step();
    s.cockpit.update();
    // Counted before the drain, so a sound from the first update is logged at one UPDATE_SECONDS,
    // not at zero.
    ++s.result.updates;
    drain(s);
  }
}

}  // namespace script

// The state keeps references, so the cockpit, aircraft and camera must outlive the flight. It
// points at the trace_switch member itself, so a switch assigned after construction is still seen.
Flight::Flight(Cockpit& cockpit, Aircraft& aircraft, Camera& camera, std::filesystem::path sim_dir,
               std::filesystem::path out_dir, std::ostream* log)
    : state_{.bench = aircraft.bench(),
             .cockpit = cockpit,
             .aircraft = aircraft,
             .camera = camera,
             .sim_dir = std::move(sim_dir),
             .out_dir = std::move(out_dir),
             .log = log,
             .trace_switch = &trace_switch,
             .result = {},
             .events_since_snapshot = {}} {
  // The flight keeps tallies instead: a long flight would fill the log.
  state_.bench.log_element_lists = false;
}

// Defined here because destroying the vector of commands needs the complete Command type, which
// the header only declares.
Flight::~Flight() = default;

void Flight::load(const std::filesystem::path& script) {
  std::ifstream file(script, std::ios::binary);
  if (!file) throw FlightError(script.string() + ": cannot be read");
  std::ostringstream whole;
  whole << file.rdbuf();
  // Only a read error counts: an empty file sets the fail bit on `whole`, not on `file`, and loads
  // as a script without commands.
  if (file.bad()) throw FlightError(script.string() + ": cannot be read");
  // A picture or a program given as the script: one fault, not one for each
  // of its "lines".
  const std::string text = std::move(whole).str();
  if (const auto nul = text.find('\0'); nul != std::string::npos)
    throw FlightError(host::strprintf("%s:%ld: not a flight script: it holds binary data (a NUL byte)", script.string().c_str(),
                                1 + static_cast<long>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(nul), '\n'))));
  std::istringstream in(text);
  const script::Checking checking{.cockpit = state_.cockpit,
                                  .sim_dir = state_.sim_dir,
                                  .can_trace = static_cast<bool>(trace_switch),
                                  .failure_keys = script::failure_keys(state_.cockpit)};
  std::vector<script::Command> commands;
  std::vector<std::string> faults;
  std::string line, first_comment;
  bool commented = false;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!commented)
      if (auto c = comment_of(line); c && !c->empty()) {
        first_comment = *c;
        commented = true;
      }
    try {
      if (auto c = script::parse(line, host::strprintf("%s:%d", script.string().c_str(), number), checking))
        commands.push_back(std::move(*c));
    } catch (const FlightError& e) {
      // Parsing goes on after a fault, so one load reports them all.
      faults.push_back(e.what());
    }
  }
  if (!faults.empty()) throw ScriptError(std::move(faults));
  // No member changes before this point, so a load that throws leaves the earlier script in place.
  commands_ = std::move(commands);
  first_comment_ = std::move(first_comment);
  planned_updates_ = 0;
  takes_pictures_ = false;
  planned_snapshots_ = 0;
  for (const auto& c : commands_) {
    // Caps the total at LONG_MAX / 2 instead of overflowing: with 10 left below the cap, a command
    // of 100 updates adds 10.
    planned_updates_ += std::min(c.most_updates, LONG_MAX / 2 - planned_updates_);
    takes_pictures_ = takes_pictures_ || c.takes_picture;
    if (c.takes_picture) ++planned_snapshots_;
  }
}

void Flight::check_outputs() const {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(state_.sim_dir, ec))
    throw OutputError("the simulator folder " + state_.sim_dir.string() + " is not a folder");
  const fs::path& out = state_.out_dir;
  if (fs::exists(fs::status(out, ec))) {
    if (!fs::is_directory(out, ec))
      throw OutputError("cannot write pictures into " + out.string() + ": it is not a folder");
  } else {
    // Finds the nearest existing ancestor: for /a/b/c where only /a exists, it tries /a/b, then
    // stops at /a. The path is made absolute so that a bare name has a parent, and the
    // relative-path test ends the climb at the root.
    fs::path above = fs::absolute(out, ec).parent_path();
    while (!above.empty() && !fs::exists(above, ec) && above.has_relative_path()) above = above.parent_path();
    if (!fs::is_directory(above, ec))
      throw OutputError("cannot write pictures into " + out.string() + ": " + above.string() + " is not a folder");
  }
  if (!takes_pictures_) return;
  // Asked before the folder is made, so a refused contact sheet leaves no new folder behind.
  if (const std::string fault = state_.camera.contact_sheet_fault(planned_snapshots_); !fault.empty())
    throw OutputError("cannot write the contact sheet: " + fault);
  fs::create_directories(out, ec);
  if (ec) throw OutputError("cannot write pictures into " + out.string() + ": " + ec.message());
  // A folder made and removed again says whether files can be made there.
  const fs::path probe = out / ".gauge-bench-probe";
  if (fs::create_directory(probe, ec)) {
    fs::remove(probe, ec);
  } else if (ec) {
    throw OutputError("cannot write pictures into " + out.string() + ": " + ec.message());
  }
}

const FlightResult& Flight::fly() {
  for (const auto& c : commands_) c.run(state_);
  // Picks up entries logged after the last update's drain. Tallies add to the same result, so
  // flying again does not start from zero.
  script::drain(state_);
  return state_.result;
}

const FlightResult& Flight::run(const std::filesystem::path& script) {
  load(script);
  check_outputs();
  return fly();
}

void Flight::command(const std::string& line, const std::string& where) {
  const script::Checking checking{.cockpit = state_.cockpit,
                                  .sim_dir = state_.sim_dir,
                                  .can_trace = static_cast<bool>(trace_switch),
                                  .failure_keys = script::failure_keys(state_.cockpit)};
  // A faulty line throws before anything runs; a line that holds no command does nothing.
  if (auto c = script::parse(line, where, checking)) c->run(state_);
}

std::string script_refusal(Cockpit& cockpit, const std::string& line) {
  const script::Checking checking{
      .cockpit = cockpit, .sim_dir = {}, .can_trace = true, .failure_keys = script::failure_keys(cockpit)};
  const std::string where = "line";
  try {
    // Only parses, never runs, and with can_trace set a trace line is not refused for want of a
    // switch.
    script::parse(line, where, checking);
    return "";
  } catch (const FlightError& e) {
    const std::string what = e.what();
    // Cuts the place off again: "line: bad" loses its first 6 characters and becomes "bad".
    return what.starts_with(where + ": ") ? what.substr(where.size() + 2) : what;
  }
}

void Flight::advance(long updates) { script::advance(state_, updates); }

std::filesystem::path Flight::write_contact_sheet(const std::string& title) {
  namespace fs = std::filesystem;
  if (state_.result.snapshots.empty()) return {};
  const fs::path file = state_.out_dir / (std::string("contact-sheet") + state_.camera.extension());
  try {
    state_.result.contact_sheet = state_.camera.contact_sheet(state_.result.snapshots, title, file);
  } catch (const std::runtime_error& e) {
    // Rethrown as OutputError, so callers that catch FlightError also see a failure of the camera.
    throw OutputError(std::string("the contact sheet: ") + e.what());
  }
  return state_.result.contact_sheet;
}

}  // namespace bench::sim
