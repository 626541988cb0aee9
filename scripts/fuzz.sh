#!/bin/sh
# Fuzzes every parser of outside input longer than the test command does:
# SECONDS per target (300 by default), after building the native modules
# the panel configuration target loads. Crashes found are kept in
# tests/fuzz/<target>/regressions, replayed by the ordinary tests.
#   scripts/fuzz.sh [SECONDS]
set -eu
cd "$(dirname "$0")/.."
seconds="${1:-300}"
case "$seconds" in
  ''|*[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS]  (seconds per target, a whole number)" >&2; exit 2 ;;
esac
scripts/install-deps.sh fuzz
cmake --preset native >/dev/null
cmake --build --preset native --target zeffosmall zeffoVC standin bitmaps >/dev/null
tests/fuzz/run.sh "$seconds"
