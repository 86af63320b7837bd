"""Skeletons with drawn attachments: a family lists its parts (name, size,
drawing), the bones and slots, and the animations; this packs the parts on
one page and writes the page, the atlas and the skeleton description through
the skeleton generator (tools/skelgen)."""
import os
import sys

import kit

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "skelgen"))
import make_skeletons as skelgen  # noqa: E402


def _pot(n):
    p = 1
    while p < n:
        p *= 2
    return p


def pack(parts, width=256):
    """Shelf packing: parts = [(name, w, h, draw)] -> regions, page w, page h."""
    x = y = 1
    shelf = 0
    regions = []
    for name, w, h, draw in parts:
        if x + w + 1 > width:
            x, y = 1, y + shelf + 2
            shelf = 0
        regions.append((name, x, y, w, h, draw))
        x += w + 2
        shelf = max(shelf, h)
    return regions, width, _pot(y + shelf + 1)


def skeleton_files(name, parts, bones, slots, skin, animations, width=256):
    regions, pw, ph = pack(parts, width)

    def page(ctx, w, h):
        for rname, x, y, rw, rh, draw in regions:
            ctx.save()
            ctx.translate(x, y)
            ctx.rectangle(0, 0, rw, rh)
            ctx.clip()
            draw(ctx, rw, rh)
            ctx.restore()

    atlas = skelgen.drawn_atlas_text(name + ".png", pw, ph, [(r[0], r[1], r[2], r[3], r[4]) for r in regions])
    doc = skelgen.drawn_skeleton_json(bones, slots, skin, animations)

    def writer(text):
        def w(path):
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        return w
    return [kit.Image(name + ".png", pw, ph, page),
            kit.File(name + ".json", "skeleton", writer(doc)),
            kit.File(name + ".atlas", "skeleton-atlas", writer(atlas))]
