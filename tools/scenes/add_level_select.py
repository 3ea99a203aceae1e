#!/usr/bin/env python3
"""Adds the level select to the start screen (ids 1200-1229), appended after the scene's own
lines, which stay as they are.

Usage: tools/scenes/add_level_select.py assets/scenes/Start.scene.json
Re-runnable: an earlier copy of these objects (one line each, as this tool writes them) is
replaced. A LevelSelect lists the levels, each with the progress that unlocks it (a global and
its cloud row); it greys a locked level's button and shows "Locked" on it, and the Continue
button asks it for the furthest unlocked level."""
import sys

from scene_lines import rect, write_objects

MENU = 50
# scene, label, key, the global and the cloud row that unlock it (none: always open)
LEVELS = [("Level1", "Level 1", 705, "", ""), ("Level2", "Level 2", 706, "Unlock-Map2", "UnlockMap2")]



def text(content, key, size, color=(1, 1, 1, 1), style=0):
    return {"type": "TextLocalized", "locString": {"content": content, "translationID": key}, "fontSize": size,
            "alignment": 4, "fontStyle": style, "color": list(color), "raycastTarget": False}


def build():
    objs = []
    choices = []
    objs.append({"id": 1200, "name": "LevelsTitle", "parent": MENU, "components": [
        rect([0.5, 0], [0, 250], [700, 50]), text("Levels", 704, 34, (1, 0.85, 0.3, 1))]})
    n = len(LEVELS)
    for k, (scene, label, key, unlock, cloud) in enumerate(LEVELS):
        i = 1202 + k * 6
        x = (k - (n - 1) / 2) * 320
        objs.append({"id": i, "name": "BtnLevel" + scene[len("Level"):], "parent": MENU, "components": [
            rect([0.5, 0], [x, 170], [280, 100]),
            {"type": "Image", "color": [0.2, 0.35, 0.6, 1]},
            {"type": "Button", "id": i + 1, "colors": {"disabledColor": [0.45, 0.45, 0.45, 0.6]},
             "onClick": {"calls": [{"target": {"ref": 1230}, "method": "Play", "argument": scene}]}}]})
        objs.append({"id": i + 2, "name": "Label", "parent": i, "components": [
            rect([0.5, 0.5], [0, 14], [270, 50]), text(label, key, 36)]})
        objs.append({"id": i + 3, "name": "Locked", "parent": i, "components": [
            rect([0.5, 0.5], [0, -28], [270, 36]), text("Locked", 707, 26, (1, 0.75, 0.6, 1))]})
        choices.append({"scene": scene, "unlockedBy": unlock, "cloudKey": cloud, "button": {"ref": i},
                        "locked": {"ref": i + 3}})
    objs.append({"id": 1201, "name": "LevelSelect", "components": [{"type": "LevelSelect", "id": 1230, "levels": choices}]})
    return objs


if __name__ == "__main__":
    write_objects(sys.argv[1], build())
