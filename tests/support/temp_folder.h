// A new folder under the system's temporary folder, made for its holder
// alone (a name no one holds, created exclusively) and removed with
// everything in it when the holder goes.
#pragma once

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

namespace testing_support {

class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix = "gauge-bench-test") {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = std::filesystem::temp_directory_path() /
              (prefix + "-" + std::to_string(random()) + "-" + std::to_string(random()));
      // Creates the folder, or answers false if the name is taken already.
      if (std::filesystem::create_directory(path_)) return;
    }
    throw std::runtime_error("no free folder name like " + path_.string());
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// The current folder moved to `dir` for the holder's life: the modules find
// their files from the current folder, the simulator's.
class InFolder {
 public:
  explicit InFolder(const std::filesystem::path& dir) : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~InFolder() { std::filesystem::current_path(before_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path before_;
};

}  // namespace testing_support
