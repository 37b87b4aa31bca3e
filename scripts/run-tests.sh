#!/usr/bin/env bash
# Runs every test with ctest under Wine: one private Xvfb for the whole run
# (unless DISPLAY is given), the project's own prefix, and the wineserver of
# that prefix stopped at the end.
set -uo pipefail
BUILD_DIR="$1"
JOBS="${2:-4}"
HERE="$(cd "$(dirname "$0")" && pwd)"

XVFB_PID=""
cleanup() {
  WINEPREFIX="$BUILD_DIR/wine/prefix" wineserver -k >/dev/null 2>&1 || true
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; fi
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 250); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
      Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp -noreset >/dev/null 2>&1 &
      XVFB_PID=$!
      for _ in $(seq 1 100); do
        [ -e "/tmp/.X11-unix/X$n" ] && break
        sleep 0.05
      done
      if [ -e "/tmp/.X11-unix/X$n" ]; then export DISPLAY=":$n"; break; fi
      kill "$XVFB_PID" 2>/dev/null; XVFB_PID=""
    fi
  done
fi

# Create the prefix once before tests start side by side.
"$HERE/wine-run.sh" --build "$BUILD_DIR" cmd /c exit 0 >/dev/null 2>&1 || true
WINEPREFIX="$BUILD_DIR/wine/prefix" HOME="$BUILD_DIR/wine/home" wineserver -p 30 >/dev/null 2>&1 || true

cd "$BUILD_DIR" && ctest --output-on-failure -j "$JOBS"
