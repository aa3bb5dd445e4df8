// Kvotla's page against the floor (floor.html: the same four inputs and "?" with a few lines of
// JavaScript), in Debian's Chromium:
//   node bench.cjs <site folder> [runs]
// Prints what the page loads (gzipped, by kind), the time from navigation to a window ready
// for keys (median of interleaved runs, each in a fresh browser context: nothing cached), and
// one keystroke's time to the updated result, in the page: from the key going down, and from
// the browser's "input" (the text changed) -- the program's own part. The pages are served
// cross-origin isolated for that, which gives the page's clock its finest resolution (5 µs,
// not 100); for start-up, as any static host serves them.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { serve } = require(path.join(__dirname, '../../vcl/web/tests/serve.cjs'));
const { launchChromium: launch } = require(path.join(__dirname, '../../vcl/web/tests/engines/chromium.cjs'));

const median = values => { const s = [...values].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

// Kept by the page itself: when an input first had the focus, and, for keystrokes, when the
// last key went down and when an input's value was last set (the result, by the program).
function instrument() {
  window.__ready = null;
  document.addEventListener('focusin', event => {
    if (window.__ready === null && event.target.tagName === 'INPUT') window.__ready = performance.now();
  }, true);
  window.addEventListener('keydown', () => { window.__keyDown = performance.now(); }, true);
  window.addEventListener('input', () => { window.__input = performance.now(); }, true);
  const value = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value');
  Object.defineProperty(HTMLInputElement.prototype, 'value', {
    get() { return value.get.call(this); },
    set(text) { value.set.call(this, text); window.__valueSet = performance.now(); },
  });
}

// The first visit (nothing cached), then a visit again in the same browser (whatever the page
// and the browser keep: the service worker's cache, compiled code).
async function readyTimes(browser, url) {
  const context = await browser.newContext();
  await context.addInitScript(instrument);
  const page = await context.newPage();
  const visit = async () => {
    await page.waitForFunction(() => window.__ready !== null);
    return page.evaluate(() => window.__ready);
  };
  await page.goto(url);
  const first = await visit();
  // Kvotla's page registers its service worker once idle; the floor has none.
  await page.evaluate(() => Promise.race([navigator.serviceWorker.ready, new Promise(r => setTimeout(r, 3000))]));
  await page.goto(url);
  const again = await visit();
  await context.close();
  return { first, again };
}

async function keystrokes(browser, url, count) {
  const context = await browser.newContext();
  await context.addInitScript(instrument);
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.__ready !== null);
  await page.keyboard.press('Tab');
  await page.keyboard.press('End');
  const fromKey = [], fromInput = [];
  for (let i = 0; i < count; ++i) {
    for (const key of ['3', 'Backspace']) {
      await page.keyboard.press(key);
      const [key_, input] = await page.evaluate(() => [window.__valueSet - window.__keyDown, window.__valueSet - window.__input]);
      fromKey.push(key_);
      fromInput.push(input);
    }
  }
  await context.close();
  return { fromKey, fromInput };
}

async function main() {
  const [site, runsText] = process.argv.slice(2);
  if (!site) {
    console.error('usage: node bench.cjs <site folder> [runs]');
    return 2;
  }
  const runs = Number(runsText || 20);
  const asked = new Set();
  const mounts = { '/kvotla/': site, '/floor/': __dirname };
  const server = await serve(mounts, pathname => asked.add(pathname));
  const isolated = await serve(mounts, null, { 'Cross-Origin-Opener-Policy': 'same-origin',
                                               'Cross-Origin-Embedder-Policy': 'require-corp' });
  const browser = await launch();
  try {
    const pages = { floor: `${server.origin}/floor/floor.html`, kvotla: `${server.origin}/kvotla/` };
    // What the page and its service worker fetch on a first visit, gzipped.
    asked.clear();
    const first = await browser.newContext();
    const page = await first.newPage();
    await page.goto(pages.kvotla);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForTimeout(500);
    await first.close();
    const sizes = {};
    const files = new Set([...asked].filter(p => p.startsWith('/kvotla/'))
      .map(p => p.slice('/kvotla/'.length)).map(f => f === '' || f.endsWith('/') ? f + 'index.html' : f));
    const gzipped = text => zlib.gzipSync(text, { level: 9 }).length;
    const count = (kind, what, bytes) => {
      sizes[kind] = (sizes[kind] || 0) + bytes;
      console.log(`  loads ${what.padEnd(32)} ${(bytes / 1024).toFixed(1).padStart(6)} KiB gzipped`);
    };
    for (const file of files) {
      const content = fs.readFileSync(path.join(site, file));
      const kind = { '.html': 'HTML', '.js': 'JS', '.wasm': 'wasm' }[path.extname(file)] || 'other';
      if (kind !== 'HTML') {
        count(kind, file, gzipped(content));
        continue;
      }
      // The page carries the program's script: counted as JS, the rest as HTML.
      const scripts = [...content.toString().matchAll(/<script>([\s\S]*?)<\/script>/g)].map(m => m[1]).join('');
      count('JS', `${file} (its script)`, gzipped(scripts));
      count('HTML', `${file} (the rest)`, gzipped(content.toString().replace(/<script>[\s\S]*?<\/script>/g, '')));
    }
    const total = Object.values(sizes).reduce((a, b) => a + b, 0);
    console.log(`what the page loads: ${Object.entries(sizes).map(([k, v]) => `${k} ${(v / 1024).toFixed(1)}`).join(', ')}; ` +
                `all ${(total / 1024).toFixed(1)} KiB gzipped (goal 64)`);

    const ready = { floor: { first: [], again: [] }, kvotla: { first: [], again: [] } };
    for (let i = 0; i < runs; ++i)
      for (const name of i % 2 ? ['kvotla', 'floor'] : ['floor', 'kvotla']) {
        const { first, again } = await readyTimes(browser, pages[name]);
        ready[name].first.push(first);
        ready[name].again.push(again);
      }
    for (const visit of ['first', 'again']) {
      const floor = median(ready.floor[visit]), kvotla = median(ready.kvotla[visit]);
      console.log(`navigation to a window ready for keys, ${visit === 'first' ? 'first visit' : 'visit again'}, ` +
                  `median of ${runs}: floor ${floor.toFixed(1)} ms, Kvotla ${kvotla.toFixed(1)} ms: ` +
                  `${(kvotla / floor).toFixed(2)}x (goal 1.2x)`);
    }

    const ninetieth = values => [...values].sort((a, b) => a - b)[Math.floor(values.length * 0.9)];
    for (const name of ['floor', 'kvotla']) {
      const { fromKey, fromInput } = await keystrokes(browser, pages[name].replace(server.origin, isolated.origin), 100);
      console.log(`a keystroke to the updated result, median of ${fromKey.length}: ${name} ` +
                  `${median(fromKey).toFixed(3)} ms from the key (90th percentile ${ninetieth(fromKey).toFixed(3)}), ` +
                  `${median(fromInput).toFixed(3)} ms from the text's change (${ninetieth(fromInput).toFixed(3)}) (goal 1 ms)`);
    }
  } finally {
    await browser.close();
    await server.stop();
    await isolated.stop();
  }
  return 0;
}

main().then(status => process.exit(status), error => { console.error(error); process.exit(1); });
