// A gauge placed by the bench: its own copy of the header with mouse boxes
// in placed units, the last results of every element, and clicks.
#pragma once

#include <cstdint>
#include <memory_resource>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bench/host/module.h"
#include "gauge_abi.h"

namespace bench::host {

class Bench;

// The largest size a gauge is placed at, in pixels on a side, and the
// largest picture the bench draws, in pixels in all (128 MB at four bytes a
// pixel): beyond them a placement or a picture is an error, not a run out of
// memory.
inline constexpr int MAX_PLACED_SIDE = 16384;
inline constexpr long long MAX_PICTURE_PIXELS = 1LL << 25;

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// A child mouse area, with its box made absolute in placed units.
struct Area {
  Box box;
  int32_t cursor = 0;
  uint32_t flags = 0;
  uint32_t event_id = 0;
  bool has_handler = false;
  uint32_t tooltip_id = 0;  // of the innermost parent that carries one
  std::size_t record = 0;   // index in the mouse-area list
  std::string name;         // its place in the tree: "3.2"
  std::size_t click = 0;    // its number among child areas, from 1
};

// What an update writes for every element comes first, in one cache line;
// what only some kinds use follows.
struct alignas(64) ElementState {
  ELEMENT_HEADER* record = nullptr;
  uint32_t kind = 0;
  int updates = 0;
  // What the host would show, after failure actions (1 keeps the last
  // reading, 2 shows zero, 3 leaves the element undrawn): needle, icon and
  // string results in `value`; moving image and sprite axes and slider
  // shifts in `x`, `y`, `rotation`.
  double value = 0, x = 0, y = 0, rotation = 0;
  // Needles: the direction shown, in degrees clockwise from +x, after the
  // nonlinearity table (interpolated clockwise between neighbouring entries,
  // a step may exceed half a turn, stopping at the first and last) and the
  // turn-rate limit (the largest turn in degrees per update; the first
  // reading is shown at once).
  double angle = 0;
  int failure_action = 0;  // the strongest action of the failures now set
  bool drawn = true;
  // Needles whose table values only rise or only fall: `table_pair` is the
  // entry pair the last reading fell strictly between, tried first at the
  // next update (a hint: a table too long for it searches every time).
  bool table_ordered = false;
  uint16_t table_pair = 0;
  // A table needle's or a string's further state, in the second line.
  std::vector<double> table_angles;  // of the nonlinearity table's entries
  uint32_t text_slot = 0;            // strings: which of the gauge's text buffers
  int32_t bitmap_id = 0;
  std::string text;
};

class alignas(64) Gauge {
 public:
  Gauge(Bench& bench, Module& module, GAUGEHDR* original, std::optional<Size> placed);
  ~Gauge();
  Gauge(const Gauge&) = delete;
  Gauge& operator=(const Gauge&) = delete;

  std::string name() const { return original_->name; }
  // "zeffosmall!rpm": the module and the gauge, as traces and coverage name it.
  std::string id() const;
  // "rpm update": who sends what the modules do while this gauge updates,
  // made once, as the side panels send events at every update.
  const std::string& update_sender() const { return update_sender_; }
  Module& module() const { return module_; }
  GAUGEHDR& header() { return header_; }
  const GAUGEHDR& original() const { return *original_; }
  std::optional<Size> pixel_size() const { return pixel_; }
  Size placed_size() const { return placed_; }

  // Calls every callback of every element once, in chain order.
  void update();
  // Updates the gauges in order, as one update each would. Past a few dozen
  // gauges what their updates read outgrows a core's nearer caches, so each
  // gauge's records are asked for a few gauges ahead, in steps that each need
  // the one before: the gauge, its elements' results, what those lead to.
  static void update_all(std::span<Gauge* const> gauges);
  // The remaining standard routines, called through this gauge's header.
  void generate(uint32_t value) {
    if (header_.generate != nullptr) header_.generate(value);
  }
  void plot() {
    if (header_.draw != nullptr) header_.draw();
  }
  const std::pmr::vector<ElementState>& elements() const { return elements_; }
  const ElementState& element(std::size_t chain_index) const;
  const ElementState& element_by_bitmap(int32_t bitmap_id) const;

  // Text buffers the bench hands to string elements: `capacity` usable
  // bytes followed by guard bytes that must stay untouched.
  void set_text_capacity(uint32_t capacity);
  bool text_guards_intact() const;

  const std::vector<Area>& areas() const { return areas_; }
  // "oil area 3.2 (click 5)": the one name of an area everywhere.
  std::string area_label(std::size_t area) const;
  // The area that a click at (x, y) reaches: the smallest containing one.
  std::optional<std::size_t> area_at(int x, int y) const;
  // A single click in placed units; the handler's result if one ran.
  std::optional<int32_t> click(int x, int y);
  std::optional<int32_t> click_area(std::size_t area);
  // Press, then `repeats` more calls while held, for areas that repeat.
  void hold(int x, int y, int repeats);
  void hold_area(std::size_t area, int repeats);
  // Press at the first point, then one call per further point for areas
  // that follow a drag; points are in placed units.
  void drag(const std::vector<PIXPOINT>& points);
  // One call of an area at a point in placed units (a press, or a repeat or
  // drag step when the caller spreads them over updates).
  std::optional<int32_t> press(std::size_t area, int x, int y);

  // What the bench keeps of this gauge between updates (results and text
  // buffers), to go back to a moment of a flight; the module's own memory
  // is the module's (bench/host/module_state.h).
  struct Saved {
    std::vector<ElementState> elements;
    std::vector<std::vector<char>> texts;
  };
  Saved save() const { return {{elements_.begin(), elements_.end()}, text_buffers_}; }
  void restore(const Saved& saved);

 private:
  void prefetch_gauge() const;
  void prefetch_elements() const;
  void prefetch_element_data() const;
  void build_areas();
  void update_element(ElementState& state);
  template <bool shown>
  std::string_view read_element(ElementState& state);
  void show_reading(ElementState& state, std::string_view text);
  void turn_needle(ElementState& state);
  static double table_angle(ElementState& state, const NEEDLE& needle);
  int failure_action(const ELEMENT_HEADER& header) const;
  char* text_buffer(std::size_t string_index);

  // What an update reads, in the first three cache lines: the header's
  // routines, the bench, the elements, the strings' buffers.
  GAUGEHDR header_;
  Bench& bench_;
  std::pmr::vector<ElementState> elements_;
  std::vector<std::vector<char>> text_buffers_;
  uint32_t text_capacity_ = 64;
  Module& module_;
  GAUGEHDR* original_;
  std::optional<Size> pixel_;
  Size placed_;
  std::vector<MOUSERECT> mouse_;
  std::vector<Area> areas_;
  std::string update_sender_;
};

}  // namespace bench::host
