#!/bin/sh
# Every test: the native build, then the same tests under AddressSanitizer
# and UndefinedBehaviorSanitizer, then the Windows modules cross-built and
# every test again under Wine against those very files.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh all
cmake --preset native && cmake --build --preset native && ctest --preset native
cmake --preset asan && cmake --build --preset asan && ctest --preset asan
# A fresh Wine prefix each time; the first test program creates it.
if [ -d build/windows/wine ]; then WINEPREFIX="$PWD/build/windows/wine" wineserver -k 2>/dev/null || true; fi
rm -rf build/windows/wine build/windows/wine.lock
cmake --preset windows && cmake --build --preset windows && ctest --preset windows
