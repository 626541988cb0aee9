#!/bin/sh
# Builds the engine-state file fuzzer with clang and runs it for a bounded
# time (FUZZ_SECONDS, 30 by default) from the committed seeds and
# regression inputs. A crash is copied into regressions/ and fails the run,
# so that it is committed and replayed by the normal tests from then on.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
build="$root/build/fuzz"
seconds="${FUZZ_SECONDS:-30}"

cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" >/dev/null

work="$build/corpus"
artifacts="$build/artifacts"
rm -rf "$artifacts"
mkdir -p "$work" "$artifacts"
cp "$here"/corpus/* "$here"/regressions/* "$work"/

status=0
"$build/engine_number_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
  -artifact_prefix="$artifacts/" -print_final_stats=1 "$work" 2>"$build/fuzz.log" || status=$?
tail -n 12 "$build/fuzz.log"
found=0
for crash in "$artifacts"/*; do
  [ -e "$crash" ] || continue
  name="$(basename "$crash")"
  cp "$crash" "$here/regressions/$name"
  echo "fuzz: kept $name in tests/engine/fuzz/regressions"
  found=1
done
if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
  echo "fuzz: failed"
  exit 1
fi
echo "fuzz: no crash in ${seconds} s"
