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

Coverage::Tracked& Coverage::track(const host::Gauge& g) {
  if (placements_ != bench_.placements()) {
    by_address_.clear();
    order_.clear();
    next_ = 0;
    placements_ = bench_.placements();
  }
  if (next_ < order_.size() && order_[next_].first == &g) return *order_[next_++].second;
  if (!order_.empty() && order_.front().first == &g) {  // the next round of updates
    next_ = 1;
    return *order_.front().second;
  }
  Tracked& t = find(g);
  if (next_ < order_.size())
    order_[next_] = {&g, &t};
  else if (order_.size() < bench_.placed().size())
    order_.emplace_back(&g, &t);
  ++next_;
  return t;
}

Coverage::Tracked& Coverage::find(const host::Gauge& g) {
  if (const auto known = by_address_.find(&g); known != by_address_.end()) return *known->second;
  auto [at, fresh] = gauges_.try_emplace(g.id());
  Tracked& t = at->second;
  // A module loaded again may have more or fewer elements there.
  if (fresh || t.elements.size() != g.elements().size()) {
    t.elements.resize(g.elements().size());
    t.count = g.elements().size();
    watch(t, g);
    for (const host::ElementState& e : g.elements())
      for (uint32_t key : failure_keys(e)) t.keys.insert(key);
  }
  by_address_[&g] = &t;
  return t;
}

// Every element with a result that has not changed yet, with its first
// result where it has one.
void Coverage::watch(Tracked& t, const host::Gauge& g) {
  t.watching.clear();
  t.unseen = false;
  for (std::size_t i = 0; i < g.elements().size(); ++i) {
    const Element& e = t.elements[i];
    if (!has_result(g.elements()[i].kind) || e.changed) continue;
    t.watching.push_back({.value = e.value,
                          .x = e.x,
                          .y = e.y,
                          .rotation = e.rotation,
                          .index = static_cast<uint32_t>(i),
                          .text_size = static_cast<uint32_t>(e.text.size())});
    t.unseen = t.unseen || !e.seen;
  }
  count_texts(t);
}

void Coverage::count_texts(Tracked& t) {
  t.texts = static_cast<std::size_t>(
      std::count_if(t.watching.begin(), t.watching.end(), [](const Watched& w) { return w.text_size != 0; }));
}

namespace {

// Whether an element's result now differs from the first one.
template <typename Watched, typename Element>
bool differs(const host::ElementState& s, const Watched& w, const Element& e) {
  if (s.value != w.value || s.x != w.x || s.y != w.y || s.rotation != w.rotation || s.text.size() != w.text_size)
    return true;
  return w.text_size != 0 && std::memcmp(s.text.data(), e.text.data(), w.text_size) != 0;
}

}  // namespace

// The first results of elements watched since the gauge was first seen (or
// its module loaded again), the others compared as usual.
void Coverage::first_results(Tracked& t, const host::Gauge& g) {
  // Two modules of one name may be loaded, their gauges sharing an entry:
  // the last one found decides its element count.
  if (t.count != g.elements().size()) {
    t.elements.resize(g.elements().size());
    t.count = g.elements().size();
    watch(t, g);
  }
  const host::ElementState* const states = g.elements().data();
  std::erase_if(t.watching, [&](Watched& w) {
    const host::ElementState& s = states[w.index];
    Element& e = t.elements[w.index];
    if (e.seen) {
      if (!differs(s, w, e)) return false;
      e.changed = true;
      e.text = std::string();
      return true;
    }
    e = {.seen = true, .value = s.value, .x = s.x, .y = s.y, .rotation = s.rotation, .text = s.text};
    w = {.value = s.value,
         .x = s.x,
         .y = s.y,
         .rotation = s.rotation,
         .index = w.index,
         .text_size = static_cast<uint32_t>(s.text.size())};
    return false;
  });
  t.unseen = false;
  count_texts(t);
}

// Whether any watched element's result differs from its first one: every
// reading compared, and the differences gathered, without a branch (which
// the processor could not foresee); the texts' bytes in a second look, only
// for the gauges that watch a text.
[[gnu::always_inline]] inline bool Coverage::any_changed(const Tracked& t, const host::Gauge& g) {
  const host::ElementState* const states = g.elements().data();
  std::size_t sizes = 0;
  bool changed = false;
#if defined(__SSE2__)
  __m128d readings = _mm_setzero_pd();
  for (const Watched& w : t.watching) {
    const host::ElementState& s = states[w.index];
    // value and x, y and rotation: side by side in both.
    readings = _mm_or_pd(readings, _mm_or_pd(_mm_cmpneq_pd(_mm_loadu_pd(&s.value), _mm_loadu_pd(&w.value)),
                                             _mm_cmpneq_pd(_mm_loadu_pd(&s.y), _mm_loadu_pd(&w.y))));
    sizes |= s.text.size() ^ w.text_size;
  }
  changed = _mm_movemask_pd(readings) != 0;
#else
  for (const Watched& w : t.watching) {
    const host::ElementState& s = states[w.index];
    changed |= (s.value != w.value) | (s.x != w.x) | (s.y != w.y) | (s.rotation != w.rotation);
    sizes |= s.text.size() ^ w.text_size;
  }
#endif
  return changed || sizes != 0 || (t.texts != 0 && texts_changed(t, g));
}

// The texts of the same sizes as their first ones, byte by byte.
bool Coverage::texts_changed(const Tracked& t, const host::Gauge& g) {
  const host::ElementState* const states = g.elements().data();
  const Element* const elements = t.elements.data();
  for (const Watched& w : t.watching)
    if (w.text_size != 0 && std::memcmp(states[w.index].text.data(), elements[w.index].text.data(), w.text_size) != 0)
      return true;
  return false;
}

// Marks what has changed at this update and watches it no longer.
void Coverage::drop_changed(Tracked& t, const host::Gauge& g) {
  const host::ElementState* const states = g.elements().data();
  std::erase_if(t.watching, [&](const Watched& w) {
    Element& e = t.elements[w.index];
    if (!differs(states[w.index], w, e)) return false;
    e.changed = true;
    e.text = std::string();
    return true;
  });
  count_texts(t);
}

// After every update of every placed gauge, for the whole session: only
// what has not changed yet is looked at. Most updates change nothing new,
// so the usual look only reads; what changed is dropped in a second one.
void Coverage::updated(const host::Gauge& g) {
  // The gauge that comes next in the order of the last round (after its
  // last, its first), found at the first look; anything else takes the
  // slower way.
  const std::size_t at = next_ < order_.size() ? next_ : 0;
  Tracked* t;
  if (placements_ == bench_.placements() && at < order_.size() && order_[at].first == &g) [[likely]] {
    t = order_[at].second;
    next_ = at + 1;
  } else {
    t = &track(g);
  }
  ++t->updates;
  if (t->unseen || t->count != g.elements().size()) [[unlikely]]
    first_results(*t, g);
  else if (!t->watching.empty() && any_changed(*t, g)) [[unlikely]]
    drop_changed(*t, g);
  if (bench_.any_failures()) [[unlikely]]
    note_failures(*t);
}

void Coverage::note_failures(Tracked& t) const {
  if (t.set_keys.size() < t.keys.size())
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
