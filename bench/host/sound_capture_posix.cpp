// On Linux the modules leave PlaySoundA for the loading process to provide,
// as winmm does on Windows; the bench provides it and records each call.
#if !defined(_WIN32)
#include <cstdint>

#include "bench/host/bench.h"

extern "C" __attribute__((visibility("default"))) int32_t PlaySoundA(const char* path, void*, uint32_t flags) {
  if (bench::host::Bench* b = bench::host::Bench::current()) b->sound(path, flags);
  return 1;
}
#endif
