#!/usr/bin/env bash
# Starts the desktop under Wine in the project's private environment.
set -uo pipefail
BUILD_DIR="$1"
if [ ! -f "$BUILD_DIR/bin/Orvide.exe" ]; then
  echo "run: the desktop program is not built yet (no $BUILD_DIR/bin/Orvide.exe)." >&2
  exit 1
fi
exec "$(dirname "$0")/wine-run.sh" --build "$BUILD_DIR" "$BUILD_DIR/bin/Orvide.exe"
