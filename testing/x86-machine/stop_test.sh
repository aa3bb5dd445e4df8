#!/usr/bin/env bash
# `machine.sh stop` with KVOTLA_X86_OWNER ends the machines started with that owner and no
# other: three stand-in machines in a machine folder of the test's own (each a process that
# ends once its run folder is told to stop, as the machine's agent does), started by two
# owners and by nobody named; stopping the first owner's leaves the other two running.
#   stop_test.sh
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../process_group.sh"
export KVOTLA_X86_MACHINE
KVOTLA_X86_MACHINE=$(mktemp -d)
# The caller's own (the test command names itself an owner) are not this test's.
unset KVOTLA_X86_OWNER KVOTLA_X86_INSTANCE
pids=()
trap 'for pid in "${pids[@]}"; do end_group "$pid"; done; rm -rf "$KVOTLA_X86_MACHINE"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

# A stand-in machine: run folder NAME, started by OWNER, a process group of its own as QEMU is.
stand_in() {
  local run=$KVOTLA_X86_MACHINE/$1 pid
  mkdir -p "$run"
  printf '%s\n' "$2" >"$run/owner"
  in_group pid bash -c 'until [ -e "$1/stop" ]; do sleep 0.05; done' _ "$run"
  pids+=("$pid")
  echo "$pid" >"$run/qemu.pid"
  : >"$run/ready"
}
alive() { group_alive "$(cat "$KVOTLA_X86_MACHINE/$1/qemu.pid")"; }

stand_in run "someone else's command"
stand_in run-keyboard_soak "the test command"
stand_in run-display_test ""
KVOTLA_X86_OWNER="the test command" bash "$here/machine.sh" stop || fail "stop failed"
alive run-keyboard_soak && fail "the owner's own machine is still running"
alive run || fail "the machine another command started was stopped"
alive run-display_test || fail "a machine started by no named owner was stopped"
# Without an owner, stop ends them all, as before.
bash "$here/machine.sh" stop || fail "stop failed"
alive run && fail "stop without an owner left a machine running"
alive run-display_test && fail "stop without an owner left a machine running"
echo "stop ended its owner's machine alone"
