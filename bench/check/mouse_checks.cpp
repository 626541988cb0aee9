/*
 * Checks a gauge's mouse list in three passes: the nesting of the records, then each area by
 * itself, then the areas against one another. The last pass applies the bench's rule for a click
 * on a shared pixel, where the smallest area wins and the first of equals. Boxes are stored
 * relative to their parent, so they are moved to gauge coordinates before areas are compared with
 * each other or with the gauge. When the gauge's pixel size is unknown, the comparisons with its
 * edges are left out and the rest still runs.
 */
#include "bench/check/mouse_checks.h"

#include <algorithm>

#include "bench/host/text.h"

namespace bench::check {

namespace {

// Cursors a host shows over a child area: up arrow, down arrow, hand.
constexpr int32_t KNOWN_CURSORS[] = {1, 2, 5};
// Bits outside this mask draw a warning on a child area.
constexpr uint32_t KNOWN_FLAGS = MOUSE_LEFT_SINGLE | MOUSE_REPEAT | MOUSE_DRAG;

// A box covers x up to but not including x + w, and likewise down. Two boxes that only touch at an
// edge therefore share no pixel.
struct Rect {
  long x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  long area() const { return w * h; }
  // Edges may coincide, so two equal boxes contain each other.
  bool contains(const Rect& o) const { return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h; }
  // (0, 0, 10×10) and (8, 8, 10×10) share (8, 8, 2×2). For boxes lying apart the difference turns
  // negative and is raised to 0, which makes the result empty().
  Rect intersect(const Rect& o) const {
    const long x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const long x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    return {x0, y0, std::max(0L, x1 - x0), std::max(0L, y1 - y0)};
  }
};

std::string box_text(const MOUSERECT& r) { return host::strprintf("(%d, %d, %d×%d)", r.x, r.y, r.w, r.h); }

// Keeps references to the gauge and the findings, so both must outlive it; check_mouse_areas()
// uses it within a single call.
class MouseCheck {
 public:
  MouseCheck(const GaugeRecords& gauge, std::optional<host::Size> pixel, host::Findings& out)
      : g_(gauge), pixel_(pixel), out_(out) {}

  // shape() goes over the raw records, the loop over the numbered areas only. End records and
  // unknown kinds have no area, so only shape() deals with them.
  void run() {
    if (g_.mouse.empty()) return;
    shape();
    for (const host::MouseNode& n : g_.nodes) {
      const MOUSERECT& r = g_.mouse[n.record];
      if (r.kind == MOUSE_CHILD)
        child(n, r);
      else if (n.depth > 0)
        inner_parent(n, r);
      else
        outer_parent(n, r);
      if (r.last != 0) out_.warning_in(g_.area_location(n.record), "area-list", host::strprintf("its last word holds %u, not 0", r.last));
    }
    overlaps();
    unreachable();
  }

 private:
  const GaugeRecords& g_;
  std::optional<host::Size> pixel_;
  host::Findings& out_;

  std::string at(std::size_t record) const { return g_.area_location(record); }
  // For records that have no area name, such as end records: they are named by their place in the
  // list, counted from 1.
  std::string record_at(std::size_t i) const { return host::strprintf("%s: mouse record %zu", g_.location.c_str(), i + 1); }

  // The node carries the corner in gauge coordinates, while the record's own x and y are relative
  // to its parent. Only the size is taken from the record.
  Rect absolute(const host::MouseNode& n) const {
    const MOUSERECT& r = g_.mouse[n.record];
    return {n.x, n.y, r.w, r.h};
  }

