#!/usr/bin/env python3
"""Builds Zorvin's shipped content from its readable UTF-8 sources.

Every file under content/src/ whose name ends in ".utf8" is the source of the file with the
same path under content/ without that ending:

    content/src/kelvra.lst.utf8           -> content/kelvra.lst   (splash picture)
    content/src/kelvra.2.utf8             -> content/kelvra.2     (opening text)
    content/src/kelvra.hlp.utf8           -> content/kelvra.hlp   (help page)
    content/src/passages/NAME.TXT.utf8    -> content/passages/NAME.TXT  (passage)
    content/src/passages/NAME.MIL.utf8    -> content/passages/NAME.MIL  (its dictionary)

Sources hold Hebrew in READING (logical) order, the way any editor shows it. The shipped files
hold code page 862 in VISUAL order, the order in which the characters stand on the screen from
left to right, with CR LF line ends. Lines starting with ";;" are remarks of the source and are
dropped.

Visual order is made by the program itself (`zorvin --convert`, the same code that reads
reading-order passages, through GNU FriBidi): the tool hands it the source lines and reads back
the code page 862 lines. The markers of a passage are written in the source as they read from
the right (see the teachers' guide in README.md):

    [3]words of the region[]    a gap tag with its region, as a pupil reads it
    {12word}                    a dictionary word: brace, entry number, word, brace
    1. answer                   an answer with its label
    !feedback                   a feedback line (its "!" stands first in reading order)
    ~emphasis|                  emphasis in answers, feedback and the closing text

What the tool adds:
    passages: (the program sets text-section lines against the pane's right edge);
    kelvra.2: every line is centred in its window (26 columns above the "^^" line, 33 below),
              counting only the characters that are shown (markup takes no cell);
    kelvra.lst: the source is a picture of the 80x25 screen, one text row per screen row;
              every "#" is a cell shown in yellow, anything else is left as it is. The tool
              writes one line "a b" per horizontal run of "#".

A pointed source (Hebrew points, niqqud, on its letters) cannot become code page 862, which has
no points: it is shipped as UTF-8 in reading order, as a teacher would write it, with its
remarks dropped and CR LF line ends; the program reads such a file as it is. It is checked
through its code page 862 form without the points, which has the same letters.

Every file is checked against the limits of the screen while it is built (line widths, answer
and feedback lengths, gap numbering, dictionary entries); a breach stops the tool with a
message naming the source line.

Usage:
    tools/mkcontent.py           write the shipped files
    tools/mkcontent.py --check   compare the shipped files with what the sources give; exit 1
                                 when any differ, are missing or have no source
    --zorvin PATH                the program to convert with (default: $ZORVIN, then the
                                 newest build/*/src/zorvin of the source tree, then zorvin)
"""

import argparse
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
SUFFIX = ".utf8"
EOL = b"\r\n"

ZORVIN = None  # the program that converts, set by main()


# The Hebrew points that combine with the letter before them (U+05B0-U+05C7 but for maqaf,
# paseq, sof pasuq and nun hafukha, which stand on their own).
_POINTS = set(chr(c) for c in range(0x05B0, 0x05C8)) - set("\u05BE\u05C0\u05C3\u05C6")


def is_pointed(lines):
    return any(c in _POINTS for _, line in lines for c in line)


def reading_file(lines, where):
    """A pointed source as it is shipped: UTF-8 reading order, CR LF."""
    return b"".join(line.encode("utf-8") + EOL for _, line in lines)


