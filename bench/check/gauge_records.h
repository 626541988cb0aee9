// One gauge's records as a host follows them, read bounded and checked
// before anything is placed: the element chain in the bench's order, the
// mouse-area list up to its end, and names for both as findings use them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/check/findings.h"
#include "bench/check/module_memory.h"
#include "bench/host/area_names.h"
#include "gauge_abi.h"

namespace bench::check {

// What the check lets a sound gauge hold. These are the check's own rules,
// as tight as or tighter than the loader's bounds (bench/host/module_records.h),
// which only catch a list that has lost its end: a gauge past them may
// still load, and the check says where it runs long.
inline constexpr std::size_t CHECK_MAX_ELEMENTS = 256;
inline constexpr std::size_t CHECK_MAX_MOUSE_RECORDS = 1024;
inline constexpr std::size_t CHECK_MAX_FAILURES = 64;
inline constexpr std::size_t CHECK_MAX_TABLE_ENTRIES = 64;
inline constexpr std::size_t CHECK_MAX_HIGHLIGHTS = 64;
inline constexpr std::size_t CHECK_MAX_NEXT = 16;  // entries of an element's next list
inline constexpr std::size_t CHECK_MAX_NAME = 64;  // characters of a gauge's name

// The tree numbering of mouse areas is the bench's one numbering.
using host::MouseNode;
using host::number_mouse_areas;

// The pointers are the module's: good while it stays loaded.
struct GaugeRecords {
  const GAUGEHDR* header = nullptr;
  std::string name;
  std::string location;                // "module!gauge"
  std::vector<ELEMENT_HEADER*> chain;  // in the bench's order
  bool chain_sound = false;            // every record read, no loop
  std::size_t strings = 0;             // string elements in the chain
  std::vector<MOUSERECT> mouse;        // up to and with the end of list
  bool mouse_sound = false;            // ended inside the module
  std::vector<MouseNode> nodes;        // parents and children, in list order
  bool code_sound = false;             // every routine, callback and handler inside the module
  // Whether the bench may place it: it reads every record and calls the code.
  bool placeable() const { return chain_sound && mouse_sound && code_sound; }

  std::string element_location(std::size_t chain_index) const;  // "module!gauge: element 3"
  const MouseNode* node(std::size_t record) const;
  std::string area_location(std::size_t record) const;  // "module!gauge: area 3.2 (click 5)"
};

// Walks one gauge of a loaded module; faults of the records themselves
// (outside the module, loops, no ends, unknown kinds, stray code pointers)
// go to `out`.
GaugeRecords read_gauge_records(const ModuleMemory& memory, const std::string& module_name, const GAUGEHDR* header,
                                host::Findings& out);

}  // namespace bench::check
