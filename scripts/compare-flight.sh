#!/bin/sh
# Flies the demo flight with this work tree's build and with the build of
# commit REV (default HEAD), and compares their whole traces: a change that
# alters what the gauges do shows as a difference before it is committed.
#   scripts/compare-flight.sh [REV] [--tolerance X]
set -eu
cd "$(dirname "$0")/.."
rev=HEAD tolerance=0
while [ $# -gt 0 ]; do
  case "$1" in
    --tolerance)
      [ $# -ge 2 ] || { echo "compare-flight.sh: --tolerance needs a number" >&2; exit 2; }
      tolerance=$2; shift 2 ;;
    -h|--help) sed -n '2,6p' "$0"; exit 0 ;;
    -*) echo "compare-flight.sh: unknown option $1" >&2; exit 2 ;;
    *) rev=$1; shift ;;
  esac
done
# Checked now, not after two builds and two flights: a decimal number from
# 0 to 1, as compare takes it.
awk -v t="$tolerance" 'BEGIN { exit !(t ~ /^([0-9]+[.]?[0-9]*|[.][0-9]+)([eE][-+]?[0-9]+)?$/ && t + 0 <= 1) }' ||
  { echo "compare-flight.sh: --tolerance is a number from 0 to 1, not \"$tolerance\"" >&2; exit 2; }
git rev-parse --verify --quiet "$rev^{commit}" >/dev/null || { echo "compare-flight.sh: no commit $rev" >&2; exit 2; }
jobs=$(nproc)

echo "building this tree"
cmake --preset native >/dev/null
cmake --build --preset native -j"$jobs" --target gauge-bench zeffosmall zeffoVC standin >/dev/null

old=$(mktemp -d)
work=$(mktemp -d)
# The worktree is unregistered and both traces go however the script ends;
# nothing below may exec past this trap.
trap 'git worktree remove --force "$old" >/dev/null 2>&1 || { rm -rf "$old"; git worktree prune; }; rm -rf "$work"' EXIT
echo "building $rev"
git worktree add --detach "$old" "$rev" >/dev/null 2>&1
# Its own stand-in module where it has one: the trace names each gauge's
# module file, so a stand-in taken from this tree would place other gauges.
targets="gauge-bench zeffosmall zeffoVC"
if [ -f "$old/bench/standin/CMakeLists.txt" ]; then targets="$targets standin"; fi
# shellcheck disable=SC2086 # the targets are words
(cd "$old" && cmake --preset native >/dev/null && cmake --build --preset native -j"$jobs" --target $targets >/dev/null)

# An older tree without the bench's stand-in module takes this tree's.
fly() {  # TREE NAME
  mkdir -p "$work/$2/sim/Quillfen/marlowen"
  "$1/build/native/bench/gauge-bench" fly aircraft/zeffo/panel/panel.cfg aircraft/zeffo/flights/demo.flight \
    --no-draw --modules "$1/build/native/modules" --modules "$PWD/build/native/modules" \
    --sim "$work/$2/sim" --out "$work/$2/out" \
    --trace-all "$work/$2.trace" >"$work/$2.log"
}
echo "flying both"
fly "$old" old || { echo "compare-flight.sh: the build of $rev cannot fly with --trace-all (see $work/old.log)" >&2; exit 2; }
fly "$PWD" new
status=0
build/native/bench/gauge-bench compare "$work/old.trace" "$work/new.trace" --tolerance "$tolerance" || status=$?
exit "$status"