def visual_lines(lines, kind_name, where, drop_points=False):
    """The code page 862 visual lines (as text) of reading-order lines, through the program.

    kind_name is a file name that tells the program the kind of text: "X.TXT" a passage (its
    text section set against the right edge), "kelvra.2" the opening text with its colour
    marks, anything else lines of passage markup."""
    with tempfile.TemporaryDirectory() as d:
        source = pathlib.Path(d) / "source.utf8"
        target = pathlib.Path(d) / kind_name
        source.write_text("".join(line + "\n" for line in lines), encoding="utf-8")
        command = [ZORVIN, "--convert", "--encoding=utf-8"]
        if drop_points:
            command.append("--drop-points")
        run = subprocess.run(command + [str(source), str(target)], capture_output=True, text=True)
        if run.returncode != 0:
            raise ContentError("%s: %s" % (where, run.stderr.strip().replace(str(source), where)))
        data = target.read_bytes()
    out = data.decode("cp862").split("\r\n")
    if out and out[-1] == "":
        out.pop()
    if len(out) != len(lines):
        raise ContentError("%s: the program gave %d lines for %d" % (where, len(out), len(lines)))
    return out


def encode(text, where):
    try:
        return text.encode("cp862")
    except UnicodeEncodeError:
        raise ContentError("%s: a character has no code page 862 code" % where)


def source_lines(path):
    """(line number, text) of the source's lines in reading order, remarks dropped."""
    text = path.read_text(encoding="utf-8")
    if text.startswith("\ufeff"):
        text = text[1:]
    out = []
    for n, line in enumerate(text.split("\n"), 1):
        line = line.rstrip("\r").rstrip()
        if line.startswith(";;"):
            continue
        out.append((n, line))
    while out and out[-1][1] == "":
        out.pop()
    return out


def join_lines(lines, where):
    return b"".join(encode(line, where) + EOL for line in lines)


# ---------------------------------------------------------------------------------------------
# The line writer's view of a stored text: markers that take no cell.

_TAG = re.compile(r"\[[0-9]+\]|\[\]")


def drawn_length(stored):
    """Cells the line writer draws for a stored text without "#"."""
    n = 0
    i = len(stored) - 1
    while i >= 0:
        c = stored[i]
        if c in "~|{":
            i -= 1
            continue
        if c == "}":
            i -= 1
            while i >= 0 and stored[i].isdigit():
                i -= 1
            continue
        n += 1
        i -= 1
    return n


def pane_length(stored):
    """Cells the passage pane draws for a text line: gap tags and closers take none either."""
    return drawn_length(_TAG.sub("", stored))


# ---------------------------------------------------------------------------------------------
# Passages and their dictionaries.


class Passage:
    def __init__(self, width, entries):
        self.width = width
        self.entries = entries  # dictionary entry numbers used in the text


