// The two Windows facilities the gauges use, one place for each platform.
#pragma once

#include <cstdint>

#include "frame/gauge_abi.h"

// Plays a wav file (relative path, backslashes) asynchronously; the result
// is of no interest.
void play_sound(const char* path);

// The panel's two sounds, relative to the host's current directory.
inline constexpr const char* SWITCH_SOUND = "Quillfen\\sounds\\lightswitch.wav";
inline constexpr const char* OUT_OF_OIL_SOUND = "Quillfen\\sounds\\outofoil.wav";

// printf-style formatting into a string element's host buffer, never past
// its capacity, always zero-terminated.
void format_text(STRING* element, const char* format, ...) __attribute__((format(printf, 2, 3)));
