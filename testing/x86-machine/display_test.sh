#!/usr/bin/env bash
# The 32-bit machine keeps a command to its caller's X display: with two X servers of the host
# running, a command run in the machine with DISPLAY set to one of them is answered by that one
# through its own port, and by no X server through any other port the machine forwards (the
# other server among them, and any other display of the host's).
#   display_test.sh
# Runs in a machine of its own (KVOTLA_X86_INSTANCE), so that no other command's display is
# forwarded meanwhile.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../process_group.sh"
export KVOTLA_X86_INSTANCE=display_test
servers=() files=()
stop() {
  local pid
  for pid in "${servers[@]}"; do end_group "$pid"; done
  rm -f "${files[@]}"
  bash "$here/machine.sh" stop
}
trap stop EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

# An X server of the host's, on a display of its choosing: its number in $started.
start_xvfb() {
  local file server
  file=$(mktemp)
  files+=("$file")
  in_group server bash "$here/../desktop/xvfb.sh" 3>"$file" >/dev/null 2>&1
  servers+=("$server")
  for _ in $(seq 100); do [ -s "$file" ] && break; sleep 0.1; done
  [ -s "$file" ] || fail "Xvfb did not start"
  started=$(cat "$file")
}
start_xvfb
first=$started
start_xvfb
second=$started

# In the machine: for each forwarded port, the first byte of the answer to an X connection
# set-up (an X server says 1, took it; 0, refused; 2, wants more), or "none".
probe='
for port in $(seq 6000 6015); do
  answer=none
  if exec 3<>"/dev/tcp/10.0.2.100/$port"; then
    printf "l\0\013\0\0\0\0\0\0\0\0\0" >&3
    byte=$(timeout 10 head -c 1 <&3 | od -An -tu1 | tr -d " ")
    [ -n "$byte" ] && answer=$byte
    exec 3>&-
  fi 2>/dev/null
  echo "$((port - 6000)) $answer"
done
echo "own ${DISPLAY#10.0.2.100:}"'

for display in "$first" "$second"; do
  answers=$(DISPLAY=:$display bash "$here/machine.sh" run bash -c "$probe") || fail "the machine could not run the probe: $answers"
  own=$(sed -n 's/^own \([0-9]*\).*/\1/p' <<<"$answers")
  [ -n "$own" ] || fail "the command in the machine had no display: $answers"
  answered=$(awk '$1 != "own" && $2 ~ /^[012]$/ {print $1 ":" $2}' <<<"$answers" | tr '\n' ' ')
  [ "$answered" = "$own:1 " ] ||
    fail "with DISPLAY=:$display (port $own in the machine) the X servers that answered were [$answered], where only port $own should (the host runs :$first and :$second)"
  echo "   DISPLAY=:$display: its own port $own answered, no other of the $(grep -c '^[0-9]' <<<"$answers") ports reached an X server"
done
