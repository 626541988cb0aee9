/*
 * Resolves a module name to a file by walking its parts down from each folder in turn. find_module
 * splits and vets the name, then has entry_named match one part at a time whatever its case, the
 * last part with each known extension. panel_module_dirs makes the folder list, whose order
 * decides which of several modules of one name wins.
 */
#include "bench/sim/module_lookup.h"

#include "bench/host/text.h"

namespace bench::sim {

namespace fs = std::filesystem;

namespace {

#if defined(_WIN32)
const char* const OWN[] = {".gau", ".dll"};
const char* const OTHER[] = {".so"};
#else
const char* const OWN[] = {".so"};
const char* const OTHER[] = {".gau", ".dll"};
#endif

// The entry of `dir` named `name` in any case, the exact name first.
std::optional<fs::path> entry_named(const fs::path& dir, const std::string& name, bool want_dir) {
  // With an error code a folder that is missing or cannot be opened counts as one without entries,
  // and the search goes on.
  std::error_code ec;
  const auto kind_ok = [&](const fs::path& p) {
    return want_dir ? fs::is_directory(p, ec) : fs::is_regular_file(p, ec);
  };
  // The exact name has to win where a folder holds names differing only in case; among inexact
  // matches the first one listed is taken.
  if (kind_ok(dir / name)) return dir / name;
  const std::string lower = host::lower_case(name);
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (host::lower_case(e.path().filename().string()) == lower && kind_ok(e.path())) return e.path();
  return std::nullopt;
}

}  // namespace

std::string folders_text(const std::vector<fs::path>& dirs) {
  std::string s;
  for (const auto& d : dirs) s += (s.empty() ? "in " : ", ") + d.string();
  return s.empty() ? "in no folder" : s;
}

ModuleLookup find_module(const std::string& name, const std::vector<fs::path>& dirs) {
  ModuleLookup out;
  // Either slash separates folders; the name stays below each module folder.
  std::vector<std::string> parts;
  std::string part;
  // The added slash ends the last part: "LVLD\B767oh" gives "LVLD" and "B767oh". An empty name, a
  // doubled slash or one at either end leaves an empty part, which is a fault below.
  for (const char c : name + "/") {
    if (c != '/' && c != '\\') {
      part += c;
      continue;
    }
    parts.push_back(part);
    part.clear();
  }
  for (const auto& p : parts)
    if (p.empty() || p == "." || p == ".." || p.find(':') != std::string::npos) {
      out.fault = "the module name \"" + name + "\" is no path below the module folders";
      return out;
    }
  for (const auto& dir : dirs) {
    std::optional<fs::path> at = dir;
    // Every part but the last is a folder; one that is not there ends the search in this dir only.
    for (std::size_t i = 0; at && i + 1 < parts.size(); ++i) at = entry_named(*at, parts[i], true);
    if (!at) continue;
    for (const char* ext : OWN)
      if (auto f = entry_named(*at, parts.back() + ext, false)) {
        out.file = *f;
        return out;
      }
    // The first foreign module is kept while later folders are still searched for a loadable one.
    // Both fields can thus be set, and file has to be looked at first.
    if (!out.foreign)
      for (const char* ext : OTHER)
        if (auto f = entry_named(*at, parts.back() + ext, false)) {
          out.foreign = *f;
          break;
        }
  }
  return out;
}

std::vector<std::filesystem::path> panel_module_dirs(const std::filesystem::path& config,
                                                     const std::vector<std::filesystem::path>& given,
                                                     const std::vector<std::filesystem::path>& defaults) {
  // Given folders replace the others altogether; the defaults are not added to them.
  if (!given.empty()) return given;
  std::error_code ec;
  const auto whole = std::filesystem::absolute(config, ec);
  std::vector<std::filesystem::path> dirs = {config.has_parent_path() ? config.parent_path()
                                             : ec                     ? std::filesystem::path(".")
                                                                      : whole.parent_path()};
  dirs.insert(dirs.end(), defaults.begin(), defaults.end());
  return dirs;
}

}  // namespace bench::sim
