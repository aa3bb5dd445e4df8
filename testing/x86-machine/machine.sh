#!/usr/bin/env bash
# The 32-bit x86 machine: a 32-bit Debian 12 with Debian's 32-bit Wine under QEMU's system
# emulator, for a machine whose kernel runs no 32-bit code (make.sh makes it).
#   machine.sh run COMMAND [ARGUMENTS...]
#       runs a command of the 32-bit Debian there (/usr/lib/wine/wine, .../wineserver, ...) and
#       ends with its status: in the caller's folder, with the caller's environment and user,
#       its output passed back as it comes. The host's folders are there at the same paths
#       (all but the system's own: /usr, /etc, /var, ...). With DISPLAY set to a local X display
#       (:N), its windows go there, beside the caller's own programs; that display is the only
#       one of the host's that the command reaches, for as long as it runs.
#       Starts the machine (and makes it, the first time) if it is not running.
#   machine.sh make
#       makes the machine (make.sh) and the caller's Wine prefix template (below) where they
#       are missing, damaged or out of date
#   machine.sh start | running
#       starts the machine, or says whether it runs. It ends by itself after 5 minutes with
#       nothing to run.
#   machine.sh stop
#       ends every machine that runs from machine_dir, and waits until they have ended; with
#       KVOTLA_X86_INSTANCE set only that one, with KVOTLA_X86_OWNER set only those started
#       with the same KVOTLA_X86_OWNER (the test command ends its own machines, not one that
#       another command is running a program in)
#   machine.sh template
#       prints the folder of the caller's Wine prefix template, made once: a prefix that the
#       machine's Wine made with `wineboot --init`, to copy where a new prefix is wanted (Wine
#       takes some minutes to make one under emulation, a copy a second)
# The machine is kept in machine_dir (common.sh). With KVOTLA_X86_INSTANCE=NAME a machine of
# its own runs from it, beside the usual one, for work that should not share an emulated
# processor (the keyboard soak beside the other tests); each runs one at a time.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/common.sh"
. "$here/../process_group.sh"
instance=${KVOTLA_X86_INSTANCE:-}
[[ $instance =~ ^[A-Za-z0-9_-]*$ ]] || { echo "KVOTLA_X86_INSTANCE is a name of letters, digits, '_' and '-': not '$instance'" >&2; exit 2; }
run=$machine_dir/run${instance:+-$instance}
idle_seconds=300
# How many commands with a display can run in one machine at a time: each has a slot, a port
# of the guest's 10.0.2.100 that reaches its caller's display alone while it runs.
display_slots=16

usage() { sed -n '2,25s/^# \{0,1\}//p' "$0" >&2; exit 2; }

