// Debian's Chromium behind the driver interface (browsers.cjs), over the DevTools protocol
// with playwright-core. Each tab is a fresh browser context: nothing kept from another.
'use strict';
const fs = require('node:fs');
const { chromium } = require('playwright-core');
const { call, visitInTab } = require('../browsers.cjs');
const { groupsStartedBy, endGroup } = require('../process_group.cjs');
const { pixelOf } = require('./png.cjs');

function executable() {
  const candidate = process.env.KVOTLA_CHROMIUM || '/usr/bin/chromium';
  if (!fs.existsSync(candidate)) throw new Error(`cannot start Chromium: nothing at ${candidate} (scripts/deps.sh installs it)`);
  return candidate;
}

// Chromium itself, headless unless told otherwise (also for the benchmark). As root it cannot
// use its sandbox. Playwright starts it as a process group of its own; closing it waits for
// every process of that group, not only the browser's first, to have ended.
async function launchChromium(options = {}) {
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-extensions'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const { result: browser, groups } = await groupsStartedBy(() => chromium.launch({
    executablePath: executable(), headless: options.headless !== false, args: args.concat(options.args || []), env: options.env }));
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    for (const group of groups) await endGroup(group);
  };
  return browser;
}

// options.script false: a browser with script switched off. (Chromium has no switch that
// takes WebAssembly away from pages.)
async function launch(options = {}) {
  if (options.webassembly === false) throw new Error('Chromium cannot switch off WebAssembly');
  if (options.colours) throw new Error("Chromium's colours are switched in the tab (useColourScheme), not at launch");
  const browser = await launchChromium(options);
  const chromiumBrowser = {
    engine: 'chromium',
    async open({ width = 1024, height = 600, touch = false, scale = 1 } = {}) {
      // With touch, a phone as DevTools' device emulation makes one: its viewport rules (the
      // page's width=device-width, a layout viewport that grows to the content), touch, and
      // the pixel ratio asked for.
      const context = await browser.newContext({ viewport: { width, height }, isMobile: touch, hasTouch: touch,
                                                 deviceScaleFactor: scale, javaScriptEnabled: options.script !== false });
      await context.grantPermissions(['clipboard-read', 'clipboard-write']);
      const page = await context.newPage();
      const devtools = await context.newCDPSession(page);
      const problems = [];
      page.on('console', message => {
        if (message.type() === 'error' || message.type() === 'warning') problems.push(`${message.type()}: ${message.text()}`);
      });
      page.on('pageerror', error => problems.push(`page error: ${error.message}`));
      page.on('crash', () => problems.push('the page crashed'));
      return {
        problems,
        evaluate: (fn, ...args) => page.evaluate(call(fn, args)),
        click: (x, y) => page.mouse.click(x, y),
        tap: (x, y) => touch ? page.touchscreen.tap(x, y) : page.mouse.click(x, y),
        // Chromium is granted the clipboard.
        clipboard: text => page.evaluate(t => navigator.clipboard.writeText(t), text),
        pixel: async (x, y) => pixelOf(await page.screenshot({ clip: { x: Math.floor(x), y: Math.floor(y), width: 1, height: 1 } }), 0, 0),
        async refocus() {
          const other = await context.newPage();
          await other.bringToFront();
          await page.bringToFront();
          await other.close();
          return page.evaluate(() => document.hasFocus() && document.visibilityState === 'visible');
        },
        close: () => context.close(),
        // The colours the user asked for, as the system hands them to Chromium: its dark
        // scheme, and forced colours (Windows' high contrast), dark or light.
        colourSchemes: ['dark', 'forced-dark', 'forced-light'],
        // The phone turned, or its keyboard making less of the page seen: a new viewport.
        resize: (w, h) => page.setViewportSize({ width: w, height: h }),
        // A phone's keyboard, as its input method talks to the page: text composed (shown
        // underlined, not yet committed), text committed, and its Backspace, which names no
        // key (229) and deletes through the editor.
        compose: text => devtools.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length }),
        commit: text => devtools.send('Input.insertText', { text }),
        async softBackspace() {
          await devtools.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', windowsVirtualKeyCode: 229, key: 'Unidentified',
                                                          commands: ['deleteBackward'] });
          await devtools.send('Input.dispatchKeyEvent', { type: 'keyUp', windowsVirtualKeyCode: 229, key: 'Unidentified' });
        },
        useColourScheme: scheme => page.emulateMedia(scheme === 'default' ? { colorScheme: null, forcedColors: null } : {
          colorScheme: scheme === 'forced-light' ? 'light' : 'dark', forcedColors: scheme.startsWith('forced-') ? 'active' : 'none' }),
        page, // the engine's own, for what only Chromium tells (its accessibility tree)
        goto: url => page.goto(url),
        // A function, not a source: the page's policy forbids evaluating strings in it.
        waitFor: (fn, arg, ms = 10000) => page.waitForFunction(fn, arg, { timeout: ms }),
        press: key => page.keyboard.press(key),
        // The page's script heap in use once collected, in KiB.
        async scriptHeapKiB() {
          await devtools.send('HeapProfiler.collectGarbage');
          const { usedSize } = await devtools.send('Runtime.getHeapUsage');
          return Math.round(usedSize / 1024);
        },
        // Playwright types a character that a US keyboard lacks (Cyrillic, say) as an input
        // method's text, which Chromium puts into the page's selection even where the focus is
        // on a button. A keyboard of that language sends a key that carries the character.
        async type(text) {
          for (const character of text) {
            if (character.charCodeAt(0) < 0x80) {
              await page.keyboard.type(character);
              continue;
            }
            await devtools.send('Input.dispatchKeyEvent', { type: 'keyDown', key: character, text: character, unmodifiedText: character });
            await devtools.send('Input.dispatchKeyEvent', { type: 'keyUp', key: character });
          }
        },
      };
    },
    visit: (url, until, settle) => visitInTab(chromiumBrowser, url, until, settle),
    close: () => browser.close(),
  };
  return chromiumBrowser;
}

module.exports = { launch, launchChromium, executable };
