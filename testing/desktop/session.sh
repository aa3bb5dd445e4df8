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
#   shot NAME             keeps a screenshot of the whole screen in $artifacts/NAME.png
#   fail MESSAGE          keeps a screenshot, says what failed, and ends the tier
#   start_orca            Orca with orca-customizations.py beside this file, speech and braille
#                         off, every utterance in $orca_log as "SPEECH OUTPUT"; $orca_pid is its
#                         process (and its process group). Returns once Orca says it is
#                         initialised.
#   stop_orca             ends Orca with all it started, and removes its settings
#   orca_mark             how many utterances Orca has made so far: the checks below, given
#                         it, look only at what Orca said after it (0, unless given: all of it)
#   orca_utterances [MARK]  each utterance, one a line, reduced to its words as Orca 43 (Debian
#                         12) and Orca 48 (Debian 13) each put them: the one says a notification
#                         with its role, "notification результат: 3.", the other presents it as
#                         a message, " результат: 3 "; both are "результат: 3"
#   orca_said TEXT [MARK]   whether one utterance was TEXT, the whole of it
#   orca_heard TEXT [MARK]  whether one utterance held TEXT
#   orca_times TEXT [MARK]  how many utterances were TEXT
#   orca_waits CHECK TEXT [MARK] [TRIES]  polls orca_said or orca_heard until it holds, TRIES
#                         times 50 ms (200: 10 s)
#   in_group, end_group, group_alive, keep_stacks: ../process_group.sh (a browser, the X
#                         server, its window manager and Orca each run as a group of their own,
#                         and are ended with all they started). Nothing of a program is removed
#                         before its group has ended.
# Where the program runs emulated (KVOTLA_TEST_TIME_SCALE, say 10), every wait is that much longer.
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../process_group.sh"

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
  in_group xserver_pid bash "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh" 3>"$display_file" >>"$artifacts/xvfb.log" 2>&1
  for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.05; done
  [ -s "$display_file" ] || fail "Xvfb did not start: $(tail -3 "$artifacts/xvfb.log")"
  export DISPLAY=":$(cat "$display_file")"
  rm -f "$display_file"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM
  [ "$wm" = none ] && return 0
  # A window manager announces itself on the root window once it manages.
  in_group wm_pid "$wm" >>"$artifacts/$wm.log" 2>&1
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.05
  done
  fail "$wm did not start within 10 s on $DISPLAY: $(tail -3 "$artifacts/$wm.log")"
}

stop_x() {
  end_group "$wm_pid"
  end_group "$xserver_pid"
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

orca_utterances() {
  sed -n "s/.*SPEECH OUTPUT: '\([^']*\)'.*/\1/p" "$orca_log" 2>/dev/null | tail -n +"$((${1:-0} + 1))" |
    sed -E 's/^ *(notification )?//; s/\.? *$//'
}
orca_mark() { orca_utterances | wc -l; }
orca_said() { orca_utterances "${2:-0}" | grep -qxF "$1"; }
orca_heard() { orca_utterances "${2:-0}" | grep -qF "$1"; }
orca_times() { orca_utterances "${2:-0}" | grep -cxF "$1"; }
orca_waits() {
  local check=$1 text=$2 mark=${3:-0}
  for _ in $(seq $((${4:-200} * time_scale))); do "$check" "$text" "$mark" && return 0; sleep 0.05; done
  return 1
}

stop_orca() {
  end_group "$orca_pid"
  orca_pid=""
  [ -n "${orca_prefs:-}" ] && rm -rf "$orca_prefs"
  orca_prefs=""
}
