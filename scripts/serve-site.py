#!/usr/bin/env python3
"""Serves the browser build's site folder on 127.0.0.1 for scripts/web.sh and the browser test.

    serve-site.py PORT FOLDER      (PORT 0: a free port the system picks)

Every answer says Cache-Control: no-cache, so the browser asks again at each load (a cheap
304 when the file did not change) and a rebuild reaches it. Only files are served: no folder
listings. The first line printed names the address; a port already taken is a one-line
message and exit status 1."""
import functools
import http.server
import sys


class Site(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json", ".png": "image/png"}

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def list_directory(self, path):
        self.send_error(404)
        return None

    def log_message(self, format, *args):
        pass


def main():
    if len(sys.argv) != 3 or not sys.argv[1].isdigit():
        sys.exit("usage: serve-site.py PORT FOLDER")
    port, folder = int(sys.argv[1]), sys.argv[2]
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port),
                                                 functools.partial(Site, directory=folder))
    except OSError as e:
        print(f"web.sh: port {port} is taken or not ours to use ({e.strerror}); "
              f"try scripts/web.sh --port N", file=sys.stderr)
        sys.exit(1)
    print(f"BotLab at http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C stops the server)",
          flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
