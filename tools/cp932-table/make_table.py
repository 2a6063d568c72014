#!/usr/bin/env python3
"""Writes tests/data/cp932.txt: code page 932 as every VELT converter must
convert it, taken from Python's own cp932 codec (Microsoft's table), which
shares no code with ICU, Windows or the browser.

Decoding is the codec's, but for the bytes 0x80, 0xA0 and 0xFD-0xFF, which
begin no character here: the codec reads them as stand-ins (U+0080,
U+F8F0-U+F8F3) that no list means as text.

Encoding is decoding turned round, so that what is saved reads back as
itself (the codec also writes 〜 as ～'s code and ¢ as ￠'s, one way only).
Where several codes decode to one character, the one Windows writes is
taken: the lowest, except that the NEC-selected IBM extension (leads 0xED,
0xEE) comes after IBM's own (0xFA-0xFC). The codec itself takes 0xED and
0xEE there.

    python3 tools/cp932-table/make_table.py   # rewrites the file
"""
import pathlib

OUT = pathlib.Path(__file__).resolve().parents[2] / "tests" / "data" / "cp932.txt"
NO_CHARACTER = {0x80, 0xA0, 0xFD, 0xFE, 0xFF}


def decoded(bs):
    try:
        text = bs.decode("cp932")
    except UnicodeDecodeError:
        return None
    return text if len(text) == 1 else None


def main():
    decodes = []
    for lead in range(256):
        if lead in NO_CHARACTER:
            continue
        one = decoded(bytes([lead]))
        if one is not None:
            decodes.append((bytes([lead]), one))
            continue
        for trail in range(256):
            two = decoded(bytes([lead, trail]))
            if two is not None:
                decodes.append((bytes([lead, trail]), two))
    def rank(bs):
        return (bs[0] in (0xED, 0xEE), bs)

    encodes = {}
    for bs, ch in decodes:
        if ch not in encodes or rank(bs) < rank(encodes[ch]):
            encodes[ch] = bs
    encodes = sorted((ord(ch), bs) for ch, bs in encodes.items())
    lines = [
        "# Code page 932: what every converter of VELT's decodes and encodes.",
        "# Written by tools/cp932-table/make_table.py from Python's cp932 codec",
        "# (Microsoft's table); the script says where it departs from the codec.",
        "# 'd <bytes> <code point>': these bytes decode to this character; byte",
        "# sequences of one or two bytes not listed do not decode.",
        "# 'e <code point> <bytes>': this character encodes to these bytes; code",
        "# points of the Basic Multilingual Plane not listed do not encode.",
    ]
    lines += ["d %s %04X" % (bs.hex().upper(), ord(ch)) for bs, ch in decodes]
    lines += ["e %04X %s" % (code, bs.hex().upper()) for code, bs in encodes]
    OUT.parent.mkdir(parents=True, exist_ok=True)
    OUT.write_text("\n".join(lines) + "\n", encoding="ascii")
    print("%s: %d decodings, %d encodings" % (OUT, len(decodes), len(encodes)))


if __name__ == "__main__":
    main()
