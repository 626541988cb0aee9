#include "bench/host/paths.h"

#include <algorithm>
#include <system_error>

namespace bench {

namespace {

// Whether `inner` is `outer` or lies below it; both canonical.
bool within(const std::filesystem::path& outer, const std::filesystem::path& inner) {
  auto o = outer.begin(), i = inner.begin();
  for (; o != outer.end(); ++o, ++i)
    if (i == inner.end() || *o != *i) return false;
  return true;
}

}  // namespace

bool inside_folder(const std::filesystem::path& folder, const std::filesystem::path& relative) {
  namespace fs = std::filesystem;
  if (relative.empty() || relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
    return false;
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(folder, ec);
  if (ec) return false;
  fs::path at = folder;
  for (const auto& part : relative) {
    if (part == "..") return false;
    if (part.empty() || part == ".") continue;
    at /= part;
    const fs::file_status status = fs::symlink_status(at, ec);
    if (status.type() == fs::file_type::not_found) return true;
    if (ec) return false;
    if (status.type() == fs::file_type::symlink) {
      // A link to nothing would create its target wherever it points.
      const fs::path target = fs::canonical(at, ec);
      if (ec || !within(root, target)) return false;
    }
  }
  return true;
}

bool plain_name(const std::string& name, std::size_t longest) {
  if (name.empty() || name.size() > longest || name == "." || name == "..") return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.';
  });
}

}  // namespace bench
