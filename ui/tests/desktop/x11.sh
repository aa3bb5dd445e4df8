#!/usr/bin/env bash
# The X11 tier: the built program, unchanged, on Xvfb under real window managers that draw
# title-bar buttons (openbox and icewm), driven with xdotool as a user would drive it.
#   x11.sh KVOTLA ARTIFACT_DIR
program=$1
artifacts=$2
caption="ДЕЛИТЕЛЬ ДРОБЕЙ!"
source "$(dirname "$0")/../../../testing/desktop/session.sh"
export LANG=C.UTF-8

# Frame extents as "left right top bottom".
extents() { xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ','; }

# The client area's geometry on the screen: sets X Y WIDTH HEIGHT. (xwininfo, not xdotool:
# xdotool counts the frame twice in the position of a reparented window.)
geometry() {
  local info
  info=$(xwininfo -id "$1")
  X=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
  Y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
  WIDTH=$(awk '/^ *Width:/ {print $NF}' <<<"$info")
  HEIGHT=$(awk '/^ *Height:/ {print $NF}' <<<"$info")
}

wait_size() { # WINDOW WIDTH HEIGHT
  for _ in $(seq 100); do
    geometry "$1"
    [ "$WIDTH" = "$2" ] && [ "$HEIGHT" = "$3" ] && return 0
    sleep 0.05
  done
  return 1
}

# WINDOW STATE [gone]: until the window manager has set STATE in the window's _NET_WM_STATE
# (or, given "gone", taken it out).
wait_state() {
  local want=set state
  [ "${3:-}" = gone ] && want=gone
  for _ in $(seq 200); do
    state=$(xprop -id "$1" _NET_WM_STATE)
    if [[ $state == *"$2"* ]]; then [ $want = set ] && return 0; else [ $want = gone ] && return 0; fi
    sleep 0.05
  done
  return 1
}

# Reads a box's text the way a user could: select all and copy it.
text_of_focused_box() {
  xdotool key --clearmodifiers ctrl+a ctrl+c
  for _ in $(seq 40); do
    xclip -o -selection clipboard 2>/dev/null && return 0
    sleep 0.05
  done
}

# Closes every message box that appears, until none has for a while; prints how many.
close_boxes() {
  local count=0 box
  while box=$(wait_window Kvotla 20); do
    count=$((count + 1))
    check_box "$box"
    xdotool key Return
    for _ in $(seq 100); do xdotool search --onlyvisible --name '^Kvotla$' | grep -qx "$box" || break; sleep 0.05; done
  done
  echo "$count"
}

# The centre of the work area (the screen less panels such as icewm's task bar).
work_area_centre() {
  local x y w h
  read -r x y w h <<<"$(xprop -root _NET_WORKAREA | sed -n 's/.*= //p' | cut -d, -f1-4 | tr -d ',')"
  centre_x=$((${x:-0} + ${w:-1024} / 2)) centre_y=$((${y:-0} + ${h:-768} / 2))
}

# A box is centred on the work area, frame included (within a few pixels, for odd sizes),
# and wide enough for its caption beside the window manager's buttons. Sets $box_centre.
box_frame() {
  local left right top bottom
  read -r left right top bottom <<<"$(extents "$1")"
  geometry "$1"
  frame_x=$((X - ${left:-0})) frame_y=$((Y - ${top:-0}))
  frame_w=$((WIDTH + ${left:-0} + ${right:-0})) frame_h=$((HEIGHT + ${top:-0} + ${bottom:-0}))
  box_centre="$((frame_x + frame_w / 2)),$((frame_y + frame_h / 2))"
  work_area_centre
  [ -n "$top" ] && [ $((frame_x + frame_w / 2 - centre_x)) -ge -4 ] && [ $((frame_x + frame_w / 2 - centre_x)) -le 4 ] &&
    [ $((frame_y + frame_h / 2 - centre_y)) -ge -4 ] && [ $((frame_y + frame_h / 2 - centre_y)) -le 4 ]
}

check_box() {
  local box=$1 centred=no
  for _ in $(seq 40); do
    box_frame "$box" && { centred=yes; break; }
    sleep 0.05
  done
  echo "   box ${frame_w}x$frame_h at $frame_x,$frame_y, centre $box_centre (work area's $centre_x,$centre_y)" >&2
  shot "$wm-box-$box"
  [ $centred = yes ] || fail "$wm: the box is not centred: its frame's centre is $box_centre"
  [ "$WIDTH" -ge 180 ] || fail "$wm: the box is $WIDTH px wide, too narrow for its caption beside the buttons"
}

