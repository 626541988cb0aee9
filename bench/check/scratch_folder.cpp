/*
 * Makes a fresh temporary folder the process's current directory, and restores the previous one
 * before deleting it.
 */
#include "bench/check/scratch_folder.h"

#include <random>

#include "bench/host/text.h"

namespace bench::check {

ScratchFolder::ScratchFolder() : previous_(std::filesystem::current_path()) {
  std::random_device random;
  for (;;) {
    path_ = std::filesystem::temp_directory_path() / host::strprintf("gauge-bench-check-%08x%08x", random(), random());
    // create_directory returns false for a folder already there, so another name is drawn.
    if (std::filesystem::create_directory(path_)) break;
  }
  std::filesystem::current_path(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
  std::filesystem::remove_all(path_, ec);
}

}  // namespace bench::check
