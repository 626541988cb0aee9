// How the bench counts and names elements and mouse areas, the same in
// every command, file and window: elements from 1 in chain order (1 is the
// root); areas as the tree of the mouse-area list numbers them ("3.2": the
// second record in the third inner parent) and child areas also by their
// place among all child areas in list order, the number a click takes
// (1 is the first). Named in full: "oil element 3", "oil area 3.2 (click 5)".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "gauge_abi.h"

namespace bench::host {

struct MouseNode {
  std::size_t record = 0;  // index in the list
  std::string name;        // "3.2"; empty for the outer parent
  int depth = 0;           // 1: in the outer parent
  std::size_t parent = 0;  // record of the enclosing parent (0: the outer one)
  int x = 0, y = 0;        // top-left corner in the gauge's pixels
  std::size_t click = 0;   // child areas: the number a click takes (1 is the first)
};

// The numbered tree of a mouse-area list, parents and children in list order.
std::vector<MouseNode> number_mouse_areas(const std::vector<MOUSERECT>& mouse);

// "area 3.2 (click 5)"; "area 5" where the tree name is unknown.
std::string area_label(std::string_view tree_name, std::size_t click);
// "oil area 3.2 (click 5)".
std::string area_label(std::string_view gauge, std::string_view tree_name, std::size_t click);
// "oil element 3", with `number` counted from 1.
std::string element_label(std::string_view gauge, std::size_t number);

}  // namespace bench::host
