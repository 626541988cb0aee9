/*
 * Walks the records of a loaded module from its exports down and throws RecordFault at the first
 * one the host could not use. The exports are checked first, then the gauge list slot by slot, and
 * on request each gauge's routines, element tree and mouse areas. Throughout, a pointer is tested
 * against the module image before it is followed, so the order of the tests matters. Each walk
 * over a list also has a fixed bound, which stops it when the end marker is missing.
 */
#include "bench/host/module_records.h"

#include <set>
#include <string>

#include "bench/host/element_kinds.h"
#include "bench/host/text.h"

namespace bench::host {

namespace {

using Use = ModuleImage::Use;

// The size of an element's record by its kind; an unknown kind is read as
// its header alone.
std::size_t record_size(uint32_t kind) {
  const ElementKind* k = element_kind(kind);
  return k != nullptr ? k->size : sizeof(ELEMENT_HEADER);
}

// Checks what one gauge leads to, with the gauge's name put before each fault. A fresh object is
// needed for each gauge: seen_ numbers the elements and catches repeats, so elements shared by two
// gauges are no fault. The image is held by reference and must outlive the check.
class GaugeCheck {
 public:
  GaugeCheck(const ModuleImage& image, std::string name) : image_(image), name_(std::move(name)) {}

  [[noreturn]] void fail(const std::string& fault) const { throw RecordFault(name_ + ": " + fault); }

  template <class F>
  void routine(F f, const char* what) const {
    // A null routine passes here, as it does for elements and mouse areas; only an address outside
    // the module's code is a fault.
    if (f != nullptr && !image_.is_code(f)) fail(std::string("its ") + what + " is not code of the module");
  }

  void header(const GAUGEHDR& g) {
    routine(g.query, "query routine");
    routine(g.install, "install routine");
    routine(g.initialize, "initialize routine");
    routine(g.update, "update routine");
    routine(g.generate, "generate routine");
    routine(g.draw, "draw routine");
    routine(g.kill, "kill routine");
    routine(g.gauge_callback, "gauge callback");
    if (g.elements == nullptr) fail("no root element");
    // This covers just the first slot of the list, which is all that is read here; the elements
    // behind it are checked as the chain is walked.
    if (const char* f = image_.fault(g.elements)) fail(std::string("its element list ") + f);
    if (g.elements[0] == nullptr) fail("no root element");
    element_chain(g.elements[0]);
    if (g.mouse_rect != nullptr) mouse_areas(g.mouse_rect);
  }

 private:
  const ModuleImage& image_;
  std::string name_;
  std::set<const ELEMENT_HEADER*> seen_;

  // In chain order, as the host walks it: each element, its children
  // (next[1] …), then its sibling next[0].
  void element_chain(ELEMENT_HEADER* e) {
    // Siblings are followed in this loop and children by recursion. With next holding A, B, C and
    // null, n is 3: B and C are walked as children, then A becomes the next e. Since element
    // refuses repeats and more than MAX_ELEMENTS, both the loop and the depth of the recursion are
    // bounded.
    while (e != nullptr) {
      element(e);
      if (e->next == nullptr) return;
      const std::string which = strprintf("element %zu", seen_.size());
      std::size_t n = 0;
      for (;; ++n) {
        // Up to 64 entries pass, with the null in slot 64. Each slot is checked before it is read.
        if (n > MAX_CHILDREN) fail(which + ": its list of next elements has no end");
        if (!image_.holds_records(e->next + n)) fail(which + ": its list of next elements runs outside the module");
        if (e->next[n] == nullptr) break;
      }
      if (n == 0) return;
      for (std::size_t i = 1; i < n; ++i) element_chain(e->next[i]);
      e = e->next[0];
    }
  }

