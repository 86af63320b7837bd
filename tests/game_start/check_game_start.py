#!/usr/bin/env python3
"""Plays the game's start headless against the local game server, the way
./run.sh does, and checks what it leaves: exit status 0, the two screenshots
it names, a loading picture that covers the window, a game scene that is not
the loading screen."""
import argparse
import os
import re
import secrets
import string
import subprocess
import sys
import tempfile

import cairo


def pixels(path):
    surface = cairo.ImageSurface.create_from_png(path)
    return surface.get_width(), surface.get_height(), surface.get_stride(), bytes(surface.get_data())


def pixel(image, x, y):
    w, h, stride, data = image
    b, g, r, a = data[y * stride + x * 4: y * stride + x * 4 + 4]
    return r, g, b


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--farm", required=True)
    parser.add_argument("--root", required=True)
    args = parser.parse_args()

    data_dir = tempfile.mkdtemp(prefix="farm-start-")
    alphabet = string.ascii_letters + string.digits
    for name, size in (("signing.key", 20), ("stats.key", 12)):
        with open(os.path.join(data_dir, name), "w") as f:
            f.write("".join(secrets.choice(alphabet) for _ in range(size)) + "\n")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
    run = subprocess.run([os.path.join(args.root, "scripts", "play-local.sh"), args.farm, data_dir],
                         env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=600)
    out = run.stdout.decode("utf-8", "replace")
    print(out[-6000:])
    failures = []
    if run.returncode != 0:
        failures.append("exit status %d" % run.returncode)
    paths = re.findall(r"^\s+(/\S+\.png)$", out, re.M)
    by_name = {os.path.basename(p): p for p in paths}
    for name in ("farm-loading.png", "farm-game.png"):
        if name not in by_name or not os.path.isfile(by_name[name]):
            failures.append("no screenshot %s" % name)
    if not failures:
        loading = pixels(by_name["farm-loading.png"])
        game = pixels(by_name["farm-game.png"])
        w, h = loading[0], loading[1]
        # The picture covers the window: no corner shows the white layer under it.
        for x, y in ((2, 2), (w - 3, 2), (2, h - 3), (w - 3, h - 3)):
            if pixel(loading, x, y) == (255, 255, 255):
                failures.append("loading screen corner (%d, %d) is bare" % (x, y))
        if loading[3] == game[3]:
            failures.append("the entered scene still shows the loading screen")
        if "game scene reached" not in out:
            failures.append("the game scene was not reached")
    if run.returncode == 0:
        import shutil
        shutil.rmtree(data_dir, ignore_errors=True)
    else:
        print("server log and data kept in %s" % data_dir)
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
