#!/usr/bin/env python3
"""Gives a level scene its live HUD: the money counting up, the bus's health as a bar, "Wave 2/5",
the labelled countdown to the next wave moved off the play area, the button that calls the
next wave early for a bonus, and a horn as each wave sets off (objects 1100-1121, and the scene's own objects 101, 104, 152, 153
and 154 rewritten in place, one line each).

Usage: tools/scenes/add_hud.py assets/scenes/Level1.scene.json
Re-runnable: the objects it writes are replaced; every other line of the scene stays as it is."""
import json
import re
import sys

from scene_lines import append_objects

HUD, STATS, SPAWNER = 150, 151, 41


def rect(anchor, pos, size, pivot=None, anchor_max=None):
    r = {"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor_max or anchor, "anchoredPosition": pos,
         "sizeDelta": size}
    if pivot:
        r["pivot"] = pivot
    return r


def text(i, size, alignment=3):
    # Written by the HUD components: empty as authored.
    return {"type": "Text", "id": i, "text": "", "fontSize": size, "alignment": alignment, "color": [1, 1, 1, 1],
            "raycastTarget": False}


def loc(content, key):
    return {"content": content, "translationID": key}


def rewritten():
    """The scene's own objects, rewritten: same ids, names and places."""
    return [
        {"id": 152, "name": "StatMoney", "parent": STATS, "components": [
            rect([0, 1], [20, -15], [400, 50], [0, 1]), text(1104, 36),
            {"type": "CountUpText", "variable": "Money", "format": loc("Money: {0}", 201)}]},
        {"id": 153, "name": "StatBusLife", "parent": STATS, "components": [
            rect([0, 1], [20, -72], [390, 40], [0, 1]),
            {"type": "Image", "color": [0.25, 0.06, 0.05, 0.95]},
            {"type": "HudBar", "variable": "Bus-Life", "maxVariable": "Bus-LifeMax", "fill": {"ref": 1100},
             "width": 390, "label": {"ref": 1103}, "format": loc("Bus: {0}", 202)}]},
        {"id": 154, "name": "StatWave", "parent": STATS, "components": [
            rect([0, 1], [20, -119], [400, 50], [0, 1]), text(1105, 36)]},
        # The countdown under the HUD's buttons, clear of the road and the bus.
        {"id": 101, "name": "FondTimer", "parent": 106, "components": [
            rect([0, 1], [20, -480], [430, 64], [0, 1]),
            {"type": "Image", "color": [0, 0, 0, 0.55]},
            {"type": "Trigger", "igniters": {"keys": [-1], "values": [{"type": "IgniterOnDisable"}]},
             "items": [{"option": 1, "actions": {"ref": 102}}]},
            {"type": "Actions", "id": 102, "actionsList": {"type": "IActionsList", "actions": [
                {"type": "ActionVariableMath", "expression": "{0} + 1",
                 "result": {"variableType": 0, "global": {"name": "Wave"}}}]}}]},
        {"id": 104, "name": "WaveCountdownTimer", "parent": 106, "components": [
            rect([0, 1], [20, -480], [430, 64], [0, 1]), dict(text(103, 32, 4), fontStyle=1, enabled=False)]},
    ]


def added():
    return [
        {"id": 1100, "name": "BusFill", "parent": 153, "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
             "anchoredPosition": [0, 0], "sizeDelta": [390, 0]},
            {"type": "Image", "color": [0.3, 0.85, 0.3, 1], "raycastTarget": False}]},
        {"id": 1102, "name": "BusLabel", "parent": 153, "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [12, 0],
             "sizeDelta": [-24, 0]}, text(1103, 30)]},
        {"id": 1110, "name": "BtnCallWave", "parent": HUD, "active": False, "components": [
            rect([0, 1], [20, -555], [430, 70], [0, 1]),
            {"type": "Image", "color": [0.85, 0.45, 0.1, 0.95]},
            {"type": "Button", "onClick": {"calls": [{"target": {"ref": 1121}, "method": "CallEarly"}]}}]},
        {"id": 1111, "name": "Label", "parent": 1110, "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            text(1112, 32, 4)]},
        {"id": 1120, "name": "WaveHud", "components": [
            {"type": "WaveHud", "id": 1121, "spawner": {"ref": SPAWNER}, "waveText": {"ref": 1105},
             "waveFormat": loc("Wave {0}/{1}", 700), "timerText": {"ref": 103},
             "timerFormat": loc("Next wave in {0} s", 701), "earlyButton": {"ref": 1110}, "earlyText": {"ref": 1112},
             "earlyFormat": loc("Send now +{0}", 702), "bonusPerSecond": 4,
             "onWaveStart": {"calls": [{"target": {"ref": 1122}, "method": "Execute"}]}},
            # The horn as each wave sets off.
            {"type": "Actions", "id": 1122, "actionsList": {"type": "IActionsList", "actions": [
                {"type": "ActionPlaySound", "audioClip": {"asset": "audio/sounds/wave_horn.wav"}, "audioMixer": 1,
                 "mixerGroup": {"asset": "audio/mixer/Sound.asset.json"}, "volume": 0.7}]}}]},
    ]


def main():
    path = sys.argv[1]
    lines = open(path, encoding="utf-8").read().rstrip().split("\n")
    start = re.compile(r'^    \{"id": (\d+), ')
    own = {o["id"]: o for o in rewritten()}
    new = added()
    out, skipping = [], False
    for line in lines:
        m = start.match(line)
        if m or line.startswith("  ]"):
            skipping = False
        if m and int(m.group(1)) in own:
            o = own.pop(int(m.group(1)))
            out.append("    " + json.dumps(o, ensure_ascii=False) + ",")
            skipping = True
            continue
        if not skipping:
            out.append(line)
    assert not own, f"{path}: objects not found: {sorted(own)}"
    text_ = append_objects(path, new, "\n".join(out) + "\n")
    # The spawner leaves the countdown's text to the HUD.
    text_ = text_.replace('        "waveCountdownTimer": {"ref": 103},\n', "")
    json.loads(text_)
    open(path, "w", encoding="utf-8").write(text_)


if __name__ == "__main__":
    main()
