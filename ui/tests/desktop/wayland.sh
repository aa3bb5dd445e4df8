#!/usr/bin/env bash
# The Wayland tier: Kvotla natively on weston (nested in Xvfb, so that xdotool can click
# into it), with Qt's own title bar. The program must start on Wayland with no X server to
# fall back to, keep its size, and survive a click on the title bar's maximise button and
# the compositor's maximise shortcut, ending at its designed size each time; then close
# with status 0. WINDOW_TESTS (a Qt test program) runs on the same compositor for what
# only the program can ask: a maximise and a full-screen request, and a message box. Last,
# the compositor dies under the program: one line and status 1.
#   wayland.sh KVOTLA WINDOW_TESTS ARTIFACT_DIR
program=$1
window_tests=$2
artifacts=$3
source "$(dirname "$0")/../../../testing/desktop/session.sh"
export LANG=C.UTF-8

runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
start_x none
weston_pid=""
stop_all() {
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  end_group "$weston_pid"
  stop_x
}
trap stop_all EXIT

cat >"$runtime/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
background-color=0xff204060
panel-position=none
locking=false
animation=none
startup-animation=none
INI
in_group weston_pid weston --backend=x11-backend.so --socket=kvotla-test --width=1024 --height=768 --use-pixman \
  --config="$runtime/weston.ini" >"$artifacts/weston.log" 2>&1
for _ in $(seq 200); do [ -S "$runtime/kvotla-test" ] && break; sleep 0.05; done
[ -S "$runtime/kvotla-test" ] || fail "weston did not start: $(tail -5 "$artifacts/weston.log")"
# Weston's output, less the bottom-right corner where the pointer is parked, in output.png.
shoot_output() {
  import -window root -crop 1010x755+0+0 +repage "$artifacts/output.png" 2>/dev/null
}

# The socket is there before weston's output is painted: until then the screen shows Xvfb's
# root pattern, which no frame may be taken for. Waits for weston's background in the top-right
# and bottom-left corners: weston draws its pointer at the top-left until it first moves.
for i in $(seq 200); do
  shoot_output &&
    [ "$(convert "$artifacts/output.png" -format '%[pixel:p{1009,0}] %[pixel:p{0,754}]' info: 2>/dev/null)" = "srgb(32,64,96) srgb(32,64,96)" ] && break
  [ "$i" = 200 ] && fail "weston's output never showed its background"
  sleep 0.05
done
echo "-- weston is up"
# Weston's X11 output can move its own pointer by the X pointer's steps rather than to where
# the X pointer is, from wherever it began. Pushed against the far corner and back to the
# origin, it is where the X pointer is from then on, so that parking it and clicking land
# where the tier means.
xdotool mousemove 1023 767
sleep 0.1
xdotool mousemove 0 0
sleep 0.1

