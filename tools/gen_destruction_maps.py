#!/usr/bin/env python3
"""Writes the destruction maps to content/destruction/: one picture per map (transparent
where there is no wood), a 64 x 64 icon of it, and maps.json with each map's unlock rule
and page. Run from anywhere: python3 tools/gen_destruction_maps.py
"""
import json
import os
import random
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "destruction")
CLEAR = (0, 0, 0, 0)


class Picture:
    def __init__(self, w, h, fill=CLEAR):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]  # rows from the top, as PNG stores them

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c if len(c) == 4 else (*c, 255)

    # Boxes and the rest take y from the bottom, the way the world counts rows.
    def box(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, self.h - 1 - y, c)

    def clear_box(self, x0, y0, x1, y1):
        self.box(x0, y0, x1, y1, CLEAR)

    def triangle(self, x0, x1, y0, top, c):
        for y in range(y0, top + 1):
            t = (y - y0) / max(1, top - y0)
            half = (x1 - x0) / 2 * (1 - t)
            mid = (x0 + x1) / 2
            self.box(int(mid - half), y, int(mid + half), y, c)

    def disc(self, cx, cy, r, c):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.put(x, self.h - 1 - y, c)

    def write(self, path):
        raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in self.px)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)


def shade(c, rnd, spread=18):
    d = rnd.randint(-spread, spread)
    return tuple(max(0, min(255, v + d)) for v in c[:3])


def bricks(p, x0, y0, x1, y1, c, rnd, bw=6, bh=3):
    for row, y in enumerate(range(y0, y1 + 1, bh)):
        off = (bw // 2) * (row % 2)
        for x in range(x0 - off, x1 + 1, bw):
            p.box(max(x0, x), y, min(x1, x + bw - 2), min(y1, y + bh - 2), shade(c, rnd))


def castle(rnd):
    p = Picture(170, 150)
    stone = (150, 140, 125)
    bricks(p, 20, 0, 149, 80, stone, rnd)
    for x in range(20, 150, 16):
        bricks(p, x, 81, x + 8, 88, stone, rnd)
    for tx in (6, 130):
        bricks(p, tx, 0, tx + 33, 115, stone, rnd)
        for x in range(tx, tx + 34, 10):
            bricks(p, x, 116, x + 5, 122, stone, rnd)
        p.triangle(tx - 2, tx + 35, 123, 146, (170, 40, 40))
    p.clear_box(70, 0, 99, 40)
    p.disc(85, 40, 15, CLEAR)
    p.box(72, 0, 97, 38, (110, 70, 35))
    for wx in (40, 115):
        p.clear_box(wx, 50, wx + 8, 64)
    return p


def house(rnd):
    p = Picture(140, 130)
    bricks(p, 10, 0, 129, 70, (180, 90, 60), rnd)
    p.triangle(0, 139, 71, 125, (120, 50, 40))
    p.box(95, 95, 108, 122, (90, 90, 95))
    p.box(55, 0, 80, 45, (100, 60, 30))
    for wx in (20, 98):
        p.box(wx, 30, wx + 22, 55, (170, 210, 235))
        p.box(wx + 10, 30, wx + 12, 55, (240, 240, 240))
    return p


def pyramid(rnd):
    p = Picture(180, 110)
    sand = (215, 185, 120)
    for y in range(0, 100, 4):
        half = 88 * (1 - y / 100)
        for x in range(int(90 - half), int(90 + half), 8):
            p.box(x, y, min(int(90 + half), x + 6), y + 2, shade(sand, rnd, 14))
    p.box(84, 0, 96, 12, (60, 40, 20))
    return p


def tower(rnd):
    p = Picture(90, 230)
    steel = (120, 130, 145)
    bricks(p, 20, 0, 69, 200, steel, rnd, bw=8, bh=4)
    for y in range(20, 195, 18):
        for x in (26, 40, 54):
            p.box(x, y, x + 8, y + 10, (250, 220, 120) if rnd.random() < 0.5 else (40, 50, 70))
    p.triangle(20, 69, 201, 222, (80, 85, 95))
    p.box(44, 215, 45, 229, (200, 40, 40))
    return p


def bridge(rnd):
    p = Picture(190, 100)
    red = (190, 60, 45)
    p.box(0, 40, 189, 47, shade(red, rnd))
    for tx in (35, 145):
        p.box(tx, 0, tx + 9, 99, shade(red, rnd))
        p.box(tx - 2, 60, tx + 11, 63, shade(red, rnd))
    for x in range(0, 190):
        # The main cable sags between the two towers and rises to their tops.
        if 40 <= x <= 149:
            t = (x - 95) / 55
            y = int(52 + 45 * t * t)
        else:
            y = 52 + int(45 * (1 - min(abs(x - 40), abs(x - 149)) / 40))
        p.box(x, y, x, y + 1, (90, 30, 25))
        if x % 8 == 0 and 47 < y:
            p.box(x, 48, x, y, (120, 40, 30))
    return p


def skyline(rnd):
    p = Picture(190, 170)
    x = 0
    while x < 190:
        w = rnd.randint(18, 30)
        h = rnd.randint(60, 165)
        c = rnd.choice([(70, 80, 100), (95, 90, 110), (60, 100, 110), (110, 100, 90)])
        p.box(x, 0, min(189, x + w - 2), h, c)
        for wy in range(8, h - 6, 9):
            for wx in range(x + 3, min(189, x + w - 5), 6):
                if rnd.random() < 0.6:
                    p.box(wx, wy, wx + 2, wy + 4, (245, 215, 110))
        x += w
    return p


def icon(pic):
    size = 64
    ic = Picture(size, size, (30, 34, 44, 255))
    scale = max(pic.w, pic.h) / (size - 8)
    ox = (size - pic.w / scale) / 2
    oy = (size - pic.h / scale) / 2
    for y in range(size):
        for x in range(size):
            sx, sy = int((x - ox) * scale), int((y - oy) * scale)
            if 0 <= sx < pic.w and 0 <= sy < pic.h and pic.px[sy][sx][3] > 10:
                ic.px[y][x] = pic.px[sy][sx]
    return ic


MAPS = [
    ("Castle", castle, False, 0, "Basic"),
    ("House", house, False, 0, "Basic"),
    ("Pyramid", pyramid, False, 200, "Basic"),
    ("Tower", tower, True, 0, "Basic"),
    ("Bridge", bridge, False, 0, "Special"),
    ("Skyline", skyline, True, 500, "Special"),
]


def main():
    entries = []
    for i, (name, draw, is_lock, price, page) in enumerate(MAPS):
        pic = draw(random.Random(1000 + i))
        pic.write(os.path.join(OUT, "maps", name + ".png"))
        icon(pic).write(os.path.join(OUT, "icons", name + ".png"))
        entries.append({"name": name, "map": f"destruction/maps/{name}.png", "icon": f"destruction/icons/{name}.png",
                        "isLock": is_lock, "price": price, "page": page})
    with open(os.path.join(OUT, "maps.json"), "w") as f:
        json.dump({"maps": entries}, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
