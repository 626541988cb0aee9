// Reading a module's records without trusting them: every pointer is
// checked to lie inside the loaded file, aligned, before it is followed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "bench/host/module.h"

namespace bench::check {

class ModuleMemory {
 public:
  explicit ModuleMemory(const host::Module& module) : library_(module.library()) {}

  // `count` records of T at `p`, or null when any byte lies outside.
  template <class T>
  const T* records(const void* p, std::size_t count = 1) const {
    if (p == nullptr || count == 0) return nullptr;
    if (reinterpret_cast<uintptr_t>(p) % alignof(T) != 0) return nullptr;
    const auto* bytes = static_cast<const unsigned char*>(p);
    if (!library_.contains(bytes) || !library_.contains(bytes + sizeof(T) * count - 1)) return nullptr;
    return static_cast<const T*>(p);
  }

  template <class F>
  bool code(F* function) const {
    return function != nullptr && library_.contains(reinterpret_cast<const void*>(function));
  }

  // A zero-terminated text of at most `max` characters inside the module.
  std::optional<std::string> text(const char* p, std::size_t max) const {
    std::string out;
    for (std::size_t i = 0; i <= max; ++i) {
      if (!library_.contains(p + i)) return std::nullopt;
      if (p[i] == '\0') return out;
      out += p[i];
    }
    return std::nullopt;
  }

 private:
  const host::Library& library_;
};

}  // namespace bench::check
