#!/bin/sh
# Every test: the native build, then the same tests under AddressSanitizer
# and UndefinedBehaviorSanitizer, 20 seconds of fuzzing each parser of
# outside input, then the Windows modules cross-built and every test again
# under Wine against those very files. One command a line:
# under `set -e` a failure inside an && list would not stop the script.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh all
# As many jobs as the machine has cores: the presets leave the number to
# these two variables, which a caller may set otherwise.
: "${CMAKE_BUILD_PARALLEL_LEVEL:=$(nproc)}" "${CTEST_PARALLEL_LEVEL:=$(nproc)}"
export CMAKE_BUILD_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL
for preset in native asan; do
  cmake --preset $preset
  cmake --build --preset $preset
  ctest --preset $preset
done
tests/fuzz/run.sh 20
# A fresh Wine prefix each time; the first test program creates it.
if [ -d build/windows/wine ]; then WINEPREFIX="$PWD/build/windows/wine" wineserver -k 2>/dev/null || true; fi
rm -rf build/windows/wine build/windows/wine.lock
cmake --preset windows
cmake --build --preset windows
ctest --preset windows
