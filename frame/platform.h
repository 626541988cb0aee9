// What the gauges use of the platform, one place for each: sound, text
// formatting and the engine-state files.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gauge_abi.h"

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

// One string element's kept texts, one for each placed copy of its gauge:
// the host gives every placement its own buffer, so the buffer's address
// tells the copies apart. A bounded table: a copy looks at most
// TEXT_MEMO_PROBES slots from where its address leads; when all of them
// belong to other copies (more copies than slots, or an unlucky run of
// addresses) it takes over the first, and the copies that share it format
// their text at every call, as without a memo.
inline constexpr std::size_t TEXT_MEMO_SLOTS = 256;  // a power of two
inline constexpr std::size_t TEXT_MEMO_PROBES = 16;
struct TextMemoTable {
  TextMemo slot[TEXT_MEMO_SLOTS];
};

// The slot for the element's present buffer: its own, a free one, or the
// one it takes over.
TextMemo* text_memo_for(TextMemoTable* table, const STRING* element);
// True when `memo` kept the text for this key and the element's buffer
// still holds it.
bool text_unchanged(const TextMemo* memo, const STRING* element, uint64_t key0, uint64_t key1);
// Keeps the text now in the element's buffer, made from this key.
void keep_text(TextMemo* memo, const STRING* element, uint64_t key0, uint64_t key1);
// Small text files by relative path (the engine state). A file is read only
// when it is a regular file: a special file (a FIFO, a device) or a folder
// is treated as unreadable, and opening one never waits.
// Null when there is nothing to read.
void* open_file_for_reading(const char* path);
// Up to `size` more bytes into `buffer`; 0 at the end or on an error.
std::size_t read_file(void* file, char* buffer, std::size_t size);
void close_file(void* file);

// Creates `path` empty, readable and writable, when nothing at all is there
// (a link that leads nowhere is left alone).
void create_empty_file(const char* path);

// Makes `text` the whole content of `path` so that the file holds its old
// text or its new one whatever happens meanwhile (the process killed, the
// disk full): the text goes to `scratch` first, created afresh (a stale one
// removed, a link there never followed), which then takes the place of
// `path`. Where no scratch file can be made, or `path` may not be replaced
// while another program holds it, `path` is rewritten in place, and then
// only when it is a regular file with no other name (a hard link elsewhere
// is never written through). Nothing is reported.
void replace_file_text(const char* path, const char* scratch, const char* text, std::size_t length);
