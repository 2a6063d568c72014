#!/usr/bin/python3
"""Makes the page's Japanese font: IPA P Gothic (Debian's
fonts-ipafont-gothic) cut with fontTools' subsetter (pyftsubset) to the
characters of code page 932, which is every character a list in Shift_JIS
can hold, and the seven that lists written on Linux or macOS hold in their
place (〜 for ～ and so on: text/cp932.h's aliases), without hinting (the page draws at one size, smoothed), and
renamed: the IPA Font License wants a modified font to carry a name of its
own. The outlines are IPA's, unchanged; the notice glyph (.notdef, a box)
stays, so that a character the font lacks shows as a box.

    /usr/bin/python3 scripts/web/make_font.py SOURCE.ttf OUT.ttf
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "VELT Gothic"
POSTSCRIPT = "VELTGothic"
NO_CHARACTER = {0x80, 0xA0, 0xFD, 0xFE, 0xFF}  # Python's cp932 reads them as stand-ins
ALIASES = "\u301C\u2212\u2016\u2014\u00A2\u00A3\u00AC"  # 〜 − ‖ — ¢ £ ¬


def cp932_characters():
    chars = set()
    for lead in range(0x100):
        if lead in NO_CHARACTER:
            continue
        if 0x81 <= lead <= 0x9F or lead >= 0xE0:
            for trail in range(0x40, 0x100):
                try:
                    chars.add(ord(bytes([lead, trail]).decode("cp932")))
                except UnicodeDecodeError:
                    pass
        else:
            chars.add(ord(bytes([lead]).decode("cp932")))
    chars.update(ord(c) for c in ALIASES)
    return sorted(chars)


def rename(font, source_name):
    names = font["name"]
    for record in list(names.names):
        if record.nameID in (1, 3, 4, 6, 16, 17, 18, 21, 22):
            names.removeNames(nameID=record.nameID)
    described = (f"{FAMILY}: {source_name} cut to the characters of code page 932 without "
                 "hinting and renamed for VELT's browser page, as the IPA Font License requires "
                 "of a modified font. Outlines unchanged.")
    for name_id, text in ((1, FAMILY), (2, "Regular"), (3, f"{FAMILY}; {source_name}"), (4, FAMILY),
                          (6, POSTSCRIPT), (10, described)):
        names.setName(text, name_id, 3, 1, 0x409)
        names.setName(text, name_id, 1, 0, 0)
    if "CFF " in font:
        font["CFF "].cff.fontNames = [POSTSCRIPT]


def main(source, out):
    options = subset.Options()
    options.hinting = False
    options.notdef_outline = True
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.glyph_names = False
    font = TTFont(source)
    source_name = font["name"].getDebugName(4) or "IPAPGothic"
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=cp932_characters())
    subsetter.subset(font)
    rename(font, source_name)
    font.save(out)


if __name__ == "__main__":
    main(*sys.argv[1:])
