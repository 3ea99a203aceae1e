#!/usr/bin/python3
"""Writes the garments of the game: skinned meshes bound to the generated humanoid's skeleton by
bone name, worn by rebinding them to a character's own bones.

    /usr/bin/python3 tools/garments/make_garments.py

Writes assets/models/hard_hat.glb with its import settings hard_hat.model.json, the template
assets/templates/garments/hard_hat.prefab.json and its material. The hat is a yellow dome on the
"Head" bone; its brim hangs on a bone of its own, "Brim", which the humanoid lacks, so a worn
hat shows that such a bone stays unbound (it keeps its bind pose under the head). Only the
Python standard library is used; the output is deterministic. The humanoid's own helpers
(mesh builder, glTF writer, skeleton) are imported from tools/humanoid, not copied.
"""

import importlib.util
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
loader = importlib.util.spec_from_file_location("generate_models", os.path.join(ROOT, "tools", "humanoid", "generate_models.py"))
gm = importlib.util.module_from_spec(loader)
loader.loader.exec_module(gm)

# The humanoid's chain from the root to the head, and the brim below the head.
CHAIN = ["Root", "Hips", "Spine", "Chest", "UpperChest", "Neck", "Head"]
BONES = [b for b in gm.HUMAN_BONES if b[0] in CHAIN] + [("Brim", "Head", [0, 0.10, 0.10])]


def dome(m, centre, radius, height, inf, rows=8, sides=24):
    """The upper half of an ellipsoid, open at the bottom, with an inner face so it has thickness."""
    rings = []
    for r in range(rows + 1):
        theta = (math.pi / 2) * r / rows
        ring = []
        for s in range(sides):
            phi = 2 * math.pi * s / sides
            n = [math.sin(theta) * math.cos(phi), math.cos(theta), math.sin(theta) * math.sin(phi)]
            p = [centre[0] + n[0] * radius, centre[1] + n[1] * height, centre[2] + n[2] * radius * 1.1]
            ring.append(m.vertex(p, n, inf))
        rings.append(ring)
    for r in range(rows):
        for s in range(sides):
            a, b = rings[r][s], rings[r][(s + 1) % sides]
            c, d = rings[r + 1][(s + 1) % sides], rings[r + 1][s]
            out = gm.sub(m.positions[a], centre)
            if r > 0:
                m.triangle(a, b, c, out)
            m.triangle(a, c, d, out)


def brim(m, centre, radius, depth, inf, sides=24):
    """A flat ring around the dome's rim, longer at the front (+Z)."""
    inner, outer = [], []
    for s in range(sides):
        phi = 2 * math.pi * s / sides
        cz = math.sin(phi)
        stretch = 1.0 + (0.6 * cz if cz > 0 else 0.0)
        inner.append(m.vertex([centre[0] + math.cos(phi) * radius, centre[1], centre[2] + cz * radius * 1.1], [0, 1, 0], inf))
        outer.append(m.vertex([centre[0] + math.cos(phi) * (radius + depth), centre[1] - 0.01,
                               centre[2] + cz * (radius * 1.1 + depth * stretch)], [0, 1, 0], inf))
    for s in range(sides):
        a, b, c, d = inner[s], inner[(s + 1) % sides], outer[(s + 1) % sides], outer[s]
        for up in ([0, 1, 0], [0, -1, 0]):
            m.triangle(a, b, c, up)
            m.triangle(a, c, d, up)


def build_hat():
    idx, pos = gm.model_positions(BONES)
    m = gm.MeshBuilder()
    head = pos[idx["Head"]]
    rim = gm.add(head, [0, 0.13, 0.01])
    dome(m, rim, 0.115, 0.12, [(idx["Head"], 1)])
    brim(m, rim, 0.115, 0.035, [(idx["Brim"], 1)])
    return m


def main():
    models = os.path.join(ROOT, "assets", "models")
    tris = gm.write_model(os.path.join(models, "hard_hat.glb"), BONES, build_hat(), [])
    gm.write_settings(os.path.join(models, "hard_hat.model.json"), "hard_hat.glb", [], [], "")
    material = {"format": "busdefense-asset/1", "type": "Material", "shader": 0,
                "color": {"r": 0.98, "g": 0.78, "b": 0.1, "a": 1}, "smoothness": 0.5}
    with open(os.path.join(ROOT, "assets", "materials", "garment_hard_hat.asset.json"), "w") as f:
        json.dump(material, f)
        f.write("\n")
    template = {
        "format": "busdefense-scene/1",
        "comment": "The hard hat as a garment: worn by rebinding its skin to the character's bones (tools/garments/make_garments.py).",
        "objects": [
            {"id": 1, "name": "HardHat", "components": []},
            {"id": 2, "name": "Shell", "parent": 1, "components": [
                {"type": "SkinnedMeshRenderer", "id": 3, "model": {"asset": "models/hard_hat.model.json"},
                 "sharedMaterial": {"asset": "materials/garment_hard_hat.asset.json"}}]},
        ],
    }
    os.makedirs(os.path.join(ROOT, "assets", "templates", "garments"), exist_ok=True)
    with open(os.path.join(ROOT, "assets", "templates", "garments", "hard_hat.prefab.json"), "w") as f:
        json.dump(template, f, indent=1)
        f.write("\n")
    print("hard hat: %d bones, %d triangles" % (len(BONES), tris))


if __name__ == "__main__":
    main()
