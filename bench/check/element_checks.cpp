/*
 * Checks one gauge's chain of elements as it lies in the module's memory, and adds what it finds
 * to the caller's findings. A run first takes the gauge's size from the root element's bitmap,
 * then visits the chain in order and picks the checks by each element's kind. Positions and sizes
 * are compared with that background, and bitmaps with those the module carries. Lists and tables
 * that elements point at are read through the module memory, which gives null for what lies
 * outside the module, and up to a fixed number of entries.
 */
#include "bench/check/element_checks.h"

#include <cmath>
#include <map>
#include <set>

#include "bench/host/element_kinds.h"
#include "bench/host/text.h"
#include "geometry.h"

namespace bench::check {

namespace {

// A rectangle in the gauge's pixels, its top left corner at x, y.
struct Extent {
  long x = 0, y = 0, w = 0, h = 0;
};

// Touching the edge is still inside: on a background 100 wide, x 90 with w 10 ends at 100 and
// passes, while w 11 does not.
bool outside(const Extent& e, host::Size bg) { return e.x < 0 || e.y < 0 || e.x + e.w > bg.w || e.y + e.h > bg.h; }

// Holds references only, so the module, memory, gauge and findings must outlive it. It serves one
// run over one gauge.
class ElementCheck {
 public:
  ElementCheck(const host::Module& module, const ModuleMemory& memory, const GaugeRecords& gauge, host::Findings& out)
      : module_(module), memory_(memory), gauge_(gauge), out_(out) {}

  void run() {
    // Only the pointer is taken here; the root's fields are read further down, once the chain is
    // known not to be empty.
    const ELEMENT_HEADER* root = gauge_.header->elements[0];
    // The second slot may itself lie outside the module, so it is looked up in the memory before
    // it is read.
    if (memory_.records<ELEMENT_HEADER*>(gauge_.header->elements + 1) != nullptr &&
        gauge_.header->elements[1] != nullptr)
      out_.warning_in(gauge_.location, "element",
                      "its element list holds more than one root element: the gauge's pixel space and the bench's "
                      "chain take only the first");
    if (gauge_.chain.empty()) return;
    background_ = module_.bitmap_size(root->bitmap_id);
    // The answer has three states, and an unknown one does not equal false, so the error is given
    // only when the module surely lacks the bitmap.
    if (!background_ && module_.carries_bitmap(root->bitmap_id) == false)
      out_.error_in(gauge_.element_location(1), "bitmap-missing",
                    host::strprintf("the root element's bitmap %d is not among the module's bitmaps: the gauge has no size "
                              "and no background",
                              root->bitmap_id));
    // Findings number elements from 1, the chain from 0.
    for (std::size_t i = 0; i < gauge_.chain.size(); ++i) element(i + 1, *gauge_.chain[i]);
  }

 private:
  const host::Module& module_;
  const ModuleMemory& memory_;
  const GaugeRecords& gauge_;
  host::Findings& out_;
  // Empty when the root bitmap's size is not known; the comparisons with the background are then
  // skipped.
  std::optional<host::Size> background_;
  // Lists already walked, by address. The set lasts for one gauge, so a list that two gauges share
  // is checked once in each.
  std::set<const FAILURE_RECORD*> failure_lists_;

  std::string where(std::size_t index) const { return gauge_.element_location(index); }

  std::string what(const ELEMENT_HEADER& e) const {
    if (e.kind == ELEMENT_STRING) return host::element_kind_name(e.kind);
    return host::strprintf("%s %d", host::element_kind_name(e.kind), e.bitmap_id);
  }

  // Whether the module carries `id`; reports it when not.
  bool need_bitmap(std::size_t index, const ELEMENT_HEADER& e, int32_t id, const std::string& role, bool error) {
    const auto carried = module_.carries_bitmap(id);
    // Not knowing counts as carried: callers go on, and find no size to compare if the bitmap's
    // size is unknown too.
    if (!carried.has_value() || *carried) return true;
    const std::string bitmap =
        role.empty() ? host::strprintf("bitmap %d", id) : host::strprintf("%s (bitmap %d)", role.c_str(), id);
    const std::string text = host::strprintf("%s: %s is not among the module's bitmaps%s", what(e).c_str(), bitmap.c_str(),
                                       error ? "" : ": showing it draws nothing");
    if (error)
      out_.error_in(where(index), "element", text);
    else
      out_.warning_in(where(index), "element", text);
    return false;
  }

