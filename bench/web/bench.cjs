// Kvotla's page against two yardsticks: the floor (floor.html: the same four inputs and "?" with
// a few lines of JavaScript) and the bare window (bare_window.cjs: the site's own index.html
// with every <script> element taken out and its numerator box focused, what the user finds and
// nothing of the program; the limit for Kvotla's first paint):
//   node bench.cjs <site folder> [runs] [engines] [--repeat N] [--cases C]   engines: chromium,firefox,webkit (all);
//   C: Chromium's cases, of normal,slowNetwork,slowCpu (all)
// Prints what the page loads (gzipped, by kind); then, in medians of interleaved runs, each in a
// fresh browser (nothing cached) visited twice (the first visit, and a visit again with
// whatever the page and the browser keep):
//   ready    from navigation to a window ready for keys: an input has the focus, or, on a page
//            whose window keeps what is typed at it from its first paint on and enters its box
//            after it (Kvotla's), that paint;
//   painted  to the first contentful paint;
//   result   to the right result of "6", Tab, "8" typed the moment the window takes keys
//            (Chromium, whose driver is told at once; the others' drivers poll);
//   and where each engine waits on Kvotla's page: the page read (its DOM interactive), the
//   first paint, the program's script fetched and run, its WebAssembly fetched and compiled,
//   the program started.
// Each ratio to a yardstick is given twice: of the two pages' medians, and as the median of each
// round's own ratio; Kvotla's ready is set against the bare window's first paint (keys can go
// nowhere sooner than a window shows). --repeat N does all of it N
// times in one call, and ends with each ratio of each run (the rounds' own) and their median: a
// single noisy run decides nothing.
// In Chromium also under a slow network (DevTools' throttling, as a slow 4G), with the CPU
// slowed 4x (as a phone's), and one keystroke's time to the updated result: from the key going
// down, and from the browser's "input" (the text changed) -- the program's own part.
// The pages are served as a static host serves them (gzipped), with a small instrument first in
// their head (before the page's Content-Security-Policy, which would not let it run).
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { serve } = require(path.join(__dirname, '../../testing/browsers/serve.cjs'));
const { launch } = require(path.join(__dirname, '../../testing/browsers/browsers.cjs'));
const { asServed } = require('./instrument.cjs');

const { median } = require('./median.cjs');
const ms = value => (value === null ? '   n/a' : value.toFixed(1).padStart(6));
const kSlow4G = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
// Goals against the floor, and against the bare window, for each case.
const kGoals = {
  normal: { floor: { result: 1.30 }, bare: { painted: 1.05, ready: 1.05 } },
  slowNetwork: { floor: { result: 1.5 }, bare: { painted: 1.05 } },
  slowCpu: { floor: { result: 1.30 }, bare: { painted: 1.05, ready: 1.05 } },
};
const kCases = { normal: '', slowNetwork: ', slow 4G', slowCpu: ', CPU slowed 4x' };
const kPages = ['floor', 'bare', 'kvotla'];


// The times of one visit, once the result shows (typing) or the window takes keys and, on
// Kvotla's page, its program has started; the bare window, once it has painted.
async function times(tab, typing, isBare) {
  await tab.waitFor(([typing, isBare]) => window.__times && (isBare ? window.__times.painted :
                                                             typing ? window.__times.result : window.__times.ready &&
                                                  (!document.querySelector('.vcl-window') || window.__times.started)),
                    [typing, isBare], 30000);
  return tab.evaluate(() => {
    const resource = name => performance.getEntriesByType('resource').find(entry => entry.name.endsWith(name));
    const wasm = resource('/kvotla.wasm'), script = resource('/kvotla.js');
    const navigation = performance.getEntriesByType('navigation')[0];
    return Object.assign({ asked: wasm ? wasm.startTime : undefined,
                           fetched: wasm ? wasm.responseEnd : undefined, scriptFetched: script ? script.responseEnd : undefined,
                           read: navigation ? navigation.domInteractive : undefined }, window.__times);
  });
}

// A fresh browser's first visit and its visit again. In Chromium the driver types "6", Tab,
// "8" the moment the page says its window takes keys.
async function visits(browser, url, isBare, slowness) {
  const tab = await browser.open();
  try {
    const typing = browser.engine === 'chromium' && !isBare;
    let go = target => tab.goto(target);
    if (browser.engine === 'chromium') {
      const page = tab.page;
      const devtools = await page.context().newCDPSession(page);
      if (slowness === 'slowNetwork') await devtools.send('Network.emulateNetworkConditions', kSlow4G);
      if (slowness === 'slowCpu') await devtools.send('Emulation.setCPUThrottlingRate', { rate: 4 });
      await page.exposeBinding('__windowTakesKeys', async () => {
        await page.keyboard.type('6');
        await page.keyboard.press('Tab');
        await page.keyboard.type('8');
      });
      go = target => page.goto(target, { waitUntil: 'commit' });
    }
    await go(url);
    const first = await times(tab, typing, isBare);
    // Kvotla's page registers its service worker once idle; the floor has none.
    await tab.evaluate(() => document.querySelector('.vcl-window') && Promise.race([navigator.serviceWorker.ready.then(() => true),
                                                                                     new Promise(r => setTimeout(r, 5000))]));
    // Away and back: a new document, as from a home screen's icon or a bookmark.
    await go('about:blank');
    await go(url);
    const again = await times(tab, typing, isBare);
    return { first, again };
  } finally {
    await tab.close();
  }
}