def build_passage(path, name):
    lines = source_lines(path)
    if not lines:
        raise ContentError("%s: empty passage" % name)

    def where(n):
        return "%s:%d" % (name, n)

    out = []
    pointed = is_pointed(lines)
    visual = visual_lines([line for _, line in lines], "PASSAGE.TXT", name, pointed)
    n, title = lines[0]
    stored_title = visual[0]
    width = 80 if len(stored_title) > 40 else 40
    room = width - 2 - 9  # the title row adds " :עטקה םש" and keeps two cells free
    if len(stored_title.strip()) > room:
        raise ContentError("%s: title of %d characters; at most %d for a %d-column passage"
                           % (where(n), len(stored_title.strip()), room, width))
    out.append(stored_title)

    # Text section.
    pane = width - 5
    next_gap = 1
    open_gap = False
    entries = []
    i = 1
    end_found = False
    while i < len(lines):
        n, line = lines[i]
        shipped = visual[i]
        stored = shipped.lstrip(" ")
        i += 1
        if any(c in stored for c in "~|#"):
            raise ContentError("%s: the characters ~ | # are not used in the passage text" % where(n))
        if len(stored) > 76:
            raise ContentError("%s: text line of %d stored characters; at most 76"
                               % (where(n), len(stored)))
        if pane_length(stored) > pane:
            raise ContentError("%s: text line of %d shown characters; the %d-column pane holds %d"
                               % (where(n), pane_length(stored), width, pane))
        # Markers in reading order: from the end of the stored line to its start.
        for m in reversed(list(re.finditer(r"\[([0-9]*)\]|\{|([0-9]+)\}", stored))):
            if m.group(0) == "[]":
                if not open_gap:
                    raise ContentError("%s: gap closer without an open gap" % where(n))
                open_gap = False
            elif m.group(0).startswith("["):
                number = int(m.group(1))
                if number != next_gap or m.group(1) != str(number):
                    raise ContentError("%s: gap [%s] where gap [%d] was due"
                                       % (where(n), m.group(1), next_gap))
                if open_gap:
                    raise ContentError("%s: gap [%d] opens before gap %d is closed"
                                       % (where(n), number, number - 1))
                open_gap = True
                next_gap += 1
            elif m.group(2) is not None:
                entries.append(m.group(2))
        if "^^^" in stored:
            out.append(stored)
            end_found = True
            break
        out.append(shipped)
    if not end_found:
        raise ContentError("%s: the text section has no ^^^ line" % name)
    if open_gap:
        raise ContentError("%s: the last gap has no closer []" % name)
    gaps = next_gap - 1
    if gaps == 0 or gaps > 50:
        raise ContentError("%s: %d gaps; a passage has 1 to 50" % (name, gaps))
    if len(out) - 1 > 254:
        raise ContentError("%s: more than 254 text lines" % name)

    # Question and closing sections: stored as they are, after the check below.
    rest = [(lines[k][0], visual[k]) for k in range(i, len(lines))]
    out.extend(s for _, s in rest)
    check_questions(name, rest, gaps, width)
    data = reading_file(lines, name) if pointed else join_lines(out, name)
    return data, Passage(width, entries)


def check_questions(name, rest, gaps, width):
    filled = [(n, s.lstrip(" ")) for n, s in rest if s.strip()]
    pos = 0

    def current():
        if pos >= len(filled):
            raise ContentError("%s: the file ends inside the question section" % name)
        return filled[pos]

    def answer_stop(s, a):
        return s[-1] in "!]^" or s.endswith(".%d" % (a + 1))

    def feedback_stop(s, a):
        return s[-1] in "]^" or s.endswith(".%d" % (a + 1))

    for q in range(1, gaps + 1):
        n, line = current()
        tag = "[%d]" % q
        if tag not in line:
            raise ContentError("%s:%d: the block of gap %d must begin here with its tag"
                               % (name, n, q))
        if ".1" in line:
            line = line[: line.index(".1") + 2]
        else:
            pos += 1
            n, line = current()
        for a in (1, 2, 3):
            if not line.endswith(".%d" % a):
                raise ContentError("%s:%d: answer %d of gap %d must end with its label %d."
                                   % (name, n, a, q, a))
            text = line[:-1]
            pos += 1
            n, line = current()
            while not answer_stop(line, a):
                text = line + "  #" + text
                pos += 1
                n, line = current()
            for part in text.split("#"):
                if drawn_length(part.strip()) + 1 > width - 10:
                    raise ContentError("%s: gap %d answer %d: %d shown characters with its digit;"
                                       " at most %d" % (name, q, a, drawn_length(part.strip()) + 1,
                                                        width - 10))
            if len(text) > 80:
                raise ContentError("%s: gap %d answer %d is longer than 80 characters" % (name, q, a))
            if line.endswith("!"):
                fb = line[:-1]
                pos += 1
                n, line = current()
                while not feedback_stop(line, a):
                    fb = line + "#" + fb
                    pos += 1
                    n, line = current()
                if "#" in fb:
                    raise ContentError("%s: gap %d feedback %d: the message box shows one row only"
                                       % (name, q, a))
                if drawn_length(fb) > width - 14:
                    raise ContentError("%s: gap %d feedback %d: %d shown characters; at most %d"
                                       % (name, q, a, drawn_length(fb), width - 14))
        if q < gaps and not line.endswith("]"):
            raise ContentError("%s:%d: the tag line of gap %d must end with ]" % (name, n, q + 1))
    n, line = current()
    if "^^^" not in line or not line.endswith("^"):
        raise ContentError("%s:%d: the question section must end with a ^^^ line after gap %d"
                           % (name, n, gaps))
    closing = [s for _, s in filled[pos + 1:]]
    if len(closing) > 1:
        raise ContentError("%s: the closing text must be one line (the board shows one row)" % name)
    if closing and drawn_length(closing[0]) > width - 15:
        raise ContentError("%s: closing text of %d shown characters; at most %d"
                           % (name, drawn_length(closing[0]), width - 15))


