/*
 * Flattens a mouse-area list into numbered nodes and builds the labels that name areas and
 * elements. The walk keeps a stack of the parents now open, from which a nested record takes its
 * dotted name, depth and corner, while one click counter runs through the whole list. The labels
 * are put together from such a name and click number.
 */
#include "bench/host/area_names.h"

#include "bench/host/text.h"

namespace bench::host {

std::vector<MouseNode> number_mouse_areas(const std::vector<MOUSERECT>& mouse) {
  std::vector<MouseNode> nodes;
  // The counters of the parents now open, innermost last; the outer
  // parent's record is the root and carries no number.
  struct Open {
    std::size_t record;
    std::string name;
    int x, y;
    std::size_t items = 0;
  };
  std::vector<Open> open;
  std::size_t clicks = 0;
  for (std::size_t i = 0; i < mouse.size(); ++i) {
    const MOUSERECT& r = mouse[i];
    if (r.kind == MOUSE_END_OF_LIST) break;
    if (r.kind == MOUSE_END_OF_PARENT) {
      // A stray end record with no parent open is ignored: pop_back on an empty vector is
      // undefined.
      if (!open.empty()) open.pop_back();
      continue;
    }
    if (r.kind != MOUSE_PARENT && r.kind != MOUSE_CHILD) continue;
    MouseNode node{.record = i};
    if (open.empty()) {
      if (r.kind == MOUSE_PARENT) {
        open.push_back({i, "", r.x, r.y});
        nodes.push_back({.record = i, .name = "", .depth = 0, .parent = i, .x = r.x, .y = r.y});
        continue;
      }
      // A child outside every parent: numbered at the top as if the outer
      // parent held it.
      node.name = strprintf("0.%zu", ++clicks);
      node.x = r.x;
      node.y = r.y;
      node.click = clicks;
      nodes.push_back(node);
      continue;
    }
    Open& p = open.back();
    // Parents and children share this count: a parent and then a child in the outer parent are "1"
    // and "2", and the first record inside that parent is "1.1".
    ++p.items;
    node.name = p.name.empty() ? strprintf("%zu", p.items) : strprintf("%s.%zu", p.name.c_str(), p.items);
    node.depth = static_cast<int>(open.size());
    node.parent = p.record;
    // Corners are relative to the enclosing parent: 10 for the outer one, 5 for an inner one and 2
    // for a child add up to 17.
    node.x = p.x + r.x;
    node.y = p.y + r.y;
    if (r.kind == MOUSE_CHILD) node.click = ++clicks;
    nodes.push_back(node);
    if (r.kind == MOUSE_PARENT) open.push_back({i, node.name, node.x, node.y});
  }
  return nodes;
}

std::string area_label(std::string_view tree_name, std::size_t click) {
  if (tree_name.empty()) return strprintf("area %zu", click);
  std::string text = "area " + std::string(tree_name);
  if (click > 0) text += strprintf(" (click %zu)", click);
  return text;
}

std::string area_label(std::string_view gauge, std::string_view tree_name, std::size_t click) {
  return std::string(gauge) + " " + area_label(tree_name, click);
}

std::string element_label(std::string_view gauge, std::size_t number) {
  return std::string(gauge) + strprintf(" element %zu", number);
}

}  // namespace bench::host
