// WebKitGTK (Safari's engine) behind the driver interface (browsers.cjs): Debian's
// WebKitWebDriver runs WebKit's MiniBrowser on an X server of its own, and is spoken to in
// plain W3C WebDriver (a few JSON requests; no client library needed). Each tab is a session
// of its own: a fresh MiniBrowser with nothing kept.
'use strict';
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const { call, kVisitDeadline, poll, until } = require('../browsers.cjs');
const { spawnGroup, endGroup } = require('../process_group.cjs');
const { pixelOf } = require('./png.cjs');
const { startX } = require('./xserver.cjs');
const { chordValues } = require('./webdriver_keys.cjs');

const kDriver = process.env.KVOTLA_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
const kMiniBrowsers = ['/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser', '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.0/MiniBrowser',
                       '/usr/lib/x86_64-linux-gnu/webkitgtk-6.0/MiniBrowser'];

// MiniBrowser's console lines ("CONSOLE SECURITY ERROR ...", "CONSOLE JS WARN ...") that are
// errors or warnings.
function consoleProblems(lines) {
  return lines.filter(line => /\bCONSOLE (\w+ )*(ERROR|WARN)/.test(line)).map(line => line.trim());
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.listen(0, '127.0.0.1', () => { const { port } = server.address(); server.close(() => resolve(port)); });
    server.on('error', reject);
  });
}

// MiniBrowser, wherever this Debian's WebKitGTK keeps it.
function executable() {
  const found = process.env.KVOTLA_MINIBROWSER || kMiniBrowsers.find(candidate => fs.existsSync(candidate));
  if (!found) throw new Error(`cannot start WebKit: no MiniBrowser in ${kMiniBrowsers.join(', ')}`);
  return found;
}

