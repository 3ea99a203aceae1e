#!/usr/bin/env python3
"""Writes assets/scenes/Depot.scene.json: the bus depot at night, put together from the
framework's components (characters, camera, inventory, messages). Re-run after editing:
    python3 tools/depot/make_depot_scene.py
Object ids: 1-99 world, 100-199 player and camera, 200-299 mechanic, 300-399 chest and shop,
400-499 HUD, 500-599 story. Translation keys 880-949 (the table holds the other languages)."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")


def mat(name):
    return {"asset": f"materials/{name}.asset.json"}


def cube(oid, name, pos, scale, material, parent=None, collider=True, nav=True, rot=None):
    o = {"id": oid, "name": name, "position": pos, "scale": scale,
         "components": [{"type": "MeshFilter", "primitive": 3},
                        {"type": "MeshRenderer", "sharedMaterial": mat(material)}]}
    if rot:
        o["rotation"] = rot
    if parent:
        o["parent"] = parent
    if collider:
        o["components"].insert(0, {"type": "BoxCollider"})
        if nav:
            o["navigationStatic"] = True
    return o


def text(content, key):
    return {"content": content, "translationID": key}


def actions(aid, acts):
    return {"type": "Actions", "id": aid, "actionsList": {"type": "IActionsList", "actions": acts}}


def log(msg):
    return {"type": "ActionDebugMessage", "message": msg}


def key_near(cond_id):
    """A trigger that checks cond_id when E is pressed within reach of the player."""
    return {"type": "Trigger", "igniters": {"keys": [-1], "values": [{"type": "IgniterKeyDown", "keyCode": 101}]},
            "minDistance": True, "minDistanceToPlayer": 2.5, "items": [{"option": 0, "conditions": {"ref": cond_id}}]}


def click_near(cond_id):
    """A trigger that checks cond_id when the object is clicked (or tapped) within reach of the player."""
    return {"type": "Trigger", "igniters": {"keys": [-1], "values": [{"type": "IgniterMouseLeftClick"}]},
            "minDistance": True, "minDistanceToPlayer": 3, "items": [{"option": 0, "conditions": {"ref": cond_id}}]}


def toggle(cond_id, is_open, close_acts, open_acts):
    """Conditions that run close_acts when is_open holds and open_acts otherwise (ids cond_id+1, +2)."""
    return [{"type": "Conditions", "id": cond_id, "clauses": [
                {"type": "Clause", "description": "window open",
                 "conditionsList": {"type": "IConditionsList", "conditions": [is_open]},
                 "actions": {"ref": cond_id + 1}}],
             "defaultActions": {"ref": cond_id + 2}},
            actions(cond_id + 1, close_acts), actions(cond_id + 2, open_acts)]


def ui_rect(amin, amax, pos, size):
    return {"type": "RectTransform", "anchorMin": amin, "anchorMax": amax,
            "anchoredPosition": pos, "sizeDelta": size}


def button(oid, parent, name, rect, color, act_id, acts, label, key):
    return [
        {"id": oid, "name": name, "parent": parent, "components": [
            rect, {"type": "Image", "color": color},
            {"type": "Button", "onClick": {"calls": [{"target": {"ref": act_id}, "method": "Execute"}]}},
            actions(act_id, acts)]},
        {"id": oid + 2, "name": "Label", "parent": oid, "components": [
            ui_rect([0, 0], [1, 1], [0, 0], [0, 0]),
            {"type": "TextLocalized", "locString": text(label, key), "fontSize": 32, "alignment": 4,
             "color": [1, 1, 1, 1], "raycastTarget": False}]},
    ]


objects = []

# --- the depot: a concrete floor with its navigation mesh, walls, boxes and a parked bus, at night
objects += [
    {"id": 1, "name": "Moon", "rotation": [50, -30, 0], "components": [
        {"type": "Light", "lightType": 1, "intensity": 0.35, "color": [0.55, 0.65, 1, 1],
         "shadows": 2, "shadowStrength": 0.6}]},  # soft moon shadows; the lamps (point lights) cast none
    {"id": 2, "name": "Floor", "navigationStatic": True, "position": [0, -0.5, 0], "components": [
        {"type": "BoxCollider", "size": [30, 1, 30]}]},
    {"id": 3, "name": "Ground", "scale": [3, 1, 3], "components": [
        {"type": "MeshFilter", "primitive": 4}, {"type": "MeshRenderer", "sharedMaterial": mat("road")}]},
    cube(4, "Wall North", [0, 2, 15], [30, 4, 0.5], "wall"),
    cube(5, "Wall West", [-15, 2, 0], [0.5, 4, 30], "wall"),
    cube(6, "Wall East", [15, 2, 0], [0.5, 4, 30], "wall"),
    cube(7, "Wall South", [0, 2, -15], [30, 4, 0.5], "wall"),
    cube(10, "Boxes A", [-10, 0.75, 10], [1.5, 1.5, 1.5], "node"),
    cube(11, "Boxes B", [-8.3, 0.5, 10.4], [1, 1, 1], "node", rot=[0, 20, 0]),
    cube(12, "Boxes C", [-10, 2, 10], [1, 1, 1], "node", nav=False, rot=[0, -15, 0]),
    cube(13, "Pallets", [10, 0.6, -9], [3, 1.2, 2], "sand"),
    {"id": 20, "name": "Bus", "position": [6, 0, 6], "rotation": [0, 90, 0], "navigationStatic": True,
     "components": [{"type": "BoxCollider", "center": [0, 1.6, 0], "size": [3, 3.2, 8.5]}]},
    cube(21, "BusBody", [0, 1.6, 0], [3, 2.4, 8.5], "bus", parent=20, collider=False),
    cube(22, "BusWindows", [0, 2.2, 0.3], [3.05, 0.8, 7.2], "bus_window", parent=20, collider=False),
]
for i, (x, z) in enumerate([(-1.5, -2.8), (1.5, -2.8), (-1.5, 2.8), (1.5, 2.8)]):
    objects.append({"id": 23 + i, "name": f"Wheel{i + 1}", "parent": 20, "position": [x, 0.5, z],
                    "rotation": [0, 0, 90], "scale": [1, 0.25, 1], "components": [
                        {"type": "MeshFilter", "primitive": 2},
                        {"type": "MeshRenderer", "sharedMaterial": mat("wheel")}]})
# Lamps: warm point lights under the roof.
for i, (x, z) in enumerate([(-7, -5), (0, 8), (8, -3)]):
    objects.append({"id": 30 + i, "name": f"Lamp{i + 1}", "position": [x, 3.5, z], "components": [
        {"type": "Light", "lightType": 2, "intensity": 1.6, "range": 11, "color": [1, 0.85, 0.6, 1]}]})

# --- the player on the generated humanoid, under the adventure camera
objects += [
    {"id": 100, "name": "Player", "tag": "Player", "position": [0, 0.05, -8], "components": [
        {"type": "CharacterController", "id": 101, "center": [0, 1, 0], "radius": 0.35, "height": 2},
        {"type": "Orvane.Characters.PlayerCharacter", "id": 102, "inputType": 1},
        {"type": "Orvane.Characters.CharacterAnimator", "id": 103, "animator": {"ref": 111},
         "defaultState": {"asset": "animation/character_default_state.asset.json"},
         "useFootIK": True, "useProceduralLanding": True,
         "standFaceDown": "models/humanoid.model.json#StandUpFaceDown",
         "standFaceUp": "models/humanoid.model.json#StandUpFaceUp"},
        {"type": "PlayerEquipment", "id": 104},
        {"type": "Stats", "id": 106},
        {"type": "Orvane.Characters.CharacterLog", "id": 105, "interval": 1},
        # The hard hat's equip actions keep the garment worn on the model here.
        {"type": "LocalVariables", "references": [{"type": "MBVariable", "variable": {"name": "garment", "type": 9}}]}]},
    {"id": 110, "name": "Model", "parent": 100, "components": [
        {"type": "Animator", "id": 111, "controller": {"asset": "animation/humanoid_locomotion.asset.json"},
         "avatar": {"asset": "models/humanoid.model.json"}},
        {"type": "SkinnedMeshRenderer", "id": 112, "model": {"asset": "models/humanoid.model.json"},
         "sharedMaterial": mat("character_player")}]},
    {"id": 120, "name": "Main Camera", "tag": "MainCamera", "position": [0, 3, -13], "components": [
        {"type": "Camera", "fieldOfView": 55, "clearFlags": 2, "backgroundColor": [0.02, 0.03, 0.07, 1]},
        {"type": "AudioListener"}, {"type": "HookCamera"},
        {"type": "Orvane.Camera.CameraController", "currentCameraMotor": {"ref": 132}}]},
    {"id": 130, "name": "Adventure", "position": [0, 1, -8], "rotation": [-15, 0, 0], "components": [
        {"type": "Orvane.Camera.CameraMotorTypeAdventure", "id": 131, "targetOffset": [0, 1.6, 0], "initialZoom": 5,
         "orbitInput": 2},
        {"type": "Orvane.Camera.CameraMotor", "id": 132, "isMainCameraMotor": True}]},
]

# --- the mechanic: walks between markers and speaks when the player comes near
objects += [
    {"id": 200, "name": "Mechanic", "position": [-4, 0.05, 2], "components": [
        {"type": "CharacterController", "id": 201, "center": [0, 1, 0], "radius": 0.35, "height": 2},
        {"type": "Orvane.Characters.Character", "id": 202, "save": False,
         "characterLocomotion": {"canUseNavigationMesh": True, "runSpeed": 1.6}},
        {"type": "Orvane.Characters.CharacterAnimator", "id": 203, "animator": {"ref": 211},
         "defaultState": {"asset": "animation/character_default_state.asset.json"}, "useFootIK": True},
        {"type": "Orvane.Characters.CharacterRoute", "id": 204,
         "points": [[1.5, 0, 2], [-4, 0, 2]], "stopThreshold": 0.3, "loop": True,
         "log": False}]},
    {"id": 210, "name": "Model", "parent": 200, "components": [
        {"type": "Animator", "id": 211, "controller": {"asset": "animation/humanoid_locomotion.asset.json"},
         "avatar": {"asset": "models/humanoid.model.json"}},
        {"type": "SkinnedMeshRenderer", "id": 212, "model": {"asset": "models/humanoid.model.json"},
         "sharedMaterial": mat("character_npc")}]},
    {"id": 220, "name": "Talk Zone", "parent": 200, "position": [0, 1, 0], "components": [
        {"type": "SphereCollider", "radius": 3.5, "isTrigger": True},
        {"type": "Trigger", "igniters": {"keys": [-1], "values": [{"ref": 221}]},
         "items": [{"option": 1, "actions": {"ref": 222}}]},
        {"type": "IgniterPlayerEnter", "id": 221},
        actions(222, [
            log("mechanic: greets the player"),
            {"type": "Orvane.Characters.ActionHeadTrack", "character": {"target": 2, "character": {"ref": 202}},
             "trackTarget": {"target": 0}},
            {"type": "Orvane.Messages.ActionFloatingMessage",
             "message": text("Mind the puddle by the bus, it eats boots.", 880),
             "target": {"target": 3, "gameObject": {"ref": 200}}, "offset": [0, 2.3, 0], "time": 3}])]},
]

chest = {"target": 3, "gameObject": {"ref": 300}}
sound = {"audioMixer": 1, "mixerGroup": {"asset": "audio/mixer/Sound.asset.json"}}

# --- a chest and the mechanic's counter (a shop): a click opens their windows
objects += [
    {"id": 300, "name": "Chest", "position": [-1.9, 0.4, -4], "rotation": [0, 90, 0], "scale": [1.2, 0.8, 0.8],
     "navigationStatic": True, "components": [
         {"type": "BoxCollider"}, {"type": "MeshFilter", "primitive": 3},
         {"type": "MeshRenderer", "sharedMaterial": mat("medkit")},
         {"type": "Orvane.Inventory.Container", "id": 301, "initItems": [
             {"item": {"item": {"asset": "inventory/items/medkit.asset.json"}}, "amount": 2},
             {"item": {"item": {"asset": "inventory/items/scrap_metal.asset.json"}}, "amount": 3}]},
         {"type": "Orvane.Core.Hotspot",
          "cursorData": {"enabled": True, "mouseOverCursor": {"asset": "Resources/Orvane/Input/cursor_hand.png"},
                         "cursorPosition": [0, 0]}},
         click_near(302), key_near(302),
         *toggle(302, {"type": "Orvane.Inventory.ConditionContainerUI", "container": 0},
                 [log("chest: closed"), {"type": "Orvane.Inventory.ActionContainerUI", "container": chest, "action": 1}],
                 [log("chest: opened"), {"type": "Orvane.Inventory.ActionContainerUI", "container": chest, "action": 0},
                  {"type": "ActionPlaySound3D", "audioClip": {"asset": "audio/sounds/enemy_death.wav"}, **sound,
                   "position": {"target": 3, "targetTransform": {"ref": 300}}}])]},
    {"id": 310, "name": "Counter", "position": [2.0, 0.5, 11], "navigationStatic": True, "scale": [1, 1, 3],
     "components": [
         {"type": "BoxCollider"}, {"type": "MeshFilter", "primitive": 3},
         {"type": "MeshRenderer", "sharedMaterial": mat("cannon")},
         {"type": "Orvane.Core.Hotspot",
          "cursorData": {"enabled": True, "mouseOverCursor": {"asset": "Resources/Orvane/Input/cursor_hand.png"},
                         "cursorPosition": [0, 0]}},
         click_near(312), key_near(312),
         *toggle(312, {"type": "Orvane.Inventory.ConditionMerchantUI", "merchant": 0},
                 [log("shop: closed"), {"type": "Orvane.Inventory.ActionMerchantMenu", "actionType": 1}],
                 [log("shop: opened"), {"type": "Orvane.Inventory.ActionMerchantMenu", "actionType": 0,
                                        "merchant": {"asset": "inventory/mechanic.asset.json"}}])]},
]

# --- the HUD: back to the start screen, the inventory window (button and key I)
inventory_toggle = [
    {"type": "ActionConditions", "source": 0, "conditions": {"ref": 415}}]
objects += [
    {"id": 400, "name": "EventSystem", "components": [{"type": "EventSystem"}, {"type": "StandaloneInputModule"}]},
    {"id": 401, "name": "HUD", "components": [
        {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 0},
        {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1920, 1080]},
        {"type": "GraphicRaycaster"}]},
]
objects += [
    {"id": 440, "name": "HealthBar", "parent": 401, "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
         "anchoredPosition": [0, -24], "sizeDelta": [520, 52]},
        {"type": "AttributeUI", "attribute": {"asset": "stats/health.asset.json"}, "title": {"ref": 446},
         "value": {"ref": 445}, "valueScaleX": {"ref": 444}, "smoothTransitionDown": True}]},
    {"id": 443, "name": "Frame", "parent": 440, "components": [
        ui_rect([0, 0], [1, 1], [0, 0], [0, 0]),
        {"type": "Image", "color": [0.06, 0.06, 0.08, 0.85], "raycastTarget": False}]},
    {"id": 444, "name": "Fill", "parent": 440, "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 0.5],
         "anchoredPosition": [4, 0], "sizeDelta": [-8, -8]},
        {"type": "Image", "color": [0.86, 0.16, 0.18, 1], "raycastTarget": False}]},
    {"id": 445, "name": "Value", "parent": 440, "components": [
        ui_rect([0, 0], [1, 1], [0, 0], [0, 0]),
        {"type": "Text", "fontSize": 28, "fontStyle": 1, "alignment": 4, "color": [1, 1, 1, 1], "raycastTarget": False}]},
    {"id": 446, "name": "Title", "parent": 440, "components": [
        ui_rect([0, 0], [1, 1], [0, 0], [-24, 0]),
        {"type": "Text", "fontSize": 24, "alignment": 3, "color": [1, 0.92, 0.8, 1], "raycastTarget": False}]},
    {"id": 450, "name": "StatusEffects", "parent": 401, "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
         "anchoredPosition": [0, -84], "sizeDelta": [520, 60]},
        {"type": "HorizontalLayoutGroup", "spacing": 8, "childForceExpandWidth": False, "childForceExpandHeight": False,
         "childControlWidth": False, "childControlHeight": False},
        {"type": "StatusEffectsUI", "container": {"ref": 450}}]},
    {"id": 460, "name": "Currency", "parent": 401, "components": [
        {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
         "anchoredPosition": [-24, -110], "sizeDelta": [260, 56]},
        {"type": "Image", "color": [0.06, 0.06, 0.08, 0.7], "raycastTarget": False}]},
    {"id": 461, "name": "Coin", "parent": 460, "components": [
        {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "anchoredPosition": [30, 0],
         "sizeDelta": [30, 30]},
        {"type": "Image", "color": [1, 0.8, 0.2, 1], "raycastTarget": False}]},
    {"id": 462, "name": "Amount", "parent": 460, "components": [
        ui_rect([0, 0], [1, 1], [20, 0], [-60, 0]),
        {"type": "Text", "fontSize": 30, "fontStyle": 1, "alignment": 5, "color": [1, 0.9, 0.5, 1], "raycastTarget": False},
        {"type": "CurrencyUI", "text": {"ref": 462}}]},
]
objects += button(410, 401, "BtnBack", ui_rect([0, 1], [0, 1], [130, -60], [220, 80]), [0.15, 0.2, 0.3, 0.9],
                  411, [{"type": "ActionSaveGame"}, log("saved; back to the start screen"),
                        {"type": "ActionLoadScene", "sceneName": {"optionIndex": 0, "value": "Start"},
                         "mode": 0, "async": False}], "Back", 881)
objects += button(420, 401, "BtnInventory", ui_rect([1, 1], [1, 1], [-150, -60], [260, 80]), [0.15, 0.45, 0.8, 0.9],
                  421, inventory_toggle, "Inventory", 882)
objects += [
    {"id": 430, "name": "InventoryKey", "components": [
        {"type": "Trigger", "igniters": {"keys": [-1], "values": [{"type": "IgniterKeyDown", "keyCode": 105}]},
         "items": [{"option": 0, "conditions": {"ref": 415}}]},
        *toggle(415, {"type": "Orvane.Inventory.ConditionInventoryUI", "inventory": 0},
                [log("inventory: closed"), {"type": "Orvane.Inventory.ActionInventoryMenu", "actionType": 1},
                 {"type": "ActionVariableDebug", "variable": {"variableType": 1,
                                                              "local": {"name": "garment", "targetType": 0}}}],
                [log("inventory: opened"), {"type": "Orvane.Inventory.ActionInventoryMenu", "actionType": 0}])]},
]

# --- a poison puddle by the bus and a heal potion past it
objects += [
    {"id": 350, "name": "Puddle", "position": [-0.2, 0.01, 4.6], "scale": [2.4, 0.02, 2.4], "components": [
        {"type": "MeshFilter", "primitive": 2}, {"type": "MeshRenderer", "sharedMaterial": mat("gore")}]},
    {"id": 351, "name": "Puddle Zone", "position": [-0.2, 0.5, 4.6], "components": [
        {"type": "BoxCollider", "size": [2, 1, 2], "isTrigger": True},
        {"type": "Trigger", "igniters": {"keys": [-1], "values": [{"ref": 352}]},
         "items": [{"option": 1, "actions": {"ref": 353}}]},
        {"type": "IgniterPlayerEnter", "id": 352},
        actions(353, [log("puddle: the player is poisoned"),
                      {"type": "ActionStatusEffect", "target": {"target": 0},
                       "statusEffect": {"asset": "stats/poison.asset.json"}}])]},
    {"id": 360, "name": "Heal Potion", "position": [0, 0.35, 8.6], "rotation": [0, 30, 0], "scale": [0.3, 0.5, 0.3],
     "components": [
         {"type": "MeshFilter", "primitive": 1}, {"type": "MeshRenderer", "sharedMaterial": mat("medkit")},
         {"type": "BoxCollider", "size": [3, 2, 3], "isTrigger": True},
         {"type": "Trigger", "igniters": {"keys": [-1], "values": [{"ref": 361}]},
          "items": [{"option": 1, "actions": {"ref": 362}}]},
         {"type": "IgniterPlayerEnter", "id": 361},
         actions(362, [log("potion: drunk"),
                       {"type": "ActionChangeAttribute", "target": {"target": 0},
                        "attribute": {"asset": "stats/health.asset.json"}, "operation": 1, "amount": {"value": 30}},
                       {"type": "ActionSetActive", "target": {"target": 3, "gameObject": {"ref": 360}}, "active": False}])]},
    # A live cable by the north wall: it takes all the health once; at 0 the player falls as a
    # ragdoll and stands up again, healed, two seconds later.
    {"id": 380, "name": "Live Cable", "position": [0, 0.03, 13.6], "scale": [3, 0.06, 0.15], "components": [
        {"type": "MeshFilter", "primitive": 3}, {"type": "MeshRenderer", "sharedMaterial": mat("spark")}]},
    {"id": 381, "name": "Cable Zone", "position": [0, 0.5, 13.6], "components": [
        {"type": "BoxCollider", "size": [3, 1, 1], "isTrigger": True},
        {"type": "Trigger", "igniters": {"keys": [-1], "values": [{"ref": 382}]},
         "items": [{"option": 1, "actions": {"ref": 383}}]},
        {"type": "IgniterPlayerEnter", "id": 382},
        actions(383, [log("cable: a shock"),
                      # It shorts out with the shock, so the player standing up beside it is safe.
                      {"type": "ActionSetActive", "target": {"target": 3, "gameObject": {"ref": 381}}, "active": False},
                      {"type": "ActionChangeAttribute", "target": {"target": 0},
                       "attribute": {"asset": "stats/health.asset.json"}, "operation": 2, "amount": {"value": 200}}])]},
    {"id": 390, "name": "Death Watch", "components": [
        {"type": "Trigger", "igniters": {"keys": [-1], "values": [{"ref": 391}]},
         "items": [{"option": 0, "conditions": {"ref": 392}}]},
        {"type": "IgniterAttrChange", "id": 391, "attribute": {"asset": "stats/health.asset.json"}, "detect": 2},
        {"type": "Conditions", "id": 392, "clauses": [
            {"type": "Clause", "description": "no health left",
             "conditionsList": {"type": "IConditionsList", "conditions": [
                 {"type": "ConditionAttr", "attribute": {"asset": "stats/health.asset.json"}, "compare": 1,
                  "value": {"value": 0}}]},
             "actions": {"ref": 393}}]},
        actions(393, [log("player: down"),
                      {"type": "Orvane.Characters.ActionCharacterRagdoll", "turnTo": 0},
                      {"type": "ActionWait", "waitTime": 2},
                      {"type": "ActionChangeAttribute", "target": {"target": 0},
                       "attribute": {"asset": "stats/health.asset.json"}, "operation": 0, "amount": {"value": 100}},
                      {"type": "Orvane.Characters.ActionCharacterRagdoll", "turnTo": 1},
                      log("player: back on their feet")])]},
    {"id": 370, "name": "Health Watch", "components": [
        {"type": "Trigger", "igniters": {"keys": [-1], "values": [{"ref": 371}]},
         "items": [{"option": 1, "actions": {"ref": 372}}]},
        {"type": "IgniterAttrChange", "id": 371, "attribute": {"asset": "stats/health.asset.json"}, "detect": 0},
        actions(372, [{"type": "ActionDebugAttribute", "target": {"target": 0},
                       "attribute": {"asset": "stats/health.asset.json"}}])]},
]

# --- entry: a few coins to spend at the counter, the music, and the arrival cut-scene
sound = {"audioMixer": 1, "mixerGroup": {"asset": "audio/mixer/Sound.asset.json"}}
objects += [
    {"id": 500, "name": "Story", "components": [
        {"type": "Trigger", "items": [{"option": 1, "actions": {"ref": 501}}]},
        actions(501, [log("depot: entered"),
                      {"type": "ActionInventoryCurrency", "operation": 0, "amount": 60},
                      {"type": "ActionStopMusic", "fadeOut": 1},
                      {"type": "ActionPlayMusic", "audioClip": {"asset": "audio/music/level2_theme.wav"}, "audioMixer": 1,
                       "mixerGroup": {"asset": "audio/mixer/Music.asset.json"}, "fadeIn": 2, "volume": 0.5}])]},
    {"id": 510, "name": "Cutscene", "components": [
        {"type": "PlayableDirector", "playableAsset": {"asset": "timelines/DepotArrival.timeline.json"},
         "bindings": [{"track": "Camera", "target": {"ref": 520}}, {"track": "Caption", "target": {"ref": 530}},
                      {"track": "Horn", "target": {"ref": 540}}],
         "stopped": {"calls": [{"target": {"ref": 551}, "method": "Execute"}]}}]},
    {"id": 520, "name": "Hall View", "position": [-8, 6, -12], "components": [
        {"type": "Orvane.Camera.CameraMotorTypeFixed", "id": 521, "lookAt": {"target": 0, "offset": [0, 1, 0]}},
        {"type": "Orvane.Camera.CameraMotor", "id": 522},
        actions(523, [log("cut-scene: the night shift"),
                      {"type": "ActionCameraChange", "cameraMotor": {"ref": 522}, "transitionTime": 0}])]},
    {"id": 530, "name": "Caption", "parent": 401, "active": False, "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
         "anchoredPosition": [0, 120], "sizeDelta": [1200, 90]},
        {"type": "Image", "color": [0, 0, 0, 0.6], "raycastTarget": False}]},
    {"id": 531, "name": "Text", "parent": 530, "components": [
        ui_rect([0, 0], [1, 1], [0, 0], [0, 0]),
        {"type": "TextLocalized", "locString": text("Depot 7, after midnight. The mechanic is still here.", 884),
         "fontSize": 40, "alignment": 4, "color": [1, 0.92, 0.75, 1], "raycastTarget": False}]},
    {"id": 540, "name": "Horn", "components": [
        actions(541, [log("cut-scene: the horn"),
                      {"type": "ActionPlaySound3D", "audioClip": {"asset": "audio/sounds/turret_shot.wav"}, **sound,
                       "position": {"target": 3, "targetTransform": {"ref": 20}}}])]},
    {"id": 550, "name": "Cutscene End", "components": [
        actions(551, [log("cut-scene over"),
                      {"type": "ActionCameraChange", "cameraMotor": {"ref": 132}, "transitionTime": 1}])]},
]

scene = {
    "format": "busdefense-scene/1",
    "comment": "The showcase depot at night, written by tools/depot/make_depot_scene.py (edit that, not this).",
    "objects": objects,
}
with open(os.path.join(ROOT, "scenes", "Depot.scene.json"), "w", encoding="utf-8") as f:
    json.dump(scene, f, indent=1, ensure_ascii=False)
    f.write("\n")
