#!/bin/sh
# The viewer as a person uses it, in a real X server: the com radio's power
# knob clicked, the ignition key held, the mixture lever dragged, a number
# key toggling a window, screenshots before and after, Escape. The
# recording must replay with fly to the same variables, events and windows
# (the recording ends with what fly checks), and the screenshots must
# differ where the clicked gauges are and nowhere else that stood still.
#   window_test.sh GAUGE_BENCH SOURCE_DIR PICTURE_DIFF
# With VIEW_TEST_KEEP=DIR the screenshots, logs and recording are kept there.
set -eu
BENCH="$1" SOURCE="$2" DIFF="$3"
. "$SOURCE/tests/view/x_server.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/view-window-test.XXXXXX")
VIEWER_PID=
cleanup() {
  viewer_stop
  x_server_stop
  if [ -n "${VIEW_TEST_KEEP:-}" ]; then
    mkdir -p "$VIEW_TEST_KEEP"
    cp "$work"/*.png "$work"/*.log "$work"/*.flight "$work"/frames/*.png "$VIEW_TEST_KEEP/" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
x_server_start "$work"
# The system's GL and X libraries keep memory to the end; not ours to find.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
export ASAN_OPTIONS

mkdir "$work/sim" "$work/replay"
cp -R "$SOURCE/aircraft/zeffo/Quillfen" "$work/sim/"
cp -R "$SOURCE/aircraft/zeffo/Quillfen" "$work/replay/"
panel="$SOURCE/aircraft/zeffo/panel/panel.cfg"
cd "$work"
"$BENCH" view "$panel" --scale 1 --sim "$work/sim" --record "$work/recording.flight" --mute --log-stdout \
  > "$work/viewer.log" 2>&1 &
VIEWER_PID=$!
fail() {
  echo "FAILED: $*"
  echo "--- the viewer's log:"
  grep -v " element list " "$work/viewer.log" | tail -n 40
  exit 1
}
w=$(viewer_window) || true
[ -n "$w" ] || fail "the viewer's window did not appear"
echo "window $w: $(xdotool getwindowgeometry "$w" | tr '\n' ' ')"

# At --scale 1 the panel lies at the window's top-left at its pixel size.
# The avionics switch on first: without it the radio is dark.
xdotool mousemove --window "$w" 1275 545 click 1
sleep 0.3
xdotool mousemove --window "$w" 700 470   # the panel's background: keys go to the window under the pointer
sleep 1
xdotool key F12
wait_for_line "$work/viewer.log" "screenshot $work/gauge-bench-view-001.png" 10 >/dev/null || fail "no first screenshot"

xdotool mousemove --window "$w" 975 107 click 1                        # com: the power knob
sleep 0.3
xdotool mousemove --window "$w" 543 556 mousedown 1                    # ignition: the key's right half, held
sleep 1.2
xdotool mouseup 1
sleep 0.3
xdotool mousemove --window "$w" 864 660 mousedown 1                    # mixture: the lever up to rich
for y in 640 620 600 580 560 540 520 500 485 470; do
  sleep 0.08
  xdotool mousemove --window "$w" 864 $y
done
sleep 0.2
xdotool mouseup 1
sleep 0.3
xdotool key 2                                                          # the second numbered window: 100
sleep 0.5
xdotool mousemove --window "$w" 1390 760
sleep 0.3
xdotool key F12
wait_for_line "$work/viewer.log" "screenshot $work/gauge-bench-view-002.png" 10 >/dev/null || fail "no second screenshot"
xdotool key Escape
i=0
while kill -0 "$VIEWER_PID" 2>/dev/null; do
  [ $i -lt 200 ] || fail "Escape did not close the viewer"
  sleep 0.1
  i=$((i + 1))
done
status=0
wait "$VIEWER_PID" || status=$?
VIEWER_PID=
[ "$status" -eq 0 ] || fail "the viewer exited with $status"

rec="$work/recording.flight"
for line in "click com 2" "hold ignition 2 " "drag mixture " "window 100 show" "expect ignition_key == " \
  "expect window 100 shown" "expect event 65773"; do
  grep -q "^$line" "$rec" || { cat "$rec"; fail "the recording has no \"$line\""; }
done
echo "recording: $(grep -c . "$rec") lines, $(grep -c '^expect' "$rec") expectations"
grep -v '^expect' "$rec" | sed 's/^/  /'

"$BENCH" fly "$panel" "$rec" --sim "$work/replay" --out "$work/frames" > "$work/fly.log" 2>&1 ||
  { cat "$work/fly.log"; fail "the recording does not replay to the same state"; }
echo "fly replays it to the same variables, events and windows"

before="$work/gauge-bench-view-001.png" after="$work/gauge-bench-view-002.png"
differs() { # name x y w h: prints the count, fails unless some pixels changed
  n=$("$DIFF" "$before" "$after" "$2" "$3" "$4" "$5") || fail "cannot compare the screenshots"
  echo "  $1: $n pixels changed"
  [ "$n" -gt 50 ] || fail "$1 looks the same before and after"
}
differs "com radio (powered off)" 685 18 420 118
differs "ignition key (turned)" 445 520 131 106
differs "mixture lever (moved)" 784 480 161 193
differs "window 100 (opened)" 70 39 480 480
n=$("$DIFF" "$before" "$after" 685 142 121 110)
echo "  panel selector (not touched): $n pixels changed"
[ "$n" -eq 0 ] || fail "the panel selector changed though nothing touched it"
echo "passed"