// What each page loads on a first visit, gzipped, by kind.
async function weigh(site, origin, asked, browser) {
  asked.clear();
  const tab = await browser.open();
  await tab.goto(`${origin}/kvotla/`);
  await tab.evaluate(() => navigator.serviceWorker.ready);
  await new Promise(resolve => setTimeout(resolve, 500));
  await tab.close();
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
    count('JS', `${file} (its scripts)`, gzipped(scripts));
    count('HTML', `${file} (the rest)`, gzipped(content.toString().replace(/<script>[\s\S]*?<\/script>/g, '')));
  }
  const total = Object.values(sizes).reduce((a, b) => a + b, 0);
  console.log(`what the page loads: ${Object.entries(sizes).map(([k, v]) => `${k} ${(v / 1024).toFixed(1)}`).join(', ')}; ` +
              `all ${(total / 1024).toFixed(1)} KiB gzipped (goal 64)`);
}

// Interleaved runs of the three pages, each round in another order; prints each figure's
// medians and Kvotla's ratios to the floor and to the bare window.
async function compare(engine, pages, runs, slowness) {
  const browser = await launch(engine);
  const seen = Object.fromEntries(kPages.map(name => [name, { first: [], again: [] }]));
  try {
    for (let i = 0; i < runs; ++i)
      for (let j = 0; j < kPages.length; ++j) {
        const name = kPages[(i + j) % kPages.length];
        const { first, again } = await visits(browser, pages[name], name === 'bare', slowness);
        seen[name].first.push(first);
        seen[name].again.push(again);
      }
  } finally {
    await browser.close();
  }
  const goals = kGoals[slowness];
  const ratios = {}; // 'first visit, painted, to the bare window' -> the median of the rounds' own ratios
  for (const visit of ['first', 'again']) {
    const visitName = visit === 'first' ? 'first visit' : 'visit again';
    const of = (name, figure) => median(seen[name][visit].map(t => t[figure]));
    console.log(`${engine}${kCases[slowness]}, ${visitName}, medians of ${runs} (ms from navigation):`);
    for (const figure of ['ready', 'painted', 'result']) {
      const kvotla = of('kvotla', figure);
      if (kvotla === null) continue;
      const against = [];
      for (const yardstick of ['floor', 'bare']) {
        // Ready is set against the bare window's first paint: no window takes keys before it shows.
        const theirs = yardstick === 'bare' && figure === 'ready' ? 'painted' : figure;
        const their = of(yardstick, theirs);
        if (their === null) continue;
        // Also the median of each round's own ratio: the visits of a round run back to back,
        // so a slower spell of the machine weighs on all alike.
        const rounds = median(seen.kvotla[visit].map((t, i) => {
          const y = seen[yardstick][visit][i][theirs];
          return typeof t[figure] === 'number' && y ? t[figure] / y : null;
        }));
        const goal = goals[yardstick][figure];
        against.push(`${yardstick === 'bare' ? 'bare window' : 'floor'}${theirs !== figure ? ` (${theirs})` : ''} ${ms(their)}: ` +
                     `${(kvotla / their).toFixed(2)}x` + (rounds === null ? '' : `, rounds' ${rounds.toFixed(2)}x`) +
                     (goal ? ` (goal ${goal}x)` : ''));
        if (rounds !== null) ratios[`${visitName}, ${figure}, to the ${yardstick === 'bare' ? 'bare window' : 'floor'}`] = { ratio: rounds, goal };
      }
      console.log(`  ${figure.padEnd(8)} Kvotla ${ms(kvotla)}; ${against.join('; ')}`);
    }
    console.log(`  the keys typed: floor first ${ms(of('floor', 'firstKey'))}, last ${ms(of('floor', 'lastKey'))}; Kvotla first ` +
                `${ms(of('kvotla', 'firstKey'))}, last ${ms(of('kvotla', 'lastKey'))}; Kvotla's program asked for ${ms(of('kvotla', 'asked'))}`);
    console.log(`  where it waits: floor read ${ms(of('floor', 'read'))}, painted ${ms(of('floor', 'painted'))}; bare window read ` +
                `${ms(of('bare', 'read'))}, painted ${ms(of('bare', 'painted'))}; Kvotla read ` +
                `${ms(of('kvotla', 'read'))}, painted ${ms(of('kvotla', 'painted'))}, entered ${ms(of('kvotla', 'entered'))}, script fetched ${ms(of('kvotla', 'scriptFetched'))}, ` +
                `run ${ms(of('kvotla', 'script'))}, WebAssembly fetched ${ms(of('kvotla', 'fetched'))}, compiled ` +
                `${ms(of('kvotla', 'compiled'))}, program started ${ms(of('kvotla', 'started'))}`);
  }
  return ratios;
}

