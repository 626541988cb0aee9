// Every command of a flight script: a parse function that checks one line
// against the panel and the aircraft's tables, and a run function that does
// what the line says while the flight flies. The table at the end joins
// them to the command's name and form.
#include "bench/sim/flight_commands.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "bench/host/numbers.h"
#include "bench/host/paths.h"
#include "bench/host/suggest.h"
#include "bench/host/text.h"
#include "bench/sim/variable_values.h"

namespace bench::sim::script {

namespace {

using Where = std::string;

// A snapshot's name as part of a file name: letters, digits, '-', '_' and
// '.', not "." or "..", so that the picture stays in the output folder.
bool plain_name(const std::string& name) {
  // The length is tested before the characters because std::all_of is true for an empty range, so
  // an empty name has to be refused here. The two dot names consist of allowed characters and need
  // their own test too.
  constexpr std::size_t LONGEST = 100;
  if (name.empty() || name.size() > LONGEST || name == "." || name == "..") return false;
  // Plain range comparisons keep the answer independent of the locale. A path separator, a space
  // or any byte outside ASCII fails them.
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.';
  });
}

// Writes one log line that starts with the flight time, and does nothing when the flight has no
// log, so callers need not test for one.
void say(FlightState& s, const std::string& text) {
  if (s.log != nullptr) *s.log << host::format_time(s.seconds()) << "  " << text << "\n";
}

// Copies the words from index `first` on. The cap at the line's size keeps the start iterator
// valid on a short line: for "run until", after(l, 2) is an empty vector, and condition() then
// reports what is missing.
std::vector<std::string> after(const Line& l, std::size_t first) {
  return {l.words().begin() + static_cast<std::ptrdiff_t>(std::min(first, l.size())), l.words().end()};
}

// lighting day|dusk|night
struct Lighting {
  std::string name;
};
Lighting parse_lighting(const Line& l) {
  l.expect(l.size() == 2);
  if (l[1] != "day" && l[1] != "dusk" && l[1] != "night")
    l.fail("lighting must be day, dusk or night, not \"" + l[1] + "\"");
  return {l[1]};
}
// The camera may still refuse a name that parsing accepted. Its invalid_argument becomes a
// FlightError here, so the message carries the script's place like other faults.
void run_lighting(FlightState& s, const Lighting& a, const Where& where) {
  try {
    s.camera.set_lighting(a.name);
  } catch (const std::invalid_argument& e) {
    throw FlightError(where + ": " + e.what());
  }
}

// select N
struct Select {
  int selection;
};
Select parse_select(const Line& l) {
  l.expect(l.size() == 2);
  // The bounds 0 to INT32_MAX are what make the narrowing cast to int lossless.
  return {static_cast<int>(l.integer(l[1], 0, INT32_MAX, "a tuning selection"))};
}
void run_select(FlightState& s, const Select& a, const Where&) { s.camera.set_tuning_selection(a.selection); }

// set VARIABLE VALUE: the aircraft's own state where it keeps the variable.
struct Set {
  uint32_t token;
  double value;
  bool aircraft_state;
};
// Decides while reading where the value will go. A variable the aircraft has no entry for goes to
// the bench, a computed one is refused, and one marked unused is still held to its documented
// range but written to the bench only.
Set parse_set(const Line& l) {
  l.expect(l.size() == 3);
  const uint32_t token = l.variable(l[1]);
  const VariableDoc* doc = Aircraft::variable(token);
  // Without an entry there is no range to pass on, so the value is only read in the forms its
  // token allows.
  if (doc == nullptr) return {token, l.value(token, l[2]), false};
  if (doc->computed)
    l.fail(std::string(doc->name) + " is worked out by the aircraft at every step: pin it to hold a value");
  return {token, l.value(token, l[2], doc), !doc->unused};
}
// Relies on the order of the || operands. A variable outside the aircraft's state goes straight to
// the bench, and set_variable is not called. Otherwise the aircraft is asked first, and the bench
// is written as well if it declines or the variable is pinned.
void run_set(FlightState& s, const Set& a, const Where&) {
  // A pinned variable takes the value too: the script's latest word.
  if (!a.aircraft_state || !s.aircraft.set_variable(a.token, a.value) || s.aircraft.pinned(a.token))
    s.bench.set(a.token, a.value);
}

