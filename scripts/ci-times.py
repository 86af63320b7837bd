#!/usr/bin/env python3
"""Where a test.sh run spent its time, read from what the tools leave behind.

  ci-times.py build [--top N] BUILD_DIR...   the slowest build targets, from
                                             each folder's .ninja_log
  ci-times.py tests [--top N] [--build-dir DIR] CTEST_OUTPUT
                                             the slowest test programs, from
                                             ctest's per-test lines

A build target's time is the sum of its steps (compiling each of its sources,
then linking): with many steps at once that is close to the processor time
it took. A test program's time is the sum of its processes (its shards, or a
process per case); the longest single one is shown beside it, since that one
bounds how soon the run can end.
"""
import argparse
import collections
import json
import os
import re
import subprocess
import sys


def ninja_steps(build_dir):
    """(output, seconds) of the last run of each step in BUILD_DIR/.ninja_log."""
    path = os.path.join(build_dir, ".ninja_log")
    steps = {}
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                if line.startswith("#"):
                    continue
                parts = line.rstrip("\n").split("\t")
                if len(parts) < 4:
                    continue
                start, end, output = int(parts[0]), int(parts[1]), parts[3]
                steps[output] = (end - start) / 1000.0
    except OSError:
        return []
    return list(steps.items())


OBJECT_DIR = re.compile(r"CMakeFiles/([^/]+)\.dir/")


def target_of(output):
    """The CMake target a step's output belongs to and the kind of step."""
    m = OBJECT_DIR.search(output)
    if m and output.endswith((".o", ".obj", ".gch", ".pch")):
        return m.group(1), "compile"
    base = os.path.basename(output)
    m = re.match(r"lib(.+?)\.(a|so)(\.[0-9.]+)?$", base)
    if m:
        return m.group(1), "link"
    if "CMakeFiles/" in output or base.endswith((".cmake", ".ninja", ".txt")):
        return None, None
    return base, "link"


def report_build(dirs, top):
    rows = []
    total = 0.0
    for d in dirs:
        targets = collections.defaultdict(lambda: [0.0, 0, 0.0])
        for output, secs in ninja_steps(d):
            name, kind = target_of(output)
            if not name:
                continue
            t = targets[name]
            if kind == "compile":
                t[0] += secs
                t[1] += 1
            else:
                t[2] += secs
            total += secs
        label = os.path.basename(os.path.normpath(d))
        for name, (comp, nobj, link) in targets.items():
            rows.append((comp + link, label, name, comp, nobj, link))
    if not rows:
        print("  (no .ninja_log in %s)" % ", ".join(dirs))
        return
    rows.sort(reverse=True)
    print("  %-6s %-34s %8s %9s %8s" % ("build", "target", "total s", "compile s", "link s"))
    for tot, label, name, comp, nobj, link in rows[:top]:
        print("  %-6s %-34s %8.1f %9.1f %8.1f   (%d sources)" % (label, name, tot, comp, link, nobj))
    print("  all steps of %s: %.0f s" % (", ".join(os.path.basename(os.path.normpath(d)) for d in dirs), total))


TEST_LINE = re.compile(r"^\s*\d+/\d+\s+Test\s+#\d+:\s+(\S+)\s.*?([0-9.]+)\s+sec\s*$")


def test_programs(build_dir):
    """Test name -> the program it runs (past a wrapper script), from ctest."""
    if not build_dir:
        return {}
    try:
        out = subprocess.run(["ctest", "--test-dir", build_dir, "--show-only=json-v1"],
                             capture_output=True, text=True, timeout=120).stdout
        tests = json.loads(out).get("tests", [])
    except (OSError, ValueError, subprocess.SubprocessError):
        return {}
    names = {}
    for t in tests:
        command = t.get("command") or []
        programs = [os.path.basename(c) for c in command
                    if os.path.basename(c).startswith(("test_", "fuzz_"))]
        if programs:
            names[t["name"]] = programs[0]
    return names


def report_tests(log, top, build_dir=None):
    known = test_programs(build_dir)
    programs = collections.defaultdict(lambda: [0.0, 0.0, 0])
    with open(log, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = TEST_LINE.match(line)
            if not m:
                continue
            name, secs = m.group(1), float(m.group(2))
            # Shards are program/N; a program with a process per case has
            # an entry per case, Suite.Case, mapped through ctest's list.
            prog = known.get(name) or re.split(r"[/.]", name, 1)[0]
            p = programs[prog]
            p[0] += secs
            p[1] = max(p[1], secs)
            p[2] += 1
    if not programs:
        print("  (no test times in the ctest output)")
        return
    rows = sorted(programs.items(), key=lambda kv: kv[1][0], reverse=True)
    print("  %-36s %8s %9s %10s" % ("test program", "total s", "longest s", "processes"))
    for prog, (tot, longest, n) in rows[:top]:
        print("  %-36s %8.1f %9.1f %10d" % (prog, tot, longest, n))
    print("  all test processes: %.0f s" % sum(p[0] for p in programs.values()))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("what", choices=["build", "tests"])
    ap.add_argument("--top", type=int, default=10)
    ap.add_argument("--build-dir", help="ctest's build folder, to map tests to programs")
    ap.add_argument("paths", nargs="+")
    a = ap.parse_args()
    if a.what == "build":
        report_build(a.paths, a.top)
    else:
        report_tests(a.paths[0], a.top, a.build_dir)
    return 0


if __name__ == "__main__":
    sys.exit(main())