  void element(const ELEMENT_HEADER* e) {
    const std::string which = strprintf("element %zu", seen_.size() + 1);
    // The header must be readable before its kind can tell the size of the whole record, which is
    // checked further down.
    if (const char* f = image_.fault(e)) fail(which + " " + f);
    // An element reached twice is refused even where two branches merely share it. The insertion
    // also gives the element its number, so the messages before it use the size plus one.
    if (!seen_.insert(e).second) fail(which + " is one met before: the element chain loops");
    if (seen_.size() > MAX_ELEMENTS) fail(strprintf("more than %zu elements", MAX_ELEMENTS));
    const std::size_t size = record_size(e->kind);
    // The host fills the variables of every kind but static images.
    const Use use = e->kind == ELEMENT_STATIC_IMAGE || size == sizeof(ELEMENT_HEADER) ? Use::read : Use::write;
    if (!image_.holds(e, size, use))
      fail(which + (use == Use::write && image_.holds(e, size, Use::read)
                        ? " lies in read-only memory, where the host cannot fill its variables"
                        : " does not lie whole in the module"));
    // An element need not name a gauge, but if it does, both the gauge header and the end of its
    // name must lie in the image.
    if (e->gauge != nullptr) {
      if (!image_.holds_records(e->gauge) || !image_.text(e->gauge->name, MAX_NAME))
        fail(which + ": its gauge points outside the module");
    }
    if (e->failures != nullptr) list(e->failures, which + ": its failure list", [](const FAILURE_RECORD& f) { return f.key == 0; });
    switch (e->kind) {
      case ELEMENT_NEEDLE: {
        const auto* n = reinterpret_cast<const NEEDLE*>(e);
        routine(n->callback, "callback", which);
        // A table that is null or has no entries counts as absent. The size is limited before it
        // is used to measure the memory.
        if (n->table != nullptr && n->table_size > 0) {
          if (n->table_size > MAX_TABLE) fail(which + strprintf(": a nonlinearity table of %u entries", n->table_size));
          if (!image_.holds_records(n->table, n->table_size)) fail(which + ": its nonlinearity table runs outside the module");
        }
        break;
      }
      case ELEMENT_STRING: {
        const auto* s = reinterpret_cast<const STRING*>(e);
        routine(s->callback, "callback", which);
        if (s->highlights != nullptr)
          list(s->highlights, which + ": its highlight list", [](const HIGHLIGHT& h) { return h.selection == 0; });
        break;
      }
      case ELEMENT_SLIDER: {
        const auto* s = reinterpret_cast<const SLIDER*>(e);
        routine(s->x_callback, "callback", which);
        routine(s->y_callback, "callback", which);
        break;
      }
      case ELEMENT_ICON: {
        const auto* icon = reinterpret_cast<const ICON*>(e);
        routine(icon->callback, "callback", which);
        // Image k is bitmap id + k.
        if (icon->count > MAX_ICON_IMAGES || (icon->count > 0 && e->bitmap_id > INT32_MAX - static_cast<int32_t>(icon->count - 1)))
          fail(which + strprintf(": an icon of %u images from bitmap %d", icon->count, e->bitmap_id));
        break;
      }
      case ELEMENT_MOVING_IMAGE: {
        const auto* m = reinterpret_cast<const MOVING_IMAGE*>(e);
        routine(m->x_callback, "callback", which);
        routine(m->y_callback, "callback", which);
        break;
      }
      case ELEMENT_SPRITE: {
        const auto* sp = reinterpret_cast<const SPRITE*>(e);
        routine(sp->x_callback, "callback", which);
        routine(sp->y_callback, "callback", which);
        routine(sp->rotation_callback, "callback", which);
        break;
      }
      default:
        break;
    }
  }

  template <class F>
  void routine(F f, const char* what, const std::string& which) const {
    if (f != nullptr && !image_.is_code(f)) fail(which + ": its " + what + " is not code of the module");
  }

