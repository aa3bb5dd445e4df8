# Shared by the real-desktop test tiers (sourced, not run): a private Xvfb with a real window
# manager, and bounded waits on windows and processes. Every wait polls a window property
# or a process with a deadline; none is a bare sleep.
#   start_x WM            Xvfb on a free display, with WM (openbox, icewm or none)
#   stop_x                ends the window manager and the server
#   wait_window NAME [N]  prints the id of the first visible window whose name is NAME,
#                         polling N times (200: 10 s)
#   wait_gone PID         waits for the process to end; its exit status is in $ended (a
#                         process still running after 20 s has its stacks kept, then is killed)
#   shot NAME             keeps a screenshot of the whole screen in $artifacts/NAME.png
#   fail MESSAGE          keeps a screenshot, says what failed, and ends the tier
#   start_orca CUSTOM     Orca with the customizations file CUSTOM, speech and braille off,
#                         every utterance in $orca_log as "SPEECH OUTPUT"; $orca_pid is its
#                         process. Returns once Orca says it is initialised.
set -uo pipefail

: "${artifacts:?set artifacts to a folder in the build tree first}"
mkdir -p "$artifacts"
xserver_pid="" wm_pid=""

fail() {
  shot "failed-$(date +%s%N)"
  echo "FAILED: $*" >&2
  stop_x
  exit 1
}

shot() {
  [ -n "${DISPLAY:-}" ] && import -display "$DISPLAY" -window root "$artifacts/$1.png" 2>/dev/null || true
}

start_x() {
  local wm=$1 display_file
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -dpi 96 3>"$display_file" >/dev/null 2>&1 &
  xserver_pid=$!
  for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.05; done
  [ -s "$display_file" ] || fail "Xvfb did not start"
  export DISPLAY=":$(cat "$display_file")"
  rm -f "$display_file"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM
  [ "$wm" = none ] && return 0
  # A window manager announces itself on the root window once it manages. Rarely one does
  # not come up on a loaded machine; it gets a second start, and its complaints are kept.
  for _ in 1 2; do
    "$wm" >>"$artifacts/$wm.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 200); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
      kill -0 "$wm_pid" 2>/dev/null || break
      sleep 0.05
    done
    kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  done
  fail "$wm did not start: $(tail -3 "$artifacts/$wm.log")"
}

stop_x() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [ -n "$xserver_pid" ] && kill "$xserver_pid" 2>/dev/null && wait "$xserver_pid" 2>/dev/null
  wm_pid="" xserver_pid=""
}

wait_window() {
  local id
  for _ in $(seq "${2:-200}"); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  return 1
}

wait_no_window() {
  for _ in $(seq 200); do
    [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ] && return 0
    sleep 0.05
  done
  return 1
}

# Sets $ended to the exit status, or to "still running" (and kills it) after 20 s. Not in a
# subshell: only the shell that started the process can collect its status.
wait_gone() {
  local pid=$1
  for _ in $(seq 400); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      ended=$?
      return 0
    fi
    sleep 0.05
  done
  # What it was doing, for whoever reads the failure: every thread's stack.
  gdb -p "$pid" -batch -ex "thread apply all bt" >"$artifacts/hung-$pid.txt" 2>&1 &&
    echo "   its stacks are in $artifacts/hung-$pid.txt" >&2
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  ended="still running after 20 s"
}

resident_kib() {
  awk '/^VmRSS:/ {print $2}' "/proc/$1/status"
}

start_orca() {
  # Orca's speech goes nowhere (-d speech: no speech server, no sound device) but every
  # utterance is still written to its debug log.
  orca_log="$artifacts/orca-debug.log"
  rm -f "$orca_log"
  local prefs
  prefs=$(mktemp -d)
  cp "$1" "$prefs/orca-customizations.py"
  HOME=$prefs orca --replace -u "$prefs" -d speech -d braille -d braille-monitor --debug-file="$orca_log" \
    >"$artifacts/orca.out" 2>&1 &
  orca_pid=$!
  for _ in $(seq 200); do grep -q "ORCA: Initialized" "$orca_log" 2>/dev/null && return 0; sleep 0.05; done
  fail "Orca did not start: $(tail -3 "$artifacts/orca.out")"
}
