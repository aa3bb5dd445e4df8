// A browser is many processes: MiniBrowser's web and network processes, Chromium's renderers,
// zygote and GPU process, Firefox's content processes. Ending the one a test started leaves the
// others running a while longer, still writing into the profile (a shader cache, a cookie
// store) that the test is about to remove. So every browser runs as a process group of its own,
// and a test ends the whole group, and waits until none of it is left, before its files go.
// The Node twin of ../process_group.sh, by the same rule.
//
//   const child = spawnGroup(command, args, options);  // spawn()'s child, leader of its group
//   await endGroup(child.pid);                          // SIGTERM to all of it, then waits
//   const groups = await groupsStartedBy(() => library.launch(...)); // a driver that spawns
//                                                       // the browser itself (detached: a group)
//
// A member that has ended but is not yet reaped (a zombie: this machine's first process does
// not always reap orphans) counts as ended: it writes nothing more.
'use strict';
const { spawn } = require('node:child_process');
const fs = require('node:fs');

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// [{pid, ppid, pgid, state, name}] of every process now running.
function processes() {
  const found = [];
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
    } catch (error) {
      continue; // ended while we looked
    }
    // "pid (name) state ppid pgrp ...": the name may hold spaces and parentheses.
    const close = stat.lastIndexOf(')');
    const [state, ppid, pgid] = stat.slice(close + 2).split(' ');
    found.push({ pid: Number(entry), ppid: Number(ppid), pgid: Number(pgid), state, name: stat.slice(stat.indexOf('(') + 1, close) });
  }
  return found;
}

const livingMembers = pgid => processes().filter(p => p.pgid === pgid && p.state !== 'Z');

// Groups started and not yet ended: killed outright if this process ends first (a failed
// assertion, a test's time out), so that no browser outlives its test.
const started = new Set();
let exitHooked = false;
function remember(pgid) {
  started.add(pgid);
  if (exitHooked) return;
  exitHooked = true;
  process.on('exit', () => started.forEach(group => signal(-group, 'SIGKILL')));
  for (const name of ['SIGTERM', 'SIGINT', 'SIGHUP'])
    process.once(name, () => process.exit(128 + require('node:os').constants.signals[name]));
}

function spawnGroup(command, args, options = {}) {
  const child = spawn(command, args, { ...options, detached: true });
  if (child.pid) remember(child.pid);
  return child;
}

// A negative pid is the whole group.
function signal(pid, name) {
  try {
    process.kill(pid, name);
  } catch (error) {
    if (error.code !== 'ESRCH' && error.code !== 'EPERM') throw error;
  }
}

// Ends every process of the group: each is asked to quit (SIGTERM); whatever is left after ms
// is killed. Resolves once none is left; throws, naming them, when even SIGKILL leaves one (a
// process stuck in the kernel).
async function endGroup(pgid, ms = 10000) {
  if (!pgid) return;
  started.delete(pgid);
  for (const [name, wait] of [['SIGTERM', ms], ['SIGKILL', 10000]]) {
    signal(-pgid, name);
    const deadline = Date.now() + wait;
    while (livingMembers(pgid).length && Date.now() < deadline) await sleep(20);
    if (!livingMembers(pgid).length) return;
  }
  const left = livingMembers(pgid).map(p => `${p.pid} ${p.name} (${p.state})`).join(', ');
  throw new Error(`processes of group ${pgid} still running after SIGKILL: ${left}`);
}

// The process groups of the children this process gained while start() ran: the browser a
// driver library launched as a group of its own.
async function groupsStartedBy(start) {
  const mine = () => new Set(processes().filter(p => p.ppid === process.pid).map(p => p.pid));
  const before = mine();
  const result = await start();
  const groups = [...new Set(processes().filter(p => p.ppid === process.pid && !before.has(p.pid)).map(p => p.pgid))]
    .filter(pgid => pgid !== process.pid && pgid !== getpgid());
  groups.forEach(remember);
  return { result, groups };
}

// This process's own group, which is never a browser's.
function getpgid() {
  const own = processes().find(p => p.pid === process.pid);
  return own ? own.pgid : process.pid;
}

module.exports = { spawnGroup, endGroup, groupsStartedBy, livingMembers };
