#!/usr/bin/env bash
# The Windows build's tests under Wine, on an X server of their own (Wine's windows need one; the offscreen tests
# do not mind it), then the installer and the portable zip as a learner meets them.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${ZUVO_WINDOWS_BUILD:-$root/build-windows}
exec 3< <(Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp 4>&1 >/dev/null 2>&1 & echo "pid $!")
read -r _ xvfb <&3
read -r display <&3
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
export DISPLAY=:$display
(cd "$build" && ctest --output-on-failure -j"${JOBS:-2}")
python3 "$root/tests/windows/wine_program_test.py" "$build"
