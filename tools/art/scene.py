"""Pages of the gallery: which frames go on which contact sheet, and the
composed farm scene."""
import os
import re

import cairo

import palette as P
from paint import colour, text

CROP_RE = re.compile(r"^(.+)_([0-5])\.png$")


def crops_page(frames, out, blit):
    land = frames.get("CropLand_1_SW.png")
    seeds = sorted({m.group(1) for n in frames.names() for m in [CROP_RE.match(n)]
                    if m and frames.index[n] == "Crops.plist"})
    if not land or not seeds:
        return None
    cw, ch = 150, 140
    W, H = 180 + 6 * cw, 60 + len(seeds) * ch
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, W, H)
    ctx = cairo.Context(surf)
    colour(ctx, P.GRASS[0]); ctx.paint()
    text(ctx, "Crops at each look (0 planted ... 5 ripe)", 14, 34, 22, fill="#FFFFFF",
         outline=P.GRASS[2], align="left")
    for r, s in enumerate(seeds):
        y = 60 + r * ch
        text(ctx, s, 12, y + ch / 2, 16, fill="#FFFFFF", outline=P.GRASS[2], align="left")
        for n in range(6):
            x = 170 + n * cw
            base_y = y + ch - 12
            blit(ctx, land, x, base_y - land.get_height())
            look = frames.get("%s_%d.png" % (s, n))
            if look is not None:
                blit(ctx, look, x, base_y - look.get_height())
    p = os.path.join(out, "crops.png")
    surf.write_to_png(p)
    return p


def all_pages(frames, out, contact, blit):
    written = []
    p = crops_page(frames, out, blit)
    if p:
        written.append(p)
    groups = {
        "icons.png": ("Item icons", lambda n, s: re.match(r"^\d+\.png$", n)),
        "buildings.png": ("Buildings, workshops, obstacles and decorations",
                          lambda n, s: s == "buildings.plist"),
        "interface.png": ("Interface: HUD, tap menu, dialogs and buttons",
                          lambda n, s: s in ("ui.plist", "hud.plist", "clicktips.plist", "loading.plist")),
        "scenery.png": ("Scenery (newbg)", lambda n, s: s == "newbg.plist"),
    }
    for fn, (title, pick) in groups.items():
        names = [n for n in frames.names() if pick(n, frames.index[n])]
        if names:
            written.append(contact(frames, names, os.path.join(out, fn), title,
                                   cell={"icons.png": 80, "buildings.png": 150, "interface.png": 110, "scenery.png": 120}[fn]))
    try:
        import farmscene
        written += farmscene.compose(frames, out, blit)
    except ImportError:
        pass
    return written
