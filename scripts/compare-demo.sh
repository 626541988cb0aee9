#!/bin/sh
# Times the demo flight of this tree against that of another commit (the
# previous one unless named), each built by itself and flying its own sample
# aircraft, in one run: wall time
# and peak resident memory from /usr/bin/time, the median of a few runs of
# each taken in turn. The other commit is built in a temporary git worktree
# that is removed afterwards.
#   scripts/compare-demo.sh [COMMIT] [RUNS]
# Exits 1 when this tree's flight is not within two thirds of the other's
# wall time or peaks above 48 MB.
set -eu
cd "$(dirname "$0")/.."
base=${1:-HEAD~1}
runs=${2:-5}
case "$runs" in
  '' | *[!0-9]*) echo "compare-demo.sh: RUNS must be a whole number, not \"$runs\"" >&2; exit 2 ;;
esac
[ "$runs" -ge 1 ] || { echo "compare-demo.sh: RUNS must be at least 1" >&2; exit 2; }
if ! commit=$(git rev-parse --verify --quiet "$base^{commit}"); then
  echo "compare-demo.sh: \"$base\" names no commit here" >&2
  exit 2
fi
[ -x /usr/bin/time ] || { echo "compare-demo.sh: needs /usr/bin/time (Debian package time)" >&2; exit 2; }
: "${CMAKE_BUILD_PARALLEL_LEVEL:=$(nproc)}"
export CMAKE_BUILD_PARALLEL_LEVEL

scratch=$(mktemp -d)
cleanup() {
  git worktree remove --force "$scratch/other" >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT INT TERM

# Builds the tree in $1, the log in $2; further configure options follow.
build() {
  tree=$1 log=$2
  shift 2
  if ! (cd "$tree" && cmake --preset native "$@" && cmake --build --preset native) >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "compare-demo.sh: the build in $tree failed (log above)" >&2
    exit 1
  fi
}
echo "building this tree and $(git log -1 --format='%h %s' "$commit")"
build . "$scratch/this.log"
git worktree add --detach --quiet "$scratch/other" "$commit"
# The other tree's tests are not needed: left out of its build.
build "$scratch/other" "$scratch/other.log" -DBUILD_TESTING=OFF

# One flight with the tree in $1, its own sample aircraft and demo flight,
# from a fresh simulator folder; prints "seconds kilobytes".
fly() {
  run="$scratch/run"
  rm -rf "$run"
  mkdir -p "$run/sim"
  cp -R "$1/aircraft/zeffo/Quillfen" "$run/sim/"
  if ! /usr/bin/time -f '%e %M' -o "$run/time" "$1/build/native/bench/gauge-bench" fly \
    "$1/aircraft/zeffo/panel/panel.cfg" "$1/aircraft/zeffo/flights/demo.flight" --sim "$run/sim" --out "$run/frames" \
    >"$run/log" 2>&1; then
    cat "$run/log" >&2
    echo "compare-demo.sh: the flight of $1 failed" >&2
    exit 1
  fi
  tail -n 1 "$run/time"
}

: >"$scratch/this.times"
: >"$scratch/other.times"
i=0
while [ "$i" -lt "$runs" ]; do
  fly "$scratch/other" >>"$scratch/other.times"
  fly "$PWD" >>"$scratch/this.times"
  i=$((i + 1))
done

# The median of column $2 of file $1.
median() { sort -n -k "$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { print v[int((NR + 1) / 2)] }'; }
this_s=$(median "$scratch/this.times" 1)
this_kb=$(median "$scratch/this.times" 2)
other_s=$(median "$scratch/other.times" 1)
other_kb=$(median "$scratch/other.times" 2)
awk -v ts="$this_s" -v tk="$this_kb" -v os="$other_s" -v ok="$other_kb" -v runs="$runs" \
  -v other="$(git log -1 --format=%h "$commit")" -v this="$(git log -1 --format=%h HEAD)" '
BEGIN {
  printf "\n| demo flight | wall time | peak resident memory |\n|---|---|---|\n"
  printf "| %s (before) | %.2f s | %.1f MB |\n", other, os, ok / 1024
  printf "| %s (this tree) | %.2f s | %.1f MB |\n", this, ts, tk / 1024
  printf "| limit | %.2f s (two thirds) | 48 MB |\n", os * 2 / 3
  printf "| ratio | %.2f (at most 0.67) | %.2f of the limit |\n", ts / os, tk / 1024 / 48
  printf "\nmedians of %d runs each, taken in turn\n", runs
  exit !(ts <= os * 2 / 3 && tk <= 48 * 1024)
}'
