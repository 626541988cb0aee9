// Values of host variables as people write and read them, the same in
// options, flight scripts and the viewer: decimal or 0x hexadecimal, and for
// a variable the aircraft lists as a BCD frequency the frequency itself
// ("110.80" for 0x1080); printed raw in the shortest form that reads back
// exactly, with what it means beside it where the raw number is coded
// ("0x1080 (110.80 MHz)", "-2400 (70 °F)", "1.5708 (90°)").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bench::sim {

// Throws NumberError naming `where`. Only the form is read: ranges are the
// caller's.
double read_variable_value(uint32_t token, std::string_view text, std::string_view where);

// What the raw value means, "" for a plain variable: "110.80 MHz", "70 °F",
// "12.5 psi", "90°".
std::string decoded_value(uint32_t token, double raw);

// The raw value (hexadecimal for BCD) and its meaning beside it.
std::string value_text(uint32_t token, double raw);

}  // namespace bench::sim
