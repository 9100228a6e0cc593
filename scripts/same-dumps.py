#!/usr/bin/env python3
"""Runs one zorvin binary headless over a fixed set of scenarios and writes every screen dump,
event log, standard output/error and exit code into OUTDIR, one file per scenario.

Every sample passage is run in both screen widths: the width follows the title's length, so
each passage is copied twice, once with a title of at most 40 bytes and once with a longer
one. The scenarios are a pupil working through the passage, a tour of every key the program
answers, and seeded random key streams. The passages are also given to --check.

usage: same-dumps.py BINARY CONTENT_DIR OUTDIR
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile

WIDE_TITLE = 40  # a longer title makes an 80-column passage


def variants(content):
    """(name, title variant, passage bytes, dictionary bytes or None) for every sample."""
    pdir = os.path.join(content, "passages")
    out = []
    for name in sorted(os.listdir(pdir)):
        if not name.upper().endswith(".TXT"):
            continue
        base = name[:-4]
        data = open(os.path.join(pdir, name), "rb").read()
        mil = None
        for ext in ("MIL", "mil"):
            p = os.path.join(pdir, base + "." + ext)
            if os.path.exists(p):
                mil = open(p, "rb").read()
                break
        end = data.find(b"\r\n")
        title, rest = (data[:end], data[end:]) if end >= 0 else (data, b"")
        narrow = title.strip()[:WIDE_TITLE - 4]
        wide = (title.strip() + b" " + title.strip() * 3)[:WIDE_TITLE + 20]
        out.append((base, "40", narrow + rest, mil))
        out.append((base, "80", wide + rest, mil))
    return out


TOKENS = ["1", "2", "3", "1", "2", "3", "Enter", "Esc", "Space", "Up", "Down", "PgUp", "PgDn",
          "Home", "End", "Left", "Right", "F1", "F10", "Tab", "k", "f", "x", "#0 #27", "a+b"]


def scenarios(seed_base):
    opening = "Space x x "
    work = opening + "Enter snap " + "1 snap 2 snap 3 snap " * 45 + "k snap k snap Esc snap f snap"
    review = opening + "Enter " + "1 2 3 " * 45 + "snap f snap " + "Down snap " * 12 + \
        "Esc snap " * 3 + "f snap"
    tour = (opening + "snap Enter snap F1 snap x snap Down snap Down snap Down snap Up snap "
            "PgDn snap PgUp snap F10 snap Down snap Down snap PgDn snap End snap Home snap "
            "Up snap Enter snap Esc snap F10 snap Esc snap Esc snap k snap 1 snap 2 snap "
            "Esc snap f snap f snap Esc snap k snap Esc snap f snap")
    menu = "snap Space snap x snap x snap Esc snap k snap Esc snap f snap"
    out = [("work", work), ("review", review), ("tour", tour), ("menu", menu)]
    for i in range(4):
        rng = random.Random(seed_base * 100 + i)
        keys = [opening, "Enter snap"]
        for _ in range(250):
            keys.append(rng.choice(TOKENS))
            keys.append("snap")
        out.append(("random%d" % i, " ".join(keys)))
    return out


def run(cmd, cwd, stdin=None):
    p = subprocess.run(cmd, cwd=cwd, stdin=stdin, capture_output=True, timeout=120)
    return p.returncode, p.stdout, p.stderr


def placeless(text, pdir, tmp):
    """text with the run's temporary paths named the same in every run."""
    return text.replace(pdir.encode(), b"PASSAGES").replace(tmp.encode(), b"TMP")


def main():
    binary, content, outdir = sys.argv[1:4]
    binary = os.path.abspath(binary)
    os.makedirs(outdir, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        # The support files from one place, so that both revisions read the same ones.
        for f in ("kelvra.lst", "kelvra.2", "kelvra.hlp"):
            shutil.copy(os.path.join(content, f), tmp)
        for n, (base, width, txt, mil) in enumerate(variants(content)):
            pdir = os.path.join(tmp, "p-%s-%s" % (base, width))
            os.mkdir(pdir)
            open(os.path.join(pdir, base + ".TXT"), "wb").write(txt)
            if mil is not None:
                open(os.path.join(pdir, base + ".MIL"), "wb").write(mil)
            tag = "%s-%s" % (base, width)
            rc, so, se = run([binary, "--check", pdir], tmp)
            open(os.path.join(outdir, tag + ".check"), "wb").write(
                b"exit %d\n" % rc + placeless(so + b"--- stderr\n" + se, pdir, tmp))
            for name, keys in scenarios(n):
                keyfile = os.path.join(tmp, "keys")
                open(keyfile, "w").write(keys + "\n")
                screens = os.path.join(tmp, "screens")
                events = os.path.join(tmp, "events")
                rc, so, se = run([binary, "--display=headless", "--keys=" + keyfile,
                                  "--screen=" + screens, "--events=" + events, pdir], tmp)
                prefix = os.path.join(outdir, "%s.%s" % (tag, name))
                shutil.move(screens, prefix + ".screens") if os.path.exists(screens) else None
                shutil.move(events, prefix + ".events") if os.path.exists(events) else None
                open(prefix + ".rc", "wb").write(
                    b"exit %d\n" % rc + placeless(so + b"--- stderr\n" + se, pdir, tmp))
    return 0


if __name__ == "__main__":
    sys.exit(main())
