// What must hold for any file text: shared by the fuzz target and the
// test that replays its inputs.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/engine_number_text.h"

namespace engine_fuzz {

// Reading position for read_in_pieces: text moves forward as left shrinks, so a fresh one is
// needed for each reading.
struct Chunks {
  const char* text;
  std::size_t left;
  std::size_t piece;
};

// Returns the smallest of size, piece and left: five characters in pieces of 2 come as 2, 2, 1,
// then 0.
inline std::size_t read_in_pieces(void* context, char* buffer, std::size_t size) {
  auto* c = static_cast<Chunks*>(context);
  std::size_t n = size < c->piece ? size : c->piece;
  if (n > c->left) n = c->left;
  if (n != 0) std::memcpy(buffer, c->text, n);
  c->text += n;
  c->left -= n;
  return n;
}

// Compares bits, so 0.0 and -0.0 differ.
inline bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Null when every property holds, else the one that failed.
inline const char* broken_property(const char* text, std::size_t size) {
  constexpr double previous = 42.0;
  const double value = read_engine_numbers(text, size, previous);
  if (!std::isfinite(value)) return "a value that is not finite was read";
  for (std::size_t piece = 1; piece <= 7; ++piece) {
    Chunks chunks{text, size, piece};
    if (!same(read_engine_numbers(read_in_pieces, &chunks, previous), value))
      return "reading in small pieces gives another value";
  }
  char written[ENGINE_NUMBER_TEXT_CAPACITY];
  const std::size_t length = format_engine_number(value, written);
  // The length is checked first, so written[length] stays inside the buffer.
  if (length >= ENGINE_NUMBER_TEXT_CAPACITY || written[length] != '\0' || std::strlen(written) != length)
    return "the written text overruns or is not terminated";
  // With NaN as the previous value, falling back to it cannot pass for a successful read.
  const double back = read_engine_numbers(written, length, std::nan(""));
  if (!std::isfinite(back)) return "the written text does not read back";
  char again[ENGINE_NUMBER_TEXT_CAPACITY];
  format_engine_number(back, again);
  // Compares texts, not values, since writing may round the number.
  if (std::strcmp(written, again) != 0) return "the written text does not read back as itself";
  return nullptr;
}

}  // namespace engine_fuzz
