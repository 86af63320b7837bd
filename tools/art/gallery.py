#!/usr/bin/env python3
"""The art gallery: contact sheets of what the game will show, cut from the
packed sheets exactly as the frame index finds them.

    gallery.py [--resources Resources] [--out build/gallery]

Writes icons.png (every item icon), buildings.png (every building, workshop,
obstacle and decoration look), crops.png (every seed at looks 0-5 on its
plot), interface.png (HUD, tap menu, dialogs, buttons), scenery.png, a
composed farm scene at the default, minimum and a close zoom
(farm_zoom_default.png, farm_zoom_min.png, farm_zoom_max.png) and a storage
dialog over it (dialog.png).
"""
import argparse
import math
import os
import plistlib
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path[:0] = [os.path.join(ROOT, "art"), os.path.join(ROOT, "art", "families")]

import cairo  # noqa: E402
import palette as P  # noqa: E402
from paint import text, rounded_rect, colour  # noqa: E402

NUM = re.compile(r"-?\d+(?:\.\d+)?")


class Frames:
    def __init__(self, res):
        self.res = res
        with open(os.path.join(res, "all_image_frames.plist"), "rb") as f:
            self.index = plistlib.load(f)
        self.sheets = {}
        self.cache = {}

    def names(self):
        return sorted(self.index)

    def get(self, name):
        """The frame as an ARGB surface of its original (untrimmed) size."""
        if name in self.cache:
            return self.cache[name]
        sheet = self.index.get(name)
        if sheet is None:
            p = os.path.join(self.res, name)
            surf = cairo.ImageSurface.create_from_png(p) if os.path.exists(p) else None
            self.cache[name] = surf
            return surf
        if sheet not in self.sheets:
            with open(os.path.join(self.res, sheet), "rb") as f:
                pl = plistlib.load(f)
            tex = cairo.ImageSurface.create_from_png(
                os.path.join(self.res, pl["metadata"]["textureFileName"]))
            self.sheets[sheet] = (pl["frames"], tex)
        frames, tex = self.sheets[sheet]
        fr = frames[name]
        x, y, w, h = [float(v) for v in NUM.findall(fr["frame"])]
        ox, oy = [float(v) for v in NUM.findall(fr["offset"])]
        sw, sh = [int(float(v)) for v in NUM.findall(fr["sourceSize"])]
        surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, sw, sh)
        ctx = cairo.Context(surf)
        if fr.get("rotated"):
            raise SystemExit("gallery: rotated frames are not drawn")
        px = (sw - w) / 2.0 + ox
        py = (sh - h) / 2.0 - oy
        ctx.set_source_surface(tex, px - x, py - y)
        ctx.rectangle(px, py, w, h)
        ctx.fill()
        self.cache[name] = surf
        return surf


def blit(ctx, surf, x, y, scale=1.0, flip=False):
    if surf is None:
        return
    ctx.save()
    ctx.translate(x, y)
    if flip:
        ctx.translate(surf.get_width() * scale, 0)
        ctx.scale(-scale, scale)
    else:
        ctx.scale(scale, scale)
    ctx.set_source_surface(surf, 0, 0)
    ctx.paint()
    ctx.restore()


def contact(frames, names, path, title, cell=None, cols=None, label=True, bg=P.UI_CREAM):
    surfs = [(n, frames.get(n)) for n in names]
    surfs = [(n, s) for n, s in surfs if s is not None]
    cw = cell or max(max(s.get_width() for _, s in surfs), 64) + 16
    ch = (cell or max(max(s.get_height() for _, s in surfs), 64)) + (30 if label else 12)
    cols = cols or max(1, min(len(surfs), int(1600 // cw)))
    rows = (len(surfs) + cols - 1) // cols
    W, H = cols * cw + 20, rows * ch + 60
    out = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(W), int(H))
    ctx = cairo.Context(out)
    colour(ctx, bg); ctx.paint()
    text(ctx, title, 14, 34, 22, fill=P.UI_TEXT, align="left")
    for i, (n, s) in enumerate(surfs):
        cx, cy = 10 + (i % cols) * cw, 50 + (i // cols) * ch
        sc = min(1.0, (cw - 8) / s.get_width(), (ch - (30 if label else 12)) / s.get_height())
        w, h = s.get_width() * sc, s.get_height() * sc
        blit(ctx, s, cx + (cw - w) / 2, cy + (ch - (26 if label else 8) - h), sc)
        if label:
            short = n[:-4] if n.endswith(".png") else n
            text(ctx, short[:22], cx + cw / 2, cy + ch - 10, 10, fill=P.UI_TEXT, bold=False)
    out.write_to_png(path)
    return path


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--resources", default=os.path.join(ROOT, "Resources"))
    ap.add_argument("--work")
    ap.add_argument("--out", default=os.path.join(ROOT, "build", "gallery"))
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    frames = Frames(args.resources)
    import scene
    written = scene.all_pages(frames, args.out, contact, blit)
    for p in written:
        print(os.path.abspath(p))


if __name__ == "__main__":
    main()
