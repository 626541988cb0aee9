// A throw-away current directory for running modules in: whatever files
// they read or write by relative path (engine state, say) stay in it, and
// it is gone afterwards.
#pragma once

#include <filesystem>

namespace bench::check {

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_, previous_;
};

}  // namespace bench::check
