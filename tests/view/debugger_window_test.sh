#!/bin/sh
# The viewer as a gauge debugger, clicked through as a person would in a
# real X server: the Variables filter, a pinned value, the Debug tab's
# second build, stress run, coverage tint, why (a right-click on a needle),
# the timeline dragged back, a key event, a break that fires and pauses, a
# watch chart, then the inspector widened and docked left. Screenshots are
# compared where each one shows.
#   debugger_window_test.sh GAUGE_BENCH SOURCE_DIR PICTURE_DIFF OTHER_BUILD MODULE_DIR
# With VIEW_TEST_KEEP=DIR the screenshots, log and recording are kept there.
set -eu
BENCH="$1" SOURCE="$2" DIFF="$3" OTHER_BUILD="$4" MODULES="$5"
. "$SOURCE/tests/view/x_server.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/view-debugger-test.XXXXXX")
VIEWER_PID=
cleanup() {
  viewer_stop
  x_server_stop
  if [ -n "${VIEW_TEST_KEEP:-}" ]; then
    mkdir -p "$VIEW_TEST_KEEP"
    cp "$work"/*.png "$work"/*.log "$work"/*.flight "$VIEW_TEST_KEEP/" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
x_server_start "$work"
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
export ASAN_OPTIONS

mkdir "$work/sim"
cp -R "$SOURCE/aircraft/zeffo/Quillfen" "$work/sim/"
"$OTHER_BUILD" "$MODULES" "$work/other"
panel="$SOURCE/aircraft/zeffo/panel/panel.cfg"
log="$work/viewer.log"
cd "$work"
"$BENCH" view "$panel" --scale 1 --sim "$work/sim" --record "$work/recording.flight" --mute --log-stdout \
  > "$log" 2>&1 &
VIEWER_PID=$!
fail() {
  echo "FAILED: $*"
  echo "--- the viewer's log:"
  grep -v " element list \| from left update" "$log" | tail -n 40
  exit 1
}
w=$(viewer_window) || true
[ -n "$w" ] || fail "the viewer's window did not appear"

# Dear ImGui takes a click on what the pointer was over in the frame before,
# and a key only while it is down in a frame: the pointer rests first, keys
# are held.
point() { xdotool mousemove --window "$w" "$1" "$2"; sleep 0.3; }
click() { point "$1" "$2"; xdotool click "${3:-1}"; sleep 0.3; }
enter() { xdotool keydown Return; sleep 0.15; xdotool keyup Return; sleep 0.2; }
type_in() { click "$1" "$2"; xdotool type --delay 20 "$3"; sleep 0.2; }
key() { xdotool keydown "$1"; sleep 0.15; xdotool keyup "$1"; sleep 0.2; }
# The pointer where it shows nothing: the inspector's empty lower part.
rest() { point "${1:-1830}" 760; }
shot() { # NAME: the whole window as it is now
  before=$(grep -c " viewer screenshot " "$log" || true)
  key F12
  wait_for_line "$log" " viewer screenshot " 120 $((before + 1)) >/dev/null || fail "no screenshot $1"
  mv "$(grep " viewer screenshot " "$log" | tail -n 1 | sed 's/.* viewer screenshot //')" "$work/$1.png"
}
changed() { # A B X Y W H [BX BY]: how many pixels differ
  "$DIFF" "$work/$1.png" "$work/$2.png" "$3" "$4" "$5" "$6" ${7:+"$7"} ${8:+"$8"} || fail "cannot compare $1 and $2"
}
differs() { # WHAT A B X Y W H: some pixels changed
  what="$1"; shift
  n=$(changed "$@")
  echo "  $what: $n pixels changed"
  [ "$n" -gt 50 ] || fail "$what: $1 and $2 look the same there"
}
same() { # WHAT A B X Y W H [BX BY]: no pixel changed
  what="$1"; shift
  n=$(changed "$@")
  echo "  $what: $n pixels changed"
  [ "$n" -eq 0 ] || fail "$what: $1 and $2 differ there"
}
logged() { # TEXT: waits for a line of the log
  wait_for_line "$log" "$1" 120 >/dev/null || fail "the log never says \"$1\""
  echo "  log: $(grep -F -- "$1" "$log" | tail -n 1)"
}

# Past the first moment the timeline keeps (5 s), the com radio's power
# knob: what the rewind later goes back before.
# The log prints a repeated line only once it stops repeating, so the
# flight's clock is read off screenshot lines, taken until it is that far.
i=0
while :; do
  shot clock
  t=$(grep " viewer screenshot " "$log" | tail -n 1 | cut -d' ' -f1)
  secs=$(echo "$t" | awk -F: '{ print $1 * 3600 + $2 * 60 + $3 }')
  [ "$secs" -lt 6 ] || break
  i=$((i + 1))
  [ $i -lt 240 ] || fail "the flight did not reach 6 s"
  sleep 0.5
done
rest
shot start
click 975 107
echo "variables: filtered, airspeed pinned at 100"
type_in 1600 284 airspeed
rest
shot filtered
differs "rows but airspeed's (filtered away)" start filtered 1408 345 420 400
click 1817 324
click 1650 324
xdotool key ctrl+a
xdotool type 100
enter

echo "debug tab"
click 1622 70
point 700 600
key space
rest
shot paused

echo "coverage tint"
click 1416 370
rest
shot tinted
differs "com radio (areas never pressed)" paused tinted 685 18 420 118
click 1416 370

echo "compare with a build whose airspeed table differs"
type_in 1580 416 "$work/other"
click 1797 416
logged "comparing with the build in $work/other"
rest
shot compared
differs "airspeed indicator (outlined)" paused compared 0 0 240 240
same "compass (no difference)" paused compared 1123 18 215 213

echo "stress run"
click 1445 393
logged "stress run: "
rest
shot stressed
differs "rpm gauge (its needle goes off its scale)" compared stressed 665 240 245 235
same "compass (no finding)" compared stressed 1123 18 215 213

echo "why: a right-click on the airspeed needle"
point 120 120
xdotool click 3
logged "selected asi.2"
rest
shot why
differs "why lines" stressed why 1400 300 440 120

echo "timeline: dragged back to its start, before airspeed was pinned"
point 1700 254
xdotool mousedown 1
for x in 1650 1550 1450 1350 1300; do
  sleep 0.1
  xdotool mousemove --window "$w" $x 254
done
sleep 0.3
xdotool mouseup 1
logged "rewound to update "
rest
shot rewound
differs "airspeed needle (back at 0)" why rewound 60 60 120 120

echo "a key event from the inspector"
type_in 1500 208 beacon_off
click 1770 208
logged "event beacon_off (66060) from inspector"

echo "a break, a watch chart, the starter held"
type_in 1590 162 "rpm > 20"
click 1801 162
logged "break on rpm > 20"
type_in 1590 117 rpm
click 1801 117
rest
shot watching
point 700 600
key space
point 543 556
xdotool mousedown 1
logged "break: rpm > 20"
xdotool mouseup 1
rest
shot broke
differs "rpm chart (drawn)" watching broke 1408 140 424 55
sleep 1
shot still
# All but the status line, which names the screenshot before.
same "the panel (paused by the break)" broke still 0 0 1400 770
same "the inspector (paused by the break)" broke still 1400 60 440 710

echo "inspector: 700 wide, then docked left"
click 1703 70
point 1488 162
xdotool keydown ctrl
xdotool click 1
xdotool keyup ctrl
sleep 0.3
xdotool key ctrl+a
xdotool type 700
enter
rest
shot wide
differs "where the panel was (the inspector now)" still wide 1140 0 260 770
click 1434 162
rest 1830
shot docked
same "the panel (beside the inspector on its left)" wide docked 0 0 1140 770 700 0

key Escape
viewer_closed
rec="$work/recording.flight"
# The rewind went back before airspeed was pinned: the recording goes on
# from there, without it.
for line in "event beacon_off" "hold ignition 2"; do
  grep -q "^$line" "$rec" || { cat "$rec"; fail "the recording has no \"$line\""; }
done
for line in "pin airspeed" "set airspeed"; do
  ! grep -q "^$line" "$rec" || { cat "$rec"; fail "the recording keeps \"$line\", from before the rewind"; }
done
echo "passed"
