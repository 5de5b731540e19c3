#!/usr/bin/env bash
# The Windows build: the cross libraries and Qt, each built once into the cache folder (reused until its recipe
# changes), then zuvo.exe, zuvo-bank.exe and the tests in build-windows/. The host build in build/ makes the bank.
# Usage: build.sh [--no-ui]   (--no-ui: the libraries and tests without Qt, minutes instead of most of an hour)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
here=$root/scripts/windows
cache=${ZUVO_WINDOWS_CACHE:-/var/cache/zuvo-windows}
build=${ZUVO_WINDOWS_BUILD:-$root/build-windows}
host_build=${ZUVO_HOST_BUILD:-$root/build}
ui=ON
[ "${1:-}" = "--no-ui" ] && ui=OFF
export JOBS=${JOBS:-2}

bash "$here/deps.sh" "$cache"

# A cached build is named by the hash of everything that makes it, so a changed recipe builds afresh beside it.
recipe() { cat "$@" | sha256sum | cut -c1-12; }
libs=$cache/libs-$(recipe "$here/third_party.sh" "$here/mingw-toolchain.cmake")
qt=$cache/qt-$(recipe "$here/qt.sh" "$here/mingw-toolchain.cmake")
if [ ! -e "$libs/.done" ]; then
  echo "Cross-building SQLite, libjpeg-turbo, yaml-cpp and GoogleTest into $libs"
  bash "$here/third_party.sh" "$cache/src" "$libs"
  touch "$libs/.done"
fi
if [ $ui = ON ] && [ ! -e "$qt/.done" ]; then
  echo "Cross-building Qt into $qt (about 40 minutes on 2 cores)"
  bash "$here/qt.sh" "$cache/src/qt6-base/tree" "$qt"
  touch "$qt/.done"
fi

cmake --build "$host_build" -j"$JOBS" --target zuvo-bank bank_file
export ZUVO_WINDOWS_PREFIX="$libs;$qt"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$here/mingw-toolchain.cmake" -DCMAKE_PREFIX_PATH="$libs;$qt" \
  -DZUVO_WINDOWS_PREFIX="$libs;$qt" -DZUVO_BUILD_UI=$ui -DZUVO_HOST_BANK_TOOL="$host_build/zuvo-bank"
cmake --build "$build" -j"$JOBS"
if [ $ui = ON ]; then
  bash "$here/package.sh" "$build" "$qt" "$cache/src/qt6-base/tree" "$root"
fi
