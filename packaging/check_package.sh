#!/usr/bin/env bash
# Checks Kvotla as a user gets it: the desktop files validate, `cpack -G DEB` makes a
# package with the expected contents and dependencies, and the binary unpacked from that
# package starts, offscreen and in a real X window, with its caption, class and icon.
#   check_package.sh BUILD_DIR PACKAGING_BUILD_DIR APP_ID
set -euo pipefail
build=$1
generated=$2
id=$3
caption="ДЕЛИТЕЛЬ ДРОБЕЙ!"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package check failed: $*" >&2; exit 1; }
step() { echo "-- $*"; }

step "desktop entry and metainfo validate"
desktop-file-validate "$generated/$id.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$generated/$id.metainfo.xml" || fail "metainfo"

step "the package builds"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(find "$work/out" -maxdepth 1 -name '*.deb' | head -n 1)
[ -n "$deb" ] || fail "no .deb was made"
echo "   $(basename "$deb")"

step "it holds the program and its desktop files"
dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents"
for file in ./usr/bin/kvotla \
            ./usr/share/applications/$id.desktop \
            ./usr/share/icons/hicolor/scalable/apps/$id.svg \
            ./usr/share/metainfo/$id.metainfo.xml; do
  grep -qxF "$file" "$work/contents" || fail "$file is missing from the package"
done
if grep -qE '\.(a|h|cpp)$|/include/|_test|bench' "$work/contents"; then
  fail "the package carries build or test files: $(grep -E '\.(a|h|cpp)$|/include/|_test|bench' "$work/contents" | head -3)"
fi

step "its fields and dependencies are filled in"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 qt6-qpa-plugins libqt6svg6; do
  [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
[ "$(dpkg-deb -f "$deb" Section)" = math ] || fail "Section"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "Maintainer"
[ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "Description"

step "the unpacked program starts offscreen and keeps running"
dpkg -x "$deb" "$work/root"
program="$work/root/usr/bin/kvotla"
desktop-file-validate "$work/root/usr/share/applications/$id.desktop" || fail "installed desktop entry"
if readelf -d "$program" | grep -qE 'RPATH|RUNPATH'; then fail "the installed binary carries a run path"; fi
set +e
QT_QPA_PLATFORM=offscreen timeout 3 "$program" 2>"$work/offscreen.err"
status=$?
set -e
[ "$status" -eq 124 ] || { cat "$work/offscreen.err"; fail "the program ended by itself (exit $status)"; }

step "without a display it says so in one line and fails"
set +e
message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>&1)
status=$?
set -e
[ "$status" -ne 0 ] || fail "no display, yet exit 0"
[ "$(printf '%s\n' "$message" | wc -l)" -eq 1 ] || fail "more than one line: $message"
[[ $message == *"no display"* ]] || fail "unclear message: $message"

step "in a real X window: caption, class and icon"
cat >"$work/x11.sh" <<'INNER'
#!/usr/bin/env bash
set -u
program=$1 caption=$2
"$program" 2>/dev/null &
pid=$!
for _ in $(seq 50); do
  line=$(xwininfo -root -tree | grep -F "\"$caption\"" | grep -F '("kvotla" "Kvotla")' | head -n 1)
  [ -n "$line" ] && break
  sleep 0.1
done
status=1
if [ -n "$line" ]; then
  echo "   $line"
  window=$(awk '{print $1}' <<<"$line")
  if xprop -id "$window" _NET_WM_ICON | grep -q 'Icon ('; then status=0; else echo "   the window has no icon"; fi
  [[ $line == *"314x130"* ]] || { echo "   the window is not 314x130"; status=1; }
else
  echo "   no window with that caption and class appeared"
  xwininfo -root -tree | grep -i kvotla
fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit $status
INNER
xvfb-run -a -s "-screen 0 1024x768x24" env -u QT_QPA_PLATFORM LANG=C.UTF-8 bash "$work/x11.sh" "$program" "$caption" \
  || fail "the window under X"

echo "package checks passed"
