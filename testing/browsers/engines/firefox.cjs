// Debian's Firefox ESR behind the driver interface (browsers.cjs), over WebDriver BiDi, which
// Firefox speaks itself (bidi.cjs; no geckodriver, no client library). Each tab is a browser
// context of its own (a BiDi user context): nothing kept from another.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { call, poll, until, visitInTab } = require('../browsers.cjs');
const { spawnGroup, endGroup } = require('../process_group.cjs');
const { connect } = require('./bidi.cjs');
const { pixelOf } = require('./png.cjs');
const { chordValues } = require('./webdriver_keys.cjs');

// A new profile's preferences: nothing asks the network but the page's own server, nothing
// opens on its own (a first-run page, an update, a crash's restore), and the window counts as
// focused when the system's focus is elsewhere, as a test's browser has no desktop of its own.
const kPreferences = {
  'app.update.enabled': false, 'app.update.disabledForTesting': true, 'app.normandy.api_url': '',
  'browser.safebrowsing.malware.enabled': false, 'browser.safebrowsing.phishing.enabled': false,
  'browser.safebrowsing.downloads.enabled': false, 'browser.safebrowsing.blockedURIs.enabled': false,
  'browser.shell.checkDefaultBrowser': false, 'browser.startup.page': 0, 'browser.startup.homepage': 'about:blank',
  'browser.startup.homepage_override.mstone': 'ignore', 'browser.sessionstore.resume_from_crash': false,
  'browser.newtabpage.enabled': false, 'browser.search.update': false, 'browser.uitour.enabled': false,
  'browser.warnOnQuit': false, 'browser.tabs.warnOnCloseOtherTabs': false, 'browser.translations.automaticallyPopup': false,
  'datareporting.policy.dataSubmissionEnabled': false, 'datareporting.healthreport.uploadEnabled': false,
  'toolkit.telemetry.reportingpolicy.firstRun': false, 'toolkit.startup.max_resumed_crashes': -1,
  'network.captive-portal-service.enabled': false, 'network.connectivity-service.enabled': false,
  'network.http.speculative-parallel-limit': 0, 'network.manage-offline-status': false,
  'extensions.update.enabled': false, 'extensions.getAddons.cache.enabled': false, 'services.settings.server': 'http://127.0.0.1:9/',
  'media.gmp-manager.updateEnabled': false, 'dom.disable_open_during_load': false, 'dom.max_script_run_time': 0,
  'focusmanager.testmode': true, 'remote.enabled': true,
};

// Firefox's own "override the colours specified by the page" (Settings, Colours), always, with
// the user's colours, light or dark: pages then see forced colours, as Chromium's 'forced-light'
// and 'forced-dark' schemes show them.
const kOverriddenColours = {
  'forced-light': { 'browser.display.document_color_use': 2, 'browser.display.use_system_colors': false,
           'browser.display.background_color': '#ffffff', 'browser.display.foreground_color': '#000000' },
  'forced-dark': { 'browser.display.document_color_use': 2, 'browser.display.use_system_colors': false,
          'browser.display.background_color': '#000000', 'browser.display.foreground_color': '#ffffff' },
};

function userJs(preferences) {
  return Object.entries(preferences).map(([name, value]) => `user_pref(${JSON.stringify(name)}, ${JSON.stringify(value)});\n`).join('');
}

// A value the page's script.evaluate answered with, made ours: the page sends it as JSON, so
// what arrives is what a driver's evaluate returns (undefined stays undefined). A value that is
// no promise is answered at once: with script off in the page, its promises never settle.
const kWrapped = expression => `(() => {
  const json = value => value === undefined ? '' : JSON.stringify({ value });
  const value = ${expression};
  return value && typeof value.then === 'function' ? value.then(json) : json(value);
})()`;

function executable() {
  const candidate = process.env.KVOTLA_FIREFOX || '/usr/bin/firefox-esr';
  if (!fs.existsSync(candidate)) throw new Error(`cannot start Firefox: nothing at ${candidate} (scripts/deps.sh installs it)`);
  return candidate;
}

