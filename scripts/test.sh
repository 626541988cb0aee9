#!/bin/sh
# Every test: the native build, then the same tests under AddressSanitizer
# and UndefinedBehaviorSanitizer, then half a minute of fuzzing the
# engine-state file reader.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh all
cmake --preset native && cmake --build --preset native && ctest --preset native
cmake --preset asan && cmake --build --preset asan && ctest --preset asan
tests/engine/fuzz/run.sh
