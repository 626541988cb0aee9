/*
 * Answers two questions about paths by resolving links on disk: whether a relative path stays
 * below a folder, and whether two names meet in one file. Errors come back as false, not as
 * exceptions.
 */
#include "bench/host/paths.h"

#include <algorithm>

namespace bench::host {

namespace fs = std::filesystem;

namespace {

bool within(const fs::path& root, const fs::path& p) {
  // Compared part by part, so root "/a/b" holds "/a/b/c" but not "/a/bc".
  const auto [r, q] = std::mismatch(root.begin(), root.end(), p.begin(), p.end());
  return r == root.end() || (std::next(r) == root.end() && r->empty());  // "root/" ends in an empty part
}

}  // namespace

bool inside_folder(const fs::path& folder, const fs::path& relative) {
  if (relative.empty() || relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
    return false;
  for (const auto& part : relative)
    if (part == "..") return false;
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  if (ec) return false;
  fs::path p = folder;
  for (const auto& part : relative) {
    p /= part;
    const auto status = fs::symlink_status(p, ec);
    // Tested before ec, which a missing part may set too; nothing exists below a missing part to
    // look at.
    if (status.type() == fs::file_type::not_found) return true;
    if (ec) return false;
    if (!fs::is_symlink(status)) continue;
    // A link that leads nowhere makes canonical fail, and is refused.
    const fs::path target = fs::canonical(p, ec);
    if (ec || !within(root, target)) return false;
  }
  return true;
}

bool same_file(const fs::path& a, const fs::path& b) {
  std::error_code ea, eb;
  if (fs::exists(a, ea) && fs::exists(b, eb)) {
    std::error_code ec;
    return fs::equivalent(a, b, ec);
  }
  const fs::path pa = fs::weakly_canonical(fs::absolute(a, ea), ea), pb = fs::weakly_canonical(fs::absolute(b, eb), eb);
  return !ea && !eb && pa == pb;
}

}  // namespace bench::host
