#!/usr/bin/env python3
"""Stamps the web site's service worker with a digest of the game's files, so that a new build
replaces the offline copy on the next start (and an unchanged one keeps it)."""
import hashlib
import pathlib
import sys

site = pathlib.Path(sys.argv[1])
digest = hashlib.sha256()
for name in sorted(["index.html", "stormwing.js", "stormwing.wasm", "stormwing.data",
                    "manifest.webmanifest", "icon-192.png", "icon-512.png"]):
    path = site / name
    if path.exists():
        digest.update(name.encode() + b"\0" + path.read_bytes())
worker = site / "service-worker.js"
text = worker.read_text()
marker = "const BUILD = '"
start = text.index(marker) + len(marker)
end = text.index("'", start)
worker.write_text(text[:start] + digest.hexdigest()[:16] + text[end:])
