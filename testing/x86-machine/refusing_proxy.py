"""An HTTP proxy for apt that refuses the first package file asked for, once, as the archive
now and then does (503 Service Unavailable), and passes everything else on:
    python3 refusing_proxy.py PORT_FILE
It listens on a free port of 127.0.0.1, writes the port to PORT_FILE, and says on stdout each
address it refused."""
import http.server
import socketserver
import sys
import threading
import urllib.error
import urllib.request

refused = []
lock = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'

    def log_message(self, *args):
        pass

    def answer(self, status, body, content_type):
        self.send_response(status)
        self.send_header('Content-Type', content_type)
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        with lock:
            refuse = self.path.endswith('.deb') and not refused
            if refuse:
                refused.append(self.path)
        if refuse:
            print(self.path, flush=True)
            self.answer(503, b'', 'text/plain')
            return
        try:
            with urllib.request.urlopen(self.path, timeout=60) as response:
                self.answer(response.status, response.read(), response.headers.get('Content-Type', 'application/octet-stream'))
        except urllib.error.HTTPError as error:
            self.answer(error.code, error.read(), 'text/plain')


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


server = Server(('127.0.0.1', 0), Handler)
with open(sys.argv[1], 'w') as port_file:
    port_file.write(str(server.server_address[1]))
server.serve_forever()
