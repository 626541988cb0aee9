#include "bench/host/gauge.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "bench/host/area_names.h"
#include "bench/host/bench.h"
#include "geometry.h"

namespace bench::host {

namespace {

constexpr std::size_t GUARD_BYTES = 16;
constexpr char GUARD = static_cast<char>(0xA5);

int scaled(int v, int placed, int pixel) {
  return pixel > 0 ? static_cast<int>(std::lround(static_cast<double>(v) * placed / pixel)) : v;
}

// Every element reachable from the root, in chain order.
template <typename Visit>
void walk(ELEMENT_HEADER* e, Visit& visit) {
  for (; e != nullptr;) {
    visit(e);
    if (e->next == nullptr || e->next[0] == nullptr) return;
    for (std::size_t i = 1; e->next[i] != nullptr; ++i) walk(e->next[i], visit);
    e = e->next[0];
  }
}

}  // namespace

Gauge::Gauge(Bench& bench, Module& module, GAUGEHDR* original, std::optional<Size> placed)
    : header_(*original), bench_(bench), elements_(&bench.element_memory()), module_(module), original_(original) {
  pixel_ = module.bitmap_size(original->elements[0]->bitmap_id);
  if (placed && !pixel_)
    throw std::invalid_argument(std::string("the pixel size of gauge \"") + original->name +
                                "\" is unknown, so it cannot be placed at another size");
  placed_ = placed ? *placed : pixel_.value_or(Size{});
  // 0 by 0 is a helper gauge: it runs, is drawn nowhere and clicked nowhere.
  const bool helper = placed && placed_.w == 0 && placed_.h == 0;
  if ((placed_.w <= 0 || placed_.h <= 0) && placed && !helper)
    throw std::invalid_argument("a placed size must be positive, or 0 by 0");
  if (placed && (placed_.w > MAX_PLACED_SIDE || placed_.h > MAX_PLACED_SIDE))
    throw std::invalid_argument("a gauge is placed at most " + std::to_string(MAX_PLACED_SIDE) +
                                " pixels on a side, not " + std::to_string(placed_.w) + "x" +
                                std::to_string(placed_.h));

  // What an update reads is allocated first, each gauge's in one run and
  // the runs in the order of placement (the order of updates): with many
  // gauges placed it is read from memory in sequence.
  std::size_t count = 0;
  const auto counted = [&](ELEMENT_HEADER*) { ++count; };
  walk(original->elements[0], counted);
  elements_.reserve(count);
  std::size_t strings = 0;
  const auto add = [&](ELEMENT_HEADER* e) {
    elements_.push_back({.record = e, .kind = e->kind, .bitmap_id = e->bitmap_id});
    if (e->kind == ELEMENT_STRING) elements_.back().text_slot = static_cast<uint32_t>(strings++);
    if (e->kind == ELEMENT_NEEDLE) {
      const auto* n = reinterpret_cast<const NEEDLE*>(e);
      if (n->table != nullptr && n->table_size > 0) {
        auto& angles = elements_.back().table_angles;
        angles.resize(n->table_size);
        geometry::table_angles(n->table, n->table_size, e->position, angles.data());
        bool rising = true, falling = true;
        for (std::size_t i = 0; i + 1 < n->table_size; ++i) {
          rising = rising && n->table[i].value < n->table[i + 1].value;
          falling = falling && n->table[i].value > n->table[i + 1].value;
        }
        elements_.back().table_ordered = rising || falling;
      }
    }
  };
  walk(original->elements[0], add);
  text_buffers_.reserve(strings);
  update_sender_ = std::string(original->name) + " update";

  if (original->mouse_rect != nullptr) {
    std::size_t rects = 1;
    while (original->mouse_rect[rects - 1].kind != MOUSE_END_OF_LIST) ++rects;
    mouse_.reserve(rects);
    for (std::size_t i = 0;; ++i) {
      MOUSERECT r = original->mouse_rect[i];
      if (pixel_ && placed) {
        r.x = scaled(r.x, placed_.w, pixel_->w);
        r.w = scaled(r.w, placed_.w, pixel_->w);
        r.y = scaled(r.y, placed_.h, pixel_->h);
        r.h = scaled(r.h, placed_.h, pixel_->h);
      }
      mouse_.push_back(r);
      if (r.kind == MOUSE_END_OF_LIST) break;
    }
    header_.mouse_rect = mouse_.data();
  }
  build_areas();

  const Bench::Sending installing(bench_, {Sender::Kind::install, this});
  if (header_.query != nullptr) header_.query();
  if (header_.install != nullptr) header_.install(static_cast<uint32_t>(bench.placed().size()));
  if (header_.initialize != nullptr) header_.initialize();
  if (header_.gauge_callback != nullptr && bench.gauge_callbacks) header_.gauge_callback(&header_, SERVICE_INSTALL, 0);
}

std::string Gauge::id() const { return module_.name() + "!" + name(); }

Gauge::~Gauge() {
  const Bench::Sending killing(bench_, {Sender::Kind::kill, this});
  if (header_.gauge_callback != nullptr && bench_.gauge_callbacks) header_.gauge_callback(&header_, SERVICE_KILL, 0);
  if (header_.kill != nullptr) header_.kill();
}

std::string Gauge::area_label(std::size_t area) const {
  const Area& a = areas_.at(area);
  return host::area_label(original_->name, a.name, a.click);
}

void Gauge::build_areas() {
  const std::vector<MouseNode> nodes = number_mouse_areas(mouse_);
  const auto tree_name = [&](std::size_t record) {
    for (const MouseNode& n : nodes)
      if (n.record == record) return n.name;
    return std::string();
  };
  struct Parent {
    int x, y;
    uint32_t tooltip;
  };
  std::vector<Parent> parents;
  areas_.reserve(mouse_.size());
  for (std::size_t i = 0; i < mouse_.size(); ++i) {
    const MOUSERECT& r = mouse_[i];
    const int ox = parents.empty() ? 0 : parents.back().x;
    const int oy = parents.empty() ? 0 : parents.back().y;
    const uint32_t tip = parents.empty() ? 0 : parents.back().tooltip;
    if (r.kind == MOUSE_END_OF_LIST) break;
    if (r.kind == MOUSE_PARENT) {
      parents.push_back({ox + r.x, oy + r.y, r.tooltip_id != 0 ? r.tooltip_id : tip});
    } else if (r.kind == MOUSE_END_OF_PARENT) {
      if (!parents.empty()) parents.pop_back();
    } else if (r.kind == MOUSE_CHILD) {
      areas_.push_back({.box = {ox + r.x, oy + r.y, r.w, r.h},
                        .cursor = r.cursor,
                        .flags = r.mouse_flags,
                        .event_id = r.event_id,
                        .has_handler = r.handler != nullptr,
                        .tooltip_id = tip,
                        .record = i,
                        .name = tree_name(i),
                        .click = areas_.size() + 1});
    }
  }
}

const ElementState& Gauge::element(std::size_t chain_index) const {
  if (chain_index >= elements_.size())
    throw std::out_of_range(name() + " has no element " + std::to_string(chain_index));
  return elements_[chain_index];
}

const ElementState& Gauge::element_by_bitmap(int32_t bitmap_id) const {
  for (const auto& e : elements_)
    if (e.bitmap_id == bitmap_id) return e;
  throw std::out_of_range(name() + " has no element with bitmap " + std::to_string(bitmap_id));
}

void Gauge::restore(const Saved& saved) {
  elements_.assign(saved.elements.begin(), saved.elements.end());
  // The buffers keep their addresses: the module's string records point at them.
  text_buffer(saved.texts.empty() ? 0 : saved.texts.size() - 1);
  for (std::size_t i = 0; i < saved.texts.size() && i < text_buffers_.size(); ++i)
    if (saved.texts[i].size() == text_buffers_[i].size())
      std::copy(saved.texts[i].begin(), saved.texts[i].end(), text_buffers_[i].begin());
}

void Gauge::set_text_capacity(uint32_t capacity) {
  text_capacity_ = capacity;
  text_buffers_.clear();
}

char* Gauge::text_buffer(std::size_t string_index) {
  while (text_buffers_.size() <= string_index) {
    std::vector<char> buffer(text_capacity_ + GUARD_BYTES, GUARD);
    buffer[0] = '\0';
    text_buffers_.push_back(std::move(buffer));
  }
  return text_buffers_[string_index].data();
}

bool Gauge::text_guards_intact() const {
  for (const auto& b : text_buffers_)
    for (std::size_t i = text_capacity_; i < b.size(); ++i)
      if (b[i] != GUARD) return false;
  return true;
}

int Gauge::failure_action(const ELEMENT_HEADER& header) const {
  int action = 0;
  if (header.failures == nullptr || !bench_.any_failures()) return 0;
  for (const FAILURE_RECORD* f = header.failures; f->key != 0; ++f)
    if (bench_.failed(f->key) && static_cast<int>(f->action) > action) action = static_cast<int>(f->action);
  return action;
}

// Fills the element's source variables and calls its callbacks, their
// results into the readings of its kind (the others keep theirs); a
// string's text as its buffer now holds it. `shown`: the readings are shown
// as they are, the text kept and the needle turned at once.
template <bool shown>
[[gnu::always_inline]] inline std::string_view Gauge::read_element(ElementState& s) {
  ELEMENT_HEADER* e = s.record;
  // The kind read at placement, as the drawing and the trace read it: one
  // load fewer before the branch, which mispredicts often.
  switch (s.kind) {
    case ELEMENT_NEEDLE: {
      auto* n = reinterpret_cast<NEEDLE*>(e);
      bench_.fill(n->source);
      if (n->callback != nullptr) s.value = n->callback(n);
      if (shown) turn_needle(s);
      return {};
    }
    case ELEMENT_STRING: {
      auto* str = reinterpret_cast<STRING*>(e);
      for (auto& src : str->source) bench_.fill(src);
      str->text = s.text_slot < text_buffers_.size() ? text_buffers_[s.text_slot].data() : text_buffer(s.text_slot);
      str->text_capacity = text_capacity_;
      if (str->callback != nullptr) s.value = str->callback(str);
      const std::string_view text(str->text, strnlen(str->text, text_capacity_));
      if (shown && s.text != text) s.text.assign(text);
      return text;
    }
    case ELEMENT_SLIDER: {
      auto* sl = reinterpret_cast<SLIDER*>(e);
      bench_.fill(sl->x_source);
      bench_.fill(sl->y_source);
      const double x = sl->x_callback != nullptr ? sl->x_callback(sl) : sl->x_source.value.number;
      const double y = sl->y_callback != nullptr ? sl->y_callback(sl) : sl->y_source.value.number;
      s.x = x * sl->x_scale;
      s.y = y * sl->y_scale;
      return {};
    }
    case ELEMENT_ICON: {
      auto* icon = reinterpret_cast<ICON*>(e);
      bench_.fill(icon->source);
      if (icon->callback != nullptr) s.value = icon->callback(icon);
      return {};
    }
    case ELEMENT_MOVING_IMAGE: {
      auto* m = reinterpret_cast<MOVING_IMAGE*>(e);
      bench_.fill(m->x_source);
      bench_.fill(m->y_source);
      if (m->x_callback != nullptr) s.x = m->x_callback(m);
      if (m->y_callback != nullptr) s.y = m->y_callback(m);
      return {};
    }
    case ELEMENT_SPRITE: {
      auto* sp = reinterpret_cast<SPRITE*>(e);
      bench_.fill(sp->x_source);
      bench_.fill(sp->y_source);
      bench_.fill(sp->rotation_source);
      if (sp->x_callback != nullptr) s.x = sp->x_callback(sp);
      if (sp->y_callback != nullptr) s.y = sp->y_callback(sp);
      if (sp->rotation_callback != nullptr) s.rotation = sp->rotation_callback(sp);
      return {};
    }
    default:
      return {};
  }
}

// Both made part of update(): one call for a gauge rather than two for each
// of its elements.
[[gnu::always_inline]] inline void Gauge::update_element(ElementState& s) {
  ELEMENT_HEADER* e = s.record;
  // Asked first: failures are seldom set, and then the answer is the same
  // for every element, where an element's list varies from one to the next.
  const int action = bench_.any_failures() && e->failures != nullptr ? failure_action(*e) : 0;
  s.failure_action = action;
  s.drawn = action != FAILURE_HIDE;
  ++s.updates;
  if (action == 0) {  // the usual case: the callbacks' results are what is shown
    read_element<true>(s);
    return;
  }
  const double value = s.value, x = s.x, y = s.y, rotation = s.rotation;
  const std::string_view text = read_element<false>(s);
  if (action == FAILURE_KEEP && s.updates > 1) {  // the reading stays where it was
    s.value = value;
    s.x = x;
    s.y = y;
    s.rotation = rotation;
    return;
  }
  if (action == FAILURE_ZERO) s.value = s.x = s.y = s.rotation = 0.0;
  show_reading(s, text);
}

// A string's text kept, a needle turned, from the readings now shown.
void Gauge::show_reading(ElementState& s, std::string_view text) {
  // Most updates leave a text as it was: nothing to copy then.
  if (s.kind == ELEMENT_STRING && s.text != text) s.text.assign(text);
  if (s.kind == ELEMENT_NEEDLE) turn_needle(s);
}

void Gauge::update() {
  const Bench::Sending updating(bench_, {Sender::Kind::update, this});
  if (header_.update != nullptr) header_.update();
  if (header_.gauge_callback != nullptr && bench_.gauge_callbacks) header_.gauge_callback(&header_, SERVICE_UPDATE, 0);
  for (auto& state : elements_) update_element(state);
  if (bench_.on_gauge_update) bench_.on_gauge_update(*this);
}

// A handful of gauges stays in the cache from one update to the next.
constexpr std::size_t PREFETCHED_FROM = 64;

void Gauge::update_all(std::span<Gauge* const> gauges) {
  const std::size_t n = gauges.size();
  if (n < PREFETCHED_FROM) {
    for (Gauge* g : gauges) g->update();
    return;
  }
  // Each step reads what the one before brought in; a gauge's update takes
  // about as long as memory takes to answer.
  for (std::size_t i = 0; i < n; ++i) {
    if (i + 6 < n) gauges[i + 6]->prefetch_gauge();
    if (i + 4 < n) gauges[i + 4]->prefetch_elements();
    if (i + 2 < n) gauges[i + 2]->prefetch_element_data();
    gauges[i]->update();
  }
}

// What update() reads of the gauge itself, in its first three cache lines.
void Gauge::prefetch_gauge() const {
  const auto* at = reinterpret_cast<const char*>(this);
  for (int line = 0; line < 3; ++line) __builtin_prefetch(at + 64 * line);
}

// Both lines of each: needles and strings read the second too.
void Gauge::prefetch_elements() const {
  for (const auto& e : elements_) {
    __builtin_prefetch(&e, 1);
    __builtin_prefetch(&e.table_angles, 1);
  }
  if (!text_buffers_.empty()) __builtin_prefetch(text_buffers_.data());
}

// The strings' text buffers, the table needles' angles.
void Gauge::prefetch_element_data() const {
  for (const auto& e : elements_)
    if (!e.table_angles.empty()) __builtin_prefetch(e.table_angles.data());
  for (const auto& t : text_buffers_) __builtin_prefetch(t.data(), 1);
}

// The first reading is shown at once; after that the needle turns towards
// each new reading by at most its turn-rate limit in degrees per update.
void Gauge::turn_needle(ElementState& s) {
  const auto* n = reinterpret_cast<const NEEDLE*>(s.record);
  const double target = s.table_angles.empty() ? s.value : table_angle(s, *n);
  if (!std::isfinite(target)) return;
  if (s.updates <= 1 || n->turn_rate_limit == 0) {
    s.angle = target;
    return;
  }
  const double limit = n->turn_rate_limit;
  s.angle += std::clamp(target - s.angle, -limit, limit);
}

// A reading strictly between two entries of an ordered table lies between
// no other pair, so the pair found last time gives what the whole search
// would; an entry's own value, NaN or a value outside takes the search.
double Gauge::table_angle(ElementState& s, const NEEDLE& n) {
  const std::size_t count = s.table_angles.size();
  const auto inside = [&](std::size_t i) {
    const double v0 = n.table[i].value, v1 = n.table[i + 1].value;
    return (s.value > v0 && s.value < v1) || (s.value < v0 && s.value > v1);
  };
  const std::size_t pair = s.table_pair;
  if (s.table_ordered && pair + 1 < count && inside(pair))
    return geometry::needle_angle_on(n.table + pair, 2, s.table_angles.data() + pair, s.value);
  if (s.table_ordered)
    for (std::size_t i = 0; i + 1 < count; ++i)
      if (inside(i) && i <= std::size_t{UINT16_MAX}) s.table_pair = static_cast<uint16_t>(i);
  return geometry::needle_angle_on(n.table, count, s.table_angles.data(), s.value);
}

std::optional<std::size_t> Gauge::area_at(int x, int y) const {
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < areas_.size(); ++i) {
    const Box& b = areas_[i].box;
    if (!b.contains(x, y)) continue;
    if (!best || static_cast<long>(b.w) * b.h < static_cast<long>(areas_[*best].box.w) * areas_[*best].box.h) best = i;
  }
  return best;
}