// Each ratio of each run, and their median, against its goal.
function summary(runs) {
  console.log(`\neach ratio (the median of its rounds' own) in each of ${runs.length} runs, and their median:`);
  for (const name of Object.keys(runs[0])) {
    const each = runs.map(run => run[name] && run[name].ratio);
    const middle = median(each);
    const goal = runs[0][name].goal;
    const verdict = goal ? (middle <= goal ? ` (goal ${goal}x: met)` : ` (goal ${goal}x: MISSED)`) : '';
    console.log(`  ${name.padEnd(72)} ${each.map(r => (typeof r === 'number' ? r.toFixed(2) : ' n/a')).join(' ')}  ` +
                `median ${typeof middle === 'number' ? middle.toFixed(2) : 'n/a'}x${verdict}`);
  }
}

async function keystrokes(browser, url, count) {
  const tab = await browser.open();
  const page = tab.page;
  await page.goto(url);
  await tab.waitFor(() => window.__times && window.__times.ready && (!document.querySelector('.vcl-window') || window.__times.started));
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
  await tab.close();
  return { fromKey, fromInput };
}

async function main() {
  const args = process.argv.slice(2);
  let repeat = 1;
  const at = args.indexOf('--repeat');
  if (at >= 0) {
    repeat = Number(args[at + 1]);
    args.splice(at, 2);
  }
  let chromiumCases = Object.keys(kCases);
  const casesAt = args.indexOf('--cases');
  if (casesAt >= 0) {
    chromiumCases = String(args[casesAt + 1]).split(',');
    args.splice(casesAt, 2);
  }
  const [site, runsText, enginesText] = args;
  if (!site || !(Number.isInteger(repeat) && repeat > 0) || !chromiumCases.every(name => name in kCases)) {
    console.error(`usage: node bench.cjs <site folder> [runs] [chromium,firefox,webkit] [--repeat N] [--cases ${Object.keys(kCases)}]`);
    return 2;
  }
  const runs = Number(runsText || 20);
  const engines = (enginesText || 'chromium,firefox,webkit').split(',');
  const asked = new Set();
  const mounts = { '/kvotla/': site, '/bare/': site, '/floor/': __dirname };
  const options = { gzip: true, rewrite: (pathname, bytes) => asServed(pathname, bytes, true) };
  const server = await serve(mounts, pathname => asked.add(pathname), {}, [], options);
  const isolated = await serve(mounts, null, { 'Cross-Origin-Opener-Policy': 'same-origin',
                                               'Cross-Origin-Embedder-Policy': 'require-corp' }, [], options);
  try {
    const pages = { floor: `${server.origin}/floor/floor.html`, bare: `${server.origin}/bare/`, kvotla: `${server.origin}/kvotla/` };
    const chromium = await launch('chromium');
    try {
      await weigh(site, server.origin, asked, chromium);
    } finally {
      await chromium.close();
    }
    const ratiosOfRuns = [];
    for (let run = 1; run <= repeat; ++run) {
      if (repeat > 1) console.log(`\n== run ${run} of ${repeat}`);
      const ratios = {};
      for (const engine of engines) {
        for (const slowness of engine === 'chromium' ? chromiumCases : ['normal'])
          for (const [name, ratio] of Object.entries(await compare(engine, pages, runs, slowness)))
            ratios[`${engine}${kCases[slowness]}, ${name}`] = ratio;
      }
      ratiosOfRuns.push(ratios);
    }
    summary(ratiosOfRuns);
    if (engines.includes('chromium')) {
      // The pages served cross-origin isolated, which gives the page's clock its finest
      // resolution (5 µs, not 100).
      const browser = await launch('chromium');
      try {
        const ninetieth = values => [...values].sort((a, b) => a - b)[Math.floor(values.length * 0.9)];
        for (const name of ['floor', 'kvotla']) {
          const { fromKey, fromInput } = await keystrokes(browser, pages[name].replace(server.origin, isolated.origin), 100);
          console.log(`a keystroke to the updated result, median of ${fromKey.length}: ${name} ` +
                      `${median(fromKey).toFixed(3)} ms from the key (90th percentile ${ninetieth(fromKey).toFixed(3)}), ` +
                      `${median(fromInput).toFixed(3)} ms from the text's change (${ninetieth(fromInput).toFixed(3)}) (goal 1 ms)`);
        }
      } finally {
        await browser.close();
      }
    }
  } finally {
    await server.stop();
    await isolated.stop();
  }
  return 0;
}

main().then(status => process.exit(status), error => { console.error(error); process.exit(1); });
