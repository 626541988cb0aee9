/*
 * Wraps the dynamic loader's handle: the constructor opens it, the destructor closes it, and the
 * lookups in between ask the loader about it. Addresses are judged by what the loader reports for
 * them, through the nearest symbol or the image base. The memory map is built by a callback that
 * walks the loaded objects, picks out this one and cuts its segments into regions. Bitmap requests
 * come back empty.
 */
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "bench/host/elf_check.h"
#include "bench/host/library.h"

namespace bench::host {

Library::Library(const std::filesystem::path& file) {
  // A path without a slash would be searched for on the library path.
  const std::string name = file.has_parent_path() ? file.string() : "./" + file.string();
  // RTLD_NOW makes an unresolved symbol fail here instead of at a later call; RTLD_LOCAL keeps one
  // module's exports from satisfying another's references.
  handle_ = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* reason = dlerror();
    throw std::runtime_error(reason != nullptr ? reason : "cannot be loaded");
  }
}

Library::~Library() { dlclose(handle_); }

std::optional<std::string> Library::file_fault(std::span<const uint8_t> file) { return elf_fault(file); }

void* Library::symbol(const char* name) const { return dlsym(handle_, name); }

std::optional<std::size_t> Library::object_size(const void* address) const {
  Dl_info info{};
  const ElfW(Sym)* sym = nullptr;
  if (dladdr1(address, &info, reinterpret_cast<void**>(const_cast<ElfW(Sym)**>(&sym)), RTLD_DL_SYMENT) == 0 || sym == nullptr) return {};
  // The loader answers with the nearest symbol at or below the address, so a pointer into the
  // middle of an object is refused here.
  if (info.dli_saddr != address) return {};
  return static_cast<std::size_t>(sym->st_size);
}

// Compares image bases, taking this library's from its "Linkage" export; without that export the
// answer is false for every address.
bool Library::contains(const void* address) const {
  Dl_info mine{}, theirs{};
  void* own = dlsym(handle_, "Linkage");
  if (own == nullptr || dladdr(own, &mine) == 0) return false;
  if (dladdr(address, &theirs) == 0) return false;
  return mine.dli_fbase == theirs.dli_fbase;
}

namespace {

struct Search {
  const link_map* map;
  std::vector<Library::Region>* regions;
};

// The load segments as mapped, less what is made read-only after relocation.
int collect(dl_phdr_info* info, std::size_t, void* data) {
  auto& search = *static_cast<Search*>(data);
  if (info->dlpi_addr != search.map->l_addr || info->dlpi_name == nullptr || search.map->l_name == nullptr ||
      std::strcmp(info->dlpi_name, search.map->l_name) != 0)
    return 0;
  auto& out = *search.regions;
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& p = info->dlpi_phdr[i];
    if (p.p_type != PT_LOAD) continue;
    const uintptr_t begin = info->dlpi_addr + p.p_vaddr;
    // The size in memory, not in the file, so zero-filled data is included.
    out.push_back({begin, begin + p.p_memsz, (p.p_flags & PF_R) != 0, (p.p_flags & PF_W) != 0, (p.p_flags & PF_X) != 0});
  }
  // A second pass, as splitting needs every load segment already listed.
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& p = info->dlpi_phdr[i];
    if (p.p_type != PT_GNU_RELRO) continue;
    const uintptr_t from = info->dlpi_addr + p.p_vaddr, to = from + p.p_memsz;
    std::vector<Library::Region> split;
    for (const auto& r : out) {
      if (!r.writable || r.end <= from || r.begin >= to) {
        split.push_back(r);
        continue;
      }
      // A writable 0x1000-0x5000 with a read-only range 0x1000-0x3000 becomes 0x1000-0x3000
      // read-only and 0x3000-0x5000 writable.
      if (r.begin < from) split.push_back({r.begin, from, r.readable, true, r.code});
      split.push_back({std::max(r.begin, from), std::min(r.end, to), r.readable, false, r.code});
      if (r.end > to) split.push_back({to, r.end, r.readable, true, r.code});
    }
    out = std::move(split);
  }
  // Nonzero ends the walk, since the library has been found.
  return 1;
}

}  // namespace

std::vector<Library::Region> Library::regions() const {
  std::vector<Region> out;
  link_map* map = nullptr;
  if (dlinfo(handle_, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) return out;
  Search search{map, &out};
  dl_iterate_phdr(collect, &search);
  return out;
}

const bool Library::carries_resources = false;

std::optional<Library::Bitmap> Library::bitmap(int32_t) const { return {}; }
std::optional<std::vector<uint8_t>> Library::bitmap_file(int32_t) const { return {}; }

}  // namespace bench::host