std::optional<int32_t> Gauge::press(std::size_t index, int x, int y) {
  const Area& a = areas_.at(index);
  const MOUSERECT& r = mouse_[a.record];
  if (bench_.on_press) bench_.on_press(*this, index);
  if (r.event_id != 0) {
    const Bench::Sending sending(bench_, {Sender::Kind::area, this, index});
    bench_.key_event(r.event_id, 0, true);
    return std::nullopt;
  }
  if (r.handler == nullptr) return std::nullopt;
  const Bench::Sending sending(bench_, {Sender::Kind::handler, this, index});
  PIXPOINT relative{x - a.box.x, y - a.box.y};
  return r.handler(&relative, r.mouse_flags);
}

std::optional<int32_t> Gauge::click(int x, int y) {
  auto area = area_at(x, y);
  if (!area) return std::nullopt;
  return press(*area, x, y);
}

std::optional<int32_t> Gauge::click_area(std::size_t area) {
  const Box& b = areas_.at(area).box;
  return press(area, b.x + b.w / 2, b.y + b.h / 2);
}

void Gauge::hold(int x, int y, int repeats) {
  auto area = area_at(x, y);
  if (!area) return;
  press(*area, x, y);
  if ((areas_[*area].flags & MOUSE_REPEAT) == 0) return;
  for (int i = 0; i < repeats; ++i) press(*area, x, y);
}

void Gauge::hold_area(std::size_t area, int repeats) {
  const Box& b = areas_.at(area).box;
  hold(b.x + b.w / 2, b.y + b.h / 2, repeats);
}

void Gauge::drag(const std::vector<PIXPOINT>& points) {
  if (points.empty()) return;
  auto area = area_at(points[0].x, points[0].y);
  if (!area) return;
  press(*area, points[0].x, points[0].y);
  if ((areas_[*area].flags & MOUSE_DRAG) == 0) return;
  for (std::size_t i = 1; i < points.size(); ++i) press(*area, points[i].x, points[i].y);
}

}  // namespace bench::host
