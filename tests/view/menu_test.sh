#!/bin/sh
# The number keys are the simulator's menu, in a real X server: key 1, the
# oil service window's (nomenu=1), is refused with one line in the log and
# the window stays closed; key 4 then opens the airspeed window, so the keys
# do reach the viewer.
#   menu_test.sh GAUGE_BENCH SOURCE_DIR PICTURE_DIFF
# With VIEW_TEST_KEEP=DIR the screenshots and the log are kept there.
set -eu
BENCH="$1" SOURCE="$2" DIFF="$3"
. "$SOURCE/tests/view/x_server.sh"
view_test_begin menu '*.png' '*.log'

mkdir "$work/sim"
cp -R "$SOURCE/aircraft/zeffo/Quillfen" "$work/sim/"
cd "$work"
"$BENCH" view "$SOURCE/aircraft/zeffo/panel/panel.cfg" --scale 1 --sim "$work/sim" --mute --log-stdout \
  > "$work/viewer.log" 2>&1 &
VIEWER_PID=$!
w=$(viewer_window) || true
[ -n "$w" ] || fail "the viewer's window did not appear"

# At --scale 1 the panel lies at the window's top-left at its pixel size;
# keys go to the window under the pointer.
xdotool mousemove --window "$w" 1390 760
sleep 1
shot() { # N: a screenshot, once the viewer says it wrote it
  xdotool key F12
  wait_for_line "$work/viewer.log" "screenshot $work/gauge-bench-view-00$1.png" 120 >/dev/null || fail "no screenshot $1"
}
shot 1
xdotool key 1
wait_for_line "$work/viewer.log" \
  "window 500 (Oil service) not opened (key 1): [Window01] has nomenu=1, so only a gauge's click opens it" 120 \
  >/dev/null || fail "key 1 was not refused with its line"
shot 2
xdotool key 4
wait_for_line "$work/viewer.log" "300 shown from menu (key 4)" 120 >/dev/null || fail "key 4 did not open the airspeed window"
shot 3
xdotool key Escape
viewer_closed

[ "$(grep -c "not opened (key 1)" "$work/viewer.log")" -eq 1 ] || fail "the refusal is not one line"
! grep -q "500 shown" "$work/viewer.log" || fail "the oil service window was shown"
grep "not opened\|shown from menu (key" "$work/viewer.log" | sed 's/^/  /'

changed() { # A B x y w h: the pixels of the box that differ
  "$DIFF" "$work/gauge-bench-view-00$1.png" "$work/gauge-bench-view-00$2.png" "$3" "$4" "$5" "$6" ||
    fail "cannot compare the screenshots"
}
# The oil service window with its frame, 800x600 at 0.1,0.1 of the panel.
n=$(changed 1 2 137 74 806 606)
echo "  where the oil service window would be, after key 1: $n pixels changed"
[ "$n" -lt 4836 ] || fail "the oil service window's place changed as if it opened"
n=$(changed 2 3 28 39 480 480)
echo "  the airspeed window's place, after key 4: $n pixels changed"
[ "$n" -gt 115200 ] || fail "the airspeed window did not appear"
echo "passed"
