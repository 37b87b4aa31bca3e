#!/usr/bin/env bash
# Runs every test with ctest under Wine: one private Xvfb for the whole run
# (unless DISPLAY is given), the project's own prefix, and the wineserver of
# that prefix stopped at the end.
set -uo pipefail
BUILD_DIR="$1"
JOBS="${2:-4}"
HERE="$(cd "$(dirname "$0")" && pwd)"

. "$HERE/xvfb.sh"
cleanup() {
  WINEPREFIX="$BUILD_DIR/wine/prefix" wineserver -k >/dev/null 2>&1 || true
  stop_xvfb
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then start_xvfb || exit 1; fi

# Create the prefix once before tests start side by side.
"$HERE/wine-run.sh" --build "$BUILD_DIR" cmd /c exit 0 >/dev/null 2>&1 || true
WINEPREFIX="$BUILD_DIR/wine/prefix" HOME="$BUILD_DIR/wine/home" wineserver -p 30 >/dev/null 2>&1 || true

cd "$BUILD_DIR" && ctest --output-on-failure -j "$JOBS"
