// The session as a gauge debugger: watched values, breaks, key events from
// the inspector, rewind, why an element shows what it shows, coverage,
// the stress run and a second build side by side.
#include <algorithm>
#include <cmath>

#include "bench/check/gauge_records.h"  // the failure list limit
#include "bench/check/text_probe.h"     // the probe values
#include "bench/host/element_kinds.h"
#include "bench/host/text.h"
#include "bench/sim/variable_values.h"
#include "bench/view/session.h"

namespace bench::view {

namespace {

// Seventeen significant digits are enough to read back the same double, so 0.1 shows as
// 0.10000000000000001 and two values that differ never print alike.
std::string number_text(double v) { return host::strprintf("%.17g", v); }

std::string with_units(uint32_t token, double v) { return sim::value_text(token, v); }

}  // namespace

// The kind decides which record type e.record is cast to, so a new kind with sources needs its own
// case here; until then it yields an empty list. The pointers lead into the gauge's own record,
// not to copies, and hold only as long as that record does.
std::vector<const MODULE_VAR*> Session::sources(const host::ElementState& e) {
  std::vector<const MODULE_VAR*> out;
  const auto add = [&](const MODULE_VAR& v) {
    // An unused source slot carries TOKEN_NONE and is left out, so callers can read every id they
    // get.
    if (v.id != TOKEN_NONE) out.push_back(&v);
  };
  switch (e.kind) {
    case ELEMENT_NEEDLE:
      add(reinterpret_cast<const NEEDLE*>(e.record)->source);
      break;
    case ELEMENT_STRING:
      for (const auto& v : reinterpret_cast<const STRING*>(e.record)->source) add(v);
      break;
    case ELEMENT_SLIDER:
      add(reinterpret_cast<const SLIDER*>(e.record)->x_source);
      add(reinterpret_cast<const SLIDER*>(e.record)->y_source);
      break;
    case ELEMENT_ICON:
      add(reinterpret_cast<const ICON*>(e.record)->source);
      break;
    case ELEMENT_MOVING_IMAGE:
      add(reinterpret_cast<const MOVING_IMAGE*>(e.record)->x_source);
      add(reinterpret_cast<const MOVING_IMAGE*>(e.record)->y_source);
      break;
    case ELEMENT_SPRITE:
      add(reinterpret_cast<const SPRITE*>(e.record)->x_source);
      add(reinterpret_cast<const SPRITE*>(e.record)->y_source);
      add(reinterpret_cast<const SPRITE*>(e.record)->rotation_source);
      break;
    default:
      break;
  }
  return out;
}

namespace {

// Where a needle's table value falls: the step's entries, the fraction
// between them, or that it stops at an end.
std::string table_step(const NEEDLE& n, double value) {
  if (n.table == nullptr || n.table_size == 0) return "";
  const NONLINEARITY* t = n.table;
  const std::size_t size = n.table_size;
  if (size == 1) return host::strprintf("the table's one entry (%g)", t[0].value);
  // The two end entries settle the direction. In a falling table "before" means larger, so with
  // entries from 100 down to 0 a value of 120 counts as before entry 1.
  const bool rising = t[size - 1].value >= t[0].value;
  const auto before = [&](double a, double b) { return rising ? a < b : a > b; };
  if (before(value, t[0].value) || value == t[0].value)
    return host::strprintf("at or before entry 1 (%g): stops at the first entry", t[0].value);
  if (before(t[size - 1].value, value) || value == t[size - 1].value)
    return host::strprintf("at or past entry %zu (%g): stops at the last entry", size, t[size - 1].value);
  for (std::size_t i = 0; i + 1 < size; ++i) {
    const double a = t[i].value, b = t[i + 1].value;
    if ((rising && value >= a && value <= b) || (!rising && value <= a && value >= b)) {
      // Two equal neighbours would divide by zero, so such a step counts as 0 % of the way.
      const double f = b != a ? (value - a) / (b - a) : 0.0;
      return host::strprintf("between entries %zu (%g) and %zu (%g), %.1f %% of the way", i + 1, a, i + 2, b, f * 100);
    }
  }
  return "in no step of the table (it does not run one way)";
}

// How far a needle's value lies off its table's scale, if it does.
bool off_scale(const NEEDLE& n, double value) {
  if (n.table == nullptr || n.table_size < 2 || !std::isfinite(value)) return !std::isfinite(value);
  const double lo = std::min(n.table[0].value, n.table[n.table_size - 1].value);
  const double hi = std::max(n.table[0].value, n.table[n.table_size - 1].value);
  return value < lo || value > hi;
}

}  // namespace

// Gives, for example, "inspector, update 12" for something done while update 12 ran and
// "inspector, before update 12" for something done ahead of it. An empty sender stands for the
// host itself.
std::string Cause::text() const {
  return (sender.empty() ? std::string("the host") : sender) + (during ? ", update " : ", before update ") +
         std::to_string(update);
}

// ---- watch -------------------------------------------------------------

void Session::watch(const std::string& name) {
  // The target is looked up first because the test for duplicates compares its name, not the text
  // passed in. Watching the same target again changes nothing.
  sim::WatchTarget t = sim::watch_target(*cockpit_, name);
  for (const auto& w : watches_)
    if (w.target().name == name) return;
  watches_.emplace_back(std::move(t), HISTORY);
  // A first sample is taken at once, so a new watch has a reading before the next update runs.
  watches_.back().add(sim::watch_sample(*cockpit_, watches_.back().target(), updates_));
}

// An index past the end is ignored. Removing a watch moves the later ones down by one, so indexes
// held by a caller go stale.
void Session::unwatch(std::size_t index) {
  if (index < watches_.size()) watches_.erase(watches_.begin() + static_cast<std::ptrdiff_t>(index));
}

// ---- breaks ------------------------------------------------------------

void Session::add_break(const std::string& text) {
  const sim::script::Checking checking{.cockpit = *cockpit_, .sim_dir = options_.sim};
  const std::string where = "break";
  const sim::script::Line line(sim::script::words(text, where), where, checking,
                          "VARIABLE|GAUGE.N OP VALUE, event NAME|ID, window ID shown|hidden or sound TEXT");
  // The condition is built before breaks_ is touched, so if parsing throws the list stays as it
  // was.
  Break b{.text = text, .condition = sim::script::condition(line, line.words())};
  breaks_.push_back(std::move(b));
  // Starting as not held means that a state which is already true fires at the next update, not
  // only after it has turned false and true again.
  breaks_.back().held = false;
  note("break on " + text);
}

void Session::remove_break(std::size_t index) {
  if (index >= breaks_.size()) return;
  note("break on " + breaks_[index].text + " removed");
  breaks_.erase(breaks_.begin() + static_cast<std::ptrdiff_t>(index));
}

std::optional<std::string> Session::take_break() {
  // Moving from an optional leaves it engaged, so without the reset the same break would be handed
  // out again on the next call.
  auto out = std::move(fired_);
  fired_.reset();
  return out;
}

// Closes each update. Watches take their sample during a replay too, since seek() cut their later
// samples off and this fills them in again. Breaks, new moments and latest_ are left alone then,
// because a replay repeats updates that have already been counted.
void Session::after_update() {
  for (auto& w : watches_) w.add(sim::watch_sample(*cockpit_, w.target(), updates_));
  if (!replaying_) {
    for (auto& b : breaks_) {
      using Kind = sim::script::Condition::Kind;
      const sim::script::Condition& c = b.condition;
      bool now = false;
      std::string detail;
      switch (c.kind) {
        case Kind::variable: {
          const double v = bench_.get(c.id);
          now = sim::script::compare(v, c.op, c.value);
          detail = c.left + " is " + with_units(c.id, v);
          break;
        }
        case Kind::element: {
          sim::CockpitWindow* in = c.gauge.window.empty() ? nullptr : cockpit_->window(c.gauge.window);
          // The gauge is looked up by name at each update instead of being kept as a pointer. If
          // it or the element is not there, now stays false, and the break can fire afresh once it
          // is back.
          const sim::CockpitGauge* g = cockpit_->find(c.gauge.name, in);
          if (g != nullptr && c.element < g->gauge->elements().size()) {
            const double v = g->gauge->elements()[c.element].value;
            now = sim::script::compare(v, c.op, c.value);
            detail = c.left + " is " + number_text(v);
          }
          break;
        }
        case Kind::window: {
          const sim::CockpitWindow* w = cockpit_->window(c.window);
          now = w != nullptr && cockpit_->shown(*w) == c.shown;
          break;
        }
        case Kind::event:
          // However many log entries match, the break fires once in an update. For sounds, the
          // detail shown is that of the last match.
          for (const auto& e : this_update_)
            if (e.kind == host::LogEntry::Kind::key_event && e.id == c.id) {
              now = true;
              if (const auto cause = why_event(c.id)) detail = "from " + cause->text();
            }
          break;
        case Kind::sound:
          for (const auto& e : this_update_)
            if (e.kind == host::LogEntry::Kind::sound && e.text.find(c.sound) != std::string::npos) {
              now = true;
              detail = e.text;
            }
          break;
      }
      // A state fires as it comes to hold; an event or sound each time.
      const bool happens = c.kind == Kind::event || c.kind == Kind::sound;
      // A break on a value above 100 that reads 99, 101, 102, 98, 103 fires at 101 and at 103:
      // held suppresses 102, and the drop to 98 arms it again.
      if (now && (happens || !b.held)) {
        ++b.fired;
        const std::string text = "break: " + b.text + (detail.empty() ? "" : " (" + detail + ")") +
                                 host::strprintf(" at update %ld", updates_);
        note(text);
        // Only the first break since the last take_break() is kept for the caller. Others that
        // fire meanwhile still get their note and their count.
        if (!fired_) fired_ = text;
      }
      b.held = now;
    }
  }
  // Cleared in a replay as well, or events from replayed updates would still be here when the
  // breaks are next tested.
  this_update_.clear();
  if (twin_) {
    differences_.clear();
    for (const auto& d : twin_->differences())
      differences_.push_back({.window = d.window, .gauge = d.gauge, .kind = PanelMark::Kind::element,
                              .index = d.element, .text = d.text});
  }
  if (!replaying_ && updates_ % MOMENT_EVERY == 0) {
    moments_.push_back(moment());
    if (moments_.size() > MOMENTS) {
      moments_.erase(moments_.begin());
      const long first = moments_.front().update;
      // Inputs older than the oldest moment can go, since no replay starts before it. Those made
      // at that same update stay: they came after the moment was taken and are not part of it.
      std::erase_if(inputs_, [&](const Input& i) { return i.update < first; });
    }
  }
  if (!replaying_) latest_ = updates_;
}

// ---- key events ----------------------------------------------------------

void Session::send_event(const std::string& name_or_id, uint32_t value) {
  // An unknown name throws before input() is reached, so nothing is recorded or sent.
  const auto id = sim::Aircraft::event(name_or_id);
  if (!id) throw sim::FlightError("\"" + name_or_id + "\" is no key event (gauge-bench aircraft lists them)");
  input([this, id = *id, value] {
    const std::string name = event_name(id);
    // The command is written inside the recorded action because go_back() also puts the recorder
    // back. A replay must write it again, or the recording would lose the event.
    recorder_.command("event " + (name.empty() ? std::to_string(id) : name) +
                      (value != 0 ? " " + std::to_string(value) : ""));
    {
      // The sender's name applies only within this inner block, so it has ended by the time
      // drain() runs.
      const host::Bench::Sending sending(bench_, "inspector");
      bench_.key_event(id, value, false);
    }
    drain();
  });
}

// ---- rewind --------------------------------------------------------------

Session::Moment Session::moment() {
  Moment m{.update = updates_,
           .bench = bench_.save(),
           .aircraft = aircraft_.save(),
           .files = SimFiles::save(options_.sim, moments_.empty() ? nullptr : &moments_.back().files),
           .recorder = recorder_,
           .lighting = renderer_->lighting,
           .selection = renderer_->tuning_selection,
           .events_sent = events_sent_,
           .sounds_played = sounds_played_,
           .gesture = gesture_};
  for (const auto& slot : slots_)
    if (slot.module != nullptr) m.modules.push_back(host::save_memory(*slot.module));
  for (const auto& g : bench_.placed()) m.gauges.emplace_back(g.get(), g->save());
  return m;
}

void Session::go_back(const Moment& m) {
  bench_.restore(m.bench);
  aircraft_.restore(m.aircraft);
  for (const auto& memory : m.modules) host::restore_memory(memory);
  for (const auto& [gauge, saved] : m.gauges) const_cast<host::Gauge*>(gauge)->restore(saved);
  if (const std::string problem = m.files.restore(options_.sim); !problem.empty())
    note("rewind: could not put back " + problem + " in the simulator folder");
  recorder_ = m.recorder;
  renderer_->lighting = m.lighting;
  renderer_->tuning_selection = m.selection;
  events_sent_ = m.events_sent;
  sounds_played_ = m.sounds_played;
  gesture_ = m.gesture;
  updates_ = m.update;
  // Entries logged after the moment belong to updates that are now undone.
  bench_.clear_log();
}

// With no moment kept, the current update is the only one within reach.
long Session::earliest() const { return moments_.empty() ? updates_ : moments_.front().update; }

// Restores the last moment at or before the target and runs forward from there, repeating the
// recorded inputs. With moments at 100 and 200, seek(150) goes back to 100 and runs 50 updates. It
// also goes forward from a point in the past, up to latest_.
void Session::seek(long update) {
  if (update < earliest() || update > latest_)
    throw std::out_of_range(host::strprintf("update %ld is not kept: updates %ld to %ld are", update, earliest(), latest_));
  if (update == updates_) return;
  // This finds the first moment after the target, so the one before it is the start. The check
  // against earliest() above is what makes sure there is one before it.
  auto m = std::upper_bound(moments_.begin(), moments_.end(), update,
                            [](long u, const Moment& x) { return u < x.update; });
  const Moment& from = *std::prev(m);
  go_back(from);
  // The replay samples these updates again, so the old samples have to go first or they would
  // appear twice.
  for (auto& w : watches_) w.cut_after(from.update);
  replaying_ = true;
  std::size_t next = 0;
  while (next < inputs_.size() && inputs_[next].update < from.update) ++next;
  for (;;) {
    while (next < inputs_.size() && inputs_[next].update == updates_) inputs_[next++].apply();
    // Tested after the inputs are applied, so what was done at the target update itself is
    // repeated as well before the loop ends.
    if (updates_ >= update) break;
    // The parameter hides the method of the same name, hence this->.
    this->update();
  }
  replaying_ = false;
  note(host::strprintf("rewound to update %ld (%.1f s)%s", update, static_cast<double>(update) * sim::Aircraft::UPDATE_SECONDS,
                 update < latest_ ? "; what is done now goes on from here" : ""));
}

// Everything that changes the session from outside has to come through here to survive a rewind:
// the action is stored with its update number, then run. A replay calls the stored action
// directly, so it is not recorded twice.
void Session::input(std::function<void()> apply) {
  if (!replaying_) {
    if (in_past()) {
      // Acting in the past drops the future that was recorded. After a rewind from 300 to 150,
      // inputs and moments from 151 on go and latest_ becomes 150. Inputs at 150 stay, because
      // seek() has already applied them.
      std::erase_if(inputs_, [&](const Input& i) { return i.update > updates_; });
      std::erase_if(moments_, [&](const Moment& m) { return m.update > updates_; });
      latest_ = updates_;
    }
    inputs_.push_back({updates_, apply});
  }
  apply();
}

// ---- why -----------------------------------------------------------------

std::vector<WhyLine> Session::why(const sim::CockpitGauge& placed, std::size_t index) const {
  std::vector<WhyLine> out;
  const host::Gauge& g = *placed.gauge;
  if (index >= g.elements().size()) return out;
  const host::ElementState& e = g.elements()[index];
  out.push_back({host::strprintf("%s.%zu", g.name().c_str(), index + 1),
                 host::strprintf("%s, bitmap %d, %d updates", host::element_kind_name(e.kind), e.bitmap_id, e.updates)});
  for (const MODULE_VAR* v : sources(e)) {
    const double now = bench_.get(v->id);
    out.push_back({"source " + variable_name(v->id) + host::strprintf(" (%u)", v->id),
                   with_units(v->id, now) + (aircraft_.pinned(v->id) ? ", pinned" : "")});
  }
  std::vector<std::string> failed;
  if (e.record->failures != nullptr)
    for (std::size_t i = 0; i < check::CHECK_MAX_FAILURES && e.record->failures[i].key != 0; ++i)
      if (bench_.failed(e.record->failures[i].key)) {
        // The bare key number stands in when the aircraft's list has no name for it.
        std::string name = std::to_string(e.record->failures[i].key);
        for (const auto& f : sim::Aircraft::failures())
          if (f.key == e.record->failures[i].key) name = f.name;
        failed.push_back(name);
      }
  switch (e.kind) {
    case ELEMENT_NEEDLE: {
      const auto& n = *reinterpret_cast<const NEEDLE*>(e.record);
      out.push_back({n.table != nullptr ? "callback's value on the table's scale" : "callback's angle", number_text(e.value)});
      if (const std::string step = table_step(n, e.value); !step.empty()) out.push_back({"table step", step});
      if (n.turn_rate_limit != 0) out.push_back({"turn rate", host::strprintf("at most %u degrees an update", n.turn_rate_limit)});
      out.push_back({"angle drawn", host::strprintf("%.3f degrees clockwise from +x", e.angle)});
      break;
    }
    case ELEMENT_ICON:
      out.push_back({"callback's image", number_text(e.value)});
      // The value counts on from the element's first bitmap, with fractions dropped: bitmap 40 and
      // a value of 2.7 draw 42. A negative value draws none.
      out.push_back({"bitmap drawn", e.value >= 0 ? host::strprintf("%d", e.bitmap_id + static_cast<int>(std::floor(e.value))) : "none"});
      break;
    case ELEMENT_STRING:
      out.push_back({"callback's result", number_text(e.value)});
      out.push_back({"text", "\"" + e.text + "\""});
      break;
    case ELEMENT_SLIDER:
      out.push_back({"shift drawn", host::strprintf("%g, %g", e.x, e.y)});
      break;
    case ELEMENT_MOVING_IMAGE:
      out.push_back({"travel", host::strprintf("x %g, y %g", e.x, e.y)});
      break;
    case ELEMENT_SPRITE:
      out.push_back({"travel and turn", host::strprintf("x %g, y %g, rotation %g", e.x, e.y, e.rotation)});
      break;
    default:
      break;
  }
  // A failure is named ahead of the plain "drawn: no", since it is the reason behind it.
  if (e.failure_action != 0)
    out.push_back({"held by failure",
                   host::strprintf("%s: %s", [&] {
                     std::string s;
                     for (const auto& f : failed) s += (s.empty() ? "" : ", ") + f;
                     return s;
                   }().c_str(),
                             e.failure_action == FAILURE_KEEP   ? "keeps its last reading"
                             : e.failure_action == FAILURE_ZERO ? "shows zero"
                                                                : "is not drawn")});
  else if (!e.drawn)
    out.push_back({"drawn", "no"});
  return out;
}

// Empty if no cause has been stored for this window.
std::optional<Cause> Session::why_window(uint32_t id) const {
  const auto it = window_causes_.find(id);
  return it == window_causes_.end() ? std::nullopt : std::optional(it->second);
}

std::optional<Cause> Session::why_event(uint32_t id) const {
  const auto it = event_causes_.find(id);
  return it == event_causes_.end() ? std::nullopt : std::optional(it->second);
}

// ---- coverage and the panel's places -------------------------------------

host::Box Session::element_box(const sim::CockpitGauge& placed, std::size_t index) const {
  const host::Gauge& g = *placed.gauge;
  if (index >= g.elements().size()) return {};
  const host::ElementState& e = g.elements()[index];
  const host::Size pixel = g.pixel_size().value_or(g.placed_size());
  const double sx = pixel.w > 0 ? static_cast<double>(placed.w) / pixel.w : 1.0;
  const double sy = pixel.h > 0 ? static_cast<double>(placed.h) / pixel.h : 1.0;
  int x = e.record->position.x, y = e.record->position.y, w = 0, h = 0;
  if (e.kind == ELEMENT_STRING) {
    const auto* s = reinterpret_cast<const STRING*>(e.record);
    w = s->box_w;
    h = s->box_h;
  } else if (const auto size = g.module().bitmap_size(e.bitmap_id)) {
    w = size->w;
    h = size->h;
    if (e.kind == ELEMENT_NEEDLE) {
      // Round its pivot, as far as the needle reaches.
      const int r = std::max(w, h);
      x -= r;
      y -= r;
      w = h = 2 * r;
    }
  }
  // An element without a known size still gets a small box, so it can be marked and pointed at.
  if (w <= 0 || h <= 0) w = h = 8;
  return {static_cast<int>(std::lround(x * sx)), static_cast<int>(std::lround(y * sy)),
          std::max(1, static_cast<int>(std::lround(w * sx))), std::max(1, static_cast<int>(std::lround(h * sy)))};
}

std::optional<std::size_t> Session::element_at(const sim::CockpitGauge& placed, PIXPOINT point) const {
  std::optional<std::size_t> best;
  bool best_has_result = false;
  long best_area = 0;
  const auto& elements = placed.gauge->elements();
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const host::Box b = element_box(placed, i);
    if (!b.contains(point.x, point.y)) continue;
    const bool has_result = elements[i].kind != ELEMENT_STATIC_IMAGE;
    const long area = static_cast<long>(b.w) * b.h;
    // An element with a result beats a static image of any size; between equals the smaller box
    // wins, and on a tie the earlier one. Over a background, a needle and a small text at once,
    // the text is picked.
    if (!best || (has_result && !best_has_result) || (has_result == best_has_result && area < best_area)) {
      best = i;
      best_has_result = has_result;
      best_area = area;
    }
  }
  return best;
}