def build_dictionary(path, name, passage):
    lines = source_lines(path)
    room = 72 if passage is None or passage.width == 80 else 32
    out = []
    found = set()
    pointed = is_pointed(lines)
    for (n, line), stored in zip(lines, visual_lines([l for _, l in lines], "DICT.MIL", name,
                                                     pointed)):
        tags = re.findall(r"\{([0-9]+)\}", stored)
        if stored.strip() and not tags:
            raise ContentError("%s:%d: a dictionary line needs its tag {N}" % (name, n))
        found.update(tags)
        for part in stored.split("#"):
            if drawn_length(part) > room:
                raise ContentError("%s:%d: %d shown characters; at most %d"
                                   % (name, n, drawn_length(part), room))
        out.append(stored)
    if passage is not None:
        missing = [e for e in passage.entries if e not in found]
        if missing:
            raise ContentError("%s: no entry for the dictionary words %s" % (name, ", ".join(missing)))
    return reading_file(lines, name) if pointed else join_lines(out, name)


# ---------------------------------------------------------------------------------------------
# Support files.


def build_help(path, name):
    lines = visual_lines([line for _, line in source_lines(path)], "kelvra.hlp", name)
    if len(lines) > 11:
        raise ContentError("%s: %d lines; the help page has 11 rows" % (name, len(lines)))
    for k, line in enumerate(lines, 1):
        if len(line.strip()) > 64:
            raise ContentError("%s: line %d has %d characters; at most 64"
                               % (name, k, len(line.strip())))
    return join_lines(lines, name)


_OPENING_MARKUP = set("~@#$^&*|")


def shown_length(stored):
    return sum(1 for c in stored if c not in _OPENING_MARKUP)


