#!/usr/bin/env python3
"""Writes the one self-contained web page: the page template with its style sheet, the
emscripten module's JavaScript, its WebAssembly (the .wasm beside it, gzip-compressed, which
the page unpacks with the browser's DecompressionStream), the host scripts, the support files
and every passage file of a folder, all inline.

usage: web-page.py --module zorvin-module.js --tools zorvin-tools.js --page PAGE_DIR
                   --out zorvin.html --support FILE... --passages DIR [--library SCRIPT...]

The teacher's tools module (--tools) goes in as the drill's does, its JavaScript gzip-compressed
too: the page runs it only when the teacher's view first asks for a report.
"""
import argparse
import base64
import gzip
import json
import os
import re
import sys

# Only passage and dictionary files go in, under their own plain names.
PASSAGE_NAME = re.compile(r"^[^./\\][^/\\]*\.(txt|mil)$", re.IGNORECASE)
HOST_SCRIPTS = ["store.js", "keys.js", "check.js", "records.js", "pupil.js", "tools.js",
                "handout.js", "teacher.js", "scorm.js", "lms.js", "a11y.js", "touch.js", "host.js"]


def inline_script(text):
    """text safe inside <script>...</script>: no closing tag may appear in it."""
    return re.sub(r"</(script)", r"<\\/\1", text, flags=re.IGNORECASE)


def files_json(support, passages):
    files = {}
    for path in support:
        files["support/" + os.path.basename(path)] = open(path, "rb").read()
    names = sorted(n for n in os.listdir(passages)
                   if PASSAGE_NAME.match(n) and os.path.isfile(os.path.join(passages, n)))
    if not any(n.lower().endswith(".txt") for n in names):
        sys.exit("web-page.py: %s holds no passage file (NAME.TXT)" % passages)
    for name in names:
        files["passages/" + name] = open(os.path.join(passages, name), "rb").read()
    text = json.dumps({k: base64.b64encode(v).decode("ascii") for k, v in files.items()})
    # '<' never stands in the data itself, so nothing in it can end the script element.
    return text.replace("<", "\\u003c")


def packed_base64(data):
    # mtime 0: the same build gives the same page.
    return base64.b64encode(gzip.compress(data, 9, mtime=0)).decode("ascii")


def wasm_base64(module):
    return packed_base64(open(os.path.splitext(module)[0] + ".wasm", "rb").read())


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--module", required=True)
    ap.add_argument("--tools", required=True)
    ap.add_argument("--page", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--support", nargs="+", required=True)
    ap.add_argument("--passages", required=True)
    # Libraries of the host scripts (the zip writer of the learning-platform package), put
    # before them.
    ap.add_argument("--library", nargs="*", default=[])
    args = ap.parse_args()

    def read(name):
        return open(os.path.join(args.page, name), encoding="utf-8").read()

    page = read("page.html")
    parts = {
        "STYLE": read("page.css"),
        "FILES": files_json(args.support, args.passages),
        "WASM": wasm_base64(args.module),
        "MODULE": inline_script(open(args.module, encoding="utf-8").read()),
        "TOOLS_WASM": wasm_base64(args.tools),
        "TOOLS_MODULE": packed_base64(open(args.tools, "rb").read()),
        "HOST": inline_script("\n".join(
            [open(lib, encoding="utf-8").read() for lib in args.library] +
            [read(n) for n in HOST_SCRIPTS])),
    }
    for key, value in parts.items():
        marker = "/*@%s@*/" % key
        if page.count(marker) != 1:
            sys.exit("web-page.py: page.html must hold %s once" % marker)
        page = page.replace(marker, value)
    tmp = args.out + ".tmp"
    with open(tmp, "w", encoding="utf-8") as out:
        out.write(page)
    os.replace(tmp, args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
