// What a module's gauges are, as a host sees them: each gauge's elements in
// chain order, its mouse areas as the tree the list encodes (child areas
// numbered from 1 in list order, as clicks and flight scripts number them),
// and what it did when the bench pressed every area and updated it: the
// windows it toggled, the events it sent, the sounds it played.
//
// Everything is in numbers (tokens, event ids, window ids, failure keys);
// naming them is the caller's, who knows which simulator it stands in for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench/host/element_kinds.h"
#include "bench/host/gauge.h"
#include "bench/host/module.h"
#include "gauge_abi.h"

namespace bench::host {

class Bench;

// A source variable of an element and the part it plays ("source" for
// needles and icons, "source 1" … "source 3" for strings, "x", "y",
// "rotation" for the axes of moving images, sliders and sprites).
struct SourceDescription {
  std::string role;
  uint32_t token = 0;
};

struct FailureDescription {
  uint32_t key = 0;
  uint32_t action = 0;  // 1 keep the last reading, 2 show zero, 3 do not draw
};

struct HighlightDescription {
  int32_t selection = 0;
  int32_t first = 0, last = 0;  // characters, inclusive
};

struct ElementDescription {
  std::size_t number = 0;  // 1 for the root, in chain order
  uint32_t kind = 0;
  int32_t bitmap_id = 0;
  PIXPOINT position{0, 0};
  PIXPOINT offset{0, 0};
  uint32_t draw_flags = 0;
  std::vector<SourceDescription> sources;  // only those set (token not 0)
  bool callback = false;                    // any callback at all
  // Needles.
  uint32_t table_size = 0;
  uint32_t turn_rate_limit = 0;
  // Icons.
  uint32_t icon_count = 0;
  uint32_t switch_type = 0;
  // Strings.
  Size box;
  std::string font_face;
  std::vector<HighlightDescription> highlights;
  std::vector<FailureDescription> failures;
};

// How a child area acts when clicked, as the --areas pictures colour it.
// An area that follows a drag counts as drag, else one that repeats as
// repeating, else by what it calls.
enum class AreaKind { event, handler, repeating, drag, none };
AreaKind area_kind(uint32_t mouse_flags, uint32_t event_id, bool has_handler);
AreaKind area_kind(const Area& area);
const char* area_kind_name(AreaKind kind);

struct AreaDescription {
  bool parent = false;
  std::size_t number = 0;  // child areas: 1, 2, … in list order; 0 for parents
  std::string name;        // its place in the tree, "3.2" (area_names.h); "" for the outer parent
  std::size_t record = 0;  // index in the gauge's mouse-area list
  Box box;                 // as the record holds it, relative to its parent
  Box absolute;            // in the gauge's pixels
  int32_t cursor = 0;
  uint32_t tooltip_id = 0;
  uint32_t mouse_flags = 0;
  uint32_t event_id = 0;
  bool handler = false;
  AreaKind kind = AreaKind::none;
  std::vector<AreaDescription> children;  // parents only
  // What pressing the area did while the bench probed it (child areas).
  std::vector<uint32_t> events_sent;
  std::vector<uint32_t> windows_toggled;
  std::vector<std::string> sounds;
};

struct GaugeDescription {
  std::string name;
  std::optional<Size> pixel_size;
  bool gauge_callback = false;
  std::vector<ElementDescription> elements;
  std::vector<AreaDescription> areas;  // the outermost parents
  std::size_t child_areas = 0;
  // Everything probing showed, sorted: from its areas and its callbacks.
  std::vector<uint32_t> windows_toggled;
  std::vector<uint32_t> events_sent;
  std::vector<uint32_t> events_from_callbacks;  // sent while it updated
  std::vector<std::string> sounds;
  // The tuning selections its strings highlight characters for.
  std::vector<int32_t> selections;
};

struct ModuleDescription {
  std::string name;
  std::filesystem::path file;
  uint32_t module_id = 0;
  uint32_t linkage_version = 0;
  std::vector<GaugeDescription> gauges;  // in Linkage order
};

// How the bench probes a module for what it does.
struct Probe {
  // Called after every probing update: the simulated world moves on (an
  // aircraft that answers the events, so that a key turns step by step).
  std::function<void()> step;
  // Updates of every gauge, with steps, before the areas are pressed: for
  // the callbacks that act on a count of calls, and a little over 11 s of
  // simulated time for what waits until the aircraft has stood still.
  int warm_up_updates = 200;
  // Each child area is pressed this many times in a row (a repeating area
  // held for three calls a press, a dragging one moved down its height),
  // with an update of its gauge and a step after each press; every area of
  // a gauge in turn, and that `rounds` times (a knob turned one way and
  // then back).
  int presses = 5;
  int rounds = 2;
};

// Names cursors, mouse flags and failure actions of the host interface
// ("hand", "left_single|repeat", "keep"); element kinds are named in
// element_kinds.h.
std::string cursor_name(int32_t cursor);
std::string mouse_flags_name(uint32_t flags);
const char* failure_action_name(uint32_t action);

// The records alone: no module code runs.
GaugeDescription describe_records(const GAUGEHDR& header, std::optional<Size> pixel_size);

// Every gauge of a loaded module, probed: places each gauge in `bench` (at
// its pixel size), updates and presses as `probe` says, records the log,
// removes the gauges again. The module's own state is changed by it, and
// its callbacks may read and write files relative to the current
// directory: use a bench (and a folder) kept for this.
ModuleDescription describe(Bench& bench, Module& module, const Probe& probe = {});

}  // namespace bench::host