  // Steps through records until is_end accepts one. The end record must itself lie in the module,
  // because it is read to be recognised; up to MAX_LIST records may come before it.
  template <class T, class End>
  void list(const T* first, const std::string& what, End is_end) const {
    for (std::size_t i = 0;; ++i) {
      if (i > MAX_LIST) fail(what + " has no end");
      if (!image_.holds_records(first + i)) fail(what + " runs outside the module");
      if (is_end(first[i])) return;
    }
  }

  void mouse_areas(const MOUSERECT* first) const {
    for (std::size_t i = 0;; ++i) {
      const std::string which = strprintf("mouse area %zu", i + 1);
      // The end record counts towards the bound here, so at most 1023 areas can precede it.
      if (i >= MAX_MOUSE_AREAS) fail(strprintf("its mouse list has no end within %zu areas", MAX_MOUSE_AREAS));
      if (!image_.holds_records(first + i)) fail(which + " lies outside the module");
      const MOUSERECT& r = first[i];
      if (r.kind > MOUSE_END_OF_PARENT) fail(which + strprintf(" is of unknown kind %u", r.kind));
      // The end record's handler is left unchecked, since the walk stops before reaching it.
      if (r.kind == MOUSE_END_OF_LIST) return;
      routine(r.handler, "handler", which);
    }
  }
};

}  // namespace

void check_linkage(const ModuleImage& image, const LINKAGE_HEAD* linkage, const IMPORT_TABLE* import_table) {
  if (const char* f = image.fault(linkage)) throw RecordFault(std::string("Linkage ") + f);
  // The host stores its function table there.
  if (const char* f = image.fault(import_table, 1, Use::write)) throw RecordFault(std::string("ImportTable ") + f);
}

// Expects that check_linkage has passed, because it reads the head at once. The gauges come back
// in list order, and an empty list gives an empty vector. With `whole` false, the routines,
// elements and mouse areas stay unchecked.
std::vector<GAUGEHDR*> checked_gauges(const ModuleImage& image, const LINKAGE_HEAD* linkage, std::size_t capacity,
                                      bool whole) {
  if (linkage->init != nullptr && !image.is_code(linkage->init)) throw RecordFault("Linkage's init routine is not code of the module");
  if (linkage->deinit != nullptr && !image.is_code(linkage->deinit))
    throw RecordFault("Linkage's deinit routine is not code of the module");
  auto* const list = reinterpret_cast<GAUGEHDR* const*>(reinterpret_cast<const char*>(linkage) + LINKAGE_GAUGES_OFFSET);
  std::vector<GAUGEHDR*> gauges;
  std::size_t i = 0;
  for (; i < capacity; ++i) {
    if (!image.holds_records(list + i)) throw RecordFault("the gauge list in Linkage runs outside the module");
    GAUGEHDR* g = list[i];
    if (g == nullptr) break;
    if (const char* f = image.fault(g)) throw RecordFault(strprintf("gauge %zu %s", i + 1, f));
    if (g->version != GAUGE_HEADER_VERSION)
      throw RecordFault(strprintf("gauge %zu: header version %u, expected %u", i + 1, g->version, +GAUGE_HEADER_VERSION));
    if (g->name == nullptr) throw RecordFault(strprintf("gauge %zu: no name or no root element", i + 1));
    const auto name = image.text(g->name, MAX_NAME);
    if (!name) throw RecordFault(strprintf("gauge %zu: its name lies outside the module or is longer than %zu characters", i + 1, MAX_NAME));
    // The name is a view with a length, hence the precision in the format.
    if (whole) GaugeCheck(image, strprintf("gauge %zu (%.*s)", i + 1, static_cast<int>(name->size()), name->data())).header(*g);
    gauges.push_back(g);
  }
  // Leaving the loop at a null slot keeps i below capacity, so equality means that every slot held
  // a gauge.
  if (i == capacity) throw RecordFault("the gauge list in Linkage has no null end");
  return gauges;
}

}  // namespace bench::host
