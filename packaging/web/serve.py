#!/usr/bin/env python3
"""Serves a folder (the site) on 127.0.0.1 only, with the WebAssembly's type right.

    serve.py FOLDER [PORT] [--port-file FILE]

PORT 0 (the default) takes a free port; --port-file writes the port taken there.
"""
import functools
import http.server
import sys


def main(argv):
    args = [a for a in argv if not a.startswith('--')]
    port_file = argv[argv.index('--port-file') + 1] if '--port-file' in argv else None
    if port_file:
        args.remove(port_file)
    if not args:
        sys.exit(__doc__)
    folder, port = args[0], int(args[1]) if len(args) > 1 else 0
    # Browsers compile WebAssembly as it arrives only when it is served as such.
    http.server.SimpleHTTPRequestHandler.extensions_map['.wasm'] = 'application/wasm'
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', port), handler)
    taken = server.server_address[1]
    if port_file:
        with open(port_file, 'w') as f:
            f.write(str(taken))
    print('Kvotla in the browser: http://127.0.0.1:%d/  (Ctrl+C ends it)' % taken, flush=True)
    server.serve_forever()


if __name__ == '__main__':
    main(sys.argv[1:])
