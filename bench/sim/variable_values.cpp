/*
 * Turns the written value of a variable into its raw number, and a raw number back into text. Both
 * ways first look up how the aircraft lists the token, and that reading picks the conversion.
 * Before a BCD word is printed as one, its digits are checked.
 */
#include "bench/sim/variable_values.h"

#include <cmath>

#include "bench/host/numbers.h"
#include "bench/host/text.h"
#include "bench/sim/aircraft.h"

namespace bench::sim {

namespace {

Reading reading(uint32_t token) {
  const VariableDoc* doc = Aircraft::variable(token);
  return doc == nullptr ? Reading::plain : doc->reading;
}

// Four BCD digits are hundredths of a MHz above 100 MHz.
bool valid_bcd(double raw) {
  // NaN fails here too, as it differs from its own truncation, so the cast below gets a whole
  // number that fits.
  if (raw < 0 || raw > 0xFFFF || raw != std::trunc(raw)) return false;
  for (auto v = static_cast<uint32_t>(raw); v != 0; v >>= 4)
    if ((v & 0xF) > 9) return false;
  return true;
}

}  // namespace

double read_variable_value(uint32_t token, std::string_view text, std::string_view where) {
  // A frequency has its point; a BCD word is written whole, decimal or hex.
  if (reading(token) == Reading::bcd_frequency && text.find('.') != std::string_view::npos) {
    const double mhz = host::parse_number(text, where, 100, 199.99);
    const double hundredths = std::round((mhz - 100) * 100);
    // 110.80 gives 1080 but for a tiny binary error, which the tolerance allows; 110.805 gives
    // 1080.5, half a step off, and is refused.
    if (std::fabs((mhz - 100) * 100 - hundredths) > 1e-6)
      throw host::NumberError((where.empty() ? std::string() : std::string(where) + ": ") + "\"" + std::string(text) +
                        "\" is not a frequency in hundredths of a MHz");
    const auto h = static_cast<uint32_t>(hundredths);
    // One decimal digit to each four bits: 1080 becomes 0x1080, which is 4224.
    return static_cast<double>((h / 1000) << 12 | (h / 100 % 10) << 8 | (h / 10 % 10) << 4 | (h % 10));
  }
  // Without a point, 110 is the raw number 110, not 110 MHz.
  return host::parse_number(text, where);
}

std::string decoded_value(uint32_t token, double raw) {
  switch (reading(token)) {
    case Reading::plain: return "";
    case Reading::bcd_frequency: {
      if (!valid_bcd(raw)) return "not BCD";
      const auto v = static_cast<uint32_t>(raw);
      const uint32_t h = (v >> 12 & 0xF) * 1000 + (v >> 8 & 0xF) * 100 + (v >> 4 & 0xF) * 10 + (v & 0xF);
      return host::strprintf("%u.%02u MHz", 100 + h / 100, h % 100);
    }
    case Reading::oil_fahrenheit: return host::number_text(std::round((raw * 0.0125 + 100) * 10) / 10) + " °F";
    case Reading::oil_psi: return host::number_text(std::round((raw / 600 + 55) * 10) / 10) + " psi";
    case Reading::radians: return host::number_text(std::round(raw * 180 / 3.14159265358979323846 * 10) / 10) + "°";
  }
  return "";
}

// A word that fails the BCD check is printed as a plain number: 4250, which is 0x109A, gives "4250
// (not BCD)".
std::string value_text(uint32_t token, double raw) {
  std::string text = reading(token) == Reading::bcd_frequency && valid_bcd(raw)
                         ? host::strprintf("0x%04X", static_cast<unsigned>(raw))
                         : host::number_text(raw);
  if (const std::string decoded = decoded_value(token, raw); !decoded.empty()) text += " (" + decoded + ")";
  return text;
}

}  // namespace bench::sim
