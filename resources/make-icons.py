#!/usr/bin/env python3
"""Draws the 16x16 type icons of the default types file as 24-bit BMP files.

Run from this folder; the BMP files it writes are committed beside it."""
import struct

PALETTE = {
    '.': (255, 0, 255),   # background, the usual transparent magenta
    'k': (40, 40, 40),    # outline
    'w': (255, 255, 255),
    'g': (150, 150, 150),
    'b': (40, 90, 200),
    's': (150, 200, 255),
    'n': (40, 150, 60),
    'y': (240, 200, 40),
    'o': (230, 120, 30),
    'r': (200, 40, 40),
    'p': (150, 60, 180),
}

SHEET = [
    "..kkkkkkkkk.....",
    "..kwwwwwwwkk....",
    "..kwwwwwwwkwk...",
    "..kwwwwwwwkkkk..",
    "..kwwwwwwwwwwk..",
    "..kwLLLLLLLwwk..",
    "..kwwwwwwwwwwk..",
    "..kwLLLLLLLLwk..",
    "..kwwwwwwwwwwk..",
    "..kwLLLLLLwwwk..",
    "..kwwwwwwwwwwk..",
    "..kwLLLLLLLLwk..",
    "..kwwwwwwwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kkkkkkkkkkkk..",
    "................",
]

HTML = [
    "..kkkkkkkkk.....",
    "..kwwwwwwwkk....",
    "..kwwwwwwwkwk...",
    "..kwwwwwwwkkkk..",
    "..kwwwwwwwwwwk..",
    "..kwwoowwoowwk..",
    "..kwowwwwwwowk..",
    "..kowwwwwwwwok..",
    "..kwowwwwwwowk..",
    "..kwwoowwoowwk..",
    "..kwwwwwwwwwwk..",
    "..kwbbbbbbbbwk..",
    "..kwwwwwwwwwwk..",
    "..kwbbbbbwwwwk..",
    "..kkkkkkkkkkkk..",
    "................",
]

PICTURE = [
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kssssssssssssk.",
    ".kssssssssyyssk.",
    ".ksssssssyyyysk.",
    ".kssssssssyyssk.",
    ".kssssssssssssk.",
    ".ksssnssssssssk.",
    ".kssnnnssssssnk.",
    ".ksnnnnnsssnnnk.",
    ".knnnnnnnnnnnnk.",
    ".knnnnnnnnnnnnk.",
    ".kFFFFFFFFFFFFk.",
    ".kFFFFFFFFFFFFk.",
    ".kkkkkkkkkkkkkk.",
    "................",
]

INCLUDE = [
    "..kkkkkkkkkkkk..",
    "..kwwwwwwwwwwk..",
    "..kwggggggggwk..",
    "..kwwwwwwwwwwk..",
    "..kwggggggggwk..",
    "..kwwwwwwwwwwk..",
    "..kkkkkkkkkkkk..",
    "......kppk......",
    "......kppk......",
    "....kkppppkk....",
    ".....kppppk.....",
    "......kppk......",
    ".......kk.......",
    "..kkkkkkkkkkkk..",
    "..kwggggggggwk..",
    "..kkkkkkkkkkkk..",
]

FOLDER = [
    "................",
    "................",
    ".kkkkk..........",
    "kyyyyyk.........",
    "kyyyyyykkkkkkkk.",
    "kyyyyyyyyyyyyyk.",
    "kyykkkkkkkkkkkkk",
    "kyk yyyyyyyyyyyk",
    "kyk yyyyyyyyyyk.",
    "kk yyyyyyyyyyyk.",
    "kk yyyyyyyyyyk..",
    "k yyyyyyyyyyyk..",
    "kkkkkkkkkkkkk...",
    "................",
    "................",
    "................",
]

DEFAULT = [
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kggggggggggggk.",
    ".kgggggkkggggggk",
    ".kggggkggkgggggk",
    ".kgggggggkgggggk",
    ".kggggggkggggggk",
    ".kgggggkgggggggk",
    ".kgggggkgggggggk",
    ".kggggggggggggk.",
    ".kgggggkgggggggk",
    ".kggggggggggggk.",
    ".kggggggggggggk.",
    ".kkkkkkkkkkkkkk.",
    "................",
    "................",
]


def recolour(rows, **swaps):
    return [''.join(swaps.get(c, c) for c in row) for row in rows]


def write_bmp(name, rows):
    rows = [(row + '.' * 16)[:16].replace(' ', 'y') for row in rows]
    row_bytes = 16 * 3
    pixels = b''
    for row in reversed(rows):  # bottom-up
        for c in row:
            r, g, b = PALETTE[c]
            pixels += bytes((b, g, r))
    header = struct.pack('<2sIHHI', b'BM', 54 + len(pixels), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, 16, 16, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    assert len(pixels) == row_bytes * 16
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
