#!/usr/bin/python3
"""Compares a drawn frame with a golden image: fails (naming the figures) when more than
MAX_BAD of the pixels differ by more than TOLERANCE in a channel. Both are 8-bit RGB or RGBA
PNG files, as the runner's --screenshot writes them.

    compare_png.py ACTUAL GOLDEN [TOLERANCE] [MAX_BAD]
"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit RGB or RGBA, not interlaced")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def main():
    actual, golden = sys.argv[1], sys.argv[2]
    tolerance = int(sys.argv[3]) if len(sys.argv) > 3 else 24
    max_bad = float(sys.argv[4]) if len(sys.argv) > 4 else 0.002
    w1, h1, c1, a = read_png(actual)
    w2, h2, c2, g = read_png(golden)
    if (w1, h1) != (w2, h2):
        print(f"the frame is {w1}x{h1}, the golden image {w2}x{h2}")
        return 1
    bad = 0
    for y in range(h1):
        ra, rg = a[y], g[y]
        for x in range(w1):
            if any(abs(ra[x * c1 + k] - rg[x * c2 + k]) > tolerance for k in range(3)):
                bad += 1
    share = bad / (w1 * h1)
    print(f"{bad} of {w1 * h1} pixels differ by more than {tolerance} ({share:.4%}, at most {max_bad:.2%} allowed)")
    return 0 if share <= max_bad else 1


if __name__ == "__main__":
    sys.exit(main())