// pin VARIABLE [VALUE]
struct Pin {
  uint32_t token;
  std::optional<double> value;
};
// The value is read without the variable's entry, so neither the documented range nor the computed
// flag stops it. This is how a script holds a variable that `set` refuses.
Pin parse_pin(const Line& l) {
  l.expect(l.size() == 2 || l.size() == 3);
  const uint32_t token = l.variable(l[1]);
  return {token, l.size() == 3 ? std::optional(l.value(token, l[2])) : std::nullopt};
}
// The pin comes first and the value second. With no value given, only the pin is made and nothing
// is written to the bench here.
void run_pin(FlightState& s, const Pin& a, const Where&) {
  s.aircraft.pin(a.token);
  if (a.value) s.bench.set(a.token, *a.value);
}

// release VARIABLE
struct Release {
  uint32_t token;
};
Release parse_release(const Line& l) {
  l.expect(l.size() == 2);
  return {l.variable(l[1])};
}
void run_release(FlightState& s, const Release& a, const Where&) { s.aircraft.release(a.token); }

// control NAME VALUE
struct ControlSetting {
  std::string name;
  double value;
};
// Looks the control up by name and uses its documented range, so a value out of range is reported
// while the script is read and not in mid-flight.
ControlSetting parse_control(const Line& l) {
  l.expect(l.size() == 3);
  const auto* doc = Aircraft::control_doc(l[1]);
  if (doc == nullptr) {
    // Collects the names of the aircraft's controls for the message, separated by commas: the
    // separator is left out while the string is still empty.
    std::string names;
    for (const auto& c : Aircraft::controls()) names += std::string(names.empty() ? "" : ", ") + c.name;
    l.fail("the aircraft has no control \"" + l[1] + "\" (" + names + ")");
  }
  return {l[1], l.number(l[2], doc->range.min, doc->range.max, doc->name)};
}
void run_control(FlightState& s, const ControlSetting& a, const Where&) { s.aircraft.set_control(a.name, a.value); }

// click GAUGE TARGET [in WINDOW]
struct Click {
  GaugeRef gauge;
  Target target;
};
// gauge_ref takes a trailing "in WINDOW" off `rest`, so the word count can only be judged after
// it. For "click G 3 in W", `rest` goes from {3, in, W} to {3}; anything beyond one target then
// fails with the command's form.
Click parse_click(const Line& l) {
  l.expect(l.size() >= 3);
  auto rest = after(l, 2);
  const auto [ref, placed] = gauge_ref(l, l[1], rest);
  l.expect(rest.size() == 1);
  return {ref, target(l, *placed, rest[0])};
}
// The gauge is looked up again at flight time because windows open and close as the script runs,
// so the placement used for checking may not be on show now. The click itself lets no update pass.
void run_click(FlightState& s, const Click& a, const Where& where) {
  host::Gauge& g = *find_gauge(s, a.gauge, where).gauge;
  const auto [area, point] = locate(g, a.target);
  // An area number always yields an area; only a point can come back without one.
  if (!area) throw FlightError(where + ": the click on " + a.gauge.name + " hits no area");
  g.press(*area, point.x, point.y);
}

// hold GAUGE TARGET TIME [in WINDOW]
struct Hold {
  GaugeRef gauge;
  Target target;
  long updates;
};
// Works as parse_click does, but two words must remain once the window is taken off: the target
// and the time. The time is kept as a count of updates, which make() also copies into the
// command's most_updates.
Hold parse_hold(const Line& l) {
  l.expect(l.size() >= 4);
  auto rest = after(l, 2);
  const auto [ref, placed] = gauge_ref(l, l[1], rest);
  l.expect(rest.size() == 2);
  return {ref, target(l, *placed, rest[0]), l.duration(rest[1])};
}
// Presses once before any time passes, then advances one update at a time. The gauge and area
// found at the start serve for the whole hold; they are not looked up again if the panel changes
// meanwhile.
void run_hold(FlightState& s, const Hold& a, const Where& where) {
  host::Gauge& g = *find_gauge(s, a.gauge, where).gauge;
  const auto [area, point] = locate(g, a.target);
  if (!area) throw FlightError(where + ": the hold on " + a.gauge.name + " hits no area");
  g.press(*area, point.x, point.y);
  // An area that repeats is called again every update while held.
  const bool repeats = (g.areas()[*area].flags & MOUSE_REPEAT) != 0;
  // The press before the loop is the first, so none follows the last update. A hold of 3 updates
  // on a repeating area presses at the start, after update 1 and after update 2: three presses in
  // all. Other areas get the first press only, but the time passes all the same.
  for (long i = 0; i < a.updates; ++i) {
    advance(s, 1);
    if (repeats && i + 1 < a.updates) g.press(*area, point.x, point.y);
  }
}

