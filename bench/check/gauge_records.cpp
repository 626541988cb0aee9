/*
 * Follows one gauge's pointers through the module's memory and gathers what it finds into a
 * GaugeRecords. Each pointer met on the way is tested against the module before anything behind it
 * is read. Faults go to the findings and clear one of three flags, for the chain, the code
 * pointers and the mouse list, and later checks use these flags to decide whether they may run.
 * The chain comes first, because the callbacks are looked up in the elements it collected.
 */
#include "bench/check/gauge_records.h"

#include <set>

#include "bench/host/element_kinds.h"
#include "bench/host/text.h"

namespace bench::check {

namespace {

// One walk over one gauge's chain. `chain` and `seen` grow together, the one for order and the
// other for finding loops. Once `sound` is false every level of the recursion stops, so a walk
// reports at most one fault.
struct ChainWalk {
  const ModuleMemory& memory;
  const GaugeRecords& gauge;
  host::Findings& out;
  std::vector<ELEMENT_HEADER*>& chain;
  std::set<const ELEMENT_HEADER*> seen;
  bool sound = true;

  // Admits one element to the chain or reports why not. `from` is the number, counted from 1, of
  // the element whose next list led here, and 0 for the root. The order of the tests matters: each
  // reads only what the ones before it have shown to lie in the module.
  bool take(ELEMENT_HEADER* e, std::size_t from) {
    // Tested ahead of the length limit, so that a loop back from a full chain is reported as a
    // loop.
    if (seen.contains(e)) {
      std::size_t again = 0;
      for (std::size_t i = 0; i < chain.size(); ++i)
        if (chain[i] == e) again = i + 1;
      out.error_in(gauge.element_location(from), "element-chain",
                   host::strprintf("its next list leads back to element %zu: the chain loops, and a host following it "
                             "would never finish drawing the gauge",
                             again));
      return false;
    }
    if (chain.size() == CHECK_MAX_ELEMENTS) {
      out.error_in(gauge.location, "element-chain",
                   host::strprintf("the element chain runs past %zu elements", CHECK_MAX_ELEMENTS));
      return false;
    }
    // Only the common header is checked at first: the size of the whole record is not known until
    // its kind has been read.
    const auto* header = memory.records<ELEMENT_HEADER>(e);
    if (header == nullptr) {
      if (from == 0)
        out.error_in(gauge.location, "element-chain", "its root element lies outside the module (or is misaligned)");
      else
        out.error_in(gauge.element_location(from), "element-chain",
                     "its next list names an element outside the module (or a misaligned one)");
      return false;
    }
    const host::ElementKind* kind = host::element_kind(header->kind);
    if (kind == nullptr) {
      // The element is not in the chain yet, so size() + 1 is the number it would have received.
      out.error_in(gauge.element_location(chain.size() + 1), "element-chain",
                   host::strprintf("kind %u is none of the seven element kinds (0 to 6)", header->kind));
      return false;
    }
    // Asking for unsigned char checks the extent alone, as its alignment is 1. The alignment the
    // kind needs is tested separately.
    if (memory.records<unsigned char>(e, kind->size) == nullptr ||
        reinterpret_cast<uintptr_t>(e) % kind->alignment != 0) {
      out.error_in(gauge.element_location(chain.size() + 1), "element-chain",
                   std::string("the ") + kind->name +
                       " record runs past the end of the module or is misaligned for its kind");
      return false;
    }
    seen.insert(e);
    chain.push_back(e);
    return true;
  }

