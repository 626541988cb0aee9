// Test fixtures: a bench with a real module loaded, as the host has it.
#pragma once

#include <gtest/gtest.h>

#include "bench/host/bench.h"

namespace testing_support {

inline const char* const zeffosmall_module = ZEFFOSMALL_MODULE;
inline const char* const zeffovc_module = ZEFFOVC_MODULE;
// The bench's own module for the attitude indicator and turn coordinator.
inline const char* const standin_module = STANDIN_MODULE;

class ZeffoSmall : public ::testing::Test {
 protected:
  bench::host::Bench bench;
  bench::host::Module& module = bench.load(zeffosmall_module);
};

class ZeffoVC : public ::testing::Test {
 protected:
  bench::host::Bench bench;
  bench::host::Module& module = bench.load(zeffovc_module);
};

}  // namespace testing_support
