#!/bin/sh
# The release package: made as a user makes it, holding exactly the files an
# aircraft developer installs, its modules byte for byte the tested ones.
#   package_test.sh CMAKE BINARY_DIR VERSION MODULE_DIR WINE_RUN WINE_PREFIX
# The packaged bench checks the packaged configuration and draws a gauge
# of the packaged modules, from the unpacked folder, under Wine.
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
panel/zeffosmall.gau
tools/
tools/fonts/
tools/fonts/DSEG-LICENSE.txt
tools/fonts/DSEG7Classic-Regular.ttf
tools/fonts/DejaVu-LICENSE.txt
tools/fonts/DejaVuSans.ttf
tools/gauge-bench.exe"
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
wine_run=$1 prefix=$2
bench=$out/tools/gauge-bench.exe
# The packaged configuration, modules and simulator files as the checker
# sees them: no error (its warnings are explained in the README).
"$wine_run" "$prefix" "$bench" check "$out/panel/panel.cfg" --modules "$out/panel" --sim "$out" || {
  echo "the packaged gauge-bench.exe check does not pass"; exit 1; }
"$wine_run" "$prefix" "$bench" render asi "$out/asi.png" --modules "$out/panel" --set airspeed=95 >/dev/null || {
  echo "the packaged gauge-bench.exe cannot render"; exit 1; }
head -c 8 "$out/asi.png" | od -An -c | grep -q "P   N   G" || { echo "render wrote no PNG picture"; exit 1; }
echo "package ok: $zip"
