#include <bit>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "frame/platform.h"

void format_text(STRING* element, const char* format, ...) {
  if (element->text == nullptr || element->text_capacity == 0) return;
  va_list args;
  va_start(args, format);
  std::vsnprintf(element->text, element->text_capacity, format, args);
  va_end(args);
}

TextMemo* text_memo_for(TextMemoTable* table, const STRING* element) {
  // Fibonacci hashing: the allocator's neighbouring buffers spread over the table.
  const auto address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(element->text));
  static_assert(std::has_single_bit(TEXT_MEMO_SLOTS) && TEXT_MEMO_PROBES <= TEXT_MEMO_SLOTS);
  constexpr unsigned BITS = std::countr_zero(TEXT_MEMO_SLOTS);
  const auto home = static_cast<std::size_t>((address * 0x9E3779B97F4A7C15ull) >> (64 - BITS));
  // A slot, once kept, keeps its buffer for good, so a copy's own slot
  // never lies past a free one.
  for (std::size_t i = 0; i < TEXT_MEMO_PROBES; ++i) {
    TextMemo* memo = &table->slot[(home + i) % TEXT_MEMO_SLOTS];
    if (memo->buffer == element->text || memo->buffer == nullptr) return memo;
  }
  return &table->slot[home];
}

bool text_unchanged(const TextMemo* memo, const STRING* element, uint64_t key0, uint64_t key1) {
  if (memo->kept == 0 || memo->buffer != element->text || memo->capacity != element->text_capacity) return false;
  if (memo->key[0] != key0 || memo->key[1] != key1 || element->text == nullptr) return false;
  return std::strncmp(element->text, memo->text, sizeof memo->text) == 0;
}

void keep_text(TextMemo* memo, const STRING* element, uint64_t key0, uint64_t key1) {
  memo->kept = 0;
  if (element->text == nullptr || element->text_capacity == 0) return;
  // A longer text, or one that fills the buffer unterminated, is not kept.
  std::size_t length = 0;
  while (length < sizeof memo->text && length < element->text_capacity && element->text[length] != '\0') ++length;
  if (length >= sizeof memo->text || length >= element->text_capacity) return;
  std::memcpy(memo->text, element->text, length + 1);
  memo->buffer = element->text;
  memo->capacity = element->text_capacity;
  memo->key[0] = key0;
  memo->key[1] = key1;
  memo->kept = 1;
}
