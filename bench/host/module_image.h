// A loaded module's memory as the host may use it: where every pointer the
// host follows from the module must lead before it is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "bench/host/library.h"

namespace bench::host {

class ModuleImage {
 public:
  ModuleImage() = default;
  explicit ModuleImage(std::vector<Library::Region> regions) : regions_(std::move(regions)) {}

  enum class Use { read, write };
  // Whether [p, p + size) lies in one region usable so.
  bool holds(const void* p, std::size_t size, Use use = Use::read) const;
  // `count` records of T at `p`, aligned for T.
  template <class T>
  bool holds_records(const T* p, std::size_t count = 1, Use use = Use::read) const {
    return reinterpret_cast<uintptr_t>(p) % alignof(T) == 0 && count <= SIZE_MAX / sizeof(T) &&
           holds(p, count * sizeof(T), use);
  }
  // Why `count` records of T at `p` may not be used so: "points outside the
  // module", "is misaligned" or "lies in read-only memory"; empty when they may.
  template <class T>
  const char* fault(const T* p, std::size_t count = 1, Use use = Use::read) const {
    if (holds_records(p, count, use)) return nullptr;
    if (use == Use::write && holds_records(p, count, Use::read)) return "lies in read-only memory";
    if (reinterpret_cast<uintptr_t>(p) % alignof(T) != 0 && region(reinterpret_cast<uintptr_t>(p)) != nullptr)
      return "is misaligned";
    return "points outside the module";
  }
  // Whether a routine's address lies in the module's code.
  template <class F>
  bool is_code(F routine) const {
    return code(reinterpret_cast<uintptr_t>(reinterpret_cast<const void*>(routine)));
  }
  // The text at `p` when it ends within readable memory of the image after
  // at most `max` characters.
  std::optional<std::string_view> text(const char* p, std::size_t max) const;
  const std::vector<Library::Region>& regions() const { return regions_; }

 private:
  bool code(uintptr_t address) const;
  const Library::Region* region(uintptr_t address) const;
  std::vector<Library::Region> regions_;
};

}  // namespace bench::host
