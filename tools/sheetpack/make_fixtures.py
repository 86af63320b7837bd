#!/usr/bin/env python3
"""Makes the sprite test fixtures and the demo's sprite sheet.

    tools/sheetpack/make_fixtures.py [--sheetpack build/sprites/bin/sheetpack]

Source images are drawn here (plain RGBA, straight alpha) into a scratch
directory and packed with sheetpack; the property lists that sheetpack does
not write (sheet formats 0, 1 and 3, animations) are written here against the
packed sheets. Outputs:

  tests/data/sprites/   quadrants.png, empty.png, the sheets "frames" (format
                        2, with a trimmed frame), "twins_rot" (format 2,
                        rotated), "walk" (format 2), format0/1/3 plists over
                        frames.png, animation plists, an unreadable sheet
  Resources/sprites/    the demo sheet "farm" and its animations
"""

import argparse
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "pylib"))
import pngfile  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TEST_DIR = os.path.join(ROOT, "tests", "data", "sprites")
DEMO_DIR = os.path.join(ROOT, "Resources", "sprites")


def write_png(path, width, height, pixels):
    """pixels: list of rows (top first), each a list of (r, g, b, a)."""
    pngfile.write_rgba(path, width, height, (bytes(c for px in row for c in px) for row in pixels))


def canvas(w, h, colour=(0, 0, 0, 0)):
    return [[colour] * w for _ in range(h)]


def fill(px, x, y, w, h, colour):
    for yy in range(y, y + h):
        row = px[yy]
        for xx in range(x, x + w):
            row[xx] = colour


RED = (255, 0, 0, 255)
GREEN = (0, 255, 0, 255)
BLUE = (0, 0, 255, 255)
WHITE = (255, 255, 255, 255)
YELLOW = (255, 255, 0, 255)
MAGENTA = (255, 0, 255, 255)
CYAN = (0, 255, 255, 255)


def quadrants(path):
    # 8 x 8: top-left red, top-right green, bottom-left blue, bottom-right white.
    px = canvas(8, 8)
    fill(px, 0, 0, 4, 4, RED)
    fill(px, 4, 0, 4, 4, GREEN)
    fill(px, 0, 4, 4, 4, BLUE)
    fill(px, 4, 4, 4, 4, WHITE)
    write_png(path, 8, 8, px)


def arrow(path):
    # 12 x 6, no symmetry: a red left half with a yellow top-left corner, a
    # green right half with a blue bottom-right corner.
    px = canvas(12, 6)
    fill(px, 0, 0, 6, 6, RED)
    fill(px, 6, 0, 6, 6, GREEN)
    fill(px, 0, 0, 3, 2, YELLOW)
    fill(px, 9, 4, 3, 2, BLUE)
    write_png(path, 12, 6, px)


def trimmed(path):
    # 64 x 64, transparent but for a 40 x 30 cyan box 14 px from the left and
    # 20 px from the top: trimmed rect 40 x 30, offset (2, -3).
    px = canvas(64, 64)
    fill(px, 14, 20, 40, 30, CYAN)
    write_png(path, 64, 64, px)


def solid(path, w, h, colour):
    write_png(path, w, h, canvas(w, h, colour))


def run(cmd):
    print(" ".join(cmd))
    subprocess.run(cmd, check=True)


def write(path, text):
    with open(path, "w") as f:
        f.write(text)


PLIST_HEAD = ('<?xml version="1.0" encoding="UTF-8"?>\n'
              '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
              '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
              '<plist version="1.0">\n')
PLIST_TAIL = '</plist>\n'


def format0():
    return PLIST_HEAD + """<dict>
  <key>frames</key>
  <dict>
    <key>old.png</key>
    <dict>
      <key>x</key><real>2</real>
      <key>y</key><real>4</real>
      <key>width</key><real>10</real>
      <key>height</key><real>12</real>
      <key>offsetX</key><real>1.5</real>
      <key>offsetY</key><real>-2</real>
      <key>originalWidth</key><integer>-64</integer>
      <key>originalHeight</key><integer>32</integer>
    </dict>
  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>0</integer>
    <key>textureFileName</key><string>frames.png</string>
  </dict>
</dict>
""" + PLIST_TAIL


