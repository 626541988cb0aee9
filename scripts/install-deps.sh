#!/bin/sh
# Installs the Debian packages the build needs, when they are missing.
#   install-deps.sh native   what the Linux build and its tests need
#   install-deps.sh fuzz     also clang and its fuzzer
#   install-deps.sh all      also the Windows cross build, Wine and the fuzzer
set -eu

# gauge-bench view: SDL2 and Dear ImGui, OpenGL (libOpenGL, which CMake's
# OpenGL component needs), Mesa's software OpenGL, and the X server and
# input tool its window tests run under.
VIEW="libsdl2-dev libimgui-dev libgl-dev libopengl-dev libglx-mesa0 libgl1-mesa-dri xvfb xdotool"
NATIVE="cmake ninja-build make g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev libfreetype-dev libfontconfig-dev libpng-dev zlib1g-dev libdeflate-dev libstb-dev unzip fonts-dseg fonts-dejavu-core
  fonts-b612 nlohmann-json3-dev $VIEW"
FUZZ="clang libclang-rt-14-dev"
EXTRA="g++-mingw-w64-i686 binutils-mingw-w64-i686 libz-mingw-w64-dev llvm $FUZZ"
WINE="wine wine32:i386"

case "${1:-native}" in
  native) WANT="$NATIVE"; NEED_WINE=no ;;
  fuzz) WANT="$NATIVE $FUZZ"; NEED_WINE=no ;;
  all) WANT="$NATIVE $EXTRA"; NEED_WINE=yes ;;
  *) echo "usage: $0 [native|fuzz|all]" >&2; exit 2 ;;
esac

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=""
for p in $WANT; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ "$NEED_WINE" = yes ]; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    as_root dpkg --add-architecture i386
    missing="$missing $WINE"
  else
    for p in $WINE; do
      dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
    done
  fi
fi

if [ -n "$missing" ]; then
  echo "installing:$missing"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
fi
