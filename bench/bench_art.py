#!@FARM_ART_PYTHON@
"""Art benchmarks (built as bench/bench_art in the build folder; run by
`./run.sh bench` with the others):

1. Texture memory of the first playable's sheets at the design resolution
   (960 x 640, scale 1), as GL holds them: RGBA 8888, 4 bytes a pixel, against
   the budget of 64 MB. Also the figure if every texture were rounded up to
   powers of two.
2. Warm rebuild of the art when one family's source changes (its mtime is
   bumped, the content stays), against a cold rebuild of every family (the
   shared palette bumped) and a no-change build; lists the families each
   build redrew.

Arguments meant for Google Benchmark programs are ignored.
"""
import os
import re
import struct
import subprocess
import sys
import time

SOURCE = "@CMAKE_SOURCE_DIR@"
BUILD = "@CMAKE_BINARY_DIR@"
RES = os.path.join(SOURCE, "Resources")
BUDGET = 64 * 1024 * 1024

# What the first playable path loads: the loading sheet, the scenery, the
# crop plots and their harvest burst, the interface, icons and buildings.
FIRST_PLAYABLE = ["loading.png", "newbg.png", "newgrass.png", "Crops.png", "CropHarvest.png",
                  "ui.png", "hud.png", "clicktips.png", "seed.png", "items.png", "buildings.png",
                  "SecretOriginsBB.png", "empty.png"]


def png_size(path):
    with open(path, "rb") as f:
        return struct.unpack(">II", f.read(24)[16:24])


def pot(n):
    p = 1
    while p < n:
        p *= 2
    return p


def texture_memory():
    total = total_pot = 0
    print("%-22s %11s %10s" % ("texture", "size", "bytes"))
    for name in FIRST_PLAYABLE:
        w, h = png_size(os.path.join(RES, name))
        b = w * h * 4
        total += b
        total_pot += pot(w) * pot(h) * 4
        print("%-22s %5d x %-5d %10d" % (name, w, h, b))
    mb = total / (1024.0 * 1024.0)
    print("total RGBA 8888: %.2f MB of the %d MB budget (%.1f %%); rounded to powers of two: %.2f MB"
          % (mb, BUDGET // (1024 * 1024), 100.0 * total / BUDGET, total_pot / (1024.0 * 1024.0)))
    return total


def build(touch=None):
    if touch:
        os.utime(touch, None)
    t0 = time.monotonic()
    r = subprocess.run(["cmake", "--build", BUILD, "--target", "art"], capture_output=True, text=True)
    dt = time.monotonic() - t0
    if r.returncode != 0:
        sys.exit(r.stdout + r.stderr)
    drawn = re.findall(r"art: drawing (\S+)", r.stdout)
    return dt, drawn


def rebuild_times():
    build()                                            # up to date first
    idle, _ = build()
    warm, warm_drawn = build(os.path.join(SOURCE, "art", "families", "farmland.py"))
    cold, cold_drawn = build(os.path.join(SOURCE, "art", "palette.py"))
    print("no change:            %6.2f s, redrew nothing" % idle)
    print("one family (farmland): %5.2f s, redrew %s" % (warm, ", ".join(warm_drawn) or "nothing"))
    print("every family (palette): %4.2f s, redrew %d families" % (cold, len(cold_drawn)))
    print("warm / cold: %.2f" % (warm / cold if cold else 0.0))


def main():
    print("== art: texture memory of the first playable's sheets")
    texture_memory()
    print("== art: rebuild after one source changes")
    rebuild_times()


if __name__ == "__main__":
    main()
