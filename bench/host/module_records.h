// Every record a module hands the host, checked before the host reads it:
// each pointer leads into the module's image, aligned for what it points
// to, records the host writes lie in writable memory, routines in its code,
// names end within it, and every list ends within its bound.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <vector>

#include "bench/host/module_image.h"
#include "gauge_abi.h"

namespace bench::host {

// The fault found, without the file name.
class RecordFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The loader's bounds, which no module comes near: past them a list has
// lost its end and the module is refused. `gauge-bench check` holds a sound
// gauge to tighter ones of its own (bench/check/gauge_records.h).
inline constexpr std::size_t MAX_GAUGES = 256;
inline constexpr std::size_t MAX_ELEMENTS = 1024;
inline constexpr std::size_t MAX_CHILDREN = 64;
inline constexpr std::size_t MAX_MOUSE_AREAS = 1024;
inline constexpr std::size_t MAX_LIST = 256;  // failure and highlight lists
inline constexpr std::size_t MAX_TABLE = 1024;  // nonlinearity table entries
inline constexpr std::size_t MAX_NAME = 255;
inline constexpr uint32_t MAX_ICON_IMAGES = 65536;

// Checks `Linkage` and `ImportTable` themselves (in the image, the import
// table writable).
void check_linkage(const ModuleImage& image, const LINKAGE_HEAD* linkage, const IMPORT_TABLE* import_table);

// The gauges of the list after `Linkage`'s head, at most `capacity` slots,
// each header and name checked and, with `whole`, everything it leads to.
std::vector<GAUGEHDR*> checked_gauges(const ModuleImage& image, const LINKAGE_HEAD* linkage, std::size_t capacity,
                                      bool whole = true);

}  // namespace bench::host
