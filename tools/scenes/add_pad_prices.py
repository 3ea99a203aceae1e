#!/usr/bin/env python3
"""Gives a level its build helpers: the pad price colours (object 1200), every empty build pad
bright when the money covers the price of the level's turret and grey when it does not, and the
range ring (object 1201) that shows around a turret when it is built or its pad is tapped.

Usage: tools/scenes/add_pad_prices.py assets/scenes/Level1.scene.json Price-Cannon
Re-runnable: an earlier copy of these objects (one line each) is replaced."""
import sys

from scene_lines import write_objects


def build(price):
    ring = {"id": 1201, "name": "RangeRing", "components": [
        {"type": "LineRenderer", "castShadows": False, "receiveShadows": False,
         "sharedMaterial": {"asset": "materials/particle.asset.json"}, "widthStart": 0.25, "widthEnd": 0.25,
         "colorStart": [0.55, 0.9, 1, 0.85], "colorEnd": [0.55, 0.9, 1, 0.85]},
        {"type": "RangeRing"}]}
    return [{"id": 1200, "name": "PadPrices", "components": [{"type": "PadPrices", "priceVariable": price}]}, ring]


if __name__ == "__main__":
    write_objects(sys.argv[1], build(sys.argv[2]))
