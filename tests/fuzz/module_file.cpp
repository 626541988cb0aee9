/*
 * Gives the same arbitrary bytes to the ELF and PE checkers, ignoring their verdicts.
 */
#include "bench/host/elf_check.h"
#include "bench/host/pe_check.h"
#include "tests/fuzz/targets.h"

void fuzz::module_file(const uint8_t* data, std::size_t size) {
  const std::span<const uint8_t> file(data, size);
  (void)bench::host::elf_fault(file);
  (void)bench::host::pe_fault(file);
}
