#!/usr/bin/env python3
"""Draws the web app's home-screen icons (a jet over the night sky) as PNGs, with only the
standard library. Run once; the icons are kept in the page's folder."""
import pathlib
import struct
import sys
import zlib

BG = (11, 22, 34)
GLOW = (24, 48, 72)
JET = (232, 238, 244)
STRIPE = (240, 160, 48)

# The jet seen from above, nose up, in a unit square.
JET_SHAPE = [(0.50, 0.14), (0.56, 0.40), (0.86, 0.62), (0.86, 0.68), (0.57, 0.60), (0.56, 0.76),
             (0.66, 0.84), (0.66, 0.88), (0.50, 0.84), (0.34, 0.88), (0.34, 0.84), (0.44, 0.76),
             (0.43, 0.60), (0.14, 0.68), (0.14, 0.62), (0.44, 0.40)]


def inside(poly, x, y):
    hit = False
    j = len(poly) - 1
    for i in range(len(poly)):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def pixel(u, v):
    d = ((u - 0.5) ** 2 + (v - 0.5) ** 2) ** 0.5
    if inside(JET_SHAPE, u, v):
        return STRIPE if 0.60 < v < 0.64 and abs(u - 0.5) > 0.12 else JET
    k = max(0.0, 1.0 - d / 0.5)
    return tuple(int(b + (g - b) * k) for b, g in zip(BG, GLOW))


def png(size):
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            # 2x2 samples a pixel for smooth edges.
            acc = [0, 0, 0]
            for sy in (0.25, 0.75):
                for sx in (0.25, 0.75):
                    c = pixel((x + sx) / size, (y + sy) / size)
                    acc = [a + b for a, b in zip(acc, c)]
            rows.extend(int(a / 4) for a in acc)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
for size in (192, 512):
    (out / f"icon-{size}.png").write_bytes(png(size))
