/*
 * Loads one gauge module in stages, each relying on the ones before it. The constructor reads the
 * file, lets the system loader map it, finds its two exports and has the records behind them
 * checked against the mapped memory; only then does it hand over the host's function table and run
 * the module's init routine. Faults found on the way are thrown as LoadError. Bitmap sizes come
 * from the library's resources where it carries them, otherwise from a table filled once from a
 * folder beside the file.
 */
#include "bench/host/module.h"

#include <charconv>
#include <cstring>
#include <fstream>

#include "bench/host/bmp_header.h"
#include "bench/host/module_records.h"
#include "bench/host/text.h"

namespace bench::host {

namespace {

// A file of exactly this size, 67,108,864 bytes, still passes; only a larger one is refused.
constexpr std::uintmax_t MAX_MODULE_FILE = std::uintmax_t{64} << 20;

std::optional<std::vector<uint8_t>> read_whole(const std::filesystem::path& file, std::uintmax_t size) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
  return bytes;
}

}  // namespace

std::optional<std::string> Module::other_platform(std::span<const uint8_t> start) {
#if defined(_WIN32)
  if (start.size() >= 4 && start[0] == 0x7F && start[1] == 'E' && start[2] == 'L' && start[3] == 'F')
    return "a Linux module (an ELF shared object): gauge-bench.exe loads the Windows .gau files; run the Linux "
           "gauge-bench for it";
#else
  if (start.size() >= 2 && start[0] == 'M' && start[1] == 'Z')
    return "a Windows module (a PE DLL): this Linux gauge-bench loads .so files; run gauge-bench.exe under Wine for "
           "it (tests/windows/wine-run.sh build/windows/wine build/windows/bench/gauge-bench.exe ...)";
#endif
  return std::nullopt;
}

std::optional<std::string> Module::other_platform(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  char start[4] = {};
  // A file shorter than four bytes fails this read, yet gcount still tells how many came; a file
  // that does not open gives none, and so nullopt.
  in.read(start, sizeof start);
  const auto n = static_cast<std::size_t>(in.gcount());
  return other_platform(std::span(reinterpret_cast<const uint8_t*>(start), n));
}

std::uintmax_t module_file_size(const std::filesystem::path& file) {
  const auto fail = [&](const std::string& fault) { return LoadError(file.string(), fault); };
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) throw fail("no such module file");
  // The system loader trusts the file's headers; a file that lies in them
  // would bring the whole bench down inside the loader.
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) throw fail("cannot be read");
  if (size > MAX_MODULE_FILE) throw fail("not a loadable module (larger than the 64 MiB a module may have)");
  return size;
}

Module::Module(const std::filesystem::path& file, HOST_FUNCTIONS* host, RecordChecks checks) : file_(file) {
  const auto fail = [&](const std::string& fault) { return LoadError(file.string(), fault); };
  const std::uintmax_t size = module_file_size(file);
  {
    // The bytes live only in this block, so the copy is freed before the library is loaded.
    const auto bytes = read_whole(file, size);
    if (!bytes) throw fail("cannot be read");
    // Asked before the structure check, so that a module of the other platform gets the message
    // naming the right bench.
    if (const auto other = other_platform(*bytes)) throw fail(*other);
    if (const auto fault = Library::file_fault(*bytes)) throw fail("not a loadable module (" + *fault + ")");
  }
  try {
    library_ = std::make_unique<Library>(file);
  } catch (const std::runtime_error& e) {
    std::string reason = e.what();
    if (const auto nl = reason.find('\n'); nl != std::string::npos) reason.resize(nl);
    throw fail("not a loadable module (" + reason + ")");
  }
  linkage_ = static_cast<LINKAGE_HEAD*>(library_->symbol("Linkage"));
  import_table_ = static_cast<IMPORT_TABLE*>(library_->symbol("ImportTable"));
  if (linkage_ == nullptr) throw fail("not a gauge module: no Linkage export");
  if (import_table_ == nullptr) throw fail("not a gauge module: no ImportTable export");
  image_ = ModuleImage(library_->regions());
  try {
    // Neither export's fields may be read before this has passed; the checks below follow both
    // pointers.
    check_linkage(image_, linkage_, import_table_);
  } catch (const RecordFault& e) {
    throw fail(e.what());
  }
  if (linkage_->module_id != LINKAGE_MODULE_ID)
    throw fail(strprintf("module id 0x%X, expected 0x%X", linkage_->module_id, +LINKAGE_MODULE_ID));
  if (linkage_->version != LINKAGE_VERSION)
    throw fail(strprintf("linkage version 0x%X, expected 0x%X", linkage_->version, +LINKAGE_VERSION));
  if (import_table_->entries[0].id != IMPORT_HOST_FUNCTIONS || import_table_->entries[1].id != 0)
    throw fail("ImportTable does not hold the function-table entry and its end");

  // The list can have no more slots than the exported object has room for: with space for 3
  // pointers after the head, capacity is 3, which is two gauges and the null end.
  std::size_t capacity = MAX_GAUGES;
  if (auto object = library_->object_size(linkage_)) {
    if (*object < LINKAGE_GAUGES_OFFSET + sizeof(GAUGEHDR*)) throw fail("Linkage is too small to hold a gauge list");
    capacity = std::min(capacity, (*object - LINKAGE_GAUGES_OFFSET) / sizeof(GAUGEHDR*));
  }
  try {
    gauges_ = checked_gauges(image_, linkage_, capacity, checks == RecordChecks::gauges);
  } catch (const RecordFault& e) {
    throw fail(e.what());
  }

  if (!Library::carries_resources) read_bitmap_folder();
  // The table must be in place before init runs, and the destructor takes this pointer as the sign
  // that the module was linked.
  import_table_->entries[0].pointer = host;
  if (linkage_->init != nullptr) linkage_->init();
}

// The body runs before the members are destroyed, so the library is still loaded when deinit is
// called. If the constructor throws, this does not run, so a refused module gets no deinit call.
Module::~Module() {
  if (linkage_ != nullptr && linkage_->deinit != nullptr && import_table_ != nullptr &&
      import_table_->entries[0].pointer != nullptr)
    linkage_->deinit();
}

// The first gauge of that name wins. The comparison relies on checked_gauges having found the end
// of each name within the image.
GAUGEHDR* Module::gauge(std::string_view name) const {
  for (GAUGEHDR* g : gauges_)
    if (name == g->name) return g;
  return nullptr;
}

std::optional<Size> Module::bitmap_size(int32_t id) const {
  if (Library::carries_resources) {
    if (auto b = library_->bitmap(id)) return Size{b->width, b->height};
    return {};
  }
  if (auto it = bitmaps_.find(id); it != bitmaps_.end()) return it->second;
  return {};
}

std::optional<bool> Module::carries_bitmap(int32_t id) const {
  if (!Library::carries_resources && !bitmap_folder_) return std::nullopt;
  return bitmap_size(id).has_value();
}

void Module::read_bitmap_folder() {
  const auto folder = file_.parent_path() / name();
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return;
  bitmap_folder_ = folder;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const auto& p = entry.path();
    if (p.extension() != ".bmp") continue;
    const std::string stem = p.stem().string();
    int32_t id = 0;
    // The whole stem must be a number: 12.bmp gives id 12, while 12a.bmp stops at the a and is
    // skipped.
    const auto [end, err] = std::from_chars(stem.data(), stem.data() + stem.size(), id);
    if (err != std::errc() || end != stem.data() + stem.size()) continue;
    if (auto h = read_bmp_header(p)) bitmaps_[id] = Size{h->width, h->height};
  }
}

}  // namespace bench::host