// drag GAUGE x,y x,y … [in WINDOW]
struct Drag {
  GaugeRef gauge;
  std::vector<Target> points;
  long updates;
};
// Needs at least two points, a start and one to move to. One update passes between neighbouring
// points, so three points take 2 updates, and that count is fixed here so that the command's
// length is known before the flight.
Drag parse_drag(const Line& l) {
  l.expect(l.size() >= 4);
  auto rest = after(l, 2);
  const auto [ref, placed] = gauge_ref(l, l[1], rest);
  l.expect(rest.size() >= 2);
  Drag d{ref, {}, static_cast<long>(rest.size()) - 1};
  for (const auto& p : rest) {
    // target() would take a word without a comma as an area number, which has no place on a path,
    // so such words are refused first.
    if (p.find(',') == std::string::npos) l.fail("drag points are x,y in the gauge's pixels, not \"" + p + "\"");
    // Only the press must land on an area; the drag may leave it.
    d.points.push_back(target(l, *placed, p, !d.points.empty()));
  }
  return d;
}
// Turns all the points into placed units before the first press. The area is chosen from the first
// point alone and stays the receiver of the later presses, even where the path leaves it.
void run_drag(FlightState& s, const Drag& a, const Where& where) {
  host::Gauge& g = *find_gauge(s, a.gauge, where).gauge;
  std::vector<PIXPOINT> points;
  for (const auto& p : a.points) points.push_back(locate(g, p).second);
  const auto area = g.area_at(points[0].x, points[0].y);
  if (!area) throw FlightError(where + ": the drag on " + a.gauge.name + " starts outside every area");
  g.press(*area, points[0].x, points[0].y);
  // An area without MOUSE_DRAG gets the opening press and no more. The loop still advances for
  // each further point, so the drag takes the same time either way.
  const bool follows = (g.areas()[*area].flags & MOUSE_DRAG) != 0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    advance(s, 1);
    if (follows) g.press(*area, points[i].x, points[i].y);
  }
}

// run TIME | run until CONDITION [max TIME]
struct Run {
  long updates;
  std::optional<Condition> until;
};
// Tells the two forms apart by the second word. In the "until" form the stored updates are a limit
// and not a fixed length.
Run parse_run(const Line& l) {
  l.expect(l.size() >= 2);
  if (l[1] != "until") {
    l.expect(l.size() == 2);
    return {l.duration(l[1]), std::nullopt};
  }
  auto c = after(l, 2);
  // The limit is counted in updates. Rounding to the nearest keeps a quotient that falls just
  // under a whole number from losing an update.
  long limit = std::lround(Flight::DEFAULT_UNTIL_SECONDS / Aircraft::UPDATE_SECONDS);
  // A limit is recognised by "max" as the last word but one, and is taken off before the condition
  // is read. "X > 5 max TIME" becomes {X, >, 5}, the three words that condition() requires.
  if (c.size() >= 2 && c[c.size() - 2] == "max") {
    limit = l.duration(c.back());
    c.resize(c.size() - 2);
  }
  return {limit, condition(l, c)};
}
// A plain run just advances. The other form tests the condition before each update, so one that
// already holds costs no flight time.
void run_run(FlightState& s, const Run& a, const Where& where) {
  if (!a.until) return advance(s, a.updates);
  long n = 0;
  std::string why;
  // The check stands before the count in the && so that `why` is fresh when the loop ends, also
  // after the last permitted update. With a limit of 2 the condition is tested up to three times:
  // at the start and after each update.
  while (!(why = check(s, *a.until, where)).empty() && n < a.updates) {
    advance(s, 1);
    ++n;
  }
  // Running out of time is noted as a failure of the flight and not thrown, so control returns
  // normally to the caller.
  if (!why.empty()) {
    s.result.failures.push_back(where + ": still not so after the longest wait: " + why);
    if (s.log != nullptr) *s.log << where << ": run until gave up: " << why << "\n";
  }
}

