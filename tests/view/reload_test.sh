#!/bin/sh
# Hot reload in a real X server: a rebuilt copy of a module put into the
# viewer's module folder is loaded again within a second (the viewer's log,
# printed with --log-stdout, says so); a module that fails to load leaves
# its gauges out with the error and the viewer runs on; the good file again
# brings them back.
#   reload_test.sh GAUGE_BENCH SOURCE_DIR MODULE_DIR BROKEN_MODULE
set -eu
BENCH="$1" SOURCE="$2" MODULES="$3" BROKEN="$4"
. "$SOURCE/tests/view/x_server.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/view-reload-test.XXXXXX")
VIEWER_PID=
cleanup() {
  viewer_stop
  x_server_stop
  rm -rf "$work"
}
trap cleanup EXIT
x_server_start "$work"
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
export ASAN_OPTIONS

mkdir "$work/modules" "$work/sim"
for m in zeffosmall zeffoVC standin; do
  cp "$MODULES/$m.so" "$work/modules/"
  ln -s "$MODULES/$m" "$work/modules/$m"
done
cd "$work"
"$BENCH" view "$SOURCE/aircraft/zeffo/panel/panel.cfg" --modules "$work/modules" --sim "$work/sim" --mute --log-stdout \
  > "$work/viewer.log" 2>&1 &
VIEWER_PID=$!
w=$(viewer_window) || true
[ -n "$w" ] || fail "the viewer's window did not appear"
sleep 0.5

cp "$MODULES/zeffosmall.so" "$work/modules/zeffosmall.so.new"
mv -f "$work/modules/zeffosmall.so.new" "$work/modules/zeffosmall.so"
touch "$work/modules/zeffosmall.so"
took=$(wait_for_line "$work/viewer.log" "module zeffosmall reloaded from $work/modules/zeffosmall.so: 38 gauges placed again" 120) ||
  fail "no reload after the module file changed"
echo "reloaded after $took"

cp -f "$BROKEN" "$work/modules/zeffosmall.so"   # written in place, as cp does
took=$(wait_for_line "$work/viewer.log" "module zeffosmall failed to load: $work/modules/zeffosmall.so: not a gauge module" 120) ||
  fail "a module that does not load was not reported"
echo "the broken module reported after $took"
sleep 0.5
kill -0 "$VIEWER_PID" 2>/dev/null || fail "the viewer stopped"

cp -f "$MODULES/zeffosmall.so" "$work/modules/zeffosmall.so"
wait_for_line "$work/viewer.log" "module zeffosmall reloaded from $work/modules/zeffosmall.so: 38 gauges placed again; its module-wide state starts from its initial values" 120 2 \
  >/dev/null || fail "the good module did not come back"
sleep 1
[ "$(grep -c "module zeffosmall reloaded\|module zeffosmall failed" "$work/viewer.log")" -eq 3 ] ||
  fail "loaded again more often than the file changed"
grep " viewer module" "$work/viewer.log" | sed 's/^/  /'

xdotool mousemove --window "$w" 100 100 key Escape
viewer_closed
echo "passed"
