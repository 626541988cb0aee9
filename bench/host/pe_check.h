// The structure of a 32-bit Windows DLL checked against its file before the
// system loader sees it, as the shared object's is natively.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace bench::host {

// The first fault found in a PE32 DLL for Intel 386 as a short phrase
// ("section 3 (.data) ends past the end of the file"); empty when the
// loader may be given the file. Checks the DOS and PE headers, the section
// table (each section within the file and the image, in order), the entry
// point and the tables the loader and the bench read: exports, imports,
// base relocations, resources and thread-local storage.
std::optional<std::string> pe_fault(std::span<const uint8_t> file);

}  // namespace bench::host
