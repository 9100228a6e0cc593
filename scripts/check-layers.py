#!/usr/bin/env python3
"""Fails when an include in src/ runs against the layers or two folders include each other.

The core's folders, from the bottom up; a folder may include itself and the folders below it:
    platform, screen, model, dialogs, passage, view, opening, dictionary, exercise, app
The backends under src/platform/ sit beside each other above the boundary: each may include
platform/ and screen/Cp862.h (the code page at the display's edge), and the shared backend
pieces below it in BACKENDS (sound, render, headless). Only the program's entry points
(main.cpp, *Main.cpp) and app/ may include a backend; an entry point may include anything.

usage: scripts/check-layers.py [SRC_DIR]     (prints the folder graph with -v)
"""
import os
import re
import sys

CORE = ["platform", "screen", "model", "dialogs", "passage", "view", "opening", "dictionary",
        "exercise", "app"]
BACKENDS = ["platform/sound", "platform/render", "platform/headless", "platform/terminal",
            "platform/window", "platform/web"]
BACKEND_MAY_USE = {"platform", "screen/Cp862.h"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_of(path):
    parts = path.split("/")
    if parts[0] == "platform" and len(parts) > 2:
        return "platform/" + parts[1]
    return parts[0]


def allowed(src, inc, entry):
    dst = folder_of(inc)
    if dst == src or entry:
        return True
    if src in CORE and dst in CORE:
        return CORE.index(dst) < CORE.index(src)
    if src == "app" and dst in BACKENDS:
        return True
    if src in BACKENDS:
        if dst in BACKENDS:
            return BACKENDS.index(dst) < BACKENDS.index(src) and BACKENDS.index(dst) < 3
        return dst in BACKEND_MAY_USE or inc in BACKEND_MAY_USE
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
            entry = name == "main.cpp" or name.endswith("Main.cpp")
            text = open(path, encoding="utf-8", errors="replace").read()
            for m in INCLUDE.finditer(text):
                inc = m.group(1)
                if "/" not in inc:
                    continue
                dst = folder_of(inc)
                if dst != src and not entry:
                    graph.setdefault(src, set()).add(dst)
                if not allowed(src, inc, entry):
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
