#!/usr/bin/env bash
# process_group.sh keeps its rule: end_group ends every process of a group, a shell leader that
# waits for its command among them, at once; and a group outlives no shell that started it, a
# script killed before it could end its groups included.
#   process_group_test.sh
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/process_group.sh"
artifacts=$(mktemp -d)
fail() { echo "FAILED: $*" >&2; exit 1; }
# Every group this test made, ended however it ends.
made=()
trap 'for group in "${made[@]}"; do kill -KILL -- "-$group" 2>/dev/null; done; rm -rf "$artifacts"' EXIT

# A shell that waits for its command, and the command: ended together, in well under the 10 s
# a SIGTERM to the leader alone would have taken to turn into a SIGKILL.
in_group group bash -c 'sleep 300; echo never'
made+=("$group")
for _ in $(seq 100); do [ "$(ps -eo pgid= | grep -cx " *$group")" -ge 2 ] && break; sleep 0.02; done
[ "$(ps -eo pgid= | grep -cx " *$group")" -ge 2 ] || fail "the group never ran its command"
started=$SECONDS
end_group "$group" || fail "end_group left processes of the group running"
group_alive "$group" && fail "the group is still alive after end_group"
[ $((SECONDS - started)) -lt 5 ] || fail "a shell leader and its command took $((SECONDS - started)) s to end"
echo "a shell leader waiting for its command ends with it at once"

# A script that starts a group and is killed before it ends it: the group goes too, whether it
# was killed while the group ran its command or while the group was still starting (there, a
# setpriv that takes its time, as one does on a busy machine, keeps the start open long enough).
killed_script() {
  local when=$1 script orphan
  rm -f "$artifacts/group"
  bash -c '. "$1"; in_group group sleep 300; echo "$group" >"$2"; sleep 300' _ "$here/process_group.sh" "$artifacts/group" &
  script=$!
  for _ in $(seq 100); do [ -s "$artifacts/group" ] && break; sleep 0.02; done
  [ -s "$artifacts/group" ] || fail "the script did not start its group"
  orphan=$(cat "$artifacts/group")
  made+=("$orphan")
  if [ "$when" = running ]; then
    for _ in $(seq 100); do [ "$(cat "/proc/$orphan/comm" 2>/dev/null)" = sleep ] && break; sleep 0.02; done
    [ "$(cat "/proc/$orphan/comm" 2>/dev/null)" = sleep ] || fail "the script's group never ran its command"
  fi
  kill -KILL "$script"
  wait "$script" 2>/dev/null
  for _ in $(seq 100); do group_alive "$orphan" || break; sleep 0.05; done
  group_alive "$orphan" && fail "a group outlived the script that started it ($when)"
  echo "a group ends with the script that started it ($when)"
}
killed_script running
mkdir "$artifacts/slow"
printf '#!/bin/sh\nsleep 0.5\nexec %s "$@"\n' "$(command -v setpriv)" >"$artifacts/slow/setpriv"
chmod +x "$artifacts/slow/setpriv"
PATH="$artifacts/slow:$PATH" killed_script starting
