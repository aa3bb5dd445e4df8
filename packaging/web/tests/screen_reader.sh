#!/usr/bin/env bash
# The page as a screen reader gets it, from one browser engine: the browser shows the site on
# Xvfb in a D-Bus session with the AT-SPI bus, as a user starts it with assistive technology
# on. First the tree and the live region's events over AT-SPI (accessibility.py); then, in
# Chromium and Firefox, whose live regions Orca presents, Orca itself: typing 6, Tab, 8 must
# have it speak each result once, as it does for the desktop window. Orca's speech goes to its
# debug log (no sound device). The site comes from the browser tests' own server, and each
# browser is the program their drivers start (testing/browsers/), started here as a user starts
# it: with no driver attached, its accessibility on for the screen reader.
#   screen_reader.sh NODE ENGINE SITE_FOLDER ARTIFACT_DIR   (run inside dbus-run-session, with
#                                                           NODE_PATH at the drivers' packages)
node=$1
engine=$2
site=$3
artifacts=$4/$engine
here=$(dirname "$0")
browsers=$here/../../../testing/browsers
desktop=$here/../../../ui/tests/desktop
source "$here/../../../testing/desktop/session.sh"
export LANG=C.UTF-8
caption="ДЕЛИТЕЛЬ ДРОБЕЙ!"
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "FAILED: no D-Bus session: run me in dbus-run-session" >&2; exit 1; }
server_pid="" browser_pid="" profile=""
# The browser is a process group of its own: every process of it has ended before its profile
# goes. (WebKit's do not always end on a polite request once a screen reader has asked them:
# end_group follows with SIGKILL.)
stop_browser() {
  [ -n "$browser_pid" ] || return 0
  end_group "$browser_pid"
  browser_pid=""
  [ -n "$profile" ] && rm -rf "$profile"
  profile=""
}
cleanup() {
  stop_browser
  [ -n "$orca_pid" ] && stop_orca
  end_group "$server_pid"
  stop_x
}
trap cleanup EXIT

start_x openbox

# The site on a free port of 127.0.0.1.
port_file=$artifacts/port
rm -f "$port_file"
in_group server_pid "$node" "$browsers/serve.cjs" "$site" --port-file "$port_file" >"$artifacts/server.log" 2>&1
for _ in $(seq 100); do [ -s "$port_file" ] && break; sleep 0.05; done
[ -s "$port_file" ] || fail "the site's server did not start: $(cat "$artifacts/server.log")"
url="http://127.0.0.1:$(cat "$port_file")/"

# The browser as a user starts it, its accessibility on for the screen reader, in a profile of
# its own; returns once the page's window is shown and active.
start_browser() {
  local program
  program=$("$node" "$browsers/browsers.cjs" executable "$engine" 2>&1) || fail "$program"
  profile=$(mktemp -d)
  case $engine in
    chromium)
      local sandbox=()
      [ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
      ACCESSIBILITY_ENABLED=1 in_group browser_pid "$program" "${sandbox[@]}" --user-data-dir="$profile" --no-first-run --no-default-browser-check \
        --disable-gpu --lang=ru --disable-features=Translate,TranslateUI --force-renderer-accessibility \
        --disable-background-networking --password-store=basic --app="$url" >"$artifacts/browser.log" 2>&1
      ;;
    firefox)
      cat >"$profile/user.js" <<'PREFS'
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.aboutwelcome.enabled", false);
user_pref("startup.homepage_welcome_url", "");
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.enabled", false);
user_pref("browser.safebrowsing.malware.enabled", false);
user_pref("browser.safebrowsing.phishing.enabled", false);
user_pref("network.captive-portal-service.enabled", false);
user_pref("network.connectivity-service.enabled", false);
user_pref("accessibility.force_disabled", -1);
PREFS
      GNOME_ACCESSIBILITY=1 MOZ_ENABLE_WAYLAND=0 in_group browser_pid "$program" --no-remote --profile "$profile" --kiosk "$url" \
        >"$artifacts/browser.log" 2>&1
      ;;
    webkit)
      HOME=$profile XDG_CACHE_HOME=$profile/cache XDG_DATA_HOME=$profile/data XDG_CONFIG_HOME=$profile/config \
        in_group browser_pid "$program" "$url" >"$artifacts/browser.log" 2>&1
      ;;
  esac
  local window=""
  for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --name "$caption" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    kill -0 "$browser_pid" 2>/dev/null || fail "$engine ended at start: $(tail -3 "$artifacts/browser.log" | tr -d '\0')"
    sleep 0.05
  done
  [ -n "$window" ] || fail "the page's window did not appear in $engine"
  xdotool windowactivate --sync "$window" >/dev/null 2>&1
}

