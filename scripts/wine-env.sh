#!/usr/bin/env bash
# The environment that tests run side by side in: one Xvfb display (unless
# DISPLAY is given) and one kept-alive wineserver for the build's prefix.
# ctest runs "up" before the first test it picks and "down" after the last,
# so that a single `ctest -R ...` gets the same shared display as `make test`:
# programs of one prefix share Wine's desktop process, and one test's display
# must not go away under another's.
#
#   wine-env.sh up|down BUILD_DIR
set -uo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
ACTION="$1"
BUILD_DIR="$(mkdir -p "$2" && cd "$2" && pwd)"
STATE="$BUILD_DIR/wine/shared-display"
mkdir -p "$BUILD_DIR/wine"

case "$ACTION" in
  up)
    if [ -z "${DISPLAY:-}" ]; then
      . "$HERE/xvfb.sh"
      start_xvfb || exit 1
      printf '%s %s\n' "$DISPLAY" "$XVFB_PID" >"$STATE"
    fi
    # Create the prefix once, then keep its wineserver alive between tests.
    "$HERE/wine-run.sh" --build "$BUILD_DIR" cmd /c exit 0 >/dev/null 2>&1 || true
    WINEPREFIX="$BUILD_DIR/wine/prefix" HOME="$BUILD_DIR/wine/home" wineserver -p 30 </dev/null >/dev/null 2>&1 || true
    ;;
  down)
    WINEPREFIX="$BUILD_DIR/wine/prefix" wineserver -k >/dev/null 2>&1 || true
    if [ -f "$STATE" ]; then
      read -r _ pid <"$STATE"
      [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
      rm -f "$STATE"
    fi
    ;;
  *)
    echo "usage: wine-env.sh up|down BUILD_DIR" >&2
    exit 2
    ;;
esac
exit 0
