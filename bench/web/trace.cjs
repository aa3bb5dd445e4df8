// Where Chromium's time goes before Kvotla's first paint, against the bare window's
// (bare_window.cjs), from Chromium's own trace: each page visited in a fresh browser (the first
// visit), then again (its service worker ready, away and back), and for each visit what the
// page's main thread did from navigation to the first contentful paint, and when the frame
// that paint belongs to was begun, committed and drawn.
//   NODE_PATH=build-web/npm/node_modules node bench/web/trace.cjs build-web/site [rounds] [--cpu RATE] [--calls] [--result]
//   (the web preset builds the site and installs the driver's packages)
// --calls: also each script call of the page's before its first frame was committed.
// --result: Kvotla's page alone, typed at as the bench types at it ("6", Tab, "8" the moment its
// window takes keys), and what its main thread did from the first paint to 3/4 on screen, step by
// step (resultSteps).
// Prints, per page and visit, the medians over the rounds (ms from navigation): the document's
// response, its parse's end, the first frame begun (BeginMainFrame), committed and drawn
// (Viz's DrawAndSwap), the first contentful paint; and the main thread's busy time by kind
// (with --result, the steps to the result instead).
'use strict';
const path = require('node:path');
const { serve } = require(path.join(__dirname, '../../testing/browsers/serve.cjs'));
const { launch } = require(path.join(__dirname, '../../testing/browsers/browsers.cjs'));
const { asServed } = require('./instrument.cjs');

const kCategories = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'blink.user_timing', 'loading', 'cc', 'viz'];
// And for the way to the result: each task, and what the engine compiled on the way.
const kResultCategories = [...kCategories, 'toplevel', 'v8.wasm', 'disabled-by-default-v8.compile'];
const kKinds = ['ParseHTML', 'EvaluateScript', 'FunctionCall', 'UpdateLayoutTree', 'Layout', 'PrePaint', 'Paint', 'Commit'];
const { median } = require('./median.cjs');

// The last navigation in a trace: its first contentful paint, its start, the time of an event
// in ms from that start, and whether an event was on the page's main thread.
function lastNavigation(events) {
  const threads = new Map(events.filter(e => e.ph === 'M' && e.name === 'thread_name').map(e => [`${e.pid}:${e.tid}`, e.args.name]));
  const paint = events.filter(e => e.name === 'firstContentfulPaint').pop();
  if (!paint) return null;
  const start = events.find(e => e.name === 'navigationStart' && e.args && e.args.data &&
                                 e.args.data.navigationId === paint.args.data.navigationId);
  if (!start) return null;
  return { paint, start, at: e => (e.ts - start.ts) / 1000,
           onMain: e => e.pid === paint.pid && threads.get(`${e.pid}:${e.tid}`) === 'CrRendererMain' };
}

