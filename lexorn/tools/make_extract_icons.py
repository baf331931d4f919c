#!/usr/bin/env python3
"""Draws the two 16 x 16 icons of the extract dialog's small tool bar and writes them as .ico files:
an arrow into a folder (go to the typed folder) and a folder with a star (new folder).

Run from anywhere: python3 lexorn/tools/make_extract_icons.py   (writes lexorn/extract_*.ico)
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..')
SIZE = 16

FOLDER = (226, 178, 60)
FOLDER_EDGE = (150, 110, 30)
ARROW = (40, 120, 40)
STAR = (200, 40, 40)


def folder(x, y):
    if 2 <= x <= 6 and 3 <= y <= 4:
        return FOLDER_EDGE
    if 1 <= x <= 14 and 5 <= y <= 13:
        return FOLDER_EDGE if x in (1, 14) or y in (5, 13) else FOLDER
    return None


def go(x, y):
    # A right arrow over the folder.
    if 6 <= y <= 8 and 3 <= x <= 9:
        return ARROW
    if 10 <= x <= 13 and abs(y - 7) <= 13 - x:
        return ARROW
    return folder(x, y)


def new_folder(x, y):
    if (x == 12 and 0 <= y <= 6) or (y == 3 and 9 <= x <= 15) or (abs(x - 12) == abs(y - 3) and abs(x - 12) <= 2):
        return STAR
    return folder(x, y)


def write_icon(name, pixel):
    rows = []
    mask_rows = []
    for y in range(SIZE - 1, -1, -1):   # bottom-up
        row = b''
        bits = 0
        for x in range(SIZE):
            colour = pixel(x, y)
            if colour is None:
                row += bytes((0, 0, 0, 0))
                bits |= 1 << (SIZE - 1 - x)
            else:
                r, g, b = colour
                row += bytes((b, g, r, 255))
        rows.append(row)
        mask_rows.append(struct.pack('>H', bits) + b'\0\0')   # rows padded to four bytes
    image = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    image += b''.join(rows) + b''.join(mask_rows)
    header = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
    with open(os.path.join(OUT, name), 'wb') as f:
        f.write(header + entry + image)


write_icon('extract_go.ico', go)
write_icon('extract_new_folder.ico', new_folder)
