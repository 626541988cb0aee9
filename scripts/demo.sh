#!/bin/sh
# The main job: build the modules, the artwork and gauge-bench (only what it
# runs), then fly the sample aircraft's demo flight through the whole panel
# and draw it: PNG frames and a contact sheet. The build speaks only when it
# fails; scripts/test.sh builds and tests everything.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh native
# As many jobs as the machine has cores: the presets leave the number to
# these two variables, which a caller may set otherwise.
: "${CMAKE_BUILD_PARALLEL_LEVEL:=$(nproc)}" "${CTEST_PARALLEL_LEVEL:=$(nproc)}"
export CMAKE_BUILD_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL

echo "demo: building the modules, the artwork and gauge-bench in build/native"
mkdir -p build/native
log=build/native/demo-build.log
if ! { cmake --preset native && cmake --build --preset native --target zeffosmall zeffoVC standin bitmaps panel_picture gauge-bench; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "demo: the build failed (its output is above and in $log)" >&2
  exit 1
fi

# A fresh simulator folder each time: the sample aircraft's sounds, and the
# engine-state files the flight writes itself.
demo=build/native/demo
rm -rf "$demo"
mkdir -p "$demo/sim"
cp -R aircraft/zeffo/Quillfen "$demo/sim/"
echo "demo: flying aircraft/zeffo/flights/demo.flight through the sample panel"
build/native/bench/gauge-bench fly aircraft/zeffo/panel/panel.cfg aircraft/zeffo/flights/demo.flight \
  --sim "$demo/sim" --out "$demo/frames" --title "Zeffo demo flight: from cold and dark to the oil service"
