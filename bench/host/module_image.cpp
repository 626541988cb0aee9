/*
 * Answers whether an address or a range taken from a module lies in its mapped memory, by finding
 * the region around it and testing that region's permissions and remaining room.
 */
#include "bench/host/module_image.h"

#include <algorithm>
#include <cstring>

namespace bench::host {

const Library::Region* ModuleImage::region(uintptr_t address) const {
  for (const auto& r : regions_)
    if (address >= r.begin && address < r.end) return &r;
  return nullptr;
}

bool ModuleImage::holds(const void* p, std::size_t size, Use use) const {
  const auto at = reinterpret_cast<uintptr_t>(p);
  const Library::Region* r = region(at);
  // Comparing with the room left avoids p + size, which could wrap: in a region ending at 0x2000,
  // 16 bytes at 0x1FF0 fit and 17 do not.
  return r != nullptr && r->readable && (use == Use::read || r->writable) && size <= r->end - at;
}

bool ModuleImage::code(uintptr_t address) const {
  const Library::Region* r = region(address);
  return r != nullptr && r->code;
}

std::optional<std::string_view> ModuleImage::text(const char* p, std::size_t max) const {
  const auto at = reinterpret_cast<uintptr_t>(p);
  const Library::Region* r = region(at);
  if (r == nullptr || !r->readable) return std::nullopt;
  // The extra byte is for the terminator.
  const std::size_t room = std::min<std::size_t>(r->end - at, max + 1);
  const void* end = std::memchr(p, 0, room);
  if (end == nullptr) return std::nullopt;
  return std::string_view(p, static_cast<std::size_t>(static_cast<const char*>(end) - p));
}

}  // namespace bench::host
