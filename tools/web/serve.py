#!/usr/bin/env python3
"""Serves the web build's folder (build-web/site) over HTTP for a browser on this machine, or
with --host 0.0.0.0 for a phone on the same network. A phone's browser gives the motion sensor,
the offline copy and the home-screen install only to a secure page: --tls serves HTTPS with a
certificate made for this machine on first use (kept in the build folder; the phone asks once
to trust it)."""
import argparse
import functools
import http.server
import pathlib
import socket
import ssl
import subprocess
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json", ".data": "application/octet-stream"}

    def end_headers(self):
        # Every start asks for the service worker anew; the worker itself keeps the files.
        if self.path.split("?")[0].endswith("service-worker.js"):
            self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        if self.server.verbose:
            super().log_message(fmt, *args)


def lan_addresses():
    found = set()
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            s.connect(("192.0.2.1", 9))  # no packet is sent; picks the outgoing interface
            found.add(s.getsockname()[0])
    except OSError:
        pass
    return sorted(a for a in found if not a.startswith("127."))


def certificate(folder: pathlib.Path):
    folder.mkdir(parents=True, exist_ok=True)
    key, cert = folder / "key.pem", folder / "cert.pem"
    if not cert.exists():
        names = ",".join(["DNS:localhost", "IP:127.0.0.1"] + [f"IP:{a}" for a in lan_addresses()])
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "30",
                        "-subj", "/CN=Stormwing on this machine", "-addext", f"subjectAltName={names}",
                        "-keyout", str(key), "-out", str(cert)], check=True, capture_output=True)
        key.chmod(0o600)
    return cert, key


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--dir", default="build-web/site")
    ap.add_argument("--host", default="127.0.0.1")
    ap.add_argument("--port", type=int, default=8080)
    ap.add_argument("--tls", action="store_true", help="serve HTTPS (what a phone needs)")
    ap.add_argument("--verbose", action="store_true")
    a = ap.parse_args()
    site = pathlib.Path(a.dir)
    if not (site / "index.html").exists() or not (site / "stormwing.wasm").exists():
        sys.exit(f"serve: no web build in {site} (run `make web` first)")
    server = http.server.ThreadingHTTPServer((a.host, a.port),
                                             functools.partial(Handler, directory=str(site)))
    server.verbose = a.verbose
    scheme = "http"
    if a.tls:
        cert, key = certificate(site.parent / "tls")
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
        scheme = "https"
    port = server.server_address[1]
    hosts = lan_addresses() if a.host == "0.0.0.0" else [a.host]
    for h in hosts or ["127.0.0.1"]:
        print(f"serve: open {scheme}://{h}:{port}/ (Ctrl+C stops)", flush=True)
    if a.host == "0.0.0.0" and not a.tls:
        print("serve: a phone gives tilt, offline play and install only over HTTPS: add TLS=1", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
