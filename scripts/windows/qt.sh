#!/usr/bin/env bash
# Builds Qt's qtbase for 64-bit Windows from Debian's source package into $2 (Core, Gui, Widgets and Test, with the
# windows platform plugin and the vista style). About 40 minutes on 2 cores. The host's own Qt of the same version
# provides the tools (moc, uic, rcc) the cross build runs.
set -euo pipefail
src=${1:?qtbase source tree}
prefix=${2:?install prefix}
here=$(cd "$(dirname "$0")" && pwd)
build=$prefix.build
rm -rf "$build" "$prefix"
mkdir -p "$build"
cd "$build"
"$src/configure" -prefix "$prefix" -release -shared -nomake examples -nomake tests \
  -opensource -confirm-license -platform win32-g++ -xplatform win32-g++ \
  -qt-host-path /usr -no-opengl -no-dbus -no-icu -no-glib -no-feature-sql -no-feature-network -no-feature-xml \
  -no-feature-printsupport -no-feature-concurrent -no-feature-tabletevent -no-feature-vulkan \
  -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre -- \
  -DCMAKE_TOOLCHAIN_FILE="$here/mingw-toolchain.cmake" \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF
cmake --build . --parallel "${JOBS:-2}"
cmake --install .
cd /
rm -rf "$build"
