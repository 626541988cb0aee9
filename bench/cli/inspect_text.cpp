/*
 * Lists one module as plain text: a module line, then for each gauge its elements, its tree of
 * mouse areas and summaries of windows, events, sounds and selections. write_inspect_text goes
 * through the gauges, takes the tail of each element line from element_details and leaves the
 * areas to write_area, which calls itself for children. They share joined for their lists, and its
 * none text decides how an empty list reads. Text goes to out as it is made, so the order of the
 * statements is the order of the listing.
 */
#include <string>

#include "bench/cli/inspect_output.h"
#include "bench/cli/names.h"
#include "bench/host/area_names.h"
#include "bench/host/text.h"

namespace bench::cli {

namespace {

using host::strprintf;

// Joins name(item) with commas, so {3, 7} through window_label gives "3, 7"; an empty list gives
// the none text.
template <typename T, typename F>
std::string joined(const std::vector<T>& items, F name, const char* none = "none") {
  std::string out;
  for (const auto& i : items) out += (out.empty() ? "" : ", ") + name(i);
  return out.empty() ? none : out;
}

std::string window_label(uint32_t id) { return std::to_string(id); }

// Collects the parts that apply to the element and joins them: sources first, then the details of
// its kind, its failures and a missing callback. The result may be empty.
std::string element_details(const host::ElementDescription& e) {
  std::vector<std::string> parts;
  for (const auto& s : e.sources) parts.push_back(s.role + " " + variable_label(s.token));
  switch (e.kind) {
    case ELEMENT_NEEDLE:
      parts.push_back(e.table_size > 0 ? strprintf("table of %u entries", e.table_size) : "no table");
      parts.push_back(strprintf("turn rate %u", e.turn_rate_limit));
      break;
    case ELEMENT_ICON:
      parts.push_back(strprintf("%u images, switch type %u", e.icon_count, e.switch_type));
      break;
    case ELEMENT_STRING:
      parts.push_back(strprintf("box %dx%d, face \"%s\"", e.box.w, e.box.h, e.font_face.c_str()));
      if (!e.highlights.empty())
        parts.push_back("highlights " + joined(e.highlights, [](const host::HighlightDescription& h) {
                          return strprintf("%s: characters %d-%d", selection_label(h.selection).c_str(), h.first, h.last);
                        }));
      break;
    default:
      break;
  }
  if (!e.failures.empty())
    parts.push_back("failures " + joined(e.failures, [](const host::FailureDescription& f) {
                      return failure_label(f.key) + " " + host::failure_action_name(f.action);
                    }));
  // A static image without a callback is not remarked on; for the other kinds the absence is
  // stated.
  if (e.kind != ELEMENT_STATIC_IMAGE && !e.callback) parts.emplace_back("no callback");
  // The empty none text lets the caller leave out the colon when there is nothing to tell.
  return joined(parts, [](const std::string& s) { return s; }, "");
}

std::string offset_name(uint32_t kind) {
  return kind == ELEMENT_NEEDLE ? "pivot" : kind == ELEMENT_SPRITE ? "centre" : "offset";
}

void write_area(const host::AreaDescription& a, int depth, std::ostream& out) {
  // Starts at 4 spaces and adds 2 for each level: depth 0 gives 4, depth 2 gives 8.
  const std::string indent(static_cast<std::size_t>(4 + 2 * depth), ' ');
  const std::string box = strprintf("%d,%d %dx%d", a.box.x, a.box.y, a.box.w, a.box.h);
  if (a.parent) {
    out << indent << "parent " << (a.name.empty() ? "" : a.name + " ") << box;
    if (a.tooltip_id != 0) out << ", tooltip " << a.tooltip_id;
    out << "\n";
    for (const auto& c : a.children) write_area(c, depth + 1, out);
    return;
  }
  // The event id wins over a handler: an area with both shows only the event.
  const std::string action = a.event_id != 0 ? "event " + event_label(a.event_id) : a.handler ? "handler" : "nothing";
  // Named as every command names areas: "1.2 (click 2)".
  const std::string name = host::area_label(a.name, a.number).substr(5);
  // The widths are minimums: a longer name pushes the later columns to the right but is not cut.
  out << indent << strprintf("%-15s %-18s %-10s %-10s %-19s %s", name.c_str(), box.c_str(), host::area_kind_name(a.kind),
                             host::cursor_name(a.cursor).c_str(), host::mouse_flags_name(a.mouse_flags).c_str(),
                             action.c_str());
  std::vector<std::string> did;
  // An event the action column already shows is not repeated: with event_id 5, sending just {5}
  // adds nothing, while {5, 7} lists both.
  if (!a.events_sent.empty() && !(a.events_sent.size() == 1 && a.events_sent[0] == a.event_id))
    did.push_back("sends " + joined(a.events_sent, event_label));
  if (!a.windows_toggled.empty()) did.push_back("toggles window " + joined(a.windows_toggled, window_label));
  if (!a.sounds.empty()) did.push_back("plays " + joined(a.sounds, [](const std::string& s) { return s; }));
  if (!did.empty()) out << ": " << joined(did, [](const std::string& s) { return s; });
  out << "\n";
}

}  // namespace

void write_inspect_text(const host::ModuleDescription& m, std::ostream& out, const std::optional<std::string>& only) {
  out << strprintf("module %s (%s): module id 0x%X, linkage version 0x%X, %zu gauge%s\n", m.name.c_str(),
                   m.file.string().c_str(), m.module_id, m.linkage_version, m.gauges.size(), m.gauges.size() == 1 ? "" : "s");
  for (const auto& g : m.gauges) {
    if (only && g.name != *only) continue;
    const std::string size = g.pixel_size ? strprintf("%dx%d pixels", g.pixel_size->w, g.pixel_size->h) : "size unknown";
    // The last argument carries the closing bracket in both branches, so the format string has
    // none.
    out << strprintf("\ngauge %s (%s, %zu element%s, %zu mouse area%s%s\n", g.name.c_str(), size.c_str(),
                     g.elements.size(), g.elements.size() == 1 ? "" : "s", g.child_areas, g.child_areas == 1 ? "" : "s",
                     g.gauge_callback ? ", a gauge callback)" : ")");
    out << "  elements in chain order (N as GAUGE.N):\n";
    for (const auto& e : g.elements) {
      std::string head = strprintf("    %-3zu %-13s bitmap %-5d at %d,%d", e.number, host::element_kind_name(e.kind),
                                   e.bitmap_id, e.position.x, e.position.y);
      // Left out when both parts are 0, so a line without it means an offset of 0,0.
      if (e.offset.x != 0 || e.offset.y != 0)
        head += strprintf(" %s %d,%d", offset_name(e.kind).c_str(), e.offset.x, e.offset.y);
      head += strprintf(" flags 0x%X", e.draw_flags);
      const std::string details = element_details(e);
      out << head << (details.empty() ? "" : ": " + details) << "\n";
    }
    if (g.child_areas > 0) {
      out << "  mouse areas (N as 'click " << g.name << " N'; box, kind, cursor, flags, action):\n";
      for (const auto& a : g.areas) write_area(a, 0, out);
    } else {
      out << "  no mouse areas\n";
    }
    out << "  toggles windows: " << joined(g.windows_toggled, window_label) << "\n";
    out << "  sends events: " << joined(g.events_sent, event_label) << "\n";
    // Unlike the lists around it, this line is left out when empty instead of saying none.
    if (!g.sounds.empty()) out << "  plays sounds: " << joined(g.sounds, [](const std::string& s) { return s; }) << "\n";
    out << "  highlights for tuning selections: " << joined(g.selections, selection_label) << "\n";
  }
  out << "\nWindows, events and sounds: what pressing every area and updating showed.\n";
}

}  // namespace bench::cli
