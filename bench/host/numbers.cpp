/*
 * Turns text from the user into numbers, and numbers back into text for messages. Two readers do
 * the work, one for whole numbers in decimal or hexadecimal and one for decimal fractions with
 * exponents; both return empty for bad text and set a flag when the form is right but the value
 * too large. The public parsers combine them, apply the caller's limits and throw NumberError with
 * the place and the quoted text, while read_decimal just returns empty.
 */
#include "bench/host/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "bench/host/text.h"

namespace bench::host {

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }
bool hex_digit(char c) { return digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The text as it goes into a message: quoted, and cut short when long.
std::string quoted(std::string_view text) {
  constexpr std::size_t LONGEST = 40;
  std::string out = "\"";
  // Control characters, line breaks among them, become question marks so the message stays on one
  // line. The cast keeps bytes from 0x80 up, as in UTF-8, from counting as negative.
  for (const char c : text.substr(0, LONGEST)) out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
  if (text.size() > LONGEST) out += "…";
  return out + "\"";
}

[[noreturn]] void fault(std::string_view where, std::string_view text, const std::string& what) {
  std::string message = where.empty() ? std::string() : std::string(where) + ": ";
  throw NumberError(message + quoted(text) + " " + what);
}

// Decimal digits with an optional sign, or 0x and hexadecimal digits.
std::optional<int64_t> read_whole(std::string_view text, bool& too_large) {
  too_large = false;
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
    negative = digits[0] == '-';
    digits.remove_prefix(1);
  }
  int base = 10;
  // A bare 0x has no digits after it, so it stays decimal and fails on the x.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  }
  if (digits.empty()) return std::nullopt;
  for (const char c : digits)
    if (base == 10 ? !digit(c) : !hex_digit(c)) return std::nullopt;
  // Accumulated as a magnitude no larger than 2^63, so nothing overflows.
  constexpr uint64_t LIMIT = uint64_t{1} << 63;
  uint64_t magnitude = 0;
  for (const char c : digits) {
    // Setting bit 0x20 turns a capital into its small letter: B becomes b, which gives 11.
    const uint64_t d = digit(c) ? static_cast<uint64_t>(c - '0') : static_cast<uint64_t>((c | 0x20) - 'a' + 10);
    // Tests before multiplying whether the next digit still fits. After 922337203685477580, a
    // final 8 gives exactly 2^63 and passes, while a 9 is too large.
    if (magnitude > (LIMIT - d) / static_cast<uint64_t>(base)) {
      too_large = true;
      return std::nullopt;
    }
    magnitude = magnitude * static_cast<uint64_t>(base) + d;
  }
  // 2^63 has no positive int64_t to negate, so the lowest value is returned directly.
  if (negative) return magnitude == LIMIT ? INT64_MIN : -static_cast<int64_t>(magnitude);
  if (magnitude == LIMIT) {
    too_large = true;
    return std::nullopt;
  }
  return static_cast<int64_t>(magnitude);
}

std::string range(double min, double max) {
  return "is out of range (" + number_text(min) + " to " + number_text(max) + ")";
}

std::string longest(double seconds) {
  // 5400 seconds become 1.5h, 90 seconds become 90s.
  return seconds >= 3600 ? strprintf("%gh", seconds / 3600) : strprintf("%gs", seconds);
}

// A decimal number as read_decimal describes it; `too_large` when the
// grammar holds but the value is beyond a double.
std::optional<double> decimal(std::string_view text, bool& too_large) {
  too_large = false;
  std::size_t i = 0;
  const auto run_of_digits = [&] {
    const std::size_t start = i;
    while (i < text.size() && digit(text[i])) ++i;
    return i - start;
  };
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  std::size_t mantissa = run_of_digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissa += run_of_digits();
  }
  // Digits on either side of the point are enough: 5. and .5 pass, a lone point does not.
  if (mantissa == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    if (run_of_digits() == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  // The grammar above is a subset of strtod's; strtod wants a terminated copy.
  const std::string copy(text);
  const double v = std::strtod(copy.c_str(), nullptr);
  // Only overflow gets here, as with 1e999, because the grammar lets no inf or nan through.
  if (!std::isfinite(v)) {
    too_large = true;
    return std::nullopt;
  }
  return v;
}

}  // namespace