for wm in openbox icewm; do
  echo "-- $wm"
  start_x "$wm"
  # Another window to switch to and back from.
  xmessage -name other -title other "another window" 2>>"$artifacts/xmessage.log" &
  other_pid=$!
  other=$(wait_window other) || fail "$wm: xmessage did not appear: $(tail -3 "$artifacts/xmessage.log")"
  log=$(mktemp)
  "$program" 2>"$log" &
  pid=$!
  window=$(wait_window "$caption") || fail "$wm: the window did not appear"
  xdotool windowactivate --sync "$window" >/dev/null 2>&1
  shot "$wm-start"

  # Place, size, caption, icon name, and no resizing or maximising offered.
  wait_size "$window" 314 130 || fail "$wm: the client area is ${WIDTH}x$HEIGHT, not 314x130"
  read -r left right top bottom <<<"$(extents "$window")"
  [ $((X - left)) = 197 ] && [ $((Y - top)) = 136 ] || fail "$wm: the frame is at $((X - left)),$((Y - top)), not 197,136"
  xprop -id "$window" _NET_WM_NAME | grep -qF "\"$caption\"" || fail "$wm: caption"
  xprop -id "$window" _NET_WM_ICON_NAME | grep -qF '"Kvotla"' || fail "$wm: icon name"
  motif=$(xprop -id "$window" _MOTIF_WM_HINTS | sed -n 's/.*= //p')
  [ "$(cut -d, -f2 <<<"$motif" | tr -d ' ')" = 0x2c ] || fail "$wm: Motif functions $motif, wanted move, minimise, close"
  allowed=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
  if [[ $allowed == *MAXIMIZE* || $allowed == *RESIZE* ]]; then fail "$wm: the window manager offers $allowed"; fi
  echo "   314x130 at 197,136; allowed: ${allowed#*= }"

  # Neither a maximise request nor another program's resize changes its size.
  wmctrl -ir "$window" -b add,maximized_vert,maximized_horz
  xdotool windowsize "$window" 500 300
  # The window manager handles requests in order: once it has put the window above the others,
  # it has handled both before, and the size seen next is the answer to them.
  wmctrl -ir "$window" -b add,above
  wait_state "$window" _NET_WM_STATE_ABOVE || fail "$wm: the window manager did not put the window above"
  wmctrl -ir "$window" -b remove,above
  wait_state "$window" _NET_WM_STATE_ABOVE gone || fail "$wm: the window stayed above the others"
  wait_size "$window" 314 130 || fail "$wm: after maximise and resize requests the window is ${WIDTH}x$HEIGHT"

  # The caret and selection survive re-activation and a message box.
  xdotool windowactivate --sync "$window" >/dev/null 2>&1
  xdotool type --delay 30 12
  xdotool key Home
  xdotool windowactivate --sync "$other" >/dev/null 2>&1
  xdotool windowactivate --sync "$window" >/dev/null 2>&1
  xdotool type --delay 30 3
  [ "$(text_of_focused_box)" = 312 ] || fail "$wm: after re-activation the numerator reads $(xclip -o -selection clipboard)"
  xdotool key Tab
  xdotool type 0 # a zero denominator: the error report
  [ "$(close_boxes)" = 1 ] || fail "$wm: the zero denominator did not report once"
  xdotool type 4
  [ "$(text_of_focused_box)" = 04 ] || fail "$wm: after a box the denominator reads $(xclip -o -selection clipboard)"

  # The error path's boxes: an unreadable denominator under a numerator that is not 1.
  xdotool key ctrl+a
  xdotool type x
  [ "$(close_boxes)" = 2 ] || fail "$wm: an unreadable denominator under 312 did not show the message twice"

  # Enter and Space on "?".
  xdotool key Tab Tab # from the denominator: past the result numerator (the hidden denominator is skipped)
  xdotool key Return
  [ "$(close_boxes)" = 1 ] || fail "$wm: Enter on ? did not show the about message once"
  xdotool key space
  [ "$(close_boxes)" = 1 ] || fail "$wm: Space on ? did not show the dedication once"

  # The context menu opens and closes (its Russian texts are read in the window tests).
  menus_before=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)
  xdotool mousemove --window "$window" 60 50 click 3
  for _ in $(seq 40); do
    [ "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)" -gt "$menus_before" ] && break
    sleep 0.05
  done
  [ "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)" -gt "$menus_before" ] || fail "$wm: no context menu"
  shot "$wm-context-menu"
  xdotool key Escape

  # Closing the window ends the program with status 0.
  wmctrl -ic "$window"
  wait_gone "$pid"
  [ "$ended" = 0 ] || fail "$wm: closing gave status $ended: $(cat "$log")"
  kill "$other_pid" 2>/dev/null
  stop_x
  echo "   $wm passed"
done
echo "X11 tier passed"
