// The bench's number reader: what it takes, what it refuses and how it
// says so, for options, configurations and flight scripts alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "bench/host/numbers.h"

namespace {

// Feeds literal texts to the bench's number readers and checks the value of each accepted text and
// the message of each refused one. The refusals sit in tables of cases; error_of runs a case and
// hands back the message of the NumberError it throws, which the loops match in whole or in part.
// An empty string means nothing was thrown, so a text wrongly accepted fails its match, as no
// wanted message is empty. An exception of another type passes through error_of and fails the
// test.
std::string error_of(auto&& parse) {
  try {
    parse();
    return "";
  } catch (const bench::host::NumberError& e) {
    return e.what();
  }
}

TEST(Numbers, DecimalsAreTheWholeTextAndFinite) {
  EXPECT_EQ(bench::host::read_decimal("3"), 3.0);
  EXPECT_EQ(bench::host::read_decimal("-2.5"), -2.5);
  EXPECT_EQ(bench::host::read_decimal("+.5"), 0.5);
  EXPECT_EQ(bench::host::read_decimal("5."), 5.0);
  EXPECT_EQ(bench::host::read_decimal("1e3"), 1000.0);
  EXPECT_EQ(bench::host::read_decimal("1E-2"), 0.01);
  // A refusal is a false result here, not an exception. The hexadecimal, infinity, NaN and
  // leading-space texts are ones strtod would take, and 1e400 lies past a double's largest value,
  // about 1.8e308, so it must not come back as infinity.
  for (const char* bad : {"", "3x", " 3", "3 ", "x3", ".", "-", "1e", "1e+", "0x10", "inf", "-inf", "nan", "infinity",
                          "1e400", "-1e400", "1..2", "1,5", "--1", "3\n"})
    EXPECT_FALSE(bench::host::read_decimal(bad)) << '"' << bad << '"';
}

TEST(Numbers, FaultsNameTheirPlaceAndTheText) {
  // Several texts sit where a careless conversion would let them in: 4294967297 is 2^32 + 1, which
  // cut to 32 bits reads 1 and fits 1 to 16384, and -1 wrapped to unsigned 32 bits would fit 0 to
  // 4294967295. A whole number too large for 64 bits is still out of range, not malformed; a
  // fraction such as 2.5 is not a whole number.
  const struct {
    std::function<void()> parse;
    std::string message;
  } cases[] = {
      {[] { bench::host::parse_number("3x", "--lighting-level"); }, "--lighting-level: \"3x\" is not a number"},
      {[] { bench::host::parse_number("nan", "a.flight:4"); }, "a.flight:4: \"nan\" is not a number"},
      {[] { bench::host::parse_number("1e999", "a.flight:4"); }, "a.flight:4: \"1e999\" is out of range"},
      {[] { bench::host::parse_number("-1", "--qnh", 0, 40); }, "--qnh: \"-1\" is out of range (0 to 40)"},
      {[] { bench::host::parse_integer("1e10", "a.flight:2", 0, INT32_MAX); },
       "a.flight:2: \"1e10\" is out of range (0 to 2147483647)"},
      {[] { bench::host::parse_integer("-1", "a.flight:3", 0, UINT32_MAX); },
       "a.flight:3: \"-1\" is out of range (0 to 4294967295)"},
      {[] { bench::host::parse_integer("4294967297", "--size", 1, 16384); },
       "--size: \"4294967297\" is out of range (1 to 16384)"},
      {[] { bench::host::parse_integer("99999999999999999999999", "--size", 1, 16384); }, "is out of range (1 to 16384)"},
      {[] { bench::host::parse_integer("1e999", "x", 0, 10); }, "x: \"1e999\" is out of range (0 to 10)"},
      {[] { bench::host::parse_integer("2.5", "x", 0, 10); }, "x: \"2.5\" is not a whole number"},
      {[] { bench::host::parse_integer("3x", "x", 0, 10); }, "x: \"3x\" is not a whole number"},
      {[] { bench::host::parse_integer("0x", "x", 0, 10); }, "x: \"0x\" is not a whole number"},
      {[] { bench::host::parse_integer("", "x", 0, 10); }, "x: \"\" is not a whole number"},
      {[] { bench::host::parse_integer("-9223372036854775809", "x", INT64_MIN, INT64_MAX); }, "is out of range"},
      {[] { bench::host::parse_integer("9.3e18", "x", INT64_MIN, INT64_MAX); }, "is out of range"},
      {[] { bench::host::parse_number("3x", ""); }, "\"3x\" is not a number"},
  };
  // The match from the start compares only as many characters as the case gives, so a message may
  // run on past them.
  for (const auto& c : cases) {
    const std::string e = error_of(c.parse);
    // The whole message where the case gives its beginning, else a part of it.
    if (c.message.find(": \"") != std::string::npos || c.message[0] == '"')
      EXPECT_EQ(e.substr(0, c.message.size()), c.message);
    else
      EXPECT_NE(e.find(c.message), std::string::npos) << "got: " << e << "\nwanted: " << c.message;
  }
}

TEST(Numbers, WholeNumbersInEveryFormWithinTheirRange) {
  EXPECT_EQ(bench::host::parse_integer("42", "x", 0, 100), 42);
  EXPECT_EQ(bench::host::parse_integer("-7", "x", -10, 10), -7);
  EXPECT_EQ(bench::host::parse_integer("+7", "x", -10, 10), 7);
  // 0x10023 is 65536 + 35 = 65571.
  EXPECT_EQ(bench::host::parse_integer("0x10023", "x", 0, UINT32_MAX), 65571);
  EXPECT_EQ(bench::host::parse_integer("1e3", "x", 0, 1000), 1000);
  EXPECT_EQ(bench::host::parse_integer("16384.0", "x", 0, 16384), 16384);
  // A double cannot hold INT64_MAX and would round it up to 2^63, so plain digits must keep all 64
  // bits on their way to the result.
  EXPECT_EQ(bench::host::parse_integer("9223372036854775807", "x", INT64_MIN, INT64_MAX), INT64_MAX);
  EXPECT_EQ(bench::host::parse_integer("-9223372036854775808", "x", INT64_MIN, INT64_MAX), INT64_MIN);
  EXPECT_EQ(bench::host::parse_integer_as<uint32_t>("4294967295", "x"), UINT32_MAX);
  EXPECT_EQ(bench::host::parse_integer_as<int>("-5", "x", -5, 5), -5);
  EXPECT_EQ(bench::host::parse_number("29.92", "x", 28, 31), 29.92);
}

TEST(Numbers, DurationsInUpdatesOrSimulatedTimeWithTheLimitOnTheTime) {
  // Eighteen updates make a second, so 2.5s is 2.5 * 18 = 45 updates. A bare number already counts
  // updates and is not scaled.
  constexpr double UPDATE = 1.0 / 18.0, DAY = 24 * 3600.0;
  EXPECT_EQ(bench::host::parse_duration("12", "x", UPDATE, DAY), 12);
  EXPECT_EQ(bench::host::parse_duration("0", "x", UPDATE, DAY), 0);
  EXPECT_EQ(bench::host::parse_duration("2.5s", "x", UPDATE, DAY), 45);
  EXPECT_EQ(bench::host::parse_duration("3m", "x", UPDATE, DAY), 3 * 60 * 18);
  EXPECT_EQ(bench::host::parse_duration("1.5h", "x", UPDATE, DAY), 90 * 60 * 18);
  EXPECT_EQ(bench::host::parse_duration("24h", "x", UPDATE, DAY), 24 * 3600 * 18);
  // 24 * 3600 * 18 = 1555200, so the limit itself is allowed; one update more is refused in the
  // table below.
  EXPECT_EQ(bench::host::parse_duration("1555200", "x", UPDATE, DAY), 1555200) << "a day of updates";
  // The limit holds for bare updates as for times: 1441m is one minute past 1440. Overflow, as in
  // 1e999s, counts as too long rather than malformed, while a bare 2.5 is refused because updates
  // are whole.
  const struct {
    const char* text;
    const char* message;
  } refused[] = {
      {"10000000h", "a.flight:9: \"10000000h\" is longer than the 24h of simulated time a run may take"},
      {"24.01h", "is longer than the 24h"},
      {"1441m", "is longer than the 24h"},
      {"1555201", "is longer than the 24h"},
      {"1e999s", "is longer than the 24h"},
      {"-3s", "a.flight:9: \"-3s\" is not a time (12 updates, 2.5s, 3m, 1.5h)"},
      {"soon", "is not a time"},
      {"2.5", "is not a time"},
      {"3x", "is not a time"},
      {"s", "is not a time"},
      {"", "is not a time"},
      {"nans", "is not a time"},
      {"3 s", "is not a time"},
  };
  for (const auto& r : refused) {
    const std::string e = error_of([&] { bench::host::parse_duration(r.text, "a.flight:9", UPDATE, DAY); });
    EXPECT_NE(e.find(r.message), std::string::npos) << r.text << ": " << e;
  }
}

}  // namespace
