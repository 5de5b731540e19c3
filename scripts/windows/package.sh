#!/usr/bin/env bash
# The two Windows artefacts of a finished cross build: the portable zip (the programs, the DLLs and plugins they
# load, and Word.mdb, in one folder) and the NSIS installer (the same files laid out as bin\ and share\zuvo\).
# Usage: package.sh BUILD_FOLDER QT_PREFIX QT_SOURCE SOURCE_ROOT
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
qt=${2:?cross Qt prefix}
qt_source=${3:?cross Qt source tree}
root=${4:?source root}
version=$(sed -n 's/^project(zuvo VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
name=zuvo-$version-win64
gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")

# The installer's tree: everything the program loads sits beside it in bin\.
stage=$build/stage
rm -rf "$stage"
mkdir -p "$stage/bin/platforms" "$stage/bin/styles" "$stage/bin/imageformats" "$stage/share/zuvo"
cp "$build/zuvo.exe" "$build/zuvo-bank.exe" "$stage/bin/"
for dll in Qt6Core Qt6Gui Qt6Widgets; do cp "$qt/bin/$dll.dll" "$stage/bin/"; done
cp "$qt/plugins/platforms/qwindows.dll" "$stage/bin/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/bin/styles/"
# The animated banners are GIF files.
cp "$qt/plugins/imageformats/qgif.dll" "$stage/bin/imageformats/"
cp "$gcc_dir/libstdc++-6.dll" "$gcc_dir/libgcc_s_seh-1.dll" /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll \
  "$stage/bin/"
x86_64-w64-mingw32-strip "$stage/bin/"*.exe
cp "$build/Word.mdb" "$stage/share/zuvo/"
cp "$root/desktop/copyright" "$stage/COPYRIGHT.txt"
cp "$root/desktop/changelog" "$stage/CHANGELOG.txt"
cp "$qt_source/LICENSES/LGPL-3.0-only.txt" "$stage/QT-LICENSE-LGPL3.txt"

# Nothing may be missing: every DLL a program or plugin imports is in the folder or is Windows' own.
python3 "$root/scripts/windows/check_imports.py" "$stage/bin"

# The portable folder: the program and the bank side by side, so the program keeps its data beside itself.
portable=$build/$name
rm -rf "$portable" "$build/$name.zip"
cp -r "$stage/bin" "$portable"
cp "$stage/share/zuvo/Word.mdb" "$stage/"*.txt "$portable/"
(cd "$build" && zip -qr "$name.zip" "$name")

makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$build/zuvo-$version-setup.exe" \
  -DICON="$build/windows/zuvo.ico" "$root/windows/installer.nsi"
echo "$build/$name.zip"
echo "$build/zuvo-$version-setup.exe"