  void inside_background(std::size_t index, const ELEMENT_HEADER& e, const Extent& x, const char* part) {
    if (!background_ || !outside(x, *background_)) return;
    // Chooses the wording only. On a background 100 wide, a part at x 100 is wholly outside, and
    // one at x 95 with width 10 partly, as its last 5 pixels are cut off.
    const bool wholly = x.x >= background_->w || x.y >= background_->h || x.x + x.w <= 0 || x.y + x.h <= 0;
    out_.warning_in(
        where(index), "element",
        host::strprintf("%s: its %s at (%ld, %ld), %ld×%ld, lies %s the gauge's %d×%d background: %s", what(e).c_str(), part,
                  x.x, x.y, x.w, x.h, wholly ? "wholly outside" : "partly outside", background_->w, background_->h,
                  wholly ? "it is never seen" : "the part outside is not drawn"));
  }

  void element(std::size_t index, const ELEMENT_HEADER& e) {
    // A wrong gauge field does not stop the other checks. The field may point anywhere, so both
    // the header and its name are read through the module memory, the name up to 64 characters.
    if (e.gauge != gauge_.header) {
      const GAUGEHDR* other = memory_.records<GAUGEHDR>(e.gauge);
      const auto name = other != nullptr ? memory_.text(other->name, 64) : std::nullopt;
      out_.warning_in(where(index), "element", e.gauge == nullptr ? std::string("its gauge field is null, not this gauge's header")
                                    : name             ? "its gauge field names another gauge, " + *name
                                                       : std::string("its gauge field points at no gauge header"));
    }
    if (e.failures != nullptr) failures(index, e.failures);
    // The casts below rest on the kind telling the truth and on each element type starting with
    // its ELEMENT_HEADER. A kind not named here gets just the checks above.
    switch (e.kind) {
      case ELEMENT_STATIC_IMAGE:
        if (need_bitmap(index, e, e.bitmap_id, "", true)) picture_inside(index, e, e.bitmap_id);
        break;
      case ELEMENT_SLIDER:
        if (need_bitmap(index, e, e.bitmap_id, "", true)) picture_inside(index, e, e.bitmap_id);
        break;
      case ELEMENT_NEEDLE: needle(index, reinterpret_cast<const NEEDLE&>(e)); break;
      case ELEMENT_STRING: string(index, reinterpret_cast<const STRING&>(e)); break;
      case ELEMENT_ICON: icon(index, reinterpret_cast<const ICON&>(e)); break;
      case ELEMENT_MOVING_IMAGE:
      case ELEMENT_SPRITE: masked(index, e); break;
      default: break;
    }
  }

  void picture_inside(std::size_t index, const ELEMENT_HEADER& e, int32_t id) {
    if (auto s = module_.bitmap_size(id))
      inside_background(index, e, {e.position.x, e.position.y, s->w, s->h}, "picture");
  }

  // Two pivots are checked: offset is the point within the needle's bitmap, position the point on
  // the background where it is placed.
  void needle(std::size_t index, const NEEDLE& n) {
    const ELEMENT_HEADER& e = n.header;
    if (n.callback == nullptr) out_.warning_in(where(index), "no-callback", what(e) + " has no callback: it always points at 0");
    if (need_bitmap(index, e, e.bitmap_id, "", true)) {
      // Offsets count from 0, so in a bitmap 20 wide the last column inside is 19 and an offset of
      // 20 is reported.
      if (auto s = module_.bitmap_size(e.bitmap_id);
          s && (e.offset.x < 0 || e.offset.y < 0 || e.offset.x >= s->w || e.offset.y >= s->h))
        out_.warning_in(where(index), "bitmap-missing",
                        host::strprintf("%s: its pivot (%d, %d) lies outside its %d×%d bitmap, so it turns about "
                                  "a point off the needle",
                                  what(e).c_str(), e.offset.x, e.offset.y, s->w, s->h));
    }
    if (background_ &&
        (e.position.x < 0 || e.position.y < 0 || e.position.x >= background_->w || e.position.y >= background_->h))
      out_.warning_in(where(index), "element",
                      host::strprintf("%s: its pivot sits at (%d, %d), outside the gauge's %d×%d "
                                "background",
                                what(e).c_str(), e.position.x, e.position.y, background_->w, background_->h));
    table(index, n);
  }

