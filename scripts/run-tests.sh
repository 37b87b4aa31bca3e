#!/usr/bin/env bash
# Runs every test with ctest under Wine. ctest itself brings up the shared
# display and wineserver (scripts/wine-env.sh) before the first test and
# stops them after the last; this script only makes sure they are gone even
# when ctest is interrupted.
set -uo pipefail
BUILD_DIR="$1"
JOBS="${2:-4}"
HERE="$(cd "$(dirname "$0")" && pwd)"

cleanup() { bash "$HERE/wine-env.sh" down "$BUILD_DIR"; }
trap cleanup EXIT

cd "$BUILD_DIR" && ctest --output-on-failure -j "$JOBS"
