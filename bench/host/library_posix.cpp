#include <dlfcn.h>
#include <link.h>

#include <stdexcept>

#include "bench/host/library.h"

namespace bench {

Library::Library(const std::filesystem::path& file) {
  // A path without a slash would be searched for on the library path.
  const std::string name = file.has_parent_path() ? file.string() : "./" + file.string();
  handle_ = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* reason = dlerror();
    throw std::runtime_error(reason != nullptr ? reason : "cannot be loaded");
  }
}

Library::~Library() { dlclose(handle_); }

void* Library::symbol(const char* name) const { return dlsym(handle_, name); }

std::optional<std::size_t> Library::object_size(const void* address) const {
  Dl_info info{};
  const ElfW(Sym)* sym = nullptr;
  if (dladdr1(address, &info, reinterpret_cast<void**>(const_cast<ElfW(Sym)**>(&sym)), RTLD_DL_SYMENT) == 0 || sym == nullptr) return {};
  if (info.dli_saddr != address) return {};
  return static_cast<std::size_t>(sym->st_size);
}

bool Library::contains(const void* address) const {
  Dl_info mine{}, theirs{};
  void* own = dlsym(handle_, "Linkage");
  if (own == nullptr || dladdr(own, &mine) == 0) return false;
  if (dladdr(address, &theirs) == 0) return false;
  return mine.dli_fbase == theirs.dli_fbase;
}

const bool Library::carries_resources = false;

std::optional<Library::Bitmap> Library::bitmap(int32_t) const { return {}; }

}  // namespace bench