async function launch(options = {}) {
  if (options.script === false || options.webassembly === false) throw new Error("WebKit's driver cannot switch off script or WebAssembly");
  if (options.colours) throw new Error("WebKit's driver cannot override the page's colours");
  if (!fs.existsSync(kDriver)) throw new Error(`cannot start WebKit: nothing at ${kDriver} (scripts/deps.sh installs webkit2gtk-driver)`);
  const miniBrowser = executable();
  const x = options.display ? { display: options.display, stop() {} } : await startX();
  const port = await freePort();
  const env = { ...process.env, DISPLAY: x.display, ...(options.env || {}) };
  delete env.WAYLAND_DISPLAY;
  // MiniBrowser builds its shaders on its first start in a home; the visits of one launch
  // share one cache of them, so that only the first pays, and each visit's home stays new.
  const shaders = fs.mkdtempSync(path.join(os.tmpdir(), 'kvotla-webkit-shaders-'));
  env.MESA_SHADER_CACHE_DIR = shaders;
  const driver = spawnGroup(kDriver, [`--port=${port}`, '--host=127.0.0.1'], { env, stdio: ['ignore', 'pipe', 'pipe'] });
  let said = ''; // the driver's last words, for a start that fails
  for (const stream of [driver.stdout, driver.stderr]) {
    let partial = '';
    stream.on('data', chunk => {
      const lines = (partial + chunk).split('\n');
      partial = lines.pop();
      for (const line of lines) {
        said = (said + line + '\n').slice(-2000);
      }
    });
  }
  const base = `http://127.0.0.1:${port}`;
  const request = async (method, path, body) => {
    const response = await fetch(base + path, { method, headers: { 'Content-Type': 'application/json' },
                                                body: body === undefined ? undefined : JSON.stringify(body) });
    const answer = await response.json();
    if (!response.ok) throw new Error(`WebDriver ${method} ${path}: ${answer.value && answer.value.message}`);
    return answer.value;
  };
  for (let i = 0; ; ++i) {
    try {
      await request('GET', '/status');
      break;
    } catch (error) {
      if (i > 200 || driver.exitCode !== null) {
        await endGroup(driver.pid);
        await x.stop();
        fs.rmSync(shaders, { recursive: true, force: true });
        throw new Error(`cannot start WebKit: WebKitWebDriver did not answer: ${said.trim().split('\n').pop() || error.message}`);
      }
      await new Promise(resolve => setTimeout(resolve, 25));
    }
  }

  return {
    engine: 'webkit',
    display: x.display,
    // MiniBrowser itself, as a user starts it, in a profile of its own: it writes the page's
    // console to its standard output. Its processes have all ended before the profile goes.
    async visit(url, condition, settle = 1500) {
      const home = fs.mkdtempSync(path.join(os.tmpdir(), 'kvotla-webkit-'));
      const browser = spawnGroup(miniBrowser, ['--enable-write-console-messages-to-stdout=true', url], {
        env: { ...env, HOME: home, XDG_CACHE_HOME: `${home}/cache`, XDG_DATA_HOME: `${home}/data`, XDG_CONFIG_HOME: `${home}/config` },
        stdio: ['ignore', 'pipe', 'pipe'] });
      let said = '';
      browser.stdout.on('data', chunk => { said += chunk; });
      browser.stderr.on('data', chunk => { said += chunk; });
      try {
        await until(condition, kVisitDeadline).catch(error => {
          throw new Error(`MiniBrowser's visit of ${url}: ${error.message}; it said: ${said.trim().split('\n').slice(-3).join(' | ')}`);
        });
        await new Promise(resolve => setTimeout(resolve, settle));
      } finally {
        await endGroup(browser.pid);
        fs.rmSync(home, { recursive: true, force: true });
      }
      return consoleProblems(said.split('\n'));
    },
    async open({ width = 1024, height = 600, touch = false } = {}) {
      const args = ['--automation', ...(options.args || [])];
      const session = await request('POST', '/session', { capabilities: { alwaysMatch: {
        'webkitgtk:browserOptions': { binary: miniBrowser, args } } } })
        .catch(error => { throw new Error(`cannot start WebKit's MiniBrowser: ${error.message} ${said.trim().split('\n').pop() || ''}`); });
      const at = `/session/${session.sessionId}`;
      await request('POST', `${at}/timeouts`, { script: 600000, pageLoad: 60000 });
      // The viewport asked for: the window grown by what its frame and toolbar take.
      const inner = async () => request('POST', `${at}/execute/sync`, { script: 'return [innerWidth, innerHeight]', args: [] });
      const rect = await request('GET', `${at}/window/rect`);
      for (let i = 0; i < 3; ++i) {
        const [w, h] = await inner();
        if (w === width && h === height) break;
        const now = await request('GET', `${at}/window/rect`);
        await request('POST', `${at}/window/rect`, { x: rect.x, y: rect.y, width: now.width + width - w, height: now.height + height - h });
      }
      // A page under automation writes no console anywhere the runner can read: what it says
      // at load is read by visit(), in MiniBrowser itself.
      const problems = [];
      const actions = list => request('POST', `${at}/actions`, { actions: list });
      const keys = values => actions([{ type: 'key', id: 'keyboard', actions: values }]);
      const pointer = (type, x, y) => actions([{ type: 'pointer', id: type, parameters: { pointerType: type }, actions: [
        { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0 },
        { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }] }]);
      const tab = {
        problems,
        display: x.display,
        goto: url => request('POST', `${at}/url`, { url }),
        async evaluate(fn, ...args) {
          const script = `var done = arguments[arguments.length - 1];
            Promise.resolve().then(function() { return ${call(fn, args)}; })
              .then(function(value) { done({value: value === undefined ? null : value}); },
                    function(error) { done({error: String(error && error.stack || error)}); });`;
          const answer = await request('POST', `${at}/execute/async`, { script, args: [] });
          if (answer.error) throw new Error(`in the page: ${answer.error}`);
          return answer.value;
        },
        waitFor: (fn, arg, ms) => poll(tab, fn, arg, ms),
        type: text => keys([...text].flatMap(c => [{ type: 'keyDown', value: c }, { type: 'keyUp', value: c }])),
        press(key) {
          const values = chordValues(key);
          return keys([...values.map(value => ({ type: 'keyDown', value })),
                       ...values.reverse().map(value => ({ type: 'keyUp', value }))]);
        },
        click: (x, y) => pointer('mouse', x, y),
        tap: (x, y) => pointer(touch ? 'touch' : 'mouse', x, y),
        // A script may not write WebKit's clipboard: it is set on the X server, as another
        // program would, and served from there until the next. xclip takes the clipboard only
        // after it has gone to the background, so it is read back until it holds the text: a
        // paste before then would paste what the last one served.
        async clipboard(text) {
          const xclip = args => spawnSync('xclip', ['-selection', 'clipboard', '-display', x.display, ...args],
                                          { input: args.length ? undefined : text, stdio: ['pipe', args.length ? 'pipe' : 'ignore', 'ignore'],
                                            maxBuffer: 64 * 1024 * 1024 });
          const set = xclip([]); // stays behind to serve it: nothing of ours waits on its output
          if (set.status !== 0) throw new Error(`xclip could not set the clipboard: ${set.error || `status ${set.status}`}`);
          await until(() => { const held = xclip(['-o']); return held.status === 0 && held.stdout.toString() === text; }, 10000);
        },
        // A screenshot shows the frame before last: two frames are let through first.
        async pixel(x, y) {
          const scale = await tab.evaluate(() => new Promise(resolve => requestAnimationFrame(() => requestAnimationFrame(() =>
            resolve(devicePixelRatio)))));
          const png = Buffer.from(await request('GET', `${at}/screenshot`), 'base64');
          return pixelOf(png, Math.floor(x * scale), Math.floor(y * scale));
        },
        async refocus() {
          const mine = await request('GET', `${at}/window`);
          const other = await request('POST', `${at}/window/new`, { type: 'tab' });
          await request('POST', `${at}/window`, { handle: other.handle });
          await request('DELETE', `${at}/window`);
          await request('POST', `${at}/window`, { handle: mine });
          return tab.evaluate(() => document.hasFocus() && document.visibilityState === 'visible');
        },
        async close() {
          await request('DELETE', at).catch(() => {});
        },
      };
      return tab;
    },
    // The driver, every MiniBrowser it started and their processes, then the X server.
    async close() {
      await endGroup(driver.pid);
      await x.stop();
      fs.rmSync(shaders, { recursive: true, force: true });
    },
  };
}

module.exports = { launch, executable };
