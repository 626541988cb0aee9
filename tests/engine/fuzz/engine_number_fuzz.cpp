// libFuzzer target for the engine-state file reader and writer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/engine/fuzz/engine_number_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (const char* broken = engine_fuzz::broken_property(reinterpret_cast<const char*>(data), size)) {
    std::fprintf(stderr, "%s\n", broken);
    std::abort();
  }
  return 0;
}