  // `depth` is the number of parents open before the record. In a well-formed list it goes 1 at
  // the outer parent, 2 at an inner one, stays 2 over the children, and falls to 1 and 0 at the
  // two end-of-parent records.
  void shape() {
    int depth = 0;
    bool closed_outer = false;
    for (std::size_t i = 0; i < g_.mouse.size(); ++i) {
      const MOUSERECT& r = g_.mouse[i];
      switch (r.kind) {
        case MOUSE_PARENT:
          // At depth 0 past the first record, something has already come before this parent.
          // `closed_outer` tells whether that was a complete outer parent or stray records.
          if (depth == 0 && i > 0)
            out_.warning_in(record_at(i), "area-list", closed_outer ? "a second outer parent area after the first has closed"
                                                       : "a parent area opens after a child outside every parent");
          // Compared with exactly 2, so a parent nested deeper still adds no further warning of
          // this kind.
          if (depth == 2)
            out_.warning_in(at(i), "area-list",
                            "a parent inside an inner parent: the lists hosts read have two levels, an "
                            "outer parent and inner parents holding the child areas");
          ++depth;
          break;
        case MOUSE_CHILD:
          if (depth == 0)
            out_.error_in(at(i), "area-list", "a child area outside every parent area: the list must open with the outer parent");
          else if (depth == 1)
            out_.warning_in(at(i), "area-list", "a child area directly in the outer parent: child areas belong in an inner parent");
          break;
        case MOUSE_END_OF_PARENT:
          end_record(i, r, "end-of-parent record");
          // The decrement sits in the else branch's condition and so runs only while a parent is
          // open. `depth` cannot fall below 0, and a stray end record leaves the count as it was.
          if (depth == 0)
            out_.error_in(record_at(i), "area-list", "an end-of-parent record (kind 3) that closes no parent area");
          else if (--depth == 0)
            closed_outer = true;
          break;
        case MOUSE_END_OF_LIST:
          end_record(i, r, "end-of-list record");
          // Parents still open here were never closed: a list of two parents, a child and the end
          // of list arrives with `depth` 2.
          if (depth > 0)
            out_.error_in(record_at(i), "area-list", host::strprintf("the list ends with %d parent area%s still open: each parent needs "
                                                  "its end-of-parent record (kind 3)",
                                                  depth, depth == 1 ? "" : "s"));
          break;
        default:
          out_.error_in(record_at(i), "area-list", host::strprintf("record kind %u is none of 1 (parent), 2 (child), 3 (end of parent) "
                                                "and 0 (end of list); hosts skip it or stop there",
                                                r.kind));
      }
    }
  }

  // A cursor of -1 is the empty value, unlike the other fields, where it is 0. An end record with
  // cursor 0 therefore gets the warning.
  void end_record(std::size_t i, const MOUSERECT& r, const char* what) {
    if (r.x != 0 || r.y != 0 || r.w != 0 || r.h != 0 || r.cursor != -1 || r.tooltip_id != 0 || r.mouse_flags != 0 ||
        r.event_id != 0 || r.handler != nullptr)
      out_.warning_in(record_at(i), "area-cursor", std::string("the ") + what +
                                        " carries a box, cursor, tooltip, flags, event or handler; an end record "
                                        "has box (0, 0, 0×0), cursor -1 and all else 0, and hosts ignore the rest");
  }

  // The rules that outer and inner parents share; each caller adds its own test of the box.
  void parent_fields(const host::MouseNode& n, const MOUSERECT& r) {
    if (r.cursor != -1)
      out_.warning_in(at(n.record), "area-cursor", host::strprintf("a parent area with cursor %d: a parent's cursor is -1, the child areas "
                                              "show theirs",
                                              r.cursor));
    if (r.mouse_flags != 0)
      out_.warning_in(at(n.record), "area-flags", host::strprintf("a parent area with mouse flags 0x%08X: only child areas receive "
                                              "clicks, so a parent's flags are 0",
                                              r.mouse_flags));
    if (r.event_id != 0 || r.handler != nullptr)
      out_.warning_in(at(n.record), "area-unreachable",
                      "a parent area with an event id or a handler, which no click ever reaches: only "
                      "child areas receive clicks");
  }

