/*
 * Stamps module files, keeps private copies of them and decides when a changed file has settled. A
 * copy lives in a numbered folder under one temporary folder, which goes with the ModuleCopies
 * object. ChangeWatch compares stamps over repeated calls and keeps answering true for a settled
 * change until loaded() is told of the new stamp.
 */
#include "bench/view/module_files.h"

#include "bench/host/module.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench::view {

FileStamp stamp(const std::filesystem::path& file) {
  std::error_code ec;
  FileStamp s;
  s.time = std::filesystem::last_write_time(file, ec);
  if (ec) return {};
  s.size = std::filesystem::file_size(file, ec);
  if (ec) return {};
  s.exists = true;
  return s;
}

ModuleCopies::ModuleCopies() {
  std::string pattern = (std::filesystem::temp_directory_path() / "gauge-bench-view-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot make a folder for the module copies in " + pattern);
  folder_ = name.data();
}

ModuleCopies::~ModuleCopies() {
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

std::filesystem::path ModuleCopies::copy(const std::filesystem::path& file) {
  // What cannot be a module is not copied at all (a 3 GB file would be).
  host::module_file_size(file);
  const auto dir = folder_ / std::to_string(++copies_);
  std::filesystem::create_directory(dir);
  const auto target = dir / file.filename();
  std::filesystem::copy_file(file, target, std::filesystem::copy_options::overwrite_existing);
  const auto bitmaps = file.parent_path() / file.stem();
  std::error_code ec;
  // The link needs an absolute target, as a relative one would be resolved from the copy's folder.
  if (std::filesystem::is_directory(bitmaps, ec))
    std::filesystem::create_directory_symlink(std::filesystem::absolute(bitmaps), dir / file.stem());
  return target;
}

void ModuleCopies::discard(const std::filesystem::path& copy) {
  // Guards the recursive removal: a path not exactly two levels below the private folder is
  // ignored.
  if (copy.parent_path().parent_path() != folder_) return;
  std::error_code ec;
  std::filesystem::remove_all(copy.parent_path(), ec);
}

bool ChangeWatch::changed(const FileStamp& now, double seconds) {
  if (now == loaded_ || !now.exists) {
    seen_ = now;
    seen_at_ = seconds;
    return false;
  }
  // Each new stamp restarts the wait: writes first seen at 10.0 and 10.2 s give true from about
  // 10.5 s.
  if (!(now == seen_)) {
    seen_ = now;
    seen_at_ = seconds;
    return false;
  }
  return seconds - seen_at_ >= SETTLE_SECONDS;
}

}  // namespace bench::view
