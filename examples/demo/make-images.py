#!/usr/bin/env python3
"""Draws the demo site's pictures (GIF and PNG) with nothing but the standard library.

Run from this folder; the pictures it writes into src/ are committed beside it."""
import struct
import zlib


def landscape(width, height, frame):
    """Rows of (r, g, b): sky, sun, hills and a coloured frame."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            if x in (0, width - 1) or y in (0, height - 1):
                c = frame
            elif (x - width * 3 // 4) ** 2 + (y - height // 4) ** 2 < (height // 8) ** 2:
                c = (250, 210, 40)
            elif y > height * 2 // 3 - abs((x % (width // 2)) - width // 4) // 2:
                c = (40, 150, 60)
            else:
                c = (150, 200, 255)
            row.append(c)
        rows.append(row)
    return rows


def badge(width, height, colour):
    """A rounded badge with a white bar, for the new and updated markers."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            corner = (x in (0, width - 1)) and (y in (0, height - 1))
            if corner:
                c = (255, 255, 255)
            elif height // 2 - 1 <= y <= height // 2 and 2 <= x < width - 2:
                c = (255, 255, 255)
            else:
                c = colour
            row.append(c)
        rows.append(row)
    return rows


def write_png(name, rows):
    height, width = len(rows), len(rows[0])
    raw = b''.join(b'\0' + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))

    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    with open(name, 'wb') as out:
        out.write(png)


def write_gif(name, rows):
    """A GIF whose LZW stream restarts every two pixels, so the code size never grows."""
    height, width = len(rows), len(rows[0])
    palette = []
    for row in rows:
        for px in row:
            if px not in palette:
                palette.append(px)
    assert len(palette) <= 4
    palette += [(0, 0, 0)] * (4 - len(palette))
    pixels = [palette.index(px) for row in rows for px in row]
    clear, end, bits = 4, 5, 3
    codes = []
    for i in range(0, len(pixels), 2):
        codes.append(clear)
        codes.extend(pixels[i:i + 2])
    codes.append(end)
    stream, acc, n = bytearray(), 0, 0
    for code in codes:
        acc |= code << n
        n += bits
        while n >= 8:
            stream.append(acc & 0xFF)
            acc >>= 8
            n -= 8
    if n:
        stream.append(acc)
    blocks = b''.join(bytes([len(stream[i:i + 255])]) + stream[i:i + 255] for i in range(0, len(stream), 255))
    gif = b'GIF89a' + struct.pack('<HHBBB', width, height, 0x81, 0, 0)
    gif += b''.join(bytes(c) for c in palette)
    gif += b',' + struct.pack('<HHHHB', 0, 0, width, height, 0) + bytes([2]) + blocks + b'\0;'
    with open(name, 'wb') as out:
        out.write(gif)


def logo(width, height):
    """The letter T on a blue tile."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            bar = 3 <= y <= 5 and 4 <= x < width - 4
            stem = y > 5 and y < height - 3 and width // 2 - 2 <= x <= width // 2 + 1
            row.append((255, 255, 255) if bar or stem else (40, 90, 200))
        rows.append(row)
    return rows


write_gif('src/logo.gif', logo(32, 24))
write_gif('src/new.gif', badge(24, 10, (40, 150, 60)))
write_gif('src/updated.gif', badge(24, 10, (230, 120, 30)))
write_png('src/news/photo.png', landscape(64, 40, (90, 60, 30)))
