// The static server every browser test and the benchmark use: the folders given, on 127.0.0.1
// only. From the command line it serves one folder until it is ended, for a tier that starts
// its browser itself (the page's screen-reader tier) and for trying the site by hand
// (scripts/serve-web.sh):
//   node serve.cjs FOLDER [--port N] [--port-file FILE]     (N 0, the default: a free port;
//                                                            the port taken is written to FILE)
'use strict';
const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.cjs': 'text/javascript',
  '.wasm': 'application/wasm', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.svg': 'image/svg+xml', '.css': 'text/css',
};

// Serves the folders given ({'/': dir, '/other/': dir2}) on 127.0.0.1; nothing outside them.
// onRequest, when given, is told each path asked for and the status answered; headers go with
// every answer. A path in unreachable is answered as a lost network would: the connection
// drops. hold(path) keeps that path's answers back until the function it returns is called,
// as a slow network would (tests use it to type before the program has arrived).
// The benchmark serves as a static host does, gzipped to a browser that takes it (gzip: each
// file compressed once, as a host keeps it, not again for every visit), and may rewrite a file
// as it goes out (rewrite(pathname, bytes) -> bytes, the same bytes for the same file).
async function serve(mounts, onRequest, headers = {}, unreachable = [], { gzip = false, rewrite = null, port = 0 } = {}) {
  const holds = new Map(); // path -> the promise its answers wait for
  const compressed = new Map(); // what was asked for and the file's validator -> its gzipped answer
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    if (unreachable.includes(url.pathname)) {
      request.socket.destroy();
      return;
    }
    if (holds.has(url.pathname)) holds.get(url.pathname).then(() => answer(request, response, url));
    else answer(request, response, url);
  });
  const answer = (request, response, url) => {
    let pathname = decodeURIComponent(url.pathname);
    if (pathname.endsWith('/')) pathname += 'index.html';
    const prefix = Object.keys(mounts).sort((a, b) => b.length - a.length).find(p => pathname.startsWith(p));
    const root = prefix && path.resolve(mounts[prefix]);
    const file = root && path.resolve(root, '.' + pathname.slice(prefix.length - 1));
    const notFound = () => {
      if (onRequest) onRequest(url.pathname, 404);
      response.writeHead(404);
      response.end();
    };
    // A test may take a folder away while a browser still asks for what was in it.
    let stat = null;
    try {
      if (file && file.startsWith(root + path.sep)) stat = fs.statSync(file);
    } catch (error) { /* not there */ }
    if (!stat || !stat.isFile()) {
      notFound();
      return;
    }
    // As static hosts do: a validator with every answer, and "not modified" to a browser that
    // holds the same, so revalidating costs no download.
    const tag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
    const common = { 'Cache-Control': 'no-cache', ETag: tag, ...headers };
    if (request.headers['if-none-match'] === tag) {
      if (onRequest) onRequest(url.pathname, 304);
      response.writeHead(304, common);
      response.end();
      return;
    }
    const type = kTypes[path.extname(file)] || 'application/octet-stream';
    if (!gzip && !rewrite) {
      const stream = fs.createReadStream(file);
      stream.on('open', () => {
        if (onRequest) onRequest(url.pathname, 200);
        response.writeHead(200, { 'Content-Type': type, ...common });
        stream.pipe(response);
      });
      stream.on('error', () => (response.headersSent ? response.destroy() : notFound()));
      return;
    }
    const gzipped = gzip && /\bgzip\b/.test(request.headers['accept-encoding'] || '') && !type.startsWith('image/');
    const kept = `${pathname}\n${file}\n${tag}`;
    let body = gzipped ? compressed.get(kept) : undefined;
    if (!body) {
      try {
        body = fs.readFileSync(file);
      } catch (error) {
        notFound();
        return;
      }
      if (rewrite) body = rewrite(pathname, body);
      if (gzipped) compressed.set(kept, body = zlib.gzipSync(body, { level: 9 }));
    }
    if (onRequest) onRequest(url.pathname, 200);
    if (gzipped) common['Content-Encoding'] = 'gzip';
    response.writeHead(200, { 'Content-Type': type, 'Content-Length': body.length, ...common });
    response.end(body);
  };
  const sockets = new Set();
  server.on('connection', socket => { sockets.add(socket); socket.on('close', () => sockets.delete(socket)); });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', resolve);
  });
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    hold(pathname) {
      let release;
      holds.set(pathname, new Promise(resolve => { release = resolve; }));
      return () => { holds.delete(pathname); release(); };
    },
    stop: () => new Promise(resolve => { sockets.forEach(s => s.destroy()); server.close(resolve); }),
  };
}

module.exports = { serve };

if (require.main === module) {
  const args = process.argv.slice(2);
  const option = name => (args.includes(name) ? args.splice(args.indexOf(name), 2)[1] : undefined);
  const port = Number(option('--port') || 0), portFile = option('--port-file');
  if (args.length !== 1 || !Number.isInteger(port) || !fs.existsSync(args[0])) {
    console.error('usage: node serve.cjs FOLDER [--port N] [--port-file FILE]');
    process.exit(2);
  }
  serve({ '/': args[0] }, null, {}, [], { port }).then(
    server => {
      const taken = new URL(server.origin).port;
      if (portFile) fs.writeFileSync(portFile, taken);
      console.log(`Kvotla in the browser: ${server.origin}/  (Ctrl+C ends it)`);
      for (const name of ['SIGTERM', 'SIGINT']) process.once(name, () => server.stop().then(() => process.exit(0)));
    },
    error => {
      console.error(`cannot serve ${args[0]} on 127.0.0.1:${port}: ${error.message}`);
      process.exit(1);
    });
}
