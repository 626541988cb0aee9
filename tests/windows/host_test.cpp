// The bench runs as a Windows host built with the Microsoft runtime does.
#include <float.h>

#include <gtest/gtest.h>

#include "tests/support/bench_fixture.h"

namespace {

TEST(WindowsHost, DoublesAreRoundedTo53BitsOnTheX87) {
  EXPECT_EQ(_controlfp(0, 0) & _MCW_PC, static_cast<unsigned>(_PC_53));
  // In registers, without a store between: 2^-60 survives 64-bit precision
  // and vanishes at 53 bits.
  volatile double tiny = 0x1p-60;
  const double lost = (1.0 + tiny) - 1.0;
  EXPECT_EQ(lost, 0.0);
}

}  // namespace
