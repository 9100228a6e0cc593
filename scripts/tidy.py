#!/usr/bin/env python3
"""Runs clang-tidy (the checks of .clang-tidy) over C++ files of src/ and fails on findings that
.clang-tidy-baseline does not already hold. The baseline counts findings per file and check,
without line numbers, so that an edit elsewhere in a file does not make an old finding new;
mend a finding and take it out of the baseline with --write-baseline.

usage: scripts/tidy.py BUILD_DIR [--all | FILE...] [--write-baseline] [--seconds N]
"""
import collections
import concurrent.futures
import json
import os
import re
import subprocess
import sys

FINDING = re.compile(r"^(/[^:]+):\d+:\d+: (?:warning|error): .*\[([\w.-]+)(?:,[^\]]*)?\]$")
ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
BASELINE = os.path.join(ROOT, ".clang-tidy-baseline")


def tidy(build, path, seconds):
    try:
        p = subprocess.run(["clang-tidy", "-p", build, "--quiet", path], capture_output=True,
                           text=True, timeout=seconds)
    except subprocess.TimeoutExpired:
        return [(os.path.relpath(path, ROOT), "timeout")]
    found = []
    for line in p.stdout.splitlines():
        m = FINDING.match(line)
        if m:
            found.append((os.path.relpath(os.path.realpath(m.group(1)), ROOT), m.group(2)))
    return found


def main():
    args = sys.argv[1:]
    write = "--write-baseline" in args
    seconds = 120
    if "--seconds" in args:
        seconds = int(args[args.index("--seconds") + 1])
        del args[args.index("--seconds"):args.index("--seconds") + 2]
    args = [a for a in args if a != "--write-baseline"]
    build = args[0]
    with open(os.path.join(build, "compile_commands.json")) as f:
        known = {os.path.realpath(e["file"]) for e in json.load(f)}
    known = {k for k in known if k.startswith(os.path.join(ROOT, "src") + os.sep)}
    if "--all" in args or write:
        files = sorted(known)
    else:
        files = sorted(k for k in (os.path.realpath(a) for a in args[1:]) if k in known)
    counts = collections.Counter()
    with concurrent.futures.ThreadPoolExecutor(max_workers=int(os.environ.get("JOBS", "8"))) as ex:
        for found in ex.map(lambda p: tidy(build, p, seconds), files):
            counts.update(found)
    if write:
        with open(BASELINE, "w") as f:
            f.write("# clang-tidy findings already in the code: file, check, count "
                    "(scripts/tidy.py --write-baseline)\n")
            for (path, check), n in sorted(counts.items()):
                f.write("%s %s %d\n" % (path, check, n))
        print("tidy: %d findings written to the baseline" % sum(counts.values()))
        return 0
    baseline = collections.Counter()
    if os.path.exists(BASELINE):
        for line in open(BASELINE):
            if line.strip() and not line.startswith("#"):
                path, check, n = line.split()
                baseline[(path, check)] = int(n)
    new = [(k, n - baseline[k]) for k, n in sorted(counts.items()) if n > baseline[k]]
    for (path, check), n in new:
        print("tidy: %s: %d new %s finding%s" % (path, n, check, "" if n == 1 else "s"),
              file=sys.stderr)
    if new:
        print("tidy: run clang-tidy -p %s on the files above to see them" % build,
              file=sys.stderr)
        return 1
    print("tidy: %d files, no new findings" % len(files))
    return 0


if __name__ == "__main__":
    sys.exit(main())
