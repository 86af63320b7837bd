#!/usr/bin/env python3
"""Writes the background scenery of the farm map, Resources/newbg_scenery.txt,
from the description of the farm's surroundings in surroundings.toml.

    make_scenery.py            write the file
    make_scenery.py --check    fail when the file is not what the description gives
    make_scenery.py --out F    write to F instead

One record a line: <group> <frame> <x> <y> <scaleX> <scaleY>. The output is
the same on every run (seeded random sequences, fixed number format)."""
import argparse
import math
import os
import random
import sys
import tomllib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SOURCE = os.path.join(HERE, "surroundings.toml")
OUTPUT = os.path.join(ROOT, "Resources", "newbg_scenery.txt")
GROUP_SIZES = {1: 106, 2: 37, 3: 1030, 4: 7}


def number(v):
    text = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def along(points, count):
    """`count` points evenly along the polyline (both ends included)."""
    if count == 1 or len(points) == 1:
        return [tuple(points[0])] * count if len(points) == 1 else [tuple(points[0])]
    lengths = [math.dist(a, b) for a, b in zip(points, points[1:])]
    total = sum(lengths)
    out = []
    for i in range(count):
        d = total * i / (count - 1)
        for (a, b), seg in zip(zip(points, points[1:]), lengths):
            if d <= seg or (a, b) == (points[-2], points[-1]):
                t = 0 if seg == 0 else min(1.0, d / seg)
                out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
                break
            d -= seg
    return out


def section_rows(section):
    count = section["count"]
    images = section["images"]
    scales = section.get("scales", [[1, 1]])
    rnd = random.Random(section.get("seed", 0))
    if "path" in section:
        places = along(section["path"], count)
    else:
        x0, y0, x1, y1 = section["area"]
        places = [(rnd.uniform(x0, x1), rnd.uniform(y0, y1)) for _ in range(count)]
    wobble = section.get("wobble", [0])
    rows = []
    for i, (x, y) in enumerate(places):
        if section.get("pick"):
            image = rnd.choices(images, weights=section.get("weights"))[0]
        else:
            image = images[i % len(images)]
        sx, sy = scales[i % len(scales)]
        rows.append([image, x, y + wobble[i % len(wobble)], sx, sy])
    return rows


def build(description):
    groups = {g: [] for g in GROUP_SIZES}
    for section in description["section"]:
        groups[section["group"]].extend(section_rows(section))
    for pin in description.get("pin", []):
        groups[pin["group"]][pin["index"]] = list(pin["row"])
    for g, size in GROUP_SIZES.items():
        if len(groups[g]) != size:
            sys.exit(f"group {g} has {len(groups[g])} pieces, the map needs {size}")
    lines = ["# The farm's background scenery: written by tools/scenery/make_scenery.py",
             "# from tools/scenery/surroundings.toml; do not edit.",
             "# group frame x y scaleX scaleY (y measured downwards)"]
    for g in sorted(groups):
        for image, x, y, sx, sy in groups[g]:
            lines.append(" ".join([str(g), image, number(x), number(y), number(sx), number(sy)]))
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--out", default=OUTPUT)
    args = parser.parse_args()
    with open(SOURCE, "rb") as f:
        text = build(tomllib.load(f))
    if args.check:
        try:
            with open(args.out, encoding="utf-8") as f:
                current = f.read()
        except OSError:
            current = None
        if current != text:
            sys.exit(f"{args.out} is stale: run tools/scenery/make_scenery.py")
        return
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
