#!/usr/bin/env bash
# Runs a Windows program under Wine for the tests, with its exit code: in a Wine prefix of the tests' own (made on
# first use, with a Chinese font in its Fonts folder) and with the folders of the DLLs the programs need on WINEPATH.
# ZUVO_WINE_PREFIX chooses the prefix; ZUVO_WINDOWS_PREFIX (a ;-list) names the cross libraries and Qt, whose DLLs
# the build's test programs load from where they were built.
set -euo pipefail
export WINEPREFIX=${ZUVO_WINE_PREFIX:-/tmp/zuvo-wine-$(id -u)}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
mkdir -p "$(dirname "$WINEPREFIX")"
# Tests run side by side: the first makes the prefix while the others wait for it.
exec 9>"$WINEPREFIX.lock"
flock 9
if [ ! -e "$WINEPREFIX/.zuvo-ready" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot --init >/dev/null 2>&1 || true
  wineserver -w
  fonts="$WINEPREFIX/drive_c/windows/Fonts"
  mkdir -p "$fonts"
  ln -sf /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$fonts/wqy-microhei.ttc"
  touch "$WINEPREFIX/.zuvo-ready"
fi
flock -u 9
exec 9>&-
# Only for the build's own test programs: the installed or unzipped program must find everything beside itself.
if [ -n "${ZUVO_WINDOWS_PREFIX:-}" ]; then
  gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
  paths="$gcc_dir;/usr/x86_64-w64-mingw32/lib"
  IFS=';' read -ra prefixes <<<"$ZUVO_WINDOWS_PREFIX"
  for prefix in "${prefixes[@]}"; do
    [ -d "$prefix/bin" ] && paths="$paths;$prefix/bin"
  done
  export WINEPATH="$paths${WINEPATH:+;$WINEPATH}"
fi
# Wine does not hand variables named QT_* on to the Windows side; the tests set a few (the platform, the scale), so
# they go through a batch file's own set.
qt_vars=$(env | grep -E '^QT_[A-Z_]+=' || true)
if [ -z "$qt_vars" ]; then
  exec wine "$@"
fi
program=$1
shift
case $program in
  /*) program=$(winepath -w "$program" 2>/dev/null) ;;
esac
batch=$(mktemp --suffix=.cmd)
trap 'rm -f "$batch"' EXIT
{
  while IFS= read -r assignment; do
    printf '@set "%s"\r\n' "$assignment"
  done <<<"$qt_vars"
  printf '@"%s"' "$program"
  for argument in "$@"; do
    printf ' "%s"' "$argument"
  done
  printf '\r\n@exit /b %%ERRORLEVEL%%\r\n'
} >"$batch"
wine cmd /c "$(winepath -w "$batch" 2>/dev/null)"
