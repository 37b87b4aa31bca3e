#!/usr/bin/env bash
# Runs the tests with ctest under Wine. ctest itself brings up the shared
# display and wineserver (scripts/wine-env.sh) before the first test and
# stops them after the last; this script empties the build's recycle bin
# first and makes sure they are gone even when ctest is interrupted.
#
#   run-tests.sh BUILD_DIR [JOBS [more ctest options...]]
set -uo pipefail
BUILD_DIR="$1"
JOBS="${2:-4}"
shift $(( $# < 2 ? $# : 2 ))
HERE="$(cd "$(dirname "$0")" && pwd)"

cleanup() { bash "$HERE/wine-env.sh" down "$BUILD_DIR"; }
trap cleanup EXIT

# The recycle-bin tests start from an empty bin: the build's own trash
# (scripts/wine-run.sh points XDG_DATA_HOME there), never the user's.
[ -n "$BUILD_DIR" ] && rm -rf "$BUILD_DIR/wine/home/.local/share/Trash"

cd "$BUILD_DIR" && ctest --output-on-failure -j "$JOBS" "$@"
