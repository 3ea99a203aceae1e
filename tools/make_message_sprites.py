#!/usr/bin/env python3
"""Draws the pictures of the default message templates and writes them as PNG files:
a rounded panel (nine-sliced by its sprite), a rounded panel edge for the dialogue box and the
downward tail of a speech bubble. White on transparent, so that images tint them.

Re-run from the repository root: tools/make_message_sprites.py
"""
import math
import os
import struct
import zlib

OUT = os.path.join("assets", "Resources", "Orvane", "Messages")


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples, top row first."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # no filter
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def coverage(inside, x, y, samples=4):
    """Fraction of the pixel (x, y) that `inside` covers, by supersampling."""
    hits = 0
    for sy in range(samples):
        for sx in range(samples):
            if inside(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples):
                hits += 1
    return hits / (samples * samples)


def rounded_rect(size, radius):
    def inside(px, py):
        cx = min(max(px, radius), size - radius)
        cy = min(max(py, radius), size - radius)
        return math.hypot(px - cx, py - cy) <= radius
    return inside


def panel(size, radius, rim):
    """A rounded square; the outer `rim` pixels are a little darker, which reads as an edge
    once the image is tinted."""
    outer = rounded_rect(size, radius)
    inner_r = radius - rim

    def inner(px, py):
        if px < rim or py < rim or px > size - rim or py > size - rim:
            return False
        cx = min(max(px, radius), size - radius)
        cy = min(max(py, radius), size - radius)
        return math.hypot(px - cx, py - cy) <= inner_r

    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            a = coverage(outer, x, y)
            body = coverage(inner, x, y)
            shade = int(round(255 * (0.72 + 0.28 * body))) if a > 0 else 255
            row.append((shade, shade, shade, int(round(255 * a))))
        rows.append(row)
    return rows


def tail(width, height):
    """A triangle pointing down, its top edge the full width."""
    def inside(px, py):
        t = py / height
        half = (1 - t) * width / 2
        return abs(px - width / 2) <= half

    return [[(255, 255, 255, int(round(255 * coverage(inside, x, y))))
             for x in range(width)] for y in range(height)]


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "panel.png"), 64, 64, panel(64, 20, 4))
    write_png(os.path.join(OUT, "bubble.png"), 48, 48, panel(48, 18, 0))
    write_png(os.path.join(OUT, "bubble_tail.png"), 32, 20, tail(32, 20))


if __name__ == "__main__":
    main()
