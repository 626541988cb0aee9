#!/bin/sh
# scripts/compare-flight.sh refuses a tolerance compare would refuse before
# it builds or flies anything, and registers no worktree doing so.
#   compare_flight_test.sh SOURCE_DIR
set -eu
SOURCE="$1"
before=$(git -C "$SOURCE" worktree list | wc -l)
for t in nan 2 -1 abc ""; do
  status=0
  out=$(sh "$SOURCE/scripts/compare-flight.sh" --tolerance "$t" 2>&1) || status=$?
  [ "$status" -eq 2 ] || { echo "FAILED: --tolerance \"$t\" exited with $status: $out"; exit 1; }
  case "$out" in
    "compare-flight.sh: --tolerance is a number from 0 to 1, not \"$t\"") ;;
    *) echo "FAILED: --tolerance \"$t\" said: $out"; exit 1 ;;
  esac
done
status=0
out=$(sh "$SOURCE/scripts/compare-flight.sh" --tolerance 2>&1) || status=$?
[ "$status" -eq 2 ] && [ "$out" = "compare-flight.sh: --tolerance needs a number" ] ||
  { echo "FAILED: --tolerance without a number: $status: $out"; exit 1; }
[ "$(git -C "$SOURCE" worktree list | wc -l)" -eq "$before" ] || { echo "FAILED: a worktree was left registered"; exit 1; }
echo "passed"