  void outer_parent(const host::MouseNode& n, const MOUSERECT& r) {
    parent_fields(n, r);
    // Two boxes are accepted: all zeros, or exactly the gauge's pixels. For a gauge of 200×100,
    // (0, 0, 200×100) passes and (0, 0, 200×99) is reported. With the size unknown only the zero
    // box passes.
    const bool zero = r.x == 0 && r.y == 0 && r.w == 0 && r.h == 0;
    const bool whole = pixel_ && r.x == 0 && r.y == 0 && r.w == pixel_->w && r.h == pixel_->h;
    if (!zero && !whole)
      out_.warning_in(g_.location + ": outer parent area", "area-list",
                      "the outer parent's box is " + box_text(r) +
                          "; it sits at the gauge's origin as (0, 0, 0×0), and its corner shifts every area in it");
  }

  void inner_parent(const host::MouseNode& n, const MOUSERECT& r) {
    parent_fields(n, r);
    // A parent without a box of its own has nothing to compare, and neither has any parent when
    // the gauge's size is unknown.
    if (!pixel_ || r.w <= 0 || r.h <= 0) return;
    // Compared in gauge coordinates, though the message quotes the box as the record has it,
    // relative to the outer parent.
    const Rect box = absolute(n);
    const Rect gauge{0, 0, pixel_->w, pixel_->h};
    if (!gauge.contains(box))
      out_.warning_in(at(n.record), "area-outside", host::strprintf("the parent area %s reaches outside the gauge's %d×%d pixels",
                                              box_text(r).c_str(), pixel_->w, pixel_->h));
  }

