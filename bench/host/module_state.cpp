#include "bench/host/module_state.h"

namespace bench::host {

namespace {

// Byte by byte, past the sanitizer's eye: a module built with
// AddressSanitizer keeps poisoned red zones between its variables, which
// belong to its memory as much as the variables do.
#if defined(__GNUC__) || defined(__clang__)
__attribute__((no_sanitize("address")))
#endif
void copy_bytes(volatile uint8_t* to, const volatile uint8_t* from, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
}

}  // namespace

ModuleMemory save_memory(const Module& module) {
  ModuleMemory out{.module = &module};
  for (const Library::Region& r : module.image().regions()) {
    if (!r.writable || r.end <= r.begin) continue;
    ModuleMemory::Piece piece{.begin = r.begin, .bytes = std::vector<uint8_t>(r.end - r.begin)};
    copy_bytes(piece.bytes.data(), reinterpret_cast<const volatile uint8_t*>(r.begin), piece.bytes.size());
    out.pieces.push_back(std::move(piece));
  }
  return out;
}

void restore_memory(const ModuleMemory& memory) {
  for (const auto& piece : memory.pieces)
    copy_bytes(reinterpret_cast<volatile uint8_t*>(piece.begin), piece.bytes.data(), piece.bytes.size());
}

}  // namespace bench::host
