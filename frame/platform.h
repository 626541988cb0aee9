// The two Windows facilities the gauges use, one place for each platform.
#pragma once

#include <cstdint>

#include "frame/gauge_abi.h"

// Plays a wav file (relative path, backslashes) asynchronously; the result
// is of no interest.
void play_sound(const char* path);

// printf-style formatting into a string element's host buffer, never past
// its capacity, always zero-terminated.
void format_text(STRING* element, const char* format, ...) __attribute__((format(printf, 2, 3)));
