"""Reads and writes scene files (JSON with // comments) in the house layout: objects and
component lists spread over lines, short arrays and small records on one line.

    from scene_json import load, save
    doc, header = load("data/scenes/level.json")
    ...
    save("data/scenes/level.json", doc, header)
"""
import json
import re


def load(path):
    text = open(path).read()
    header = []
    for line in text.splitlines():
        if line.strip().startswith("//"):
            header.append(line)
        else:
            break
    body = re.sub(r"^\s*//.*$", "", text, flags=re.M)
    return json.loads(body), header


def _scalar(v):
    return not isinstance(v, (dict, list))


def _flat(v):
    """Scalars, lists of scalars, and small records of those: what may share one line."""
    if _scalar(v):
        return True
    if isinstance(v, list):
        return all(_scalar(x) or (isinstance(x, dict) and all(_flat(y) and not isinstance(y, dict) for y in x.values())) for x in v)
    if isinstance(v, dict):
        return all(_scalar(x) or (isinstance(x, list) and all(_scalar(y) for y in x)) for x in v.values())
    return False


def _inline(v):
    # A component or a call list on one line when it reads well there.
    return _flat(v) and len(json.dumps(v, ensure_ascii=False, separators=(", ", ": "))) <= 150


def _dump(v, indent):
    pad = "  " * indent
    if _scalar(v) or _inline(v):
        return json.dumps(v, ensure_ascii=False, separators=(", ", ": "))
    if isinstance(v, list):
        inner = ",\n".join(pad + "  " + _dump(x, indent + 1) for x in v)
        return "[\n" + inner + "\n" + pad + "]"
    inner = ",\n".join(pad + "  " + json.dumps(k) + ": " + _dump(x, indent + 1) for k, x in v.items())
    return "{\n" + inner + "\n" + pad + "}"


def save(path, doc, header=()):
    with open(path, "w") as f:
        for line in header:
            f.write(line + "\n")
        f.write(_dump(doc, 0) + "\n")


def find(obj_list, path):
    """The object at "A/B/C" below a list of objects."""
    parts = path.strip("/").split("/")
    for o in obj_list:
        if o.get("name") == parts[0]:
            return o if len(parts) == 1 else find(o.get("children", []), "/".join(parts[1:]))
    return None
