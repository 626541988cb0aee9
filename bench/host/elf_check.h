// The structure of a shared object checked against its file before the
// system loader sees it: the loader trusts what the headers say and dies
// (SIGBUS, SIGSEGV, a failed assertion, a division by zero) on a file that
// is cut short or whose headers lie.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace bench::host {

// The first fault found in an ELF shared object built for this machine, as
// a short phrase ("load segment 2 ends past the end of the file"); empty
// when the loader may be given the file. Checks the ELF header, the program
// headers (load segments within the file, in order, not overlapping), the
// notes, the dynamic section and everything it names: string table, symbol
// table and hash tables, relocations, symbol versions, init and fini
// routines.
std::optional<std::string> elf_fault(std::span<const uint8_t> file);

}  // namespace bench::host
