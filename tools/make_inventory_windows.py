#!/usr/bin/env python3
"""Writes the default inventory windows and their pictures:
- assets/Resources/Orvane/Inventory/{ContainerUI,MerchantUI}.prefab.json, the chest and shop
  windows (framed panel, title, two scroll views of item slots, close button), and the item
  views they place (ContainerItemBox, ContainerItemPlayer, MerchantItemSeller, MerchantItemPlayer);
- Slot.png (a rounded item slot, nine-sliced), Badge.png (a round count badge), Coin.png, Cross.png, one
  icon per shipped item (scrap, medkit, hard hat, hi-vis vest) with their sprite assets.

Every picture is drawn here from shapes; re-run from the repository root:
    tools/make_inventory_windows.py
"""
import json
import math
import os
import struct
import zlib

OUT = os.path.join("assets", "Resources", "Orvane", "Inventory")
RES = "Resources/Orvane/Inventory/"
PANEL = {"asset": "Resources/Orvane/Messages/PanelSprite.asset.json"}
# Translation keys of the windows' fixed texts (DatabaseLocalization).
KEY_CHEST, KEY_BAG, KEY_FOR_SALE = 641, 642, 643
KEY_INVENTORY, KEY_EQUIPMENT, KEY_HINT = 654, 655, 664
# The inventory window's filter tabs: key, shown text, type mask (the database's type numbers:
# 0 head, 1 torso, 2 arms, 3 consumable, 4 material).
TABS = [(656, "All", -1), (657, "Gear", 0b111), (658, "Supplies", 1 << 3), (659, "Materials", 1 << 4)]
# The equipment slots: key, caption, slot number, the outline shown while nothing is worn.
SLOTS = [(660, "Head", 0, "hard_hat"), (661, "Torso", 1, "hi_vis_vest"), (662, "Arms", 2, "arms")]


