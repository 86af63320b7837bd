"""The loading screen: the picture "loadingTavi.png" (960 x 640, the design
frame), the progress bar "progress_bar.png" on "progress_bg.png", the tips
"conneting.png" and "loadingTXT.png", and "loadingMC.png" (the little hen
that runs while something loads), in the sheet "loading". The sheet's
texture is also written as "loading.pvr.ccz" (PVR, RGBA 8888, in a CCZ
wrapper), the name the loading scene loads it under."""
import math
import os
import struct
import zlib

import cairo

import kit
import palette as P
from palette import darker, lighter, mix
from paint import (ball, circle, colour, ellipse, fill_stroke, pill, poly, rounded_rect,
                   shadow_ellipse, text)
from _nature import iso_blob, oak, pine, tuft
from _animals import animal
from _produce import plant
import buildings as B

FAMILY = "loading screen"
USES_DATABASE = True
USES_FAMILIES = ["buildings"]
SHEET = "loading"
# GL ES 2 without the NPOT extension reads PVR textures only in power-of-two sizes.
POT_SHEETS = {"loading"}


def hills(ctx, w, h, y, amp, tones, seed):
    ctx.new_path()
    ctx.move_to(0, h)
    for x in range(0, w + 41, 40):
        ctx.line_to(x, y + math.sin(x / 140.0 + seed) * amp + math.sin(x / 53.0 + seed * 2) * amp * 0.3)
    ctx.line_to(w, h)
    ctx.close_path()
    colour(ctx, tones)
    ctx.fill()


def cloud(ctx, x, y, s):
    for dx, dy, r in ((-0.5, 0.1, 0.35), (0, -0.15, 0.5), (0.5, 0.1, 0.38), (0.1, 0.2, 0.4)):
        circle(ctx, x + dx * s, y + dy * s, r * s)
        colour(ctx, "#FFFFFF")
        ctx.fill()


def picture(db):
    rows = {r["name"]: r for r in db.rows("Building")}

    def place(ctx, name, x, y, k=1.0):
        row = rows.get(name)
        if not row:
            return
        img = B.building_image(row)
        surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, img.w, img.h)
        img.draw(cairo.Context(surf), img.w, img.h)
        ctx.save(); ctx.translate(x - img.w * k / 2, y - img.h * k); ctx.scale(k, k)
        ctx.set_source_surface(surf, 0, 0); ctx.paint(); ctx.restore()

    def draw(ctx, w, h):
        colour(ctx, P.SKY[0]); ctx.paint()
        circle(ctx, 820, 110, 48); colour(ctx, "#FFF59D"); ctx.fill()
        circle(ctx, 820, 110, 62); colour(ctx, "#FFF59D", 0.3); ctx.fill()
        for x, y, s in ((140, 110, 60), (430, 70, 44), (640, 150, 52)):
            cloud(ctx, x, y, s)
        hills(ctx, w, h, 330, 26, mix(P.GRASS[0], P.SKY[0], 0.45), 1)
        hills(ctx, w, h, 380, 20, P.GRASS[1], 3)
        hills(ctx, w, h, 430, 14, P.GRASS[0], 5)
        for x in (60, 110, 880, 920):
            pine(ctx, x, 420 + (x % 3) * 6, 90)
        place(ctx, "farmhouse", 300, 470, 1.1)
        place(ctx, "seed barn", 620, 455, 1.0)
        place(ctx, "windmill", 800, 440, 0.9)
        oak(ctx, 470, 440, 110, fruit=P.TOMATO)
        # a field of ripe wheat in front
        for row in range(4):
            for col in range(16):
                x = 90 + col * 52 + (row % 2) * 26
                y = 520 + row * 28
                plant(ctx, x, y, 5, "wheat" if (col + row) % 5 else "pumpkin")
        animal(ctx, 520, 560, 60, "chicken")
        animal(ctx, 580, 585, 50, "chick")
        animal(ctx, 700, 575, 90, "cow")
        # the title
        rounded_rect(ctx, 250, 190, 460, 110, 26)
        colour(ctx, (0, 0, 0, 0.18)); ctx.fill()
        rounded_rect(ctx, 246, 182, 460, 110, 26)
        fill_stroke(ctx, P.UI_CREAM, P.UI_BROWN, 5)
        text(ctx, "TillKeep", 476, 242, 56, fill=P.GO_GREEN[0], outline=darker(P.GO_GREEN[2], 0.3),
             face="Comfortaa", outline_width=6)
        text(ctx, "FARM", 476, 280, 30, fill=P.WHEAT[0], outline=P.UI_BROWN, face="Comfortaa",
             outline_width=5)
    return draw


