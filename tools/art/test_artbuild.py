#!/usr/bin/env python3
"""The art build is deterministic to the byte: every family drawn twice into
two empty folders gives identical files."""
import argparse
import filecmp
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
TOOL = os.path.join(HERE, "artbuild.py")


def draw(out, work, fam, args):
    subprocess.run([sys.executable, TOOL, "family", fam, "--resources", out, "--work", work,
                    "--sheetpack", args.sheetpack, "--fntgen", args.fntgen,
                    "--database", os.path.join(ROOT, "Resources", "database.local.xml")],
                   check=True, stdout=subprocess.DEVNULL)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sheetpack", required=True)
    ap.add_argument("--fntgen", required=True)
    ap.add_argument("families", nargs="*")
    args = ap.parse_args()
    fams = args.families or subprocess.run([sys.executable, TOOL, "families"], check=True,
                                           capture_output=True, text=True).stdout.split()
    bad = 0
    with tempfile.TemporaryDirectory() as tmp:
        dirs = []
        for run in ("a", "b"):
            out, work = os.path.join(tmp, run), os.path.join(tmp, run + "-work")
            os.makedirs(out)
            for fam in fams:
                draw(out, work, fam, args)
            dirs.append(out)
        names = sorted(os.listdir(dirs[0]))
        if names != sorted(os.listdir(dirs[1])):
            print("different file lists")
            bad += 1
        for n in names:
            if not filecmp.cmp(os.path.join(dirs[0], n), os.path.join(dirs[1], n), shallow=False):
                print("differs between two runs: " + n)
                bad += 1
        print("%d files drawn twice, %d differ" % (len(names), bad))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