def format0_bare():
    # No metadata at all: format 0, texture named after the sheet.
    return PLIST_HEAD + """<dict>
  <key>frames</key>
  <dict>
    <key>bare.png</key>
    <dict>
      <key>x</key><real>0</real>
      <key>y</key><real>0</real>
      <key>width</key><real>4</real>
      <key>height</key><real>4</real>
      <key>originalWidth</key><integer>4</integer>
      <key>originalHeight</key><integer>4</integer>
    </dict>
  </dict>
</dict>
""" + PLIST_TAIL


def notexture():
    return PLIST_HEAD + """<dict>
  <key>frames</key>
  <dict>
    <key>lost.png</key>
    <dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>
  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>missing.png</string>
  </dict>
</dict>
""" + PLIST_TAIL


def format1():
    return PLIST_HEAD + """<dict>
  <key>frames</key>
  <dict>
    <key>one.png</key>
    <dict>
      <key>frame</key><string>{{0,0},{64,32}}</string>
      <key>offset</key><string>{3,-4}</string>
      <key>rotated</key><true/>
      <key>sourceSize</key><string>{70,40}</string>
    </dict>
  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>1</integer>
    <key>textureFileName</key><string>frames.png</string>
  </dict>
</dict>
""" + PLIST_TAIL


def format3():
    return PLIST_HEAD + """<dict>
  <key>frames</key>
  <dict>
    <key>a.png</key>
    <dict>
      <key>aliases</key>
      <array><string>b</string><string>c</string></array>
      <key>spriteOffset</key><string>{1,2}</string>
      <key>spriteSize</key><string>{30,40}</string>
      <key>spriteSourceSize</key><string>{32,44}</string>
      <key>textureRect</key><string>{{10,20},{99,99}}</string>
      <key>textureRotated</key><true/>
    </dict>
    <key>d.png</key>
    <dict>
      <key>aliases</key>
      <array/>
      <key>spriteOffset</key><string>{0,0}</string>
      <key>spriteSize</key><string>{8,8}</string>
      <key>spriteSourceSize</key><string>{8,8}</string>
      <key>textureRect</key><string>{{0,0},{8,8}}</string>
      <key>textureRotated</key><false/>
    </dict>
  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>3</integer>
    <key>textureFileName</key><string>frames.png</string>
  </dict>
</dict>
""" + PLIST_TAIL


def format7():
    return PLIST_HEAD + """<dict>
  <key>frames</key>
  <dict>
    <key>seven.png</key>
    <dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>
  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>7</integer>
    <key>textureFileName</key><string>frames.png</string>
  </dict>
</dict>
""" + PLIST_TAIL


def anim_v1():
    # No "properties": format 1. "walk_x.png" is in no sheet.
    return PLIST_HEAD + """<dict>
  <key>animations</key>
  <dict>
    <key>walk</key>
    <dict>
      <key>frames</key>
      <array>
        <string>walk_1.png</string>
        <string>walk_x.png</string>
        <string>walk_3.png</string>
      </array>
      <key>delay</key><real>0.2</real>
    </dict>
    <key>ghost</key>
    <dict>
      <key>frames</key>
      <array><string>nothing.png</string></array>
      <key>delay</key><real>0.1</real>
    </dict>
    <key>noframes</key>
    <dict><key>delay</key><real>0.1</real></dict>
  </dict>
</dict>
""" + PLIST_TAIL


