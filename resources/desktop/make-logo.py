#!/usr/bin/env python3
"""Draws the program's icon: a rounded square of four mosaic tiles, teal and amber as in the
logo of the main window, on a dark ground.

Writes tessarin.svg and tessarin-N.png for every size the desktop asks for. The PNG files are
drawn here pixel by pixel with 4x4 samples per pixel, so nothing but Python is needed. Run
from this folder; the files it writes are committed beside it."""
import struct
import zlib

SIZES = (16, 32, 48, 64, 128, 256)

GROUND = (40, 40, 48)
TEAL = (0, 128, 128)
AMBER = (230, 160, 20)

# The design on a 64-unit square: the ground's corner radius, then the four tiles as
# (x, y, side, colour), with a small corner radius each. Every edge lies on a multiple of 4
# units, so at 16 pixels the tiles and their gaps keep sharp edges.
GROUND_RADIUS = 12
TILE_RADIUS = 3
TILES = (
    (8, 8, 20, TEAL),
    (36, 8, 20, AMBER),
    (8, 36, 20, AMBER),
    (36, 36, 20, TEAL),
)
SAMPLES = 4


def inside_rounded(x, y, left, top, side, radius):
    if not (left <= x < left + side and top <= y < top + side):
        return False
    cx = min(max(x, left + radius), left + side - radius)
    cy = min(max(y, top + radius), top + side - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def colour_at(x, y):
    """The design's colour at a point of the 64-unit square, or None outside the ground."""
    if not inside_rounded(x, y, 0, 0, 64, GROUND_RADIUS):
        return None
    for left, top, side, colour in TILES:
        if inside_rounded(x, y, left, top, side, TILE_RADIUS):
            return colour
    return GROUND


def render(size):
    """RGBA rows of the icon at size x size pixels."""
    scale = 64.0 / size
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    colour = colour_at((px + (sx + 0.5) / SAMPLES) * scale, (py + (sy + 0.5) / SAMPLES) * scale)
                    if colour is not None:
                        r += colour[0]
                        g += colour[1]
                        b += colour[2]
                        covered += 1
            if covered:
                row += bytes((r // covered, g // covered, b // covered, 255 * covered // SAMPLES ** 2))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def png_chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))


def write_png(name, rows):
    size = len(rows)
    header = struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)
    raw = b''.join(b'\0' + row for row in rows)
    with open(name, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n' + png_chunk(b'IHDR', header) + png_chunk(b'IDAT', zlib.compress(raw, 9)) +
                  png_chunk(b'IEND', b''))


def hex_colour(colour):
    return '#%02x%02x%02x' % colour


def write_svg(name):
    shapes = ['  <rect width="64" height="64" rx="%d" fill="%s"/>' % (GROUND_RADIUS, hex_colour(GROUND))]
    for left, top, side, colour in TILES:
        shapes.append('  <rect x="%d" y="%d" width="%d" height="%d" rx="%d" fill="%s"/>' %
                      (left, top, side, side, TILE_RADIUS, hex_colour(colour)))
    with open(name, 'w') as out:
        out.write('<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">\n')
        out.write('\n'.join(shapes) + '\n</svg>\n')


write_svg('tessarin.svg')
for icon_size in SIZES:
    write_png('tessarin-%d.png' % icon_size, render(icon_size))