def write_png(path, size, shade):
    """shade(x, y) -> (r, g, b, a) in 0..1 at pixel centres, supersampled 4x4."""
    raw = bytearray()
    for y in range(size):
        raw.append(0)
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(4):
                for sx in range(4):
                    r, g, b, a = shade((x + (sx + 0.5) / 4) / size, (y + (sy + 0.5) / 4) / size)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            a = acc[3] / 16
            rgb = [c / acc[3] if acc[3] else 0 for c in acc[:3]]
            raw += bytes(int(max(0, min(1, v)) * 255 + 0.5) for v in (*rgb, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def rounded(x, y, x0, y0, x1, y1, r):
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r and x0 <= x <= x1 and y0 <= y <= y1


def layers(*parts):
    """parts: (inside(x, y), colour) from back to front."""
    def shade(x, y):
        out = (0, 0, 0, 0)
        for inside, colour in parts:
            if inside(x, y):
                out = colour if len(colour) == 4 else (*colour, 1)
        return out
    return shade


def slot(x, y):
    if rounded(x, y, 0.06, 0.06, 0.94, 0.94, 0.16):
        return (1, 1, 1, 1)
    if rounded(x, y, 0.0, 0.0, 1.0, 1.0, 0.2):
        return (1, 1, 1, 0.55)  # a soft rim
    return (0, 0, 0, 0)


def segment(x, y, x0, y0, x1, y1):
    """Distance from (x, y) to the segment (x0, y0)-(x1, y1); pictures count y downwards."""
    dx, dy = x1 - x0, y1 - y0
    t = max(0, min(1, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - x0 - t * dx, y - y0 - t * dy)


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


ICONS = {
    "scrap_metal": layers(
        (lambda x, y: abs((x - 0.5) * 0.8 + (y - 0.55) * 0.6) < 0.3 and abs((x - 0.5) * -0.6 + (y - 0.55) * 0.8) < 0.2,
         (0.55, 0.58, 0.62)),
        (lambda x, y: abs((x - 0.42) * 0.9 - (y - 0.4) * 0.4) < 0.18 and abs((x - 0.42) * 0.4 + (y - 0.4) * 0.9) < 0.14,
         (0.72, 0.45, 0.25)),
        (circle(0.6, 0.6, 0.04), (0.3, 0.3, 0.33)), (circle(0.38, 0.45, 0.035), (0.3, 0.3, 0.33))),
    "medkit": layers(
        (lambda x, y: rounded(x, y, 0.12, 0.25, 0.88, 0.85, 0.1), (0.92, 0.92, 0.9)),
        (rect(0.38, 0.14, 0.62, 0.27), (0.6, 0.6, 0.6)),
        (rect(0.44, 0.38, 0.56, 0.74), (0.85, 0.15, 0.15)), (rect(0.32, 0.5, 0.68, 0.62), (0.85, 0.15, 0.15))),
    "hard_hat": layers(
        (lambda x, y: (x - 0.5) ** 2 / 0.14 + (y - 0.62) ** 2 / 0.12 <= 1 and y <= 0.62, (0.98, 0.78, 0.1)),
        (rect(0.08, 0.6, 0.92, 0.7), (0.9, 0.66, 0.05)),
        (rect(0.46, 0.26, 0.54, 0.6), (1.0, 0.88, 0.4))),
    "hi_vis_vest": layers(
        (lambda x, y: 0.2 <= x <= 0.8 and 0.18 <= y <= 0.9 and not (0.38 <= x <= 0.62 and y < 0.42), (1.0, 0.55, 0.05)),
        (rect(0.2, 0.58, 0.8, 0.64), (0.85, 0.88, 0.9)), (rect(0.2, 0.74, 0.8, 0.8), (0.85, 0.88, 0.9)),
        (rect(0.49, 0.42, 0.51, 0.9), (0.5, 0.25, 0.0))),
}


def sprite_asset(name, comment, border=None):
    asset = {"format": "busdefense-asset/1", "type": "Sprite", "comment": comment,
             "texture": {"asset": RES + name + ".png"}}
    if border:
        asset["border"] = {"x": border, "y": border, "z": border, "w": border}
    with open(os.path.join(OUT, name + "Sprite.asset.json"), "w") as f:
        json.dump(asset, f, indent=2)
        f.write("\n")


def sprite(name):
    return {"asset": RES + name + "Sprite.asset.json"}


class Template:
    def __init__(self, comment):
        self.doc = {"format": "busdefense-scene/1", "comment": comment, "objects": []}
        self.next = 1

    def add(self, name, parent, *components):
        oid = self.next
        self.next += 1
        obj = {"id": oid, "name": name}
        if parent:
            obj["parent"] = parent
        comps = []
        for c in components:
            c = dict(c)
            if "id" in c and c["id"] is None:
                c["id"] = self.next
                self.next += 1
            comps.append(c)
        obj["components"] = comps
        self.doc["objects"].append(obj)
        return oid, [c["id"] for c in comps if c.get("id") is not None]

    def write(self, name):
        with open(os.path.join(OUT, name + ".prefab.json"), "w") as f:
            f.write('{\n  "format": "busdefense-scene/1",\n  "comment": ' + json.dumps(self.doc["comment"]) + ',\n  "objects": [\n')
            f.write(",\n".join("    " + json.dumps(o) for o in self.doc["objects"]))
            f.write("\n  ]\n}\n")


def rt(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def text(size, color=(1, 1, 1, 1), align=4, content=""):
    return {"type": "Text", "id": None, "text": content, "fontSize": size, "alignment": align, "color": list(color),
            "raycastTarget": False, "resizeTextForBestFit": True, "resizeTextMinSize": 12, "resizeTextMaxSize": size}


def localized(size, key, content, color=(1, 1, 1, 1), align=4):
    return {"type": "TextLocalized", "id": None, "locString": {"content": content, "translationID": key},
            "fontSize": size, "alignment": align, "color": list(color), "raycastTarget": False}


def image(spr, color, sliced=True, raycast=False, extra=None):
    c = {"type": "Image", "id": None, "color": list(color), "raycastTarget": raycast}
    if spr:
        c["sprite"] = spr
    if sliced:
        c["type_"] = 1
    if extra:
        c.update(extra)
    return c


def item_view(name, view_type, seller=False, player_price=False):
    """A 150x184 slot: icon, name, a count badge (or the stock and price for shops); a click moves one unit."""
    t = Template("An item slot of the inventory windows: icon, name and count; a click or a tap moves one unit. "
                 "Made by tools/make_inventory_windows.py.")
    root, _ = t.add(name, None, rt((0, 1), (0, 1), size=(150, 184), pivot=(0, 1)),
                    image(sprite("Slot"), (0.16, 0.19, 0.26, 0.96), raycast=True),
                    {"type": "Button", "id": None, "onClick": {"calls": [{"target": {"ref": 0}, "method": "OnClickButton"}]}},
                    *([{"type": "CanvasGroup", "id": None}] if seller else []))
    _, (icon,) = t.add("Icon", root, rt((0.5, 1), (0.5, 1), (0, -12), (112, 112), (0.5, 1)),
                       image(None, (1, 1, 1, 1), sliced=False, extra={"preserveAspect": True}))
    _, (label,) = t.add("Name", root, rt((0, 0), (1, 0), (0, 34), (-12, 36), (0.5, 0)), text(22, (0.92, 0.93, 0.96, 1)))
    fields = {"image": {"ref": icon}, "textName": {"ref": label}}
    if seller or player_price:
        price_row, _ = t.add("Price", root, rt((0, 0), (1, 0), (0, 6), (-12, 28), (0.5, 0)))
        t.add("Coin", price_row, rt((0.5, 0.5), (0.5, 0.5), (-30, 0), (24, 24)), image(sprite("Coin"), (1, 1, 1, 1), sliced=False))
        _, (price,) = t.add("Value", price_row, rt((0.5, 0.5), (0.5, 0.5), (16, 0), (64, 28)),
                            text(22, (1.0, 0.84, 0.3, 1), align=3))
        fields["textPrice"] = {"ref": price}
    wrap, _ = t.add("Count", root, rt((1, 1), (1, 1), (-4, -4), (56 if not seller else 74, 36), (1, 1)),
                    image(sprite("Badge"), (0.95, 0.55, 0.12, 1)))
    if seller:
        _, (current,) = t.add("Left", wrap, rt((0, 0), (0.45, 1)), text(20, align=5))
        t.add("Slash", wrap, rt((0.45, 0), (0.55, 1)), text(20))
        _, (maximum,) = t.add("Stock", wrap, rt((0.55, 0), (1, 1)), text(20, align=3))
        fields.update({"wrapAmount": {"ref": wrap}, "textCurrentAmount": {"ref": current}, "textMaxAmount": {"ref": maximum}})
        fields["canvasGroup"] = {"ref": t.doc["objects"][0]["components"][3]["id"]}
        # The slash between stock numbers is punctuation: the same in every language.
        t.doc["objects"][-2]["components"][1]["text"] = "/"
    else:
        _, (amount,) = t.add("Amount", wrap, rt((0, 0), (1, 1)), text(22))
        fields.update({"wrapAmount": {"ref": wrap}, "textAmount": {"ref": amount}})
    view = {"type": view_type, "id": t.next}
    t.next += 1
    view.update(fields)
    t.doc["objects"][0]["components"].append(view)
    t.doc["objects"][0]["components"][2]["onClick"]["calls"][0]["target"]["ref"] = view["id"]
    t.write(name)


def scroll_grid(t, parent, rect):
    """A framed vertical scroll view of 150x184 item slots; returns (its object, content rect, scroll rect)."""
    view, (_, scroll) = t.add("Scroll", parent, rect, image(PANEL, (0.05, 0.06, 0.1, 0.9), raycast=True),
                              {"type": "ScrollRect", "id": None, "horizontal": False, "vertical": True, "movementType": 1})
    viewport, (vp_rt, _, _) = t.add("Viewport", view, dict(rt((0, 0), (1, 1), (0, 0), (-24, -24)), id=None),
                                    image(PANEL, (1, 1, 1, 1), raycast=True), {"type": "Mask", "id": None, "showMaskGraphic": False})
    _, (content_rt, _, _) = t.add("Content", viewport, dict(rt((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)), id=None),
                                  {"type": "GridLayoutGroup", "id": None, "cellSize": [150, 184], "spacing": [14, 14],
                                   "padding": {"left": 6, "right": 6, "top": 6, "bottom": 6}},
                                  {"type": "ContentSizeFitter", "id": None, "verticalFit": 2})
    for obj in t.doc["objects"]:
        for c in obj["components"]:
            if c.get("id") == scroll:
                c["content"] = {"ref": content_rt}
                c["viewport"] = {"ref": vp_rt}
    return view, content_rt, scroll


def scroll_list(t, parent, x0, x1, header_key, header):
    column, _ = t.add("Column", parent, rt((x0, 0), (x1, 1), (0, -30), (-40, -200)))
    t.add("Header", column, rt((0, 1), (1, 1), (0, 0), (0, 52), (0.5, 1)), localized(34, header_key, header, (1.0, 0.84, 0.3, 1), 3))
    return scroll_grid(t, column, rt((0, 0), (1, 1), (0, -30), (0, -60)))[2]


def window(name, manager, title_key, title, left_key, left, right_key, right, fields_fn, comment):
    t = Template(comment)
    top, _ = t.add(name, None, {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 80},
                   {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1920, 1080]},
                   {"type": "GraphicRaycaster"})
    root, _ = t.add("Window", top, rt((0, 0), (1, 1)), image(None, (0, 0, 0, 0.55), sliced=False, raycast=True))
    panel, _ = t.add("Panel", root, rt((0.5, 0.5), (0.5, 0.5), (0, 0), (1560, 900)),
                     image(PANEL, (0.95, 0.78, 0.25, 1)))
    t.add("Body", panel, rt((0, 0), (1, 1), (0, 0), (-12, -12)), image(PANEL, (0.09, 0.11, 0.17, 0.98)))
    if title_key:
        _, (title_text,) = t.add("Title", panel, rt((0, 1), (1, 1), (0, -18), (-80, 64), (0.5, 1)),
                                 localized(48, title_key, title, (1, 1, 1, 1)))
    else:
        _, (title_text,) = t.add("Title", panel, rt((0, 1), (1, 1), (0, -18), (-80, 64), (0.5, 1)), text(48))
    _, (desc,) = t.add("Description", panel, rt((0, 1), (1, 1), (0, -84), (-80, 36), (0.5, 1)),
                       text(26, (0.75, 0.78, 0.85, 1)))
    a = scroll_list(t, panel, 0.0, 0.5, left_key, left)
    b = scroll_list(t, panel, 0.5, 1.0, right_key, right)
    close, _ = t.add("Close", panel, rt((1, 1), (1, 1), (-18, -18), (64, 64), (1, 1)),
                     image(sprite("Badge"), (0.8, 0.22, 0.2, 1), raycast=True),
                     {"type": "Button", "id": None, "onClick": {"calls": [{"target": {"ref": 0}, "method": "Close"}]}})
    t.add("Cross", close, rt((0.5, 0.5), (0.5, 0.5), (0, 0), (36, 36)), image(sprite("Cross"), (1, 1, 1, 1), sliced=False))
    mgr = {"type": manager, "id": t.next}
    t.next += 1
    mgr.update(fields_fn(a, b, title_text, desc))
    t.doc["objects"][0]["components"].append(mgr)
    for obj in t.doc["objects"]:
        for c in obj["components"]:
            if c.get("type") == "Button" and c["onClick"]["calls"][0]["method"] == "Close":
                c["onClick"]["calls"][0]["target"]["ref"] = mgr["id"]
    t.write(name)


ARMS = layers((lambda x, y: 0.12 <= x <= 0.36 and 0.2 <= y <= 0.8 and abs(x - 0.24 - (y - 0.5) * 0.15) < 0.1, (1, 1, 1)),
              (lambda x, y: 0.64 <= x <= 0.88 and 0.2 <= y <= 0.8 and abs(x - 0.76 + (y - 0.5) * 0.15) < 0.1, (1, 1, 1)),
              (circle(0.21, 0.82, 0.09), (1, 1, 1)), (circle(0.79, 0.82, 0.09), (1, 1, 1)))


def outline(shade):
    """The shape of a picture in a faint grey: what an empty slot takes."""
    def faint(x, y):
        a = shade(x, y)[3] if len(shade(x, y)) == 4 else 1
        return (0.75, 0.8, 0.9, 0.22 * a)
    return faint


def slot_frame(rim, fill=(0.1, 0.12, 0.18, 0.96)):
    def shade(x, y):
        if rounded(x, y, 0.08, 0.08, 0.92, 0.92, 0.14):
            return fill
        if rounded(x, y, 0.0, 0.0, 1.0, 1.0, 0.2):
            return (*rim, 1)
        return (0, 0, 0, 0)
    return shade


def inventory_view():
    """The inventory window's item view: a 150x184 slot with icon, name, count badge, a mark while
    worn, and the description shown while the pointer is over it (or a finger on it)."""
    t = Template("An item view of the inventory window: a tap uses the item; dragged, it goes onto an equipment slot, "
                 "another item (their recipe) or out into the world. While the pointer or a finger is on it, its "
                 "description shows. Made by tools/make_inventory_windows.py.")
    # Pressed (or with an item dragged over it), the slot takes a gold rim.
    root, _ = t.add("InventoryItem", None, rt((0, 1), (0, 1), size=(150, 184), pivot=(0, 1)),
                    image(sprite("ItemSlot"), (1, 1, 1, 1), raycast=True),
                    {"type": "Button", "id": None, "transition": 2, "spriteState": {"pressedSprite": sprite("ItemSlotHot")},
                     "onClick": {"calls": [{"target": {"ref": 0}, "method": "OnClick"}]}})
    _, (icon,) = t.add("Icon", root, rt((0.5, 1), (0.5, 1), (0, -12), (112, 112), (0.5, 1)),
                       image(None, (1, 1, 1, 1), sliced=False, extra={"preserveAspect": True}))
    _, (label,) = t.add("Name", root, rt((0, 0), (1, 0), (0, 14), (-12, 40), (0.5, 0)), text(22, (0.92, 0.93, 0.96, 1)))
    wrap, _ = t.add("Count", root, rt((1, 1), (1, 1), (-4, -4), (56, 36), (1, 1)), image(sprite("Badge"), (0.95, 0.55, 0.12, 1)))
    _, (amount,) = t.add("Amount", wrap, rt((0, 0), (1, 1)), text(22))
    worn, _ = t.add("Worn", root, rt((0, 1), (0, 1), (6, -6), (36, 36), (0, 1)), image(sprite("Check"), (1, 1, 1, 1), sliced=False))
    tip, _ = t.add("Tooltip", root, rt((0, 0), (1, 0), (0, 0), (0, 112), (0.5, 0)), image(sprite("Slot"), (0.02, 0.03, 0.06, 0.92)))
    _, (desc,) = t.add("Description", tip, rt((0, 0), (1, 1), (0, 0), (-16, -12)), text(19, (0.85, 0.88, 0.95, 1)))
    t.doc["objects"][-2]["active"] = False
    view = {"type": "Orvane.Inventory.ItemUI", "id": t.next, "image": {"ref": icon}, "textName": {"ref": label},
            "textDescription": {"ref": desc}, "containerAmount": {"ref": wrap}, "textAmount": {"ref": amount},
            "equipped": {"ref": worn},
            "eventOnHoverEnter": {"calls": [{"target": {"ref": tip}, "method": "SetActive", "argument": True}]},
            "eventOnHoverExit": {"calls": [{"target": {"ref": tip}, "method": "SetActive", "argument": False}]}}
    t.next += 1
    t.doc["objects"][0]["components"].append(view)
    t.doc["objects"][0]["components"][2]["onClick"]["calls"][0]["target"]["ref"] = view["id"]
    t.write("InventoryItem")


def inventory_window():
    t = Template("The default inventory window: a panel dragged by its title bar, the player's equipment slots on the "
                 "left (drop an item view there to wear it, tap to take it off), filter tabs over the held items, "
                 "the currency and the carried weight; the world stays free on the right to drop items into. Its "
                 "first child is the root shown and hidden. Made by tools/make_inventory_windows.py.")
    top, _ = t.add("InventoryRPG", None, {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 70},
                   {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5},
                   {"type": "GraphicRaycaster"})
    # The root covers the screen but takes no pointer: outside the panel the pointer reaches the world.
    root, _ = t.add("Window", top, rt((0, 0), (1, 1)))
    panel, (panel_rt, _) = t.add("Panel", root, dict(rt((0, 0.5), (0, 0.5), (40, 0), (1180, 960), (0, 0.5)), id=None),
                                 image(PANEL, (0.95, 0.78, 0.25, 1), raycast=True))
    t.add("Body", panel, rt((0, 0), (1, 1), (0, 0), (-12, -12)), image(PANEL, (0.09, 0.11, 0.17, 0.98)))
    bar, _ = t.add("TitleBar", panel, rt((0, 1), (1, 1), (0, -6), (-12, 84), (0.5, 1)),
                   image(PANEL, (0.14, 0.17, 0.25, 1), raycast=True),
                   {"type": "Orvane.Inventory.DraggablePanel", "targetPanel": {"ref": panel_rt}})
    t.add("Title", bar, rt((0, 0), (1, 1), (0, 0), (-200, 0)), localized(46, KEY_INVENTORY, "Inventory"))
    close, _ = t.add("Close", bar, rt((1, 0.5), (1, 0.5), (-14, 0), (64, 64), (1, 0.5)),
                     image(sprite("Badge"), (0.8, 0.22, 0.2, 1), raycast=True),
                     {"type": "Button", "id": None, "onClick": {"calls": [{"target": {"ref": 0}, "method": "Close"}]}})
    t.add("Cross", close, rt((0.5, 0.5), (0.5, 0.5), (0, 0), (36, 36)), image(sprite("Cross"), (1, 1, 1, 1), sliced=False))

    # Equipment: one slot per wearable type, each with its caption, the worn item's picture and name.
    column, _ = t.add("Equipment", panel, rt((0, 1), (0, 1), (28, -108), (320, 720), (0, 1)))
    t.add("Header", column, rt((0, 1), (1, 1), (0, 0), (0, 52), (0.5, 1)),
          localized(34, KEY_EQUIPMENT, "Equipment", (1.0, 0.84, 0.3, 1), 3))
    for i, (key, caption, number, _) in enumerate(SLOTS):
        slot_obj, (frame, slot_ui) = t.add(
            "Slot" + caption, column, rt((0, 1), (1, 1), (0, -64 - i * 246), (0, 230), (0.5, 1)),
            image(sprite("SlotEmpty"), (1, 1, 1, 1), raycast=True),
            {"type": "Orvane.Inventory.EquipSlotUI", "id": None, "itemType": number,
             "onUnequipped": sprite("SlotEmpty"), "onEquipped": sprite("SlotWorn")})
        t.add("Caption", slot_obj, rt((0, 1), (1, 1), (16, -10), (-32, 34), (0.5, 1)),
              localized(24, key, caption, (0.62, 0.67, 0.78, 1), 3))
        _, (picture,) = t.add("Picture", slot_obj, rt((0.5, 0.5), (0.5, 0.5), (0, 2), (120, 120)),
                              image(sprite("Outline" + caption), (1, 1, 1, 1), sliced=False, extra={"preserveAspect": True}))
        _, (worn_name,) = t.add("Worn", slot_obj, rt((0, 0), (1, 0), (0, 10), (-24, 34), (0.5, 0)),
                                text(22, (0.95, 0.95, 0.98, 1)))
        for obj in t.doc["objects"]:
            for c in obj["components"]:
                if c.get("id") == slot_ui:
                    c.update({"frameImage": {"ref": frame}, "equipmentImage": {"ref": picture},
                              "equipmentText": {"ref": worn_name}})

    # The held items: filter tabs, then a scrolling grid.
    items, _ = t.add("Items", panel, rt((0, 1), (1, 1), (186, -108), (-420, 720), (0.5, 1)))
    tabs, _ = t.add("Tabs", items, rt((0, 1), (1, 1), (0, 0), (0, 56), (0.5, 1)),
                    {"type": "HorizontalLayoutGroup", "spacing": 12, "childControlWidth": True, "childControlHeight": True,
                     "childForceExpandWidth": True, "childForceExpandHeight": True})
    tab_ids, bars = [], []
    for key, caption, mask in TABS:
        tab, _ = t.add("Tab" + caption, tabs, {"type": "RectTransform"},
                       image(sprite("Slot"), (0.2, 0.24, 0.34, 1), raycast=True),
                       {"type": "Button", "id": None, "onClick": {"calls": [{"target": {"ref": 0}, "method": "SetItemTypes",
                                                                             "argument": mask}]}})
        t.add("Label", tab, rt((0, 0), (1, 1)), localized(26, key, caption, (0.95, 0.95, 0.98, 1)))
        bar_obj, _ = t.add("Picked", tab, rt((0, 0), (1, 0), (0, 4), (-28, 5), (0.5, 0)), image(None, (1.0, 0.8, 0.28, 1), sliced=False))
        if mask != -1:
            t.doc["objects"][-1]["active"] = False
        tab_ids.append(tab)
        bars.append(bar_obj)
    # A tab shows its own bar and hides the others'.
    for obj in t.doc["objects"]:
        if obj["id"] in tab_ids:
            calls = obj["components"][2]["onClick"]["calls"]
            calls += [{"target": {"ref": bar}, "method": "SetActive", "argument": bar == bars[tab_ids.index(obj["id"])]}
                      for bar in bars]
    view, content_rt, _ = scroll_grid(t, items, rt((0, 0), (1, 1), (0, -40), (0, -80)))
    list_component = {"type": "Orvane.Inventory.ItemsListUI", "id": t.next, "container": {"ref": content_rt},
                      "prefabItem": {"asset": RES + "InventoryItem.prefab.json"}}
    t.next += 1
    next(o for o in t.doc["objects"] if o["id"] == view)["components"].append(list_component)
    for obj in t.doc["objects"]:
        if obj["id"] in tab_ids:
            obj["components"][2]["onClick"]["calls"][0]["target"]["ref"] = list_component["id"]

    # Footer: the hint, the currency and the carried weight.
    t.add("Hint", panel, rt((0, 0), (1, 0), (186, 88), (-420, 44), (0.5, 0)),
          dict(localized(22, KEY_HINT, "Tap to use. Drag onto a slot to wear, onto an item to combine, out of the window "
                                        "to drop.", (0.62, 0.67, 0.78, 1)), resizeTextForBestFit=True, resizeTextMinSize=14,
               resizeTextMaxSize=22))
    money, _ = t.add("Currency", panel, rt((1, 0), (1, 0), (-420, 30), (220, 52), (0, 0)),
                     image(sprite("Slot"), (0.05, 0.06, 0.1, 0.9)))
    t.add("Coin", money, rt((0, 0.5), (0, 0.5), (12, 0), (36, 36), (0, 0.5)), image(sprite("Coin"), (1, 1, 1, 1), sliced=False))
    _, (money_text,) = t.add("Amount", money, rt((0, 0), (1, 1), (28, 0), (-72, 0)),
                             text(30, (1.0, 0.84, 0.3, 1), align=5))
    t.doc["objects"][-3]["components"].append({"type": "Orvane.Inventory.CurrencyUI", "text": {"ref": money_text}})
    weight, _ = t.add("Weight", panel, rt((1, 0), (1, 0), (-184, 30), (160, 52), (0, 0)),
                      image(sprite("Slot"), (0.05, 0.06, 0.1, 0.9)))
    t.add("Symbol", weight, rt((0, 0.5), (0, 0.5), (10, 0), (32, 32), (0, 0.5)), image(sprite("Weight"), (1, 1, 1, 1), sliced=False))
    _, (weight_text,) = t.add("Amount", weight, rt((0, 0), (1, 1), (22, 0), (-56, 0)), text(26, (0.92, 0.93, 0.96, 1), align=5))
    t.doc["objects"][-3]["components"].append({"type": "Orvane.Inventory.WeightUI", "text": {"ref": weight_text}})

    # The picture that follows the pointer while an item is dragged: above everything, never hit.
    _, (floating,) = t.add("Floating", top, rt((0, 0), (0, 0), (0, 0), (150, 150)),
                           image(None, (1, 1, 1, 0.9), sliced=False, extra={"preserveAspect": True}))
    mgr = {"type": "Orvane.Inventory.InventoryUIManager", "id": t.next, "floatingItem": {"ref": floating}}
    t.next += 1
    t.doc["objects"][0]["components"].append(mgr)
    for obj in t.doc["objects"]:
        for c in obj["components"]:
            if c.get("type") == "Button" and c["onClick"]["calls"][0]["method"] == "Close":
                c["onClick"]["calls"][0]["target"]["ref"] = mgr["id"]
    t.write("InventoryRPG")


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "Slot.png"), 64, slot)
    sprite_asset("Slot", "An item slot, white, nine-sliced; images tint it.", 16)
    write_png(os.path.join(OUT, "Badge.png"), 48, layers((lambda x, y: rounded(x, y, 0, 0, 1, 1, 0.5), (1, 1, 1))))
    sprite_asset("Badge", "A round badge for counts and the close button, nine-sliced.", 20)
    write_png(os.path.join(OUT, "Coin.png"), 48, layers((circle(0.5, 0.5, 0.46), (0.85, 0.62, 0.1)),
                                                      (circle(0.5, 0.5, 0.36), (1.0, 0.82, 0.25)),
                                                      (rect(0.44, 0.28, 0.56, 0.72), (0.85, 0.62, 0.1))))
    sprite_asset("Coin", "The currency coin shown beside prices.")
    write_png(os.path.join(OUT, "Cross.png"), 48, layers(
        (lambda x, y: min(abs(x - y), abs(x + y - 1)) < 0.09 and 0.12 < x < 0.88 and 0.12 < y < 0.88, (1, 1, 1))))
    sprite_asset("Cross", "The cross on the windows' close button.")
    for name, shade in ICONS.items():
        write_png(os.path.join(OUT, name + ".png"), 96, shade)
        sprite_asset(name, "The item icon of " + name.replace("_", " ") + ".")

    write_png(os.path.join(OUT, "SlotEmpty.png"), 64, slot_frame((0.42, 0.47, 0.58)))
    sprite_asset("SlotEmpty", "An equipment slot with nothing worn: a dim rim, nine-sliced.", 16)
    write_png(os.path.join(OUT, "SlotWorn.png"), 64, slot_frame((1.0, 0.8, 0.28)))
    sprite_asset("SlotWorn", "An equipment slot with an item worn: a gold rim, nine-sliced.", 16)
    write_png(os.path.join(OUT, "ItemSlot.png"), 64, slot_frame((0.26, 0.3, 0.4), (0.16, 0.19, 0.26, 0.97)))
    sprite_asset("ItemSlot", "An item view of the inventory window, nine-sliced.", 16)
    write_png(os.path.join(OUT, "ItemSlotHot.png"), 64, slot_frame((1.0, 0.8, 0.28), (0.22, 0.25, 0.33, 0.97)))
    sprite_asset("ItemSlotHot", "An item view pressed, or with an item dragged over it: a gold rim, nine-sliced.", 16)
    write_png(os.path.join(OUT, "Check.png"), 48, layers(
        (circle(0.5, 0.5, 0.48), (0.2, 0.7, 0.35)),
        (lambda x, y: segment(x, y, 0.27, 0.5, 0.43, 0.67) < 0.07 or segment(x, y, 0.43, 0.67, 0.75, 0.32) < 0.07, (1, 1, 1))))
    sprite_asset("Check", "The mark on an item view whose item is worn.")
    write_png(os.path.join(OUT, "Weight.png"), 48, layers(
        (lambda x, y: 0.14 <= x <= 0.86 and 0.34 <= y <= 0.9 and abs(x - 0.5) <= 0.22 + (y - 0.34) * 0.4, (0.7, 0.74, 0.8)),
        (circle(0.5, 0.24, 0.12), (0.7, 0.74, 0.8)), (circle(0.5, 0.24, 0.06), (0, 0, 0, 0))))
    sprite_asset("Weight", "The weight symbol beside the carried weight.")

    for _, caption, _, shape in SLOTS:
        write_png(os.path.join(OUT, "Outline" + caption + ".png"), 96, outline(ICONS.get(shape) or ARMS))
        sprite_asset("Outline" + caption, "What the " + caption.lower() + " slot takes, faint, shown while it is empty.")

    inventory_view()
    inventory_window()

    item_view("ContainerItemBox", "Orvane.Inventory.ContainerUIItemBox")
    item_view("ContainerItemPlayer", "Orvane.Inventory.ContainerUIItemPlayer")
    item_view("MerchantItemSeller", "Orvane.Inventory.MerchantUIItemSeller", seller=True)
    item_view("MerchantItemPlayer", "Orvane.Inventory.MerchantUIItemPlayer", player_price=True)

    window("ContainerUI", "Orvane.Inventory.ContainerUIManager", KEY_CHEST, "Chest", KEY_CHEST, "Chest", KEY_BAG, "Backpack",
           lambda a, b, title, desc: {"scrollContainer": {"ref": a}, "scrollPlayer": {"ref": b},
                                      "itemUIPrefabContainer": {"asset": RES + "ContainerItemBox.prefab.json"},
                                      "itemUIPrefabPlayer": {"asset": RES + "ContainerItemPlayer.prefab.json"}},
           "The default container window: the chest's slots on the left, the backpack's on the right; a click or a tap "
           "moves one unit. Its first child is the root shown and hidden. Made by tools/make_inventory_windows.py.")
    window("MerchantUI", "Orvane.Inventory.MerchantUIManager", None, "", KEY_FOR_SALE, "For sale", KEY_BAG, "Backpack",
           lambda a, b, title, desc: {"scrollMerchant": {"ref": a}, "scrollPlayer": {"ref": b},
                                      "textTitle": {"ref": title}, "textDescription": {"ref": desc},
                                      "itemUIPrefabSeller": {"asset": RES + "MerchantItemSeller.prefab.json"},
                                      "itemUIPrefabPlayer": {"asset": RES + "MerchantItemPlayer.prefab.json"}},
           "The default shop window: the merchant's wares with price and stock on the left, the backpack's items with their "
           "sale price on the right; a click or a tap buys or sells one unit. Made by tools/make_inventory_windows.py.")


if __name__ == "__main__":
    main()
