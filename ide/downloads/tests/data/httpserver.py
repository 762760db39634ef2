#!/usr/bin/python3
# The downloads tests' HTTP server on 127.0.0.1: files of one directory with byte ranges, and
# the misbehaving answers the downloaders must survive. Prints its port, then serves until killed.
#   /files/NAME      the file; a "bytes=N-" range gives 206 with the rest
#   /norange/NAME    the whole file with 200 whatever range was asked for
#   /nolength/NAME   the file without Content-Length, the end marked by closing
#   /truncate/NAME   announces the whole length, sends half and closes 0.2 s later
#   /slow/NAME       the file in 1000-byte pieces, 50 ms apart
#   /redirect/NAME   302 to /files/NAME
#   /flaky/NAME      the first request of a name as /truncate, later ones as /files
#   /flakyfull/NAME  the first request of a name as /truncate, later ones as /norange
#   /status/CODE     that status with a short body
#   /headers         the request line and headers as the body
# Asked for a whole URL (as a proxy), it serves the URL's path.
import http.server, os, socketserver, ssl, sys, time

ROOT = sys.argv[1]
SEEN = set()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def body_of(self, name):
        path = os.path.join(ROOT, os.path.basename(name))
        with open(path, "rb") as f:
            return f.read()

    def send_body(self, status, body, length=True, extra=()):
        self.send_response(status)
        for key, value in extra:
            self.send_header(key, value)
        if length:
            self.send_header("Content-Length", str(len(body)))
        else:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        # As a proxy it is asked for whole URLs; it answers them as its own paths.
        path = self.path
        if path.startswith("http://"):
            path = "/" + path[len("http://"):].split("/", 1)[1]
        parts = path.split("?")[0].split("/", 2)
        kind = parts[1] if len(parts) > 1 else ""
        name = parts[2] if len(parts) > 2 else ""
        try:
            if kind == "headers":
                text = self.requestline + "\n" + str(self.headers)
                return self.send_body(200, text.encode())
            if kind == "status":
                return self.send_body(int(name), b"status page\n")
            if kind == "redirect":
                return self.send_body(302, b"", extra=[("Location", "/files/" + name)])
            body = self.body_of(name)
            if kind in ("flaky", "flakyfull"):
                first = (kind, name) not in SEEN
                SEEN.add((kind, name))
                kind = "truncate" if first else ("files" if kind == "flaky" else "norange")
            if kind == "files":
                rng = self.headers.get("Range")
                if rng and rng.startswith("bytes="):
                    start = int(rng[6:].split("-")[0])
                    if start >= len(body):
                        return self.send_body(416, b"")
                    return self.send_body(206, body[start:], extra=[
                        ("Content-Range", "bytes %d-%d/%d" % (start, len(body) - 1, len(body)))])
                return self.send_body(200, body)
            if kind == "norange":
                return self.send_body(200, body)
            if kind == "nolength":
                return self.send_body(200, body, length=False)
            if kind == "truncate":
                self.send_response(200)
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Connection", "close")
                self.end_headers()
                self.wfile.write(body[: len(body) // 2])
                self.wfile.flush()
                # The client sees the half before the connection ends.
                time.sleep(0.2)
                self.close_connection = True
                return
            if kind == "slow":
                self.send_response(200)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                for i in range(0, len(body), 1000):
                    self.wfile.write(body[i:i + 1000])
                    self.wfile.flush()
                    time.sleep(0.05)
                return
            return self.send_body(404, b"not found\n")
        except (FileNotFoundError, IsADirectoryError):
            return self.send_body(404, b"not found\n")
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


server = Server(("127.0.0.1", 0), Handler)
if len(sys.argv) > 3:
    # httpserver.py ROOT CERT KEY: the same over TLS.
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[2], sys.argv[3])
    server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
