#!/bin/sh
# Runs a Windows program under Wine, headless and quiet, in the given prefix:
#   wine-run.sh PREFIX PROGRAM [ARGUMENTS...]
# A missing prefix is created first (once, even when tests start in parallel).
# No Mono, no Gecko, no sound driver: a machine without a sound device runs
# the programs silently, and winmm's PlaySoundA simply finds no device.
set -eu
# Wine takes only an absolute prefix.
case $1 in /*) prefix=$1 ;; *) prefix=$PWD/$1 ;; esac
shift
export WINEPREFIX="$prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml,winealsa.drv,winepulse.drv="
export WINEARCH=win32
unset DISPLAY WAYLAND_DISPLAY

if [ ! -f "$prefix/system.reg" ]; then
  mkdir -p "$(dirname "$prefix")"
  (
    flock 9
    if [ ! -f "$prefix/system.reg" ]; then
      wineboot -i >/dev/null 2>&1 || true
      wineserver -w
    fi
  ) 9>"$prefix.lock"
fi
exec wine "$@"
