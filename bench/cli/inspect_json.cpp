/*
 * Turns the module descriptions into one JSON document through a single Json writer.
 * write_inspect_json opens the root object and hands that writer down: module calls element and
 * area for each gauge, and these use the small helpers for boxes, points and lists. A helper given
 * a key writes that key and its complete value, so it must be called inside an open object, and
 * the order of calls is the order of fields in the output. An empty event, variable, selection or
 * failure name becomes null, so the field stays present.
 */
#include "bench/cli/inspect_output.h"
#include "bench/cli/json.h"
#include "bench/cli/names.h"
#include "bench/cli/version.h"

namespace bench::cli {

namespace {

// Writes an id and its name as one object: id 7 with an empty name gives {"id": 7, "name": null}.
void named(Json& j, const char* key, uint32_t number, const std::string& name) {
  j.key(key).begin_object().field("id", number);
  if (name.empty())
    j.key("name").null();
  else
    j.field("name", name);
  j.end_object();
}

void box(Json& j, const char* key, const host::Box& b) {
  j.key(key).begin_object().field("x", b.x).field("y", b.y).field("w", b.w).field("h", b.h).end_object();
}

void point(Json& j, const char* key, PIXPOINT p) {
  j.key(key).begin_object().field("x", p.x).field("y", p.y).end_object();
}

void events(Json& j, const char* key, const std::vector<uint32_t>& ids) {
  j.key(key).begin_array();
  for (uint32_t id : ids) {
    j.begin_object().field("id", id);
    const auto name = event_name(id);
    if (name.empty())
      j.key("name").null();
    else
      j.field("name", name);
    j.end_object();
  }
  j.end_array();
}

void numbers(Json& j, const char* key, const std::vector<uint32_t>& ids) {
  j.key(key).begin_array();
  for (uint32_t id : ids) j.value(id);
  j.end_array();
}

void strings(Json& j, const char* key, const std::vector<std::string>& texts) {
  j.key(key).begin_array();
  for (const auto& t : texts) j.value(t);
  j.end_array();
}

// Writes an object without a key, so the caller must have an array open. Fields common to every
// kind come first, then those of needles, icons or strings, and the failures close it.
void element(Json& j, const host::ElementDescription& e) {
  j.begin_object()
      .field("number", e.number)
      .field("kind", host::element_kind_name(e.kind))
      .field("kind_id", e.kind)
      .field("bitmap_id", e.bitmap_id);
  point(j, "position", e.position);
  point(j, "offset", e.offset);
  j.field("draw_flags", e.draw_flags).field("callback", e.callback);
  j.key("sources").begin_array();
  for (const auto& s : e.sources) {
    j.begin_object().field("role", s.role).field("token", s.token);
    const auto name = variable_name(s.token);
    if (name.empty())
      j.key("name").null();
    else
      j.field("name", name);
    j.end_object();
  }
  j.end_array();
  if (e.kind == ELEMENT_NEEDLE) j.field("table_size", e.table_size).field("turn_rate_limit", e.turn_rate_limit);
  if (e.kind == ELEMENT_ICON) j.field("icon_count", e.icon_count).field("switch_type", e.switch_type);
  if (e.kind == ELEMENT_STRING) {
    // Only the size, unlike the boxes of areas, which carry x and y too.
    j.key("box").begin_object().field("w", e.box.w).field("h", e.box.h).end_object();
    j.field("font_face", e.font_face);
    j.key("highlights").begin_array();
    for (const auto& h : e.highlights) {
      j.begin_object();
      named(j, "selection", static_cast<uint32_t>(h.selection), selection_name(h.selection));
      j.field("first", h.first).field("last", h.last).end_object();
    }
    j.end_array();
  }
  j.key("failures").begin_array();
  for (const auto& f : e.failures) {
    j.begin_object();
    named(j, "key", f.key, failure_name(f.key));
    j.field("action", f.action).field("action_name", host::failure_action_name(f.action)).end_object();
  }
  j.end_array();
  j.end_object();
}

// Calls itself for each child, so the nesting of the JSON follows the tree of areas. The parent
// field tells a reader what to expect: true brings tooltip_id and children, false brings the
// number, the event and what the area sent, toggled or played.
void area(Json& j, const host::AreaDescription& a) {
  j.begin_object().field("parent", a.parent).field("record", a.record);
  box(j, "box", a.box);
  box(j, "absolute", a.absolute);
  if (a.parent) {
    j.field("tooltip_id", a.tooltip_id);
    j.key("children").begin_array();
    for (const auto& c : a.children) area(j, c);
    j.end_array();
  } else {
    j.field("number", a.number)
        .field("name", a.name)
        .field("kind", host::area_kind_name(a.kind))
        .field("cursor", a.cursor)
        .field("cursor_name", host::cursor_name(a.cursor))
        .field("mouse_flags", a.mouse_flags)
        .field("mouse_flags_name", host::mouse_flags_name(a.mouse_flags));
    // Event id 0 stands for no event and gives a plain null, while a nonzero id without a name
    // gives an object whose name is null.
    if (a.event_id != 0)
      named(j, "event", a.event_id, event_name(a.event_id));
    else
      j.key("event").null();
    j.field("handler", a.handler);
    events(j, "events_sent", a.events_sent);
    numbers(j, "windows_toggled", a.windows_toggled);
    strings(j, "sounds", a.sounds);
  }
  j.end_object();
}

void module(Json& j, const host::ModuleDescription& m) {
  j.begin_object()
      .field("module", m.name)
      .field("file", m.file.string())
      .field("module_id", m.module_id)
      .field("linkage_version", m.linkage_version);
  j.key("gauges").begin_array();
  for (const auto& g : m.gauges) {
    j.begin_object().field("name", g.name);
    // An absent size is written as null, not as 0 by 0, so a reader can tell that it is unknown.
    if (g.pixel_size)
      j.key("pixel_size").begin_object().field("w", g.pixel_size->w).field("h", g.pixel_size->h).end_object();
    else
      j.key("pixel_size").null();
    j.field("gauge_callback", g.gauge_callback);
    j.key("elements").begin_array();
    for (const auto& e : g.elements) element(j, e);
    j.end_array();
    j.field("child_areas", g.child_areas);
    // Holds only the top areas; deeper ones sit in their parent's children, so the length of this
    // array need not equal child_areas.
    j.key("areas").begin_array();
    for (const auto& a : g.areas) area(j, a);
    j.end_array();
    numbers(j, "windows_toggled", g.windows_toggled);
    events(j, "events_sent", g.events_sent);
    events(j, "events_from_callbacks", g.events_from_callbacks);
    strings(j, "sounds", g.sounds);
    j.key("selections").begin_array();
    for (int32_t s : g.selections) {
      j.begin_object().field("id", s);
      const auto name = selection_name(s);
      if (name.empty())
        j.key("name").null();
      else
        j.field("name", name);
      j.end_object();
    }
    j.end_array();
    j.end_object();
  }
  j.end_array();
  j.end_object();
}

}  // namespace

void write_inspect_json(const std::vector<host::ModuleDescription>& modules, std::ostream& out) {
  // The final newline comes from the destructor of j, so the document is complete only once this
  // function has returned.
  Json j(out);
  j.begin_object().field("bench_version", GAUGE_BENCH_VERSION);
  j.key("modules").begin_array();
  for (const auto& m : modules) module(j, m);
  j.end_array();
  j.end_object();
}

}  // namespace bench::cli
