/*
 * Takes a snapshot of a folder's small files in memory and writes it back later. save() walks the
 * tree and keys each file by its path relative to the folder, so restore() can write into a
 * different folder too. Contents sit behind shared pointers, so successive snapshots hold one copy
 * of a file that did not change.
 */
#include "bench/view/sim_files.h"

#include <fstream>
#include <iterator>

namespace bench::view {

namespace {

// Null means the file could not be opened; an empty file gives an empty string, and both callers
// rely on the difference.
std::shared_ptr<const std::string> read_all(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  auto bytes = std::make_shared<std::string>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return bytes;
}

}  // namespace

SimFiles SimFiles::save(const std::filesystem::path& folder, const SimFiles* before) {
  SimFiles out;
  std::error_code ec;
  std::filesystem::recursive_directory_iterator it(folder, std::filesystem::directory_options::skip_permission_denied, ec);
  // An error on one entry skips just that entry, because increment() sets ec anew; an error in
  // opening or advancing the walk ends it with what was kept so far.
  for (; !ec && it != std::filesystem::recursive_directory_iterator() && out.files_.size() < MAX_FILES; it.increment(ec)) {
    const auto status = it->symlink_status(ec);
    if (ec || !std::filesystem::is_regular_file(status)) continue;
    const auto size = it->file_size(ec);
    if (ec || size > MAX_FILE_BYTES) continue;
    const auto time = it->last_write_time(ec);
    if (ec) continue;
    const auto relative = it->path().lexically_relative(folder);
    Kept kept{.size = size, .time = time};
    if (before != nullptr)
      if (const auto was = before->files_.find(relative);
          was != before->files_.end() && was->second.size == size && was->second.time == time)
        kept.bytes = was->second.bytes;
    // A file that cannot be opened is left out, so every entry in files_ has non-null bytes.
    if (!kept.bytes) kept.bytes = read_all(it->path());
    if (kept.bytes) out.files_.emplace(relative, std::move(kept));
  }
  return out;
}

std::string SimFiles::restore(const std::filesystem::path& folder) const {
  std::string problems;
  for (const auto& [relative, kept] : files_) {
    const auto file = folder / relative;
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(file, ec);
    // Never through a link planted since, nor onto what is no longer a file.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
      problems += (problems.empty() ? "" : ", ") + relative.string();
      continue;
    }
    // Skipping equal files leaves their modification time alone, so a later save() can still share
    // their bytes.
    if (const auto now = read_all(file); now && *now == *kept.bytes) continue;
    // The error is not looked at here: without the directory the open below fails, and the file is
    // reported then.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream o(file, std::ios::binary | std::ios::trunc);
    o.write(kept.bytes->data(), static_cast<std::streamsize>(kept.bytes->size()));
    if (!o) problems += (problems.empty() ? "" : ", ") + relative.string();
  }
  return problems;
}

}  // namespace bench::view
