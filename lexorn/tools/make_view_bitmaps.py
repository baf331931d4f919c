#!/usr/bin/env python3
"""Draws the archive view's two bitmaps: the folder pane's close button and the list's watermark.

The top-left pixel of each is the colour that the program treats as transparent.

Run from anywhere: python3 lexorn/tools/make_view_bitmaps.py   (writes lexorn/bitmaps/*.bmp)
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'bitmaps')


def bitmap24(width, height, pixel):
    """A bottom-up 24-bit bitmap file; pixel(x, y) gives (r, g, b) with y from the top."""
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        row = b''.join(struct.pack('BBB', *reversed(pixel(x, y))) for x in range(width))
        rows.append(row + b'\0' * (stride - width * 3))
    data = b''.join(rows)
    header = struct.pack('<2sIHHI', b'BM', 14 + 40 + len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + data


def close_button(x, y):
    """A dark cross on magenta, 14 x 14."""
    if 3 <= x <= 10 and 3 <= y <= 10 and (x == y or x == 13 - y or x == y + 1 or x + 1 == 13 - y):
        return (64, 64, 64)
    return (255, 0, 255)


def watermark(x, y):
    """A faint archive box with its band, on white, 96 x 96."""
    if 16 <= x < 80 and 20 <= y < 84:
        if 44 <= y < 56:
            return (214, 224, 236)
        if x in (16, 79) or y in (20, 83):
            return (200, 210, 224)
        return (236, 240, 246)
    if 40 <= x < 56 and 8 <= y < 20:
        return (214, 224, 236)
    return (255, 255, 255)


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, 'pane_close.bmp'), 'wb') as out:
        out.write(bitmap24(14, 14, close_button))
    with open(os.path.join(OUT, 'watermark.bmp'), 'wb') as out:
        out.write(bitmap24(96, 96, watermark))


if __name__ == '__main__':
    main()
