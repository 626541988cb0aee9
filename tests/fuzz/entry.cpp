// libFuzzer's entry for one target, chosen at build time (FUZZ_TARGET).
#include <cstdlib>

#include "tests/fuzz/targets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* modules = std::getenv("FUZZ_MODULE_DIR");
  const char* panel = std::getenv("FUZZ_SAMPLE_PANEL");
  fuzz::set_paths(modules != nullptr ? modules : "", panel != nullptr ? panel : "");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FUZZ_TARGET(data, size);
  return 0;
}
