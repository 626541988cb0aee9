// The files of the simulator folder as they were at a moment (the modules
// keep their engine state there), to put back when the viewer rewinds.
// Only small regular files are kept, never followed through a link; a file
// made since is left alone, not removed.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace bench::view {

class SimFiles {
 public:
  static constexpr std::size_t MAX_FILES = 2000;
  static constexpr std::uintmax_t MAX_FILE_BYTES = 1 << 20;

  // The folder's files now; those unchanged since `before` share its copy.
  static SimFiles save(const std::filesystem::path& folder, const SimFiles* before = nullptr);
  // Writes back every kept file whose contents differ now; what could not
  // be written, or empty.
  std::string restore(const std::filesystem::path& folder) const;
  std::size_t size() const { return files_.size(); }

 private:
  struct Kept {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time;
    std::shared_ptr<const std::string> bytes;
  };
  std::map<std::filesystem::path, Kept> files_;
};

}  // namespace bench::view
