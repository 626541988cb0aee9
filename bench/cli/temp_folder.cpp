/*
 * Makes temporary folders with random names and switches the current directory for the life of an
 * object. One way creates the folder at once; the other picks a free name first and creates the
 * folder later, so the second step has to check again that nobody took the name in between.
 * InFolder remembers the old directory when built and goes back to it when destroyed.
 */
#include "bench/cli/temp_folder.h"

#include <random>
#include <stdexcept>

#include "bench/host/text.h"

namespace bench::cli {

std::filesystem::path make_temp_folder(const std::string& prefix) {
  std::random_device random;
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto folder = base / host::strprintf("%s-%08x", prefix.c_str(), random());
    // create_directory is false when the name is taken: then another try.
    if (std::filesystem::create_directory(folder)) return folder;
  }
  throw std::runtime_error("no temporary folder could be made in " + base.string());
}

std::filesystem::path temp_folder_name(const std::string& prefix) {
  std::random_device random;
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto folder = base / host::strprintf("%s-%08x", prefix.c_str(), random());
    std::error_code ec;
    // symlink_status does not follow links, so a link that points nowhere also counts as a taken
    // name.
    if (!std::filesystem::exists(std::filesystem::symlink_status(folder, ec))) return folder;
  }
  throw std::runtime_error("no free name for a temporary folder in " + base.string());
}

void make_named_temp_folder(const std::filesystem::path& name) {
  if (!std::filesystem::create_directory(name)) throw std::runtime_error(name.string() + ": was taken meanwhile");
}

InFolder::InFolder(const std::filesystem::path& folder, bool remove_after)
    : before_(std::filesystem::current_path()), folder_(folder), remove_(remove_after) {
  std::filesystem::current_path(folder_);
}

InFolder::~InFolder() {
  std::error_code ec;
  // Going back comes before the removal, as some systems refuse to remove a current directory.
  std::filesystem::current_path(before_, ec);
  if (remove_) std::filesystem::remove_all(folder_, ec);
}

}  // namespace bench::cli
