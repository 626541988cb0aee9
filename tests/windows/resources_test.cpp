// The modules' resources as Windows reads them: the system loader maps the
// real .gau, the system's resource and version functions read it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "resources/bitmap_table.h"
#include "tests/support/bench_fixture.h"

namespace {

constexpr WORD DUTCH_NETHERLANDS = MAKELANGID(LANG_DUTCH, SUBLANG_DUTCH);
// MAKELANGID puts the sublanguage above the low ten bits: (1 << 10) | 0x13 = 0x0413.
static_assert(DUTCH_NETHERLANDS == 0x0413);

struct ModuleCase {
  const char* file;
  bitmaps::Module module;
  // The total, which the counts in `depths` must add up to: 4 + 59 + 35 = 98 for the first module
  // below.
  std::size_t bitmaps;
  std::map<int, int> depths;  // bits per pixel: how many bitmaps
  // GoogleTest finds this by argument lookup and shows the file name in its output instead of the
  // raw bytes of the struct.
  friend void PrintTo(const ModuleCase& c, std::ostream* os) { *os << c.file; }
};

// Widens byte by byte, which is right for ASCII paths but does not decode UTF-8. The step through
// unsigned char keeps bytes above 127 from being sign-extended.
std::wstring wide(const char* s) {
  std::wstring w;
  for (; *s != '\0'; ++s) w.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*s)));
  return w;
}

// Owns one load of a module. It cannot be copied, since two owners would free the same handle
// twice. A failed load leaves the handle null, so tests check get() before using it.
class Loaded {
 public:
  explicit Loaded(const char* file) : handle_(LoadLibraryW(wide(file).c_str())) {}
  ~Loaded() {
    if (handle_ != nullptr) FreeLibrary(handle_);
  }
  Loaded(const Loaded&) = delete;
  Loaded& operator=(const Loaded&) = delete;
  HMODULE get() const { return handle_; }

 private:
  HMODULE handle_;
};

std::vector<bitmaps::BitmapInfo> table_of(bitmaps::Module module) {
  std::vector<bitmaps::BitmapInfo> out;
  for (const auto& b : bitmaps::table)
    if (b.module == module) out.push_back(b);
  return out;
}

// `out` carries the address of the caller's vector. A resource with a string name is entered as
// -1, so it still counts and upsets the comparison instead of being passed over.
BOOL CALLBACK collect_name(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR out) {
  auto* ids = reinterpret_cast<std::vector<int>*>(out);
  ids->push_back(IS_INTRESOURCE(name) ? static_cast<int>(reinterpret_cast<ULONG_PTR>(name)) : -1);
  // FALSE would end the enumeration after the first resource.
  return TRUE;
}

BOOL CALLBACK collect_language(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR out) {
  reinterpret_cast<std::vector<WORD>*>(out)->push_back(language);
  return TRUE;
}

class Resources : public ::testing::TestWithParam<ModuleCase> {
 protected:
  Loaded module{GetParam().file};
};

TEST_P(Resources, EveryBitmapOfTheTableHasItsSizeAndDepth) {
  ASSERT_NE(module.get(), nullptr) << "LoadLibrary failed: " << GetLastError();
  std::map<int, int> depths;
  for (const auto& b : table_of(GetParam().module)) {
    SCOPED_TRACE(testing::Message() << "bitmap " << b.id);
    HRSRC found = FindResourceExW(module.get(), MAKEINTRESOURCEW(2), MAKEINTRESOURCEW(b.id), DUTCH_NETHERLANDS);
    ASSERT_NE(found, nullptr);
    // Points into the loaded module, so there is nothing to free, but it is valid only while
    // `module` lives.
    const auto* data = static_cast<const unsigned char*>(LockResource(LoadResource(module.get(), found)));
    ASSERT_NE(data, nullptr);
    const DWORD size = SizeofResource(module.get(), found);
    // Has to come before the copy below, which would otherwise read past a resource that is too
    // short.
    ASSERT_GE(size, sizeof(BITMAPINFOHEADER));
    BITMAPINFOHEADER info;
    std::memcpy(&info, data, sizeof info);
    EXPECT_EQ(info.biSize, sizeof(BITMAPINFOHEADER));
    EXPECT_EQ(info.biWidth, b.width);
    // A bitmap stored top row first has a negative height, so the sign is dropped.
    EXPECT_EQ(std::abs(info.biHeight), b.height);
    EXPECT_EQ(info.biPlanes, 1);
    EXPECT_EQ(info.biBitCount, b.bits_per_pixel);
    // Uncompressed; 16 bits are then 5 bits per colour, 8 bits a full palette.
    EXPECT_EQ(info.biCompression, static_cast<DWORD>(BI_RGB));
    const DWORD palette = b.bits_per_pixel == 8 ? 256 * sizeof(RGBQUAD) : 0;
    if (b.bits_per_pixel == 8) {
      EXPECT_TRUE(info.biClrUsed == 0 || info.biClrUsed == 256) << info.biClrUsed;
    }
    // Rows are padded to whole 32-bit units: a width of 10 at 24 bits is 240 bits, (240 + 31) / 32
    // = 8 units, so 32 bytes for 30 of pixels.
    const DWORD stride = (static_cast<DWORD>(b.width) * static_cast<DWORD>(b.bits_per_pixel) + 31) / 32 * 4;
    // At least this much, so padding after the pixels is allowed.
    EXPECT_GE(size, info.biSize + palette + stride * static_cast<DWORD>(b.height));
    ++depths[b.bits_per_pixel];
  }
  EXPECT_EQ(depths, GetParam().depths);
}

