// The saving host (fixtures/save_host.cpp) run in the current directory,
// with a fault of fixtures/file_faults.c injected when one is named.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/support/bench_fixture.h"

namespace engine_testing {

// The host's wait status.
inline int run_save_host(const std::string& fault) {
  const pid_t child = fork();
  if (child == 0) {
    if (!fault.empty()) {
      setenv("LD_PRELOAD", FILE_FAULTS, 1);
      setenv("ZEFFO_FILE_FAULT", fault.c_str(), 1);
      // Under AddressSanitizer its runtime would insist on coming first.
      setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0", 1);
    }
    execl(SAVE_HOST, SAVE_HOST, testing_support::zeffosmall_module, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

}  // namespace engine_testing
