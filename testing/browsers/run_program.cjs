// Runs a test program of the web build in one browser engine, with the browser's own input:
//   node run_program.cjs <engine> <folder of the program> <program.js> [its arguments...]
// engine: chromium, firefox or webkit. Prints what the program prints; exits with its status,
// or 1 when it cannot run to its end (a browser that cannot start says why in one line).
'use strict';
const { serve } = require('./serve.cjs');
const { launch } = require('./browsers.cjs');
const path = require('node:path');

// A word of a shell's command line.
const quoted = word => /^[\w.\/:=+-]+$/.test(word) ? word : `'${word.replace(/'/g, `'\\''`)}'`;

// The colour schemes a user may ask for, in the order the program names them (vcl/web/testing_colours.cpp).
const kSchemes = ['dark', 'forced-dark', 'forced-light'];

// What the program asks of the runner: the user's input, or a look at the screen. Each is done,
// and dispatched by the browser, before its answer goes back.
function operations(tab, finish) {
  return {
    settle: async () => 0,
    type: async text => { await tab.type(text); return 0; },
    press: async key => { await tab.press(key); return 0; },
    click: async (_, x, y) => { await tab.click(x, y); return 0; },
    clipboard: async text => { await tab.clipboard(text); return 0; },
    colour: async (_, x, y) => tab.pixel(x, y),
    // The colour schemes the engine's driver can switch the page to while it runs, as bits in
    // the program's order (kSchemes), and a switch to one of them or back to 'default'.
    'colour-schemes': async () => kSchemes.reduce((bits, scheme, i) => (tab.colourSchemes || []).includes(scheme) ? bits | 1 << i : bits, 0),
    'colour-scheme': async scheme => { if (tab.useColourScheme) await tab.useColourScheme(scheme); return 0; },
    'hide-and-show': async () => (await tab.refocus()) ? 1 : 0,
    // What the engine tells of the page's script heap (Chromium), or nothing (0).
    'script-heap': async () => tab.scriptHeapKiB ? tab.scriptHeapKiB() : 0,
    finished: async (_, status) => { finish(status); return 0; },
  };
}

async function main() {
  const [engine, folder, program, ...given] = process.argv.slice(2);
  // GoogleTest takes GTEST_FILTER from its environment, which a program in a page has none of:
  // it is passed on as the argument GoogleTest also reads, so that one row of a table runs
  // alone the same way on every backend (GTEST_FILTER=Suite.Row ctest -R TABLE).
  const args = process.env.GTEST_FILTER ? [`--gtest_filter=${process.env.GTEST_FILTER}`, ...given] : given;
  if (!engine || !folder || !program) {
    console.error('usage: node run_program.cjs <engine> <folder> <program.js> [arguments...]');
    return 2;
  }
  const server = await serve({ '/': folder, '/runner/': __dirname });
  let browser;
  try {
    browser = await launch(engine);
  } catch (error) {
    console.log(error.message);
    await server.stop();
    return 1;
  }
  const timeout = Number(process.env.KVOTLA_WEB_TEST_TIMEOUT || 600) * 1000;
  const deadline = Date.now() + timeout;
  try {
    const tab = await browser.open({ width: 1024, height: 600 });
    let status = null;
    const ops = operations(tab, result => { status = result; });
    // The program's argv[0]: the command that runs it again, as it was run here.
    const again = [...(process.env.NODE_PATH ? [`NODE_PATH=${process.env.NODE_PATH}`] : []),
                   'node', __filename, engine, path.resolve(folder), program].map(quoted).join(' ');
    const query = new URLSearchParams({ program: `/${program}`, as: again });
    args.forEach(arg => query.append('arg', arg));
    await tab.goto(`${server.origin}/runner/program.html?${query}`);
    // Each visit to the page answers what was done and takes what is asked next: one round
    // trip per operation, which is most of what an operation costs.
    let answers = [];
    while (status === null) {
      if (Date.now() > deadline) {
        console.log(`${program} did not finish within ${timeout / 1000} s`);
        return 1;
      }
      const { requests, printed, failed } = await tab.evaluate((given, ms) => window.vclDriverTake(given, ms), answers, 2000);
      answers = [];
      printed.forEach(line => console.log(line));
      if (failed) return 1;
      for (const request of requests) {
        answers.push([request.id, await ops[request.operation](request.text, request.x, request.y)]);
      }
      if (tab.problems.some(problem => problem.includes('crashed'))) {
        console.log(tab.problems.join('\n'));
        return 1;
      }
    }
    return status;
  } finally {
    await browser.close();
    await server.stop();
  }
}

main().then(status => process.exit(status), error => { console.error(error); process.exit(1); });
