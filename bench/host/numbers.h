// The bench's one reader of numbers from outside: command-line options,
// panel configurations and flight scripts. A number is the whole of its text
// ("3x" is not 3), finite, and within the range its use allows; a fault
// names where the text came from and the text itself, in one line:
//
//   --select: "3x" is not a whole number
//   demo.flight:12: "1e10" is out of range (0 to 2147483647)
//
// Integers never pass through an unchecked conversion from a double.
#pragma once

#include <cfloat>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace bench::host {

// what(): "<where>: <fault>", or "<fault>" when `where` was empty.
class NumberError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// A decimal number, all of `text`: an optional sign, digits with an optional
// fraction, an optional exponent. No spaces, no hexadecimal, no "inf" or
// "nan"; nullopt also for a value too large for a double.
std::optional<double> read_decimal(std::string_view text);

// `text` as a number from `min` to `max`: a decimal number, or "0x" and
// hexadecimal digits (whole numbers, as parse_integer reads them); throws
// NumberError.
double parse_number(std::string_view text, std::string_view where, double min = -DBL_MAX, double max = DBL_MAX);

// `text` as a whole number from `min` to `max`: decimal digits with an
// optional sign, "0x" and hexadecimal digits, or a decimal number with a
// whole value ("1e3"). Throws NumberError.
int64_t parse_integer(std::string_view text, std::string_view where, int64_t min, int64_t max);

template <std::integral T>
T parse_integer_as(std::string_view text, std::string_view where, T min = std::numeric_limits<T>::min(),
                   T max = std::numeric_limits<T>::max()) {
  static_assert(sizeof(T) < sizeof(int64_t) || std::is_signed_v<T>, "parse_integer reads int64_t");
  return static_cast<T>(parse_integer(text, where, static_cast<int64_t>(min), static_cast<int64_t>(max)));
}

// The shortest decimal text that reads back as exactly `v` ("29.92", not
// "29.920000000000002"); "nan", "inf" and "-inf" for the rest.
std::string number_text(double v);

// A simulated time as a number of updates of `update_seconds` each: "12"
// (updates), "2.5s", "3m" or "1.5h". The limit is on the simulated time,
// whatever the unit: at most `max_seconds`. Throws NumberError.
long parse_duration(std::string_view text, std::string_view where, double update_seconds, double max_seconds);

}  // namespace bench::host
