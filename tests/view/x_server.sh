# Sourced by the window tests: an X server of their own (Xvfb on a free
# display), stopped when the test ends. A test that cannot start one exits
# with 77, which CTest reports as skipped.
SKIP=77
x_server_start() {
  work="$1"
  if ! command -v Xvfb >/dev/null 2>&1; then
    echo "SKIP: no X server can be started: Xvfb is not installed (scripts/install-deps.sh installs it)"
    exit $SKIP
  fi
  if ! command -v xdotool >/dev/null 2>&1; then
    echo "SKIP: xdotool is not installed (scripts/install-deps.sh installs it)"
    exit $SKIP
  fi
  : > "$work/display"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  XVFB_PID=$!
  i=0
  while [ ! -s "$work/display" ]; do
    if ! kill -0 "$XVFB_PID" 2>/dev/null || [ $i -ge 100 ]; then
      echo "SKIP: no X server could be started:"
      sed 's/^/  /' "$work/xvfb.log"
      exit $SKIP
    fi
    sleep 0.1
    i=$((i + 1))
  done
  DISPLAY=":$(head -n 1 "$work/display")"
  export DISPLAY
  echo "X server $DISPLAY (Xvfb, pid $XVFB_PID)"
}
x_server_stop() {
  if [ -n "${XVFB_PID:-}" ]; then kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; fi
}

# The start of a window test: a work folder ($work), removed at the end
# with the viewer and the X server stopped, and with VIEW_TEST_KEEP=DIR the
# files of the patterns given (in $work) kept there first.
view_test_begin() {
  name="$1"
  shift
  KEEP_PATTERNS="$*"
  work=$(mktemp -d "${TMPDIR:-/tmp}/view-$name-test.XXXXXX")
  VIEWER_PID=
  trap view_test_end EXIT
  x_server_start "$work"
  # The system's GL and X libraries keep memory to the end; not ours to find.
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
  export ASAN_OPTIONS
}
view_test_end() {
  viewer_stop
  x_server_stop
  if [ -n "${VIEW_TEST_KEEP:-}" ]; then
    mkdir -p "$VIEW_TEST_KEEP"
    set -f  # the patterns are matched in $work, not here
    for pattern in $KEEP_PATTERNS; do
      set +f
      cp "$work"/$pattern "$VIEW_TEST_KEEP/" 2>/dev/null || true
    done
    set +f
  fi
  rm -rf "$work"
}

# A test's failure: why, the end of the viewer's log (its --log-stdout in
# $work/viewer.log), and exit 1.
fail() {
  echo "FAILED: $*"
  echo "--- the viewer's log:"
  grep -v " element list " "$work/viewer.log" 2>/dev/null | tail -n 40
  exit 1
}

# Asks the viewer to close (SDL turns SIGTERM into a quit) and waits, so
# that it cleans up before its X server goes.
viewer_stop() {
  if [ -n "${VIEWER_PID:-}" ] && kill "$VIEWER_PID" 2>/dev/null; then
    i=0
    while kill -0 "$VIEWER_PID" 2>/dev/null && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
  fi
}

# After Escape: fails (with the test's own fail) unless the viewer closes
# within 120 seconds (only against a hang) and exits with 0.
viewer_closed() {
  i=0
  while kill -0 "$VIEWER_PID" 2>/dev/null; do
    [ $i -lt 1200 ] || fail "Escape did not close the viewer"
    sleep 0.1
    i=$((i + 1))
  done
  status=0
  wait "$VIEWER_PID" || status=$?
  VIEWER_PID=
  [ "$status" -eq 0 ] || fail "the viewer exited with $status"
}

# Waits for a line in a file, up to $3 seconds ($4 such lines, one unless
# told); prints how long it took. The limit is only against a hang: make it
# generous, a loaded machine draws slowly.
wait_for_line() {
  file="$1" text="$2" limit="$3" times="${4:-1}"
  start=$(date +%s%N)
  while [ "$(grep -cF -- "$text" "$file" 2>/dev/null)" -lt "$times" ]; do
    now=$(date +%s%N)
    if [ $(((now - start) / 1000000)) -ge $((limit * 1000)) ]; then return 1; fi
    sleep 0.05
  done
  now=$(date +%s%N)
  echo "$(((now - start) / 1000000)) ms"
}

# How many lines of a file hold the text.
lines_with() {
  grep -cF -- "$2" "$1" 2>/dev/null || true
}

# The viewer's window, once it is there.
viewer_window() {
  timeout 120 xdotool search --sync --onlyvisible --name "gauge-bench view" | head -n 1
}
