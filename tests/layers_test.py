#!/usr/bin/env python3
"""Data flows one way through the folders: an include names its layer from
the repository's root, and no layer includes one that comes after it. A
front end includes the libraries, never another front end, but for two
that are libraries too: the page runs kesit-calc's command, and the window
prints the calculation sheet.

usage: layers_test.py ROOT
"""
import os
import re
import sys

# The libraries in the order data flows through them.
LAYERS = ["calc", "detailing", "input", "options", "run", "present"]
FRONT_ENDS = {"cli": set(), "report": set(), "ui": {"report"}, "web": {"cli"}}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/[^"]+"', re.MULTILINE)


def allowed(folder):
    if folder in LAYERS:
        return set(LAYERS[: LAYERS.index(folder) + 1])
    return set(LAYERS) | {folder} | FRONT_ENDS[folder]


def main():
    root = sys.argv[1]
    wrong = []
    seen = 0
    for folder in LAYERS + list(FRONT_ENDS):
        may = allowed(folder)
        for base, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(base, name)
                with open(path, encoding="utf-8") as f:
                    for layer in INCLUDE.findall(f.read()):
                        seen += 1
                        if layer not in may:
                            wrong.append("%s includes %s/" % (os.path.relpath(path, root), layer))
    for line in wrong:
        print(line)
    if seen == 0:
        print("no includes found under %s" % root)
        return 1
    print("%d includes, %d against the flow" % (seen, len(wrong)))
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
