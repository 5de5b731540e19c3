#!/usr/bin/env bash
# Runs a Windows program under Wine for the tests, with its exit code: in a Wine prefix of the tests' own (made on
# first use, with a Chinese font in its Fonts folder) and with the folders of the DLLs the programs need on WINEPATH.
# ZUVO_WINE_PREFIX chooses the prefix; ZUVO_WINDOWS_PREFIX (a ;-list) names the cross libraries and Qt.
set -euo pipefail
export WINEPREFIX=${ZUVO_WINE_PREFIX:-/tmp/zuvo-wine-$(id -u)}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ ! -e "$WINEPREFIX/.zuvo-ready" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot --init >/dev/null 2>&1 || true
  wineserver -w
  fonts="$WINEPREFIX/drive_c/windows/Fonts"
  mkdir -p "$fonts"
  ln -sf /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$fonts/wqy-microhei.ttc"
  touch "$WINEPREFIX/.zuvo-ready"
fi
gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
paths="$gcc_dir;/usr/x86_64-w64-mingw32/lib"
IFS=';' read -ra prefixes <<<"${ZUVO_WINDOWS_PREFIX:-}"
for prefix in "${prefixes[@]}"; do
  [ -d "$prefix/bin" ] && paths="$paths;$prefix/bin"
done
export WINEPATH="$paths${WINEPATH:+;$WINEPATH}"
if [ -n "${ZUVO_WINDOWS_QT:-}" ]; then export QT_PLUGIN_PATH="$ZUVO_WINDOWS_QT/plugins"; fi
exec wine "$@"
