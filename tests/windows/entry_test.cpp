// The DLL entry of both modules says yes to every reason Windows gives.
#include <windows.h>

#include <gtest/gtest.h>

#include "host_ids.h"
#include "tests/support/bench_fixture.h"

namespace {

using Entry = BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID);

Entry entry_point(HMODULE module) {
  const auto* base = reinterpret_cast<const unsigned char*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  return reinterpret_cast<Entry>(reinterpret_cast<UINT_PTR>(base + nt->OptionalHeader.AddressOfEntryPoint));
}

DWORD WINAPI idle_thread(LPVOID) { return 0; }

class DllEntry : public ::testing::TestWithParam<const char*> {};

TEST_P(DllEntry, ReturnsOneForEveryReason) {
  std::wstring file;
  for (const char* s = GetParam(); *s != '\0'; ++s) file.push_back(static_cast<wchar_t>(*s));
  // Loading fails unless the entry says yes to the process attach.
  HMODULE module = LoadLibraryW(file.c_str());
  ASSERT_NE(module, nullptr) << GetLastError();
  const Entry entry = entry_point(module);
  HINSTANCE self = module;
  EXPECT_EQ(entry(self, DLL_THREAD_ATTACH, nullptr), 1);
  EXPECT_EQ(entry(self, DLL_THREAD_DETACH, nullptr), 1);
  // A detach followed by a fresh attach, as if unloaded and loaded again.
  EXPECT_EQ(entry(self, DLL_PROCESS_DETACH, nullptr), 1);
  EXPECT_EQ(entry(self, DLL_PROCESS_ATTACH, nullptr), 1);
  EXPECT_TRUE(FreeLibrary(module));
}

INSTANTIATE_TEST_SUITE_P(Modules, DllEntry, ::testing::Values(ZEFFOSMALL_MODULE, ZEFFOVC_MODULE));

TEST(DllEntry, AThreadStartingAndEndingLeavesTheModuleWorking) {
  bench::host::Bench b;
  b.load(testing_support::zeffosmall_module);
  HANDLE thread = CreateThread(nullptr, 0, idle_thread, nullptr, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  b.set(TOKEN_AIRSPEED, 100);
  auto& asi = b.place("asi");
  asi.update();
  EXPECT_EQ(asi.element(1).value, 100.0);
}

}  // namespace
