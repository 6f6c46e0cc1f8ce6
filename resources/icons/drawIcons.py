#!/usr/bin/env python3
"""Draws the menu icons of the program (24 x 24 pixel PNG files).

Run from this folder: python3 drawIcons.py. Each icon is "btn<command>_24.png",
the name the menus look for; btn100_24.png stands in for a command without an
icon of its own and btn99_24.png marks a checked item.
"""
import struct
import zlib

SIZE = 24
CLEAR = (0, 0, 0, 0)
INK = (40, 48, 64, 255)
PAPER = (250, 250, 246, 255)
BLUE = (52, 101, 164, 255)
GOLD = (233, 185, 60, 255)
GREEN = (78, 154, 6, 255)
RED = (204, 0, 0, 255)
GREY = (160, 164, 170, 255)


class Canvas:
    def __init__(self):
        self.pixels = [[CLEAR] * SIZE for _ in range(SIZE)]

    def put(self, x, y, colour):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.pixels[y][x] = colour

    def fill(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour):
        for x in range(x0, x1 + 1):
            self.put(x, y0, colour)
            self.put(x, y1, colour)
        for y in range(y0, y1 + 1):
            self.put(x0, y, colour)
            self.put(x1, y, colour)

    def line(self, x0, y0, x1, y1, colour, width=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = round(x0 + (x1 - x0) * i / steps)
            y = round(y0 + (y1 - y0) * i / steps)
            for dx in range(width):
                for dy in range(width):
                    self.put(x + dx, y + dy, colour)

    def png(self):
        raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in self.pixels)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                chunk(b"IEND", b""))


def sheet(c):
    """A page with a folded corner."""
    c.fill(5, 2, 18, 21, PAPER)
    c.frame(5, 2, 18, 21, INK)
    c.fill(14, 2, 18, 6, CLEAR)
    c.line(14, 2, 18, 6, INK)
    c.line(14, 2, 14, 6, INK)
    c.line(14, 6, 18, 6, INK)


def draw_fallback(c):
    c.fill(6, 6, 17, 17, GREY)
    c.frame(6, 6, 17, 17, INK)


def draw_check(c):
    c.line(5, 12, 9, 17, INK, 2)
    c.line(9, 17, 18, 6, INK, 2)


def draw_new(c):
    sheet(c)
    c.line(8, 14, 15, 14, GREEN, 2)
    c.line(11, 11, 11, 18, GREEN, 2)


def draw_open(c):
    c.fill(2, 7, 20, 19, GOLD)
    c.frame(2, 7, 20, 19, INK)
    c.fill(2, 5, 9, 7, GOLD)
    c.frame(2, 5, 9, 7, INK)
    c.line(5, 12, 22, 12, INK)
    c.line(5, 12, 2, 19, INK)
    c.line(22, 12, 20, 19, INK)


def draw_save(c):
    c.fill(3, 3, 20, 20, BLUE)
    c.frame(3, 3, 20, 20, INK)
    c.fill(7, 3, 16, 9, PAPER)
    c.frame(7, 3, 16, 9, INK)
    c.fill(13, 4, 14, 8, INK)
    c.fill(6, 13, 17, 20, PAPER)
    c.frame(6, 13, 17, 20, INK)


def draw_save_as(c):
    draw_save(c)
    c.line(12, 20, 21, 11, GOLD, 2)
    c.put(11, 21, INK)


def draw_close(c):
    sheet(c)
    c.line(8, 10, 15, 17, RED, 2)
    c.line(15, 10, 8, 17, RED, 2)


def draw_exit(c):
    c.fill(4, 3, 13, 20, GREY)
    c.frame(4, 3, 13, 20, INK)
    c.line(10, 11, 21, 11, RED, 2)
    c.line(17, 7, 21, 11, RED, 2)
    c.line(17, 15, 21, 11, RED, 2)


def draw_select(c):
    points = [(6, 3), (6, 19), (10, 15), (13, 21), (15, 20), (12, 14), (18, 14)]
    for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
        c.line(x0, y0, x1, y1, INK)
    for y in range(5, 18):
        for x in range(7, 17):
            if x - 6 < (y - 3) * 0.75 and not (y > 14 and x > 9):
                c.put(x, y, PAPER)


def draw_undo(c):
    c.line(6, 10, 15, 10, BLUE, 2)
    c.line(15, 10, 18, 13, BLUE, 2)
    c.line(18, 13, 18, 16, BLUE, 2)
    c.line(18, 16, 15, 19, BLUE, 2)
    c.line(6, 10, 10, 6, BLUE, 2)
    c.line(6, 10, 10, 14, BLUE, 2)


def draw_redo(c):
    draw_undo(c)
    c.pixels = [list(reversed(row)) for row in c.pixels]


def draw_print(c):
    c.fill(6, 3, 17, 9, PAPER)
    c.frame(6, 3, 17, 9, INK)
    c.fill(2, 9, 21, 17, GREY)
    c.frame(2, 9, 21, 17, INK)
    c.fill(6, 14, 17, 21, PAPER)
    c.frame(6, 14, 17, 21, INK)
    c.put(19, 11, GREEN)


def draw_help(c):
    c.fill(4, 4, 19, 19, BLUE)
    c.frame(4, 4, 19, 19, INK)
    c.line(9, 8, 14, 8, PAPER, 2)
    c.line(14, 8, 14, 11, PAPER, 2)
    c.line(14, 11, 11, 13, PAPER, 2)
    c.fill(11, 16, 12, 17, PAPER)


ICONS = {
    99: draw_check,
    100: draw_fallback,
    101: draw_new,
    102: draw_open,
    104: draw_save_as,
    105: draw_save,
    115: draw_close,
    116: draw_exit,
    359: draw_select,
    655: draw_undo,
    667: draw_redo,
    1026: draw_print,
    801: draw_help,
}

if __name__ == "__main__":
    for command, draw in ICONS.items():
        canvas = Canvas()
        draw(canvas)
        with open("btn%d_24.png" % command, "wb") as out:
            out.write(canvas.png())
