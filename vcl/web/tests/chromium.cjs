// What every browser test and the benchmark share: a static server on 127.0.0.1, Debian's
// Chromium driven by playwright-core, and the driver that gives a page the user's input
// (window.vclDriver) through the DevTools protocol.
'use strict';
const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { chromium } = require('playwright-core');

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.cjs': 'text/javascript',
  '.wasm': 'application/wasm', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.svg': 'image/svg+xml', '.css': 'text/css',
};

// Serves the folders given ({'/': dir, '/other/': dir2}) on 127.0.0.1; nothing outside them.
// onRequest, when given, is told each path asked for; headers go with every answer.
async function serve(mounts, onRequest, headers = {}) {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    if (onRequest) onRequest(url.pathname);
    let pathname = decodeURIComponent(url.pathname);
    if (pathname.endsWith('/')) pathname += 'index.html';
    const prefix = Object.keys(mounts).sort((a, b) => b.length - a.length).find(p => pathname.startsWith(p));
    const root = prefix && path.resolve(mounts[prefix]);
    const file = root && path.resolve(root, '.' + pathname.slice(prefix.length - 1));
    if (!file || !file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                              'Cache-Control': 'no-cache', ...headers });
    fs.createReadStream(file).pipe(response);
  });
  const sockets = new Set();
  server.on('connection', socket => { sockets.add(socket); socket.on('close', () => sockets.delete(socket)); });
  await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    stop: () => new Promise(resolve => { sockets.forEach(s => s.destroy()); server.close(resolve); }),
  };
}

function executable() {
  const candidate = process.env.KVOTLA_CHROMIUM || '/usr/bin/chromium';
  if (!fs.existsSync(candidate)) throw new Error(`no Chromium at ${candidate} (scripts/deps.sh installs it)`);
  return candidate;
}

// Chromium, headless unless told otherwise. As root it cannot use its sandbox.
async function launch(options = {}) {
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-extensions'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: executable(), headless: options.headless !== false,
                           args: args.concat(options.args || []), env: options.env });
}

// Every console message that is an error or a warning, and every page error, with its page.
function watchConsole(page, problems, label) {
  page.on('console', message => {
    if (message.type() === 'error' || message.type() === 'warning') problems.push(`${label}: ${message.type()}: ${message.text()}`);
  });
  page.on('pageerror', error => problems.push(`${label}: page error: ${error.message}`));
}

// The colour of one pixel of a PNG that is a single pixel: whatever its filter, a lone pixel's
// bytes are stored as they are.
function onePixel(png) {
  let offset = 8, data = [];
  while (offset < png.length) {
    const length = png.readUInt32BE(offset), type = png.toString('ascii', offset + 4, offset + 8);
    if (type === 'IDAT') data.push(png.subarray(offset + 8, offset + 8 + length));
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  return (raw[1] << 16) | (raw[2] << 8) | raw[3];
}

// Gives the page window.vclDriver(operation, text, x, y): the user's input, one operation at
// a time in the order asked, each resolved once the browser has dispatched it.
async function installDriver(page, context, onFinished) {
  let queue = Promise.resolve();
  const operations = {
    settle: async () => 0,
    type: async text => { await page.keyboard.type(text); return 0; },
    press: async key => { await page.keyboard.press(key); return 0; },
    click: async (_, x, y) => { await page.mouse.click(x, y); return 0; },
    clipboard: async text => { await page.evaluate(t => navigator.clipboard.writeText(t), text); return 0; },
    colour: async (_, x, y) => onePixel(await page.screenshot({ clip: { x: Math.floor(x), y: Math.floor(y), width: 1, height: 1 } })),
    'hide-and-show': async () => {
      const other = await context.newPage();
      await other.bringToFront();
      await page.bringToFront();
      await other.close();
      return (await page.evaluate(() => document.hasFocus() && document.visibilityState === 'visible')) ? 1 : 0;
    },
    finished: async (_, status) => { onFinished(status); return 0; },
  };
  await page.exposeFunction('vclDriver', (operation, text, x, y) => {
    const run = queue.then(() => operations[operation](text, x, y));
    queue = run.catch(() => {});
    return run;
  });
}

module.exports = { serve, launch, watchConsole, installDriver };
