"""Fonts the game names, installed from free fonts of Debian packages under
the names the game asks for (CJK text falls back to WenQuanYi Micro Hei in
the text renderer):

  SecOrigBB.ttf          numbers and titles: Comfortaa Bold (fonts-comfortaa)
  CCBackBeatRegular.ttf  buttons and body:   DejaVu Sans Bold (fonts-dejavu-core)
  SecretOriginsBB.fnt    bitmap numbers (+ SecretOriginsBB.png): Comfortaa Bold, 32 px
"""
import os
import shutil
import subprocess

import kit

FAMILY = "fonts"

FONTS = [
    ("SecOrigBB.ttf", "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"),
    ("CCBackBeatRegular.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"),
]
BITMAP = ("SecretOriginsBB", "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", 32,
          "0123456789+-x:/%., ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!?")


def _copy(src):
    def write(path):
        shutil.copyfile(src, path)
    return write


def _bitmap(path):
    base = path[:-4]
    name, font, size, chars = BITMAP
    subprocess.run([kit.TOOLS["fntgen"], "--font", font, "--size", str(size), "--chars", chars,
                    "-o", base], check=True, stdout=subprocess.DEVNULL)


def build(db):
    out = [kit.File(n, "font", _copy(src), "%d bytes" % os.path.getsize(src)) for n, src in FONTS]
    out.append(kit.File(BITMAP[0] + ".fnt", "bitmap-font", _bitmap))
    # fntgen writes the page beside the description; record it too.
    out.append(kit.File(BITMAP[0] + ".png", "bitmap-font-page", lambda p: None))
    return out
