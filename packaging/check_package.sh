#!/usr/bin/env bash
# Checks Kvotla as a user gets it: the desktop files validate, `cpack -G DEB` makes a
# package with the expected contents and dependencies, and the binary unpacked from that
# package starts, offscreen and in a real X window, with its caption, class and icon.
#   check_package.sh BUILD_DIR PACKAGING_BUILD_DIR APP_ID VERSION
set -euo pipefail
build=$1
generated=$2
id=$3
version=$4
caption="ДЕЛИТЕЛЬ ДРОБЕЙ!"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package check failed: $*" >&2; exit 1; }
step() { echo "-- $*"; }

step "desktop entry and metainfo validate"
desktop-file-validate "$generated/$id.desktop" || fail "desktop entry"
# AppStream 1.0 (Debian 13) warns of a missing homepage, a tag 0.16 (Debian 12) does not know
# (and refuses to be told of). Kvotla has no home on the web yet, and an address made up to
# quiet the validator would send users nowhere: that one warning is taken as the hint it is,
# as AppStream allows for a component without a homepage (the metainfo says what to add once
# there is one); any other warning still fails. Lintian's own AppStream check runs the
# validator without that allowance, so there this validation stands in for it.
appstream_hints=() lintian_hints=()
case $(appstreamcli --version) in
  *"version: 0."*) ;;
  *) appstream_hints=(--override=url-homepage-missing=info)
     lintian_hints=(--suppress-tags appstream-metadata-validation-failed) ;;
esac
appstreamcli validate --no-net "${appstream_hints[@]}" "$generated/$id.metainfo.xml" || fail "metainfo"

step "the package builds"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(find "$work/out" -maxdepth 1 -name '*.deb' | head -n 1)
[ -n "$deb" ] || fail "no .deb was made"
echo "   $(basename "$deb")"

step "lintian finds nothing, pedantic tags included"
lintian_status=0
lintian --pedantic --info --display-experimental --fail-on error,warning,info,pedantic "${lintian_hints[@]}" "$deb" \
  >"$work/lintian.log" 2>&1 || lintian_status=$?
grep -v 'running with root privileges' "$work/lintian.log" >"$work/lintian.tags" || true
cat "$work/lintian.tags"
[ "$lintian_status" -eq 0 ] && [ ! -s "$work/lintian.tags" ] || fail "lintian"

step "it holds the program, its desktop files, man page, copyright and changelog"
dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents"
for file in ./usr/bin/kvotla \
            ./usr/share/applications/$id.desktop \
            ./usr/share/icons/hicolor/scalable/apps/$id.svg \
            ./usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256}/apps/$id.png \
            ./usr/share/metainfo/$id.metainfo.xml \
            ./usr/share/man/man1/kvotla.1.gz \
            ./usr/share/doc/kvotla/copyright \
            ./usr/share/doc/kvotla/changelog.gz; do
  grep -qxF "$file" "$work/contents" || fail "$file is missing from the package"
done
if grep -qE '\.(a|h|cpp)$|/include/|_test|bench' "$work/contents"; then
  fail "the package carries build or test files: $(grep -E '\.(a|h|cpp)$|/include/|_test|bench' "$work/contents" | head -3)"
fi

step "its fields and dependencies are filled in"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 qt6-wayland qt6-translations-l10n; do
  [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
# The window's icon is PNG and the X11 platform is in libqt6gui6: neither needs these.
for needless in libqt6svg6 qt6-qpa-plugins; do
  [[ $depends != *"$needless"* ]] || fail "Depends names $needless, which nothing needs: $depends"
done
[ "$(dpkg-deb -f "$deb" Section)" = math ] || fail "Section"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "Maintainer"
[ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "Description"

dpkg -x "$deb" "$work/root"
program="$work/root/usr/bin/kvotla"

step "the packaged binary is hardened"
# PIE, stack protector, full RELRO and immediate binding must all be there. Fortify is built
# in, but the checker says "no" when the compiler has proven every call safe and left no
# _chk call to find. Control-flow protection is not among Debian 12's build flags, and though
# Debian 13's have it, no program linked there is marked with it: its C library's start files
# (Scrt1.o, crti.o, crtn.o) are not, and the linker marks a program only if every part is.
# Debian 13's checker also asks for branch protection, which is AArch64's (BTI and PAC), and
# which Debian 12's does not know of.
hardening_skips=(--nofortify --nocfprotection)
if grep -q nobranchprotection "$(command -v hardening-check)"; then
  hardening_skips+=(--nobranchprotection)
fi
hardening-check "${hardening_skips[@]}" "$program" || fail "hardening"

step "the PNG icons resolve in the hicolor theme with SVG out of reach"
cp -r "$work/root/usr/share/icons" "$work/icons"
rm -r "$work/icons/hicolor/scalable"
cp /usr/share/icons/hicolor/index.theme "$work/icons/hicolor/"
/usr/bin/python3 - "$work/icons" "$id" <<'PY' || fail "icon lookup"
import sys
import gi
gi.require_version("Gtk", "3.0")
from gi.repository import Gtk
theme = Gtk.IconTheme.new()
theme.set_search_path([sys.argv[1]])
theme.set_custom_theme("hicolor")
for size in (16, 48, 256):
    info = theme.lookup_icon(sys.argv[2], size, Gtk.IconLookupFlags.NO_SVG)
    found = info.get_filename() if info else None
    print(f"   {size}: {found}")
    if not found or not found.endswith(f"/{size}x{size}/apps/{sys.argv[2]}.png"):
        sys.exit(1)
PY

step "the man page reads without warnings"
warnings=$(man --warnings -l "$work/root/usr/share/man/man1/kvotla.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man page: $warnings"

step "--help and --version answer and open no window"
set +e
help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --help 2>&1); help_status=$?
shown=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --version 2>&1); version_status=$?
set -e
[ "$help_status" -eq 0 ] && [[ $help == "Usage: kvotla"* ]] && [[ $help == *--version* ]] || fail "--help: $help"
[ "$version_status" -eq 0 ] && [ "$shown" = "kvotla $version" ] || fail "--version: $shown"

step "the unpacked program starts offscreen and keeps running"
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
  # Every rendered size, for whichever the desktop picks (xprop reads only part unless told).
  sizes=$(xprop -len 100000000 -id "$window" _NET_WM_ICON | sed -n 's/.*Icon (\([0-9]*\) x [0-9]*).*/\1/p' | sort -n | xargs)
  if [ "$sizes" = "16 24 32 48 64 128 256" ]; then status=0; else echo "   the window's icon sizes are '$sizes'"; fi
  [[ $line == *"314x130"* ]] || { echo "   the window is not 314x130"; status=1; }
else
  echo "   no window with that caption and class appeared"
  xwininfo -root -tree | grep -i kvotla
fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit $status
INNER
# The tests' own X server (testing/desktop/xvfb.sh), ended and waited for before the check goes on.
bash "$(dirname "$0")/../testing/desktop/xvfb.sh" 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(tail -3 "$work/xvfb.log")"
x11_status=0
DISPLAY=":$(cat "$work/display")" env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY LANG=C.UTF-8 bash "$work/x11.sh" "$program" "$caption" ||
  x11_status=$?
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null || true
[ "$x11_status" -eq 0 ] || fail "the window under X"

echo "package checks passed"
