#include "engine/engine_number_text.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int SIGNIFICANT_DIGITS = 6;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::size_t copy_text(const char* text, char (&out)[ENGINE_NUMBER_TEXT_CAPACITY]) {
  const std::size_t n = std::strlen(text);
  std::memcpy(out, text, n + 1);
  return n;
}

// A number's length at the start of `text` by the file grammar: optional
// sign, digits with at most one point, then at most one exponent letter
// with an optional sign and digits. Sets `has_digit` when a digit comes
// before the exponent.
std::size_t run_length(const char* text, std::size_t size, bool& has_digit) {
  std::size_t i = 0;
  bool point = false, exponent = false;
  has_digit = false;
  if (i < size && (text[i] == '+' || text[i] == '-')) ++i;
  for (; i < size; ++i) {
    const char c = text[i];
    if (is_digit(c)) {
      if (!exponent) has_digit = true;
    } else if (c == '.' && !point && !exponent) {
      point = true;
    } else if ((c == 'e' || c == 'E') && !exponent) {
      exponent = true;
      if (i + 1 < size && (text[i + 1] == '+' || text[i + 1] == '-')) ++i;
    } else {
      break;
    }
  }
  return i;
}

// strtod reads the decimal point of the process locale, which the host may
// have set; the point of the text is swapped for that one first, so the
// number reads the same in every locale. (from_chars would pull the C++
// library's exception machinery and its constructors into the module.)
bool convert(const char* text, std::size_t length, double& value) {
  char copy[64];
  const char* locale_point = std::localeconv()->decimal_point;
  const std::size_t point_length = locale_point != nullptr && *locale_point != '\0' ? std::strlen(locale_point) : 0;
  std::size_t n = 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] == '.' && point_length > 0) {
      if (n + point_length >= sizeof copy) return false;
      std::memcpy(copy + n, locale_point, point_length);
      n += point_length;
    } else {
      if (n + 1 >= sizeof copy) return false;
      copy[n++] = text[i];
    }
  }
  copy[n] = '\0';
  errno = 0;
  char* end = nullptr;
  const double result = std::strtod(copy, &end);
  // Out of range either way (1e400, 1e-400) is no number; a subnormal is.
  if (end == copy || !std::isfinite(result) || (errno == ERANGE && result == 0.0)) return false;
  value = result;
  return true;
}

// A sliding window over the file, so that a long stretch of white space
// needs no buffer of its size.
struct Window {
  EngineTextRead read;
  void* context;
  char buffer[256] = {};
  std::size_t position = 0;
  std::size_t length = 0;
  bool at_end = false;
};

std::size_t available(const Window& w) { return w.length - w.position; }

void fill(Window& w) {
  std::memmove(w.buffer, w.buffer + w.position, available(w));
  w.length -= w.position;
  w.position = 0;
  while (w.length < sizeof w.buffer && !w.at_end) {
    const std::size_t room = sizeof w.buffer - w.length;
    std::size_t n = w.read(w.context, w.buffer + w.length, room);
    if (n > room) n = room;
    if (n == 0) w.at_end = true;
    w.length += n;
  }
}

struct Memory {
  const char* text;
  std::size_t left;
};

std::size_t read_memory(void* context, char* buffer, std::size_t size) {
  auto* m = static_cast<Memory*>(context);
  const std::size_t n = size < m->left ? size : m->left;
  if (n != 0) std::memcpy(buffer, m->text, n);
  m->text += n;
  m->left -= n;
  return n;
}

}  // namespace

std::size_t format_engine_number(double value, char (&out)[ENGINE_NUMBER_TEXT_CAPACITY]) {
  if (std::isnan(value)) return copy_text("nan", out);
  if (std::isinf(value)) return copy_text(value < 0 ? "-inf" : "inf", out);

  // %.5e rounds to six significant digits and gives the exponent %g would
  // use; only its digits and exponent are taken, never its decimal point,
  // which follows the locale.
  char scientific[32];
  std::snprintf(scientific, sizeof scientific, "%.*e", SIGNIFICANT_DIGITS - 1, value);
  const char* p = scientific;
  const bool negative = *p == '-';
  if (negative) ++p;
  char digits[SIGNIFICANT_DIGITS];
  int count = 0;
  for (; *p != '\0' && *p != 'e'; ++p)
    if (is_digit(*p) && count < SIGNIFICANT_DIGITS) digits[count++] = *p;
  int exponent = 0;
  if (*p == 'e') {
    ++p;
    const bool exponent_negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    for (; is_digit(*p); ++p) exponent = exponent * 10 + (*p - '0');
    if (exponent_negative) exponent = -exponent;
  }
  while (count < SIGNIFICANT_DIGITS) digits[count++] = '0';
  int significant = SIGNIFICANT_DIGITS;
  while (significant > 1 && digits[significant - 1] == '0') --significant;

  std::size_t n = 0;
  if (negative) out[n++] = '-';
  if (exponent < -4 || exponent >= SIGNIFICANT_DIGITS) {
    out[n++] = digits[0];
    if (significant > 1) {
      out[n++] = '.';
      for (int i = 1; i < significant; ++i) out[n++] = digits[i];
    }
    out[n++] = 'e';
    out[n++] = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    out[n++] = static_cast<char>('0' + magnitude / 100);
    out[n++] = static_cast<char>('0' + magnitude / 10 % 10);
    out[n++] = static_cast<char>('0' + magnitude % 10);
  } else if (exponent >= 0) {
    for (int i = 0; i <= exponent; ++i) out[n++] = digits[i];
    if (significant > exponent + 1) {
      out[n++] = '.';
      for (int i = exponent + 1; i < significant; ++i) out[n++] = digits[i];
    }
  } else {
    out[n++] = '0';
    out[n++] = '.';
    for (int i = -1; i > exponent; --i) out[n++] = '0';
    for (int i = 0; i < significant; ++i) out[n++] = digits[i];
  }
  out[n] = '\0';
  return n;
}

double read_engine_numbers(EngineTextRead read, void* context, double previous) {
  Window w{.read = read, .context = context};
  double value = previous;
  for (;;) {
    if (available(w) <= ENGINE_NUMBER_RUN_MAX && !w.at_end) fill(w);
    while (available(w) > 0 && is_space(w.buffer[w.position])) ++w.position;
    if (available(w) == 0) {
      if (w.at_end) break;
      continue;
    }
    // Decide the run only with enough text in view to see its end.
    if (available(w) <= ENGINE_NUMBER_RUN_MAX && !w.at_end) continue;
    bool has_digit = false;
    const char* text = w.buffer + w.position;
    const std::size_t length = run_length(text, available(w), has_digit);
    if (!has_digit || length > ENGINE_NUMBER_RUN_MAX || !convert(text, length, value)) break;
    w.position += length;
  }
  return value;
}

double read_engine_numbers(const char* text, std::size_t length, double previous) {
  Memory m{text, length};
  return read_engine_numbers(read_memory, &m, previous);
}
