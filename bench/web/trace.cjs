// Where Chromium's time goes before Kvotla's first paint, against the bare window's
// (bare_window.cjs), from Chromium's own trace: each page visited in a fresh browser (the first
// visit), then again (its service worker ready, away and back), and for each visit what the
// page's main thread did from navigation to the first contentful paint, and when the frame
// that paint belongs to was begun, committed and drawn.
//   NODE_PATH=build-web/npm/node_modules node bench/web/trace.cjs build-web/site [rounds] [--cpu RATE] [--calls]
//   (the web preset builds the site and installs the driver's packages)
// --calls: also each script call of the page's before its first frame was committed.
// Prints, per page and visit, the medians over the rounds (ms from navigation): the document's
// response, its parse's end, the first frame begun (BeginMainFrame), committed and drawn
// (Viz's DrawAndSwap), the first contentful paint; and the main thread's busy time by kind.
'use strict';
const path = require('node:path');
const { serve } = require(path.join(__dirname, '../../testing/browsers/serve.cjs'));
const { launch } = require(path.join(__dirname, '../../testing/browsers/browsers.cjs'));
const { bareWindow } = require('./bare_window.cjs');

const kCategories = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'blink.user_timing', 'loading', 'cc', 'viz'];
const kKinds = ['ParseHTML', 'EvaluateScript', 'FunctionCall', 'UpdateLayoutTree', 'Layout', 'PrePaint', 'Paint', 'Commit'];
const median = values => { const s = values.filter(v => typeof v === 'number').sort((a, b) => a - b); return s.length ? s[Math.floor(s.length / 2)] : null; };

// The milestones of the last navigation in a trace, in ms from its start.
function milestones(events) {
  const threads = new Map(events.filter(e => e.ph === 'M' && e.name === 'thread_name').map(e => [`${e.pid}:${e.tid}`, e.args.name]));
  const paint = events.filter(e => e.name === 'firstContentfulPaint').pop();
  if (!paint) return null;
  const start = events.find(e => e.name === 'navigationStart' && e.args && e.args.data &&
                                 e.args.data.navigationId === paint.args.data.navigationId);
  if (!start) return null;
  const at = e => (e.ts - start.ts) / 1000;
  const onMain = e => e.pid === paint.pid && threads.get(`${e.pid}:${e.tid}`) === 'CrRendererMain';
  // The page's own work starts with its document's response (what ran before is the page left).
  const response = events.filter(e => onMain(e) && e.name === 'ResourceReceiveResponse' && e.ts >= start.ts).sort((a, b) => a.ts - b.ts)[0];
  if (!response) return null;
  const first = (name, where = () => true) => {
    const e = events.filter(x => x.name === name && x.ts >= response.ts && where(x)).sort((a, b) => a.ts - b.ts)[0];
    return e ? at(e) : null;
  };
  const beforePaint = events.filter(e => onMain(e) && e.ph === 'X' && e.ts >= response.ts && e.ts <= paint.ts);
  const figures = {
    response: at(response),
    parsed: first('MarkDOMContent'),
    'frame begun': first('ProxyMain::BeginMainFrame', onMain),
    'frame committed': first('Commit', onMain),
    'frame drawn': null,
    painted: at(paint),
  };
  const drawn = events.filter(e => e.name === 'Display::DrawAndSwap' && e.ts <= paint.ts + 1000 && at(e) >= (figures['frame committed'] || 0)).sort((a, b) => a.ts - b.ts)[0];
  if (drawn) figures['frame drawn'] = at(drawn);
  for (const kind of kKinds) figures[`busy: ${kind}`] = beforePaint.filter(e => e.name === kind).reduce((sum, e) => sum + e.dur / 1000, 0);
  // The page's own script before its first frame was committed, call by call.
  const committed = figures['frame committed'] === null ? paint.ts : start.ts + figures['frame committed'] * 1000;
  figures.calls = beforePaint.filter(e => (e.name === 'FunctionCall' || e.name === 'EvaluateScript') && e.ts < committed)
    .map(e => { const d = (e.args && e.args.data) || {}; return `${at(e).toFixed(1)} ${e.name} ${d.functionName || ''}:${d.lineNumber || ''} ${(e.dur / 1000).toFixed(2)} ms`; });
  return figures;
}

