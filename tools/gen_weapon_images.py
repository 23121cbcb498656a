#!/usr/bin/env python3
"""Writes the weapon stamp pictures to content/images/ as small RGBA PNGs.

Only the alpha (a texel with alpha 11 or more becomes a cell) and the colours matter, so the
shapes are drawn from circles and boxes. Run from anywhere: python3 tools/gen_weapon_images.py
"""
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "images")


class Picture:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0, 0, 0, 0)] * w for _ in range(h)]  # rows from the top, as PNG stores them

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c if len(c) == 4 else (*c, 255)

    def box(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, c)

    def disc(self, cx, cy, r, c):
        for y in range(self.h):
            for x in range(self.w):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.put(x, y, c)

    def write(self, name):
        raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in self.px)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        with open(os.path.join(OUT, name + ".png"), "wb") as f:
            f.write(png)


def round_bomb(name, body, fuse=(120, 90, 60), spark=(255, 200, 40), r=5, size=13):
    p = Picture(size, size + 3)
    c = size // 2
    p.disc(c, c + 3, r, body)
    p.put(c - 2, c + 1, (230, 230, 230))  # shine
    p.box(c, 1, c, 2, fuse)
    p.put(c + 1, 0, spark)
    return p


def main():
    os.makedirs(OUT, exist_ok=True)

    round_bomb("Bomb", (40, 40, 48)).write("Bomb")
    round_bomb("DirtyBomb", (90, 110, 40), spark=(170, 255, 60)).write("DirtyBomb")
    round_bomb("HotBomb", (200, 50, 20), spark=(255, 240, 90)).write("HotBomb")
    round_bomb("AntimatterBomb", (150, 60, 220), spark=(255, 120, 255), r=6, size=15).write("AntimatterBomb")
    round_bomb("Antibomb", (230, 230, 240), fuse=(80, 80, 90), spark=(120, 200, 255)).write("Antibomb")

    p = Picture(7, 16)  # rocket: nose, body, fins, flame
    p.box(2, 3, 4, 12, (220, 220, 225))
    p.box(3, 1, 3, 2, (210, 40, 40))
    p.box(2, 2, 4, 2, (210, 40, 40))
    p.box(0, 10, 1, 13, (210, 40, 40))
    p.box(5, 10, 6, 13, (210, 40, 40))
    p.box(3, 6, 3, 7, (70, 140, 220))
    p.box(2, 13, 4, 13, (90, 90, 90))
    p.box(3, 14, 3, 15, (255, 160, 30))
    p.write("Rocket")

    p = Picture(13, 7)  # blaster: barrel and grip
    p.box(0, 1, 12, 3, (80, 200, 255))
    p.box(9, 0, 12, 0, (40, 90, 160))
    p.box(2, 4, 4, 6, (50, 50, 60))
    p.write("Blaster")

    p = Picture(9, 14)  # dynamite: three sticks with a fuse
    for x in (0, 3, 6):
        p.box(x, 4, x + 2, 13, (200, 40, 40))
    p.box(0, 8, 8, 9, (230, 220, 200))
    p.box(4, 1, 4, 3, (120, 90, 60))
    p.put(5, 0, (255, 200, 40))
    p.write("Dynamite")

    p = Picture(11, 13)  # EMP bomb: a cell with coils
    p.box(1, 3, 9, 11, (60, 70, 90))
    p.box(3, 5, 7, 9, (90, 220, 255))
    p.box(4, 0, 6, 2, (200, 200, 80))
    p.write("EmpBomb")

    p = Picture(7, 12)  # flashbang: a can with a lever
    p.box(1, 3, 5, 11, (120, 130, 110))
    p.box(1, 6, 5, 7, (240, 240, 240))
    p.box(2, 1, 4, 2, (90, 90, 90))
    p.box(5, 0, 6, 4, (170, 170, 170))
    p.write("Flashbang")

    p = Picture(11, 17)  # hydrogen bomb: long casing with tail fins
    p.disc(5, 4, 4, (90, 100, 110))
    p.box(1, 4, 9, 12, (90, 100, 110))
    p.box(0, 13, 10, 16, (60, 70, 80))
    p.box(3, 7, 7, 8, (255, 220, 40))
    p.write("HBomb")

    p = Picture(13, 5)  # landmine: a flat disc with a trigger
    p.box(0, 2, 12, 4, (70, 80, 50))
    p.box(2, 1, 10, 1, (90, 100, 60))
    p.box(5, 0, 7, 0, (200, 40, 40))
    p.write("Landmine")

    p = Picture(9, 12)  # grenade: a ribbed body, lever and pin
    p.disc(4, 7, 4, (60, 90, 50))
    for y in (5, 8):
        p.box(1, y, 7, y, (40, 60, 35))
    p.box(3, 1, 5, 2, (110, 110, 110))
    p.box(6, 0, 7, 1, (200, 200, 200))
    p.write("Grenade")

    p = Picture(11, 11)  # fireball: bright core in a flame
    p.disc(5, 5, 5, (220, 60, 10))
    p.disc(5, 5, 3, (255, 150, 20))
    p.disc(5, 5, 1, (255, 240, 150))
    p.write("Fireball")

    p = Picture(17, 17)  # nuke: a fat bomb with a hazard band
    p.disc(8, 8, 7, (70, 90, 60))
    p.box(1, 7, 15, 9, (240, 200, 30))
    p.disc(8, 8, 1, (30, 30, 30))
    p.write("Nuke")

    p = Picture(9, 9)  # the default shape: a disc (painted red by the game)
    p.disc(4, 4, 4, (255, 255, 255))
    p.write("Default")


if __name__ == "__main__":
    main()
