#!/usr/bin/env bash
# Starts Orvide under Wine in the project's private environment (see
# wine-run.sh), attached to the shell stand-in that plays the Windows
# desktop windows Wine lacks.
#
#   run-desktop.sh BUILD_DIR
#
# With DISPLAY set, Orvide runs on that display until it ends or until you
# press Ctrl+C (which closes it through its helper window). Without DISPLAY a
# private Xvfb is used: Orvide saves the renderer's screenshot of its third
# frame, the script prints where it is, closes Orvide through its helper
# window (WM_CLOSE) and stops.
set -uo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
BUILD_DIR="$(cd "$1" && pwd)"
ORVIDE="$BUILD_DIR/bin/Orvide.exe"
STANDIN="$BUILD_DIR/tools-bin/ShellStandIn.exe"
RUN_DIR="$BUILD_DIR/run"
for exe in "$ORVIDE" "$STANDIN"; do
  if [ ! -f "$exe" ]; then
    echo "run: $exe is not built yet." >&2
    exit 1
  fi
done

. "$HERE/xvfb.sh"
HEADLESS=0
if [ -z "${DISPLAY:-}" ]; then
  HEADLESS=1
  start_xvfb || exit 1
fi

mkdir -p "$RUN_DIR"

# The desktop Orvide shows: the prefix's desktop folder (wine-run.sh links it
# to build/wine/desktop), filled with the fixture desktop while it is empty.
DESKTOP_DIR="$BUILD_DIR/wine/desktop"
mkdir -p "$DESKTOP_DIR"
if [ -z "$(ls -A "$DESKTOP_DIR" 2>/dev/null)" ]; then
  cp -R "$HERE/../tests/fixtures/desktop/." "$DESKTOP_DIR/"
  echo "run: the desktop folder $DESKTOP_DIR holds the fixture desktop."
fi
# A per-user config.ini of an older build without [options] would make every
# start fail: the installed one takes its place at the next start.
USER_CONFIG="$(ls "$BUILD_DIR"/wine/prefix/drive_c/users/*/AppData/Roaming/Kavio/Orvide/config/config.ini 2>/dev/null | head -n 1)"
if [ -n "$USER_CONFIG" ] && ! tr -d '\000' <"$USER_CONFIG" | grep -aq '\[options\]'; then
  rm -f "$USER_CONFIG"
  echo "run: a stale per-user config.ini without [options] was removed."
fi
rm -f "$RUN_DIR/standin.log" "$RUN_DIR/standin.quit" "$RUN_DIR/screenshot.bmp"
winpath() { printf 'Z:%s' "$1"; }
wine_run() { "$HERE/wine-run.sh" --build "$BUILD_DIR" "$@"; }

STANDIN_PID=""
ORVIDE_PID=""
finish() {
  # Close Orvide through its helper window, then the stand-in, each by the
  # process this script started.
  if [ -n "$ORVIDE_PID" ] && kill -0 "$ORVIDE_PID" 2>/dev/null; then
    wine_run "$STANDIN" --close-class Orvidehelper >/dev/null 2>&1
    for _ in $(seq 1 100); do kill -0 "$ORVIDE_PID" 2>/dev/null || break; sleep 0.1; done
  fi
  if [ -n "$STANDIN_PID" ]; then
    touch "$RUN_DIR/standin.quit"
    for _ in $(seq 1 50); do kill -0 "$STANDIN_PID" 2>/dev/null || break; sleep 0.1; done
  fi
  # Let the prefix's wine processes end before their display goes away.
  [ "$HEADLESS" = 1 ] && WINEPREFIX="$BUILD_DIR/wine/prefix" timeout 15 wineserver -w >/dev/null 2>&1
  stop_xvfb
}
trap finish EXIT
trap 'exit 130' INT TERM

# The stand-in first: Orvide looks for the desktop windows at start-up.
(cd "$RUN_DIR" && exec "$HERE/wine-run.sh" --build "$BUILD_DIR" "$STANDIN" --taskbar bottom \
   --log "$(winpath "$RUN_DIR/standin.log")" --quit-file "$(winpath "$RUN_DIR/standin.quit")") &
STANDIN_PID=$!
for _ in $(seq 1 300); do
  grep -q '^ready' "$RUN_DIR/standin.log" 2>/dev/null && break
  kill -0 "$STANDIN_PID" 2>/dev/null || { echo "run: the shell stand-in did not start." >&2; exit 1; }
  sleep 0.1
done

# No update check from a development run: it would ask a server on the network.
ARGS=(--no-update-check)
[ "$HEADLESS" = 1 ] && ARGS+=(--screenshot "$(winpath "$RUN_DIR/screenshot.bmp")")
# alloc.txt, the leak report, lands in the run folder.
(cd "$RUN_DIR" && exec "$HERE/wine-run.sh" --build "$BUILD_DIR" "$ORVIDE" "${ARGS[@]}") &
ORVIDE_PID=$!
echo "run: Orvide started on display $DISPLAY (log: the prefix's AppData/Roaming/.../logger/logger.log)."

if [ "$HEADLESS" = 0 ]; then
  echo "run: press Ctrl+C to close it."
  wait "$ORVIDE_PID"
  rc=$?
  ORVIDE_PID=""
  echo "run: Orvide ended with exit code $rc."
  exit "$rc"
fi

for _ in $(seq 1 600); do
  [ -s "$RUN_DIR/screenshot.bmp" ] && break
  kill -0 "$ORVIDE_PID" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$RUN_DIR/screenshot.bmp" ]; then
  echo "run: Orvide drew no frame (see its logger.log in the prefix's AppData)." >&2
  exit 1
fi
sleep 0.5
echo "run: screenshot of the first frames: $RUN_DIR/screenshot.bmp"
wine_run "$STANDIN" --close-class Orvidehelper >/dev/null 2>&1
wait "$ORVIDE_PID"
rc=$?
ORVIDE_PID=""
echo "run: Orvide closed through its helper window, exit code $rc."
exit "$rc"
