// Loading a shared library, one implementation per platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace bench::host {

class Library {
 public:
  // Throws std::runtime_error with the system's reason.
  explicit Library(const std::filesystem::path& file);
  ~Library();
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  // The first fault in a file's structure that this platform's loader
  // would trip on (a phrase), or empty: to be asked before loading it.
  static std::optional<std::string> file_fault(std::span<const uint8_t> file);

  void* symbol(const char* name) const;
  // Size in bytes of the exported object at `address`, where the platform tells.
  std::optional<std::size_t> object_size(const void* address) const;
  // Whether `address` lies inside this library's image.
  bool contains(const void* address) const;
  // The memory of the loaded image, piece by piece, as it may be used.
  struct Region {
    uintptr_t begin = 0, end = 0;
    bool readable = false, writable = false, code = false;
  };
  std::vector<Region> regions() const;

  // Windows DLLs carry their bitmaps as resources; shared objects carry none,
  // and the bench reads a native module's bitmaps from the folder named after it
  // beside its file.
  static const bool carries_resources;
  struct Bitmap {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bits_per_pixel = 0;
  };
  std::optional<Bitmap> bitmap(int32_t id) const;
  // The bitmap resource as a BMP file (its header put before the resource's
  // bytes), for drawing it.
  std::optional<std::vector<uint8_t>> bitmap_file(int32_t id) const;

 private:
  void* handle_ = nullptr;
};

}  // namespace bench::host
