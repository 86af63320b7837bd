#!/usr/bin/env python3
"""Writes the growth layouts of the crop plots as layout descriptions: one
"<seed name>.json" per seed of the configuration (Resources/database.local.xml)
into tools/layout/layouts/crops/, which ccbwriter.py makes into
"<seed name>.ccbi" in Resources/.

A layout holds the six looks "<seed>_0.png" (just sown) .. "<seed>_5.png" of
the sheet "Crops.plist" as sprites standing on the plot (anchor (0, 0), 30 points
above the crop node: the land's bottom left), and one timeline "<seed>_<n>"
per look that shows look n and hides the others.

    crops.py            # writes the descriptions
    crops.py --check    # exits 1 when a description is missing or stale
Standard library only.
"""

import json
import os
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
DATABASE = os.path.join(HERE, "..", "..", "Resources", "database.local.xml")
OUT_DIR = os.path.join(HERE, "layouts", "crops")
LOOKS = range(0, 6)
GROUND = [0, 30]   # the land's bottom left in the crop node


def seeds(path=DATABASE):
    names = []
    for item in ET.parse(path).getroot().iter("Item"):
        if item.get("data_type") == "seed" and item.get("name"):
            names.append(item.get("name"))
    return sorted(set(names))


def description(seed):
    children = []
    for n in LOOKS:
        animations = {}
        for shown in LOOKS:
            animations["%s_%d" % (seed, shown)] = {
                "visible": {"keyframes": [{"time": 0, "value": shown == n}]}}
        children.append({
            "class": "CCSprite",
            "properties": [
                {"name": "position", "type": "Position", "value": GROUND},
                {"name": "anchorPoint", "type": "Point", "value": [0, 0]},
                {"name": "visible", "type": "Check", "value": False},
                {"name": "displayFrame", "type": "SpriteFrame",
                 "value": ["Crops.plist", "%s_%d.png" % (seed, n)]},
            ],
            "animations": animations,
        })
    return {
        "sequences": [{"name": "%s_%d" % (seed, n), "id": n, "duration": 0.1} for n in LOOKS],
        "root": {"class": "CCNode", "children": children},
    }


def text(seed):
    return json.dumps(description(seed), indent=1, sort_keys=True) + "\n"


def main(argv):
    check = "--check" in argv
    stale = []
    wanted = {"%s.json" % s: text(s) for s in seeds()}
    os.makedirs(OUT_DIR, exist_ok=True)
    for name, body in sorted(wanted.items()):
        path = os.path.join(OUT_DIR, name)
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old == body:
            continue
        stale.append(name)
        if not check:
            with open(path, "w", encoding="utf-8") as out:
                out.write(body)
    extra = sorted(set(os.listdir(OUT_DIR)) - set(wanted))
    for name in extra:
        stale.append(name)
        if not check:
            os.remove(os.path.join(OUT_DIR, name))
    if check and stale:
        sys.stderr.write("stale crop layouts: %s (run tools/layout/crops.py)\n" % ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
