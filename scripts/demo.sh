#!/bin/sh
# The main job: build the modules, the bench and the artwork, then fly the
# sample aircraft's demo flight through the whole panel and draw it: PNG
# frames and a contact sheet.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh native
# As many jobs as the machine has cores: the presets leave the number to
# these two variables, which a caller may set otherwise.
: "${CMAKE_BUILD_PARALLEL_LEVEL:=$(nproc)}" "${CTEST_PARALLEL_LEVEL:=$(nproc)}"
export CMAKE_BUILD_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL
cmake --preset native >/dev/null
cmake --build --preset native
build/native/bench/gauge-bench inspect build/native/modules/zeffosmall.so build/native/modules/zeffoVC.so >/dev/null

# A fresh simulator folder each time: the sample aircraft's sounds, and the
# engine-state files the flight writes itself.
demo=build/native/demo
rm -rf "$demo"
mkdir -p "$demo/sim"
cp -R aircraft/zeffo/Quillfen "$demo/sim/"
build/native/bench/gauge-bench fly aircraft/zeffo/panel/panel.cfg aircraft/zeffo/flights/demo.flight \
  --sim "$demo/sim" --out "$demo/frames" --title "Zeffo demo flight: from cold and dark to the oil service"
