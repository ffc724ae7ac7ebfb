#!/usr/bin/env python3
"""Draws the 16x16 type icons of the default types file as 24-bit BMP files.

The background is the key colour magenta, which the program shows as transparent. Each
icon is pixel art on the 16-pixel grid, so it stays sharp at twice the size too, where the
program doubles every pixel. Run from this folder; the BMP files it writes are committed
beside it."""
import struct

PALETTE = {
    '.': (255, 0, 255),   # key colour: transparent when shown
    'k': (48, 48, 56),    # outline
    'w': (255, 255, 255),
    'l': (226, 230, 236),  # light shade
    'g': (150, 154, 160),
    'b': (40, 96, 200),
    's': (160, 206, 250),
    'n': (52, 150, 70),
    'd': (30, 110, 50),
    'y': (246, 200, 60),
    'Y': (214, 160, 30),
    'o': (226, 110, 30),
    'r': (200, 48, 48),
    'p': (130, 70, 180),
}

SHEET = [
    "..kkkkkkkkk.....",
    "..kwwwwwwwkk....",
    "..kwwwwwwwklk...",
    "..kwwwwwwwkllk..",
    "..kwwwwwwwkkkkk.",
    "..kwwwwwwwwwwwk.",
    "..kwLLLLLLLLwwk.",
    "..kwwwwwwwwwwwk.",
    "..kwLLLLLLLLLwk.",
    "..kwwwwwwwwwwwk.",
    "..kwLLLLLLLwwwk.",
    "..kwwwwwwwwwwwk.",
    "..kwLLLLLLLLLwk.",
    "..kwwwwwwwwwwwk.",
    "..kkkkkkkkkkkkk.",
    "................",
]

HTML = [
    "..kkkkkkkkk.....",
    "..kwwwwwwwkk....",
    "..kwwwwwwwklk...",
    "..kwwwwwwwkllk..",
    "..kwwwwwwwkkkkk.",
    "..kwwwwwwwwwwwk.",
    "..kwwowwwwowwwk.",
    "..kwowwwwwwowwk.",
    "..kowwwwwwwwowk.",
    "..kwowwwwwwowwk.",
    "..kwwowwwwowwwk.",
    "..kwwwwwwwwwwwk.",
    "..kwbbbbbbbbbwk.",
    "..kwwwwwwwwwwwk.",
    "..kkkkkkkkkkkkk.",
    "................",
]

PICTURE = [
    "................",
    "kkkkkkkkkkkkkkkk",
    "kssssssssssssssk",
    "kssssssssssyyssk",
    "ksssssssssyyyysk",
    "ksssssssssyyyysk",
    "kssssssssssyyssk",
    "ksssnssssssssssk",
    "kssnnnsssssssssk",
    "ksnnnnnssssnsssk",
    "knnnnnnnssnnnssk",
    "kddnnnnnnnnnnnnk",
    "kddddnnnnnnnnddk",
    "kFFFFFFFFFFFFFFk",
    "kkkkkkkkkkkkkkkk",
    "................",
]

INCLUDE = [
    "..kkkkkkkkkkkk..",
    "..kwwwwwwwwwwk..",
    "..kwggggggggwk..",
    "..kwwwwwwwwwwk..",
    "..kwggggggwwwk..",
    "..kkkkkkkkkkkk..",
    "......kppk......",
    "......kppk......",
    "....kkkppkkk....",
    ".....kppppk.....",
    "......kppk......",
    ".......kk.......",
    "..kkkkkkkkkkkk..",
    "..kwggggggggwk..",
    "..kwwwwwwwwwwk..",
    "..kkkkkkkkkkkk..",
]

FOLDER = [
    "................",
    "................",
    ".kkkkkk.........",
    "kYYYYYYk........",
    "kYYYYYYYkkkkkkk.",
    "kYYYYYYYYYYYYYk.",
    "kYYkkkkkkkkkkkkk",
    "kYkyyyyyyyyyyyyk",
    "kYkyyyyyyyyyyyk.",
    "kkyyyyyyyyyyyyk.",
    "kkyyyyyyyyyyyk..",
    "kyyyyyyyyyyyyk..",
    "kkkkkkkkkkkkkk..",
    "................",
    "................",
    "................",
]

DEFAULT = [
    "..kkkkkkkkk.....",
    "..kwwwwwwwkk....",
    "..kwwwwwwwklk...",
    "..kwwwwwwwkllk..",
    "..kwwwwwwwkkkkk.",
    "..kwwwwkkkwwwwk.",
    "..kwwwkwwwkwwwk.",
    "..kwwwwwwwkwwwk.",
    "..kwwwwwwkwwwwk.",
    "..kwwwwwkwwwwwk.",
    "..kwwwwwkwwwwwk.",
    "..kwwwwwwwwwwwk.",
    "..kwwwwwkwwwwwk.",
    "..kwwwwwwwwwwwk.",
    "..kkkkkkkkkkkkk.",
    "................",
]


def recolour(rows, **swaps):
    return [''.join(swaps.get(c, c) for c in row) for row in rows]


def write_bmp(name, rows):
    assert len(rows) == 16 and all(len(row) == 16 for row in rows), name
    pixels = b''
    for row in reversed(rows):  # bottom-up
        for c in row:
            r, g, b = PALETTE[c]
            pixels += bytes((b, g, r))
    header = struct.pack('<2sIHHI', b'BM', 54 + len(pixels), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, 16, 16, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(name, 'wb') as out:
        out.write(header + info + pixels)


write_bmp('page.bmp', recolour(SHEET, L='b'))
write_bmp('html.bmp', HTML)
write_bmp('gif.bmp', recolour(PICTURE, F='r'))
write_bmp('png.bmp', recolour(PICTURE, F='b'))
write_bmp('jpg.bmp', recolour(PICTURE, F='o'))
write_bmp('include.bmp', INCLUDE)
write_bmp('folder.bmp', FOLDER)
write_bmp('default.bmp', DEFAULT)
write_bmp('Default.bmp', DEFAULT)
