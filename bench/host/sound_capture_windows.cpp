// On Windows a module calls winmm's PlaySoundA through its import table.
// The bench, as the host, points that one entry of each module it loads at
// its own function, which records the call in the bench's log as the Linux
// bench does: so the sounds of a Windows module can be tested and traced.
#if defined(_WIN32)
#include <windows.h>

#include <cstring>

#include "bench/host/bench.h"
#include "bench/host/sound_capture.h"

namespace bench::host {

namespace {

BOOL WINAPI captured_play_sound(LPCSTR path, HMODULE, DWORD flags) {
  if (Bench* b = Bench::current()) b->sound(path, flags);
  return TRUE;
}

}  // namespace

void capture_sounds(void* module_handle) {
  auto* const base = static_cast<unsigned char*>(module_handle);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (dir.VirtualAddress == 0) return;
  for (auto* imp = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); imp->Name != 0; ++imp) {
    if (_stricmp(reinterpret_cast<const char*>(base + imp->Name), "winmm.dll") != 0) continue;
    const DWORD names_rva = imp->OriginalFirstThunk != 0 ? imp->OriginalFirstThunk : imp->FirstThunk;
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + names_rva);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto* by_name = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(by_name->Name), "PlaySoundA") != 0) continue;
      DWORD old = 0;
      if (!VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &old)) continue;
      slots->u1.Function = reinterpret_cast<ULONG_PTR>(&captured_play_sound);
      VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, old, &old);
    }
  }
}

}  // namespace bench::host
#endif
