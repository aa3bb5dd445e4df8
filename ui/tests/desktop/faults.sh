#!/usr/bin/env bash
# The display fault tier: Kvotla on a real X server (Xvfb with openbox) while its display
# fails it. Each case must end as the program promises: when the display goes away, or a
# window is destroyed from outside, one line on stderr and status 1, never a signal; a
# display that cannot be opened, one line naming what was tried and status 1; an absurd
# Xft.dpi, a window bounded in size and on the screen; long pastes, bounded memory and no
# silent cut.
#   faults.sh KVOTLA ARTIFACT_DIR
program=$1
artifacts=$2
caption="ДЕЛИТЕЛЬ ДРОБЕЙ!"
source "$(dirname "$0")/../../../testing/desktop/session.sh"
export LANG=C.UTF-8

# Runs the program in the background; its stderr goes to $log.
launch() {
  log=$(mktemp)
  "$program" 2>"$log" &
  pid=$!
  window=$(wait_window "$caption") && return 0
  if kill -0 "$pid" 2>/dev/null; then
    keep_stacks "$pid" "$artifacts/no-window-$pid.txt"
    fail "$1: the window did not appear on $DISPLAY; the program still runs (its stacks are in" \
         "$artifacts/no-window-$pid.txt), its stderr: $(head -c 500 "$log")"
  fi
  fail "$1: the window did not appear on $DISPLAY; the program has ended, its stderr: $(head -c 500 "$log")"
}

# The program ended with status 1 and one line on stderr that contains $2.
expect_one_line_end() {
  local case=$1 words=$2 status lines
  wait_gone "$pid"; status=$ended
  lines=$(grep -cv '^$' "$log")
  echo "   $case: status $status, $(head -c 200 "$log")"
  [ "$status" = 1 ] || fail "$case: status $status (wanted 1): $(cat "$log")"
  [ "$lines" -eq 1 ] || fail "$case: $lines lines on stderr (wanted 1): $(cat "$log")"
  grep -q "$words" "$log" || fail "$case: the line does not say \"$words\": $(cat "$log")"
}

click_button() { # the "?" in the window's top right corner
  xdotool mousemove --window "$window" 304 8 click 1
}

echo "-- the X server dies while the program is idle, and while a box is open"
for with_box in no yes; do
  start_x openbox
  launch "server dies"
  if [ $with_box = yes ]; then
    click_button
    wait_window Kvotla >/dev/null || fail "the about box did not open"
  fi
  kill "$xserver_pid"; wait "$xserver_pid" 2>/dev/null; xserver_pid=""
  expect_one_line_end "server dies (box open: $with_box)" "connection to the display was lost"
  stop_x
done

echo "-- another client kills the connection (xkill) or destroys a window"
start_x openbox
launch "xkill"
xkill -id "$window" >/dev/null 2>&1
expect_one_line_end "xkill" "connection to the display was lost"
launch "windowclose"
xdotool windowclose "$window"
expect_one_line_end "main window destroyed" "destroyed the window"
launch "box destroyed"
click_button
box=$(wait_window Kvotla) || fail "the about box did not open"
xdotool windowclose "$box"
expect_one_line_end "box destroyed" "destroyed the window"
launch "main destroyed under a box"
click_button
wait_window Kvotla >/dev/null || fail "the about box did not open"
xdotool windowclose "$window"
expect_one_line_end "main window destroyed while a box is open" "destroyed the window"
stop_x

echo "-- displays that cannot be opened"
runtime=$(mktemp -d)
for setting in "DISPLAY=:79" "DISPLAY=garbage" "WAYLAND_DISPLAY=no-compositor-here" \
               "DISPLAY=:79 WAYLAND_DISPLAY=no-compositor-here"; do
  log=$(mktemp)
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" $setting "$program" 2>"$log" &
  pid=$!
  expect_one_line_end "$setting" "cannot start: no display could be opened (tried .*${setting##*=}"
