// The words of a script line and the readers every command shares: numbers,
// names of variables, events and failures, windows, gauges and targets.
#include <cmath>

#include "bench/host/numbers.h"
#include "bench/host/suggest.h"
#include "bench/host/text.h"
#include "bench/sim/flight_commands.h"
#include "bench/sim/variable_values.h"

namespace bench::sim::script {

// Scans from left to right, and only the start of a word decides what it is. A '#' inside quotes
// or within a word is ordinary text: from `print "a # b" # note` come the two words print and a #
// b.
std::vector<std::string> words(const std::string& line, const std::string& where) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      const auto end = line.find('"', i + 1);
      if (end == std::string::npos) throw FlightError(where + ": a quoted text has no closing quote");
      // The quotes are dropped, so later code cannot tell a quoted word from a bare one. An empty
      // pair of quotes gives an empty word, which still counts.
      out.push_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      // A bare word runs to the next blank, so a quote in the middle of it is kept as a character.
      auto end = line.find_first_of(" \t\r", i);
      if (end == std::string::npos) end = line.size();
      out.push_back(line.substr(i, end - i));
      i = end;
    }
  }
  return out;
}

void Line::fail(const std::string& fault) const { throw FlightError(where_ + ": " + fault); }

// Lets each parse function state the word counts it needs before it indexes the words.
void Line::expect(bool ok) const {
  if (!ok) fail("expected " + form_);
}

std::size_t Line::choice(std::size_t i, const std::vector<std::string>& choices) const {
  for (std::size_t c = 0; c < choices.size(); ++c)
    if (words_.at(i) == choices[c]) return c;
  std::string list;
  // Joins the choices as prose: two give "on or off", three give "show, hide or toggle".
  for (std::size_t c = 0; c < choices.size(); ++c)
    list += (c == 0 ? "" : c + 1 == choices.size() ? " or " : ", ") + choices[c];
  fail("expected " + list + ", not \"" + words_.at(i) + "\"");
}

// The place and label go into the parser, which puts them in its message. The text is therefore
// passed on as it is, and only the exception's type changes.
double Line::number(const std::string& text, double min, double max, const std::string& label) const {
  try {
    return host::parse_number(text, label.empty() ? where_ : where_ + ": " + label, min, max);
  } catch (const host::NumberError& e) {
    throw FlightError(e.what());
  }
}

int64_t Line::integer(const std::string& text, int64_t min, int64_t max, const std::string& label) const {
  try {
    return host::parse_integer(text, label.empty() ? where_ : where_ + ": " + label, min, max);
  } catch (const host::NumberError& e) {
    throw FlightError(e.what());
  }
}

// Reads the value in the forms of its token first, then applies the range, so the limits hold for
// the converted number and not for the text. With no entry given, any readable value passes.
double Line::value(uint32_t token, const std::string& text, const VariableDoc* doc) const {
  const std::string where = doc == nullptr ? where_ : where_ + ": " + doc->name;
  try {
    const double v = read_variable_value(token, text, where);
    if (doc == nullptr) return v;
    const ValueRange& r = doc->range;
    // Comparing with the truncated value finds a fraction of either sign: 2.5 and -2.5 fail, 2.0
    // passes.
    if (r.whole && v != std::trunc(v)) fail(std::string(doc->name) + ": \"" + text + "\" is not a whole number");
    if (v < r.min || v > r.max)
      fail(std::string(doc->name) + ": \"" + text + "\" is out of range (" +
           (r.whole ? "a whole number " : "") + host::number_text(r.min) + " to " + host::number_text(r.max) + ")");
    return v;
  } catch (const host::NumberError& e) {
    throw FlightError(e.what());
  }
}

// Converts a time into a count of updates, with the aircraft's update length as the step and the
// longest run as the limit.
long Line::duration(const std::string& text) const {
  try {
    return host::parse_duration(text, where_, Aircraft::UPDATE_SECONDS, Flight::LONGEST_RUN_SECONDS);
  } catch (const host::NumberError& e) {
    throw FlightError(e.what());
  }
}