  // Goes from the cheapest test to the dearest, and returns at the first fault that would make the
  // later ones meaningless or their reads go astray.
  void table(std::size_t index, const NEEDLE& n) {
    const std::string w = where(index);
    if (n.table == nullptr) {
      if (n.table_size > 0)
        out_.error_in(w, "needle-table", host::strprintf("needle: its nonlinearity table has %u entries but no table", n.table_size));
      return;
    }
    if (n.table_size == 0) {
      out_.warning_in(w, "needle-table", "needle: it points at a nonlinearity table but gives 0 entries, so the table is not used");
      return;
    }
    // Tested before the table is looked up, which also bounds the loop and the angles allocated
    // below.
    if (n.table_size > CHECK_MAX_TABLE_ENTRIES) {
      out_.error_in(w, "needle-table", host::strprintf("needle: its nonlinearity table has %u entries, more than the %zu a table may have",
                                 n.table_size, CHECK_MAX_TABLE_ENTRIES));
      return;
    }
    // The whole table is looked up at once, so the loop can index it without asking again.
    const NONLINEARITY* t = memory_.records<NONLINEARITY>(n.table, n.table_size);
    if (t == nullptr) {
      out_.error_in(w, "needle-table", host::strprintf("needle: its nonlinearity table of %u entries runs outside the module", n.table_size));
      return;
    }
    // One entry has no step to compare and no sweep to measure.
    if (n.table_size == 1) {
      out_.warning_in(w, "needle-table", "needle: a nonlinearity table of one entry points the needle one way whatever the value");
      return;
    }
    // 0 until the first step, then 1 for rising values or -1 for falling ones.
    int direction = 0;
    for (uint32_t i = 0; i < n.table_size; ++i) {
      // Comes before the subtraction, since a NaN would compare as neither rising nor falling and
      // be reported as a repeated value.
      if (!std::isfinite(t[i].value)) {
        out_.error_in(w, "needle-table", host::strprintf("needle: nonlinearity table entry %u has no finite value", i + 1));
        return;
      }
      // A warning that lets the loop go on, so several such entries are each reported.
      if (t[i].point.x == n.header.position.x && t[i].point.y == n.header.position.y)
        out_.warning_in(w, "needle-table", host::strprintf("needle: nonlinearity table entry %u's point is the pivot itself, which gives "
                                     "it no direction",
                                     i + 1));
      if (i == 0) continue;
      const double step = t[i].value - t[i - 1].value;
      const int d = step > 0 ? 1 : step < 0 ? -1 : 0;
      // Equal neighbours fail as well as a turn. Values 0, 10, 5 set the direction to 1 at entry
      // 2; entry 3 then steps by -5 and is reported as not going on upwards from 10.
      if (d == 0 || (direction != 0 && d != direction)) {
        out_.error_in(w, "needle-table", host::strprintf("needle: nonlinearity table entry %u (value %g) does not go on %s from entry %u "
                                   "(value %g): a table's values must run one way, all rising or all falling",
                                   i + 1, t[i].value, direction >= 0 ? "upwards" : "downwards", i, t[i - 1].value));
        return;
      }
      direction = d;
    }
    // Reached only by a table of two or more finite values that run one way. First and last angles
    // of 30 and 390 make a sweep of 360, which is already reported.
    std::vector<double> angles(n.table_size);
    geometry::table_angles(t, n.table_size, n.header.position, angles.data());
    const double sweep = angles.back() - angles.front();
    if (sweep >= 360.0)
      out_.warning_in(w, "needle-table", host::strprintf("needle: its nonlinearity table sweeps %.0f degrees clockwise, a full turn or more, "
                                   "so one direction stands for two values",
                                   sweep));
  }