// options.script false: a browser with script switched off; options.webassembly false: one
// without WebAssembly.
async function launch(options = {}) {
  const executablePath = executable();
  if (options.colours && !(options.colours in kOverriddenColours)) {
    throw new Error(`Firefox's colours are one of ${Object.keys(kOverriddenColours).join(', ')}, not ${options.colours}`);
  }
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kvotla-firefox-'));
  fs.writeFileSync(path.join(profile, 'user.js'), userJs({
    ...kPreferences,
    ...(options.script === false ? { 'javascript.enabled': false } : {}),
    ...(options.webassembly === false ? { 'javascript.options.wasm': false } : {}),
    ...(options.colours ? kOverriddenColours[options.colours] : {}),
  }));
  const args = ['--remote-debugging-port=0', '--no-remote', '--profile', profile, ...(options.headless !== false ? ['--headless'] : []),
                ...(options.args || []), 'about:blank'];
  // A group of its own: its content processes may outlive the first by a moment, writing into
  // the profile.
  const firefox = spawnGroup(executablePath, args, { env: { ...process.env, ...(options.env || {}) }, stdio: ['ignore', 'pipe', 'pipe'] });
  let said = ''; // its last words, for a start that fails
  let address = null;
  for (const stream of [firefox.stdout, firefox.stderr]) {
    stream.on('data', chunk => {
      said = (said + chunk).slice(-4000);
      address = address || (/WebDriver BiDi listening on (ws:\/\/\S+)/.exec(said) || [])[1];
    });
  }
  const ended = async () => {
    await endGroup(firefox.pid);
    fs.rmSync(profile, { recursive: true, force: true });
  };
  let bidi;
  try {
    await until(() => address || firefox.exitCode !== null, 60000);
    if (!address) throw new Error(`it ended with status ${firefox.exitCode}`);
    bidi = await connect(`${address}/session`);
    await bidi.send('session.new', { capabilities: {} });
    await bidi.send('session.subscribe', { events: ['log.entryAdded'] });
  } catch (error) {
    await ended();
    throw new Error(`cannot start Firefox: ${error.message}; it said: ${said.trim().split('\n').slice(-2).join(' | ')}`);
  }

  // Each tab's console, by its browsing context.
  const consoles = new Map();
  bidi.on('log.entryAdded', entry => {
    const problems = consoles.get(entry.source && entry.source.context);
    if (!problems) return;
    if (entry.type === 'javascript') problems.push(`page error: ${entry.text}`);
    else if (entry.level === 'error' || entry.level === 'warn') problems.push(`${entry.level}: ${entry.text}`);
  });

  const firefoxBrowser = {
    engine: 'firefox',
    async open({ width = 1024, height = 600, touch = false, scale = null } = {}) {
      const { userContext } = await bidi.send('browser.createUserContext');
      const newTab = async () => (await bidi.send('browsingContext.create', { type: 'tab', userContext })).context;
      const context = await newTab();
      await bidi.send('browsingContext.setViewport', { context, viewport: { width, height }, devicePixelRatio: scale });
      if (touch) await bidi.send('emulation.setTouchOverride', { maxTouchPoints: 1, contexts: [context] }).catch(() => {});
      const problems = [];
      consoles.set(context, problems);
      const actions = list => bidi.send('input.performActions', { context, actions: list });
      const keys = values => actions([{ type: 'key', id: 'keyboard', actions: values }]);
      const pointer = (type, x, y) => actions([{ type: 'pointer', id: type, parameters: { pointerType: type }, actions: [
        { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' },
        { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }] }]);
      // As the user's own: a call may do what a page lets only a user's gesture do (the clipboard).
      const evaluate = async expression => {
        const answer = await bidi.send('script.evaluate', { expression: kWrapped(expression), target: { context },
                                                            awaitPromise: true, userActivation: true, resultOwnership: 'none' });
        if (answer.type === 'exception') throw new Error(`in the page: ${answer.exceptionDetails.text}`);
        return answer.result.value === '' ? undefined : JSON.parse(answer.result.value).value;
      };
      const tab = {
        problems,
        goto: url => bidi.send('browsingContext.navigate', { context, url, wait: 'complete' }),
        evaluate: (fn, ...args) => evaluate(call(fn, args)),
        waitFor: (fn, arg, ms) => poll(tab, fn, arg, ms),
        type: text => keys([...text].flatMap(c => [{ type: 'keyDown', value: c }, { type: 'keyUp', value: c }])),
        // The whole chord in one action list: one round trip.
        press(key) {
          const values = chordValues(key);
          return keys([...values.map(value => ({ type: 'keyDown', value })), ...values.reverse().map(value => ({ type: 'keyUp', value }))]);
        },
        click: (x, y) => pointer('mouse', x, y),
        tap: (x, y) => pointer(touch ? 'touch' : 'mouse', x, y),
        // Firefox lets a script write the clipboard while the user is active; the driver's
        // calls count as such.
        clipboard: text => tab.evaluate(t => navigator.clipboard.writeText(t), text),
        async pixel(x, y) {
          const { data } = await bidi.send('browsingContext.captureScreenshot', { context,
            clip: { type: 'box', x: Math.floor(x), y: Math.floor(y), width: 1, height: 1 } });
          return pixelOf(Buffer.from(data, 'base64'), 0, 0);
        },
        async refocus() {
          const other = await newTab();
          await bidi.send('browsingContext.activate', { context: other });
          await bidi.send('browsingContext.activate', { context });
          await bidi.send('browsingContext.close', { context: other });
          return tab.evaluate(() => document.hasFocus() && document.visibilityState === 'visible');
        },
        async close() {
          consoles.delete(context);
          await bidi.send('browser.removeUserContext', { userContext }).catch(() => {});
        },
      };
      return tab;
    },
    visit: (url, until, settle) => visitInTab(firefoxBrowser, url, until, settle),
    async close() {
      await bidi.send('browser.close').catch(() => {});
      bidi.close();
      await ended();
    },
  };
  return firefoxBrowser;
}

module.exports = { launch, executable };