uint32_t Line::variable(const std::string& text) const {
  const auto token = Aircraft::token(text);
  if (!token)
    fail("\"" + text + "\" is neither a variable name nor a token number" + host::did_you_mean(text, Aircraft::variable_names()) +
         " (gauge-bench aircraft lists them)");
  return *token;
}

uint32_t Line::event(const std::string& text) const {
  const auto id = Aircraft::event(text);
  if (!id)
    fail("\"" + text + "\" is neither an event name nor an event number" + host::did_you_mean(text, Aircraft::event_names()) +
         " (gauge-bench aircraft lists them)");
  return *id;
}

// Two separate faults: a name the aircraft does not know, and a known key that no gauge on this
// panel carries. The second would otherwise fly without any gauge reacting to it.
uint32_t Line::failure(const std::string& text) const {
  const auto key = Aircraft::failure(text);
  if (!key)
    fail("\"" + text + "\" is neither a failure name nor a failure key" + host::did_you_mean(text, Aircraft::failure_names()) +
         " (gauge-bench aircraft lists them)");
  if (!checking_.failure_keys.contains(*key)) {
    std::string keys;
    // The keys come from a set, so the message lists them in ascending order and without repeats.
    for (const uint32_t k : checking_.failure_keys) keys += (keys.empty() ? "" : ", ") + std::to_string(k);
    fail(host::strprintf("no gauge of the panel carries failure key %u (they carry %s)", *key,
                   keys.empty() ? "none" : keys.c_str()));
  }
  return *key;
}

CockpitWindow& Line::window(const std::string& text) const {
  CockpitWindow* w = checking_.cockpit.window(text);
  if (w == nullptr) fail("the panel has no window \"" + text + "\"");
  return *w;
}

// Gathers the keys once for the whole panel, whether a window is shown or not. Elements without a
// record or a failure list are passed over, and a key that several gauges carry is kept once.
std::set<uint32_t> failure_keys(const Cockpit& cockpit) {
  std::set<uint32_t> keys;
  for (const auto& w : cockpit.windows())
    for (const auto& g : w.gauges)
      for (const auto& e : g.gauge->elements())
        if (e.record != nullptr && e.record->failures != nullptr)
          for (const FAILURE_RECORD* f = e.record->failures; f->key != 0; ++f) keys.insert(f->key);
  return keys;
}

namespace {

// Returns a pointer into the window's own list, or null. If a window holds two gauges of one name,
// the first is taken.
CockpitGauge* in_window(CockpitWindow& w, const std::string& name) {
  for (auto& g : w.gauges)
    if (g.gauge->name() == name) return &g;
  return nullptr;
}

}  // namespace

// Changes the caller's words: a trailing "in WINDOW" is removed, so what stays belongs to the
// command. Windows that are hidden now are searched too, because the script may open them before
// the gauge is needed.
std::pair<GaugeRef, const CockpitGauge*> gauge_ref(const Line& line, const std::string& name,
                                                   std::vector<std::string>& words) {
  GaugeRef ref{.name = name, .window = ""};
  // Needs both words, and looks only at the end of the line, so an "in" elsewhere is left for the
  // caller to judge.
  if (words.size() >= 2 && words[words.size() - 2] == "in") {
    ref.window = words.back();
    CockpitWindow& w = line.window(ref.window);
    words.resize(words.size() - 2);
    const CockpitGauge* g = in_window(w, name);
    if (g == nullptr) line.fail("window " + ref.window + " holds no gauge \"" + name + "\"");
    return {ref, g};
  }
  // The first placement found serves only for checking. The reference keeps its window empty, and
  // find_gauge may settle on another placement in flight.
  for (auto& w : line.checking().cockpit.windows())
    if (const CockpitGauge* g = in_window(w, name)) return {ref, g};
  std::vector<std::string> names;
  for (const auto& w : line.checking().cockpit.windows())
    for (const auto& g : w.gauges) names.push_back(g.gauge->name());
  line.fail("no window of the panel holds a gauge \"" + name + "\"" + host::did_you_mean(name, names));
}