// window ID show|hide|toggle
struct Window {
  uint32_t id;
  std::size_t action;  // show, hide, toggle
};
Window parse_window(const Line& l) {
  l.expect(l.size() == 3);
  // A window can be found and still lack a number. It is refused as well, because the bench shows
  // and hides windows by id.
  const CockpitWindow* w = l.checking().cockpit.window(l[1]);
  if (w == nullptr || !w->config->id) l.fail("the panel has no numbered window \"" + l[1] + "\"");
  // The index that choice() returns is what run_window tests: 0 show, 1 hide, 2 toggle. Reordering
  // this list would change what the command does.
  const std::size_t action = l.choice(2, {"show", "hide", "toggle"});
  // A script's show and toggle are the simulator's menu.
  if (action != 1 && w->config->nomenu)
    l.fail("[" + w->config->section + "] has nomenu=1: the simulator's menu cannot open it, only a gauge's click "
           "(click the gauge that opens it)");
  return {*w->config->id, action};
}
// The second argument is the state wanted: true for show, false for hide. For toggle it is the
// opposite of what the bench reports at this moment, which is why it cannot be settled while
// reading.
void run_window(FlightState& s, const Window& a, const Where&) {
  s.bench.show_window(a.id, a.action == 0 || (a.action == 2 && !s.bench.shown(a.id)));
}

// file PATH TEXT, under the simulator folder.
struct File {
  std::filesystem::path relative;
  std::string text;
};
// Two checks, from cheap to costly. The first looks at the path's text alone, the second follows
// what is on the disk below the simulator folder.
File parse_file(const Line& l) {
  l.expect(l.size() == 3);
  const std::filesystem::path relative = l[1];
  bool plain = !relative.empty() && !relative.is_absolute() && !relative.has_root_name() &&
               !relative.has_root_directory();
  // Looks at whole parts, so a file called "a..b" passes, while "a/../b" is refused even though it
  // would end up inside the folder.
  for (const auto& part : relative) plain = plain && part != "..";
  if (!plain) l.fail("file paths are relative to the simulator folder, without .., not \"" + l[1] + "\"");
  if (!host::inside_folder(l.checking().sim_dir, relative))
    l.fail(l[1] + " leads out of the simulator folder through a symbolic link");
  return {relative, l[2]};
}
void run_file(FlightState& s, const File& a, const Where& where) {
  namespace fs = std::filesystem;
  // Checked again: the folder may have changed since the script was read.
  if (!host::inside_folder(s.sim_dir, a.relative))
    throw FlightError(where + ": " + a.relative.string() +
                      " leads out of the simulator folder through a symbolic link");
  const fs::path path = s.sim_dir / a.relative;
  // The error_code form keeps the filesystem library from throwing its own exception, so the
  // failure leaves as an OutputError with the script's place. A folder that already exists is no
  // error.
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (ec) throw OutputError(where + ": cannot write " + path.string() + ": " + ec.message());
  // Links on the way were found to stay inside; what they lead to must be a
  // plain file (opening a FIFO would wait for a reader for ever).
  const auto status = fs::status(path, ec);
  // A path that does not exist yet is fine, since the stream creates it. Only something present
  // that is not a regular file stops the write.
  if (fs::exists(status) && !fs::is_regular_file(status))
    throw OutputError(where + ": cannot write " + path.string() + ": it is not a regular file");
  // Replaces what the file held before. Binary mode writes the text byte for byte, without
  // translating line ends and without adding one.
  std::ofstream out(path, std::ios::binary);
  out << a.text;
  // Closing before the test flushes the buffer, so a write that fails only then, as on a full
  // disk, still sets the stream's error state.
  out.close();
  if (!out) throw OutputError(where + ": cannot write " + path.string());
}