def progress_bg(ctx, w, h):
    pill(ctx, 1, 1, w - 2, h - 2)
    fill_stroke(ctx, P.UI_CREAM, P.UI_BROWN, 3)
    pill(ctx, 5, 5, w - 10, h - 10)
    colour(ctx, darker(P.UI_CREAM_DARK, 0.1)); ctx.fill()


def progress_bar(ctx, w, h):
    pill(ctx, 0.5, 0.5, w - 1, h - 1)
    fill_stroke(ctx, P.GO_GREEN[0], P.GO_GREEN[2], 1.5)
    pill(ctx, 4, 2, w - 8, (h - 2) * 0.42)
    colour(ctx, P.GO_GREEN[1], 0.85); ctx.fill()


def label(s):
    def draw(ctx, w, h):
        text(ctx, s, w / 2, h * 0.72, h * 0.62, fill="#FFFFFF", outline=P.UI_TEXT, face="Comfortaa",
             outline_width=4)
    return draw


def hen(ctx, w, h):
    animal(ctx, w / 2 + 6, h - 8, w * 0.8, "chicken")


def build(db):
    return [
        kit.Image("loadingTavi.png", 960, 640, picture(db), SHEET),
        kit.Image("progress_bg.png", 480, 34, progress_bg, SHEET),
        kit.Image("progress_bar.png", 470, 24, progress_bar, SHEET),
        kit.Image("conneting.png", 240, 36, label("Connecting..."), SHEET),
        kit.Image("loadingTXT.png", 200, 36, label("Loading..."), SHEET),
        kit.Image("loadingMC.png", 80, 80, hen, SHEET),
    ]


def after_pack(sheet, res):
    """Also writes the sheet texture as loading.pvr.ccz."""
    surf = cairo.ImageSurface.create_from_png(os.path.join(res, sheet + ".png"))
    w, h, stride = surf.get_width(), surf.get_height(), surf.get_stride()
    data = bytes(surf.get_data())
    px = bytearray(w * h * 4)
    for y in range(h):
        row = data[y * stride:y * stride + w * 4]
        # Cairo stores premultiplied BGRA (little endian); PVR here is RGBA.
        px[y * w * 4 + 0:(y + 1) * w * 4:4] = row[2::4]
        px[y * w * 4 + 1:(y + 1) * w * 4:4] = row[1::4]
        px[y * w * 4 + 2:(y + 1) * w * 4:4] = row[0::4]
        px[y * w * 4 + 3:(y + 1) * w * 4:4] = row[3::4]
    # Straight alpha, as the PNG sheets: undo Cairo's premultiplication where
    # a pixel is partly transparent.
    import re
    alpha = bytes(px[3::4])
    mask = alpha.translate(bytes([0] + [1] * 254 + [0]))
    for m in re.finditer(b"\x01", mask):
        i = m.start() * 4
        a = px[i + 3]
        for c in range(3):
            px[i + c] = min(255, (px[i + c] * 255 + a // 2) // a)
    words = [52, h, w, 0, 0x12, len(px), 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000, 0x21525650, 1]
    pvr = struct.pack("<13I", *words) + bytes(px)
    ccz = b"CCZ!" + struct.pack(">HHII", 0, 2, 0, len(pvr)) + zlib.compress(pvr, 9)
    name = sheet + ".pvr.ccz"
    with open(os.path.join(res, name), "wb") as f:
        f.write(ccz)
    return [(name, "sheet-texture", "%dx%d" % (w, h))]
