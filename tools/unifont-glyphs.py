#!/usr/bin/env python3
"""Writes the 8x16 glyphs of GNU Unifont that a PC text screen can show, as C++ initialisers.

    unifont-glyphs.py UNIFONT_HEX OUTPUT

UNIFONT_HEX is the font in its .hex form (Debian package "unifont":
/usr/share/unifont/unifont.hex): one glyph a line, "CODEPOINT:BITMAP", the bitmap 32 hex
digits for a glyph 8 pixels wide (16 rows of one byte, top row first, leftmost pixel in the
high bit) and 64 for one 16 pixels wide. OUTPUT gets one line per 8-pixel glyph in the
Unicode blocks that code page 862 draws from, "{0xCODEPOINT, {0xRR, ...16 rows}},", in code
point order; the program picks its 256 glyphs out of them while compiling, so the choice of
glyph for each code stays with the code page table.
"""

import sys

# Basic Latin to Latin Extended-B, Greek, Hebrew, General Punctuation to Miscellaneous
# Technical (arrows, mathematical operators among them), Box Drawing to Miscellaneous Symbols.
BLOCKS = [(0x0000, 0x024F), (0x0370, 0x03FF), (0x0590, 0x05FF), (0x2000, 0x23FF),
          (0x2500, 0x26FF)]


def wanted(cp):
    return any(lo <= cp <= hi for lo, hi in BLOCKS)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: unifont-glyphs.py UNIFONT_HEX OUTPUT")
    source, target = sys.argv[1], sys.argv[2]
    glyphs = {}
    with open(source, encoding="ascii") as font:
        for number, line in enumerate(font, 1):
            line = line.strip()
            if not line:
                continue
            code, sep, bitmap = line.partition(":")
            if not sep:
                sys.exit(f"{source}:{number}: not a glyph line")
            cp = int(code, 16)
            if len(bitmap) == 32 and wanted(cp):
                glyphs[cp] = bytes.fromhex(bitmap)
    if not glyphs:
        sys.exit(f"{source}: no 8x16 glyphs found")
    lines = [f"// Generated from {source} by tools/unifont-glyphs.py; GNU Unifont, GPL-2.0-or-later.\n"]
    for cp in sorted(glyphs):
        rows = ", ".join(f"0x{b:02X}" for b in glyphs[cp])
        lines.append(f"{{0x{cp:04X}, {{{rows}}}}},\n")
    with open(target, "w", encoding="ascii") as out:
        out.writelines(lines)


if __name__ == "__main__":
    main()
