// Runs a GoogleTest program of the web build in Chromium, with the browser's own input:
//   node run_program.cjs <folder of the program> <program.js> [GoogleTest arguments...]
// Prints what the program prints; exits with its status, or 1 when it cannot run to its end.
'use strict';
const path = require('node:path');
const { serve, launch, installDriver } = require('./chromium.cjs');

async function main() {
  const [folder, program, ...args] = process.argv.slice(2);
  if (!folder || !program) {
    console.error('usage: node run_program.cjs <folder> <program.js> [arguments...]');
    return 2;
  }
  const server = await serve({ '/': folder, '/runner/': __dirname });
  const browser = await launch();
  try {
    const context = await browser.newContext({ viewport: { width: 1024, height: 600 } });
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.origin });
    const page = await context.newPage();
    let finish;
    const finished = new Promise(resolve => { finish = resolve; });
    await installDriver(page, context, status => finish(status));
    page.on('console', message => console.log(message.text()));
    page.on('pageerror', error => { console.log(`page error: ${error.message}`); finish(1); });
    page.on('crash', () => { console.log('the page crashed'); finish(1); });
    const query = new URLSearchParams({ program: `/${program}` });
    args.forEach(arg => query.append('arg', arg));
    await page.goto(`${server.origin}/runner/program.html?${query}`);
    const timeout = Number(process.env.KVOTLA_WEB_TEST_TIMEOUT || 600) * 1000;
    const status = await Promise.race([finished, new Promise(resolve => setTimeout(() => {
      console.log(`${program} did not finish within ${timeout / 1000} s`);
      resolve(1);
    }, timeout))]);
    return status;
  } finally {
    await browser.close();
    await server.stop();
  }
}

main().then(status => process.exit(status), error => { console.error(error); process.exit(1); });