async function traced(tab, go) {
  const browser = tab.page.context().browser();
  const cdp = await browser.newBrowserCDPSession();
  const events = [];
  cdp.on('Tracing.dataCollected', data => events.push(...data.value));
  const complete = new Promise(resolve => cdp.once('Tracing.tracingComplete', resolve));
  await cdp.send('Tracing.start', { traceConfig: { includedCategories: kCategories }, transferMode: 'ReportEvents' });
  await go();
  // Not polled: the driver's own scripts in the page would be in the trace.
  await new Promise(resolve => setTimeout(resolve, 1500));
  await cdp.send('Tracing.end');
  await complete;
  await cdp.detach();
  return milestones(events);
}

async function main() {
  const args = process.argv.slice(2);
  const callsAt = args.indexOf('--calls');
  const showCalls = callsAt >= 0;
  if (showCalls) args.splice(callsAt, 1);
  const cpuAt = args.indexOf('--cpu');
  const rate = cpuAt >= 0 ? Number(args.splice(cpuAt, 2)[1]) : 1;
  const [site, roundsText] = args;
  if (!site || !(rate >= 1)) {
    console.error('usage: node trace.cjs <site folder> [rounds] [--cpu RATE] [--calls]');
    return 2;
  }
  const rounds = Number(roundsText || 5);
  const rewrite = (pathname, bytes) => pathname.startsWith('/bare/') && (pathname.endsWith('/') || pathname.endsWith('.html'))
    ? Buffer.from(bareWindow(bytes.toString())) : bytes;
  const server = await serve({ '/kvotla/': site, '/bare/': site }, null, {}, [], { gzip: true, rewrite });
  const seen = {};
  try {
    for (let round = 0; round < rounds; ++round) {
      for (const name of round % 2 ? ['kvotla', 'bare'] : ['bare', 'kvotla']) {
        const browser = await launch('chromium');
        try {
          const tab = await browser.open();
          const page = tab.page;
          if (rate > 1) await (await page.context().newCDPSession(page)).send('Emulation.setCPUThrottlingRate', { rate });
          const url = `${server.origin}/${name}/`;
          const first = await traced(tab, () => page.goto(url, { waitUntil: 'commit' }));
          await tab.evaluate(() => Promise.race([navigator.serviceWorker.ready, new Promise(r => setTimeout(r, 3000))]));
          await page.goto('about:blank');
          const again = await traced(tab, () => page.goto(url, { waitUntil: 'commit' }));
          for (const [visit, figures] of [['first visit', first], ['visit again', again]]) {
            if (!figures) continue;
            const key = `${visit}: ${name}`;
            seen[key] = seen[key] || {};
            for (const [figure, value] of Object.entries(figures)) {
              if (figure === 'calls') {
                if (showCalls && value.length) console.log(`${key}, round ${round + 1}:\n  ${value.join('\n  ')}`);
                continue;
              }
              (seen[key][figure] = seen[key][figure] || []).push(value);
            }
          }
        } finally {
          await browser.close();
        }
      }
    }
  } finally {
    await server.stop();
  }
  console.log(`Chromium${rate > 1 ? `, CPU slowed ${rate}x` : ''}, medians of ${rounds} (ms from navigation; busy: the main thread's time before the paint)`);
  const figures = Object.keys(Object.values(seen)[0] || {});
  const columns = Object.keys(seen).sort();
  console.log(`  ${''.padEnd(24)}${columns.map(c => c.padStart(22)).join('')}`);
  for (const figure of figures)
    console.log(`  ${figure.padEnd(24)}${columns.map(c => { const m = median(seen[c][figure]); return (m === null ? 'n/a' : m.toFixed(2)).padStart(22); }).join('')}`);
  return 0;
}

main().then(status => process.exit(status), error => { console.error(error); process.exit(1); });
