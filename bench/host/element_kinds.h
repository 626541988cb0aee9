// The seven element kinds as a host reads them: each one's name and the size
// and alignment of its record. The loader, the checks and every description
// of an element take them from here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "gauge_abi.h"

namespace bench::host {

struct ElementKind {
  uint32_t kind;  // ELEMENT_...
  const char* name;
  std::size_t size;
  std::size_t alignment;
};

template <class Record>
constexpr ElementKind element_kind_of(uint32_t kind, const char* name) {
  return {kind, name, sizeof(Record), alignof(Record)};
}

// Indexed by kind.
inline constexpr ElementKind ELEMENT_KINDS[] = {
    element_kind_of<STATIC_IMAGE>(ELEMENT_STATIC_IMAGE, "static image"),
    element_kind_of<NEEDLE>(ELEMENT_NEEDLE, "needle"),
    element_kind_of<STRING>(ELEMENT_STRING, "string"),
    element_kind_of<SLIDER>(ELEMENT_SLIDER, "slider"),
    element_kind_of<ICON>(ELEMENT_ICON, "icon"),
    element_kind_of<MOVING_IMAGE>(ELEMENT_MOVING_IMAGE, "moving image"),
    element_kind_of<SPRITE>(ELEMENT_SPRITE, "sprite"),
};

constexpr bool element_kinds_in_order() {
  for (std::size_t i = 0; i < std::size(ELEMENT_KINDS); ++i)
    if (ELEMENT_KINDS[i].kind != i) return false;
  return true;
}
static_assert(element_kinds_in_order());

// Null for a number that is none of the seven kinds.
constexpr const ElementKind* element_kind(uint32_t kind) {
  return kind < std::size(ELEMENT_KINDS) ? &ELEMENT_KINDS[kind] : nullptr;
}

// "needle"; "unknown kind" for none of the seven.
constexpr const char* element_kind_name(uint32_t kind) {
  const ElementKind* k = element_kind(kind);
  return k != nullptr ? k->name : "unknown kind";
}

}  // namespace bench::host
