# A private virtual screen with a real window manager on it, for the desktop tests; sourced.
#   x_session WORK     starts both, exports DISPLAY, and ends them when the script exits
# Exits 77 (skipped) where the virtual screen, the window manager or the X tools are not
# installed. Every wait here is for an event, however long it takes; a process that ends
# while it is waited for fails the test at once.

x_session_pids=()
x_session_end() {
  for p in "${x_session_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
}

# Polls `$@` every tenth of a second until it holds; fails saying WHAT when process PID
# ends first.
#   wait_for WHAT PID COMMAND...
wait_for() {
  local what="$1" pid="$2"
  shift 2
  until "$@"; do
    kill -0 "$pid" 2>/dev/null || { echo "FAIL $what"; return 1; }
    sleep 0.1
  done
}

x_session() {
  local work="$1" here
  here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
  for tool in Xvfb jwm xprop xwininfo; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
  done
  # A virtual screen on a display number the server picks itself.
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  x_session_pids+=($!)
  wait_for "the virtual screen did not start: $(cat "$work/xvfb.log")" $! test -s "$work/display" || exit 1
  export DISPLAY=":$(head -n1 "$work/display")"
  wait_for "the virtual screen $DISPLAY does not answer" "${x_session_pids[0]}" \
    sh -c 'xprop -root >/dev/null 2>&1' || exit 1
  jwm -f "$here/jwmrc" >"$work/jwm.log" 2>&1 &
  x_session_pids+=($!)
  wait_for "the window manager did not start: $(cat "$work/jwm.log")" $! \
    sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || exit 1
  # No session bus here: without an address the D-Bus library forks to start one, and a
  # child forked from the sanitizers' build can stall on a lock another thread held at the
  # fork, holding up the program that waits for it. An address that leads nowhere fails at
  # once.
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"
}