// snapshot NAME ["caption"] [window ID|vc SECTION]
struct Picture {
  // make() looks for this member at compile time. Argument types without it leave the command's
  // takes_picture at false.
  static constexpr bool takes_picture = true;
  std::string name, caption, window;
};
// Reads the optional parts from left to right. The word after the name is the caption unless it is
// "window" or "vc"; what is left must then be one of these with its window, or nothing.
Picture parse_snapshot(const Line& l) {
  l.expect(l.size() >= 2);
  if (!plain_name(l[1]))
    l.fail("a snapshot name is a plain name of letters, digits, '-', '_' and '.' (at most 100), not \"" + l[1] + "\"");
  Picture p{.name = l[1], .caption = "", .window = ""};
  auto rest = after(l, 2);
  if (!rest.empty() && rest[0] != "window" && rest[0] != "vc") {
    p.caption = rest[0];
    rest.erase(rest.begin());
  }
  if (rest.size() == 2 && (rest[0] == "window" || rest[0] == "vc")) {
    // Both keywords lead to the same window lookup. A window that is never drawn is refused here,
    // before any flight time is spent on it.
    if (const PanelWindow& pw = *l.window(rest[1]).config; !pw.drawn())
      l.fail("[" + pw.section + "] is of size_mm 0,0: the simulator never draws it, so it has no picture");
    p.window = rest[1];
  } else {
    l.expect(rest.empty());
  }
  return p;
}
// Makes the folder, takes the picture, and enters it in the result only once the camera has
// succeeded. An empty window name passes a null window to the camera.
void run_snapshot(FlightState& s, const Picture& a, const Where& where) {
  namespace fs = std::filesystem;
  const CockpitWindow* window = a.window.empty() ? nullptr : s.cockpit.window(a.window);
  std::error_code ec;
  fs::create_directories(s.out_dir, ec);
  if (ec) throw OutputError(where + ": cannot write " + s.out_dir.string() + ": " + ec.message());
  // The file's number is one more than the pictures already in the result. With two taken, a third
  // named "climb" becomes "03-climb" plus the camera's extension. The number keeps names apart
  // when a script uses one twice.
  Snapshot shot{.name = a.name,
                .caption = a.caption,
                .file = s.out_dir / host::strprintf("%02zu-%s%s", s.result.snapshots.size() + 1, a.name.c_str(),
                                              s.camera.extension()),
                .seconds = s.seconds()};
  try {
    s.camera.snapshot(window, shot.file);
  } catch (const std::runtime_error& e) {
    throw OutputError(where + ": " + e.what());
  }
  // Must come before the push below, which moves `shot` away.
  say(s, shot.file.filename().string() + "  " + a.caption);
  s.result.snapshots.push_back(std::move(shot));
  // Tallies what the bench has logged up to the picture before the set is cleared. The other way
  // round, events sent before the picture would be tallied later and count as sent after it.
  drain(s);
  s.events_since_snapshot.clear();
}

// expect CONDITION
struct Expect {
  Condition condition;
};
Expect parse_expect(const Line& l) {
  l.expect(l.size() >= 2);
  return {condition(l, after(l, 1))};
}
// Tests once, without advancing the flight. An expectation that does not hold is added to the
// failures and the function returns normally, while a gauge that is not on show makes check()
// throw.
void run_expect(FlightState& s, const Expect& a, const Where& where) {
  const std::string why = check(s, a.condition, where);
  if (why.empty()) return;
  s.result.failures.push_back(where + ": " + why);
  if (s.log != nullptr) *s.log << where << ": expectation failed: " << why << "\n";
}

