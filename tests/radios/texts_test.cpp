// The radios' frequency windows keep their last text while the value stays:
// what the host's buffer holds must be what formatting it again would write,
// whatever the host did to that buffer in between.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/bench_fixture.h"
#include "tests/support/records.h"

namespace {

using namespace testing_support;

struct TextCase {
  const char* gauge;
  std::size_t element;
  const char* text;  // at the start, a 64-byte buffer
  const char* cut;   // in a 4-byte buffer
  friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.gauge << " element " << c.element; }
};

class KeptText : public ZeffoSmall, public ::testing::WithParamInterface<TextCase> {
 protected:
  void SetUp() override { bench.set(24, 0x1080); }
  // The host's buffer as the element's record points at it after an update.
  static char* buffer_of(const bench::ElementState& e) { return record_of<STRING>(e).text; }
};

TEST_P(KeptText, IsWrittenAgainWhenTheHostsBufferChanged) {
  const TextCase& c = GetParam();
  auto& g = bench.place(c.gauge);
  g.update();
  ASSERT_EQ(g.element(c.element).text, c.text);

  // The host overwrote its buffer: the same value writes the text again.
  std::strcpy(buffer_of(g.element(c.element)), "88");
  g.update();
  EXPECT_EQ(g.element(c.element).text, c.text);

  // The host emptied it.
  buffer_of(g.element(c.element))[0] = '\0';
  g.update();
  EXPECT_EQ(g.element(c.element).text, c.text);

  // Fresh, smaller buffers: cut to fit, guards untouched.
  g.set_text_capacity(4);
  g.update();
  EXPECT_EQ(g.element(c.element).text, c.cut);
  EXPECT_TRUE(g.text_guards_intact());
  g.set_text_capacity(64);
  g.update();
  EXPECT_EQ(g.element(c.element).text, c.text);
}

TEST_P(KeptText, TwoPlacementsOfTheGaugeEachShowTheirText) {
  const TextCase& c = GetParam();
  auto& first = bench.place(c.gauge);
  auto& second = bench.place(c.gauge);
  for (int i = 0; i < 3; ++i) {
    first.update();
    second.update();
    EXPECT_EQ(first.element(c.element).text, c.text);
    EXPECT_EQ(second.element(c.element).text, c.text);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, KeptText,
                         ::testing::Values(TextCase{"com", 1, "121.000", "121"}, TextCase{"com", 2, "119.000", "119"},
                                           TextCase{"hsi", 2, "110.80", "110"}));

// A new value, or the knob or power switched, is written at once.
TEST_F(ZeffoSmall, KeptTextsFollowValueAndPower) {
  auto& hsi = bench.place("hsi");
  bench.set(24, 0x1080);
  hsi.update();
  EXPECT_EQ(hsi.element(2).text, "110.80");
  bench.set(24, 0x1175);
  hsi.update();
  EXPECT_EQ(hsi.element(2).text, "111.75");
  hsi.click(410, 30);  // the knob's left half: to off
  hsi.update();
  EXPECT_EQ(hsi.element(2).text, "");
  EXPECT_EQ(hsi.element(2).value, 0.0);
  hsi.click(450, 30);  // its right half: on again
  hsi.update();
  EXPECT_EQ(hsi.element(2).text, "111.75");
  EXPECT_EQ(hsi.element(2).value, static_cast<double>(0x1175));

  auto& com = bench.place("com");
  com.update();
  EXPECT_EQ(com.element(1).text, "121.000");
  com.click(708, 217);  // power off
  com.update();
  EXPECT_EQ(com.element(1).text, "");
  com.click(708, 217);
  com.update();
  EXPECT_EQ(com.element(1).text, "121.000");
}

}  // namespace
