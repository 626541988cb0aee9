// A loaded module's own state: the bytes of its writable memory (its
// variables and the records the host fills). Copied out and written back in
// the same process while the module stays loaded, it takes the module back
// to that moment; a module that is loaded again has other memory.
#pragma once

#include <cstdint>
#include <vector>

#include "bench/host/module.h"

namespace bench::host {

struct ModuleMemory {
  const Module* module = nullptr;
  struct Piece {
    uintptr_t begin = 0;
    std::vector<uint8_t> bytes;
  };
  std::vector<Piece> pieces;
};

ModuleMemory save_memory(const Module& module);
// Writes back what save_memory kept of this very module.
void restore_memory(const ModuleMemory& memory);

}  // namespace bench::host
