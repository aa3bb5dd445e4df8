#!/usr/bin/env bash
# The page heard through Orca: Chromium (with its renderer's accessibility on) shows the site on
# Xvfb in a D-Bus session with the AT-SPI bus; typing 6, Tab, 8 must have Orca speak the
# result from the page's live region, as it does for the desktop window. Orca's speech goes to
# its debug log (no sound device).
#   orca.sh SITE_FOLDER ARTIFACT_DIR        (run inside dbus-run-session)
site=$1
artifacts=$2
here=$(dirname "$0")
desktop=$here/../../../ui/tests/desktop
source "$desktop/session.sh"
export LANG=C.UTF-8
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "FAILED: no D-Bus session: run me in dbus-run-session" >&2; exit 1; }
server_pid="" browser_pid="" orca_pid=""
cleanup() {
  for pid in $browser_pid $orca_pid $server_pid; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
  stop_x
}
trap cleanup EXIT

start_x openbox

# The site on a free port of 127.0.0.1.
port_file=$artifacts/port
rm -f "$port_file"
python3 "$here/../serve.py" "$site" --port-file "$port_file" >"$artifacts/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do [ -s "$port_file" ] && break; sleep 0.05; done
[ -s "$port_file" ] || fail "the site's server did not start: $(cat "$artifacts/server.log")"

start_orca "$here/orca-customizations.py"
# What Orca said since the mark (a count of its utterances) contains the text.
said() { grep -F "SPEECH OUTPUT: '" "$orca_log" 2>/dev/null; }
mark() { said | wc -l; }
heard() { said | tail -n +"$(($1 + 1))" | grep -qF "$2"; }
wait_heard() {
  for _ in $(seq 300); do heard "$1" "$2" && return 0; sleep 0.05; done
  return 1
}

# A browser as a user starts it, its accessibility on for the screen reader.
profile=$(mktemp -d)
sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
ACCESSIBILITY_ENABLED=1 chromium "${sandbox[@]}" --user-data-dir="$profile" --no-first-run --no-default-browser-check \
  --disable-gpu --lang=ru --disable-features=Translate,TranslateUI --force-renderer-accessibility --disable-background-networking --password-store=basic \
  --app="http://127.0.0.1:$(cat "$port_file")/" >"$artifacts/chromium.log" 2>&1 &
browser_pid=$!
window=""
for _ in $(seq 400); do
  window=$(xdotool search --onlyvisible --name "ДЕЛИТЕЛЬ ДРОБЕЙ!" 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  sleep 0.05
done
[ -n "$window" ] || fail "the page's window did not appear"
xdotool windowactivate --sync "$window" >/dev/null 2>&1
wait_heard 0 "Числитель entry 1" || fail "Orca never announced the numerator's box"
at=$(mark)
xdotool type --delay 80 6
wait_heard "$at" "результат: 3" || fail "Orca did not speak the whole result 3"
# Entering the denominator, Orca says its name or, in focus mode, just its selected text.
at=$(mark)
xdotool key Tab
wait_heard "$at" "'2'" || wait_heard "$at" "Знаменатель" || fail "Orca did not follow the focus to the denominator"
at=$(mark)
xdotool type --delay 80 8
wait_heard "$at" "результат: 3 / 4" || fail "Orca did not speak the result 3 / 4"
grep -F "SPEECH OUTPUT" "$orca_log" | sed "s/.*SPEECH OUTPUT: /   Orca: /; s/{'established'.*//"
echo "the page's Orca tier passed"