echo "-- $engine: the tree and the live region, over AT-SPI"
start_browser
/usr/bin/python3 "$here/accessibility.py" "$browser_pid" || fail "the page over AT-SPI in $engine"
stop_browser

# Orca 43 presents live regions from its web script, which it gives Firefox and Chromium; the
# events WebKitGTK sends for the region (children-changed:add on a polite container, above)
# reach Orca's GTK toolkit script, which does not present them. What WebKit tells AT-SPI is
# checked above; Orca is heard in the other two.
if [ "$engine" = webkit ]; then
  echo "the page's screen reader tier passed in $engine (over AT-SPI; Orca 43 presents no live region of WebKitGTK's)"
  exit 0
fi

echo "-- $engine: heard through Orca, typing 6, Tab, 8"
start_orca
start_browser
# Into the numerator as a screen reader's user gets there: Tab and back, until Orca is in focus
# mode. (While it still reads the page in browse mode, a digit is a command of its own; the
# page's own focus at load may or may not take Orca there, depending on when the load ends.)
for _ in 1 2 3 4 5 6; do
  orca_waits orca_heard "Focus mode" 0 40 && break
  xdotool key Tab
  xdotool key shift+Tab
done
orca_heard "Focus mode" || fail "Orca did not go into focus mode in the page"
# Entering a box, Orca says its name or, in focus mode, just its selected text. In Chromium,
# when the page had the focus while it was still loading (the window takes keys from its first
# paint), Orca 43 now and then moves its focus there without a word (its web script meets the
# caret's move before the entry reports itself focused; seen on the numerator's Shift+Tab as on
# the denominator's Tab, and with the window made by the program after the load, more rarely):
# asked where it is (KP_Enter, its "where am I"), it reads the box, its selected text.
#   heard_entering MARK NAME TEXT
heard_entering() {
  local tries
  for tries in 40 300; do
    for _ in $(seq "$tries"); do
      orca_heard "$2" "$1" || orca_said "$3" "$1" || orca_said "$3 selected" "$1" && return 0
      sleep 0.05
    done
    [ "$tries" = 40 ] || return 1
    echo "   Orca said nothing on entering «$2»; asking it where it is"
    xdotool key KP_Enter
  done
}
at=$(orca_mark)
xdotool key Tab
xdotool key shift+Tab
heard_entering "$at" "Числитель" 1 || fail "Orca did not follow the focus back to the numerator"
at=$(orca_mark)
xdotool type --delay 80 6
orca_waits orca_said "результат: 3" "$at" 300 || fail "Orca did not speak the whole result 3"
# The denominator's "2" is the only box showing 2 then (the result's denominator is hidden at 3).
at=$(orca_mark)
xdotool key Tab
heard_entering "$at" "Знаменатель" 2 || fail "Orca did not follow the focus to the denominator"
at=$(orca_mark)
xdotool type --delay 80 8
orca_waits orca_said "результат: 3 / 4" "$at" 300 || fail "Orca did not speak the result 3 / 4"
grep -F "SPEECH OUTPUT" "$orca_log" | sed "s/.*SPEECH OUTPUT: /   Orca: /; s/{'established'.*//"
# Each result once: the region's one change is one announcement.
for result in "результат: 3" "результат: 3 / 4"; do
  times=$(orca_times "$result")
  [ "$times" = 1 ] || fail "Orca spoke $result $times times"
done
echo "the page's screen reader tier passed in $engine"