// print "text": {VARIABLE} and {GAUGE.N} in it say what they are now, as
// expect reads them; {{ and }} are braces.
struct Print {
  struct Piece {
    std::string text;                   // written as it is
    std::optional<uint32_t> variable;   // or a host variable's value
    std::optional<ElementRef> element;  // or an element's result (a string's text)
  };
  std::vector<Piece> pieces;
};
// Splits the text once, while reading, so that an unknown variable or element is reported before
// the flight. Literal text gathers in `literal` and becomes a piece of its own whenever a name
// begins.
Print parse_print(const Line& l) {
  l.expect(l.size() == 2);
  Print p;
  const std::string& t = l[1];
  std::string literal;
  for (std::size_t i = 0; i < t.size(); ++i) {
    // Doubled braces are tested first, or the first of them would be taken for an opening or a
    // stray one. In "a{{{V}" the first two give the text "a{" and the third opens the name V.
    if ((t[i] == '{' || t[i] == '}') && i + 1 < t.size() && t[i + 1] == t[i]) {
      // Steps over the first brace of the pair; the loop's own step passes the second.
      literal += t[i++];
      continue;
    }
    if (t[i] == '}') l.fail("a } without its { in \"" + t + "\" (}} writes one)");
    if (t[i] != '{') {
      literal += t[i];
      continue;
    }
    const auto end = t.find('}', i);
    if (end == std::string::npos) l.fail("a { without its } in \"" + t + "\" ({{ writes one)");
    const std::string name = t.substr(i + 1, end - i - 1);
    if (name.empty()) l.fail("{} names nothing: {VARIABLE} or {GAUGE.N}");
    // The text so far goes in ahead of the name to keep the order of the line. It may be empty,
    // which adds nothing when printed. The string is cleared after the move so that its state is
    // known again.
    p.pieces.push_back({std::move(literal), std::nullopt, std::nullopt});
    literal.clear();
    // A dot marks a gauge's element, so a name with one is not tried as a variable.
    if (name.find('.') != std::string::npos)
      p.pieces.push_back({"", std::nullopt, element_ref(l, name)});
    else
      p.pieces.push_back({"", l.variable(name), std::nullopt});
    // Leaves i on the closing brace, and the loop's step moves past it.
    i = end;
  }
  p.pieces.push_back({std::move(literal), std::nullopt, std::nullopt});
  return p;
}
// Reads the values at the moment of printing. An element's gauge must be in a shown window by
// then, or find_gauge throws. Each piece fills at most one of its two optionals; with neither, its
// text is written.
void run_print(FlightState& s, const Print& a, const Where& where) {
  std::string text;
  for (const auto& piece : a.pieces) {
    if (piece.variable) {
      text += value_text(*piece.variable, s.bench.get(*piece.variable));
    } else if (piece.element) {
      const host::ElementState& e = find_gauge(s, piece.element->gauge, where).gauge->elements().at(piece.element->element);
      text += e.kind == ELEMENT_STRING ? e.text : host::number_text(e.value);
    } else {
      text += piece.text;
    }
  }
  say(s, text);
}

// event NAME|ID [VALUE]: as from the simulator's keyboard, not from an area.
struct Event {
  uint32_t id, value;
};
Event parse_event(const Line& l) {
  l.expect(l.size() == 2 || l.size() == 3);
  // A value is 32 bits, given signed or unsigned.
  const int64_t value = l.size() == 3 ? l.integer(l[2], INT32_MIN, UINT32_MAX, "an event value") : 0;
  // The range spans both readings of 32 bits, and the cast maps a negative number onto its
  // unsigned twin: -1 becomes 4294967295.
  return {l.event(l[1]), static_cast<uint32_t>(value)};
}
void run_event(FlightState& s, const Event& a, const Where&) { s.bench.key_event(a.id, a.value, false); }

// fail KEY, repair KEY
struct Failure {
  uint32_t key;
  bool failed;
};
// Serves two commands; the line's first word decides whether the failure is set or cleared.
Failure parse_fail(const Line& l) {
  l.expect(l.size() == 2);
  return {l.failure(l[1]), l[0] == "fail"};
}
void run_fail(FlightState& s, const Failure& a, const Where&) { s.bench.set_failure(a.key, a.failed); }

// trace on|off
struct Trace {
  bool on;
};
Trace parse_trace(const Line& l) {
  l.expect(l.size() == 2);
  // The word is checked before the trace file, so a misspelt switch is reported as such even when
  // no trace is being written.
  const bool on = l.choice(1, {"on", "off"}) == 0;
  if (!l.checking().can_trace) l.fail("trace needs a trace file to switch: fly with --trace FILE");
  return {on};
}
void run_trace(FlightState& s, const Trace& a, const Where&) {
  // Both the pointer and the function behind it may be empty, and calling an empty std::function
  // would throw.
  if (s.trace_switch != nullptr && *s.trace_switch) (*s.trace_switch)(a.on);
}

