// Module files cut short or with broken headers: the bench refuses each
// with one line (or loads it, where what was broken is of no consequence)
// and never dies inside the system's loader.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "bench/host/elf_check.h"
#include "bench/host/pe_check.h"
#include "tests/support/bench_fixture.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ModuleFiles : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("gauge-bench-files-" + std::to_string(std::random_device{}()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // Loads `bytes` as a module file: refused with one line naming the file,
  // or loaded (then the gauges are there). A crash ends the test program.
  void load(const std::vector<uint8_t>& bytes, const std::string& what) {
    // A fresh name each time: a module the loader keeps (one with a unique
    // symbol is never unloaded) must not be found again under its name
    // with other bytes.
    const fs::path file = dir / ("module-" + std::to_string(loaded + refused) +
                                 fs::path(testing_support::zeffovc_module).extension().string());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bench::host::Bench b;
    try {
      b.load(file);
      ++loaded;
    } catch (const bench::host::LoadError& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.rfind(file.string() + ": ", 0), 0u) << what << ": " << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << what << ": " << message;
      ++refused;
    }
  }
  int loaded = 0, refused = 0;
};

TEST_F(ModuleFiles, CutShortAnywhereAreRefused) {
  const auto whole = read_bytes(testing_support::zeffovc_module);
  ASSERT_GT(whole.size(), 4096u);
  std::vector<std::size_t> cuts = {0, 1, 4, 16, 63, 64, 200, 1000, 4095, 4096};
  // Under Wine every load is slow: fewer cuts there.
#if defined(_WIN32)
  constexpr std::size_t STEPS = 60;
#else
  constexpr std::size_t STEPS = 400;
#endif
  for (std::size_t i = 1; i < STEPS; ++i) cuts.push_back(whole.size() * i / STEPS);
  cuts.push_back(whole.size() - 1);
  for (std::size_t cut : cuts) load(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)),
                                    "cut at " + std::to_string(cut));
  EXPECT_GT(refused, static_cast<int>(cuts.size()) * 9 / 10) << "loaded " << loaded << " of " << cuts.size();
}

// The bytes the loader reads as headers: natively the ELF header, the
// program and section headers and the dynamic section, less the addresses
// of the init and fini routines (no check can tell the start of a routine
// from the middle of one); on Windows the PE headers with the section table.
std::vector<std::size_t> header_bytes(const std::vector<uint8_t>& b) {
  std::vector<std::size_t> out;
#if defined(_WIN32)
  uint32_t pe = 0, headers = 0;
  std::memcpy(&pe, &b[0x3C], 4);
  std::memcpy(&headers, &b[pe + 24 + 60], 4);
  for (std::size_t i = 0; i < headers; ++i) out.push_back(i);
#else
  const auto u16 = [&](std::size_t at) { return static_cast<std::size_t>(b[at] | b[at + 1] << 8); };
  const auto u64 = [&](std::size_t at) {
    uint64_t v = 0;
    std::memcpy(&v, &b[at], 8);
    return static_cast<std::size_t>(v);
  };
  const std::size_t phoff = u64(32), shoff = u64(40), phnum = u16(56), shnum = u16(60);
  for (std::size_t i = 0; i < phoff + phnum * 56; ++i) out.push_back(i);
  for (std::size_t i = shoff; i < shoff + shnum * 64; ++i) out.push_back(i);
  for (std::size_t p = 0; p < phnum; ++p) {
    const std::size_t at = phoff + p * 56;
    if (b[at] != 2) continue;  // PT_DYNAMIC
    for (std::size_t d = u64(at + 8); d + 16 <= u64(at + 8) + u64(at + 32); d += 16) {
      const std::size_t tag = u64(d);
      const bool routine = tag == 12 || tag == 13 || tag == 25 || tag == 26;  // INIT, FINI, INIT_ARRAY, FINI_ARRAY
      for (std::size_t k = 0; k < (routine ? 8u : 16u); ++k) out.push_back(d + k);
      if (tag == 0) break;
    }
  }
#endif
  return out;
}

TEST_F(ModuleFiles, BrokenHeadersAreRefused) {
  const auto whole = read_bytes(testing_support::zeffosmall_module);
  const auto where = header_bytes(whole);
#if defined(_WIN32)
  constexpr int MUTATIONS = 150;
#else
  constexpr int MUTATIONS = 1500;
#endif
  std::mt19937 random(17);
  for (int i = 0; i < MUTATIONS; ++i) {
    std::vector<uint8_t> b = whole;
    std::string what = "bytes";
    for (unsigned k = 0, n = 1 + random() % 4; k < n; ++k) {
      const std::size_t at = where[random() % where.size()];
      const auto old = b[at];
      b[at] = static_cast<uint8_t>(random() % 3 == 0 ? 0xFF : random() % 2 == 0 ? random() : old ^ (1u << random() % 8));
      what += " " + std::to_string(at);
    }
    load(b, what);
  }
  RecordProperty("refused", refused);
  RecordProperty("loaded", loaded);
  EXPECT_GT(refused, MUTATIONS / 3);
}

