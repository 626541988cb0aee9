// Loading a shared library, one implementation per platform.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace bench {

class Library {
 public:
  // Throws std::runtime_error with the system's reason.
  explicit Library(const std::filesystem::path& file);
  ~Library();
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  void* symbol(const char* name) const;
  // Size in bytes of the exported object at `address`, where the platform tells.
  std::optional<std::size_t> object_size(const void* address) const;
  // Whether `address` lies inside this library's image.
  bool contains(const void* address) const;

 private:
  void* handle_ = nullptr;
};

}  // namespace bench
