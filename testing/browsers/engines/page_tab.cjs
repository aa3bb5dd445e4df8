// The part of a Tab (browsers.cjs) that Chromium's and Firefox's adapters share: playwright-core's
// and puppeteer-core's pages name these operations alike. Each adapter adds goto, waitFor and
// press, where they differ.
'use strict';
const { call } = require('../browsers.cjs');
const { pixelOf } = require('./png.cjs');

function pageTab(page, context, { touch, problems }) {
  return {
    problems,
    evaluate: (fn, ...args) => page.evaluate(call(fn, args)),
    type: text => page.keyboard.type(text),
    click: (x, y) => page.mouse.click(x, y),
    tap: (x, y) => touch ? page.touchscreen.tap(x, y) : page.mouse.click(x, y),
    // Chromium is granted the clipboard; Firefox lets a script write it while the user is
    // active, and the driver's calls count as such.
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
  };
}

module.exports = { pageTab };
