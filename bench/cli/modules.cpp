/*
 * Finds the module files a command works on, loads them and checks variables against them.
 * module_dirs and bitmap_dirs give the folders from the options, or else the default if one was
 * compiled in. find_module resolves one name, while load_every_module takes all modules in the
 * folders it is given. check_variables looks at what is loaded at that moment, so the modules must
 * be loaded before it is called.
 */
#include "bench/cli/modules.h"

#include <algorithm>
#include <set>

#include "bench/cli/names.h"
#include "bench/host/describe.h"
#include "bench/host/text.h"
#include "bench/sim/aircraft.h"

namespace bench::cli {

namespace {

constexpr const char* MODULE_EXTENSIONS[] = {".so", ".gau", ".dll"};

std::string list(const std::vector<std::filesystem::path>& dirs) {
  std::string out;
  for (const auto& d : dirs) out += (out.empty() ? "" : ", ") + d.string();
  return out.empty() ? "no folder" : out;
}

}  // namespace

std::vector<std::filesystem::path> module_dirs(const Options& o) {
  if (!o.modules.empty()) return o.modules;
#ifdef DEFAULT_MODULE_DIR
  return {DEFAULT_MODULE_DIR};
#else
  return {};
#endif
}

std::vector<std::filesystem::path> bitmap_dirs(const Options& o) {
  if (!o.bitmaps.empty()) return o.bitmaps;
#ifdef DEFAULT_BITMAP_DIR
  return {DEFAULT_BITMAP_DIR};
#else
  return {};
#endif
}

// Throws UsageError when nothing is found, which inspect catches to try its last argument as a
// gauge; a file for another platform throws runtime_error, which passes through that catch.
std::filesystem::path find_module(const Options& o, const std::string& name) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(name, ec)) {
    // Every command says the same of it, in one line: bad input.
    if (const auto other = host::Module::other_platform(std::filesystem::path(name)))
      throw std::runtime_error(name + ": " + *other);
    return std::filesystem::absolute(name);
  }
  // Only a bare name is looked up in the folders: "a/b", "." and ".." are not. The first folder
  // wins, then the order of the extensions, so .so comes before .gau.
  const bool plain = name.find_first_of("/\\") == std::string::npos && !name.empty() && name != "." && name != "..";
  const auto dirs = module_dirs(o);
  if (plain)
    for (const auto& dir : dirs)
      for (const char* ext : MODULE_EXTENSIONS)
        if (std::filesystem::is_regular_file(dir / (name + ext), ec)) return std::filesystem::absolute(dir / (name + ext));
  if (!plain) throw UsageError(o.command, "no module file \"" + name + "\"");
  throw UsageError(o.command, "no module \"" + name + "\": not a file, and no " + name + ".so, .gau or .dll in " +
                                  list(dirs));
}

void load_every_module(host::Bench& bench, const std::vector<std::filesystem::path>& dirs) {
  for (const auto& dir : dirs) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With ec given, a folder that cannot be opened yields no entries instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
      const auto ext = entry.path().extension();
      if (entry.is_regular_file() && std::any_of(std::begin(MODULE_EXTENSIONS), std::end(MODULE_EXTENSIONS),
                                                 [&](const char* e) { return ext == e; }))
        files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting keeps the load order within a folder the same on
    // each run.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) bench.load(f);
  }
}

// Known are the aircraft's variables and the sources of the elements in loaded gauges; the first
// --set token outside both throws.
void check_variables(const Options& o, const host::Bench& bench) {
  std::set<uint32_t> known;
  for (const auto& v : sim::Aircraft::variables()) known.insert(v.token);
  for (const auto& m : bench.modules())
    for (GAUGEHDR* g : m->gauges())
      for (const auto& e : host::describe_records(*g, std::nullopt).elements)
        for (const auto& s : e.sources) known.insert(s.token);
  for (const auto& [token, value] : o.sets)
    if (!known.contains(token))
      throw UsageError(o.command, host::strprintf("--set: the host has no variable %u: the aircraft drives none of "
                                                   "that number and no loaded gauge reads it",
                                                   token));
}

std::vector<NamedFile> loaded_modules(const host::Bench& bench) {
  std::vector<NamedFile> files;
  for (const auto& m : bench.modules()) files.push_back({"the module " + m->name(), m->file()});
  return files;
}

}  // namespace bench::cli
