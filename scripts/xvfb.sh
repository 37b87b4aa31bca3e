# Sourced by the run scripts: starts a private Xvfb on the first free display
# number and exports DISPLAY; stop_xvfb ends it again (by its own pid).
XVFB_PID=""

start_xvfb() {
  local n
  for n in $(seq 90 250); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
      # Detached, holding none of the caller's pipes: it may outlive the
      # script that started it (wine-env.sh).
      setsid Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp -noreset </dev/null >/dev/null 2>&1 &
      XVFB_PID=$!
      # Ours once its socket is there and its lock names it: another
      # build's Xvfb may have taken the same number a moment before (ours
      # then ends at once, and that one's socket must not pass for ours).
      for _ in $(seq 1 100); do
        kill -0 "$XVFB_PID" 2>/dev/null || break
        if [ -e "/tmp/.X11-unix/X$n" ] && [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$n-lock")" = "$XVFB_PID" ]; then
          export DISPLAY=":$n"
          return 0
        fi
        sleep 0.05
      done
      kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; XVFB_PID=""
    fi
  done
  echo "could not start Xvfb" >&2
  return 1
}

stop_xvfb() {
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
  fi
}
