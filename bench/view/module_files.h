// The module files a viewer runs. Each is loaded from a private copy, so
// that a rebuild writing the file in place cannot change the code under the
// running viewer, and so that a new build loads as a new library with its
// module-wide state at its initial values.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace bench::view {

// What tells that a file changed: its time and size.
struct FileStamp {
  std::filesystem::file_time_type time{};
  std::uintmax_t size = 0;
  bool exists = false;
  bool operator==(const FileStamp&) const = default;
};
FileStamp stamp(const std::filesystem::path& file);

class ModuleCopies {
 public:
  // Makes the private folder under the system's temporary folder; throws
  // std::runtime_error.
  ModuleCopies();
  // Removes it.
  ~ModuleCopies();
  ModuleCopies(const ModuleCopies&) = delete;
  ModuleCopies& operator=(const ModuleCopies&) = delete;

  // A copy of `file` under the same name in a folder of its own, with the
  // module's bitmap folder (named after it, beside it) linked beside the
  // copy. Throws LoadError for a file that cannot be a module (copying
  // nothing), std::filesystem::filesystem_error.
  std::filesystem::path copy(const std::filesystem::path& file);
  // Removes a copy made here once its library is unloaded.
  void discard(const std::filesystem::path& copy);
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  int copies_ = 0;
};

// When a changed file is ready to load again: once it has stayed the same
// for a while (a linker writes it in several steps).
class ChangeWatch {
 public:
  static constexpr double SETTLE_SECONDS = 0.3;
  explicit ChangeWatch(FileStamp loaded = {}) : loaded_(loaded), seen_(loaded) {}
  // Whether the file, as it is now, should be loaded again.
  bool changed(const FileStamp& now, double seconds);
  void loaded(const FileStamp& stamp) { loaded_ = seen_ = stamp; }

 private:
  FileStamp loaded_, seen_;
  double seen_at_ = 0;
};

}  // namespace bench::view
