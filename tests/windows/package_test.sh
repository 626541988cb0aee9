#!/bin/sh
# The release package: made as a user makes it, holding exactly the files an
# aircraft developer installs, its modules byte for byte the tested ones.
#   package_test.sh CMAKE BINARY_DIR VERSION MODULE_DIR [GAUGE_BENCH_COMMAND...]
set -eu
cmake=$1 bin=$2 version=$3 modules=$4
shift 4
zip=$bin/zeffo-panel-$version.zip
"$cmake" --build "$bin" --target package >/dev/null
[ -f "$zip" ] || { echo "no package at $zip"; exit 1; }

expected="INSTALL.txt
Quillfen/
Quillfen/marlowen/
Quillfen/sounds/
Quillfen/sounds/lightswitch.wav
Quillfen/sounds/outofoil.wav
panel/
panel/panel.cfg
panel/zeffoVC.gau
panel/zeffo_panel.bmp
panel/zeffosmall.gau"
actual=$(unzip -Z1 "$zip" | LC_ALL=C sort)
if [ "$actual" != "$expected" ]; then
  echo "the package holds:"; echo "$actual"; echo "expected:"; echo "$expected"; exit 1
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
unzip -q "$zip" -d "$out"
for m in zeffosmall zeffoVC; do
  cmp "$modules/$m.gau" "$out/panel/$m.gau" || { echo "panel/$m.gau is not the tested module"; exit 1; }
done
grep -q "Quillfen.marlowen.zeffooil.cfg" "$out/INSTALL.txt" || { echo "INSTALL.txt does not name the engine-state files"; exit 1; }
if [ $# -gt 0 ]; then
  # The packaged configuration, modules and simulator files as the checker
  # sees them: no error (its warnings are explained in the README).
  "$@" check "$out/panel/panel.cfg" --modules "$out/panel" --sim "$out" || {
    echo "the package does not pass gauge-bench check"; exit 1; }
fi
echo "package ok: $zip"
