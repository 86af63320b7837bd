#!/usr/bin/env python3
"""Makes the test images, bitmap font and particle effect of the game helper
tests (flights, sprite helpers, portraits).

    tools/helperfixtures/make_helper_fixtures.py

Writes into tests/data/helpers/ (deterministic; run again after a change):

  icons            100020.png ... 100041.png and the reward item icons used by
                   the tests (a coloured square with a dark border, 40 x 40),
                   eastereF1.png ... eastereF5.png, DownArrow.png
  portrait parts   td_i_picBg.png (90 x 90), defaultUserImg.png (80 x 80),
                   td_i_picM.png (90 x 90), sendThankLetter.png (24 x 20)
  SecretOriginsBB  a bitmap font (.fnt text format and its page .png) with
                   blocky glyphs for "+-0123456789": every glyph 12 x 20, the
                   advance 14
  explosion.plist  a short burst (duration 0.3 s, lifespan 0.5 s) with its
                   texture explosion.png

The TTF face "SecOrigBB.ttf" is not written: the text renderer falls back to
DejaVu Sans for a face it cannot find.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "particles"))
from make_particles import colours, plist, png, soft_dot, write  # noqa: E402

OUT = os.path.join(ROOT, "tests", "data", "helpers")

ICONS = {
    "100003": (230, 200, 60), "100020": (80, 200, 120), "100021": (250, 210, 40),
    "100022": (90, 150, 250), "100026": (200, 120, 220), "100029": (160, 110, 60),
    "100034": (250, 120, 40), "100036": (40, 200, 200), "100037": (250, 90, 150),
    "100039": (220, 30, 30), "100040": (240, 240, 240), "110001": (140, 140, 150),
    "230001": (120, 90, 60), "320001": (210, 160, 90),
}


def square(w, h, rgb, border=3):
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            edge = x < border or y < border or x >= w - border or y >= h - border
            r, g, b = (rgb[0] // 3, rgb[1] // 3, rgb[2] // 3) if edge else rgb
            row += [r, g, b, 255]
        rows.append(row)
    return png(w, h, rows)


def arrow(w=30, h=40):
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            inside = (y < h // 2 and w // 3 <= x < w - w // 3) or \
                     (y >= h // 2 and abs(x - w / 2 + 0.5) <= (h - 1 - y) * w / h)
            row += [255, 220, 0, 255] if inside else [0, 0, 0, 0]
        rows.append(row)
    return png(w, h, rows)


# Glyph shapes of the bitmap font on a 3 x 5 grid, drawn 4 x 4 pixels a cell.
GLYPHS = {
    "0": ["###", "#.#", "#.#", "#.#", "###"], "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"], "3": ["###", "..#", "###", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"], "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"], "7": ["###", "..#", "..#", "..#", "..#"],
    "8": ["###", "#.#", "###", "#.#", "###"], "9": ["###", "#.#", "###", "..#", "###"],
    "+": ["...", ".#.", "###", ".#.", "..."], "-": ["...", "...", "###", "...", "..."],
}
CELL = 4
GW, GH = 3 * CELL, 5 * CELL


def bitmap_font():
    chars = sorted(GLYPHS)
    page_w, page_h = 128, 64
    pixels = [[0, 0, 0, 0] * page_w for _ in range(page_h)]
    lines = ['info face="SecretOriginsBB" size=20 bold=0 italic=0 charset="" unicode=1 '
             'stretchH=100 smooth=0 aa=1 padding=0,0,0,0 spacing=1,1',
             'common lineHeight=22 base=20 scaleW=%d scaleH=%d pages=1 packed=0' % (page_w, page_h),
             'page id=0 file="SecretOriginsBB.png"', 'chars count=%d' % len(chars)]
    per_row = page_w // (GW + 2)
    for i, ch in enumerate(chars):
        ox, oy = (i % per_row) * (GW + 2), (i // per_row) * (GH + 2)
        for gy, line in enumerate(GLYPHS[ch]):
            for gx, cell in enumerate(line):
                if cell != "#":
                    continue
                for y in range(oy + gy * CELL, oy + (gy + 1) * CELL):
                    for x in range(ox + gx * CELL, ox + (gx + 1) * CELL):
                        pixels[y][4 * x:4 * x + 4] = [255, 255, 255, 255]
        lines.append("char id=%d x=%d y=%d width=%d height=%d xoffset=0 yoffset=0 xadvance=%d "
                     "page=0 chnl=15" % (ord(ch), ox, oy, GW, GH, GW + 2))
    return "\n".join(lines) + "\n", png(page_w, page_h, pixels)


def explosion():
    return ([("maxParticles", 40), ("angle", 90.0), ("angleVariance", 360.0),
             ("duration", 0.3), ("blendFuncSource", 770), ("blendFuncDestination", 1)] +
            colours("startColor", 1.0, 0.9, 0.3, 1.0) +
            colours("startColorVariance", 0.0, 0.1, 0.1, 0.0) +
            colours("finishColor", 1.0, 0.3, 0.0, 0.0) +
            colours("finishColorVariance", 0.0, 0.0, 0.0, 0.0) +
            [("startParticleSize", 24.0), ("startParticleSizeVariance", 6.0),
             ("finishParticleSize", 4.0), ("finishParticleSizeVariance", 0.0),
             ("sourcePositionx", 0.0), ("sourcePositiony", 0.0),
             ("sourcePositionVariancex", 4.0), ("sourcePositionVariancey", 4.0),
             ("emitterType", 0), ("gravityx", 0.0), ("gravityy", -60.0),
             ("speed", 120.0), ("speedVariance", 30.0),
             ("radialAcceleration", 0.0), ("radialAccelVariance", 0.0),
             ("tangentialAcceleration", 0.0), ("tangentialAccelVariance", 0.0),
             ("particleLifespan", 0.5), ("particleLifespanVariance", 0.0),
             ("textureFileName", "explosion.png")])


def main():
    for name, rgb in ICONS.items():
        write(os.path.join(OUT, name + ".png"), square(40, 40, rgb))
    for n in range(1, 6):
        write(os.path.join(OUT, "eastereF%d.png" % n), square(32, 40, (240, 200 - 30 * n, 90 + 30 * n)))
    write(os.path.join(OUT, "DownArrow.png"), arrow())
    write(os.path.join(OUT, "td_i_picBg.png"), square(90, 90, (150, 100, 50), border=6))
    write(os.path.join(OUT, "defaultUserImg.png"), square(80, 80, (220, 200, 170), border=1))
    write(os.path.join(OUT, "td_i_picM.png"), square(90, 90, (60, 40, 20), border=4))
    write(os.path.join(OUT, "sendThankLetter.png"), square(24, 20, (250, 250, 200), border=2))
    fnt, page = bitmap_font()
    write(os.path.join(OUT, "SecretOriginsBB.fnt"), fnt)
    write(os.path.join(OUT, "SecretOriginsBB.png"), page)
    write(os.path.join(OUT, "explosion.png"), soft_dot(16))
    write(os.path.join(OUT, "explosion.plist"), plist(explosion()))


if __name__ == "__main__":
    main()