def anim_v2():
    return PLIST_HEAD + """<dict>
  <key>properties</key>
  <dict>
    <key>format</key><integer>2</integer>
    <key>spritesheets</key>
    <array><string>walk.plist</string></array>
  </dict>
  <key>animations</key>
  <dict>
    <key>steps</key>
    <dict>
      <key>delayPerUnit</key><real>0.1</real>
      <key>restoreOriginalFrame</key><true/>
      <key>frames</key>
      <array>
        <dict>
          <key>spriteframe</key><string>walk_1.png</string>
          <key>delayUnits</key><real>1</real>
          <key>notification</key>
          <dict><key>step</key><string>left</string></dict>
        </dict>
        <dict>
          <key>spriteframe</key><string>walk_2.png</string>
          <key>delayUnits</key><real>2</real>
        </dict>
        <dict>
          <key>spriteframe</key><string>walk_3.png</string>
          <key>delayUnits</key><real>3</real>
        </dict>
      </array>
    </dict>
    <key>still</key>
    <dict>
      <key>delayPerUnit</key><real>0.5</real>
      <key>loops</key><integer>0</integer>
      <key>frames</key>
      <array>
        <dict>
          <key>spriteframe</key><string>walk_x.png</string>
          <key>delayUnits</key><real>1</real>
        </dict>
      </array>
    </dict>
    <key>thrice</key>
    <dict>
      <key>delayPerUnit</key><real>0.25</real>
      <key>loops</key><integer>3</integer>
      <key>frames</key>
      <array>
        <dict>
          <key>spriteframe</key><string>walk_2.png</string>
          <key>delayUnits</key><real>1</real>
        </dict>
      </array>
    </dict>
  </dict>
</dict>
""" + PLIST_TAIL


def anim_v3():
    return PLIST_HEAD + """<dict>
  <key>properties</key>
  <dict>
    <key>format</key><integer>3</integer>
    <key>spritesheets</key>
    <array><string>walk.plist</string></array>
  </dict>
  <key>animations</key>
  <dict>
    <key>walk3</key>
    <dict>
      <key>frames</key>
      <array><string>walk_1.png</string></array>
      <key>delay</key><real>0.2</real>
    </dict>
  </dict>
</dict>
""" + PLIST_TAIL


def demo_images(src):
    """Small farm pictures: crops in three growth stages, a hen in four
    walking frames, a cloud. Drawn from circles and boxes."""
    names = []

    def disc(px, cx, cy, r, colour):
        h = len(px)
        w = len(px[0])
        for y in range(h):
            for x in range(w):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    px[y][x] = colour

    for stage in range(3):
        px = canvas(24, 32)
        fill(px, 11, 14 - stage * 4, 2, 18 + stage * 4, (40, 140, 40, 255))
        disc(px, 12, 12 - stage * 4, 4 + stage * 2, [(120, 200, 60, 255), (230, 200, 40, 255),
                                                     (240, 120, 30, 255)][stage])
        name = "crop_%d.png" % (stage + 1)
        write_png(os.path.join(src, name), 24, 32, px)
        names.append(name)

    for step in range(4):
        px = canvas(32, 32)
        disc(px, 16, 16, 10, (250, 250, 240, 255))        # body
        disc(px, 24, 9, 5, (250, 250, 240, 255))          # head
        fill(px, 28, 8, 3, 2, (190, 90, 30, 255))         # beak
        disc(px, 24, 6, 2, (220, 30, 30, 255))            # comb
        leg = [0, 2, 0, -2][step]
        fill(px, 12 + leg, 25, 2, 6, (190, 90, 30, 255))
        fill(px, 18 - leg, 25, 2, 6, (190, 90, 30, 255))
        name = "hen_%d.png" % (step + 1)
        write_png(os.path.join(src, name), 32, 32, px)
        names.append(name)

    px = canvas(48, 24)
    for (cx, cy, r) in ((14, 14, 9), (26, 10, 10), (36, 15, 8)):
        disc(px, cx, cy, r, (255, 255, 255, 230))
    write_png(os.path.join(src, "cloud.png"), 48, 24, px)
    names.append("cloud.png")
    return names


