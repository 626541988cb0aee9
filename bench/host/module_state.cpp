#include "bench/host/module_state.h"

#include <cstring>

namespace bench {

ModuleMemory save_memory(const Module& module) {
  ModuleMemory out{.module = &module};
  for (const Library::Region& r : module.image().regions()) {
    if (!r.writable || r.end <= r.begin) continue;
    ModuleMemory::Piece piece{.begin = r.begin, .bytes = std::vector<uint8_t>(r.end - r.begin)};
    std::memcpy(piece.bytes.data(), reinterpret_cast<const void*>(r.begin), piece.bytes.size());
    out.pieces.push_back(std::move(piece));
  }
  return out;
}

void restore_memory(const ModuleMemory& memory) {
  for (const auto& piece : memory.pieces)
    std::memcpy(reinterpret_cast<void*>(piece.begin), piece.bytes.data(), piece.bytes.size());
}

}  // namespace bench
