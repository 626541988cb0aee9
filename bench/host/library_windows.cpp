// Loading a gauge module with the Windows loader, as the simulator does, and
// reading its bitmaps from its resources.
#include <windows.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "bench/host/library.h"
#include "bench/host/pe_check.h"
#include "bench/host/sound_capture.h"

namespace bench::host {

namespace {

std::string system_reason(DWORD code) {
  char* text = nullptr;
  const DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string reason = n != 0 && text != nullptr ? std::string(text, n) : "error " + std::to_string(code);
  LocalFree(text);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' ' || reason.back() == '.'))
    reason.pop_back();
  return reason;
}

HMODULE module_of(void* handle) { return static_cast<HMODULE>(handle); }

}  // namespace

const bool Library::carries_resources = true;

Library::Library(const std::filesystem::path& file) {
  // A bare file name would be searched for on the DLL search path.
  // A simulator keeps winmm loaded for its own sounds. Without that, the
  // last module to go would unload winmm while an asynchronous sound is
  // still playing on winmm's thread.
  static const HMODULE winmm = LoadLibraryW(L"winmm.dll");
  (void)winmm;
  const std::filesystem::path full = std::filesystem::absolute(file).make_preferred();
  // No message box for a file that is not a DLL: the caller reports it.
  const UINT old_mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  handle_ = LoadLibraryW(full.c_str());
  const DWORD error = GetLastError();
  SetErrorMode(old_mode);
  if (handle_ == nullptr) throw std::runtime_error(system_reason(error));
  capture_sounds(handle_);
}

Library::~Library() { FreeLibrary(module_of(handle_)); }

void* Library::symbol(const char* name) const {
  return reinterpret_cast<void*>(GetProcAddress(module_of(handle_), name));
}

// A DLL's export table has no object sizes.
std::optional<std::size_t> Library::object_size(const void*) const { return {}; }

std::optional<std::string> Library::file_fault(std::span<const uint8_t> file) { return pe_fault(file); }

bool Library::contains(const void* address) const {
  const auto* base = static_cast<const unsigned char*>(handle_);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const auto* p = static_cast<const unsigned char*>(address);
  return p >= base && p < base + nt->OptionalHeader.SizeOfImage;
}

// The headers and each section as the loader mapped them, read from the
// mapped headers (which the file's check has vouched for).
std::vector<Library::Region> Library::regions() const {
  const auto base = reinterpret_cast<uintptr_t>(handle_);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  std::vector<Region> out{{base, base + nt->OptionalHeader.SizeOfHeaders, true, false, false}};
  const IMAGE_SECTION_HEADER* s = IMAGE_FIRST_SECTION(nt);
  for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++s) {
    const DWORD size = s->Misc.VirtualSize != 0 ? s->Misc.VirtualSize : s->SizeOfRawData;
    const DWORD flags = s->Characteristics;
    out.push_back({base + s->VirtualAddress, base + s->VirtualAddress + size, (flags & IMAGE_SCN_MEM_READ) != 0,
                   (flags & IMAGE_SCN_MEM_WRITE) != 0, (flags & (IMAGE_SCN_MEM_EXECUTE | IMAGE_SCN_CNT_CODE)) != 0});
  }
  return out;
}

std::optional<Library::Bitmap> Library::bitmap(int32_t id) const {
  if (id < 0 || id > 0xFFFF) return {};
  HRSRC found = FindResourceW(module_of(handle_), MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(2));
  if (found == nullptr) return {};
  HGLOBAL loaded = LoadResource(module_of(handle_), found);
  const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (data == nullptr || SizeofResource(module_of(handle_), found) < sizeof(BITMAPINFOHEADER)) return {};
  const auto* info = static_cast<const BITMAPINFOHEADER*>(data);
  return Bitmap{static_cast<int32_t>(info->biWidth), static_cast<int32_t>(std::abs(info->biHeight)),
                static_cast<int32_t>(info->biBitCount)};
}

std::optional<std::vector<uint8_t>> Library::bitmap_file(int32_t id) const {
  if (id < 0 || id > 0xFFFF) return {};
  HRSRC found = FindResourceW(module_of(handle_), MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(2));
  if (found == nullptr) return {};
  HGLOBAL loaded = LoadResource(module_of(handle_), found);
  const auto* data = static_cast<const uint8_t*>(loaded != nullptr ? LockResource(loaded) : nullptr);
  const DWORD size = SizeofResource(module_of(handle_), found);
  if (data == nullptr || size < sizeof(BITMAPINFOHEADER)) return {};
  const auto* info = reinterpret_cast<const BITMAPINFOHEADER*>(data);
  // The pixels follow the header and the palette (BI_RGB: no masks).
  DWORD colours = info->biClrUsed;
  if (colours == 0 && info->biBitCount <= 8) colours = 1u << info->biBitCount;
  const uint64_t pixels_at = 14ull + info->biSize + 4ull * colours;
  const uint64_t total = 14ull + size;
  if (info->biSize < sizeof(BITMAPINFOHEADER) || pixels_at > total) return {};
  std::vector<uint8_t> file = {'B', 'M'};
  for (uint64_t v : {total, uint64_t{0}, pixels_at})
    for (int k = 0; k < 4; ++k) file.push_back(static_cast<uint8_t>(v >> (8 * k)));
  file.insert(file.end(), data, data + size);
  return file;
}

}  // namespace bench::host
