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

// The text a string element's callback last wrote, and what it was made
// from. While the value is the same and the host's buffer still holds that
// text, the callback leaves the buffer as it is: formatting it again would
// write the very same bytes.
struct TextMemo {
  const char* buffer;
  uint32_t capacity;
  uint32_t kept;  // 1 once a text is kept
  uint64_t key[2];
  char text[16];
};

// True when `memo` kept the text for this key and the element's buffer
// still holds it.
bool text_unchanged(const TextMemo* memo, const STRING* element, uint64_t key0, uint64_t key1);
// Keeps the text now in the element's buffer, made from this key.
void keep_text(TextMemo* memo, const STRING* element, uint64_t key0, uint64_t key1);
