// Debian's Firefox ESR behind the driver interface (browsers.cjs), over WebDriver BiDi, which
// Firefox speaks itself (puppeteer-core; no geckodriver). Each tab is a fresh browser context.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');
const { poll, visitInTab } = require('../browsers.cjs');
const { groupsStartedBy, endGroup } = require('../process_group.cjs');
const { pageTab } = require('./page_tab.cjs');
const { chordValues } = require('./webdriver_keys.cjs');

// options.script false: a browser with script switched off; options.webassembly false: one
// without WebAssembly.
async function launch(options = {}) {
  const executablePath = process.env.KVOTLA_FIREFOX || '/usr/bin/firefox-esr';
  if (!fs.existsSync(executablePath)) throw new Error(`cannot start Firefox: nothing at ${executablePath} (scripts/deps.sh installs it)`);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kvotla-firefox-'));
  // puppeteer starts Firefox as a process group of its own; its content processes may outlive
  // the first by a moment, writing into the profile.
  const { result: browser, groups } = await groupsStartedBy(() => puppeteer.launch({
    browser: 'firefox', executablePath, headless: options.headless !== false, userDataDir: profile,
    env: { ...process.env, ...(options.env || {}) }, args: options.args || [],
    extraPrefsFirefox: {
      // Nothing asks the network but the page's own server.
      'app.update.enabled': false, 'browser.safebrowsing.malware.enabled': false,
      'browser.safebrowsing.phishing.enabled': false, 'network.captive-portal-service.enabled': false,
      'network.connectivity-service.enabled': false, 'extensions.update.enabled': false,
      ...(options.script === false ? { 'javascript.enabled': false } : {}),
      ...(options.webassembly === false ? { 'javascript.options.wasm': false } : {}),
    },
  })).catch(error => { throw new Error(`cannot start Firefox: ${error.message.split('\n')[0]}`); });
  const firefoxBrowser = {
    engine: 'firefox',
    async open({ width = 1024, height = 600, touch = false } = {}) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width, height, hasTouch: touch, isMobile: touch });
      const problems = [];
      page.on('console', message => {
        if (message.type() === 'error' || message.type() === 'warn') problems.push(`${message.type()}: ${message.text()}`);
      });
      page.on('pageerror', error => problems.push(`page error: ${error.message}`));
      const tab = {
        ...pageTab(page, context, { touch, problems }),
        goto: url => page.goto(url, { waitUntil: 'load' }),
        waitFor: (fn, arg, ms) => poll(tab, fn, arg, ms),
        // Named as WebDriver names them, the whole chord in one of BiDi's action lists (as
        // puppeteer's own press sends one key), so that it costs one round trip.
        press(key) {
          const values = chordValues(key);
          return page.mainFrame().browsingContext.performActions([{ type: 'key', id: '__puppeteer_keyboard', actions: [
            ...values.map(value => ({ type: 'keyDown', value })), ...values.reverse().map(value => ({ type: 'keyUp', value }))] }]);
        },
      };
      return tab;
    },
    visit: (url, until, settle) => visitInTab(firefoxBrowser, url, until, settle),
    async close() {
      await browser.close();
      for (const group of groups) await endGroup(group);
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
  return firefoxBrowser;
}

module.exports = { launch };
