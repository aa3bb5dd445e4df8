#!/usr/bin/env bash
# The README's two commands as a new user runs them, on a plain Debian 12 (or 13) made afresh from
# Debian's archive (testing/debian/plain_root.sh): nothing this machine carries beyond that is
# there to be relied on. In a fresh clone of the commit checked out (HEAD, as committed):
#   1. bash scripts/start.sh, far enough to open the window on an X server of this command's
#      own, which then closes it as a user does (its close button, through the window manager);
#   2. CI=true bash scripts/test.sh [ARGUMENTS...], every test.
# This is what CI runs. It needs root (a root is made, and namespaces), and fails, saying so,
# where it cannot have it. The root is removed at the end (--keep leaves it, and says where).
#
#   bash scripts/new-machine.sh [--keep] [--debian 12|13] [test.sh arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
checkout=$PWD

keep=no suite=bookworm
while [ $# -gt 0 ]; do
  case $1 in
    --keep) keep=yes; shift ;;
    --debian)
      case ${2:-} in
        12) suite=bookworm ;;
        13) suite=trixie ;;
        *) echo "usage: bash scripts/new-machine.sh [--keep] [--debian 12|13] [test.sh arguments...]" >&2; exit 2 ;;
      esac
      shift 2 ;;
    *) break ;;
  esac
done
if [ "$(id -u)" -ne 0 ]; then
  echo "new-machine.sh: a plain Debian root can only be made as root (it runs mmdebstrap and makes namespaces); run it with sudo" >&2
  exit 1
fi
unshare --mount --pid --fork true 2>/dev/null ||
  { echo "new-machine.sh: this machine refuses new mount and process namespaces, so no root can be made here" >&2; exit 1; }
bash scripts/deps.sh new-machine

. testing/debian/plain_root.sh
commit=$(git rev-parse --verify HEAD)
work=$(mktemp -d "${TMPDIR:-/tmp}/kvotla-new-machine.XXXXXX")
root=$work/debian
artifacts=$work/artifacts
finish() {
  local status=$?
  stop_x 2>/dev/null || true
  if [ "$keep" = yes ]; then
    echo "== the root is kept in $root (in_root from testing/debian/plain_root.sh enters it)"
  else
    remove_plain_root "$root" && rm -rf "$work"
  fi
  exit $status
}
trap finish EXIT
elapsed() { printf '%d:%02d' $((SECONDS / 60)) $((SECONDS % 60)); }

echo "== a plain Debian ($suite) in $root, made afresh at $(elapsed)"
make_plain_root "$root" "$suite"
git clone -q --no-local --no-checkout "$checkout" "$root/root/kvotla"
git -C "$root/root/kvotla" checkout -q --detach "$commit"

echo "== the README's first command (bash scripts/start.sh) at $(elapsed)"
. testing/desktop/session.sh
start_x openbox
in_group starter bash -c '. testing/debian/plain_root.sh && in_root "$@"' _ "$root" \
  bash -c 'cd kvotla && exec bash scripts/start.sh' >"$artifacts/start.log" 2>&1
window=""
for _ in $(seq 1200); do # the packages and the build come first: up to 10 minutes
  window=$(xdotool search --onlyvisible --name '^ДЕЛИТЕЛЬ ДРОБЕЙ!$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  group_alive "$starter" || break
  sleep 0.5
done
[ -n "$window" ] || { tail -20 "$artifacts/start.log" >&2; fail "start.sh opened no window"; }
shot start
wmctrl -ic "$window"
wait_gone "$starter"
[ "$ended" = 0 ] || { tail -20 "$artifacts/start.log" >&2; fail "start.sh ended with $ended once its window was closed"; }
stop_x
unset DISPLAY
echo "   its window opened, and closed when asked; start.sh ended with 0"

echo "== the README's test command (CI=true bash scripts/test.sh) at $(elapsed)"
in_root "$root" env CI=true bash -c 'cd kvotla && exec bash scripts/test.sh "$@"' _ "$@"
echo "== a new machine's run passed at $(elapsed)"