TEST_P(Resources, CarriesTheTablesBitmapsAndNoOthersAllInDutch) {
  ASSERT_NE(module.get(), nullptr);
  std::vector<int> ids;
  EnumResourceNamesW(module.get(), MAKEINTRESOURCEW(2), collect_name, reinterpret_cast<LONG_PTR>(&ids));
  std::set<int> want;
  for (const auto& b : table_of(GetParam().module)) want.insert(b.id);
  // The count is taken from the list because the set compared next would hide an id that came
  // twice.
  EXPECT_EQ(ids.size(), GetParam().bitmaps);
  EXPECT_EQ(std::set<int>(ids.begin(), ids.end()), want);
  for (int id : ids) {
    std::vector<WORD> languages;
    EnumResourceLanguagesW(module.get(), MAKEINTRESOURCEW(2), MAKEINTRESOURCEW(id), collect_language,
                           reinterpret_cast<LONG_PTR>(&languages));
    // Exactly one language for each bitmap, so a second copy in another language fails as well.
    EXPECT_EQ(languages, std::vector<WORD>{DUTCH_NETHERLANDS}) << "bitmap " << id;
  }
}

TEST_P(Resources, TheBenchTakesBitmapSizesFromTheModule) {
  bench::host::Bench b;
  bench::host::Module& m = b.load(GetParam().file);
  for (const auto& info : table_of(GetParam().module))
    EXPECT_EQ(m.bitmap_size(info.id), (bench::host::Size{info.width, info.height})) << "bitmap " << info.id;
  EXPECT_EQ(m.bitmap_size(322), std::nullopt);  // named by an icon's numbering, not carried
  EXPECT_EQ(m.bitmap_size(-1), std::nullopt);
}

// The keys of one level of a VS_VERSIONINFO tree, each with its children.
struct VersionNode {
  std::wstring key;
  // Filled only for text values below StringFileInfo; empty for other nodes.
  std::wstring text;
  std::vector<VersionNode> children;
};

// Walks the nodes lying side by side from p to end, and calls itself for the children of each. A
// node is three 16-bit words (length, value length, type), a key ending in a zero, the value, then
// the children, with padding to 4 bytes between the parts. `strings` says whether the level lies
// below StringFileInfo.
std::vector<VersionNode> version_nodes(const unsigned char* p, const unsigned char* end, bool strings) {
  std::vector<VersionNode> nodes;
  const auto align = [](const unsigned char* q, const unsigned char* base) {
    // Rounds the offset up to a multiple of 4. The key VS_VERSION_INFO ends at 6 + 32 = 38, so its
    // value starts at 40. Measuring from each level's own start works because children begin at an
    // offset already aligned.
    return base + ((q - base + 3) & ~std::ptrdiff_t{3});
  };
  const unsigned char* base = p;
  while (p + 6 <= end) {
    WORD length, value_length, type;
    std::memcpy(&length, p, 2);
    std::memcpy(&value_length, p + 2, 2);
    std::memcpy(&type, p + 4, 2);
    // A length below the header's own size could keep the loop from moving on, and one beyond the
    // end would lead outside the resource.
    if (length < 6 || p + length > end) break;
    const unsigned char* node_end = p + length;
    VersionNode node;
    const unsigned char* q = p + 6;
    for (wchar_t c; q + 2 <= node_end && (std::memcpy(&c, q, 2), c != 0); q += 2) node.key.push_back(c);
    q = align(q + 2, base);
    // The value length counts characters for text (type 1) and bytes for binary data.
    const std::size_t value_bytes = type == 1 ? value_length * 2u : value_length;
    if (strings && type == 1)
      for (std::size_t i = 0; i + 2 <= value_bytes; i += 2) {
        wchar_t c;
        std::memcpy(&c, q + i, 2);
        if (c == 0) break;
        node.text.push_back(c);
      }
    q = align(q + value_bytes, base);
    const bool child_strings = node.key == L"StringFileInfo" || strings;
    if (q < node_end) node.children = version_nodes(q, node_end, child_strings);
    nodes.push_back(node);
    // A node's length leaves out the padding after it, so the next one starts at the rounded-up
    // end.
    p = align(node_end, base);
  }
  return nodes;
}

