// The number text of the engine-state files: the writer against the C
// library's %g, and every fuzz seed and regression input replayed, directly
// and as an oil file loaded and saved through the bench.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "tests/engine/engine_fixture.h"
#include "tests/fuzz/engine_number_properties.h"

namespace {

using namespace engine_testing;

// %.6g with the exponent widened to three digits.
std::string reference(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6g", value);
  std::string s = text;
  const auto e = s.find('e');
  if (e != std::string::npos && s.size() - e - 2 < 3) s.insert(e + 2, 3 - (s.size() - e - 2), '0');
  return s;
}

std::string written(double value) {
  char text[ENGINE_NUMBER_TEXT_CAPACITY];
  format_engine_number(value, text);
  return text;
}

TEST(EngineNumberText, WritesAsPrintfGeneralWithThreeDigitExponents) {
  std::mt19937_64 random(12345);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  std::uniform_int_distribution<int> binary_exponent(-1074, 1023);
  std::uniform_int_distribution<int64_t> whole(-9999999, 9999999);
  std::uniform_int_distribution<int> decimal_exponent(-12, 12);
  for (int i = 0; i < 100000; ++i) {
    const double value = std::ldexp(mantissa(random), binary_exponent(random));
    ASSERT_EQ(written(value), reference(value)) << value;
    // Decimal values, where rounding to six digits meets its ties.
    const double decimal = static_cast<double>(whole(random)) * std::pow(10.0, decimal_exponent(random));
    ASSERT_EQ(written(decimal), reference(decimal)) << decimal;
  }
  for (double value : {0.0, -0.0, 1e-5, 9.999995e-5, 0.0001, 999999.5, 999999.4, 1e6, 5e-324, 1.7976931348623157e308})
    EXPECT_EQ(written(value), reference(value)) << value;
}

TEST(EngineNumberText, WrittenNumbersReadBackRoundedToSixDigits) {
  std::mt19937_64 random(54321);
  std::uniform_real_distribution<double> oil(-2000.0, 2000.0);
  for (int i = 0; i < 100000; ++i) {
    const double value = oil(random);
    const std::string text = written(value);
    EXPECT_EQ(read_engine_numbers(text.data(), text.size(), 0.5), std::strtod(text.c_str(), nullptr)) << text;
  }
}

std::vector<fs::path> fuzz_inputs() {
  std::vector<fs::path> out;
  for (const char* folder : {"corpus", "regressions"})
    for (const auto& entry : fs::directory_iterator(fs::path(ENGINE_FUZZ_DIR) / folder)) out.push_back(entry.path());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(EngineNumberText, FuzzInputsKeepEveryProperty) {
  const auto inputs = fuzz_inputs();
  ASSERT_FALSE(inputs.empty());
  for (const auto& file : inputs) {
    const std::string text = read_text(file).value();
    EXPECT_EQ(engine_fuzz::broken_property(text.data(), text.size()), nullptr) << file;
  }
}

class EngineNumberFiles : public EngineTest {};

TEST_F(EngineNumberFiles, FuzzInputsLoadAndSaveThroughTheHeater) {
  for (const auto& file : fuzz_inputs()) {
    SCOPED_TRACE(file.string());
    const std::string text = read_text(file).value();
    // A fresh module for each input: the load happens once per module load.
    while (!bench.modules().empty()) bench.unload(*bench.modules().front());
    bench.load(testing_support::zeffosmall_module);
    auto& heater = load_state(text, "10");
    update(heater, 290);
    EXPECT_EQ(read_text(oil_file), written(read_engine_numbers(text.data(), text.size(), 200.0)));
    EXPECT_EQ(read_text(hours_file), "10");
  }
}

}  // namespace
