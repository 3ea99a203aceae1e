"""Writing generated objects into a scene file one line each, after the scene's own lines, which
stay as they are: shared by the scene tools here."""
import json


def append_objects(path, added, text=None):
    """Appends `added` (object dicts) to the scene at `path`, replacing an earlier copy of them
    (one line each, as these tools write them). Their component ids must not clash."""
    text = text if text is not None else open(path, encoding="utf-8").read()
    doc = json.loads(text)
    ids = {o["id"] for o in added}
    taken = {o["id"] for o in doc["objects"]} - ids
    for o in doc["objects"]:
        taken |= {c.get("id") for c in o.get("components", []) if o["id"] not in ids}
    # Ids inside components (Actions, Conditions, Slider) share the scene's id space.
    assert not (taken & {c["id"] for o in added for c in o.get("components", []) if "id" in c}), "id clash"
    lines = [line for line in text.rstrip().split("\n")
             if not any(line.startswith('    {"id": %d, ' % i) for i in ids)]
    assert lines[-2:] == ["  ]", "}"], path
    body = "\n".join(lines[:-2]).rstrip(",")
    out = body + ",\n" + ",\n".join("    " + json.dumps(o, ensure_ascii=False) for o in added) + "\n  ]\n}\n"
    json.loads(out)
    return out


def write_objects(path, added):
    """append_objects, written back to the file."""
    out = append_objects(path, added)
    open(path, "w", encoding="utf-8").write(out)


def rect(anchor, pos, size, pivot=None):
    """A RectTransform anchored at one point."""
    r = {"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor, "anchoredPosition": pos, "sizeDelta": size}
    if pivot:
        r["pivot"] = pivot
    return r
