#!/usr/bin/env python3
"""Draws the images of Ravo's menus and tool bars and writes them as bitmaps.

Each image strip is one row of square images, one per command id of its tool-bar resource
(toolbars.rc lists the ids in the same order). Glyphs are drawn from simple shapes on a
16-unit grid, scaled to the strip's size and anti-aliased by supersampling.

Run from anywhere: python3 lexorn/tools/make_bitmaps.py   (writes lexorn/bitmaps/*.bmp)
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'bitmaps')

# --- Shapes: coverage predicates on the 16-unit grid --------------------------------------

def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1

def round_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside

def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r

def ring(cx, cy, r, width):
    return lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r

def polygon(*points):
    def inside(x, y):
        result = False
        n = len(points)
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                result = not result
        return result
    return inside

def line(ax, ay, bx, by, width):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        length = dx * dx + dy * dy
        t = 0 if length == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length))
        px, py = ax + t * dx, ay + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2
    return inside

def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)

def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)

# --- Colours ------------------------------------------------------------------------------

OUTLINE = (70, 60, 50)
BOX = (201, 150, 88)
BOX_LID = (170, 118, 60)
ZIP = (250, 235, 180)
FOLDER = (240, 196, 80)
FOLDER_DARK = (196, 148, 40)
PAPER = (250, 250, 250)
PAPER_EDGE = (120, 120, 130)
BLUE = (50, 110, 200)
GREEN = (40, 160, 70)
RED = (205, 50, 45)
GREY = (110, 110, 120)
YELLOW = (250, 210, 40)
WHITE = (255, 255, 255)

# --- Glyphs: lists of (shape, colour), painted in order -----------------------------------

def archive(x0=2, y0=4, x1=13, y1=14):
    return [
        (round_rect(x0, y0, x1, y1, 1), OUTLINE),
        (rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1), BOX),
        (rect(x0 + 1, y0 + 1, x1 - 1, y0 + 3), BOX_LID),
        (rect((x0 + x1) / 2 - 1, y0 + 1, (x0 + x1) / 2 + 1, y1 - 1), ZIP),
    ]

def folder(open_=False):
    shapes = [
        (polygon((1, 4), (6, 4), (7.5, 5.5), (15, 5.5), (15, 14), (1, 14)), FOLDER_DARK),
        (rect(2, 6.5, 14, 13), FOLDER),
    ]
    if open_:
        shapes.append((polygon((3.5, 8), (15.5, 8), (13.5, 14), (1, 14)), FOLDER_DARK))
        shapes.append((polygon((4.2, 9), (14.3, 9), (12.8, 13), (2.4, 13)), YELLOW))
    return shapes

def page(x0, y0, x1, y1, lines=True):
    shapes = [(rect(x0, y0, x1, y1), PAPER_EDGE), (rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1), PAPER)]
    if lines:
        y = y0 + 3
        while y < y1 - 2:
            shapes.append((rect(x0 + 2.5, y, x1 - 2.5, y + 0.8), GREY))
            y += 2.5
    return shapes

def plus(cx, cy, size, colour):
    return [(rect(cx - size, cy - 1.2, cx + size, cy + 1.2), colour),
            (rect(cx - 1.2, cy - size, cx + 1.2, cy + size), colour)]

def arrow_right(x0, y, x1, colour, width=2.4):
    head = 3.2
    return [(rect(x0, y - width / 2, x1 - head, y + width / 2), colour),
            (polygon((x1 - head - 0.6, y - head), (x1, y), (x1 - head - 0.6, y + head)), colour)]

def arrow_up(x, y0, y1, colour, width=2.4):
    head = 3.2
    return [(rect(x - width / 2, y0 + head, x + width / 2, y1), colour),
            (polygon((x - head, y0 + head + 0.6), (x, y0), (x + head, y0 + head + 0.6)), colour)]

def check(colour, scale=1.0, dx=0, dy=0):
    return [(union(line(3 * scale + dx, 8.5 * scale + dy, 6.5 * scale + dx, 12 * scale + dy, 2.6),
                   line(6.5 * scale + dx, 12 * scale + dy, 13 * scale + dx, 4 * scale + dy, 2.6)), colour)]

def star(cx, cy, r, colour):
    points = []
    for i in range(10):
        angle = -math.pi / 2 + i * math.pi / 5
        radius = r if i % 2 == 0 else r * 0.45
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return [(polygon(*points), colour)]

def cross(colour, inset=3):
    return [(union(line(inset, inset, 16 - inset, 16 - inset, 3), line(16 - inset, inset, inset, 16 - inset, 3)), colour)]

def gear():
    teeth = []
    for i in range(8):
        a = i * math.pi / 4
        teeth.append(line(8, 8, 8 + 6.5 * math.cos(a), 8 + 6.5 * math.sin(a), 2.6))
    return [(union(circle(8, 8, 5), *teeth), GREY), (circle(8, 8, 2), WHITE)]

GLYPHS = {
    57600: archive() + star(12.5, 3.5, 3.3, YELLOW),                          # new archive
    57601: folder(open_=True),                                                # open archive
    32772: archive() + cross(RED, 5),                                         # close archive
    32773: [(rect(1, 3.5, 15, 12.5), PAPER_EDGE), (rect(2, 4.5, 14, 11.5), PAPER),
            (union(line(2, 4.8, 8, 9, 1.2), line(8, 9, 14, 4.8, 1.2)), PAPER_EDGE)],   # e-mail
    57607: [(rect(4, 1, 12, 6), PAPER_EDGE), (rect(5, 2, 11, 6), PAPER),
            (round_rect(1, 6, 15, 12, 1), GREY), (rect(4, 10, 12, 15), PAPER_EDGE),
            (rect(5, 11, 11, 14), PAPER), (circle(12.5, 8, 0.9), GREEN)],   # print
    32774: page(3, 1, 13, 15),                                                # properties
    32775: [(rect(2, 2, 14, 14), PAPER_EDGE), (rect(3, 3, 13, 13), PAPER)]
           + arrow_right(4, 10, 12, BLUE, 2.0) + [(rect(4, 6, 6.2, 11), BLUE)],   # shortcut
    57665: [(rect(3, 1, 11, 15), BOX_LID), (rect(4, 2, 10, 14), BOX), (circle(8.7, 8.5, 0.8), OUTLINE)]
           + arrow_right(9, 8, 15.5, RED, 2.0),                               # exit
    32777: archive(1, 5, 11, 15) + plus(12, 4.5, 3.5, GREEN),                 # add
    32812: cross(RED),                                                        # delete
    32791: archive(1, 5, 11, 15) + arrow_up(12.5, 0.5, 9, BLUE),              # extract
    32792: [(ring(6.5, 6.5, 5, 1.8), OUTLINE), (circle(6.5, 6.5, 3.3), (200, 225, 250)),
            (line(10, 10, 14.5, 14.5, 3), OUTLINE)],                          # view
    32872: page(1, 1, 10, 11, False) + page(6, 5, 15, 15),                    # copy
    32874: [(round_rect(2, 2, 14, 15, 1), BOX_LID), (rect(5, 1, 11, 4), GREY)] + page(5, 5, 13, 14),   # paste
    32793: [(minus(rect(1, 1, 15, 15), rect(2.2, 2.2, 13.8, 13.8)), BLUE)] + check(GREEN, 0.8, 1.6, 1.6),   # select all
    32797: [(ring(8, 6.5, 4.2, 1.6), GREY), (round_rect(2.5, 7, 13.5, 15, 1), YELLOW),
            (circle(8, 10.5, 1.2), OUTLINE), (rect(7.5, 10.5, 8.5, 13), OUTLINE)],   # encrypt
    32887: archive(0.5, 4, 7, 14) + archive(9, 4, 15.5, 14),                  # split and merge
    32798: archive() + check(GREEN),                                          # test
    32808: gear(),                                                            # settings
    32810: [(circle(8, 8, 7), BLUE), (ring(8, 8, 7, 1), (30, 70, 150)),
            (union(rect(1, 7.4, 15, 8.6), rect(7.4, 1, 8.6, 15), ring(8, 8, 3.8, 1.1)), (170, 210, 250))],   # update
    57664: [(circle(8, 8, 7), BLUE), (circle(8, 4.5, 1.3), WHITE), (rect(7, 7, 9, 12.5), WHITE)],   # about
    32886: [(rect(1, 1, 7, 7), BLUE), (rect(9, 1, 15, 7), GREEN), (rect(1, 9, 7, 15), YELLOW),
            (rect(9, 9, 15, 15), RED)],                                       # next view style
    32816: arrow_right(1.5, 8, 14.5, GREEN, 3.2),                             # go to the typed folder
    32817: folder() + arrow_up(8, 1, 12, GREEN, 2.4),                         # up one folder
    32820: folder() + star(12.5, 3.5, 3.3, YELLOW),                           # new folder
    32819: [(rect(1, 2, 3.5, 4.5), BLUE), (rect(5, 2.5, 15, 4), GREY),
            (rect(1, 6.8, 3.5, 9.3), BLUE), (rect(5, 7.3, 15, 8.8), GREY),
            (rect(1, 11.6, 3.5, 14.1), BLUE), (rect(5, 12.1, 15, 13.6), GREY)],   # list modes
    32802: [(rect(1, 2, 15, 4), BLUE)] + [(rect(1, y, 5, y + 1.6), GREY) for y in (6, 9.5, 13)]
           + [(rect(6.5, y, 10, y + 1.6), GREY) for y in (6, 9.5, 13)]
           + [(rect(11.5, y, 15, y + 1.6), GREY) for y in (6, 9.5, 13)],     # details
    32803: [(round_rect(1, 1, 7, 7, 1), BLUE), (round_rect(9, 1, 15, 7, 1), BLUE),
            (round_rect(1, 9, 7, 15, 1), BLUE), (round_rect(9, 9, 15, 15, 1), BLUE)],   # icons
    32804: [(rect(1, 2, 3.5, 4.5), BLUE), (rect(5, 2.5, 15, 4), GREY),
            (rect(1, 6.8, 3.5, 9.3), BLUE), (rect(5, 7.3, 15, 8.8), GREY),
            (rect(1, 11.6, 3.5, 14.1), BLUE), (rect(5, 12.1, 15, 13.6), GREY)],   # list
    32805: [(round_rect(1, 1.5, 6.5, 7, 1), BLUE), (rect(8, 2.5, 15, 3.7), GREY), (rect(8, 5, 13, 6), GREY),
            (round_rect(1, 9, 6.5, 14.5, 1), BLUE), (rect(8, 10, 15, 11.2), GREY),
            (rect(8, 12.5, 13, 13.5), GREY)],                                 # tiles
}

# --- Strips, in the order of their tool-bar resources (toolbars.rc) -------------------------

MENU_IDS = [57600, 57601, 32772, 32773, 57607, 32774, 32775, 57665, 32777, 32812, 32791, 32792,
            32872, 32874, 32793, 32797, 32887, 32798, 32808, 32810, 57664, 32802, 32803, 32804, 32805]
TOOLBAR_IDS = [57600, 57601, 32777, 32791, 32792, 32886]
ADDRESS_IDS = [32816, 32817, 32820, 32819]
LIST_MODE_IDS = [32802, 32803, 32804, 32805]
VIEW_MENU_IDS = LIST_MODE_IDS + [32808]

BUTTON_FACE = (212, 208, 200)   # background of the strips for common controls without alpha

def render(glyph, size, outline=False):
    """RGBA rows of one image; with outline, a one-pixel dark edge around the glyph."""
    samples = 4
    scale = 16.0 / size
    pixels = [[(0.0, 0.0, 0.0, 0.0)] * size for _ in range(size)]
    for shape, colour in glyph:
        for py in range(size):
            for px in range(size):
                covered = 0
                for sy in range(samples):
                    for sx in range(samples):
                        x = (px + (sx + 0.5) / samples) * scale
                        y = (py + (sy + 0.5) / samples) * scale
                        if shape(x, y):
                            covered += 1
                if not covered:
                    continue
                a = covered / (samples * samples)
                r, g, b, base = pixels[py][px]
                out = a + base * (1 - a)
                mix = lambda c, d: (c * a + d * base * (1 - a)) / out
                pixels[py][px] = (mix(colour[0], r), mix(colour[1], g), mix(colour[2], b), out)
    if outline:
        edged = [row[:] for row in pixels]
        for py in range(size):
            for px in range(size):
                if pixels[py][px][3] >= 0.5:
                    continue
                near = max((pixels[qy][qx][3] for qy in range(max(0, py - 1), min(size, py + 2))
                            for qx in range(max(0, px - 1), min(size, px + 2))), default=0)
                if near >= 0.5:
                    edged[py][px] = (40, 40, 40, 0.9)
        pixels = edged
    return pixels

def disabled(pixels):
    result = []
    for row in pixels:
        out = []
        for r, g, b, a in row:
            grey = 0.3 * r + 0.59 * g + 0.11 * b
            grey = grey * 0.5 + 128 * 0.5
            out.append((grey, grey, grey, a * 0.6))
        result.append(out)
    return result

def write_bmp(path, images, size, alpha):
    """One row of images. With alpha a 32-bit bitmap; without, 24 bits on the button face."""
    width = size * len(images)
    bits = 32 if alpha else 24
    stride = ((width * bits // 8) + 3) & ~3
    data = bytearray()
    for y in range(size - 1, -1, -1):   # bottom-up
        row = bytearray()
        for image in images:
            for r, g, b, a in image[y]:
                if alpha:
                    row += bytes((round(b), round(g), round(r), round(a * 255)))
                else:
                    blend = lambda c, f: round(c * a + f * (1 - a))
                    row += bytes((blend(b, BUTTON_FACE[2]), blend(g, BUTTON_FACE[1]), blend(r, BUTTON_FACE[0])))
        row += b'\0' * (stride - len(row))
        data += row
    header = struct.pack('<IiiHHIIiiII', 40, width, size, 1, bits, 0, len(data), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', 14 + len(header) + len(data), 0, 0, 14 + len(header)))
        f.write(header)
        f.write(data)

def strip(name, ids, size, alpha, outline=False, with_disabled=True):
    images = [render(GLYPHS[i], size, outline) for i in ids]
    write_bmp(os.path.join(OUT, name + '.bmp'), images, size, alpha)
    if with_disabled:
        write_bmp(os.path.join(OUT, name + '_disabled.bmp'), [disabled(i) for i in images], size, alpha)

def main():
    os.makedirs(OUT, exist_ok=True)
    strip('menu_images', MENU_IDS, 16, True, with_disabled=False)
    strip('list_mode_menu', LIST_MODE_IDS, 16, True, with_disabled=False)
    strip('view_menu', VIEW_MENU_IDS, 16, True, with_disabled=False)
    for alpha, suffix in ((True, ''), (False, '_old')):
        strip('toolbar_large' + suffix, TOOLBAR_IDS, 24, alpha)
        strip('toolbar_small' + suffix, TOOLBAR_IDS, 16, alpha)
        strip('toolbar_classic' + suffix, TOOLBAR_IDS, 16, alpha, outline=True)
        strip('address' + suffix, ADDRESS_IDS, 16, alpha)

if __name__ == '__main__':
    main()
