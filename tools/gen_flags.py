#!/usr/bin/env python3
"""Draws the flags of the ten interface languages from their simple geometry into
content/images/flags/<Language>.png (60 x 40, anti-aliased by 4 x 4 supersampling).

English shows the Union Jack, Malay the flag of Malaysia; every other language the flag of
the country it is named after. Standard library only.
"""
import math
import os
import struct
import zlib

W, H, SS = 60, 40, 4
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content', 'images', 'flags')

RED = (206, 17, 38)
WHITE = (255, 255, 255)
BLUE = (0, 36, 125)
YELLOW = (255, 205, 0)


def star(cx, cy, r_out, r_in, points=5, rot=-math.pi / 2):
    return [(cx + (r_out if k % 2 == 0 else r_in) * math.cos(rot + k * math.pi / points),
             cy + (r_out if k % 2 == 0 else r_in) * math.sin(rot + k * math.pi / points)) for k in range(2 * points)]


def inside(poly, x, y):
    hit = False
    j = len(poly) - 1
    for i in range(len(poly)):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def disk(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def band(a, b, c, half):
    """Points within half of the line a*x + b*y = c (in flag units)."""
    n = math.hypot(a, b)
    return lambda x, y: abs(a * x + b * y - c) / n <= half


# Each flag: a list of (shape, colour), painted in order; shapes take x, y in 0..1 units
# of width and height scaled to the flag (x in 0..W, y in 0..H).
def tricolour_h(top, mid, bottom):
    return [(lambda x, y: True, top), (lambda x, y: y >= H / 3, mid), (lambda x, y: y >= 2 * H / 3, bottom)]


def tricolour_v(left, mid, right):
    return [(lambda x, y: True, left), (lambda x, y: x >= W / 3, mid), (lambda x, y: x >= 2 * W / 3, right)]


def union_jack():
    d = H / W
    return [
        (lambda x, y: True, (1, 33, 105)),
        (band(d, -1, 0, 4.0), WHITE), (band(d, 1, H, 4.0), WHITE),
        (band(d, -1, 0, 1.4), (200, 16, 46)), (band(d, 1, H, 1.4), (200, 16, 46)),
        (lambda x, y: abs(x - W / 2) <= 5 or abs(y - H / 2) <= 5, WHITE),
        (lambda x, y: abs(x - W / 2) <= 3 or abs(y - H / 2) <= 3, (200, 16, 46)),
    ]


def turkey():
    s = star(33.5, 20, 5.0, 2.0, rot=math.pi)
    outer, inner = disk(22, 20, 10), disk(24.5, 20, 8)
    return [(lambda x, y: True, (227, 10, 23)),
            (lambda x, y: outer(x, y) and not inner(x, y), WHITE),
            (lambda x, y: inside(s, x, y), WHITE)]


def vietnam():
    s = star(W / 2, H / 2, 12, 4.6)
    return [(lambda x, y: True, (218, 37, 29)), (lambda x, y: inside(s, x, y), (255, 205, 0))]


def malaysia():
    stripes = [(lambda k: (lambda x, y: int(y / (H / 14)) % 2 == 0))(0), (204, 0, 1)]
    outer, inner = disk(11, 11, 7.5), disk(13, 11, 6.2)
    s = star(21, 11, 5.5, 2.4, points=14)
    return [(lambda x, y: True, WHITE), (stripes[0], stripes[1]),
            (lambda x, y: x < W / 2 and y < H * 8 / 14, (1, 0, 102)),
            (lambda x, y: outer(x, y) and not inner(x, y), YELLOW),
            (lambda x, y: inside(s, x, y), YELLOW)]


FLAGS = {
    'English': union_jack(),
    'German': tricolour_h((0, 0, 0), (221, 0, 0), (255, 206, 0)),
    'Spanish': [(lambda x, y: True, (170, 21, 27)), (lambda x, y: H / 4 <= y < 3 * H / 4, (241, 191, 0))],
    'Indonesia': [(lambda x, y: True, WHITE), (lambda x, y: y < H / 2, (255, 0, 0))],
    'Turkish': turkey(),
    'Vietnamese': vietnam(),
    'Malay': malaysia(),
    'Polish': [(lambda x, y: True, WHITE), (lambda x, y: y >= H / 2, (220, 20, 60))],
    'French': tricolour_v((0, 38, 84), WHITE, (237, 41, 57)),
    'Russian': tricolour_h(WHITE, (0, 57, 166), (213, 43, 30)),
}


def render(shapes):
    rows = []
    for py in range(H):
        row = bytearray([0])  # filter: none
        for px in range(W):
            acc = [0, 0, 0]
            for sy in range(SS):
                for sx in range(SS):
                    x, y = px + (sx + 0.5) / SS, py + (sy + 0.5) / SS
                    colour = (0, 0, 0)
                    for shape, c in shapes:
                        if shape(x, y):
                            colour = c
                    for k in range(3):
                        acc[k] += colour[k]
            row += bytes(round(a / (SS * SS)) for a in acc) + b'\xff'
        rows.append(bytes(row))
    return b''.join(rows)


def png(path, raw):
    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', W, H, 8, 6, 0, 0, 0))
    data += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    tmp = path + '.tmp'
    with open(tmp, 'wb') as f:
        f.write(data)
    os.replace(tmp, path)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, shapes in FLAGS.items():
        png(os.path.join(OUT, name + '.png'), render(shapes))
    print(f'{len(FLAGS)} flags written to {os.path.normpath(OUT)}')


if __name__ == '__main__':
    main()
