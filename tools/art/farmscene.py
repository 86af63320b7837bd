"""A composed farm scene for the gallery: grass, scenery, crop plots at every
look, buildings, workshops, pastures, decorations, obstacles and animals,
placed on the 64 x 32 grid in depth order and shown in the 960 x 640 design
frame at the default zoom (1.0), the minimum zoom (0.5) and a close-up (1.5)."""
import os

import cairo

import palette as P

W, H = 960, 640


def cell(x, y):
    """Screen point (y down) of the top corner of cell (x, y)."""
    return ((x - y) * 32.0, (x + y) * 16.0)


def compose(frames, out, blit):
    items = []   # (depth, draw)

    def building(name, x, y, w, h):
        f = frames.get(name)
        if f is None:
            return
        tx, ty = cell(x, y)
        px = tx - h * 32.0
        py = ty + (w + h) * 16.0 - f.get_height()
        items.append(((x + w - 1) + (y + h - 1), px, py, f))

    def plot(x, y, seed, look):
        land = frames.get("CropLand_1_SW.png")
        tx, ty = cell(x, y)
        items.append((x + y + 1 - 0.01, tx - 64, ty, land))
        f = frames.get("%s_%d.png" % (seed, look))
        if f is not None:
            items.append((x + y + 1, tx - 64, ty + 70 - f.get_height(), f))

    def sprite(name, x, y, dx=0, dy=0):
        f = frames.get(name)
        if f is None:
            return
        tx, ty = cell(x, y)
        items.append((x + y, tx - f.get_width() / 2 + dx, ty + 16 - f.get_height() + dy, f))

    # crop field: 4 x 3 plots of 2 x 2 cells, every look
    seeds = ["wheat", "corn", "carrot", "pumpkin", "strawberry", "sunflower", "tomato", "cotton",
             "lavender", "sugarcane", "chili", "potato"]
    for i, s in enumerate(seeds):
        plot(2 + (i % 4) * 2, 2 + (i // 4) * 2, s, [5, 4, 3, 5, 5, 2, 5, 4, 5, 3, 1, 0][i])
    building("farmhouse_1_SW.png", -6, -2, 4, 4)
    building("seed barn_1_SW.png", -6, 4, 4, 4)
    building("bakery_1_SW.png", 11, 1, 3, 3)
    building("dairy_1_SW.png", 11, 5, 3, 3)
    building("feed mill_1_SW.png", 5, -4, 3, 3)
    building("windmill_1_SW.png", 0, -7, 4, 4)
    building("chicken coop_1_SW.png", 2, 9, 4, 4)
    building("cow pasture_1_SW.png", 7, 9, 4, 4)
    building("apple tree_1_SW.png", 15, 5, 2, 2)
    building("orange tree_1_SW.png", 15, 8, 2, 2)
    building("fountain_1_SW.png", -2, 9, 3, 3)
    for k in range(6):
        building("red fence_1_SW.png", 10 - k, 0, 1, 1) if False else None
    building("flower bed_1_SW.png", -2, 3, 1, 1)
    building("hay bale_1_SW.png", -1, 3, 1, 1)
    building("garden gnome_1_SW.png", 10, 4, 1, 1)
    building("BigNormalTree_1_SW.png", 14, -3, 2, 2)
    building("boulder_1_SW.png", 16, 1, 2, 2)
    building("SmallNormalTree_1_SW.png", 17, 11, 1, 1)
    building("weeds_1_SW.png", 13, 12, 1, 1)
    building("mailbox_1_SW.png", -3, -4, 3, 3)
    sprite("BigPinTree_1_SW.png", -9, 10)
    sprite("SmallNormalTree_1_SW.png", 18, -2)
    sprite("BigNormalTree_1_SW.png", -10, -6)
    sprite("newflower1.png", 8, 15)
    sprite("newgrass2.png", 1, 15)
    sprite("pond1.png", 13, 15)
    for name, x, y in (("10002.png", 3, 11), ("10002.png", 4, 12), ("10001.png", 8, 11), ("10001.png", 9, 12)):
        sprite(name, x + 0.6, y + 0.6)
    items.sort(key=lambda it: (it[0], it[2]))
    grass = frames.get("newgrass.png")
    written = []
    for zoom, fname in ((1.0, "farm_zoom_default.png"), (0.5, "farm_zoom_min.png"), (1.5, "farm_zoom_max.png")):
        surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, W, H)
        ctx = cairo.Context(surf)
        if grass is not None:
            pat = cairo.SurfacePattern(grass)
            pat.set_extend(cairo.EXTEND_REPEAT)
            m = cairo.Matrix()
            m.scale(1 / zoom, 1 / zoom)
            pat.set_matrix(cairo.Matrix(xx=1 / zoom, yy=1 / zoom))
            ctx.set_source(pat)
            ctx.paint()
        cx, cy = cell(6, 5)
        ctx.save()
        ctx.translate(W / 2, H / 2 - 40 * zoom)
        ctx.scale(zoom, zoom)
        ctx.translate(-cx, -cy)
        for _, px, py, f in items:
            ctx.set_source_surface(f, px, py)
            ctx.get_source().set_filter(cairo.FILTER_GOOD)
            ctx.paint()
        ctx.restore()
        hud(frames, ctx)
        p = os.path.join(out, fname)
        surf.write_to_png(p)
        written.append(p)
    return written


def hud(frames, ctx):
    """The HUD over the scene as a player sees it."""
    def put(name, x, y, k=1.0):
        f = frames.get(name)
        if f is None:
            return
        ctx.save(); ctx.translate(x, y); ctx.scale(k, k)
        ctx.set_source_surface(f, 0, 0); ctx.paint(); ctx.restore()
    from paint import text
    x = 12
    put("hudPlateLevel.png", x, 6)
    text(ctx, "12", x + 28, 42, 18, fill="#FFFFFF", outline=P.UI_TEXT, face="Comfortaa")
    put("hudExpBarBg.png", x + 56, 22)
    put("hudExpBar.png", x + 60, 26)
    for i, (icon, value) in enumerate((("100021.png", "1,250"), ("100020.png", "36"), ("100034.png", "8/10"))):
        bx = 330 + i * 180
        plate = frames.get("hudPlate.png")
        if plate is not None:
            ctx.save(); ctx.translate(bx, 14); ctx.scale(130 / 48.0, 1.0)
            ctx.set_source_surface(plate, 0, 0); ctx.paint(); ctx.restore()
        put(icon, bx - 14, 6, 0.7)
        text(ctx, value, bx + 70, 37, 18, fill="#FFFFFF", outline=P.UI_TEXT, face="Comfortaa")
        put("hudPlus.png", bx + 112, 16)
    for i, n in enumerate(("hudBtnShop.png", "hudBtnStorage.png", "hudBtnFriends.png", "hudBtnSettings.png")):
        put(n, W - 84, H - 90 - i * 80, 1.0)