// The milestones of the last navigation in a trace, in ms from its start.
function milestones(events) {
  const navigation = lastNavigation(events);
  if (!navigation) return null;
  const { paint, start, at, onMain } = navigation;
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

// What the page did on the way from its first paint to its first result, in ms: the main
// thread's tasks after the paint by what they held (each counted once, under the first of these
// it holds: the program, whose script's run and start the tasks that ran them hold; the keys'
// events; the program's files reaching the page; a frame; anything else), busy and from when
// (ms from navigation); when the program's script ran, when the program started (its
// WebAssembly instantiated), and from then to the result; and what was compiled on the way, on
// that thread: the WebAssembly's functions and the scripts', each at its first call.
const kProgramRun = (e, data) => e.name === 'EvaluateScript' && /\/kvotla\.js$/.test(data.url || '');
const kProgramStart = e => e.name === 'wasm.AsyncInstantiate';
const kSteps = [
  ['program', (e, data) => kProgramRun(e, data) || kProgramStart(e)],
  ['keys', (e, data) => e.name === 'EventDispatch' && /^(keydown|keypress|keyup|textInput|beforeinput|input)$/.test(data.type)],
  ['files arrived', e => e.name === 'ClassicPendingScript::NotifyFinished' || e.name === 'v8.wasm.compileConsume'],
  ['frames', e => e.name === 'Commit' || e.name === 'WebFrameWidgetImpl::UpdateLifecycle'],
];
const dataOf = e => (e.args && e.args.data) || {};
function resultSteps(events, times) {
  const navigation = lastNavigation(events);
  if (!navigation || !times || typeof times.result !== 'number') return null;
  const { paint, start, at, onMain } = navigation;
  const until = start.ts + times.result * 1000;
  const after = events.filter(e => onMain(e) && e.ph === 'X' && e.ts >= paint.ts && e.ts <= until)
    .sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const figures = { painted: at(paint), 'last key': times.lastKey, result: times.result };
  let end = 0;
  // A task as the scheduler runs it, with the promises' callbacks run after it (toplevel's
  // RunTask; ThreadControllerImpl's ends before them).
  for (const task of after.filter(e => e.name === 'RunTask')) {
    if (task.ts < end) continue; // a task run inside another
    end = task.ts + task.dur;
    const inside = after.filter(e => e.ts >= task.ts && e.ts <= end);
    const [kind] = kSteps.find(([, holds]) => inside.some(e => holds(e, dataOf(e)))) || ['other'];
    figures[`${kind}: busy`] = (figures[`${kind}: busy`] || 0) + task.dur / 1000;
    if (!(`${kind}: from` in figures)) figures[`${kind}: from`] = at(task);
  }
  const run = after.find(e => kProgramRun(e, dataOf(e)));
  const started = after.find(kProgramStart);
  // (A script's run, as the trace has it, holds the promises' callbacks run at its end: the
  // program's start among them, once its WebAssembly is ready.)
  Object.assign(figures, { 'script run: at': run ? at(run) : null, 'started: at': started ? at(started) : null,
                           'started to result': started ? times.result - at(started) : null });
  for (const [name, event] of [['WebAssembly compiled', 'wasm.CompileLazy'], ['script compiled', 'V8.CompileCode']]) {
    const compiled = after.filter(e => e.name === event);
    figures[`${name}: functions`] = compiled.length;
    figures[`${name}: ms`] = compiled.reduce((sum, e) => sum + e.dur / 1000, 0);
  }
  return figures;
}

// One visit, traced: go() navigates; what the trace shows, once the page has had 1.5 s.
async function traced(tab, go, categories, read) {
  const browser = tab.page.context().browser();
  const cdp = await browser.newBrowserCDPSession();
  const complete = new Promise(resolve => cdp.once('Tracing.tracingComplete', resolve));
  // Kept by the browser until the end, not sent as it is made: the events of the compilers'
  // categories, sent, would hold up the driver's own messages (the keys).
  await cdp.send('Tracing.start', { traceConfig: { includedCategories: categories }, transferMode: 'ReturnAsStream' });
  await go();
  // Not polled: the driver's own scripts in the page would be in the trace.
  await new Promise(resolve => setTimeout(resolve, 1500));
  await cdp.send('Tracing.end');
  const { stream } = await complete;
  const chunks = []; // joined before they are read as text: a chunk may end inside a character
  for (let eof = false; !eof;) {
    const chunk = await cdp.send('IO.read', { handle: stream, size: 1 << 22 });
    chunks.push(Buffer.from(chunk.data, chunk.base64Encoded ? 'base64' : 'utf8'));
    eof = chunk.eof;
  }
  await cdp.send('IO.close', { handle: stream });
  await cdp.detach();
  const trace = JSON.parse(Buffer.concat(chunks).toString());
  return read(Array.isArray(trace) ? trace : trace.traceEvents);
}

async function main() {
  const args = process.argv.slice(2);
  const flag = name => {
    const at = args.indexOf(name);
    if (at >= 0) args.splice(at, 1);
    return at >= 0;
  };
  const showCalls = flag('--calls');
  const toResult = flag('--result');
  const cpuAt = args.indexOf('--cpu');
  const rate = cpuAt >= 0 ? Number(args.splice(cpuAt, 2)[1]) : 1;
  const [site, roundsText] = args;
  if (!site || !(rate >= 1)) {
    console.error('usage: node trace.cjs <site folder> [rounds] [--cpu RATE] [--calls] [--result]');
    return 2;
  }
  const rounds = Number(roundsText || 5);
  // The instrument only where the keys are typed at its word (the bare window is never visited then).
  const rewrite = (pathname, bytes) => asServed(pathname, bytes, toResult);
  const server = await serve({ '/kvotla/': site, '/bare/': site }, null, {}, [], { gzip: true, rewrite });
  const seen = {};
  try {
    for (let round = 0; round < rounds; ++round) {
      for (const name of toResult ? ['kvotla'] : round % 2 ? ['kvotla', 'bare'] : ['bare', 'kvotla']) {
        const browser = await launch('chromium');
        try {
          const tab = await browser.open();
          const page = tab.page;
          if (rate > 1) await (await page.context().newCDPSession(page)).send('Emulation.setCPUThrottlingRate', { rate });
          const url = `${server.origin}/${name}/`;
          if (toResult) {
            await page.exposeBinding('__windowTakesKeys', async () => {
              await page.keyboard.type('6');
              await page.keyboard.press('Tab');
              await page.keyboard.type('8');
            });
          }
          const visit = () => traced(tab, () => page.goto(url, { waitUntil: 'commit' }), toResult ? kResultCategories : kCategories,
                                     toResult ? async events => resultSteps(events, await tab.evaluate(() => window.__times)) : milestones);
          const first = await visit();
          await tab.evaluate(() => Promise.race([navigator.serviceWorker.ready, new Promise(r => setTimeout(r, 3000))]));
          await page.goto('about:blank');
          const again = await visit();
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
  console.log(`Chromium${rate > 1 ? `, CPU slowed ${rate}x` : ''}, medians of ${rounds} (ms from navigation; busy: the main thread's time ` +
              `${toResult ? 'from the paint to the result' : 'before the paint'})`);
  const figures = Object.keys(Object.values(seen)[0] || {});
  const columns = Object.keys(seen).sort();
  console.log(`  ${''.padEnd(24)}${columns.map(c => c.padStart(22)).join('')}`);
  for (const figure of figures)
    console.log(`  ${figure.padEnd(24)}${columns.map(c => { const m = median(seen[c][figure]); return (m === null ? 'n/a' : m.toFixed(2)).padStart(22); }).join('')}`);
  return 0;
}

main().then(status => process.exit(status), error => { console.error(error); process.exit(1); });