// Follows the same reference as gauge_ref but accepts only windows that are shown at this moment.
// A named window never falls back to another one that holds the same gauge.
CockpitGauge& find_gauge(FlightState& state, const GaugeRef& ref, const std::string& where) {
  if (!ref.window.empty()) {
    CockpitWindow* w = state.cockpit.window(ref.window);
    if (w == nullptr || !state.cockpit.shown(*w)) throw FlightError(where + ": window " + ref.window + " is not shown");
    if (CockpitGauge* g = in_window(*w, ref.name)) return *g;
  } else {
    for (auto& w : state.cockpit.windows())
      if (state.cockpit.shown(w))
        for (auto& g : w.gauges)
          if (g.gauge->name() == ref.name) return g;
  }
  throw FlightError(where + ": no shown window holds a gauge \"" + ref.name + "\"");
}

// A comma makes the word a point, anything else an area number. Points are checked in the gauge's
// own pixels, which is how the script's writer sees them.
Target target(const Line& line, const CockpitGauge& placed, const std::string& text, bool anywhere) {
  const host::Gauge& gauge = *placed.gauge;
  Target t;
  if (const auto comma = text.find(','); comma != std::string::npos) {
    t.x = line.number(text.substr(0, comma));
    t.y = line.number(text.substr(comma + 1));
    // A gauge without a pixel size of its own is measured by the size at which it is placed.
    const host::Size pixel = gauge.pixel_size().value_or(gauge.placed_size());
    // The far edges are excluded: on a gauge 100 pixels wide, x may be 0 up to but not including
    // 100.
    if (t.x < 0 || t.y < 0 || t.x >= pixel.w || t.y >= pixel.h)
      line.fail(host::strprintf("%s is outside gauge %s, which is %dx%d pixels", text.c_str(), gauge.name().c_str(), pixel.w,
                          pixel.h));
    // Uses the same locate() as the run functions, so the scaling and the hit test here match
    // those in flight.
    if (!anywhere && !locate(gauge, t).first)
      line.fail(host::strprintf("%s on gauge %s is on none of its %zu child areas", text.c_str(), gauge.name().c_str(),
                          gauge.areas().size()));
    return t;
  }
  const std::size_t count = gauge.areas().size();
  if (count == 0) line.fail("gauge " + gauge.name() + " has no child areas to click");
  try {
    // The script counts areas from 1 and the index from 0, so "1" becomes 0. The range keeps the
    // subtraction from going below zero.
    t.area = static_cast<std::size_t>(host::parse_integer(text, "", 1, static_cast<int64_t>(count))) - 1;
  } catch (const host::NumberError&) {
    line.fail(host::strprintf("gauge %s has child areas 1 to %zu, not %s", gauge.name().c_str(), count, text.c_str()));
  }
  return t;
}

// For an area number the point is the middle of its box, by whole-number division: x 10 and width
// 5 give 12. The area is returned as given and not tested again, so an area lying over that middle
// does not take its place.
std::pair<std::optional<std::size_t>, PIXPOINT> locate(const host::Gauge& gauge, const Target& t) {
  if (t.area) {
    const host::Box& b = gauge.areas().at(*t.area).box;
    return {t.area, PIXPOINT{b.x + b.w / 2, b.y + b.h / 2}};
  }
  const host::Size placed = gauge.placed_size();
  // The point is scaled by the ratio of the two sizes: on a gauge 200 pixels wide but placed at
  // 100, x 50 becomes 25. Without a pixel size the ratio is 1. The lower bound of 1 on the divisor
  // keeps an empty size from dividing by zero.
  const host::Size pixel = gauge.pixel_size().value_or(placed);
  // Points were checked to lie inside the gauge, so these fit.
  const PIXPOINT p{static_cast<int32_t>(std::lround(t.x * placed.w / std::max(pixel.w, 1))),
                   static_cast<int32_t>(std::lround(t.y * placed.h / std::max(pixel.h, 1)))};
  // The hit test is made in placed units, on the rounded point that the press will also use.
  return {gauge.area_at(p.x, p.y), p};
}

}  // namespace bench::sim::script
