#!/bin/sh
# Builds the fuzz targets with clang and runs each for a bounded time
# (SECONDS, first argument or FUZZ_SECONDS, 20 by default) from its
# committed seeds (tests/fuzz/<target>/corpus) and regression inputs
# (tests/fuzz/<target>/regressions). A crash is copied into regressions/
# and fails the run, so that it is committed and replayed by the ordinary
# tests from then on. Needs the native build's modules (build/native).
#   run.sh [SECONDS] [TARGET...]
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$root/build/fuzz"
seconds="${1:-${FUZZ_SECONDS:-20}}"
case "$seconds" in
  ''|*[!0-9]*) echo "fuzz: SECONDS must be a whole number, not \"$seconds\"" >&2; exit 2 ;;
esac
[ $# -gt 0 ] && shift
targets="${*:-engine_number panel_config bmp module_file flight_script trace_file recording}"
modules="$root/build/native/modules"
if [ ! -f "$modules/zeffosmall.so" ]; then
  echo "fuzz: no modules in $modules: build the native preset first" >&2
  exit 2
fi

cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j 2 >/dev/null

failed=0
for target in $targets; do
  if [ ! -d "$here/$target/corpus" ]; then
    echo "fuzz: no target \"$target\" (one of: engine_number panel_config bmp module_file flight_script trace_file recording)" >&2
    exit 2
  fi
  work="$build/$target/corpus"
  artifacts="$build/$target/artifacts"
  rm -rf "$artifacts"
  mkdir -p "$work" "$artifacts"
  cp "$here/$target/corpus/"* "$work/"
  if [ -d "$here/$target/regressions" ]; then cp "$here/$target/regressions/"* "$work/" 2>/dev/null || true; fi
  log="$build/$target/fuzz.log"
  status=0
  # Each run in a folder of its own: modules write their files relative to it.
  (cd "$build/$target" && FUZZ_MODULE_DIR="$modules" FUZZ_SAMPLE_PANEL="$root/aircraft/zeffo/panel/panel.cfg" \
    ASAN_OPTIONS=detect_leaks=0 \
    "$build/fuzz_$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 "$work" >"$log" 2>&1) || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | sed 's/cov: //')
  found=0
  for crash in "$artifacts"/*; do
    [ -e "$crash" ] || continue
    mkdir -p "$here/$target/regressions"
    cp "$crash" "$here/$target/regressions/$(basename "$crash")"
    echo "fuzz: $target: kept $(basename "$crash") in tests/fuzz/$target/regressions"
    found=$((found + 1))
  done
  echo "fuzz: $target: ${runs:-0} runs in ${seconds} s, coverage ${cov:-?} edges, crashes $found"
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    tail -n 30 "$log"
    failed=1
  fi
done
[ "$failed" -eq 0 ] || { echo "fuzz: failed"; exit 1; }
