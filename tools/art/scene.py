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
    import farmscene
    written += farmscene.compose(frames, out, blit)
    p = dialog_page(frames, out, blit)
    if p:
        written.append(p)
    return written


def nine(ctx, surf, x, y, w, h, inset=16):
    """Draws a frame stretched as a nine-slice sprite with the given inset."""
    sw, sh = surf.get_width(), surf.get_height()
    xs = [(0, inset, x, inset), (inset, sw - 2 * inset, x + inset, w - 2 * inset), (sw - inset, inset, x + w - inset, inset)]
    ys = [(0, inset, y, inset), (inset, sh - 2 * inset, y + inset, h - 2 * inset), (sh - inset, inset, y + h - inset, inset)]
    for sx, sww, dx, dw in xs:
        for sy, shh, dy, dh in ys:
            ctx.save()
            ctx.rectangle(dx, dy, dw, dh)
            ctx.clip()
            ctx.translate(dx, dy)
            ctx.scale(dw / float(sww), dh / float(shh))
            ctx.set_source_surface(surf, -sx, -sy)
            ctx.get_source().set_filter(cairo.FILTER_GOOD)
            ctx.paint()
            ctx.restore()


def dialog_page(frames, out, blit):
    """A storage dialog as a player would see it: a stretched frame, tabs,
    item cells with count badges, buttons with their labels."""
    W, H = 960, 640
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, W, H)
    ctx = cairo.Context(surf)
    bg = os.path.join(out, "farm_zoom_default.png")
    if os.path.exists(bg):
        ctx.set_source_surface(cairo.ImageSurface.create_from_png(bg), 0, 0); ctx.paint()
    ctx.set_source_rgba(0, 0, 0, 0.45); ctx.paint()
    tabs = [("DlgTabBtnSelected.png", "Crops"), ("DlgTabBtnUnselected.png", "Goods"), ("DlgTabBtnUnselected.png", "Tools")]
    for i, (f, label) in enumerate(tabs):
        s = frames.get(f)
        if s is not None:
            nine(ctx, s, 170 + i * 150, 92, 140, 52, 12)
            text(ctx, label, 240 + i * 150, 128, 20, fill=P.UI_TEXT, bold=True, face="Comfortaa")
    panel = frames.get("DlgTip.png")
    if panel is None:
        return None
    nine(ctx, panel, 140, 130, 680, 420, 16)
    text(ctx, "Storage", 480, 176, 28, fill=P.UI_TEXT, face="Comfortaa")
    ids = ["100003", "100004", "100007", "100006", "100011", "330002", "330001", "320001", "321001", "335001"]
    cell = frames.get("rotatecellbg.png")
    badge = frames.get("numBg.png")
    for i, iid in enumerate(ids):
        cx, cy = 190 + (i % 5) * 118, 200 + (i // 5) * 130
        if cell is not None:
            nine(ctx, cell, cx, cy, 100, 110, 14)
        icon = frames.get(iid + ".png")
        if icon is not None:
            blit(ctx, icon, cx + 18, cy + 12)
        if badge is not None:
            blit(ctx, badge, cx + 54, cy + 78)
            text(ctx, str(3 + i * 7 % 40), cx + 74, cy + 97, 15, fill=P.UI_TEXT, face="Comfortaa")
    for f, label, x in (("greenNormalBtn.png", "Upgrade", 300), ("grayNormalBtn.png", "Sell", 520)):
        s = frames.get(f)
        if s is not None:
            nine(ctx, s, x, 470, 150, 56, 24)
            text(ctx, label, x + 75, 506, 22, fill="#FFFFFF", outline="#3E2723", face="Comfortaa")
    close = frames.get("server_error.png")
    p = os.path.join(out, "dialog.png")
    surf.write_to_png(p)
    return p
