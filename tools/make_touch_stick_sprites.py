#!/usr/bin/env python3
"""Draws the pictures of the default touch stick and the default hotspot cursor, as PNG files:
the stick's area (a soft disc with a ring), its knob (a solid disc with a rim) and a pointing
hand-like arrow cursor. The stick's pictures are white on transparent, so that images tint them.

Re-run from the repository root: tools/make_touch_stick_sprites.py
"""
import math
import os

from make_message_sprites import coverage, write_png

OUT = os.path.join("assets", "Resources", "Orvane", "Input")


def disc(size, radius):
    c = size / 2

    def inside(px, py):
        return math.hypot(px - c, py - c) <= radius
    return inside


def ringed(size, outer, inner, colour):
    """Rows of pixels from the coverage of an outer and an inner shape: colour(o, i) -> rgba."""
    return [[colour(coverage(outer, x, y), coverage(inner, x, y)) for x in range(size)] for y in range(size)]


def area(size):
    """A faint disc inside a brighter ring."""
    return ringed(size, disc(size, size / 2 - 1), disc(size, size / 2 - 7),
                  lambda o, i: (255, 255, 255, int(round((o - i) * 230 + i * 70))))


def knob(size):
    """A solid disc whose outer rim is a little darker."""
    def colour(o, i):
        shade = int(round(200 + 55 * i)) if o > 0 else 255
        return (shade, shade, shade, int(round(o * 255)))
    return ringed(size, disc(size, size / 2 - 1), disc(size, size / 2 - 5), colour)


def arrow_cursor(size):
    """An arrow whose tip is the top-left pixel (the click point (0, 0)), yellow with a dark edge."""
    # The arrow's outline, in pixels from the top-left corner.
    shape = [(0, 0), (0, 26), (7, 20), (12, 31), (17, 29), (12, 18), (21, 18)]

    def inside_poly(poly):
        def inside(px, py):
            hit = False
            j = len(poly) - 1
            for i in range(len(poly)):
                xi, yi = poly[i]
                xj, yj = poly[j]
                if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
                    hit = not hit
                j = i
            return hit
        return inside

    cx = sum(p[0] for p in shape) / len(shape)
    cy = sum(p[1] for p in shape) / len(shape)
    inner = [(cx + (x - cx) * 0.72, cy + (y - cy) * 0.72) for x, y in shape]
    return ringed(size, inside_poly(shape), inside_poly(inner),
                  lambda o, i: (int(round(30 + 225 * i)), int(round(30 + 180 * i)), int(round(30 + 10 * i)),
                                int(round(o * 255))))


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "stick_area.png"), 128, 128, area(128))
    write_png(os.path.join(OUT, "stick_knob.png"), 64, 64, knob(64))
    write_png(os.path.join(OUT, "cursor_hand.png"), 32, 32, arrow_cursor(32))
