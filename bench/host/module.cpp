#include "bench/host/module.h"

#include <charconv>
#include <cstring>

#include "bench/host/bmp_header.h"
#include "bench/host/text.h"

namespace bench {

namespace {
// Without a symbol size to go by, a list this long has lost its end.
constexpr std::size_t MAX_GAUGES = 256;
}  // namespace

Module::Module(const std::filesystem::path& file, HOST_FUNCTIONS* host) : file_(file) {
  const auto fail = [&](const std::string& fault) { return LoadError(strprintf("%s: %s", file.string().c_str(), fault.c_str())); };
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) throw fail("no such module file");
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
  if (linkage_->module_id != LINKAGE_MODULE_ID)
    throw fail(strprintf("module id 0x%X, expected 0x%X", linkage_->module_id, +LINKAGE_MODULE_ID));
  if (linkage_->version != LINKAGE_VERSION)
    throw fail(strprintf("linkage version 0x%X, expected 0x%X", linkage_->version, +LINKAGE_VERSION));
  if (import_table_->entries[0].id != IMPORT_HOST_FUNCTIONS || import_table_->entries[1].id != 0)
    throw fail("ImportTable does not hold the function-table entry and its end");

  auto* const list =
      reinterpret_cast<GAUGEHDR* const*>(reinterpret_cast<const char*>(linkage_) + LINKAGE_GAUGES_OFFSET);
  std::size_t capacity = MAX_GAUGES;
  if (auto size = library_->object_size(linkage_)) {
    if (*size < LINKAGE_GAUGES_OFFSET + sizeof(GAUGEHDR*)) throw fail("Linkage is too small to hold a gauge list");
    capacity = (*size - LINKAGE_GAUGES_OFFSET) / sizeof(GAUGEHDR*);
  }
  std::size_t i = 0;
  for (; i < capacity && list[i] != nullptr; ++i) {
    GAUGEHDR* g = list[i];
    if (!library_->contains(g)) throw fail(strprintf("gauge %zu points outside the module", i + 1));
    if (g->version != GAUGE_HEADER_VERSION)
      throw fail(strprintf("gauge %zu: header version %u, expected %u", i + 1, g->version, +GAUGE_HEADER_VERSION));
    if (g->name == nullptr || g->elements == nullptr || g->elements[0] == nullptr)
      throw fail(strprintf("gauge %zu: no name or no root element", i + 1));
    gauges_.push_back(g);
  }
  if (i == capacity) throw fail("the gauge list in Linkage has no null end");

  if (!Library::carries_resources) read_bitmap_folder();
  import_table_->entries[0].pointer = host;
  if (linkage_->init != nullptr) linkage_->init();
}

Module::~Module() {
  if (linkage_ != nullptr && linkage_->deinit != nullptr && import_table_ != nullptr &&
      import_table_->entries[0].pointer != nullptr)
    linkage_->deinit();
}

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
    const auto [end, err] = std::from_chars(stem.data(), stem.data() + stem.size(), id);
    if (err != std::errc() || end != stem.data() + stem.size()) continue;
    if (auto h = read_bmp_header(p)) bitmaps_[id] = Size{h->width, h->height};
  }
}

}  // namespace bench