// Turns a parse and run pair into one function of a common signature, so that commands with
// different argument types fit in one table. Parsing happens now, and its faults surface while the
// script is read; running waits inside the returned command.
template <typename Args, Args (*Parse)(const Line&), void (*Run)(FlightState&, const Args&, const Where&)>
Command make(const Line& line) {
  Args args = Parse(line);
  Command c;
  c.where = line.where();
  // Chosen at compile time by whether the argument type has a member `updates`, as Hold, Drag and
  // Run do. Renaming that member would compile and silently leave most_updates at 0.
  if constexpr (requires { args.updates; }) c.most_updates = args.updates;
  if constexpr (requires { Args::takes_picture; }) c.takes_picture = Args::takes_picture;
  // Captures the arguments and the place by value, because the Line is a temporary that is gone by
  // the time the command runs.
  c.run = [args = std::move(args), where = line.where()](FlightState& s) {
    // Lives until Run returns or throws, so the whole command runs within its scope.
    const host::Bench::Sending sending(s.bench, "script");
    Run(s, args, where);
  };
  return c;
}

// One row of the command table. The form is what Line::expect prints when the words do not fit it.
struct Verb {
  const char* name;
  const char* form;
  Command (*make)(const Line&);
};

// A new command needs a row here, and its name must be unique, since the first match wins. The
// order is also the one in which an unknown command's message lists the names.
const Verb VERBS[] = {
    {"lighting", "lighting day|dusk|night", make<Lighting, parse_lighting, run_lighting>},
    {"select", "select N", make<Select, parse_select, run_select>},
    {"set", "set VARIABLE VALUE", make<Set, parse_set, run_set>},
    {"pin", "pin VARIABLE [VALUE]", make<Pin, parse_pin, run_pin>},
    {"release", "release VARIABLE", make<Release, parse_release, run_release>},
    {"control", "control NAME VALUE", make<ControlSetting, parse_control, run_control>},
    {"event", "event NAME|ID [VALUE]", make<Event, parse_event, run_event>},
    {"fail", "fail KEY", make<Failure, parse_fail, run_fail>},
    {"repair", "repair KEY", make<Failure, parse_fail, run_fail>},
    {"click", "click GAUGE TARGET [in WINDOW]", make<Click, parse_click, run_click>},
    {"hold", "hold GAUGE TARGET TIME [in WINDOW]", make<Hold, parse_hold, run_hold>},
    {"drag", "drag GAUGE x,y x,y … [in WINDOW]", make<Drag, parse_drag, run_drag>},
    {"run", "run TIME | run until CONDITION [max TIME]", make<Run, parse_run, run_run>},
    {"window", "window ID show|hide|toggle", make<Window, parse_window, run_window>},
    {"file", "file PATH TEXT", make<File, parse_file, run_file>},
    {"snapshot", "snapshot NAME [\"caption\"] [window ID|vc SECTION]", make<Picture, parse_snapshot, run_snapshot>},
    {"expect", "expect CONDITION", make<Expect, parse_expect, run_expect>},
    {"print", "print \"text\"", make<Print, parse_print, run_print>},
    {"trace", "trace on|off", make<Trace, parse_trace, run_trace>},
};

}  // namespace

// A line without words gives no command. Otherwise the first word must equal a table name exactly,
// including case.
std::optional<Command> parse(const std::string& line, const std::string& where, const Checking& checking) {
  auto w = words(line, where);
  if (w.empty()) return std::nullopt;
  // The words are moved only on the path that returns, so w[0] is still intact for the message
  // below when no name matches.
  for (const Verb& verb : VERBS)
    if (w[0] == verb.name) return verb.make(Line(std::move(w), where, checking, verb.form));
  std::string names;
  std::vector<std::string> verbs;
  for (const Verb& verb : VERBS) {
    names += std::string(names.empty() ? "" : " ") + verb.name;
    verbs.emplace_back(verb.name);
  }
  throw FlightError(where + ": unknown command \"" + w[0] + "\"" + host::did_you_mean(w[0], verbs) + " (the commands: " + names +
                    ")");
}

}  // namespace bench::sim::script
