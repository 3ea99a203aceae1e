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


def scroll_list(t, parent, x0, x1, header_key, header):
    column, _ = t.add("Column", parent, rt((x0, 0), (x1, 1), (0, -30), (-40, -200)))
    t.add("Header", column, rt((0, 1), (1, 1), (0, 0), (0, 52), (0.5, 1)), localized(34, header_key, header, (1.0, 0.84, 0.3, 1), 3))
    view, (back, scroll) = t.add("Scroll", column, rt((0, 0), (1, 1), (0, -30), (0, -60)),
                                 image(PANEL, (0.05, 0.06, 0.1, 0.9), raycast=True),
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
    return scroll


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
