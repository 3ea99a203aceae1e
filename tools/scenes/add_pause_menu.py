#!/usr/bin/env python3
"""Adds the pause button, the speed button and the pause menu to a level scene (ids 961-991 and
1076-1081), appended after the scene's own lines, which stay as they are.

Usage: tools/scenes/add_pause_menu.py assets/scenes/Level1.scene.json Level1
Re-runnable: an earlier copy of these objects (one line each, as this tool writes them) is
replaced. Everything is authored as data:
the buttons run action lists (time scale, the GameSpeed global, showing the menu), Escape or
the back key toggles the menu, and the menu's volume sliders are the start screen's."""
import sys

from scene_lines import write_objects

HUD = 150


def rect(anchor, pos, size, pivot=None):
    r = {"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor, "anchoredPosition": pos, "sizeDelta": size}
    if pivot:
        r["pivot"] = pivot
    return r


def label(i, parent, text, key, size=34, variable=None):
    comps = [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]
    if variable:
        comps.append({"type": "TextVariableLocalized", "formatLocalized": {"content": text, "translationID": key},
                      "variable": {"variableType": 0, "global": {"name": variable}}, "fontSize": size, "alignment": 4,
                      "color": [1, 1, 1, 1], "raycastTarget": False})
    else:
        comps.append({"type": "TextLocalized", "locString": {"content": text, "translationID": key}, "fontSize": size,
                      "alignment": 4, "fontStyle": 0, "color": [1, 1, 1, 1], "raycastTarget": False})
    return {"id": i, "name": "Label", "parent": parent, "components": comps}


def speed(value):
    return {"optionIndex": 0, "value": value}


GAME_SPEED = {"optionIndex": 1, "global": {"name": "GameSpeed"}}


def set_active(ref, on):
    return {"type": "ActionSetActive", "target": {"target": 3, "gameObject": {"ref": ref}}, "active": on}


def debug(text):
    return {"type": "ActionDebugMessage", "message": text}


def actions(i, items, **extra):
    a = {"type": "Actions", "id": i, "actionsList": {"type": "IActionsList", "actions": items}}
    a.update(extra)
    return a


def build(level):
    pause = [{"type": "ActionTimescale", "timeScale": speed(0)}, set_active(970, True), debug("game paused")]
    resume = [set_active(970, False), {"type": "ActionTimescale", "timeScale": GAME_SPEED}, debug("game resumed")]
    objs = []
    # The pause button; Escape and the back key open or close the menu.
    objs.append({"id": 961, "name": "BtnPause", "parent": HUD, "components": [
        rect([0, 1], [110, -300], [170, 70]),
        {"type": "Image", "color": [0.15, 0.2, 0.3, 0.9]},
        {"type": "Button", "onClick": {"calls": [{"target": {"ref": 962}, "method": "Execute"}]}},
        actions(962, pause),
        {"type": "Trigger", "igniters": {"keys": [-1], "values": [{"type": "IgniterKeyDown", "keyCode": 27}]},
         "items": [{"option": 0, "conditions": {"ref": 963}}]},
        {"type": "Conditions", "id": 963, "clauses": [{
            "type": "Clause", "description": "menu open",
            "conditionsList": {"type": "IConditionsList", "conditions": [
                {"type": "ConditionActiveObject", "target": {"target": 3, "gameObject": {"ref": 970}}}]},
            "actions": {"ref": 975}}], "defaultActions": {"ref": 962}},
        actions(975, resume)]})
    objs.append(label(964, 961, "Pause", 212, 30))
    # 1x / 2x: GameSpeed is the speed the game runs at when it is not paused.
    objs.append({"id": 965, "name": "BtnSpeed", "parent": HUD, "components": [
        rect([0, 1], [300, -300], [170, 70]),
        {"type": "Image", "color": [0.15, 0.2, 0.3, 0.9]},
        {"type": "Button", "onClick": {"calls": [{"target": {"ref": 966}, "method": "Execute"}]}},
        actions(966, [{"type": "ActionConditions", "source": 0, "conditions": {"ref": 967}}]),
        {"type": "Conditions", "id": 967, "clauses": [{
            "type": "Clause", "description": "normal speed",
            "conditionsList": {"type": "IConditionsList", "conditions": [
                {"type": "ConditionVariableNumber", "variable": {"variableType": 0, "global": {"name": "GameSpeed"}},
                 "comparison": 2, "compareTo": {"optionIndex": 0, "value": 1.5}}]},
            "actions": {"ref": 968}}], "defaultActions": {"ref": 969}},
        actions(968, [{"type": "ActionVariablesAssignNumber", "variable": {"variableType": 0, "global": {"name": "GameSpeed"}}, "value": 2},
                      {"type": "ActionTimescale", "timeScale": GAME_SPEED}, debug("game speed x2")]),
        actions(969, [{"type": "ActionVariablesAssignNumber", "variable": {"variableType": 0, "global": {"name": "GameSpeed"}}, "value": 1},
                      {"type": "ActionTimescale", "timeScale": GAME_SPEED}, debug("game speed x1")]),
        # Every level starts at normal speed.
        {"type": "Trigger", "items": [{"option": 1, "actions": {"ref": 971}}]},
        actions(971, [{"type": "ActionVariablesAssignNumber", "variable": {"variableType": 0, "global": {"name": "GameSpeed"}}, "value": 1},
                      {"type": "ActionTimescale", "timeScale": speed(1)}])]})
    objs.append(label(972, 965, "Speed x{0}", 213, 30, variable="GameSpeed"))
    # The menu.
    objs.append({"id": 970, "name": "CanvasPause", "active": False, "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "sortingOrder": 8},
        {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1920, 1080]},
        {"type": "GraphicRaycaster"}]})
    objs.append({"id": 973, "name": "PauseBackground", "parent": 970, "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image", "color": [0.02, 0.04, 0.08, 0.88]}]})
    objs.append({"id": 974, "name": "PauseTitle", "parent": 970, "components": [
        rect([0.5, 0.5], [0, 330], [1200, 120]),
        {"type": "TextLocalized", "locString": {"content": "Paused", "translationID": 214}, "fontSize": 90,
         "alignment": 4, "fontStyle": 1, "color": [1, 0.85, 0.2, 1], "raycastTarget": False}]})
    buttons = [
        (976, "BtnResume", 170, [0.2, 0.55, 0.3, 1], "Resume", 215, resume),
        (978, "BtnRestart", 60, [0.15, 0.45, 0.8, 1], "Restart", 216,
         [{"type": "ActionTimescale", "timeScale": speed(1)},
          {"type": "ActionLoadScene", "sceneName": {"optionIndex": 0, "value": level}, "mode": 0, "async": False}]),
        (981, "BtnQuit", -50, [0.3, 0.3, 0.35, 1], "Menu", 304,
         [{"type": "ActionTimescale", "timeScale": speed(1)},
          {"type": "ActionLoadScene", "sceneName": {"optionIndex": 0, "value": "Start"}, "mode": 0, "async": False}]),
    ]
    for i, name, y, color, text, key, items in buttons:
        objs.append({"id": i, "name": name, "parent": 970, "components": [
            rect([0.5, 0.5], [0, y], [420, 90]),
            {"type": "Image", "color": color},
            {"type": "Button", "onClick": {"calls": [{"target": {"ref": i + 1}, "method": "Execute"}]}},
            actions(i + 1, items)]})
        objs.append(label(i + 100, i, text, key))
    for i, name, y, key, index in [(984, "Music", -150, 107, 1), (988, "Sound", -260, 108, 2)]:
        objs.append({"id": i, "name": name + "Label", "parent": 970, "components": [
            rect([0.5, 0.5], [0, y], [420, 44]),
            {"type": "TextLocalized", "locString": {"content": name, "translationID": key}, "fontSize": 34, "alignment": 4,
             "fontStyle": 0, "color": [1, 1, 1, 1], "raycastTarget": False}]})
        objs.append({"id": i + 1, "name": name + "Slider", "parent": 970, "components": [
            rect([0.5, 0.5], [0, y - 50], [420, 36]),
            {"type": "Image", "color": [0.1, 0.1, 0.12, 0.85]},
            {"type": "Slider", "id": i + 2, "fillRect": {"ref": i + 3}, "minValue": 0, "maxValue": 1, "value": 1},
            {"type": "VolumeSlider", "slider": {"ref": i + 2}, "volumeIndex": index, "profile": 1}]})
        objs.append({"id": i + 3, "name": name + "Fill", "parent": i + 1, "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Image", "color": [1, 0.85, 0.2, 1], "raycastTarget": False}]})
    return objs


if __name__ == "__main__":
    write_objects(sys.argv[1], build(sys.argv[2]))