  void string(std::size_t index, const STRING& s) {
    const std::string w = where(index);
    if (s.callback == nullptr) out_.warning_in(w, "string-element", "string: it has no callback, so its text stays empty");
    // A box without area has no place to compare with the background, so it gets the error alone.
    if (s.box_w <= 0 || s.box_h <= 0) {
      out_.error_in(w, "string-element", host::strprintf("string: its text box is %d×%d, so no text shows", s.box_w, s.box_h));
    } else {
      inside_background(index, s.header, {s.header.position.x, s.header.position.y, s.box_w, s.box_h}, "text box");
    }
    bool terminated = false;
    // Looks through the whole array rather than for a string's length, which could run past the
    // field when no zero is there.
    for (char c : s.font_face) terminated = terminated || c == '\0';
    if (!terminated) out_.warning_in(w, "string-element", "string: its font face fills all 32 bytes without a terminating zero");
    if (s.highlights == nullptr) return;
    // The list's length is unknown until its end entry, so each entry is looked up on its own
    // before it is read. At the limit no lookup is made, and i then tells a list without an end
    // from one that leaves the module.
    for (std::size_t i = 0;; ++i) {
      const HIGHLIGHT* h = i < CHECK_MAX_HIGHLIGHTS ? memory_.records<HIGHLIGHT>(s.highlights + i) : nullptr;
      if (h == nullptr) {
        out_.error_in(
            w, "string-element",
            i == CHECK_MAX_HIGHLIGHTS
                ? host::strprintf("string: its highlight list has no end (selection 0) within %zu entries", CHECK_MAX_HIGHLIGHTS)
                : std::string("string: its highlight list runs outside the module without its end (selection 0)"));
        return;
      }
      if (h->selection == 0) return;
      // Both ends belong to the range: 4 to 4 is one character and passes, 5 to 4 is reported.
      if (h->first < 0 || h->last < h->first)
        out_.warning_in(w, "string-element", host::strprintf("string: the highlight for selection %d covers characters %d to %d, which is no "
                                     "range of a text",
                                     h->selection, h->first, h->last));
    }
  }

  // An icon's images are consecutive bitmaps from its own id on: id 200 with a count of 3 stands
  // for 200, 201 and 202.
  void icon(std::size_t index, const ICON& icon) {
    const ELEMENT_HEADER& e = icon.header;
    const std::string w = where(index);
    if (icon.callback == nullptr) out_.warning_in(w, "no-callback", what(e) + " has no callback: it always shows image 0");
    if (icon.count == 0) {
      out_.error_in(w, "icon-images", what(e) + " has no images (its number of icons is 0), so it never shows");
      return;
    }
    // Keeps a nonsensical count from running the loop below and adding a finding for each missing
    // image.
    if (icon.count > 1000) {
      out_.error_in(w, "icon-images", host::strprintf("%s claims %u images", what(e).c_str(), icon.count));
      return;
    }
    long width = 0, height = 0;
    for (uint32_t k = 0; k < icon.count; ++k) {
      const int32_t id = e.bitmap_id + static_cast<int32_t>(k);
      // Only a missing first image is an error; a later one is a warning, and the remaining images
      // are still checked.
      if (!need_bitmap(index, e, id, host::strprintf("image %u", k), k == 0)) continue;
      if (auto s = module_.bitmap_size(id)) {
        // Width and height grow separately, so images of 30×10 and 20×40 are checked together as
        // one 30×40 picture.
        width = std::max<long>(width, s->w);
        height = std::max<long>(height, s->h);
      }
    }
    if (width > 0) inside_background(index, e, {e.position.x, e.position.y, width, height}, "picture");
  }