def demo_animations():
    frames = "".join(
        "        <dict>\n"
        "          <key>spriteframe</key><string>hen_%d.png</string>\n"
        "          <key>delayUnits</key><real>1</real>\n"
        "        </dict>\n" % i for i in (1, 2, 3, 4))
    grow = "".join(
        "        <dict>\n"
        "          <key>spriteframe</key><string>crop_%d.png</string>\n"
        "          <key>delayUnits</key><real>%d</real>\n"
        "        </dict>\n" % (i, u) for (i, u) in ((1, 3), (2, 3), (3, 4)))
    return PLIST_HEAD + """<dict>
  <key>properties</key>
  <dict>
    <key>format</key><integer>2</integer>
    <key>spritesheets</key>
    <array><string>sprites/farm.plist</string></array>
  </dict>
  <key>animations</key>
  <dict>
    <key>hen_walk</key>
    <dict>
      <key>delayPerUnit</key><real>0.12</real>
      <key>frames</key>
      <array>
""" + frames + """      </array>
    </dict>
    <key>crop_grow</key>
    <dict>
      <key>delayPerUnit</key><real>0.25</real>
      <key>restoreOriginalFrame</key><true/>
      <key>frames</key>
      <array>
""" + grow + """      </array>
    </dict>
  </dict>
</dict>
""" + PLIST_TAIL


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--sheetpack", default=os.path.join(ROOT, "build", "sprites", "bin",
                                                            "sheetpack"))
    args = parser.parse_args()
    pack = args.sheetpack
    if not os.access(pack, os.X_OK):
        sys.exit("build sheetpack first (cmake --build <dir> --target sheetpack): " + pack)

    os.makedirs(TEST_DIR, exist_ok=True)
    os.makedirs(DEMO_DIR, exist_ok=True)
    with tempfile.TemporaryDirectory() as src:
        quadrants(os.path.join(TEST_DIR, "quadrants.png"))
        quadrants(os.path.join(TEST_DIR, "frames_bare.png"))
        quadrants(os.path.join(TEST_DIR, "noext.png"))
        solid(os.path.join(TEST_DIR, "empty.png"), 16, 16, MAGENTA)

        # "frames": the arrow unrotated, the trimmed box, the quadrants.
        arrow(os.path.join(src, "arrow.png"))
        trimmed(os.path.join(src, "trimmed.png"))
        quadrants(os.path.join(src, "quad.png"))
        run([pack, "-o", os.path.join(TEST_DIR, "frames.png"), "--trim",
             os.path.join(src, "arrow.png"), os.path.join(src, "trimmed.png"),
             os.path.join(src, "quad.png")])

        # "twins_rot": the same arrow, stored rotated.
        arrow(os.path.join(src, "arrow_r.png"))
        run([pack, "-o", os.path.join(TEST_DIR, "twins_rot.png"), "--rotate",
             os.path.join(src, "arrow_r.png")])

        # "walk": three solid frames for the animations.
        for i, colour in enumerate((RED, GREEN, BLUE)):
            solid(os.path.join(src, "walk_%d.png" % (i + 1)), 8, 8, colour)
        run([pack, "-o", os.path.join(TEST_DIR, "walk.png")] +
            [os.path.join(src, "walk_%d.png" % i) for i in (1, 2, 3)])

        # The demo sheet.
        names = demo_images(src)
        run([pack, "-o", os.path.join(DEMO_DIR, "farm.png"), "--rotate", "--trim", "--padding",
             "2"] + [os.path.join(src, n) for n in names])

    write(os.path.join(TEST_DIR, "format0.plist"), format0())
    write(os.path.join(TEST_DIR, "frames_bare.plist"), format0_bare())
    write(os.path.join(TEST_DIR, "noext"), format0_bare().replace("bare.png", "noext_frame.png"))
    write(os.path.join(TEST_DIR, "notexture.plist"), notexture())
    write(os.path.join(TEST_DIR, "format1.plist"), format1())
    write(os.path.join(TEST_DIR, "format3.plist"), format3())
    write(os.path.join(TEST_DIR, "format7.plist"), format7())
    write(os.path.join(TEST_DIR, "anim_v1.plist"), anim_v1())
    write(os.path.join(TEST_DIR, "anim_v2.plist"), anim_v2())
    write(os.path.join(TEST_DIR, "anim_v3.plist"), anim_v3())
    write(os.path.join(TEST_DIR, "broken.plist"), "this is not a property list\n")
    write(os.path.join(DEMO_DIR, "farm_animations.plist"), demo_animations())


if __name__ == "__main__":
    main()