# The window's frame on weston's output: the bounding box of whatever is not background,
# with the pointer parked in the corner that is cut away. Sets x y w h.
frame() {
  xdotool mousemove 1023 767
  shoot_output || return 1
  local info size offset
  info=$(convert "$artifacts/output.png" -fuzz 2% -trim info: 2>/dev/null) || return 1
  size=$(awk '{print $3}' <<<"$info")
  offset=$(awk '{print $4}' <<<"$info")
  w=${size%x*} h=${size#*x}
  x=$(cut -d+ -f2 <<<"$offset") y=$(cut -d+ -f3 <<<"$offset")
  [ "$w" -gt 1 ] && [ "$h" -gt 1 ]
}

# Waits until a window at least as big as the program's is on the output (the pointer alone
# is not one), or fails. Sets x y w h.
wait_any_window() {
  for _ in $(seq 100); do
    frame && [ "$w" -ge 200 ] && [ "$h" -ge 100 ] && return 0
    sleep 0.1
  done
  fail "no window appeared on weston"
}

# Waits until the frame is $1 ("WxH"), or fails.
wait_frame() {
  for _ in $(seq 100); do
    frame && [ "${w}x$h" = "$1" ] && return 0
    sleep 0.1
  done
  fail "$2: the window is ${w:-?}x${h:-?}, not $1"
}

# libwayland's debug log names an object xdg_toplevel@20 (1.21, Debian 12) or xdg_toplevel#20
# (1.23, Debian 13).
maximised_count() { grep -cE 'xdg_toplevel[@#][0-9]+\.configure\(1024, 768' "$log"; }

# Does what the remaining arguments say until the log shows the compositor's maximised
# configure ($1 of them in all): up to three times, since a click or a key that lands while
# the compositor is still busy with the last request may be lost.
until_maximised() {
  local wanted=$1 what=$2
  shift 2
  for _ in 1 2 3; do
    "$@"
    for _ in $(seq 50); do
      [ "$(maximised_count)" -ge "$wanted" ] && return 0
      sleep 0.05
    done
  done
  fail "$what: the compositor never maximised the window"
}

alive() {
  kill -0 "$pid" 2>/dev/null || { wait "$pid"; fail "$1: the program ended (status $?): $(grep -v '^\[' "$log" | tail -3)"; }
}

log="$artifacts/kvotla-wayland.log"
env -u DISPLAY WAYLAND_DISPLAY=kvotla-test WAYLAND_DEBUG=client "$program" 2>"$log" &
pid=$!
wait_any_window
alive "start"
grep -q 'xdg_toplevel' "$log" || fail "the program did not start natively on Wayland"
designed="${w}x$h"
echo "   natively on Wayland, frame $designed at $x,$y"
[ "$w" -ge 314 ] && [ "$w" -le 340 ] && [ "$h" -ge 130 ] && [ "$h" -le 180 ] || fail "frame $designed is not the designed 314x130 with a title bar"
shot wayland-start

echo "-- the title bar's maximise button"
until_maximised 1 "maximise button" xdotool mousemove $((x + w - 40)) $((y + 14)) click 1
wait_frame "$designed" "after the maximise button"
alive "maximise button"
echo "   survived, back to $designed"

echo "-- the compositor's maximise shortcut"
shortcut() {
  xdotool mousemove $((x + 60)) $((y + h - 10)) click 1 # focus the window, on its background
  xdotool key super+shift+m
}
until_maximised 2 "maximise shortcut" shortcut
wait_frame "$designed" "after the maximise shortcut"
alive "maximise shortcut"
echo "   survived, back to $designed"

echo "-- the close button ends the program with status 0"
# A click that lands while the compositor is still busy with the last request may be lost:
# the button is clicked again, up to three times, until the program has ended.
for _ in 1 2 3; do
  wait_frame "$designed" "before closing"
  xdotool mousemove $((x + w - 17)) $((y + 14)) click 1
  # Gone from the screen (the process may take a moment more to end), or clicked again.
  for _ in $(seq 60); do frame && [ "${w}x$h" = "$designed" ] || break; sleep 0.05; done
  frame && [ "${w}x$h" = "$designed" ] || break
done
wait_gone "$pid"
[ "$ended" = 0 ] || fail "closing gave status $ended: $(grep -v '^\[' "$log" | tail -3)"
pid=""

echo "-- what the program itself asks: maximise, full screen, a message box"
env -u DISPLAY WAYLAND_DISPLAY=kvotla-test QT_QPA_PLATFORM=wayland "$window_tests" || fail "window tests on Wayland"

echo "-- the compositor dies: one line and status 1"
log="$artifacts/kvotla-compositor-dies.log"
env -u DISPLAY WAYLAND_DISPLAY=kvotla-test "$program" 2>"$log" &
pid=$!
wait_any_window
kill "$weston_pid"
wait "$weston_pid" 2>/dev/null
weston_pid=""
wait_gone "$pid"
pid=""
[ "$ended" = 1 ] && [ "$(grep -c . "$log")" = 1 ] && grep -q "connection to the display was lost" "$log" ||
  fail "when weston died: status $ended, $(cat "$log")"
echo "   $(cat "$log")"
echo "Wayland tier passed"
