#!/usr/bin/env python3
"""Fails when an include in src/ runs against the layers or two folders include each other.

The core's folders, from the bottom up; a folder may include itself and the folders below it:
    text, platform, screen, model, dialogs, passage, view, opening, dictionary, exercise,
    results, app
text/ is the leaf (code page 862, UTF-8, points); platform/ is the boundary the displays
implement. The displays under src/displays/ sit beside each other above the boundary: each may
include text/ and platform/, and the shared display pieces listed before it in DISPLAYS (sound,
render, headless). Only app/ (the command line, the run and the entry points) includes a display.
Every file counts in the folder graph of src/ (top-level folders), entry points too, and that
graph must have no cycle.

usage: scripts/check-layers.py [SRC_DIR]     (prints the folder graph with -v)
"""
import os
import re
import sys

CORE = ["text", "platform", "screen", "model", "dialogs", "passage", "view", "opening",
        "dictionary", "exercise", "results", "app"]
DISPLAYS = ["displays/sound", "displays/render", "displays/headless", "displays/terminal",
            "displays/window", "displays/web"]
SHARED_DISPLAYS = 3
DISPLAY_MAY_USE = {"text", "platform"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_of(path):
    parts = path.split("/")
    if parts[0] == "displays" and len(parts) > 2:
        return "displays/" + parts[1]
    return parts[0]


def allowed(src, inc):
    dst = folder_of(inc)
    if dst == src:
        return True
    if src in CORE and dst in CORE:
        return CORE.index(dst) < CORE.index(src)
    if src == "app" and dst in DISPLAYS:
        return True
    if src in DISPLAYS:
        if dst in DISPLAYS:
            return DISPLAYS.index(dst) < min(DISPLAYS.index(src), SHARED_DISPLAYS)
        return dst in DISPLAY_MAY_USE
    return False


def find_cycle(graph):
    state = {}
    stack = []

    def visit(n):
        state[n] = 1
        stack.append(n)
        for m in sorted(graph.get(n, ())):
            if state.get(m) == 1:
                return stack[stack.index(m):] + [m]
            if m not in state:
                found = visit(m)
                if found:
                    return found
        stack.pop()
        state[n] = 2
        return None

    for n in sorted(graph):
        if n not in state:
            found = visit(n)
            if found:
                return found
    return None


def main():
    args = [a for a in sys.argv[1:] if a != "-v"]
    root = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "src")
    problems = []
    graph = {}
    for directory, _, files in os.walk(root):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(directory, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            src = folder_of(rel)
            text = open(path, encoding="utf-8", errors="replace").read()
            for m in INCLUDE.finditer(text):
                inc = m.group(1)
                if "/" not in inc:
                    continue
                dst = folder_of(inc)
                top_src, top_dst = src.split("/")[0], dst.split("/")[0]
                if top_dst != top_src:
                    graph.setdefault(top_src, set()).add(top_dst)
                if not allowed(src, inc):
                    line = text.count("\n", 0, m.start()) + 1
                    problems.append("%s:%d: %s includes \"%s\" (%s), against the layers"
                                    % (rel, line, src, inc, dst))
    cycle = find_cycle(graph)
    if cycle:
        problems.append("folders include each other: " + " -> ".join(cycle))
    if "-v" in sys.argv:
        for src in sorted(graph):
            print("%s -> %s" % (src, ", ".join(sorted(graph[src]))))
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        return 1
    print("layers: %d folders, no include against the layers, no cycle" % len(graph))
    return 0


if __name__ == "__main__":
    sys.exit(main())
