/*
 * Runs the shared number properties on the input and aborts after printing the one that broke.
 */
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/engine_number_properties.h"
#include "tests/fuzz/targets.h"

void fuzz::engine_number(const uint8_t* data, std::size_t size) {
  if (const char* broken = engine_fuzz::broken_property(reinterpret_cast<const char*>(data), size)) {
    std::fprintf(stderr, "%s\n", broken);
    std::abort();
  }
}
