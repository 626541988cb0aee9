/*
 * Copies a folder of modules and adds 7 to one double in the copied zeffosmall.so, leaving the
 * source module as it was. To find that double it loads the source module in a bench, follows the
 * asi gauge to its needle's table and turns the entry's address into a file offset. The copy must
 * exist before that offset is used, since the change is written into it. With OTHER_BUILD_MAIN
 * defined the same function also serves as a command.
 */
#include "tests/view/other_build.h"

#include <dlfcn.h>
#include <elf.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "bench/host/bench.h"

namespace testing_support {

std::filesystem::path other_build(const std::filesystem::path& module_dir, const std::filesystem::path& out) {
  namespace fs = std::filesystem;
  fs::create_directories(out);
  const fs::path module = module_dir / "zeffosmall.so";
  // Every module of the folder, with its resources beside it.
  for (const auto& entry : fs::directory_iterator(module_dir)) {
    const fs::path& p = entry.path();
    if (entry.is_regular_file() && p.extension() == ".so") {
      // Overwriting starts each run from the source value, so repeated runs do not add up to 14 or
      // more.
      fs::copy_file(p, out / p.filename(), fs::copy_options::overwrite_existing);
      if (fs::is_directory(module_dir / p.stem()) && !fs::exists(out / p.stem()))
        fs::create_directory_symlink(module_dir / p.stem(), out / p.stem());
    }
  }

  // Where the table lies in the file: its address in a bench, through the
  // load segments back to a file offset.
  std::uintmax_t offset = 0;
  {
    bench::host::Bench b;
    bench::host::Module& m = b.load(module);
    // Relies on the needle being the first child of the gauge's first element; the cast does not
    // check it.
    const auto* needle = reinterpret_cast<const NEEDLE*>(m.gauge("asi")->elements[0]->next[0]);
    Dl_info info{};
    if (dladdr(needle->table, &info) == 0) throw std::runtime_error("the airspeed table lies in no loaded file");
    const auto vaddr = reinterpret_cast<uintptr_t>(&needle->table[4].value) - reinterpret_cast<uintptr_t>(info.dli_fbase);
    const auto* ehdr = static_cast<const Elf64_Ehdr*>(info.dli_fbase);
    const auto* phdr = reinterpret_cast<const Elf64_Phdr*>(static_cast<const char*>(info.dli_fbase) + ehdr->e_phoff);
    // p_filesz bounds the search because only bytes stored in the file have an offset. For
    // example, address 0x3010 in a segment at 0x3000 with file offset 0x2000 gives 0x2010.
    for (int i = 0; i < ehdr->e_phnum; ++i)
      if (phdr[i].p_type == PT_LOAD && vaddr >= phdr[i].p_vaddr && vaddr < phdr[i].p_vaddr + phdr[i].p_filesz)
        offset = vaddr - phdr[i].p_vaddr + phdr[i].p_offset;
  }
  // Offset 0 holds the ELF header, never the table, so it can stand for "not found".
  if (offset == 0) throw std::runtime_error("the airspeed table lies in no part of " + module.string());
  std::fstream f(out / "zeffosmall.so", std::ios::in | std::ios::out | std::ios::binary);
  double value = 0;
  f.seekg(static_cast<std::streamoff>(offset));
  f.read(reinterpret_cast<char*>(&value), sizeof value);
  value += 7;
  // The read moved the position on by eight bytes; the new value must go back over the old.
  f.seekp(static_cast<std::streamoff>(offset));
  f.write(reinterpret_cast<const char*>(&value), sizeof value);
  if (!f) throw std::runtime_error("cannot change " + (out / "zeffosmall.so").string());
  return out;
}

}  // namespace testing_support

#ifdef OTHER_BUILD_MAIN
// view-other-build MODULE_DIR OUT: the window test's second build.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: view-other-build MODULE_DIR OUT\n");
    return 2;
  }
  try {
    testing_support::other_build(argv[1], argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "view-other-build: %s\n", e.what());
    return 1;
  }
  return 0;
}
#endif
