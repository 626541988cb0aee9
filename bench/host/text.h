// printf-style formatting into a std::string, and text made printable.
#pragma once

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

namespace bench {

// mingw's C++ runtime formats as C99 does (%zu and all), not as msvcrt.
#if defined(__MINGW32__)
#define BENCH_PRINTF_FORMAT gnu_printf
#else
#define BENCH_PRINTF_FORMAT printf
#endif

inline std::string strprintf(const char* format, ...) __attribute__((format(BENCH_PRINTF_FORMAT, 1, 2)));

inline std::string strprintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(out.data(), out.size() + 1, format, again);
  va_end(again);
  return out;
}

// Text from outside (a file's line, a path) made safe for one line of a
// terminal: control characters, newlines among them, as \xNN; tabs and
// UTF-8 stay as they are.
inline std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t') || u == 0x7F)
      out += strprintf("\\x%02X", static_cast<unsigned>(u));
    else
      out += c;
  }
  return out;
}

// ASCII letters in lower case: names compare so, as the simulator's do.
inline std::string lower_case(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Simulated time as h:mm:ss.
inline std::string format_time(double seconds) {
  const long s = std::lround(seconds);
  return strprintf("%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
}

}  // namespace bench