  // The tests are independent, so one area can collect several findings. Only an empty box ends
  // them early, because the comparisons of position below it would mean nothing.
  void child(const host::MouseNode& n, const MOUSERECT& r) {
    const std::string w = at(n.record);
    // With the next test this demands exactly one action: an event id or a handler.
    if (r.event_id != 0 && r.handler != nullptr)
      out_.error_in(w, "area-action", host::strprintf("a child area with both an event id (%u) and a handler: a host does one or the "
                                 "other, so one of them never happens",
                                 r.event_id));
    if (r.event_id == 0 && r.handler == nullptr)
      out_.error_in(w, "area-action", "a child area with neither an event id nor a handler: a click on it does nothing");
    if (r.tooltip_id != 0)
      out_.warning_in(
          w, "area-tooltip", host::strprintf("a child area with tooltip %u: hosts show the tooltips of parent areas only", r.tooltip_id));
    if (std::find(std::begin(KNOWN_CURSORS), std::end(KNOWN_CURSORS), r.cursor) == std::end(KNOWN_CURSORS))
      out_.warning_in(w, "area-cursor", r.cursor == -1 ? std::string("a child area without a cursor (-1): nothing shows the pilot "
                                                      "that it can be clicked")
                                        : host::strprintf("cursor %d is none of the pointers a host shows over a child area "
                                                    "(1 up arrow, 2 down arrow, 5 hand)",
                                                    r.cursor));
    // Bits beyond the known ones are mentioned only when the click bit is present; without it the
    // area is already reported as an error.
    if ((r.mouse_flags & MOUSE_LEFT_SINGLE) == 0)
      out_.error_in(w, "area-unreachable", host::strprintf("mouse flags 0x%08X lack the left-button click (0x%08X): the area never receives "
                                 "a click",
                                 r.mouse_flags, +MOUSE_LEFT_SINGLE));
    else if ((r.mouse_flags & ~KNOWN_FLAGS) != 0)
      out_.warning_in(w, "area-flags", host::strprintf("mouse flags 0x%08X hold bits beyond a click (0x%08X), held repeats (0x%08X) and "
                                   "drags (0x%08X)",
                                   r.mouse_flags, +MOUSE_LEFT_SINGLE, +MOUSE_REPEAT, +MOUSE_DRAG));
    if ((r.mouse_flags & MOUSE_REPEAT) != 0 && (r.mouse_flags & MOUSE_DRAG) != 0)
      out_.warning_in(w, "area-flags",
                      "mouse flags ask both for held repeats and for drags; a held button repeats and a moved one "
                      "drags, so the area's handler cannot tell which it got");
    // Only an area with an event id and no handler is meant. Having both, or neither, was reported
    // above.
    if ((r.mouse_flags & MOUSE_DRAG) != 0 && r.handler == nullptr && r.event_id != 0)
      out_.warning_in(w, "area-action",
                      "a dragged area that sends an event id: the event carries no position, so the drag does "
                      "nothing more than a click");
    if (r.w <= 0 || r.h <= 0) {
      out_.error_in(w, "area-unreachable", "the child area's box " + box_text(r) + " is empty: it never receives a click");
      return;
    }
    // Inside its parent, when the parent has a box of its own.
    const MOUSERECT* parent = n.depth >= 2 ? &g_.mouse[n.parent] : nullptr;
    // Here the record's own x and y are used, so the parent's box starts at (0, 0). In a parent of
    // 50×20, a child at (40, 5, 20×10) shares 10×10 pixels and gets the warning, while one at (50,
    // 5, 20×10) shares none and gets the error. A child directly in the outer parent skips this
    // test.
    if (parent != nullptr && parent->w > 0 && parent->h > 0) {
      const Rect in_parent{r.x, r.y, r.w, r.h};
      const Rect pbox{0, 0, parent->w, parent->h};
      const Rect shared = pbox.intersect(in_parent);
      const std::string pname = g_.node(n.parent) != nullptr ? g_.node(n.parent)->name : "";
      if (shared.empty())
        out_.error_in(w, "area-outside", "the child area " + box_text(r) + " lies wholly outside its parent area " + pname + " " +
                             box_text(*parent) + ": a host that finds the parent first never reaches it");
      else if (!pbox.contains(in_parent))
        out_.warning_in(w, "area-outside", "the child area " + box_text(r) + " reaches outside its parent area " + pname + " " +
                               box_text(*parent) + ": clicks on the part outside may not reach it");
    }
    if (pixel_) {
      // Gauge coordinates again, unlike the comparison with the parent above. Even an area well
      // inside its parent can lie off the gauge if the parent does.
      const Rect box = absolute(n);
      const Rect gauge{0, 0, pixel_->w, pixel_->h};
      if (gauge.intersect(box).empty())
        out_.error_in(w, "area-unreachable", host::strprintf("the child area lies wholly outside the gauge's %d×%d pixels (at (%ld, %ld) in the "
                                   "gauge): it never receives a click",
                                   pixel_->w, pixel_->h, box.x, box.y));
      else if (!gauge.contains(box))
        out_.warning_in(w, "area-outside", host::strprintf("the child area reaches outside the gauge's %d×%d pixels (from (%ld, %ld) to "
                                     "(%ld, %ld) in the gauge)",
                                     pixel_->w, pixel_->h, box.x, box.y, box.x + box.w, box.y + box.h));
    }
  }

  // Areas with an empty box are left out, as child() has reported them and they can neither win
  // nor lose a pixel. The pointers lead into the gauge's own node list, which must stay unchanged
  // while they are in use.
  std::vector<const host::MouseNode*> children() const {
    std::vector<const host::MouseNode*> out;
    for (const host::MouseNode& n : g_.nodes)
      if (g_.mouse[n.record].kind == MOUSE_CHILD && !absolute(n).empty()) out.push_back(&n);
    return out;
  }

  // Which of two areas the bench's rule gives a shared pixel: the smaller,
  // the earlier of two alike.
  static bool wins(const Rect& a, std::size_t ia, const Rect& b, std::size_t ib) {
    // For two different records exactly one of the two wins, as equal sizes are settled by list
    // position. An area of 10×10 beats one of 20×10 even if it comes later in the list.
    return a.area() < b.area() || (a.area() == b.area() && ia < ib);
  }

