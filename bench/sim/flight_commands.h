// The pieces of a flight script between reading and flying: one line's
// words, checked against the panel and the aircraft into a command that
// only needs running. Used by flight.cpp; tests go through Flight.
#pragma once

#include <cfloat>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bench/sim/flight.h"

namespace bench::sim::script {

struct Command {
  std::string where;       // "<file>:<line>"
  long most_updates = 0;   // the longest it can run
  bool takes_picture = false;
  std::function<void(FlightState&)> run;
};

// What a script is checked against.
struct Checking {
  Cockpit& cockpit;
  std::filesystem::path sim_dir;
  bool can_trace = false;
  std::set<uint32_t> failure_keys;  // carried by the panel's gauges
};

// The failure keys the elements of every placed gauge carry.
std::set<uint32_t> failure_keys(const Cockpit& cockpit);

// A line's words: '#' starts a comment, "…" is one word. Throws FlightError.
std::vector<std::string> words(const std::string& line, const std::string& where);

// One line as a command; nullopt for a blank or comment line. Throws
// FlightError "<where>: <fault>".
std::optional<Command> parse(const std::string& line, const std::string& where, const Checking& checking);

// A line being checked: its words and where it is, with the readers every
// command shares. Each fault throws FlightError "<where>: <fault>".
class Line {
 public:
  Line(std::vector<std::string> words, std::string where, const Checking& checking, std::string form)
      : words_(std::move(words)), where_(std::move(where)), checking_(checking), form_(std::move(form)) {}

  const std::string& where() const { return where_; }
  const Checking& checking() const { return checking_; }
  std::size_t size() const { return words_.size(); }
  const std::string& operator[](std::size_t i) const { return words_.at(i); }
  const std::vector<std::string>& words() const { return words_; }

  [[noreturn]] void fail(const std::string& fault) const;
  // Fails with the command's form unless `ok`.
  void expect(bool ok) const;
  // One of `choices` (for "on|off" and the like), as its index.
  std::size_t choice(std::size_t i, const std::vector<std::string>& choices) const;

  // `label` names the value in a fault ("mixture").
  double number(const std::string& text, double min = -DBL_MAX, double max = DBL_MAX,
                const std::string& label = "") const;
  int64_t integer(const std::string& text, int64_t min, int64_t max, const std::string& label = "") const;
  long duration(const std::string& text) const;
  // A value of a host variable in any of its forms, within the range of
  // `doc` when given.
  double value(uint32_t token, const std::string& text, const VariableDoc* doc = nullptr) const;
  uint32_t variable(const std::string& text) const;
  uint32_t event(const std::string& text) const;
  uint32_t failure(const std::string& text) const;
  CockpitWindow& window(const std::string& text) const;

 private:
  std::vector<std::string> words_;
  std::string where_;
  const Checking& checking_;
  std::string form_;
};

// A gauge as a script names it: found at flight time in the shown windows,
// the main panel first, or in one window.
struct GaugeRef {
  std::string name;
  std::string window;  // "" for any shown one
};

// Takes a trailing "in WINDOW" off `words` and checks that the gauge is in
// that window or in some window; returns the gauge and one placement of it
// for checking targets.
std::pair<GaugeRef, const CockpitGauge*> gauge_ref(const Line& line, const std::string& name,
                                                   std::vector<std::string>& words);
// The placed gauge at flight time; throws FlightError when no shown window
// holds it.
CockpitGauge& find_gauge(FlightState& state, const GaugeRef& ref, const std::string& where);

// A click target: an area number (1 is the gauge's first child area) or a
// point in the gauge's own pixels.
struct Target {
  std::optional<std::size_t> area;  // index into the gauge's areas
  double x = 0, y = 0;              // gauge pixels, when area is empty
};
// Reads a target and checks it on `gauge`: a point inside the gauge, on an
// area unless `anywhere`.
Target target(const Line& line, const CockpitGauge& gauge, const std::string& text, bool anywhere = false);
// The area and point (placed units) of a target on a gauge at flight time;
// no area when a point hits none.
std::pair<std::optional<std::size_t>, PIXPOINT> locate(const host::Gauge& gauge, const Target& t);

// What expect and run until test.
// GAUGE.N: element N (from 1) of a gauge, checked against the panel.
struct ElementRef {
  GaugeRef gauge;
  std::size_t element = 0;  // index, from 0
};
ElementRef element_ref(const Line& line, const std::string& text);

struct Condition {
  enum class Kind { variable, element, window, sound, event } kind = Kind::variable;
  std::string left, right;  // the first and last words, for messages
  uint32_t id = 0;   // variable token, event id
  GaugeRef gauge;
  std::size_t element = 0;
  std::string window;
  bool shown = false;
  std::string op;
  double value = 0;
  std::string sound;
};
// The condition in `words` (those after expect or until).
Condition condition(const Line& line, const std::vector<std::string>& words);
// Whether `actual OP want` holds, OP one of the conditions' operators.
bool compare(double actual, const std::string& op, double want);
// "" when the condition holds, else why not.
std::string check(FlightState& state, const Condition& c, const std::string& where);

// One update after another, tallying the log.
void advance(FlightState& state, long updates);
// Tallies the bench's log into the result and empties it.
void drain(FlightState& state);

}  // namespace bench::sim::script
