// One driver interface over the three browser engines the page is tested in, each driven with
// the user's own (trusted) input, each from Debian:
//   chromium  Chromium over the DevTools protocol (playwright-core)
//   firefox   Firefox ESR over WebDriver BiDi, which it speaks itself (engines/bidi.cjs)
//   webkit    WebKitGTK's MiniBrowser over W3C WebDriver (WebKitWebDriver, selenium-webdriver),
//             on an X server of its own
//
//   const browser = await launch('firefox');
//   const tab = await browser.open({ width: 390, height: 844, touch: true, scale: 3 });
//   await tab.goto(url); await tab.press('Shift+Tab'); await tab.evaluate(() => document.title);
//
// A Tab:
//   goto(url)             navigates and waits for the page's load event
//   evaluate(fn, ...args) runs fn in the page with JSON arguments; a promise it returns is awaited
//   waitFor(fn, arg, ms)  polls fn(arg) in the page until it is truthy; throws after ms
//   type(text)            one keystroke per character
//   press(key)            a key with modifiers, as 'Shift+Tab', 'Control+KeyV', 'NumpadEnter'
//   click(x, y), tap(x, y) the mouse, or a finger where the tab was opened with touch, at a CSS
//                         pixel of the viewport
//   clipboard(text)       what the system's clipboard holds, for Ctrl+V
//   pixel(x, y)           the colour shown at a CSS pixel of the viewport, as 0xRRGGBB
//   refocus()             another tab to the front and this one back; resolves to whether the
//                         page is visible and has the focus again
//   resize(w, h), compose(text), commit(text), softBackspace()  Chromium's phone (a tab opened
//                         with touch): turned or its keyboard opened, and its input method
//   colourSchemes, useColourScheme(scheme)  where the driver can switch them while the page
//                         runs (Chromium): the schemes ('dark', 'forced-dark', 'forced-light')
//                         and a switch to one, or back to 'default'
//   problems              every console error and warning, and every uncaught page error
//   close()
// A Browser: open(options) for a Tab; visit(url, until, settle) opens url as a user would,
// with no driver attached where that changes what the browser does (WebKit's automation
// has no HTTP cache and no console to read), keeps it until until() holds and settle ms
// more, and resolves to its console's errors and warnings; close().
// launch(engine, { script: false }) or { webassembly: false }: a browser with script or
// WebAssembly switched off (script: Chromium and Firefox; WebAssembly: Firefox; WebKit's
// driver offers neither); { colours: 'forced-dark' | 'forced-light' }: Firefox overriding every
// page's colours with the user's (forced colours); an engine that cannot throws at launch.
// The browser's launch fails with one line saying why when the browser cannot be started.
'use strict';

const kEngines = ['chromium', 'firefox', 'webkit'];

async function launch(engine, options = {}) {
  if (!kEngines.includes(engine)) throw new Error(`no such engine: ${engine} (one of ${kEngines.join(', ')})`);
  return require(`./engines/${engine}.cjs`).launch(options);
}

// Polls a page until fn(arg) is truthy, for engines whose driver has no wait of its own.
async function poll(tab, fn, arg, ms = 10000) {
  const deadline = Date.now() + ms;
  for (;;) {
    const value = await tab.evaluate(fn, arg);
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out after ${ms} ms waiting for ${String(fn).slice(0, 120)}`);
    await new Promise(resolve => setTimeout(resolve, 20));
  }
}

// Waits until a condition of the runner's own holds.
async function until(condition, ms = 10000) {
  const deadline = Date.now() + ms;
  while (!condition()) {
    if (Date.now() > deadline) throw new Error(`timed out after ${ms} ms waiting for ${String(condition).slice(0, 120)}`);
    await new Promise(resolve => setTimeout(resolve, 20));
  }
}

// How long a visit's condition has: a browser's first start in a new profile, on a loaded
// machine, takes seconds before the page even loads.
const kVisitDeadline = 60000;

// A visit in a tab of the driver's own, for engines where that is as a user's.
async function visitInTab(browser, url, condition, settle = 1500) {
  const tab = await browser.open();
  try {
    await tab.goto(url);
    await until(condition, kVisitDeadline);
    await new Promise(resolve => setTimeout(resolve, settle));
    return tab.problems.slice();
  } finally {
    await tab.close();
  }
}

// The source that calls fn with its arguments in the page.
function call(fn, args) {
  return `(${fn}).apply(null, ${JSON.stringify(args)})`;
}

// The engine's browser program, for a tier that starts it as a user does (the page's
// screen-reader tier): the one place each engine's program is looked for.
function executable(engine) {
  if (!kEngines.includes(engine)) throw new Error(`no such engine: ${engine} (one of ${kEngines.join(', ')})`);
  return require(`./engines/${engine}.cjs`).executable();
}

module.exports = { kEngines, kVisitDeadline, launch, poll, until, visitInTab, call, executable };

//   node browsers.cjs executable ENGINE     prints that path, or says why there is none
if (require.main === module) {
  const [verb, engine] = process.argv.slice(2);
  if (verb !== 'executable' || !engine) {
    console.error('usage: node browsers.cjs executable ENGINE');
    process.exit(2);
  }
  try {
    console.log(executable(engine));
  } catch (error) {
    console.error(error.message);
    process.exit(1);
  }
}