# Polled twenty times a second while a command runs: neither starts a process (`sleep` and `cat`
# there took a fifth of a host processor for each command, from the machines).
exec {nap_fd}<> <(:)
nap() { read -r -t "$1" -u "$nap_fd"; }
qemu_alive() {
  local pid=""
  read -r pid 2>/dev/null <"$run/qemu.pid"
  [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null
}

# What the machine's kernel said last (an oops with its registers, who ran and where, is about
# forty lines), and the whole of it kept, since the machine's next start begins a new one.
console_tail() {
  tail -n 40 "$run/console.log" 2>/dev/null | sed 's/^/   console: /' >&2
  cp -f "$run/console.log" "$machine_dir/console-ended.log" 2>/dev/null &&
    echo "   (the machine's whole console: $machine_dir/console-ended.log)" >&2
}

# The host's folders the machine sees: every folder at the top but the system's own.
shares() {
  local entry name
  for entry in /*/; do
    name=$(basename "$entry")
    case $name in
      bin|boot|dev|etc|lib|lib32|lib64|libx32|lost+found|proc|run|sbin|sys|usr|var|snap) ;;
      *) [ -L "/$name" ] || echo "$name" ;;
    esac
  done
}

# Two machines starting together check (or make) what they boot from one at a time. A machine
# made anew replaces the files: one running meanwhile keeps the ones it opened.
make_machine() {
  mkdir -p "$machine_dir"
  (flock 7 && bash "$here/make.sh" "$machine_dir") 7>"$machine_dir/make.lock"
}

start_machine() {
  mkdir -p "$machine_dir"
  exec 9>"$run.lock"
  flock 9
  if qemu_alive && [ -e "$run/ready" ]; then
    exec 9>&-
    return 0
  fi
  # A machine that is retiring, or was left behind, ends before another starts.
  stop_machine
  make_machine >&2 || { echo "the 32-bit machine could not be made" >&2; exit 125; }
  rm -rf "$run"
  mkdir -p "$run/jobs"
  printf '%s\n' "${KVOTLA_X86_OWNER:-}" >"$run/owner"
  # SMAP off: QEMU 7.2 emulates a 32-bit IRET to user mode with supervisor reads of the user's
  # stack, which SMAP forbids; the kernel then faults on Wine's return from a signal.
  # One processor: Wine's programs wait on their server at every step, and a wake-up across two
  # emulated processors costs more than it gains (the soak's event 0.18 s against 0.24 s).
  # 896 MiB, all of it the 686 kernel's low memory, which it keeps mapped: past that it is high
  # memory, which the kernel maps page by page each time it touches one (every page it zeroes,
  # copies or reads a file into), and the emulated processor pays for every mapping. The same
  # 300 events of the soak took 108 and 111 s with 768 and 896 MiB, 121 and 133 s with 2048.
  # The tests use little of it: the window's tests beside the console tests left 560 MB free.
  local qemu=(qemu-system-i386 -machine pc -accel tcg,thread=multi -cpu max,-smap -smp 1 -m 896
              -nodefaults -no-user-config -display none -no-reboot -rtc base=utc
              -serial "file:$run/console.log"
              -kernel "$machine_dir/vmlinuz" -initrd "$machine_dir/initrd.img"
              -drive "file=$machine_dir/root.img,if=virtio,format=raw,readonly=on")
  local share names=() forwards="" display
  for share in $(shares); do
    qemu+=(-virtfs "local,path=/$share,mount_tag=$share,security_model=none,multidevs=remap")
    names+=("$share")
  done
  # Each display slot a forwarded port: the guest's 10.0.2.100:K reaches what the host's
  # $run/displays/K names (the socket of the display of the command that holds slot K), through
  # socat, which QEMU starts for each connection; a slot that no command holds reaches nothing.
  # Nothing else gets out.
  mkdir -p "$run/displays"
  for display in $(seq 0 $((display_slots - 1))); do
    forwards+=",guestfwd=tcp:10.0.2.100:$((6000 + display))-cmd:socat -lf /dev/null STDIO UNIX-CONNECT:$run/displays/$display"
  done
  qemu+=(-virtfs "local,path=$run,mount_tag=kvotla-run,security_model=none")
  qemu+=(-netdev "user,id=net,restrict=on$forwards" -device virtio-net-pci,netdev=net)
  qemu+=(-append "console=ttyS0 quiet panic=-1 kvotla.run=$run kvotla.idle=$idle_seconds kvotla.shares=$(IFS=,; echo "${names[*]}")")
  # A session of its own, nothing of the caller's held open (not the lock, not ctest's pipes):
  # the machine outlives the command that started it.
  setsid "${qemu[@]}" </dev/null >"$run/qemu.log" 2>&1 9>&- {nap_fd}>&- &
  echo $! >"$run/qemu.pid"
  local waited=0
  until [ -e "$run/ready" ]; do
    if ! qemu_alive; then
      echo "the 32-bit machine did not start: $(tail -3 "$run/qemu.log")" >&2
      console_tail
      exit 125
    fi
    if [ $waited -ge 3000 ]; then
      echo "the 32-bit machine did not start within 300 s" >&2
      console_tail
      stop_machine
      exit 125
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  exec 9>&-
}

stop_machine() {
  qemu_alive || return 0
  local pid
  pid=$(cat "$run/qemu.pid")
  # Asked first to shut its Debian down, as a machine is; then ended as any group is.
  : >"$run/stop"
  for _ in $(seq 300); do group_alive "$pid" || return 0; sleep 0.1; done
  end_group "$pid"
}

# A job's folder leaves the jobs folder whole before it is removed.
take_back() {
  local gone
  gone=$(mktemp -u "$run/done.XXXXXX")
  mv "$1" "$gone" 2>/dev/null && rm -rf "$gone"
}

# Gives the job a free display slot, the socket of its display behind it, and prints the slot.
# A slot is taken by making its claim folder (which only one can), and is free again once its
# job has left the jobs folder, or once the caller that took it has ended without giving it back.
take_display_slot() {
  local job=$1 socket=$2 slot claim owner
  for slot in $(seq 0 $((display_slots - 1))); do
    claim=$run/displays/$slot.claim
    if ! mkdir "$claim" 2>/dev/null; then
      owner=$(cat "$claim/owner" 2>/dev/null) || continue
      kill -0 "$owner" 2>/dev/null && continue
      # A claim left by a caller that is gone: moved aside by one of those who find it (the
      # link behind the slot is the next holder's to set).
      mv "$claim" "$claim.stale.$$" 2>/dev/null || continue
      rm -rf "$claim.stale.$$"
      mkdir "$claim" 2>/dev/null || continue
    fi
    echo "$$" >"$claim/owner"
    ln -sfn "$socket" "$run/displays/$slot"
    echo "$slot" >"$job/display-slot"
    echo "$slot"
    return 0
  done
  echo "the 32-bit machine has no display slot free: $display_slots commands with a display run in it already" >&2
  return 1
}

give_back_display_slot() {
  local slot
  slot=$(cat "$1/display-slot" 2>/dev/null) || return 0
  rm -f "$run/displays/$slot"
  rm -rf "$run/displays/$slot.claim"
}

# Hands the command to the machine as a job folder; prints the folder once the machine is sure
# to run it, or nothing when it was retiring meanwhile (then it has been taken back).
hand_over() {
  local job display name value slot
  job=$(mktemp -d "$run/jobs/.new.XXXXXX")
  printf '%s\0' "$@" >"$job/argv"
  pwd >"$job/cwd"
  : >"$job/out"
  : >"$job/err"
  # The caller's environment but what belongs to this machine's own system.
  while IFS= read -r -d '' entry; do
    name=${entry%%=*} value=${entry#*=}
    case $name in
      PATH|LD_LIBRARY_PATH|LD_PRELOAD|BASH_FUNC_*|_|SHLVL|OLDPWD|PWD) continue ;;
      DISPLAY)
        display=${value#:}
        display=${display%%.*}
        if [[ $value =~ ^:[0-9]+(\.[0-9]+)?$ ]] && [ -S "/tmp/.X11-unix/X$display" ]; then
          slot=$(take_display_slot "$job" "/tmp/.X11-unix/X$display") || { rm -rf "$job"; exit 125; }
          entry="DISPLAY=10.0.2.100:$slot${value#:$display}"
        else
          echo "the 32-bit machine reaches a local X display (:N, with its socket in /tmp/.X11-unix), not '$value'" >&2
          rm -rf "$job"
          exit 125
        fi ;;
    esac
    printf '%s\0' "$entry"
  done < <(env -0) >"$job/env"
  name=$run/jobs/$(basename "$job" | sed 's/^\.new\.//')
  mv "$job" "$name"
  if [ -e "$run/ready" ]; then
    echo "$name"
  else
    give_back_display_slot "$name"
    take_back "$name"
  fi
}

run_command() {
  [ $# -gt 0 ] || usage
  local job="" status
  while [ -z "$job" ]; do
    start_machine
    job=$(hand_over "$@") || exit 125
    # Retiring: it ends, and another starts.
    [ -n "$job" ] || { while qemu_alive && [ ! -e "$run/ready" ]; do sleep 0.1; done; }
  done
  trap ': >"$job/cancel"; for _ in $(seq 100); do [ -e "$job/status" ] && break; sleep 0.1; done; give_back_display_slot "$job"; take_back "$job"; exit 143' INT TERM
  # Its output as it comes: each tail reads to the end once the waiter has ended.
  ( until [ -e "$job/status" ] || ! qemu_alive; do nap 0.05; done ) &
  local waiter=$!
  tail -c +1 -f --pid=$waiter "$job/out" &
  local out_tail=$!
  tail -c +1 -f --pid=$waiter "$job/err" >&2 &
  local err_tail=$!
  wait $waiter
  wait $out_tail $err_tail
  if [ -e "$job/status" ]; then
    status=$(cat "$job/status")
  else
    echo "the 32-bit machine ended while $1 ran" >&2
    console_tail
    status=125
  fi
  give_back_display_slot "$job"
  take_back "$job"
  exit "$status"
}

# The template is made by the Wine of the machine it belongs to: a new machine makes it anew.
prefix_template() {
  local template=$machine_dir/prefixes/$(id -u)
  if [ "$(cat "$template.recipe" 2>/dev/null)" != "$(cat "$machine_dir/recipe" 2>/dev/null)" ] ||
     [ ! -f "$template/system.reg" ]; then
    mkdir -p "$machine_dir/prefixes"
    exec 8>"$template.lock"
    flock 8
    start_machine
    if [ "$(cat "$template.recipe" 2>/dev/null)" != "$(cat "$machine_dir/recipe")" ] || [ ! -f "$template/system.reg" ]; then
      echo "Making the 32-bit Wine's prefix template in $template (a few minutes, once)." >&2
      rm -rf "$template" "$template.new" "$template.recipe"
      # Made is what wineboot leaves once its server has ended: its status says less. But a
      # machine that ended meanwhile (125) leaves a prefix cut short, with files of no bytes in
      # it, that would pass for made.
      (export WINEPREFIX=$template.new WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
       unset DISPLAY
       bash "$0" run /usr/lib/wine/wine wineboot --init >"$machine_dir/prefixes/wineboot.log" 2>&1
       [ $? -ne 125 ] || exit 125
       bash "$0" run /usr/lib/wine/wineserver -w 2>>"$machine_dir/prefixes/wineboot.log"
       [ $? -ne 125 ] || exit 125) &&
      [ -f "$template.new/system.reg" ] && [ -d "$template.new/drive_c/windows/system32" ] ||
        { echo "the 32-bit Wine could not make a prefix: $(tail -3 "$machine_dir/prefixes/wineboot.log")" >&2; exit 125; }
      mv "$template.new" "$template"
      cp "$machine_dir/recipe" "$template.recipe"
    fi
    exec 8>&-
  fi
  echo "$template"
}

case ${1:-} in
  make) make_machine && prefix_template >/dev/null ;;
  template) prefix_template ;;
  running) qemu_alive && [ -e "$run/ready" ] ;;
  run) shift; [ "${1:-}" = -- ] && shift; run_command "$@" ;;
  start) start_machine ;;
  stop)
    [ -d "$machine_dir" ] || exit 0
    runs=("$machine_dir"/run "$machine_dir"/run-*)
    [ -z "$instance" ] || runs=("$run")
    for run in "${runs[@]}"; do
      [ -d "$run" ] || continue
      [ -z "${KVOTLA_X86_OWNER:-}" ] || [ "$(cat "$run/owner" 2>/dev/null)" = "$KVOTLA_X86_OWNER" ] || continue
      (flock 9 && stop_machine) 9>"$run.lock"
    done ;;
  *) usage ;;
esac
