#!/usr/bin/env python3
"""The game and test-kit sources a few test programs really link, read from a finished build.

  tsan-sources.py [--why SOURCE]... BUILD_DIR PROGRAM[=SOURCE,...]...

BUILD_DIR is a built test folder (the ASan build of test.sh). The game
library is static there and these programs take the game test kit as an
archive too (FARM_ARCHIVE_KIT_TEST_PROGRAMS in tests/CMakeLists.txt), so a
program holds only the library's and the kit's objects that its own objects
need, directly or through other such objects. This walks the same references
with `nm` and prints those objects' sources, one a line, relative to the
checkout: what the ThreadSanitizer build must compile for the same programs.
A reference that no game or kit object defines is left to the libraries
linked whole (engine, extensions, test kit, system).

A PROGRAM written as PROGRAM=SOURCE,SOURCE... (sources relative to the
checkout) starts the walk from those of its sources only: what a program
holding just those tests would link.

--why SOURCE prints, on standard error, the chain of references that brings
SOURCE in (from one of the programs' own objects): where to cut to make the
part smaller.

A game library compiled in unity batches gives one object per batch; a batch
that is needed brings in every source it includes (the linker, too, takes the
batch whole), so the list is then a little longer than the sources' own walk.
"""
import collections
import json
import os
import subprocess
import sys

LIBRARY = "/Classes/CMakeFiles/tillkeep.dir/"
KIT = "/tests/CMakeFiles/gamekit.dir/"
# Symbol kinds of nm that define something (weak and unique ones included).
DEFINES = set("TDBRVWuiGS")
STRONG = set("TDBRuiGS")


def batch_members(path, root):
    """The sources a unity batch (scripts/unity-groups.py) includes, relative
    to the checkout; None for any other source. A batch lies in
    unity/TARGET/ of the build and names its members below the target's
    folder: Classes/ for the game library, tests/gamekit/ for the kit,
    tests/LIB/AREA/ for a program test_LIB_AREA."""
    if not os.path.basename(path).startswith("unity_"):
        return None
    target = os.path.basename(os.path.dirname(path))
    if target == "tillkeep":
        base = "Classes/"
    elif target in ("gamekit", "testkit"):
        base = "tests/" + target + "/"
    elif target.startswith("test_") and target.count("_") >= 2:
        lib, area = target[len("test_"):].split("_", 1)
        base = "tests/" + lib + "/" + area + "/"
    else:
        return None
    members = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith('#include "'):
                members.append(base + line.split('"')[1])
    return members


def symbols(objects):
    """{object: (strong definitions, weak definitions, references)}."""
    table = {o: (set(), set(), set()) for o in objects}
    objects = list(objects)
    for i in range(0, len(objects), 200):
        chunk = objects[i:i + 200]
        out = subprocess.run(["nm", "-A", "--no-sort", *chunk], check=True,
                             capture_output=True, text=True).stdout
        for line in out.splitlines():
            # "file.o: 0000000000000000 T name" or "file.o:                  U name"
            path, _, rest = line.partition(": ")
            if path not in table:
                path, _, rest = line.partition(":")
            parts = rest.split()
            if len(parts) < 2:
                continue
            kind, name = parts[-2], parts[-1]
            strong, weak, refs = table[path]
            if kind == "U":
                refs.add(name)
            elif kind in STRONG:
                strong.add(name)
            elif kind in DEFINES:
                weak.add(name)
    return table


def main():
    args = sys.argv[1:]
    why = set()
    while len(args) >= 2 and args[0] == "--why":
        why.add(args[1])
        args = args[2:]
    if len(args) < 2:
        sys.exit(__doc__)
    build = os.path.abspath(args[0])
    # PROGRAM or PROGRAM=SOURCE,SOURCE...: then only those of its sources.
    programs = {}
    for a in args[1:]:
        name, _, files = a.partition("=")
        programs[name] = {f for f in files.split(",") if f} or None
    # Sources are named relative to the checkout the build was made from.
    root = None
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("CMAKE_HOME_DIRECTORY:"):
                root = line.split("=", 1)[1].strip()
    if not root:
        sys.exit("tsan-sources: no source folder in the build's CMakeCache.txt")
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    source_of = {}
    roots, library = [], []
    for e in entries:
        out = e.get("output")
        if not out:
            cmd = e["command"].split()
            out = cmd[cmd.index("-o") + 1] if "-o" in cmd else None
        if not out:
            continue
        obj = os.path.normpath(os.path.join(e["directory"], out))
        if not obj.endswith(".o"):
            continue
        source_of[obj] = batch_members(e["file"], root) or [os.path.relpath(e["file"], root)]
        if LIBRARY in obj or KIT in obj:
            library.append(obj)
        else:
            for p, files in programs.items():
                if f"/tests/CMakeFiles/{p}.dir/" in obj and (
                        files is None or files.intersection(source_of[obj])):
                    roots.append(obj)
    missing = [o for o in roots + library if not os.path.exists(o)]
    if missing:
        sys.exit(f"tsan-sources: {len(missing)} objects not built, e.g. {missing[0]}")
    table = symbols(roots + library)
    strong_in, weak_in = {}, collections.defaultdict(list)
    for o in library:
        for s in table[o][0]:
            strong_in.setdefault(s, o)
        for s in table[o][1]:
            weak_in[s].append(o)
    have = set()
    for o in roots:
        have |= table[o][0] | table[o][1]
    chosen = {}
    todo = list(roots)
    while todo:
        o = todo.pop()
        for s in sorted(table[o][2]):
            if s in have:
                continue
            owner = strong_in.get(s) or (weak_in[s][0] if weak_in.get(s) else None)
            if owner and owner not in chosen:
                chosen[owner] = (o, s)
                have |= table[owner][0] | table[owner][1]
                todo.append(owner)
    if why:
        # The chain of references that brings each named source in.
        for o in chosen:
            if not why.intersection(source_of[o]):
                continue
            chain = []
            while o in chosen:
                by, sym = chosen[o]
                chain.append(f"{' + '.join(source_of[o])}  <- {sym}")
                o = by
            chain.append(source_of[o][0])
            print("\n  ".join(chain), file=sys.stderr)
    if not chosen:
        sys.exit("tsan-sources: the programs link no game object; is the build complete?")
    for src in sorted(src for o in chosen for src in source_of[o]):
        print(src)
    print(f"tsan-sources: {len(chosen)} of {len(library)} game and kit objects", file=sys.stderr)


if __name__ == "__main__":
    main()
