// The text of one number in the engine-state files, both ways. Pure
// functions with no dependence on the process locale, so that the loader,
// its tests and its fuzz target share them.
#pragma once

#include <cstddef>

// Enough for every double: sign, six digits, point, "e+308" and the zero.
inline constexpr std::size_t ENGINE_NUMBER_TEXT_CAPACITY = 16;

// Six significant digits as printf's %g gives them, trailing zeros and a
// bare point removed, the exponent with a sign and at least three digits.
// Writes the zero-terminated text into `out`; returns its length.
std::size_t format_engine_number(double value, char (&out)[ENGINE_NUMBER_TEXT_CAPACITY]);

// Pulls at most `size` more bytes of the file into `buffer`; 0 at the end.
using EngineTextRead = std::size_t (*)(void* context, char* buffer, std::size_t size);

// Reads the numbers of a file one after another and returns the last good
// one, or `previous` when there is none. White space between numbers is
// skipped; the first text that is not a number stops the reading, as does a
// run longer than ENGINE_NUMBER_RUN_MAX characters or a value that does not
// fit a finite double.
inline constexpr std::size_t ENGINE_NUMBER_RUN_MAX = 27;
double read_engine_numbers(EngineTextRead read, void* context, double previous);

// The same over text in memory.
double read_engine_numbers(const char* text, std::size_t length, double previous);
