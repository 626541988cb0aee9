#!/bin/sh
# The demo flight flown twice, with the Linux modules and under Wine with the
# .gau files, each writing its whole trace; the traces must agree: host
# calls, texts and drawn flags equal, numbers within the tolerance, both
# engine-state files equal as text at the end, and every snapshot and the
# contact sheet the same file.
#   flight_compare.sh NATIVE_BENCH NATIVE_MODULES WINE_RUN WINE_PREFIX WINDOWS_BENCH WINDOWS_MODULES PANEL FLIGHT TOLERANCE
set -eu
native=$1 native_modules=$2 wine_run=$3 prefix=$4 windows=$5 windows_modules=$6 panel=$7 flight=$8 tolerance=$9
if [ ! -x "$native" ]; then
  echo "no Linux build of gauge-bench at $native (build the native preset first)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for side in linux windows; do
  mkdir -p "$work/$side/sim/Quillfen/marlowen"
done
"$native" fly "$panel" "$flight" --modules "$native_modules" --sim "$work/linux/sim" \
  --out "$work/linux/out" --trace-all "$work/linux.trace" >"$work/linux.log"
"$wine_run" "$prefix" "$windows" fly "$panel" "$flight" --modules "$windows_modules" --sim "$work/windows/sim" \
  --out "$work/windows/out" --trace-all "$work/windows.trace" >"$work/windows.log"
"$native" compare "$work/linux.trace" "$work/windows.trace" --tolerance "$tolerance"
for f in zeffooil.cfg zeffoengine.cfg; do
  if ! cmp -s "$work/linux/sim/Quillfen/marlowen/$f" "$work/windows/sim/Quillfen/marlowen/$f"; then
    echo "Quillfen/marlowen/$f differs: Linux \"$(cat "$work/linux/sim/Quillfen/marlowen/$f")\"," \
         "Windows \"$(cat "$work/windows/sim/Quillfen/marlowen/$f")\""
    exit 1
  fi
done
echo "engine-state files equal: $(cat "$work/linux/sim/Quillfen/marlowen/zeffooil.cfg") oil," \
     "$(cat "$work/linux/sim/Quillfen/marlowen/zeffoengine.cfg") hours"
pictures=0
for f in "$work"/linux/out/*.png; do
  name=$(basename "$f")
  cmp -s "$f" "$work/windows/out/$name" || { echo "$name differs between the builds"; exit 1; }
  pictures=$((pictures + 1))
done
[ "$pictures" -gt 1 ] || { echo "the flight drew no pictures"; exit 1; }
echo "$pictures pictures the same on both builds, the contact sheet among them"
