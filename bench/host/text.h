// printf-style formatting into a std::string, and text made printable.
#pragma once

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

namespace bench::host {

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

// The length of the well-formed UTF-8 sequence at the start of `text`
// (no overlong forms, no surrogates, nothing past U+10FFFF), 0 if none.
inline std::size_t utf8_length(std::string_view text) {
  const auto b = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
  const unsigned c = b(0);
  const auto more = [&](std::size_t i) { return (b(i) & 0xC0) == 0x80; };
  if (text.empty()) return 0;
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return more(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    const unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
    return b(1) >= lo && b(1) <= hi && more(2) ? 3 : 0;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    const unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
    return b(1) >= lo && b(1) <= hi && more(2) && more(3) ? 4 : 0;
  }
  return 0;
}

// `text` as a JSON string, quotes included, always valid UTF-8: control
// characters escaped, and each byte that is not part of well-formed UTF-8
// (a Latin-1 file name) escaped as the character of its value, \u00NN.
inline std::string json_quoted(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    const auto u = static_cast<unsigned char>(c);
    const std::size_t n = utf8_length(text.substr(i));
    if (n > 1) {
      out.append(text.substr(i, n));
      i += n;
      continue;
    }
    ++i;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (u < 0x20 || n == 0)
          out += strprintf("\\u%04x", static_cast<unsigned>(u));
        else
          out += c;
    }
  }
  return out + "\"";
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

}  // namespace bench::host
