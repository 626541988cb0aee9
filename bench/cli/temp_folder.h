// Fresh temporary folders, and running somewhere else for a while.
#pragma once

#include <filesystem>
#include <string>

namespace bench::cli {

// A new empty folder under the system's temporary folder, named
// <prefix>-<random>; it is created by this call and by no one else.
std::filesystem::path make_temp_folder(const std::string& prefix);
// A name for such a folder, not taken now; make_named_temp_folder(name) makes it
// later, or fails if it was taken meanwhile.
std::filesystem::path temp_folder_name(const std::string& prefix);
void make_named_temp_folder(const std::filesystem::path& name);

// Makes `folder` the current directory until it goes; removes the folder
// too when told.
class InFolder {
 public:
  InFolder(const std::filesystem::path& folder, bool remove_after);
  ~InFolder();
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path before_, folder_;
  bool remove_;
};

}  // namespace bench::cli