  // The bench's order: an element, then the branches of its next list after
  // the first, then the chain that goes on from the first.
  void walk(ELEMENT_HEADER* e, std::size_t from) {
    // The first branch is followed by this loop and the others by recursion. If A's next list
    // holds B, C and D, the chain becomes A, C and what follows it, D and what follows it, and
    // then B.
    while (sound && e != nullptr) {
      if (!take(e, from)) {
        sound = false;
        return;
      }
      // Kept before the recursion below lengthens the chain: this is the element's own number,
      // used in messages and passed on as `from`.
      const std::size_t index = chain.size();
      ELEMENT_HEADER** next = e->next;
      if (next == nullptr) return;
      std::size_t n = 0;
      for (;; ++n) {
        // Each slot is checked before it is read. The limit is tested first, so the null end must
        // be among the first 16 slots, which leaves room for at most 15 branches.
        if (n == CHECK_MAX_NEXT || memory.records<ELEMENT_HEADER*>(next + n) == nullptr) {
          out.error_in(gauge.element_location(index), "element-chain",
                       n == CHECK_MAX_NEXT
                           ? host::strprintf("its next list has no null end within %zu entries", CHECK_MAX_NEXT)
                           : std::string("its next list lies outside the module or has no null end"));
          sound = false;
          return;
        }
        if (next[n] == nullptr) break;
      }
      // A list holding only its null end closes the branch, just as a null list pointer does.
      if (n == 0) return;
      for (std::size_t i = 1; i < n && sound; ++i) walk(next[i], index);
      e = next[0];
      from = index;
    }
  }
};

// The casts rely on take() having checked the record's full size and alignment for its kind, so
// pass only elements from the chain. A null callback is accepted; each stray one gets its own
// finding.
bool element_code_sound(const ModuleMemory& memory, const ELEMENT_HEADER* e, const std::string& where, host::Findings& out) {
  bool ok = true;
  const auto code = [&](auto* fn, const char* what) {
    if (fn != nullptr && !memory.code(fn)) {
      out.error_in(where, "element-chain", std::string("its ") + what + " points outside the module");
      ok = false;
    }
  };
  switch (e->kind) {
    case ELEMENT_NEEDLE: code(reinterpret_cast<const NEEDLE*>(e)->callback, "callback"); break;
    case ELEMENT_STRING: code(reinterpret_cast<const STRING*>(e)->callback, "callback"); break;
    case ELEMENT_SLIDER: {
      const auto* s = reinterpret_cast<const SLIDER*>(e);
      code(s->x_callback, "x callback");
      code(s->y_callback, "y callback");
      break;
    }
    case ELEMENT_ICON: code(reinterpret_cast<const ICON*>(e)->callback, "callback"); break;
    case ELEMENT_MOVING_IMAGE: {
      const auto* m = reinterpret_cast<const MOVING_IMAGE*>(e);
      code(m->x_callback, "x callback");
      code(m->y_callback, "y callback");
      break;
    }
    case ELEMENT_SPRITE: {
      const auto* s = reinterpret_cast<const SPRITE*>(e);
      code(s->x_callback, "x callback");
      code(s->y_callback, "y callback");
      code(s->rotation_callback, "rotation callback");
      break;
    }
    default: break;
  }
  return ok;
}

}  // namespace

// `chain_index` counts from 1, so callers looping over `chain` pass i + 1.
std::string GaugeRecords::element_location(std::size_t chain_index) const {
  return host::strprintf("%s: element %zu", location.c_str(), chain_index);
}

// `record` is an index into `mouse`, not into `nodes`. Records that open no area have no node, and
// for them the result is null.
const host::MouseNode* GaugeRecords::node(std::size_t record) const {
  for (const auto& n : nodes)
    if (n.record == record) return &n;
  return nullptr;
}

std::string GaugeRecords::area_location(std::size_t record) const {
  const host::MouseNode* n = node(record);
  if (n == nullptr || n->name.empty()) return location + ": mouse areas";
  // Child areas also by the number clicks and the bench's listings give them.
  return location + ": " + host::area_label(n->name, n->click);
}

// The header's name is copied here up to its terminator, without a bound, so the caller must have
// checked it first, as check_module() does.
GaugeRecords read_gauge_records(const ModuleMemory& memory, const std::string& module_name, const GAUGEHDR* header,
                                host::Findings& out) {
  GaugeRecords g{.header = header, .name = header->name};
  g.location = module_name + "!" + g.name;

  ChainWalk walk{memory, g, out, g.chain};
  walk.walk(header->elements[0], 0);
  g.chain_sound = walk.sound;
  for (const ELEMENT_HEADER* e : g.chain) g.strings += e->kind == ELEMENT_STRING ? 1 : 0;

  // Starts true and is only ever cleared, so one run reports all stray code pointers instead of
  // stopping at the first.
  g.code_sound = true;
  const auto routine = [&](auto* fn, const char* what) {
    if (fn == nullptr) {
      out.error_in(g.location, "gauge-routine", std::string("its ") + what + " routine is missing: a host calls all seven");
      g.code_sound = false;
    } else if (!memory.code(fn)) {
      out.error_in(g.location, "gauge-routine", std::string("its ") + what + " routine points outside the module");
      g.code_sound = false;
    }
  };
  routine(header->query, "query");
  routine(header->install, "install");
  routine(header->initialize, "initialize");
  routine(header->update, "update");
  routine(header->generate, "generate");
  routine(header->draw, "draw");
  routine(header->kill, "kill");
  // Unlike the seven routines above, the gauge callback may be null.
  if (header->gauge_callback != nullptr && !memory.code(header->gauge_callback)) {
    out.error_in(g.location, "gauge-routine", "its gauge callback points outside the module");
    g.code_sound = false;
  }
  // This also works on a chain that broke off, since an element enters it only after passing
  // take().
  for (std::size_t i = 0; i < g.chain.size(); ++i)
    if (!element_code_sound(memory, g.chain[i], g.element_location(i + 1), out)) g.code_sound = false;

  // A gauge without a mouse list counts as sound. With one, the flag turns false below and comes
  // back only when the end record is found.
  g.mouse_sound = true;
  if (header->mouse_rect != nullptr) {
    g.mouse_sound = false;
    for (std::size_t i = 0; i < CHECK_MAX_MOUSE_RECORDS; ++i) {
      const MOUSERECT* r = memory.records<MOUSERECT>(header->mouse_rect + i);
      if (r == nullptr) {
        out.error_in(g.location, "area-list", i == 0 ? std::string("its mouse-area list lies outside the module")
                                        : host::strprintf("its mouse-area list runs out of the module after %zu records "
                                                    "without an end-of-list record (kind 0)",
                                                    i));
        break;
      }
      // A copy is kept, end record included. The handler pointers in it still point into the
      // module.
      g.mouse.push_back(*r);
      if (r->kind == MOUSE_END_OF_LIST) {
        g.mouse_sound = true;
        break;
      }
    }
    // A list that ran out of the module has fewer records than the limit at this point, so it does
    // not get a second finding.
    if (!g.mouse_sound && g.mouse.size() == CHECK_MAX_MOUSE_RECORDS)
      out.error_in(g.location, "area-list", host::strprintf("its mouse-area list has no end-of-list record (kind 0) within %zu records",
                                         CHECK_MAX_MOUSE_RECORDS));
    // Areas are numbered even when the list has no end, from the records read so far, so their
    // handlers are still checked.
    g.nodes = host::number_mouse_areas(g.mouse);
    for (const host::MouseNode& n : g.nodes) {
      const MOUSERECT& r = g.mouse[n.record];
      // Only a child's handler is checked, as clicks go to child areas alone.
      if (r.kind == MOUSE_CHILD && r.handler != nullptr && !memory.code(r.handler)) {
        out.error_in(g.area_location(n.record), "gauge-routine", "its handler points outside the module");
        g.code_sound = false;
      }
    }
  }
  return g;
}

}  // namespace bench::check
