#!/usr/bin/env bash
# Cross-builds the libraries the programs and tests link, as static libraries, into the prefix $2: SQLite (its
# amalgamation, made from Debian's source tree with the host's tclsh), libjpeg-turbo, yaml-cpp and GoogleTest (from
# the host's libgtest-dev sources). A few minutes on 2 cores.
set -euo pipefail
src=${1:?folder of unpacked source packages}
prefix=${2:?install prefix}
here=$(cd "$(dirname "$0")" && pwd)
jobs=${JOBS:-2}
work=$prefix.build
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix/include" "$prefix/lib"
cross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/mingw-toolchain.cmake" -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF)

# SQLite: the amalgamation is a build product of its source tree.
mkdir -p "$work/sqlite"
(cd "$work/sqlite" && "$src/sqlite3/tree/configure" --disable-tcl >/dev/null && make sqlite3.c >/dev/null)
x86_64-w64-mingw32-gcc-posix -O2 -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_FTS5 -c "$work/sqlite/sqlite3.c" \
  -o "$work/sqlite/sqlite3.o"
x86_64-w64-mingw32-ar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite/sqlite3.o"
cp "$work/sqlite/sqlite3.h" "$work/sqlite/sqlite3ext.h" "$prefix/include/"

cmake -S "$src/libjpeg-turbo/tree" -B "$work/jpeg" "${cross[@]}" -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF \
  -DCMAKE_ASM_NASM_COMPILER=nasm >/dev/null
cmake --build "$work/jpeg" --parallel "$jobs" >/dev/null
cmake --install "$work/jpeg" >/dev/null

cmake -S "$src/yaml-cpp/tree" -B "$work/yaml" "${cross[@]}" -DYAML_CPP_BUILD_TESTS=OFF -DYAML_CPP_BUILD_TOOLS=OFF \
  -DYAML_CPP_BUILD_CONTRIB=OFF >/dev/null
cmake --build "$work/yaml" --parallel "$jobs" >/dev/null
cmake --install "$work/yaml" >/dev/null

cmake -S /usr/src/googletest -B "$work/gtest" "${cross[@]}" >/dev/null
cmake --build "$work/gtest" --parallel "$jobs" >/dev/null
cmake --install "$work/gtest" >/dev/null
rm -rf "$work"