def build_opening(path, name):
    out = []
    width, rows, row = 26, 11, 0
    source = source_lines(path)
    for (n, line), stored in zip(source, visual_lines([l for _, l in source], "kelvra.2", name)):
        if "^^" in stored:
            if width == 33:
                raise ContentError("%s:%d: a second ^^ line" % (name, n))
            out.append(stored)
            width, rows, row = 33, 3, 0
            continue
        row += 1
        shown = shown_length(stored)
        if row > rows:
            raise ContentError("%s:%d: more than %d lines for a window of %d rows"
                               % (name, n, rows, rows))
        # A full line on a window's last row would scroll the window.
        limit = width - 1 if row == rows else width
        if shown > limit:
            raise ContentError("%s:%d: %d shown characters; at most %d on this row"
                               % (name, n, shown, limit))
        out.append(" " * ((width - shown) // 2) + stored if stored.strip() else "")
    return join_lines(out, name)


def build_picture(path, name):
    rows = [line for _, line in source_lines(path)]
    if len(rows) > 25:
        raise ContentError("%s: %d rows; the screen has 25" % (name, len(rows)))
    out = []
    for r, line in enumerate(rows):
        if len(line) > 80:
            raise ContentError("%s: row %d is wider than 80 columns" % (name, r + 1))
        for m in re.finditer(r"#+", line):
            c0, c1 = m.start(), m.end() - 1
            if c1 == 79:
                # Column 80 is reached only as "column -1" of the next row's first cell.
                if r == 24:
                    raise ContentError("%s: the last cell of the screen cannot be coloured" % name)
                if c0 < 79:
                    out.append("%d %d" % (r * 80 + c0 + 1, r * 80 + 79))
                out.append("%d %d" % ((r + 1) * 80, (r + 1) * 80))
            else:
                out.append("%d %d" % (r * 80 + c0 + 1, r * 80 + c1 + 1))
    return join_lines(out, name)


# ---------------------------------------------------------------------------------------------


def build_all(root):
    src = root / "content" / "src"
    outputs = {}
    passages = {}
    sources = sorted(p for p in src.rglob("*" + SUFFIX) if p.is_file())
    # Passages first: their dictionaries are checked against them.
    sources.sort(key=lambda p: (not p.name.upper().endswith(".TXT" + SUFFIX.upper()), str(p)))
    for path in sources:
        rel = path.relative_to(src)
        target = root / "content" / str(rel)[: -len(SUFFIX)]
        name = str(path.relative_to(root))
        upper = target.name.upper()
        if target.name == "kelvra.lst":
            data = build_picture(path, name)
        elif target.name == "kelvra.2":
            data = build_opening(path, name)
        elif target.name == "kelvra.hlp":
            data = build_help(path, name)
        elif upper.endswith(".TXT"):
            data, passages[target.with_suffix("")] = build_passage(path, name)
        elif upper.endswith(".MIL"):
            data = build_dictionary(path, name, passages.get(target.with_suffix("")))
        else:
            raise ContentError("%s: no rule for this kind of file" % name)
        outputs[target] = data
    return outputs


def shipped_files(root):
    content = root / "content"
    found = [p for p in content.iterdir() if p.is_file() and p.name.startswith("kelvra.")]
    passages = content / "passages"
    if passages.is_dir():
        found += [p for p in passages.iterdir()
                  if p.is_file() and p.suffix.upper() in (".TXT", ".MIL")]
    return found


def find_zorvin(named, root):
    if named:
        return named
    if os.environ.get("ZORVIN"):
        return os.environ["ZORVIN"]
    built = [p for p in root.glob("build*/src/zorvin") if p.is_file() and os.access(p, os.X_OK)]
    if built:
        return str(max(built, key=lambda p: p.stat().st_mtime))
    return shutil.which("zorvin")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true",
                        help="compare the shipped files with the sources instead of writing them")
    parser.add_argument("--root", type=pathlib.Path, default=ROOT, help="the source tree")
    parser.add_argument("--zorvin", help="the program that turns reading order into visual order")
    args = parser.parse_args()
    root = args.root.resolve()
    global ZORVIN
    ZORVIN = find_zorvin(args.zorvin, root)
    if ZORVIN is None:
        print("mkcontent: the zorvin program is needed to convert the sources; build it, or "
              "name it with --zorvin PATH", file=sys.stderr)
        return 1
    try:
        outputs = build_all(root)
    except ContentError as e:
        print("mkcontent: %s" % e, file=sys.stderr)
        return 1
    if args.check:
        problems = []
        for target, data in sorted(outputs.items()):
            rel = target.relative_to(root)
            if not target.exists():
                problems.append("%s: missing" % rel)
            elif target.read_bytes() != data:
                problems.append("%s: differs from its source" % rel)
        for p in sorted(shipped_files(root)):
            if p not in outputs:
                problems.append("%s: has no source under content/src" % p.relative_to(root))
        for p in problems:
            print("mkcontent: %s" % p, file=sys.stderr)
        if problems:
            print("mkcontent: run tools/mkcontent.py to rebuild the content", file=sys.stderr)
            return 1
        print("mkcontent: %d files match their sources" % len(outputs))
        return 0
    for target, data in sorted(outputs.items()):
        target.parent.mkdir(parents=True, exist_ok=True)
        if not target.exists() or target.read_bytes() != data:
            target.write_bytes(data)
            print("wrote %s" % target.relative_to(root))
    return 0


if __name__ == "__main__":
    sys.exit(main())
