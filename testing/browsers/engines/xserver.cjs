// A private X server (Xvfb) for a browser that needs one, with openbox managing its windows so
// that focus and activation behave as on a desktop, and keys that never repeat by themselves.
// Fails with one line when it cannot start; stop() resolves once nothing of it is left.
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnGroup, endGroup } = require('../process_group.cjs');

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

async function startX() {
  const displayFile = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'kvotla-x-')), 'display');
  const displayFd = fs.openSync(displayFile, 'w');
  let server;
  try {
    // The tests' one way to start an X server (it kept xset's setting and the probes below).
    server = spawnGroup('bash', [path.join(__dirname, '../../desktop/xvfb.sh'), '1280x1024'],
                        { stdio: ['ignore', 'ignore', 'ignore', displayFd] });
  } finally {
    fs.closeSync(displayFd);
  }
  let failed = null;
  server.on('error', error => { failed = error; });
  let display = '';
  for (let i = 0; i < 200 && !failed && server.exitCode === null; ++i) {
    display = fs.readFileSync(displayFile, 'utf8').trim();
    if (display) break;
    await sleep(25);
  }
  fs.rmSync(path.dirname(displayFile), { recursive: true, force: true });
  if (!display) {
    await endGroup(server.pid);
    throw new Error(`cannot start an X server (Xvfb): ${failed ? failed.message : 'it gave no display'} (scripts/deps.sh installs xvfb)`);
  }
  display = `:${display}`;
  // No key repeats: WebKit's driver sends real key events through the server, and a key held
  // a moment too long on a loaded machine would repeat.
  try {
    execFileSync('xset', ['-display', display, 'r', 'off'], { stdio: 'ignore' });
  } catch (error) {
    await endGroup(server.pid);
    throw new Error(`cannot switch the X server's key repeat off (xset): ${error.message}`);
  }
  const wm = spawnGroup('openbox', [], { env: { ...process.env, DISPLAY: display }, stdio: 'ignore' });
  wm.on('error', () => {});
  // openbox announces itself on the root window once it manages.
  let managing = false;
  for (let i = 0; i < 400 && !managing && wm.exitCode === null; ++i) {
    try {
      managing = execFileSync('xprop', ['-display', display, '-root', '_NET_SUPPORTING_WM_CHECK'], { stdio: 'pipe' })
        .toString().includes('window id');
    } catch (_) { /* not yet */ }
    if (!managing) await sleep(25);
  }
  if (!managing) {
    await endGroup(wm.pid);
    await endGroup(server.pid);
    throw new Error(`openbox did not manage the X server ${display} within 10 s (scripts/deps.sh installs openbox)`);
  }
  return {
    display,
    // Resolves once the window manager and the server have ended, with all they started.
    async stop() {
      await endGroup(wm.pid);
      await endGroup(server.pid);
    },
  };
}

module.exports = { startX };
