#!/usr/bin/env python3
"""Writes skeleton fixtures (JSON, atlas and page PNG) from skeletons.txt.

Each skeleton gets <name>.json, <name>.atlas and <name>.png in the output
folder (default: tests/data/skeletons). The shapes are plain coloured squares;
see skeletons.txt for the list format.

Usage: tools/skelgen/make_skeletons.py [output-dir]
"""

import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "pylib"))
import pngfile  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

PAGE_W, PAGE_H = 64, 32
SQUARE = 20
PALETTES = [
    [(220, 60, 50), (60, 170, 70), (50, 90, 210)],
    [(240, 180, 40), (150, 60, 200), (40, 190, 190)],
    [(250, 120, 170), (120, 80, 40), (200, 200, 200)],
]


def parse(path):
    skeletons = []
    with open(path, encoding="utf-8") as f:
        for lineno, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].rstrip()
            if not line.strip():
                continue
            words = line.split()
            if not raw.startswith((" ", "\t")):
                if words[0] != "skeleton" or len(words) < 2:
                    sys.exit("%s:%d: expected 'skeleton <name>'" % (path, lineno))
                opts = dict(w.split("=", 1) for w in words[2:])
                skeletons.append({"name": words[1], "bones": int(opts.get("bones", 3)),
                                  "animations": []})
                continue
            if not skeletons or len(words) < 2:
                sys.exit("%s:%d: expected '<animation> <seconds> [options]'" % (path, lineno))
            anim = {"name": words[0], "duration": float(words[1]), "still": False,
                    "pose": None, "events": []}
            for w in words[2:]:
                if w == "still":
                    anim["still"] = True
                elif w.startswith("pose="):
                    anim["pose"] = float(w[5:])
                elif w.startswith("events="):
                    for item in w[7:].split(","):
                        ev, at = item.split("@")
                        anim["events"].append((ev, float(at)))
                else:
                    sys.exit("%s:%d: unknown option %s" % (path, lineno, w))
            skeletons[-1]["animations"].append(anim)
    return skeletons


def write_png(path, width, height, pixels):
    pngfile.write_rgba(path, width, height,
                       (pixels[y * width * 4:(y + 1) * width * 4] for y in range(height)))


def region_x(i):
    return 1 + i * (SQUARE + 1)


def skeleton_json(sk):
    n = sk["bones"]
    bone_names = ["root"] + ["b%d" % i for i in range(1, n)]
    bones = [{"name": "root"}]
    for i in range(1, n):
        bones.append({"name": bone_names[i], "parent": bone_names[i - 1], "length": 30,
                      "x": 30, "y": 15})
    slots, skin = [], {}
    for i, part in enumerate(["red", "green", "blue"]):
        slot = "slot_" + part
        slots.append({"name": slot, "bone": bone_names[min(i, n - 1)], "attachment": part})
        skin[slot] = {part: {"width": 24, "height": 24}}
    events, animations = {}, {}
    for a in sk["animations"]:
        d = a["duration"]
        body = {}
        if a["pose"] is not None:
            body["bones"] = {"b1": {"rotate": [{"time": 0, "angle": 0},
                                               {"time": d, "angle": a["pose"]}]}}
        elif a["still"]:
            # Only the length: an event-free attachment key at the end.
            body["slots"] = {"slot_red": {"attachment": [{"time": d, "name": "red"}]}}
        else:
            body["bones"] = {
                "root": {"translate": [{"time": 0, "x": 0, "y": 0},
                                       {"time": d / 2, "x": 0, "y": 10},
                                       {"time": d, "x": 0, "y": 0}]},
                "b1": {"rotate": [{"time": 0, "angle": 0}, {"time": d / 2, "angle": 30},
                                  {"time": d, "angle": 0}]},
            }
        if a["events"]:
            for ev, _ in a["events"]:
                events.setdefault(ev, {"int": 0})
            body["events"] = [{"time": t, "name": ev} for ev, t in sorted(a["events"], key=lambda e: e[1])]
        animations[a["name"]] = body
    doc = {"skeleton": {"spine": "2.1"}, "bones": bones, "slots": slots,
           "skins": {"default": skin}, "animations": animations}
    if events:
        doc["events"] = events
    return json.dumps(doc, indent=1, sort_keys=False) + "\n"


def atlas_text(name):
    lines = ["", name + ".png", "size: %d,%d" % (PAGE_W, PAGE_H), "format: RGBA8888",
             "filter: Linear,Linear", "repeat: none"]
    for i, part in enumerate(["red", "green", "blue"]):
        lines += [part, "  rotate: false", "  xy: %d, %d" % (region_x(i), 1),
                  "  size: %d, %d" % (SQUARE, SQUARE), "  orig: %d, %d" % (SQUARE, SQUARE),
                  "  offset: 0, 0", "  index: -1"]
    return "\n".join(lines) + "\n"


def page_pixels(index):
    colours = PALETTES[index % len(PALETTES)]
    px = [0] * (PAGE_W * PAGE_H * 4)
    for i, c in enumerate(colours):
        for y in range(1, 1 + SQUARE):
            for x in range(region_x(i), region_x(i) + SQUARE):
                o = (y * PAGE_W + x) * 4
                px[o:o + 4] = [c[0], c[1], c[2], 255]
    return px


# --- skeletons with drawn attachments ------------------------------------
# The art build (art/families/) draws the pictures and hands them here as
# regions of one page; these write the atlas and the skeleton description in
# the same form as the fixtures above.

def drawn_atlas_text(page, width, height, regions):
    """regions: list of (name, x, y, w, h) on the page, y from the top."""
    lines = ["", page, "size: %d,%d" % (width, height), "format: RGBA8888",
             "filter: Linear,Linear", "repeat: none"]
    for name, x, y, w, h in regions:
        lines += [name, "  rotate: false", "  xy: %d, %d" % (x, y), "  size: %d, %d" % (w, h),
                  "  orig: %d, %d" % (w, h), "  offset: 0, 0", "  index: -1"]
    return "\n".join(lines) + "\n"


def drawn_skeleton_json(bones, slots, skin, animations):
    """bones: [{name, parent?, x?, y?}]; slots: [{name, bone, attachment?}];
    skin: {slot: {attachment: {width, height, x?, y?}}}; animations: the
    Spine 2.1 animation objects (bone translate/rotate/scale and slot
    attachment timelines)."""
    doc = {"skeleton": {"spine": "2.1"}, "bones": bones, "slots": slots,
           "skins": {"default": skin}, "animations": animations}
    return json.dumps(doc, indent=1, sort_keys=False) + "\n"


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "tests", "data", "skeletons")
    os.makedirs(out, exist_ok=True)
    for i, sk in enumerate(parse(os.path.join(HERE, "skeletons.txt"))):
        base = os.path.join(out, sk["name"])
        with open(base + ".json", "w", encoding="utf-8") as f:
            f.write(skeleton_json(sk))
        with open(base + ".atlas", "w", encoding="utf-8") as f:
            f.write(atlas_text(sk["name"]))
        write_png(base + ".png", PAGE_W, PAGE_H, page_pixels(i))
    print("wrote skeletons to", out)


if __name__ == "__main__":
    main()