#if !defined(_WIN32)
// Every field of every dynamic symbol changed in turn: the binding and
// visibility of imports (an undefined weak __cxa_finalize turned local was
// called at the module's first byte by the loader's fini), the kind, the
// section index, the value, the size and the name. Each change is refused
// or loads, runs and unloads soundly.
TEST_F(ModuleFiles, EveryFieldOfTheDynamicSymbolsChanged) {
  const auto whole = read_bytes(testing_support::zeffovc_module);
  const auto u16 = [&](std::size_t at) { return static_cast<std::size_t>(whole[at] | whole[at + 1] << 8); };
  const auto u64 = [&](std::size_t at) {
    uint64_t v = 0;
    std::memcpy(&v, &whole[at], 8);
    return v;
  };
  std::size_t dynsym = 0, dynsym_size = 0;
  for (std::size_t i = 0, shoff = u64(40); i < u16(60); ++i)
    if (whole[shoff + i * 64 + 4] == 11) {  // SHT_DYNSYM
      dynsym = u64(shoff + i * 64 + 24);
      dynsym_size = u64(shoff + i * 64 + 32);
    }
  ASSERT_GT(dynsym_size, 24u);
  struct Change {
    std::size_t offset, width;  // in the 24-byte symbol
    uint64_t value;
    bool relative;  // added to the old value
  };
  std::vector<Change> changes;
  for (uint64_t v : {uint64_t{0}, uint64_t{1}, uint64_t{0xFFFFFFFF}}) changes.push_back({0, 4, v, false});  // name
  for (uint64_t bind = 0; bind < 16; ++bind) changes.push_back({4, 1, bind << 4, false});                // binding, no kind
  for (uint64_t type = 0; type < 16; ++type) changes.push_back({4, 1, 0x10 | type, false});              // global, each kind
  for (uint64_t type : {uint64_t{0}, uint64_t{2}}) changes.push_back({4, 1, 0x20 | type, false});        // weak
  for (uint64_t other : {uint64_t{1}, uint64_t{2}, uint64_t{3}, uint64_t{0x80}}) changes.push_back({5, 1, other, false});
  for (uint64_t index : {uint64_t{0}, uint64_t{1}, uint64_t{0xFF00}, uint64_t{0xFFF1}, uint64_t{0xFFF2}, uint64_t{0xFFFF}})
    changes.push_back({6, 2, index, false});
  for (uint64_t v : {uint64_t{0}, uint64_t{1}, ~uint64_t{0}}) changes.push_back({8, 8, v, false});  // value
  changes.push_back({8, 8, 0x10000000, true});
  for (uint64_t v : {uint64_t{0}, ~uint64_t{0}}) changes.push_back({16, 8, v, false});  // size
  int tried = 0;
  for (std::size_t sym = 0; sym < dynsym_size / 24; ++sym)
    for (const auto& c : changes) {
      std::vector<uint8_t> b = whole;
      uint8_t* field = &b[dynsym + sym * 24 + c.offset];
      uint64_t old = 0;
      std::memcpy(&old, field, c.width);
      const uint64_t value = c.relative ? old + c.value : c.value;
      if (value == old) continue;
      std::memcpy(field, &value, c.width);
      load(b, "symbol " + std::to_string(sym) + " field at " + std::to_string(c.offset) + " set to " + std::to_string(value));
      ++tried;
    }
  RecordProperty("tried", tried);
  EXPECT_GT(refused, tried / 3);
}

// The range made read-only after relocation moved a page on, over the
// module's variables: the loader would take their write permission (and the
// module's unloading code would crash writing one); refused beforehand.
TEST_F(ModuleFiles, ReadOnlyAfterRelocationOverTheVariablesIsRefused) {
  auto b = read_bytes(testing_support::zeffosmall_module);
  uint64_t phoff = 0;
  uint16_t phnum = 0;
  std::memcpy(&phoff, &b[32], 8);
  std::memcpy(&phnum, &b[56], 2);
  bool moved = false;
  for (std::size_t at = phoff; at < phoff + std::size_t{phnum} * 56; at += 56) {
    uint32_t type = 0;
    std::memcpy(&type, &b[at], 4);
    if (type != 0x6474E552) continue;  // PT_GNU_RELRO
    uint64_t vaddr = 0;
    std::memcpy(&vaddr, &b[at + 16], 8);
    vaddr += 0x1000;
    std::memcpy(&b[at + 16], &vaddr, 8);
    moved = true;
  }
  ASSERT_TRUE(moved);
  EXPECT_EQ(bench::host::elf_fault(b), "the read-only-after-relocation range does not start where a writable segment starts");
  load(b, "the range moved");
  EXPECT_EQ(refused, 1);
}
#endif

// The checks on their own, on every module the tests build: sound files pass.
TEST(ModuleFileChecks, PassTheRealModules) {
  for (const char* m : {testing_support::zeffosmall_module, testing_support::zeffovc_module}) {
    const auto bytes = read_bytes(m);
#if defined(_WIN32)
    EXPECT_EQ(bench::host::pe_fault(bytes), std::nullopt) << m;
#else
    EXPECT_EQ(bench::host::elf_fault(bytes), std::nullopt) << m;
#endif
  }
}

}  // namespace
