#!/bin/bash
# The 32-bit machine's agent, its first process: runs the commands the host hands it, and
# powers the machine off when it is asked to or has had nothing to do for kvotla.idle seconds.
#
# The host hands a command over as a folder in $run/jobs (a host folder, seen here at the same
# path), whole once it appears there under its own name:
#   argv, env   the command and its environment, each string ended by a NUL
#   cwd         the folder it runs in
#   out, err    where its output goes; the host reads them as they grow
# The command runs as the folder's owner (known by the name in its USER), in a session of its
# own, with a TMPDIR of the machine's; its status lands in
# `status` once it has ended. A `cancel` file ends its session.
# Idle, the agent renames `ready` to `retiring` before it looks for work one last time: a host
# that hands over a command and then still finds `ready` knows it will be run.
set -u
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
parameter() { sed -n "s/.*kvotla\.$1=\([^ ]*\).*/\1/p" /proc/cmdline; }
run=$(parameter run)
idle_limit=$(parameter idle)
jobs=$run/jobs

mount -t tmpfs -o mode=755 run /run
mkdir -p /dev/pts /dev/shm
mount -t devpts devpts /dev/pts
mount -t tmpfs -o mode=1777 shm /dev/shm
hostname kvotla-x86
# The network is QEMU's alone: the one address it forwards is the host's X displays.
busybox ip link set lo up
busybox ip addr add 10.0.2.15/24 dev eth0
busybox ip link set eth0 up

# A pause that starts no process: the loop below looks for work ten times a second, and
# starting `sleep` costs about 40 ms of the one emulated processor each time (a third of it
# taken from the programs it runs). A read that waits on a pipe nobody writes to is the pause.
mkfifo /run/nap
exec {nap_fd}<>/run/nap
nap() { read -r -t "$1" -u "$nap_fd"; }

declare -A running=() seen=()
# Each user is known here by the name the host gave, and has a TMPDIR of the machine's own, in
# memory: Debian's Wine makes its server's socket in a new folder there, and a socket on a
# host's folder connects nowhere.
new_user() {
  local uid=$1 gid=$2 name=$3 folder=/tmp/.wine-$1
  mountpoint -q "$folder" && return 0
  [ "$uid" = 0 ] || echo "$name:x:$uid:$gid::/tmp:/bin/sh" >>/etc/passwd
  mkdir -p "$folder"
  mount -t tmpfs -o "mode=700,uid=$uid,gid=$gid" wine "$folder"
}

start_job() {
  local job=$1 uid gid cwd argv environment
  uid=$(stat -c %u "$job") gid=$(stat -c %g "$job")
  mapfile -d '' argv <"$job/argv"
  mapfile -d '' environment <"$job/env"
  local user=user$uid entry
  for entry in "${environment[@]}"; do [[ $entry == USER=?* ]] && user=${entry#USER=}; done
  new_user "$uid" "$gid" "$user"
  # What the host changed since: a program built anew at the same path is read anew.
  echo 2 >/proc/sys/vm/drop_caches
  cwd=$(cat "$job/cwd")
  (
    cd "$cwd" 2>/dev/null || cd /
    setsid env -i "${environment[@]}" TMPDIR="/tmp/.wine-$uid" setpriv --reuid="$uid" --regid="$gid" --clear-groups -- "${argv[@]}" \
      </dev/null >>"$job/out" 2>>"$job/err" &
    echo $! >"/run/$(basename "$job").session"
    wait $!
    status=$?
    # What it wrote into the host's folders is there before the host hears it has ended.
    sync
    echo $status >"$job/status.new"
    mv "$job/status.new" "$job/status"
  ) &
  running[$job]=$!
}

look_for_jobs() {
  local job found=1
  for job in "$jobs"/*; do
    [ -d "$job" ] && [ -z "${seen[$job]:-}" ] || continue
    seen[$job]=1
    start_job "$job"
    found=0
  done
  return $found
}

echo ready >"$run/ready"
idle_since=$SECONDS
while [ ! -e "$run/stop" ]; do
  look_for_jobs
  for job in "${!running[@]}"; do
    if ! kill -0 "${running[$job]}" 2>/dev/null; then
      wait "${running[$job]}"
      unset "running[$job]"
      rm -f "/run/$(basename "$job").session"
      idle_since=$SECONDS
    elif [ -e "$job/cancel" ] && [ -e "/run/$(basename "$job").session" ]; then
      kill -TERM -- "-$(cat "/run/$(basename "$job").session")" 2>/dev/null
    fi
  done
  if [ ${#running[@]} -eq 0 ] && [ $((SECONDS - idle_since)) -ge "$idle_limit" ]; then
    mv "$run/ready" "$run/retiring"
    look_for_jobs || break
    mv "$run/retiring" "$run/ready"
  fi
  nap 0.1
done
for job in "${!running[@]}"; do
  [ -e "/run/$(basename "$job").session" ] && kill -KILL -- "-$(cat "/run/$(basename "$job").session")" 2>/dev/null
done
sync
echo o >/proc/sysrq-trigger
sleep 10
