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
server() { WINEPREFIX="$BUILD_DIR/wine/prefix" HOME="$BUILD_DIR/wine/home" "$@" </dev/null >/dev/null 2>&1; }
# The command line of the wineserver that runs for the build's prefix, empty
# when none does (every program of the prefix runs with its WINEPREFIX, and
# so does the server it starts).
prefix_server() {
  local pid
  for pid in $(pgrep -x wineserver64; pgrep -x wineserver); do
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "WINEPREFIX=$BUILD_DIR/wine/prefix" || continue
    tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline"
    return 0
  done
}

case "$ACTION" in
  up)
    # ctest runs "up" again for each round of `--repeat`: a display and a
    # server this build's environment has up already are kept.
    if [ -z "${DISPLAY:-}" ]; then
      shared_pid=""
      [ -f "$STATE" ] && read -r shared_display shared_pid <"$STATE"
      if [ -n "$shared_pid" ] && kill -0 "$shared_pid" 2>/dev/null; then
        export DISPLAY="$shared_display"
      else
        . "$HERE/xvfb.sh"
        start_xvfb || exit 1
        printf '%s %s\n' "$DISPLAY" "$XVFB_PID" >"$STATE"
      fi
    fi
    # The prefix is made on first use (and a prefix made before its fonts
    # were linked, or before crashes were reported without a dialog, is
    # given what it lacks). Then a server that stays until
    # "down" (or a minute after the last program, should "down" never come),
    # and Wine's services under it, holding no test's output.
    if [ ! -e "$BUILD_DIR/wine/prefix/.orvide-ready" ] || [ ! -e "$BUILD_DIR/wine/prefix/.orvide-fonts-linked" ] ||
       [ ! -e "$BUILD_DIR/wine/prefix/.orvide-crash-report" ]; then
      "$HERE/wine-run.sh" --build "$BUILD_DIR" cmd /c exit 0 </dev/null >/dev/null 2>&1
    fi
    # A server that a program started on its own (the build's data tools
    # run under Wine, so right after a build one is mostly still there)
    # ends with its last program: the tests would run on it, and Wine's
    # services and desktop would end and start again whenever no test runs.
    # The persistent server of an earlier round stays. A new one does not
    # start while another server holds the prefix (wineserver -p answers 2,
    # 0 when it started): wait for that one to end first; one still held
    # after half a minute (a program of an interrupted run) is ended.
    persistent=""
    for attempt in 1 2 3 4 5 6; do
      if [[ " $(prefix_server) " == *" -p60 "* ]] || server wineserver -p60; then
        persistent=yes
        break
      fi
      server timeout 30 wineserver -w || server wineserver -k
      server timeout 30 wineserver -w
    done
    if [ -z "$persistent" ]; then
      echo "wine-env: no persistent wineserver for $BUILD_DIR/wine/prefix; running: $(prefix_server)" >&2
      exit 1
    fi
    # A start that fails once on a busy machine is tried again.
    for attempt in 1 2 3; do
      errors="$("$HERE/wine-run.sh" --build "$BUILD_DIR" cmd /c exit 0 </dev/null 2>&1 >/dev/null)" && break
      echo "wine-env: wine did not start in $BUILD_DIR/wine/prefix (attempt $attempt): $errors" >&2
      [ "$attempt" = 3 ] && exit 1
      sleep 1
    done
    ;;
  down)
    server wineserver -k || true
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
