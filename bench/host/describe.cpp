/*
 * Describes gauges and modules as plain data. One part reads the records alone: it walks the
 * element tree, copies what each kind of element holds and rebuilds the flat mouse-area list as a
 * tree. The other places a module's gauges on a bench, updates them and presses their areas, and
 * learns from the log which events, windows and sounds result. The log is emptied between steps,
 * so that what it holds at each collection belongs to one area or one gauge's update.
 */
#include "bench/host/describe.h"

#include "bench/host/area_names.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "bench/host/bench.h"
#include "bench/host/text.h"

namespace bench::host {

namespace {

// `next` is a list of children ended by null. The branches from next[1] on are written out before
// next[0], which the loop follows without recursion: a root with children B and C gives root, C,
// B. Element numbers come from this order.
void walk(ELEMENT_HEADER* e, std::vector<ELEMENT_HEADER*>& out) {
  for (; e != nullptr;) {
    out.push_back(e);
    if (e->next == nullptr || e->next[0] == nullptr) return;
    for (std::size_t i = 1; e->next[i] != nullptr; ++i) walk(e->next[i], out);
    e = e->next[0];
  }
}

void add_source(ElementDescription& d, const char* role, const MODULE_VAR& var) {
  // A source with id 0 is left out, so the list holds just the sources in use, under their roles.
  if (var.id != 0) d.sources.push_back({role, var.id});
}

ElementDescription describe_element(ELEMENT_HEADER* e, std::size_t number) {
  ElementDescription d{.number = number,
                       .kind = e->kind,
                       .bitmap_id = e->bitmap_id,
                       .position = e->position,
                       .offset = e->offset,
                       .draw_flags = e->draw_flags};
  if (e->failures != nullptr)
    for (const FAILURE_RECORD* f = e->failures; f->key != FAILURE_LIST_END; ++f) d.failures.push_back({f->key, f->action});
  // The kind decides which larger record the header begins, so each cast holds only under its own
  // case. Other kinds keep the header's fields alone.
  switch (e->kind) {
    case ELEMENT_NEEDLE: {
      const auto* n = reinterpret_cast<const NEEDLE*>(e);
      add_source(d, "source", n->source);
      // The size counts only with a table: without one, 0 is given whatever the record says.
      d.table_size = n->table != nullptr ? n->table_size : 0;
      d.turn_rate_limit = n->turn_rate_limit;
      d.callback = n->callback != nullptr;
      break;
    }
    case ELEMENT_STRING: {
      const auto* s = reinterpret_cast<const STRING*>(e);
      add_source(d, "source 1", s->source[0]);
      add_source(d, "source 2", s->source[1]);
      add_source(d, "source 3", s->source[2]);
      d.box = {s->box_w, s->box_h};
      // The face may fill its array with no terminator, so its length is bounded by the array.
      d.font_face.assign(s->font_face, strnlen(s->font_face, sizeof s->font_face));
      if (s->highlights != nullptr)
        for (const HIGHLIGHT* h = s->highlights; h->selection != HIGHLIGHT_LIST_END; ++h)
          d.highlights.push_back({h->selection, h->first, h->last});
      d.callback = s->callback != nullptr;
      break;
    }
    case ELEMENT_SLIDER: {
      const auto* s = reinterpret_cast<const SLIDER*>(e);
      add_source(d, "x", s->x_source);
      add_source(d, "y", s->y_source);
      d.callback = s->x_callback != nullptr || s->y_callback != nullptr;
      break;
    }
    case ELEMENT_ICON: {
      const auto* i = reinterpret_cast<const ICON*>(e);
      add_source(d, "source", i->source);
      d.icon_count = i->count;
      d.switch_type = i->switch_type;
      d.callback = i->callback != nullptr;
      break;
    }
    case ELEMENT_MOVING_IMAGE: {
      const auto* m = reinterpret_cast<const MOVING_IMAGE*>(e);
      add_source(d, "x", m->x_source);
      add_source(d, "y", m->y_source);
      d.callback = m->x_callback != nullptr || m->y_callback != nullptr;
      break;
    }
    case ELEMENT_SPRITE: {
      const auto* s = reinterpret_cast<const SPRITE*>(e);
      add_source(d, "x", s->x_source);
      add_source(d, "y", s->y_source);
      add_source(d, "rotation", s->rotation_source);
      d.callback = s->x_callback != nullptr || s->y_callback != nullptr || s->rotation_callback != nullptr;
      break;
    }
    default:
      break;
  }
  return d;
}

// The list as a tree; children of the outermost level are the outer parents.
std::vector<AreaDescription> describe_areas(const MOUSERECT* list, std::size_t& children) {
  std::vector<AreaDescription> top;
  // Pointers into the tree being built. They stay good because, while a parent is open, new areas
  // go into its own children, not into the vector that holds it.
  std::vector<AreaDescription*> open;  // the parents not yet ended
  children = 0;
  if (list == nullptr) return top;
  std::vector<MOUSERECT> records;
  // Copied one for one up to the end mark, so a node's record index is also the index in `list`,
  // by which names are matched below.
  for (std::size_t i = 0; list[i].kind != MOUSE_END_OF_LIST; ++i) records.push_back(list[i]);
  const std::vector<MouseNode> nodes = number_mouse_areas(records);
  const auto holder = [&]() -> std::vector<AreaDescription>& { return open.empty() ? top : open.back()->children; };
  for (std::size_t i = 0; list[i].kind != MOUSE_END_OF_LIST; ++i) {
    const MOUSERECT& r = list[i];
    const int ox = open.empty() ? 0 : open.back()->absolute.x;
    const int oy = open.empty() ? 0 : open.back()->absolute.y;
    if (r.kind == MOUSE_END_OF_PARENT) {
      if (!open.empty()) open.pop_back();
      continue;
    }
    if (r.kind != MOUSE_PARENT && r.kind != MOUSE_CHILD) continue;
    AreaDescription a{.parent = r.kind == MOUSE_PARENT,
                      .record = i,
                      .box = {r.x, r.y, r.w, r.h},
                      .absolute = {ox + r.x, oy + r.y, r.w, r.h},
                      .cursor = r.cursor,
                      .tooltip_id = r.tooltip_id,
                      .mouse_flags = r.mouse_flags,
                      .event_id = r.event_id,
                      .handler = r.handler != nullptr};
    for (const MouseNode& n : nodes)
      if (n.record == i) a.name = n.name;
    if (!a.parent) {
      // Counted in list order through all parents, as the click numbers are. describe relies on
      // this to pair the areas here with the placed gauge's.
      a.number = ++children;
      a.kind = area_kind(r.mouse_flags, r.event_id, a.handler);
    }
    auto& into = holder();
    into.push_back(std::move(a));
    if (r.kind == MOUSE_PARENT) open.push_back(&into.back());
  }
  return top;
}

// The child areas of a tree in number order.
void children_of(std::vector<AreaDescription>& areas, std::vector<AreaDescription*>& out) {
  for (auto& a : areas) {
    if (!a.parent) out.push_back(&a);
    children_of(a.children, out);
  }
}

// Keeps a list sorted and without duplicates, provided it was sorted before: 5, 3, 5 added to an
// empty one leave 3, 5.
template <typename T>
void insert_sorted(std::vector<T>& v, const T& x) {
  const auto at = std::lower_bound(v.begin(), v.end(), x);
  if (at == v.end() || *at != x) v.insert(at, x);
}

// Moves what the log holds into the lists given, then empties the log.
void collect(Bench& bench, std::vector<uint32_t>* events, std::vector<uint32_t>* windows,
             std::vector<std::string>* sounds) {
  // A null list means that kind is not wanted; its entries are dropped with the rest when the log
  // is cleared.
  for (const LogEntry& e : bench.log()) {
    if (e.kind == LogEntry::Kind::key_event && events != nullptr) insert_sorted(*events, e.id);
    if (e.kind == LogEntry::Kind::window_toggle && windows != nullptr) insert_sorted(*windows, e.id);
    if (e.kind == LogEntry::Kind::sound && sounds != nullptr) insert_sorted(*sounds, e.text);
  }
  bench.clear_log();
}

}  // namespace

// The order decides where several apply: a drag area that also repeats and has an event id is a
// drag, and an event id comes before a handler.
AreaKind area_kind(uint32_t flags, uint32_t event_id, bool has_handler) {
  if ((flags & MOUSE_DRAG) != 0) return AreaKind::drag;
  if ((flags & MOUSE_REPEAT) != 0) return AreaKind::repeating;
  if (event_id != 0) return AreaKind::event;
  if (has_handler) return AreaKind::handler;
  return AreaKind::none;
}

AreaKind area_kind(const Area& area) { return area_kind(area.flags, area.event_id, area.has_handler); }

const char* area_kind_name(AreaKind kind) {
  switch (kind) {
    case AreaKind::event: return "event";
    case AreaKind::handler: return "handler";
    case AreaKind::repeating: return "repeating";
    case AreaKind::drag: return "drag";
    case AreaKind::none: break;
  }
  return "none";
}

std::string cursor_name(int32_t cursor) {
  switch (cursor) {
    case CURSOR_NONE: return "none";
    case CURSOR_UP: return "up_arrow";
    case CURSOR_DOWN: return "down_arrow";
    case CURSOR_HAND: return "hand";
    default: return strprintf("cursor %d", cursor);
  }
}

std::string mouse_flags_name(uint32_t flags) {
  if (flags == 0) return "none";
  std::string out;
  const auto add = [&](uint32_t bit, const char* name) {
    if ((flags & bit) == 0) return;
    out += (out.empty() ? "" : "|") + std::string(name);
    // Named bits are taken out as they are written, so what is left at the end is the unnamed
    // ones, given as one hexadecimal number.
    flags &= ~bit;
  };
  add(MOUSE_LEFT_SINGLE, "left_single");
  add(MOUSE_REPEAT, "repeat");
  add(MOUSE_DRAG, "drag");
  if (flags != 0) out += (out.empty() ? "" : "|") + strprintf("0x%X", flags);
  return out;
}

const char* failure_action_name(uint32_t action) {
  switch (action) {
    case FAILURE_KEEP: return "keep";
    case FAILURE_ZERO: return "zero";
    case FAILURE_HIDE: return "hide";
    default: return "unknown action";
  }
}

// Works from the records without calling the module's code, so no placed gauge is needed.
GaugeDescription describe_records(const GAUGEHDR& header, std::optional<Size> pixel_size) {
  GaugeDescription d{.name = header.name != nullptr ? header.name : "",
                     .pixel_size = pixel_size,
                     .gauge_callback = header.gauge_callback != nullptr};
  std::vector<ELEMENT_HEADER*> chain;
  if (header.elements != nullptr) walk(header.elements[0], chain);
  for (std::size_t i = 0; i < chain.size(); ++i) {
    d.elements.push_back(describe_element(chain[i], i + 1));
    for (const auto& h : d.elements.back().highlights) insert_sorted(d.selections, h.selection);
  }
  d.areas = describe_areas(header.mouse_rect, d.child_areas);
  return d;
}

ModuleDescription describe(Bench& bench, Module& module, const Probe& probe) {
  ModuleDescription m{.name = module.name(),
                      .file = module.file(),
                      .module_id = module.linkage().module_id,
                      .linkage_version = module.linkage().version};
  std::vector<Gauge*> placed;
  for (GAUGEHDR* header : module.gauges()) {
    m.gauges.push_back(describe_records(*header, module.bitmap_size(header->elements[0]->bitmap_id)));
    // Placed in the same order as the descriptions, so index g means the same gauge in both lists.
    placed.push_back(&bench.place(module, header->name));
  }
  const bool element_lists = bench.log_element_lists;
  // Element-list entries would only fill the log here, as collect ignores them. The caller's
  // setting is put back at the end, but what the log held before is lost.
  bench.log_element_lists = false;
  bench.clear_log();
  const auto step = [&] {
    if (probe.step) probe.step();
  };
  const auto update = [&](std::size_t g) {
    placed[g]->update();
    collect(bench, &m.gauges[g].events_from_callbacks, &m.gauges[g].windows_toggled, &m.gauges[g].sounds);
  };

  for (int i = 0; i < probe.warm_up_updates; ++i) {
    step();
    // Drops whatever the step logged, which would otherwise be put down to the first gauge
    // updated.
    bench.clear_log();
    for (std::size_t g = 0; g < placed.size(); ++g) update(g);
  }
  for (std::size_t g = 0; g < placed.size(); ++g) {
    Gauge& gauge = *placed[g];
    std::vector<AreaDescription*> areas;
    children_of(m.gauges[g].areas, areas);
    // A round goes through all the areas, so from the second on an area is also pressed after
    // those behind it in the list, which may change what it does.
    for (int round = 0; round < probe.rounds; ++round)
    for (std::size_t n = 0; n < gauge.areas().size() && n < areas.size(); ++n) {
      AreaDescription& a = *areas[n];
      const Box& b = gauge.areas()[n].box;
      for (int p = 0; p < probe.presses; ++p) {
        if (a.kind == AreaKind::drag) {
          // Drags down the middle of the box in five calls: for a height of 40, at 0, 10, 20, 30
          // and 40 below its top.
          for (int k = 0; k <= 4; ++k) gauge.press(n, b.x + b.w / 2, b.y + b.h * k / 4);
        } else {
          // A repeating area gets three calls for one press, as if the button were held.
          const int calls = a.kind == AreaKind::repeating ? 3 : 1;
          for (int k = 0; k < calls; ++k) gauge.press(n, b.x + b.w / 2, b.y + b.h / 2);
        }
        // Collected before the step and the update, so the area is credited with what its press
        // did directly; what the update then sends goes to the gauge's callbacks.
        collect(bench, &a.events_sent, &a.windows_toggled, &a.sounds);
        step();
        bench.clear_log();
        update(g);
      }
    }
  }
  for (std::size_t g = 0; g < placed.size(); ++g) {
    GaugeDescription& d = m.gauges[g];
    // The gauge's totals join both origins. Windows and sounds from updates are already in their
    // lists, so the areas' are simply added there.
    d.events_sent = d.events_from_callbacks;
    std::vector<AreaDescription*> areas;
    children_of(d.areas, areas);
    for (const AreaDescription* a : areas) {
      for (uint32_t e : a->events_sent) insert_sorted(d.events_sent, e);
      for (uint32_t w : a->windows_toggled) insert_sorted(d.windows_toggled, w);
      for (const auto& s : a->sounds) insert_sorted(d.sounds, s);
    }
    bench.remove(*placed[g]);
  }
  // Removing the gauges may have logged more, which belongs to no description.
  bench.clear_log();
  bench.log_element_lists = element_lists;
  return m;
}

}  // namespace bench::host
