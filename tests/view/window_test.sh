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
view_test_begin window '*.png' '*.log' '*.flight' 'frames/*.png'

mkdir "$work/sim" "$work/replay"
cp -R "$SOURCE/aircraft/zeffo/Quillfen" "$work/sim/"
cp -R "$SOURCE/aircraft/zeffo/Quillfen" "$work/replay/"
panel="$SOURCE/aircraft/zeffo/panel/panel.cfg"
cd "$work"
# A link planted at the first screenshot's name, leading nowhere: F12 takes
# the next free name and never writes through it.
mkdir "$work/outside"
ln -s "$work/outside/planted.png" "$work/gauge-bench-view-001.png"
"$BENCH" view "$panel" --scale 1 --sim "$work/sim" --record "$work/recording.flight" --mute --log-stdout \
  > "$work/viewer.log" 2>&1 &
VIEWER_PID=$!
w=$(viewer_window) || true
[ -n "$w" ] || fail "the viewer's window did not appear"
echo "window $w: $(xdotool getwindowgeometry "$w" | tr '\n' ' ')"

# At --scale 1 the panel lies at the window's top-left at its pixel size.
# A gesture goes on until the viewer's log shows what it did (the starter
# event while the key is held, each new mixture value while the lever is
# dragged), not for a time: it lasts as long on a busy machine as on an
# idle one.
log="$work/viewer.log"
wait_for() { # TEXT TIMES WHAT
  wait_for_line "$log" "$1" 120 "$2" >/dev/null || fail "$3"
}
# The avionics switch on first: without it the radio is dark.
xdotool mousemove --window "$w" 1275 545 click 1
sleep 0.3
xdotool mousemove --window "$w" 700 470   # the panel's background: keys go to the window under the pointer
sleep 1
xdotool key F12
wait_for "screenshot $work/gauge-bench-view-002.png" 1 "no first screenshot"

xdotool mousemove --window "$w" 975 107 click 1                        # com: the power knob
xdotool mousemove --window "$w" 543 556 mousedown 1                    # ignition: the key's right half, held
wait_for "event starter" 2 "the held key sent no starter event"
xdotool mouseup 1
n=$(lines_with "$log" "event mixture_set")                             # counted before the press
xdotool mousemove --window "$w" 864 660 mousedown 1                    # mixture: the lever up to rich
wait_for "event mixture_set" $((n + 1)) "pressing the mixture lever set no mixture"
for y in 640 620 600 580 560 540 520 500 485 470; do
  n=$(lines_with "$log" "event mixture_set")
  xdotool mousemove --window "$w" 864 $y
  wait_for "event mixture_set" $((n + 1)) "dragging the mixture lever to $y set no new mixture"
done
xdotool mouseup 1
xdotool key 2                                                          # the second numbered window: 100
wait_for "window 100 shown" 1 "key 2 did not show window 100"
xdotool mousemove --window "$w" 1390 760
sleep 0.3
xdotool key F12
wait_for "screenshot $work/gauge-bench-view-003.png" 1 "no second screenshot"
xdotool key Escape
viewer_closed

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

[ ! -e "$work/outside/planted.png" ] || fail "F12 wrote through the link at gauge-bench-view-001.png"
before="$work/gauge-bench-view-002.png" after="$work/gauge-bench-view-003.png"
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
