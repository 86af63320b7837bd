#!/usr/bin/env python3
"""Makes the UI framework's test images, sheets and frame index.

    tools/uifixtures/make_ui_fixtures.py

Writes into tests/data/ui/ (deterministic; run again after a change here):

  all_image_frames.plist   the frame index: image name -> sheet property list
  ui_sheet_a.plist/.png    "sheet_red.png", "sheet_green.png", "dlg_panel.png",
                           "dlg_button.png"
  ui_sheet_b.plist/.png    "sheet_blue.png" (the index also sends
                           "listed_loose.png" here, which the sheet lacks)
  loose images             empty.png, loose.png, listed_loose.png,
                           Circle_1.png, petlandTopImg.png,
                           petlandBottomImg.png, progress_bar.png,
                           progress_bg.png, sendThankLetter.png

The index also holds a malformed entry ("bad_value.png" -> an integer) and
"missing_in_sheet.png" -> ui_sheet_b.plist with no such frame and no file.
The UI tests' layouts (.ccbi) beside them are written from
tools/layout/test_layouts/ with
    tools/layout/ccbwriter.py make tools/layout/test_layouts tests/data/ui
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "sheetpack"))
from make_fixtures import write_png, canvas, fill, PLIST_HEAD, PLIST_TAIL, write  # noqa: E402

OUT = os.path.join(ROOT, "tests", "data", "ui")


def solid(w, h, colour):
    return canvas(w, h, colour)


def framed(w, h, border, inner, edge=4):
    px = canvas(w, h, border)
    fill(px, edge, edge, w - 2 * edge, h - 2 * edge, inner)
    return px


def disc(size, colour):
    px = canvas(size, size)
    c = (size - 1) / 2.0
    r = size / 2.0 - 0.5
    for y in range(size):
        for x in range(size):
            if math.hypot(x - c, y - c) <= r:
                px[y][x] = colour
    return px


def blit(dst, src, x, y):
    for yy, row in enumerate(src):
        for xx, p in enumerate(row):
            dst[y + yy][x + xx] = p


def sheet(name, frames, width, height):
    """frames: list of (frame name, pixels); packed left to right, 2 px apart."""
    px = canvas(width, height)
    entries = []
    x = 0
    for fname, src in frames:
        h = len(src)
        w = len(src[0])
        blit(px, src, x, 0)
        entries.append("""    <key>%s</key>
    <dict>
      <key>frame</key><string>{{%d,%d},{%d,%d}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceColorRect</key><string>{{0,0},{%d,%d}}</string>
      <key>sourceSize</key><string>{%d,%d}</string>
    </dict>
""" % (fname, x, 0, w, h, w, h, w, h))
        x += w + 2
    write_png(os.path.join(OUT, name + ".png"), width, height, px)
    write(os.path.join(OUT, name + ".plist"), PLIST_HEAD + """<dict>
  <key>frames</key>
  <dict>
""" + "".join(entries) + """  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>%s.png</string>
    <key>size</key><string>{%d,%d}</string>
  </dict>
</dict>
""" % (name, width, height) + PLIST_TAIL)


def index(entries):
    body = "".join("  <key>%s</key>%s\n" % (k, v) for k, v in entries)
    write(os.path.join(OUT, "all_image_frames.plist"),
          PLIST_HEAD + "<dict>\n" + body + "</dict>\n" + PLIST_TAIL)


def png(name, px):
    write_png(os.path.join(OUT, name), len(px[0]), len(px), px)


def main():
    os.makedirs(OUT, exist_ok=True)
    sheet("ui_sheet_a", [
        ("sheet_red.png", solid(8, 8, (255, 0, 0, 255))),
        ("sheet_green.png", solid(8, 8, (0, 255, 0, 255))),
        ("dlg_panel.png", framed(48, 48, (90, 60, 30, 255), (240, 220, 170, 255), 6)),
        ("dlg_button.png", framed(40, 24, (30, 90, 30, 255), (90, 190, 80, 255), 3)),
    ], 128, 48)
    sheet("ui_sheet_b", [
        ("sheet_blue.png", solid(8, 8, (0, 0, 255, 255))),
    ], 16, 8)
    index([
        ("sheet_red.png", "<string>ui_sheet_a.plist</string>"),
        ("sheet_green.png", "<string>ui_sheet_a.plist</string>"),
        ("dlg_panel.png", "<string>ui_sheet_a.plist</string>"),
        ("dlg_button.png", "<string>ui_sheet_a.plist</string>"),
        ("sheet_blue.png", "<string>ui_sheet_b.plist</string>"),
        ("listed_loose.png", "<string>ui_sheet_b.plist</string>"),
        ("missing_in_sheet.png", "<string>ui_sheet_b.plist</string>"),
        ("bad_value.png", "<integer>3</integer>"),
    ])
    png("empty.png", solid(4, 4, (255, 0, 255, 255)))
    png("loose.png", solid(6, 6, (255, 255, 0, 255)))
    png("listed_loose.png", solid(5, 5, (0, 255, 255, 255)))
    png("Circle_1.png", disc(64, (255, 255, 255, 255)))
    top = canvas(1024, 48, (70, 130, 60, 255))
    for x in range(0, 1024, 64):
        fill(top, x, 0, 32, 16, (40, 90, 40, 255))
    png("petlandTopImg.png", top)
    bottom = canvas(1024, 48, (120, 80, 40, 255))
    for x in range(32, 1024, 64):
        fill(bottom, x, 32, 32, 16, (80, 50, 20, 255))
    png("petlandBottomImg.png", bottom)
    png("progress_bar.png", framed(200, 20, (40, 120, 40, 255), (90, 210, 70, 255), 2))
    png("progress_bg.png", framed(212, 36, (60, 40, 20, 255), (30, 20, 10, 255), 3))
    letter = framed(48, 32, (200, 160, 90, 255), (250, 240, 220, 255), 2)
    for i in range(16):
        letter[2 + i // 2][2 + i] = (200, 160, 90, 255)
        letter[2 + i // 2][45 - i] = (200, 160, 90, 255)
    png("sendThankLetter.png", letter)


if __name__ == "__main__":
    main()