  // These kinds use two bitmaps, the picture at the element's id and the mask at the next one.
  // Both are looked for before any comparison, so one run reports both if both are missing.
  void masked(std::size_t index, const ELEMENT_HEADER& e) {
    const bool picture = need_bitmap(index, e, e.bitmap_id, "its picture", true);
    const bool mask = need_bitmap(index, e, e.bitmap_id + 1, "its mask", true);
    // A bitmap that is missing or of unknown size gets an empty size, which the tests for a width
    // above 0 then leave out.
    const host::Size ps = picture ? module_.bitmap_size(e.bitmap_id).value_or(host::Size{}) : host::Size{};
    const host::Size ms = mask ? module_.bitmap_size(e.bitmap_id + 1).value_or(host::Size{}) : host::Size{};
    const bool both = ps.w > 0 && ms.w > 0;
    // The mask, not the picture, is held against the background.
    if (ms.w > 0) inside_background(index, e, {e.position.x, e.position.y, ms.w, ms.h}, "mask");
    if (both && e.kind == ELEMENT_MOVING_IMAGE && (ps.w < ms.w || ps.h < ms.h))
      out_.warning_in(where(index), "element", host::strprintf("%s: its picture (%d×%d) is smaller than its mask "
                                              "(%d×%d), so the window shows past the picture's edge",
                                              what(e).c_str(), ps.w, ps.h, ms.w, ms.h));
    // Needs the picture's size alone, so it is made even when the mask is missing.
    if (ps.w > 0 && e.kind == ELEMENT_SPRITE &&
        (e.offset.x < 0 || e.offset.y < 0 || e.offset.x >= ps.w || e.offset.y >= ps.h))
      out_.warning_in(where(index), "element", host::strprintf("%s: its texture centre (%d, %d) lies outside its %d×%d "
                                              "picture",
                                              what(e).c_str(), e.offset.x, e.offset.y, ps.w, ps.h));
  }

  void failures(std::size_t index, const FAILURE_RECORD* list) {
    if (!failure_lists_.insert(list).second) return;  // a shared list, checked where it first occurs
    const std::string w = where(index);
    // Each key with the entry it first stood in, counted from 1.
    std::map<uint32_t, std::size_t> keys;
    // Walked like the highlight list: one lookup an entry, ended by key 0, by the limit or by
    // leaving the module.
    for (std::size_t i = 0;; ++i) {
      const FAILURE_RECORD* f = i < CHECK_MAX_FAILURES ? memory_.records<FAILURE_RECORD>(list + i) : nullptr;
      if (f == nullptr) {
        out_.error_in(w, "failure-list", i == CHECK_MAX_FAILURES
                             ? host::strprintf("its failure list has no end (key 0) within %zu entries", CHECK_MAX_FAILURES)
                             : host::strprintf("its failure list runs outside the module after %zu entries without its "
                                         "end (key 0)",
                                         i));
        return;
      }
      if (f->key == 0) return;
      if (f->action < 1 || f->action > MAX_FAILURE_ACTION)
        out_.error_in(w, "failure-list", host::strprintf("its failure list gives key %u the action %u; a host knows 1 (keep the last "
                                   "reading), 2 (show zero) and 3 (do not draw)",
                                   f->key, f->action));
      if (f->reserved != 0)
        out_.warning_in(
            w, "failure-list", host::strprintf("its failure list entry for key %u has %u in its reserved word, not 0", f->key, f->reserved));
      // emplace keeps the first entry, so key 7 at entries 1, 3 and 5 is reported as 1 and 3, then
      // as 1 and 5.
      if (auto [at, fresh] = keys.emplace(f->key, i + 1); !fresh)
        out_.warning_in(w, "failure-list", host::strprintf("its failure list names key %u twice (entries %zu and %zu); the strongest action "
                                     "counts",
                                     f->key, at->second, i + 1));
    }
  }
};

}  // namespace

void check_elements(const host::Module& module, const ModuleMemory& memory, const GaugeRecords& gauge, host::Findings& out) {
  ElementCheck(module, memory, gauge, out).run();
}

}  // namespace bench::check
