# Shared by the real-desktop test tiers, the Windows and the web tests (sourced, not run): a
# private X server (xvfb.sh) with a real window manager, and bounded waits on windows and
# processes. Every wait polls a window property or a process with a deadline; none is a bare
# sleep.
#   start_x WM            Xvfb on a free display, with WM (openbox, icewm or none)
#   stop_x                ends the window manager and the server
#   wait_window NAME [N]  prints the id of the first visible window whose name is NAME,
#                         polling N times (200: 10 s)
#   wait_gone PID         waits for the process to end; its exit status is in $ended (a
#                         process still running after 20 s has its stacks kept, then is killed)
#   keep_stacks PID FILE  keeps every thread's stack of a running process in FILE
#   shot NAME             keeps a screenshot of the whole screen in $artifacts/NAME.png
#   fail MESSAGE          keeps a screenshot, says what failed, and ends the tier
#   start_orca            Orca with orca-customizations.py beside this file, speech and braille
#                         off, every utterance in $orca_log as "SPEECH OUTPUT"; $orca_pid is its
#                         process (and its process group). Returns once Orca says it is
#                         initialised.
#   stop_orca             ends Orca with all it started, and removes its settings
#   orca_said TEXT        whether Orca has said TEXT, the whole of one utterance, as Orca 43
#                         (Debian 12) and Orca 48 (Debian 13) each put it: the one says a
#                         notification with its role, "notification результат: 3.", the other
#                         presents it as a message, " результат: 3 "
#   in_group PIDVAR CMD.. runs CMD in the background as a process group of its own (a browser
#                         and every process it starts), its pid (= the group) in PIDVAR
#   end_group PGID        ends that group and waits until none of it is left: SIGTERM to its
#                         leader, then SIGKILL to all of it after 10 s (the stacks of each kept
#                         first). Nothing of a program is removed before this.
# Where the program runs emulated (KVOTLA_TEST_TIME_SCALE, say 10), every wait is that much longer.
set -uo pipefail

: "${artifacts:?set artifacts to a folder in the build tree first}"
mkdir -p "$artifacts"
xserver_pid="" wm_pid="" orca_pid="" orca_prefs=""

fail() {
  shot "failed-$(date +%s%N)"
  echo "FAILED: $*" >&2
  # A program still running loses its display now, and may say so in its log: that is this
  # ending, not the failure.
  local job still=""
  for job in $(jobs -p); do
    [ "$job" = "${xserver_pid:-}" ] || [ "$job" = "${wm_pid:-}" ] || [ "$job" = "${orca_pid:-}" ] && continue
    kill -0 "$job" 2>/dev/null && still+=" $job ($(cat "/proc/$job/comm" 2>/dev/null))"
  done
  [ -z "$still" ] || echo "   still running as the tier ends its display:$still" >&2
  [ -n "${orca_pid:-}" ] && stop_orca
  stop_x
  exit 1
}

shot() {
  [ -n "${DISPLAY:-}" ] && import -display "$DISPLAY" -window root "$artifacts/$1.png" 2>/dev/null || true
}

start_x() {
  local wm=$1 display_file
  display_file=$(mktemp)
  bash "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh" 3>"$display_file" >>"$artifacts/xvfb.log" 2>&1 &
  xserver_pid=$!
  for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.05; done
  [ -s "$display_file" ] || fail "Xvfb did not start: $(tail -3 "$artifacts/xvfb.log")"
  export DISPLAY=":$(cat "$display_file")"
  rm -f "$display_file"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM
  [ "$wm" = none ] && return 0
  # A window manager announces itself on the root window once it manages.
  "$wm" >>"$artifacts/$wm.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.05
  done
  fail "$wm did not start within 10 s on $DISPLAY: $(tail -3 "$artifacts/$wm.log")"
}

stop_x() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [ -n "$xserver_pid" ] && kill "$xserver_pid" 2>/dev/null && wait "$xserver_pid" 2>/dev/null
  wm_pid="" xserver_pid=""
}

time_scale=${KVOTLA_TEST_TIME_SCALE:-1}

wait_window() {
  local id
  for _ in $(seq $(( ${2:-200} * time_scale ))); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  return 1
}

wait_no_window() {
  for _ in $(seq $((200 * time_scale))); do
    [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ] && return 0
    sleep 0.05
  done
  return 1
}

