#!/usr/bin/python3
"""scripts/check-layers on a small tree whose faults are known: it finds each
of them, where it is, and nothing else; the same tree without them passes;
a list that uses a layer before defining it fails.

usage: check_layers_test.py CHECK-LAYERS WORK
"""

import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# Each known fault: where it is reported, and what the report must say.
FAULTS = [
    ("base/up_quoted.h:3", "base/ must not include logic/"),
    ("base/up_angle.cpp:1", "base/ must not include ui/"),
    ("logic/prints.cpp:1", "must not include cstdio"),
    ("logic/window.cpp:1", "must not include SDL.h"),
    ("os/sibling.cpp:1", "os/ must not include logic/"),
    ("ui/room/upstairs.cpp:1", "ui/room/ must not include ui/"),
    ("stray/orphan.cpp", "belongs to no layer"),
    (None, "circle: logic/a.h -> logic/b.h -> logic/a.h"),
]


def run(check, root):
    done = subprocess.run([check, root], capture_output=True, text=True)
    return done.returncode, done.stderr.splitlines()


def main(argv):
    check, work = argv[1], argv[2]
    shutil.rmtree(work, ignore_errors=True)
    tree = os.path.join(work, "src")
    shutil.copytree(os.path.join(HERE, "fixture"), tree)
    failures = []

    status, lines = run(check, tree)
    if status != 1:
        failures.append(f"the faulty tree: exit status {status}, expected 1")
    unexplained = list(lines)
    for place, words in FAULTS:
        prefix = f"{tree}/{place}" if place else tree
        found = [line for line in lines if line.startswith(prefix) and words in line]
        if len(found) != 1:
            failures.append(f"expected one report at {place} saying «{words}», got {len(found)}")
        unexplained = [line for line in unexplained if line not in found]
    failures += [f"a report of no known fault: {line}" for line in unexplained]

    for place, _ in FAULTS:
        if place:
            os.remove(os.path.join(tree, place.split(":")[0]))
    for header in ("logic/a.h", "logic/b.h"):
        os.remove(os.path.join(tree, header))
    status, lines = run(check, tree)
    if status != 0 or lines:
        failures.append(f"the tree without its faults: exit status {status}, reports {lines}")

    with open(os.path.join(tree, "layers.txt"), "a", encoding="utf-8") as f:
        f.write("late core base later\n")
    status, lines = run(check, tree)
    if status != 1 or not any(re.search(r"late uses later, which is not listed above it", line) for line in lines):
        failures.append(f"a list using a layer before its line: exit status {status}, reports {lines}")

    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