  // Each pair is visited once, and the finding is placed at the later area of the two.
  void overlaps() {
    const auto list = children();
    for (std::size_t i = 0; i < list.size(); ++i)
      for (std::size_t j = i + 1; j < list.size(); ++j) {
        const host::MouseNode& a = *list[i];
        const host::MouseNode& b = *list[j];
        // Only areas of the same parent are compared here; unreachable() compares across parents.
        if (a.parent != b.parent) continue;
        const Rect ra = absolute(a), rb = absolute(b);
        const Rect shared = ra.intersect(rb);
        // One area inside another is how a gauge says "anywhere else on me":
        // the smaller one wins its pixels, and the rest go to the larger.
        if (shared.empty() || ra.contains(rb) || rb.contains(ra)) continue;
        // Sizes are those of the full boxes, not of the shared part. Two equal boxes never get
        // this far, since each contains the other; the later one is left to unreachable().
        const bool a_wins = wins(ra, a.record, rb, b.record);
        const host::MouseNode& winner = a_wins ? a : b;
        out_.warning_in(at(b.record), "area-overlap",
                        host::strprintf("overlaps area %s in %ld×%ld pixels from (%ld, %ld) in the gauge; there the %s, "
                                  "area %s, receives the click",
                                  a.name.c_str(), shared.w, shared.h, shared.x, shared.y,
                                  ra.area() == rb.area() ? "first of the two (they are alike in size)" : "smaller",
                                  winner.name.c_str()));
      }
  }

  // An area every pixel of which goes to other areas.
  void unreachable() {
    const auto list = children();
    // With the size unknown, a square reaching 100000 pixels each way takes the gauge's place, so
    // that areas of ordinary size are not cut by it.
    const Rect gauge = pixel_ ? Rect{0, 0, pixel_->w, pixel_->h} : Rect{-100000, -100000, 200000, 200000};
    for (std::size_t i = 0; i < list.size(); ++i) {
      // Only pixels on the gauge count: an area whose visible part is fully covered is unreachable
      // even if the rest of it, off the gauge, is free.
      const Rect mine = gauge.intersect(absolute(*list[i]));
      if (mine.empty()) continue;  // reported as outside the gauge
      // The areas that beat this one somewhere in it.
      std::vector<Rect> beaters;
      std::vector<std::string> names;
      for (std::size_t j = 0; j < list.size(); ++j) {
        if (j == i) continue;
        const Rect other = absolute(*list[j]);
        // An area that overlaps but loses takes no pixel from this one and is left out. The sizes
        // compared are of the uncut boxes, as in overlaps().
        if (other.intersect(mine).empty() || !wins(other, list[j]->record, absolute(*list[i]), list[i]->record))
          continue;
        beaters.push_back(other);
        names.push_back(list[j]->name);
      }
      if (beaters.empty()) continue;
      bool reached = false;
      // Goes pixel by pixel because several areas may cover this one together when none does
      // alone. A 20×10 area at (0, 0) is lost under two of 10×10 at (0, 0) and (10, 0). The scan
      // ends at the first free pixel, so only a fully covered area is read to its end.
      for (long y = mine.y; y < mine.y + mine.h && !reached; ++y)
        for (long x = mine.x; x < mine.x + mine.w && !reached; ++x) {
          bool taken = false;
          for (const Rect& b : beaters)
            if (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h) {
              taken = true;
              break;
            }
          reached = !taken;
        }
      if (reached) continue;
      std::string who;
      // Three names are joined as "a, b and c", two as "a and b".
      for (std::size_t k = 0; k < names.size(); ++k)
        who += (k == 0 ? "" : k + 1 == names.size() ? " and " : ", ") + names[k];
      out_.error_in(at(list[i]->record), "area-unreachable",
                    "never receives a click: every pixel of it goes to " +
                        std::string(names.size() == 1 ? "area " : "areas ") + who +
                        " (the smallest area containing a point receives the click, the first of areas alike in size)");
    }
  }
};

}  // namespace

// check_module() calls this only for a list whose end was found. An empty `pixel_size` means the
// gauge's size is not known, and an empty list gives no findings.
void check_mouse_areas(const GaugeRecords& gauge, std::optional<host::Size> pixel_size, host::Findings& out) {
  MouseCheck(gauge, pixel_size, out).run();
}

}  // namespace bench::check