done

echo "-- an absurd Xft.dpi: the window stays within the screen and memory stays small"
for dpi in 3000 100000; do
  start_x openbox
  xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$dpi"
  launch "Xft.dpi $dpi"
  geometry=$(xdotool getwindowgeometry --shell "$window")
  eval "$geometry"
  kib=$(resident_kib "$pid")
  echo "   Xft.dpi $dpi: ${WIDTH}x${HEIGHT} at $X,$Y, $((kib / 1024)) MiB"
  [ "$WIDTH" -le 1024 ] && [ "$HEIGHT" -le 768 ] && [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] &&
    [ $((X + WIDTH)) -le 1024 ] && [ $((Y + HEIGHT)) -le 768 ] || fail "Xft.dpi $dpi: the window leaves the screen"
  [ "$kib" -lt $((400 * 1024)) ] || fail "Xft.dpi $dpi: $kib KiB resident"
  wmctrl -ic "$window"
  wait_gone "$pid"; status=$ended
  [ "$status" = 0 ] || fail "Xft.dpi $dpi: closing gave status $status: $(cat "$log")"
  stop_x
done

echo "-- a long paste is taken whole, and a hundred more keep memory bounded"
start_x openbox
launch "pastes"
box_size() { xdotool getwindowgeometry "$1" | awk '/Geometry:/ {print $2}'; }
# Closes the box as its close button does, and waits until it has gone.
close_box() { wmctrl -ic "$1"; wait_no_window Kvotla || fail "$2: the box did not close"; }
enter_numerator() { xdotool mousemove --window "$window" 60 50 click 1; }
click_button
box=$(wait_window Kvotla) || fail "the about box did not open"
about_size=$(box_size "$box")
close_box "$box" "the about box"
# Every key sent before has been handled once a click on "?" has: it opens the about box, unless
# a key left a message open, which holds the window's input; that box, of one line, is smaller.
# The click takes the focus, so the numerator is entered again after.
handled() {
  click_button
  box=$(wait_window Kvotla) || fail "$1: no box opened"
  [ "$(box_size "$box")" = "$about_size" ] || fail "$1: a message came instead of the about box"
  close_box "$box" "$1"
  enter_numerator
}
enter_numerator
# 40,000 spaces and a 7: a number, unless the box cuts it short.
{ printf '%*s' 40000 ''; printf 7; } | xclip -quiet -selection clipboard -loops 0 >/dev/null &
clip=$!
xdotool key --window "$window" ctrl+a ctrl+v
handled "the long paste (cut short and read as unreadable?)"
# What the numerator holds, copied back out: all 40,001 characters. (The clipboard is the
# program's from here on, and later pastes paste its copy.)
kill "$clip" 2>/dev/null; wait "$clip" 2>/dev/null
xdotool key --window "$window" ctrl+a ctrl+c
for _ in $(seq 200); do
  held=$(xclip -o -selection clipboard 2>/dev/null | wc -c)
  [ "$held" = 40001 ] && break
  sleep 0.05
done
[ "$held" = 40001 ] || fail "the numerator holds $held characters of the 40,001 pasted"
paste_times() {
  for _ in $(seq "$1"); do xdotool key --window "$window" ctrl+a ctrl+v; done
  handled "$1 pastes"
}
paste_times 10
early=$(resident_kib "$pid")
paste_times 90
late=$(resident_kib "$pid")
echo "   resident after 10 pastes $((early / 1024)) MiB, after 100 $((late / 1024)) MiB"
[ $((late - early)) -lt $((24 * 1024)) ] || fail "memory grew by $(((late - early) / 1024)) MiB over 90 pastes"
wmctrl -ic "$window"
wait_gone "$pid"; status=$ended
[ "$status" = 0 ] || fail "closing after the pastes gave status $status: $(cat "$log")"
stop_x
echo "display fault tier passed"
