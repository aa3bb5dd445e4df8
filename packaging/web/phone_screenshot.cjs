// The page as a phone shows it, with 6 over 8 typed in by a phone's keyboard: the
// README's picture beside the desktop's.
//   node phone_screenshot.cjs <site folder> OUTPUT.png
// In Debian's Chromium, in DevTools' device emulation of a 390x844 phone at twice its pixels.
'use strict';
const path = require('node:path');
const { serve } = require(path.join(__dirname, '../../testing/browsers/serve.cjs'));
const { launch } = require(path.join(__dirname, '../../testing/browsers/browsers.cjs'));

async function main() {
  const [folder, output] = process.argv.slice(2);
  if (!folder || !output) {
    console.error('usage: node phone_screenshot.cjs <site folder> OUTPUT.png');
    return 2;
  }
  const site = await serve({ '/': folder });
  const browser = await launch('chromium');
  try {
    const tab = await browser.open({ width: 390, height: 844, touch: true, scale: 2 });
    await tab.goto(site.origin + '/');
    await tab.waitFor(() => typeof VclInput === 'object' && VclInput.programRuns, null, 30000);
    // Over the numerator's 1, selected as the window opens; then the keyboard's Tab (a phone
    // keyboard's own has none: a tap would place the caret after the 2).
    await tab.commit('6');
    await tab.press('Tab');
    await tab.commit('8');
    await tab.waitFor(() => document.querySelector('input[aria-label="Знаменатель результата"]').value === '4');
    const bottom = await tab.evaluate(() => document.querySelector('.vcl-window').getBoundingClientRect().bottom);
    await tab.page.screenshot({ path: output, clip: { x: 0, y: 0, width: 390, height: Math.ceil(bottom) + 8 } });
    await tab.close();
  } finally {
    await browser.close();
    await site.stop();
  }
  return 0;
}

main().then(status => process.exit(status), error => { console.error(error.message); process.exit(1); });
