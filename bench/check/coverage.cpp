#include "bench/check/coverage.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "bench/check/gauge_records.h"
#include "bench/host/element_kinds.h"
#include "bench/host/text.h"

namespace bench::check {

namespace {

// The keys of an element's failure list, read no further than a checked
// list may run (an unchecked module's list may have lost its end).
std::vector<uint32_t> failure_keys(const host::ElementState& e) {
  std::vector<uint32_t> keys;
  if (e.record->failures == nullptr) return keys;
  for (std::size_t i = 0; i < CHECK_MAX_FAILURES && e.record->failures[i].key != 0; ++i)
    keys.push_back(e.record->failures[i].key);
  return keys;
}

// Kinds whose callbacks give a result a host shows.
bool has_result(uint32_t kind) { return kind != ELEMENT_STATIC_IMAGE; }

}  // namespace

Coverage::Coverage(host::Bench& bench) : bench_(bench) {
  bench_.on_gauge_update = [this](const host::Gauge& g) { updated(g); };
  bench_.on_press = [this](const host::Gauge& g, std::size_t area) { track(g).clicked.insert(area); };
}

Coverage::~Coverage() {
  bench_.on_gauge_update = nullptr;
  bench_.on_press = nullptr;
}

// The entry of `g` when it comes next in the order of the last round of
// updates (after its last, its first), the order moved on past it; else
// null.
[[gnu::always_inline]] inline Coverage::Tracked* Coverage::in_order(const host::Gauge& g) {
  Slot* const end = order_.data() + order_.size();
  if (next_ != end && next_->gauge == &g) return (next_++)->tracked;
  if (!order_.empty() && order_.front().gauge == &g) {  // the next round of updates
    next_ = order_.data() + 1;
    return order_.front().tracked;
  }
  return nullptr;
}

Coverage::Tracked& Coverage::track(const host::Gauge& g) {
  if (placements_ != bench_.placements()) {
    by_address_.clear();
    order_.clear();
    order_.reserve(bench_.placed().size());
    next_ = order_.data();
    placements_ = bench_.placements();
  }
  if (Tracked* const next = in_order(g)) return *next;
  Slot* const end = order_.data() + order_.size();
  Tracked& t = find(g);
  if (next_ != end) {
    *next_++ = {&g, &t};
  } else if (order_.size() < bench_.placed().size()) {
    order_.push_back({&g, &t});
    next_ = order_.data() + order_.size();
  }
  return t;
}

Coverage::Tracked& Coverage::find(const host::Gauge& g) {
  Tracked* t = nullptr;
  bool fresh = false;
  if (const auto known = by_address_.find(&g); known != by_address_.end()) {
    t = known->second;
  } else {
    const auto at = gauges_.try_emplace(g.id());
    t = &at.first->second;
    fresh = at.second;
    by_address_[&g] = t;
  }
  // A module loaded again may have more or fewer elements there; two
  // modules of one name may be loaded, their gauges sharing an entry, which
  // then follows the last one found.
  if (fresh || t->count != g.elements().size()) {
    t->elements.resize(g.elements().size());
    t->count = g.elements().size();
    watch(*t, g);
    for (const host::ElementState& e : g.elements())
      for (uint32_t key : failure_keys(e)) t->keys.insert(key);
    for (Slot& slot : order_)
      if (slot.tracked == t && slot.gauge != &g) slot.gauge = nullptr;
  }
  return *t;
}

// Every element with a result that has not changed yet, with its first
// result where it has one.
void Coverage::watch(Tracked& t, const host::Gauge& g) {
  t.watching.clear();
  t.texts.clear();
  t.unseen = false;
  for (std::size_t i = 0; i < g.elements().size(); ++i) {
    const Element& e = t.elements[i];
    const uint32_t kind = g.elements()[i].kind;
    if (!has_result(kind) || e.changed) continue;
    const auto index = static_cast<uint32_t>(i);
    t.watching.push_back({.value = e.value, .x = e.x, .y = e.y, .rotation = e.rotation, .index = index});
    if (kind == ELEMENT_STRING || !e.text.empty())
      t.texts.push_back({.index = index, .size = static_cast<uint32_t>(e.text.size())});
    t.unseen = t.unseen || !e.seen;
  }
}

namespace {

// Whether an element's result now differs from the first one.
template <typename Watched, typename Element>
bool differs(const host::ElementState& s, const Watched& w, const Element& e) {
  return s.value != w.value || s.x != w.x || s.y != w.y || s.rotation != w.rotation || s.text != e.text;
}

}  // namespace

// After every update of every placed gauge, for the whole session: only
// what has not changed yet is looked at. Most updates change nothing new,
// so the usual look only reads, and each slower way is taken last.
[[gnu::always_inline]] inline void Coverage::look(Tracked& t, const host::Gauge& g) const {
  ++t.updates;
  if (t.unseen) [[unlikely]]
    return first_results(t, g);
  if (!t.watching.empty()) {  // with texts only among them
    if (readings_changed(t, g.elements().data())) [[unlikely]]
      return drop_changed(t, g);
    if (!t.texts.empty()) return texts_compared(t, g);
  }
  if (bench_.any_failures()) [[unlikely]]
    note_failures(t);
}

// The gauge that comes next in the order of the last round is found at the
// first look; anything else takes the slower way.
void Coverage::updated(const host::Gauge& g) {
  Tracked* const next = placements_ == bench_.placements() ? in_order(g) : nullptr;
  if (next == nullptr) [[unlikely]]
    return updated_slowly(g);
  look(*next, g);
}

void Coverage::updated_slowly(const host::Gauge& g) { look(track(g), g); }

// Whether any watched element's readings differ from its first ones: all
// compared, and the differences gathered, without a branch (which the
// processor could not foresee).
[[gnu::always_inline]] inline bool Coverage::readings_changed(const Tracked& t, const host::ElementState* states) {
#if defined(__SSE2__)
  __m128d readings = _mm_setzero_pd();
  for (const Watched& w : t.watching) {
    const host::ElementState& s = states[w.index];
    // value and x, y and rotation: side by side in `Watched`; the element's
    // gathered so, without resting on its members' order.
    readings = _mm_or_pd(readings, _mm_or_pd(_mm_cmpneq_pd(_mm_set_pd(s.x, s.value), _mm_load_pd(&w.value)),
                                             _mm_cmpneq_pd(_mm_set_pd(s.rotation, s.y), _mm_load_pd(&w.y))));
  }
  return _mm_movemask_pd(readings) != 0;
#else
  bool changed = false;
  for (const Watched& w : t.watching) {
    const host::ElementState& s = states[w.index];
    changed |= (s.value != w.value) | (s.x != w.x) | (s.y != w.y) | (s.rotation != w.rotation);
  }
  return changed;
#endif
}

// The first results of elements watched since the gauge was first seen (or
// its module loaded again), the others compared as usual.
void Coverage::first_results(Tracked& t, const host::Gauge& g) const {
  const host::ElementState* const states = g.elements().data();
  for (const Watched& w : t.watching) {
    const host::ElementState& s = states[w.index];
    Element& e = t.elements[w.index];
    if (!e.seen) {
      e = {.seen = true, .value = s.value, .x = s.x, .y = s.y, .rotation = s.rotation, .text = s.text};
    } else if (differs(s, w, e)) {
      e.changed = true;
      e.text = std::string();
    }
  }
  watch(t, g);
  note_failures(t);
}

// The watched strings' texts, by their sizes first.
void Coverage::texts_compared(Tracked& t, const host::Gauge& g) const {
  const host::ElementState* const states = g.elements().data();
  const Element* const elements = t.elements.data();
  for (const WatchedText& w : t.texts) {
    const std::string& text = states[w.index].text;
    if (text.size() != w.size || (w.size != 0 && std::memcmp(text.data(), elements[w.index].text.data(), w.size) != 0))
      return drop_changed(t, g);
  }
  note_failures(t);
}

// Marks what has changed at this update and watches it no longer.
void Coverage::drop_changed(Tracked& t, const host::Gauge& g) const {
  const host::ElementState* const states = g.elements().data();
  for (const Watched& w : t.watching) {
    Element& e = t.elements[w.index];
    if (!differs(states[w.index], w, e)) continue;
    e.changed = true;
    e.text = std::string();
  }
  watch(t, g);
  note_failures(t);
}

void Coverage::note_failures(Tracked& t) const {
  if (t.set_keys.size() < t.keys.size() && bench_.any_failures())
    for (uint32_t key : t.keys)
      if (bench_.failed(key)) t.set_keys.insert(key);
}

std::vector<GaugeCoverage> Coverage::report() const {
  std::vector<GaugeCoverage> out;
  std::set<std::string> done;
  for (const auto& placed : bench_.placed()) {
    const host::Gauge& g = *placed;
    const std::string id = g.id();
    if (!done.insert(id).second) continue;
    GaugeCoverage c{.gauge = id, .areas = g.areas().size()};
    const auto it = gauges_.find(id);
    const Tracked* t = it == gauges_.end() ? nullptr : &it->second;
    for (std::size_t a = 0; a < g.areas().size(); ++a)
      if (t == nullptr || !t->clicked.contains(a)) c.unclicked.push_back(std::to_string(a + 1));
    for (std::size_t i = 0; i < g.elements().size(); ++i) {
      const host::ElementState& e = g.elements()[i];
      if (!has_result(e.kind)) continue;
      ++c.elements;
      if (t == nullptr || t->elements.size() <= i || !t->elements[i].changed)
        c.unchanged.push_back(e.kind == ELEMENT_STRING
                                  ? host::strprintf("%zu %s", i + 1, host::element_kind_name(e.kind))
                                  : host::strprintf("%zu %s %d", i + 1, host::element_kind_name(e.kind), e.bitmap_id));
    }
    if (t != nullptr) {
      c.updates = t->updates;
      c.failure_keys = t->keys.size();
      for (uint32_t key : t->keys)
        if (!t->set_keys.contains(key)) c.unset.push_back(key);
    } else {
      for (const host::ElementState& e : g.elements())
        for (uint32_t key : failure_keys(e))
          if (std::find(c.unset.begin(), c.unset.end(), key) == c.unset.end()) c.unset.push_back(key);
      std::sort(c.unset.begin(), c.unset.end());
      c.failure_keys = c.unset.size();
    }
    out.push_back(std::move(c));
  }
  return out;
}

std::string Coverage::text() const {
  const auto joined = [](const std::vector<std::string>& items) {
    std::string s;
    for (const auto& i : items) s += (s.empty() ? "" : ", ") + i;
    return s;
  };
  const auto all = [](std::size_t n, const char* what, const char* done) {
    return n == 1 ? host::strprintf("its %s %s", what, done) : host::strprintf("all %zu %ss %s", n, what, done);
  };
  std::string out = "coverage: what the flight never did, per gauge\n";
  for (const GaugeCoverage& c : report()) {
    std::vector<std::string> parts;
    if (c.areas > 0)
      parts.push_back(c.unclicked.empty() ? all(c.areas, "area", "clicked")
                                          : host::strprintf("areas never clicked: %s (%zu of %zu areas)",
                                                      joined(c.unclicked).c_str(), c.unclicked.size(), c.areas));
    if (c.elements > 0)
      parts.push_back(c.unchanged.empty() ? all(c.elements, "element", "changed")
                                          : host::strprintf("elements never changed: %s (%zu of %zu elements)",
                                                      joined(c.unchanged).c_str(), c.unchanged.size(), c.elements));
    if (c.failure_keys > 0) {
      std::vector<std::string> keys;
      for (uint32_t k : c.unset) keys.push_back(std::to_string(k));
      parts.push_back(keys.empty() ? all(c.failure_keys, "failure key", "set")
                                   : host::strprintf("failure keys never set: %s (%zu of %zu keys)", joined(keys).c_str(),
                                               keys.size(), c.failure_keys));
    }
    std::string line;
    for (const auto& p : parts) line += (line.empty() ? "" : "; ") + p;
    out += "  " + c.gauge + (c.updates == 0 ? " (never updated)" : "") + ": " + line + "\n";
  }
  return out;
}

}  // namespace bench::check
