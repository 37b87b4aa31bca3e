#!/usr/bin/env bash
# Runs one of Orvide's Windows programs under Wine in the project's private
# environment and returns the program's exit code.
#
#   wine-run.sh [--build DIR] program.exe [args...]
#
# The environment lives under the build folder: its own WINEPREFIX, its own
# HOME (so the prefix's Desktop, Documents... links never reach the user's
# home), XDG folders (the recycle bin is $XDG_DATA_HOME/Trash) and a fixture
# desktop folder. Without DISPLAY a private Xvfb is started and stopped again.
set -uo pipefail

HERE="$(cd "$(dirname "$0")" && pwd)"
BUILD_DIR="${ORVIDE_BUILD_DIR:-$HERE/../build}"
while [ $# -gt 0 ]; do
  case "$1" in
    --build) BUILD_DIR="$2"; shift 2 ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] || { echo "usage: wine-run.sh [--build DIR] program.exe [args...]" >&2; exit 2; }

BUILD_DIR="$(mkdir -p "$BUILD_DIR" && cd "$BUILD_DIR" && pwd)"
ENV_DIR="$BUILD_DIR/wine"
export WINEPREFIX="$ENV_DIR/prefix"
export HOME="$ENV_DIR/home"
export XDG_DATA_HOME="$HOME/.local/share"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_CACHE_HOME="$HOME/.cache"
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEARCH=win64
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
export ORVIDE_BUILD_DIR="$BUILD_DIR"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$ENV_DIR/desktop"

WINE="$(command -v wine64 || command -v wine)"
[ -x /usr/lib/wine/wine64 ] && WINE=/usr/lib/wine/wine64

# Debian's Wine loader comes without the preloader that reserves the
# addresses Wine needs before anything else can take them. The loader is
# linked at 0x7d000000 and the kernel starts its heap anywhere in the
# gigabyte after it: now and then the heap covers the fixed address of the
# shared user data (0x7ffe0000), and Wine ends at once with exit code 1
# ("failed to map the shared user data", an error WINEDEBUG=-all hides).
# Without address randomization the heap follows the loader directly. The
# setting goes to every Wine process the program starts. Where a sandbox
# refuses the setting, Wine runs as it is.
if setarch "$(uname -m)" -R true 2>/dev/null; then
  run_wine() { setarch "$(uname -m)" -R "$WINE" "$@"; }
else
  run_wine() { "$WINE" "$@"; }
fi

. "$HERE/xvfb.sh"
trap stop_xvfb EXIT

make_prefix() {
  local user_dir
  run_wine wineboot -i >/dev/null 2>&1
  run_wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  run_wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /t REG_SZ /d 'Liberation Sans' /f >/dev/null 2>&1
  run_wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Times New Roman' /t REG_SZ /d 'Liberation Serif' /f >/dev/null 2>&1
  run_wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Courier New' /t REG_SZ /d 'Liberation Mono' /f >/dev/null 2>&1
  wineserver -w
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  cp -n /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  cp -n /usr/share/fonts/truetype/liberation/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  # The prefix's desktop is the fixture folder, never a folder of the user's.
  user_dir="$WINEPREFIX/drive_c/users/$(id -un)"
  rm -rf "$user_dir/Desktop"
  ln -s "$ENV_DIR/desktop" "$user_dir/Desktop"
  link_fonts
  report_crashes
  touch "$WINEPREFIX/.orvide-ready"
}

# A program that crashes has its crash written to standard error by Wine's
# debugger and ends (exit code 5), as a test that crashes must fail: by
# default the debugger asks in a dialog first, which nobody answers on a
# private display, and the program would hang until its test's timeout. A
# prefix made before this gets it on its next use.
report_crashes() {
  run_wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  touch "$WINEPREFIX/.orvide-crash-report"
}

# Names in every script: the prefix's faces take the glyphs they lack
# (Japanese, Chinese, Korean) from Debian's WenQuanYi Micro Hei, linked to
# them as Windows links its interface faces to its CJK fonts. A prefix made
# before the link was set up gets it on its next use.
CJK_FONT=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
link_fonts() {
  local face
  [ -f "$CJK_FONT" ] || { echo "wine-run: $CJK_FONT is missing (scripts/setup.sh installs it)" >&2; return 0; }
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  cp -n "$CJK_FONT" "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  for face in 'Liberation Sans' 'Liberation Serif' 'Liberation Mono' Arial 'Times New Roman' 'Courier New' \
      Tahoma 'MS Shell Dlg' 'MS Shell Dlg 2' 'Microsoft Sans Serif'; do
    run_wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v "$face" \
      /t REG_MULTI_SZ /d "$(basename "$CJK_FONT"),WenQuanYi Micro Hei" /f >/dev/null 2>&1
  done
  touch "$WINEPREFIX/.orvide-fonts-linked"
}

# Tests share the display that wine-env.sh keeps for the build; any other
# program without a display gets a private one.
if [ -z "${DISPLAY:-}" ] && [ -f "$ENV_DIR/shared-display" ]; then
  read -r shared_display shared_pid <"$ENV_DIR/shared-display"
  kill -0 "${shared_pid:-0}" 2>/dev/null && export DISPLAY="$shared_display"
fi
if [ -z "${DISPLAY:-}" ]; then start_xvfb || exit 1; fi

if [ ! -e "$WINEPREFIX/.orvide-ready" ] || [ ! -e "$WINEPREFIX/.orvide-fonts-linked" ] ||
   [ ! -e "$WINEPREFIX/.orvide-crash-report" ]; then
  mkdir -p "$ENV_DIR"
  exec 9>"$ENV_DIR/.prefix-lock"
  flock 9
  if [ ! -e "$WINEPREFIX/.orvide-ready" ]; then
    make_prefix
  else
    [ ! -e "$WINEPREFIX/.orvide-fonts-linked" ] && [ -f "$CJK_FONT" ] && link_fonts
    [ ! -e "$WINEPREFIX/.orvide-crash-report" ] && report_crashes
  fi
  flock -u 9
  exec 9>&-
fi

# Wine's background processes (its services, the desktop process) start with
# the first program that needs them, inherit its standard error and outlive
# it. A caller that waits for the end of the program's output, as ctest does,
# would wait for them too: unless it is a terminal, the program's standard
# error goes to a file of its own and is passed on when the program ends.
if [ -t 2 ]; then
  run_wine "$@"
  rc=$?
else
  errors="$(mktemp "${TMPDIR:-/tmp}/wine-run-stderr.XXXXXX")"
  run_wine "$@" 2>"$errors"
  rc=$?
  cat "$errors" >&2
  rm -f "$errors"
fi
# ctest shows a failed test's output but not its exit code: name it, so that
# a program that ended before printing anything still says how it ended.
[ "$rc" -ne 0 ] && echo "wine-run: $(basename "$1") ended with exit code $rc" >&2
exit $rc
