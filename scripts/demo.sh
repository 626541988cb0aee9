#!/bin/sh
# The main job: build the modules and the bench, then load both modules and
# show every gauge with what one update returns.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh native
cmake --preset native >/dev/null
cmake --build --preset native
build/native/bench/gauge-bench inspect build/native/modules/zeffosmall.so build/native/modules/zeffoVC.so
