#!/usr/bin/env bash
# The accessibility tier: Kvotla on Xvfb in a D-Bus session with the AT-SPI bus, read and
# driven as a screen reader would (accessibility.py), then the same typing heard through
# Orca itself, whose speech goes to its debug log (no sound device).
#   accessibility.sh KVOTLA ARTIFACT_DIR        (run inside dbus-run-session)
program=$1
artifacts=$2
caption="ДЕЛИТЕЛЬ ДРОБЕЙ!"
here=$(dirname "$0")
source "$here/../../../testing/desktop/session.sh"
export LANG=C.UTF-8
# Qt asks the session whether assistive technology is on; a fresh session says no.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "FAILED: no D-Bus session: run me in dbus-run-session" >&2; exit 1; }

start_x openbox
log="$artifacts/kvotla.log"
"$program" 2>"$log" &
pid=$!
window=$(wait_window "$caption") || fail "the window did not appear"
xdotool windowactivate --sync "$window" >/dev/null 2>&1

echo "-- the tree and the announcements, over AT-SPI"
/usr/bin/python3 "$here/accessibility.py" "$pid" || fail "accessibility checks"
wmctrl -ic "$window"
wait_gone "$pid"
[ "$ended" = 0 ] || fail "closing gave status $ended: $(cat "$log")"

echo "-- heard through Orca: type 6 over 8"
start_orca
"$program" 2>"$log" &
pid=$!
window=$(wait_window "$caption") || fail "the window did not appear under Orca"
xdotool windowactivate --sync "$window" >/dev/null 2>&1
orca_waits orca_heard "Числитель" || fail "Orca never announced the numerator's box"
xdotool type --delay 50 6
orca_waits orca_said "результат: 3" || fail "Orca did not speak the whole result 3"
xdotool key Tab
orca_waits orca_heard "Знаменатель" || fail "Orca never announced the denominator's box"
xdotool type --delay 50 8
orca_waits orca_said "результат: 3 / 4" || fail "Orca did not speak the result 3 / 4"
grep -F "SPEECH OUTPUT" "$orca_log" | sed "s/.*SPEECH OUTPUT: /   Orca: /; s/{'established'.*//"
wmctrl -ic "$window"
wait_gone "$pid"
stop_orca
[ "$ended" = 0 ] || fail "closing under Orca gave status $ended: $(cat "$log")"
stop_x
echo "accessibility tier passed"