std::optional<double> read_decimal(std::string_view text) {
  bool too_large = false;
  return decimal(text, too_large);
}

double parse_number(std::string_view text, std::string_view where, double min, double max) {
  bool too_large = false;
  auto v = decimal(text, too_large);
  // Hexadecimal too, as every place that takes a number takes it.
  if (!v && !too_large)
    if (const auto whole = read_whole(text, too_large); whole && text.find_first_of("xX") != std::string_view::npos)
      v = static_cast<double>(*whole);
  // A value too large to hold is reported as out of range, not as malformed. Both limits are
  // themselves allowed.
  if (!v) fault(where, text, too_large ? range(min, max) : "is not a number");
  if (*v < min || *v > max) fault(where, text, range(min, max));
  return *v;
}

int64_t parse_integer(std::string_view text, std::string_view where, int64_t min, int64_t max) {
  const auto out_of_range = [&] {
    fault(where, text,
          strprintf("is out of range (%lld to %lld)", static_cast<long long>(min), static_cast<long long>(max)));
  };
  bool too_large = false;
  // Whole numbers are read as integers first, since a double cannot hold each one above 2^53
  // exactly. Forms such as 1e3 fall through to the decimal reader and give 1000; 2.5 is refused.
  if (const auto whole = read_whole(text, too_large)) {
    if (*whole < min || *whole > max) out_of_range();
    return *whole;
  }
  if (too_large) out_of_range();
  const auto v = decimal(text, too_large);
  if (too_large) out_of_range();
  if (!v || *v != std::floor(*v)) fault(where, text, "is not a whole number");
  // Checked as a double first: the conversion below must see a value that fits.
  if (std::fabs(*v) >= 9.2e18) out_of_range();
  const auto whole = static_cast<int64_t>(*v);
  if (whole < min || whole > max) out_of_range();
  return whole;
}

// A bare number counts updates and must be whole; a suffix makes it seconds, minutes or hours.
// With update_seconds 0.5, 12 gives 12 updates and 2.5s gives 5.
long parse_duration(std::string_view text, std::string_view where, double update_seconds, double max_seconds) {
  const char* form = "is not a time (12 updates, 2.5s, 3m, 1.5h)";
  if (text.empty()) fault(where, text, form);
  double scale = 0;
  switch (text.back()) {
    case 's': scale = 1; break;
    case 'm': scale = 60; break;
    case 'h': scale = 3600; break;
    default: break;
  }
  const std::string_view amount = scale == 0 ? text : text.substr(0, text.size() - 1);
  bool too_large = false;
  const auto v = decimal(amount, too_large);
  const std::string too_long = "is longer than the " + longest(max_seconds) + " of simulated time a run may take";
  // A huge negative amount is not called too long; it falls to the next test as malformed.
  if (too_large && amount[0] != '-') fault(where, text, too_long);
  if (!v || *v < 0 || (scale == 0 && *v != std::floor(*v))) fault(where, text, form);
  const double seconds = scale == 0 ? *v * update_seconds : *v * scale;
  const double updates = seconds / update_seconds;
  // The negated comparison also refuses a NaN, and the limit keeps the rounded result within long.
  if (seconds > max_seconds || !(updates < static_cast<double>(std::numeric_limits<long>::max() / 2)))
    fault(where, text, too_long);
  // Rounds to the nearest update, halves upwards: 3s at 2 seconds an update is 1.5 and gives 2.
  return static_cast<long>(std::llround(updates));
}

std::string number_text(double v) {
  char text[32];
  // Writes the shortest text that reads back as the same double. No terminator is added, so r.ptr
  // marks the end.
  const auto r = std::to_chars(text, text + sizeof text, v);
  return std::string(text, r.ptr);
}

}  // namespace bench::host
