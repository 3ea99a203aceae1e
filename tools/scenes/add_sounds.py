#!/usr/bin/env python3
"""Gives a scene its interface sounds through the audio manager (objects 1140-1149): a click for
every button (ButtonSounds); in a level, the win sting (the level's music stops for it) and the
lose sting, each played as its panel shows.

Usage: tools/scenes/add_sounds.py assets/scenes/Level1.scene.json [--level]
Re-runnable: an earlier copy of these objects (one line each) is replaced."""
import sys

from scene_lines import write_objects

SOUND = {"asset": "audio/mixer/Sound.asset.json"}
WIN_PANEL, LOSE_PANEL = 110, 120


def play(clip, volume=1.0):
    return {"type": "ActionPlaySound", "audioClip": {"asset": f"audio/sounds/{clip}.wav"}, "audioMixer": 1,
            "mixerGroup": SOUND, "volume": volume}


def on_show(i, name, panel, actions):
    # Each time the panel shows (the lose panel may show again after a repair).
    return {"id": i, "name": name, "parent": panel, "components": [
        {"type": "Trigger", "igniters": {"keys": [-1], "values": [{"type": "IgniterOnEnable"}]},
         "items": [{"option": 1, "actions": {"ref": i + 1}}]},
        {"type": "Actions", "id": i + 1, "actionsList": {"type": "IActionsList", "actions": actions}}]}


def build(level):
    objs = [{"id": 1140, "name": "ButtonSounds", "components": [
        {"type": "ButtonSounds", "clip": {"asset": "audio/sounds/ui_click.wav"}, "mixerGroup": SOUND, "volume": 0.6}]}]
    if level:
        objs.append(on_show(1142, "WinSting", WIN_PANEL, [{"type": "ActionStopMusic", "fadeOut": 0.3}, play("win_sting")]))
        objs.append(on_show(1144, "LoseSting", LOSE_PANEL, [play("lose_sting")]))
    return objs


if __name__ == "__main__":
    write_objects(sys.argv[1], build("--level" in sys.argv[2:]))
