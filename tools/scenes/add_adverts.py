#!/usr/bin/env python3
"""Gives a level the stand-in advert screen and the money x2 badge (objects 1150-1175): a
full-screen panel while an advert plays, with its countdown to the reward and a close button
that skips it (AdvertScreen); and a badge under the advert buttons while the money per kill is
doubled (a trigger on Money-Nme).

Usage: tools/scenes/add_adverts.py assets/scenes/Level1.scene.json
Re-runnable: an earlier copy of these objects (one line each) is replaced."""
import sys

from scene_lines import rect, write_objects

HUD = 150


def full():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}



def label(content, key, size, color=(1, 1, 1, 1), style=0):
    return {"type": "TextLocalized", "locString": {"content": content, "translationID": key}, "fontSize": size,
            "alignment": 4, "fontStyle": style, "color": list(color), "raycastTarget": False}


def set_active(ref, on):
    return {"type": "ActionSetActive", "target": {"target": 3, "gameObject": {"ref": ref}}, "active": on}


def build():
    return [
        {"id": 1150, "name": "CanvasAdvert", "active": False, "components": [
            {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 20},
            {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1920, 1080]},
            {"type": "GraphicRaycaster"}]},
        {"id": 1151, "name": "AdvertBackground", "parent": 1150, "components": [
            full(), {"type": "Image", "color": [0.06, 0.07, 0.12, 0.97]}]},
        {"id": 1152, "name": "AdvertTitle", "parent": 1150, "components": [
            rect([0.5, 0.5], [0, 120], [1200, 120]), label("Advert", 708, 90, (1, 0.85, 0.3, 1), 1)]},
        {"id": 1153, "name": "AdvertCountdown", "parent": 1150, "components": [
            rect([0.5, 0.5], [0, -20], [1200, 90]),
            {"type": "Text", "id": 1154, "text": "", "fontSize": 56, "alignment": 4, "color": [1, 1, 1, 1],
             "raycastTarget": False}]},
        {"id": 1155, "name": "BtnCloseAdvert", "parent": 1150, "components": [
            rect([1, 1], [-30, -30], [240, 90], [1, 1]),
            {"type": "Image", "color": [0.3, 0.3, 0.35, 1]},
            {"type": "Button", "onClick": {"calls": [{"target": {"ref": 1161}, "method": "Close"}]}}]},
        {"id": 1156, "name": "Label", "parent": 1155, "components": [full(), label("Close", 710, 36)]},
        {"id": 1160, "name": "AdvertScreen", "components": [
            {"type": "AdvertScreen", "id": 1161, "panel": {"ref": 1150}, "countdownText": {"ref": 1154},
             "countdownFormat": {"content": "Reward in {0} s", "translationID": 709}}]},
        # The badge while the money per kill is doubled (10 a kill unless an advert doubled it).
        {"id": 1170, "name": "BadgeMoneyX2", "parent": HUD, "active": False, "components": [
            rect([1, 1], [-20, -210], [420, 60], [1, 1]), {"type": "Image", "color": [0.95, 0.75, 0.15, 0.95]}]},
        {"id": 1171, "name": "Label", "parent": 1170, "components": [
            full(), label("Money x2", 711, 34, (0.15, 0.1, 0, 1), 1)]},
        {"id": 1172, "name": "BadgeWatch", "components": [
            {"type": "Trigger", "igniters": {"keys": [-1], "values": [
                {"type": "IgniterVariable", "variable": {"variableType": 0, "global": {"name": "Money-Nme"}}}]},
             "items": [{"option": 0, "conditions": {"ref": 1173}}]},
            {"type": "Conditions", "id": 1173, "clauses": [
                {"type": "Clause", "description": "money x2", "conditionsList": {"type": "IConditionsList", "conditions": [
                    {"type": "ConditionVariableNumber", "variable": {"variableType": 0, "global": {"name": "Money-Nme"}},
                     "comparison": 5, "compareTo": {"optionIndex": 0, "value": 20}}]},
                 "actions": {"ref": 1174}}], "defaultActions": {"ref": 1175}},
            {"type": "Actions", "id": 1174, "actionsList": {"type": "IActionsList", "actions": [set_active(1170, True)]}},
            {"type": "Actions", "id": 1175, "actionsList": {"type": "IActionsList", "actions": [set_active(1170, False)]}}]},
    ]


if __name__ == "__main__":
    write_objects(sys.argv[1], build())