# Sets $ended to the exit status, or to "still running" (and kills it) after 20 s. Not in a
# subshell: only the shell that started the process can collect its status.
wait_gone() {
  local pid=$1
  for _ in $(seq $((400 * time_scale))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      ended=$?
      return 0
    fi
    sleep 0.05
  done
  # What it was doing, for whoever reads the failure.
  keep_stacks "$pid" "$artifacts/hung-$pid.txt" && echo "   its stacks are in $artifacts/hung-$pid.txt" >&2
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  ended="still running after $((20 * time_scale)) s"
}

# Every thread's stack of a running process, into FILE.
keep_stacks() {
  gdb -p "$1" -batch -ex "thread apply all bt" >"$2" 2>&1
}

in_group() {
  local var=$1
  shift
  # Not interactive, so a background job is no group leader and setsid makes it one in place:
  # its pid is its group's.
  setsid "$@" &
  printf -v "$var" '%s' "$!"
}

# Whether any process of the group is still running (one ended but not yet reaped is not).
group_alive() {
  ps -eo pgid=,stat= | awk -v group="$1" '$1 == group && $2 !~ /^Z/ { found = 1 } END { exit !found }'
}

end_group() {
  local group=$1
  [ -n "$group" ] || return 0
  # The leader is asked to quit, and ends what it started; what is left after 10 s is killed.
  kill -TERM "$group" 2>/dev/null
  for _ in $(seq 200); do group_alive "$group" || { wait "$group" 2>/dev/null; return 0; }; sleep 0.05; done
  # What each of them was doing, for whoever reads why it did not end.
  local member
  for member in $(ps -eo pgid=,pid=,stat= | awk -v group="$group" '$1 == group && $3 !~ /^Z/ {print $2}'); do
    keep_stacks "$member" "$artifacts/hung-group-$group-$member.txt" &&
      echo "   group $group did not end when asked: the stacks of $member ($(cat "/proc/$member/comm" 2>/dev/null)) are in $artifacts/hung-group-$group-$member.txt" >&2
  done
  kill -KILL -- "-$group" 2>/dev/null
  for _ in $(seq 200); do group_alive "$group" || { wait "$group" 2>/dev/null; return 0; }; sleep 0.05; done
  echo "   processes of group $group still running after SIGKILL:" \
    "$(ps -eo pgid=,pid=,stat=,comm= | awk -v group="$group" '$1 == group {print $2, $3, $4}' | tr '\n' ' ')" >&2
  return 1
}

resident_kib() {
  awk '/^VmRSS:/ {print $2}' "/proc/$1/status"
}

start_orca() {
  # Orca's speech goes nowhere (-d speech: no speech server, no sound device) but every
  # utterance is still written to its debug log.
  orca_log="$artifacts/orca-debug.log"
  rm -f "$orca_log"
  orca_prefs=$(mktemp -d)
  cp "$(dirname "${BASH_SOURCE[0]}")/orca-customizations.py" "$orca_prefs/orca-customizations.py"
  HOME=$orca_prefs in_group orca_pid orca --replace -u "$orca_prefs" -d speech -d braille -d braille-monitor \
    --debug-file="$orca_log" >"$artifacts/orca.out" 2>&1
  # Its first start on a machine compiles its Python and makes its settings: waited for here,
  # with a deadline that such a start on a loaded machine meets.
  # Ready, in the words of each Orca: 43's (Debian 12) once it is set up, 48's (Debian 13) as its
  # event loop starts, its listeners registered.
  for _ in $(seq 600); do
    grep -qE "ORCA: Initialized|ORCA: Starting Atspi main event loop" "$orca_log" 2>/dev/null && return 0
    sleep 0.05
  done
  fail "Orca did not start within 30 s: $(tail -3 "$artifacts/orca.out")"
}

orca_said() {
  sed -n "s/.*SPEECH OUTPUT: '\([^']*\)'.*/\1/p" "$orca_log" 2>/dev/null |
    sed -E 's/^ *(notification )?//; s/\.? *$//' | grep -qxF "$1"
}

stop_orca() {
  end_group "$orca_pid"
  orca_pid=""
  [ -n "${orca_prefs:-}" ] && rm -rf "$orca_prefs"
  orca_prefs=""
}
