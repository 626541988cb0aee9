// Conditions of expect and run until: checked when the script is read,
// tested while it flies.
#include "bench/host/numbers.h"
#include "bench/host/text.h"
#include "bench/sim/flight_commands.h"
#include "bench/sim/variable_values.h"

namespace bench::sim::script {

namespace {

// The only operators condition() lets through, which is what compare() depends on.
const std::vector<std::string> OPERATORS = {"<", "<=", "==", ">=", ">", "!="};

}  // namespace

// Compares exactly, with no tolerance, so "==" on a fractional value needs the very same double.
bool compare(double actual, const std::string& op, double want) {
  if (op == "<") return actual < want;
  if (op == "<=") return actual <= want;
  if (op == "==") return actual == want;
  if (op == ">=") return actual >= want;
  if (op == ">") return actual > want;
  // "!=" has no test of its own: it is what remains once the other five are ruled out, so an
  // operator added to the list needs its own line above this one.
  return actual != want;
}

// Splits at the first dot and turns the script's count from 1 into an index from 0: "G.3" is gauge
// G, index 2. The upper bound comes from the placed gauge, so check() and run_print can use the
// index directly.
ElementRef element_ref(const Line& line, const std::string& text) {
  const auto dot = text.find('.');
  // Stands in for the trailing words of a click. Being empty, it names no window, so the gauge is
  // looked for in all of them.
  std::vector<std::string> none;
  const auto [ref, placed] = gauge_ref(line, text.substr(0, dot), none);
  const std::size_t count = placed->gauge->elements().size();
  try {
    const int64_t n = host::parse_integer(text.substr(dot + 1), "", 1, static_cast<int64_t>(count));
    return {ref, static_cast<std::size_t>(n) - 1};
  } catch (const host::NumberError&) {
    line.fail(host::strprintf("no element %s: gauge %s has elements 1 to %zu", text.c_str(), ref.name.c_str(), count));
  }
}

// The first word picks the kind, so window, sound and event are read as keywords before any
// variable of that name. Each kind fills only its own fields, and check() reads no others.
Condition condition(const Line& line, const std::vector<std::string>& c) {
  Condition out;
  if (c.empty())
    line.fail("expected a condition: VARIABLE|GAUGE.N OP VALUE, window ID shown|hidden, sound TEXT or event NAME|ID");
  out.left = c[0];
  out.right = c.back();
  if (c[0] == "window") {
    if (c.size() != 3) line.fail("expected window ID shown|hidden");
    // Called only for the fault it raises on an unknown window; the result is not needed.
    line.window(c[1]);
    if (c[2] != "shown" && c[2] != "hidden") line.fail("expected shown or hidden, not \"" + c[2] + "\"");
    out.kind = Condition::Kind::window;
    out.window = c[1];
    out.shown = c[2] == "shown";
    return out;
  }
  if (c[0] == "sound") {
    if (c.size() != 2) line.fail("expected sound TEXT");
    out.kind = Condition::Kind::sound;
    out.sound = c[1];
    return out;
  }
  if (c[0] == "event") {
    if (c.size() != 2) line.fail("expected event NAME|ID");
    out.kind = Condition::Kind::event;
    out.id = line.event(c[1]);
    return out;
  }
  if (c.size() != 3) line.fail("expected VARIABLE|GAUGE.N OP VALUE");
  if (c[0].find('.') != std::string::npos) {
    const ElementRef ref = element_ref(line, c[0]);
    out.kind = Condition::Kind::element;
    out.gauge = ref.gauge;
    out.element = ref.element;
  } else {
    out.kind = Condition::Kind::variable;
    out.id = line.variable(c[0]);
  }
  bool known = false;
  for (const auto& op : OPERATORS) known = known || op == c[1];
  if (!known) line.fail("expected one of < <= == >= > != , not \"" + c[1] + "\"");
  out.op = c[1];
  // A variable's value may be written in any form its token allows, while an element is compared
  // with a plain number.
  out.value = out.kind == Condition::Kind::variable ? line.value(out.id, c[2]) : line.number(c[2]);
  return out;
}

// Draining first brings the tallies up to this moment; without it a sound or event from the latest
// update would be missed.
std::string check(FlightState& state, const Condition& c, const std::string& where) {
  drain(state);
  switch (c.kind) {
    case Condition::Kind::window: {
      const CockpitWindow* w = state.cockpit.window(c.window);
      // A window that cannot be found counts as hidden, so "hidden" holds for it.
      const bool shown = w != nullptr && state.cockpit.shown(*w);
      return shown == c.shown ? "" : "window " + c.window + " is not " + (c.shown ? "shown" : "hidden");
    }
    case Condition::Kind::sound:
      // Any part of a path will do, and a sound counts however long ago it was tallied. Events
      // differ: a snapshot clears them.
      for (const auto& [path, times] : state.result.sounds)
        if (path.find(c.sound) != std::string::npos) return "";
      return "no sound with \"" + c.sound + "\" in its path was played";
    case Condition::Kind::event:
      return state.events_since_snapshot.contains(c.id)
                 ? ""
                 : "event " + c.right + " was not sent since the last snapshot";
    case Condition::Kind::element:
    case Condition::Kind::variable: {
      const double actual = c.kind == Condition::Kind::variable
                                ? state.bench.get(c.id)
                                : find_gauge(state, c.gauge, where).gauge->elements().at(c.element).value;
      // The message below quotes the wanted value as the script wrote it and formats only the
      // actual one.
      if (compare(actual, c.op, c.value)) return "";
      const std::string shown = c.kind == Condition::Kind::variable ? value_text(c.id, actual) : host::number_text(actual);
      return c.left + " is " + shown + ", expected " + c.op + " " + c.right;
    }
  }
  return "";
}

}  // namespace bench::sim::script
