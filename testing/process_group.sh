# Process groups, for every script that starts a program with helpers of its own (a browser, an
# X server and its window manager, a compositor, a screen reader, a test run beside the others)
# and must end all of it (sourced, not run). The shell's twin of browsers/process_group.cjs: the
# same rule, so that a process a test started never outlives it.
#   in_group PIDVAR CMD...  runs CMD in the background as a process group of its own, its pid
#                           (= the group) in PIDVAR; CMD is sent SIGTERM if this shell dies
#                           first (a script killed before it could end its groups leaves none
#                           running, as the Node twin kills its groups as it exits). Call it
#                           from the shell that is to own the group, not from a $(...)
#   group_alive PGID        whether any process of the group is still running (one ended but
#                           not yet reaped, a zombie, is not: it does nothing more)
#   end_group PGID          ends that group and waits until none of it is left: SIGTERM to all
#                           of it, then, what is left after 10 s, the stacks of each kept (in
#                           $artifacts, or the temporary folder) and SIGKILL; fails, naming
#                           them, when even that leaves one (a process stuck in the kernel).
#                           The leader's status is collected where this shell started it.
#   keep_stacks PID FILE    every thread's stack of a running process, into FILE

in_group() {
  local var=$1 shell=$BASHPID
  shift
  # Not interactive, so a background job is no group leader and setsid makes it one in place:
  # its pid is its group's. setpriv, in place too, ties it to this shell's life, but only from
  # the moment it asks: a shell that died before then went unseen (on a busy machine, a script
  # killed just after starting a group left it running). So the command is started only once
  # the tie is made and this shell is still its parent.
  setsid setpriv --pdeathsig TERM -- bash -c '[ "$PPID" = "$1" ] || exit 143; shift; exec "$@"' in_group "$shell" "$@" &
  printf -v "$var" '%s' "$!"
}

group_alive() {
  ps -eo pgid=,stat= | awk -v group="$1" '$1 == group && $2 !~ /^Z/ { found = 1 } END { exit !found }'
}

keep_stacks() {
  gdb -p "$1" -batch -ex "thread apply all bt" >"$2" 2>&1
}

end_group() {
  local group=$1 kept=${artifacts:-${TMPDIR:-/tmp}} member
  [ -n "$group" ] || return 0
  # Every member is asked: a shell that waits for its command takes the signal only once that
  # command ends, and a browser's helpers end as their browser does.
  kill -TERM -- "-$group" 2>/dev/null
  for _ in $(seq 200); do group_alive "$group" || { wait "$group" 2>/dev/null; return 0; }; sleep 0.05; done
  # What each of them was doing, for whoever reads why it did not end.
  for member in $(ps -eo pgid=,pid=,stat= | awk -v group="$group" '$1 == group && $3 !~ /^Z/ {print $2}'); do
    keep_stacks "$member" "$kept/hung-group-$group-$member.txt" &&
      echo "   group $group did not end when asked: the stacks of $member ($(cat "/proc/$member/comm" 2>/dev/null)) are in $kept/hung-group-$group-$member.txt" >&2
  done
  kill -KILL -- "-$group" 2>/dev/null
  for _ in $(seq 200); do group_alive "$group" || { wait "$group" 2>/dev/null; return 0; }; sleep 0.05; done
  echo "   processes of group $group still running after SIGKILL:" \
    "$(ps -eo pgid=,pid=,stat=,comm= | awk -v group="$group" '$1 == group {print $2, $3, $4}' | tr '\n' ' ')" >&2
  return 1
}