std::vector<PanelMark> Session::coverage_marks() {
  std::vector<PanelMark> out;
  const auto report = coverage_.report();
  auto& windows = cockpit_->windows();
  for (std::size_t w = 0; w < windows.size(); ++w)
    for (std::size_t i = 0; i < windows[w].gauges.size(); ++i) {
      const host::Gauge& g = *windows[w].gauges[i].gauge;
      const std::string id = g.id();
      for (const auto& c : report) {
        // Matching is by id, so a gauge placed more than once gets its marks at each place.
        if (c.gauge != id) continue;
        for (const auto& a : c.unclicked) {
          // The report counts from 1, as the labels do, while a mark's index counts from 0.
          const std::size_t n = std::stoul(a);
          out.push_back({w, i, PanelMark::Kind::area, n - 1, host::strprintf("%s area %zu never pressed", g.name().c_str(), n)});
        }
        for (const auto& e : c.unchanged) {
          const std::size_t n = std::stoul(e);
          out.push_back({w, i, PanelMark::Kind::element, n - 1,
                         host::strprintf("%s.%s never changed", g.name().c_str(), e.c_str())});
        }
      }
    }
  return out;
}

// ---- the stress run ------------------------------------------------------

std::vector<PanelMark> Session::stress() {
  // A gesture under way is let go before the moment is saved, so neither the run nor the state put
  // back starts in the middle of one.
  if (gesture_) release();
  const Moment before = moment();
  std::vector<PanelMark> out;
  std::set<std::string> seen;
  const auto mark = [&](std::size_t w, std::size_t i, PanelMark::Kind kind, std::size_t index, const std::string& text) {
    // The key leaves out the text from the first bracket on, where the probe is named. A toggle of
    // an undefined window 7 met at several probe values therefore gives one mark, with the first
    // probe that showed it.
    if (seen.insert(host::strprintf("%zu %zu %d %zu ", w, i, static_cast<int>(kind), index) + text.substr(0, text.find(" ("))).second)
      out.push_back({w, i, kind, index, text});
  };
  auto& windows = cockpit_->windows();
  // The events it sends go nowhere: the aircraft is put back anyway.
  const auto on_key_event = std::move(bench_.on_key_event);
  bench_.on_key_event = nullptr;
  const bool lists = bench_.log_element_lists;
  bench_.log_element_lists = false;
  // Nor does the run count as what the session did.
  const auto on_gauge_update = std::move(bench_.on_gauge_update);
  const auto on_press = std::move(bench_.on_press);
  bench_.on_gauge_update = nullptr;
  bench_.on_press = nullptr;
  for (std::size_t w = 0; w < windows.size(); ++w)
    for (std::size_t i = 0; i < windows[w].gauges.size(); ++i) {
      host::Gauge& g = *windows[w].gauges[i].gauge;
      const auto observe = [&](const std::string& how) {
        for (std::size_t e = 0; e < g.elements().size(); ++e) {
          const host::ElementState& s = g.elements()[e];
          // The extra one is for the terminating zero: a text as long as the whole buffer no
          // longer fits, one character less does.
          if (s.kind == ELEMENT_STRING && s.text.size() + 1 > check::HOST_TEXT_BUFFER)
            mark(w, i, PanelMark::Kind::element, e,
                 host::strprintf("%s.%zu: the text \"%s\" (%s) is longer than the %u characters a host's buffer holds",
                           g.name().c_str(), e + 1, host::printable(s.text).c_str(), how.c_str(), check::HOST_TEXT_BUFFER - 1));
          if (s.kind == ELEMENT_NEEDLE && off_scale(*reinterpret_cast<const NEEDLE*>(s.record), s.value))
            mark(w, i, PanelMark::Kind::element, e,
                 host::strprintf("%s.%zu: the needle's value %g (%s) is off its scale", g.name().c_str(), e + 1, s.value,
                           how.c_str()));
        }
        for (const auto& entry : bench_.log())
          if (entry.kind == host::LogEntry::Kind::window_toggle && cockpit_->window(entry.id) == nullptr)
            mark(w, i, PanelMark::Kind::gauge, 0,
                 host::strprintf("%s toggles window %u (%s), which the panel does not define", g.name().c_str(), entry.id,
                           how.c_str()));
        // Emptied after each step, so a window toggle is put down to the probe or click that
        // caused it.
        bench_.clear_log();
      };
      // A set, so a variable read by several elements is probed only once.
      std::set<uint32_t> tokens;
      for (const auto& e : g.elements())
        for (const MODULE_VAR* v : sources(e)) tokens.insert(v->id);
      for (uint32_t token : tokens) {
        const double was = bench_.get(token);
        for (const double v : check::PROBE_VALUES) {
          bench_.set(token, v);
          g.update();
          observe(host::strprintf("%s at %g", variable_name(token).c_str(), v));
        }
        // Put back before the next variable is tried, so that only one source at a time is away
        // from its value.
        bench_.set(token, was);
      }
      for (std::size_t a = 0; a < g.areas().size(); ++a) {
        g.click_area(a);
        g.update();
        observe(host::strprintf("after a click on area %zu", a + 1));
        // Only areas that repeat while the button is down get the further clicks. The effects of
        // clicks add up from area to area and are undone only by go_back() at the end.
        if ((g.areas()[a].flags & MOUSE_REPEAT) == 0) continue;
        for (int k = 0; k < check::PROBE_HOLD_REPEATS; ++k) {
          g.click_area(a);
          g.update();
          observe(host::strprintf("area %zu held", a + 1));
        }
      }
    }
  bench_.on_key_event = on_key_event;
  bench_.log_element_lists = lists;
  bench_.on_gauge_update = on_gauge_update;
  bench_.on_press = on_press;
  go_back(before);
  note(host::strprintf("stress run: %zu %s; everything put back as it was", out.size(), out.size() == 1 ? "finding" : "findings"));
  for (const auto& m : out) note("stress: " + m.text);
  return out;
}

// ---- a second build ------------------------------------------------------

void Session::compare_with(const std::filesystem::path& module_dir) {
  // The old twin and its differences go first. If building the new one throws, the session is left
  // with no comparison instead of a stale one.
  twin_.reset();
  differences_.clear();
  twin_ = std::make_unique<Twin>(*cockpit_, module_dir, options_.sim);
  // Run once right away, so the differences can be shown before the session's next update.
  twin_->update(bench_);
  for (const auto& d : twin_->differences())
    differences_.push_back({d.window, d.gauge, PanelMark::Kind::element, d.element, d.text});
  note("comparing with the build in " + module_dir.string());
}

}  // namespace bench::view