// Looks in the table named by language 0409 and code page 04b0, the pair the Translation value
// must hold. A missing key gives "(missing)", which keeps it apart from one that is present but
// empty.
std::wstring query_string(const std::vector<unsigned char>& block, const wchar_t* key) {
  void* value = nullptr;
  UINT length = 0;
  const std::wstring path = std::wstring(L"\\StringFileInfo\\040904b0\\") + key;
  if (!VerQueryValueW(block.data(), path.c_str(), &value, &length) || value == nullptr) return L"(missing)";
  return static_cast<const wchar_t*>(value);
}

TEST_P(Resources, VersionResource) {
  const std::wstring file = wide(GetParam().file);
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
  ASSERT_GT(size, 0u);
  std::vector<unsigned char> block(size);
  ASSERT_TRUE(GetFileVersionInfoW(file.c_str(), 0, size, block.data()));

  // VerQueryValueW sets this to a place inside `block`, so the block must outlive it and nothing
  // is freed.
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  // The high word is the major number and the low word the minor: 0x00010000 is 1.0.
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0u);
  EXPECT_EQ(fixed->dwFileFlagsMask, 0x3Fu);
  EXPECT_EQ(fixed->dwFileFlags, 0u);
  EXPECT_EQ(fixed->dwFileOS, 0x10004u);
  EXPECT_EQ(fixed->dwFileType, 1u);
  EXPECT_EQ(fixed->dwFileSubtype, 0u);

  WORD* translation = nullptr;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
  // Four bytes are a single pair of language and code page.
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(translation[0], 0x0409);
  EXPECT_EQ(translation[1], 0x04B0);

  EXPECT_EQ(query_string(block, L"FileVersion"), L"1.0.0");
  EXPECT_EQ(query_string(block, L"ProductVersion"), L"1.0.0");
  for (const wchar_t* key : {L"CompanyName", L"FileDescription", L"LegalCopyright", L"ProductName"}) {
    const std::wstring text = query_string(block, key);
    EXPECT_NE(text, L"(missing)") << std::string(key, key + wcslen(key));
    EXPECT_FALSE(text.empty());
  }

  // The raw resource: one string table, 040904b0, with the six keys alone.
  HRSRC found = FindResourceW(module.get(), MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(16));
  ASSERT_NE(found, nullptr);
  const auto* raw = static_cast<const unsigned char*>(LockResource(LoadResource(module.get(), found)));
  // The queries above answer only for the names they ask about; walking the raw tree also shows
  // tables or keys that should not be there.
  const auto root = version_nodes(raw, raw + SizeofResource(module.get(), found), false);
  ASSERT_EQ(root.size(), 1u);
  EXPECT_EQ(root[0].key, L"VS_VERSION_INFO");
  std::vector<std::wstring> tables, keys;
  for (const auto& info : root[0].children)
    if (info.key == L"StringFileInfo")
      for (const auto& table : info.children) {
        tables.push_back(table.key);
        for (const auto& s : table.children) keys.push_back(s.key);
      }
  EXPECT_EQ(tables, std::vector<std::wstring>{L"040904b0"});
  // Compared as a list, so the order of the keys counts too.
  EXPECT_EQ(keys, (std::vector<std::wstring>{L"CompanyName", L"FileDescription", L"FileVersion", L"LegalCopyright",
                                             L"ProductName", L"ProductVersion"}));
}

// The numbers are written out instead of being taken from the table, so a bitmap missing from both
// table and module is still noticed.
INSTANTIATE_TEST_SUITE_P(
    Modules, Resources,
    ::testing::Values(ModuleCase{ZEFFOSMALL_MODULE, bitmaps::Module::zeffosmall, 98, {{8, 4}, {16, 59}, {24, 35}}},
                      ModuleCase{ZEFFOVC_MODULE, bitmaps::Module::zeffovc, 5, {{8, 2}, {16, 2}, {24, 1}}}));

}  // namespace
