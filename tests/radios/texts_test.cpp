// The radios' frequency windows keep their last text while the value stays:
// what the host's buffer holds must be what formatting it again would write,
// whatever the host did to that buffer in between.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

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
  static char* buffer_of(const bench::host::ElementState& e) { return record_of<STRING>(e).text; }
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

// More copies than the memo has slots, some with smaller buffers, some
// buffers overwritten by the host, some copies replaced by new ones: every
// copy shows its own text at every update.
TEST_P(KeptText, ManyPlacementsEachShowTheirTextBeyondTheMemosSize) {
  const TextCase& c = GetParam();
  constexpr int COPIES = 300;
  std::vector<bench::host::Gauge*> copies;
  for (int i = 0; i < COPIES; ++i) {
    copies.push_back(&bench.place(c.gauge));
    if (i % 3 == 0) copies.back()->set_text_capacity(4);
  }
  const auto expected = [&](int i) { return std::string(i % 3 == 0 ? c.cut : c.text); };
  for (int round = 0; round < 4; ++round) {
    for (int i = 0; i < COPIES; ++i) {
      bench::host::Gauge& g = *copies[static_cast<std::size_t>(i)];
      g.update();
      ASSERT_EQ(g.element(c.element).text, expected(i)) << "round " << round << ", copy " << i;
      // The copy just updated is the one whose buffer the shared record points at.
      if ((i + round) % 7 == 0) std::strcpy(buffer_of(g.element(c.element)), "88");
    }
    if (round == 1)  // every fifth copy gone, a new one in its place
      for (int i = 0; i < COPIES; i += 5) {
        bench.remove(*copies[static_cast<std::size_t>(i)]);
        copies[static_cast<std::size_t>(i)] = &bench.place(c.gauge);
        if (i % 3 == 0) copies[static_cast<std::size_t>(i)]->set_text_capacity(4);
      }
  }
  for (auto* g : copies) EXPECT_TRUE(g->text_guards_intact());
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

  // A new value reaches every copy, however many there are.
  std::vector<bench::host::Gauge*> copies;
  for (int i = 0; i < 300; ++i) copies.push_back(&bench.place("hsi"));
  for (auto* g : copies) g->update();
  bench.set(24, 0x1290);
  for (auto* g : copies) {
    g->update();
    ASSERT_EQ(g->element(2).text, "112.90");
  }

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
