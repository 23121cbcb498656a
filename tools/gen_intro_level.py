#!/usr/bin/env python3
"""Writes content/IntroLevel.json: the little landscape behind the home screen.

A valley of dirt under grass between two rock hills, a lake, sand on the shore, a few
saplings that grow into trees and a few clouds; 192 x 480 cells (tall enough for the
tallest phone screen), row 0 at the bottom. Deterministic: the same file every run.

The home screen's world turns every cell from row 236 up that the level leaves empty into a
thunder cloud, whose lightning would wreck the scene within a minute. So the open sky there
is authored: a flash that clears within the first frames, leaving empty air around the
clouds.
"""
import json, math, os, random, re

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
W, H = 192, 480
CLOUD_ROW = 236
IDS = {n: int(v) for n, v in re.findall(r'TESSARK_MATERIAL\((\w+), (\d+)\)', open(os.path.join(ROOT, 'src', 'sim', 'PixelMaterialIdList.inc')).read())}
rnd = random.Random(7)
ids = [0] * (W * H)
temps = [20] * (W * H)

def put(x, y, name, t=20):
    if 0 <= x < W and 0 <= y < H:
        ids[x + y * W] = IDS[name]
        temps[x + y * W] = t

def ground(x):
    """Height of the land: hills at both sides, a lake bed in the middle."""
    hills = 70 + 38 * math.exp(-((x - 20) / 26) ** 2) + 46 * math.exp(-((x - 178) / 22) ** 2)
    lake = 30 * math.exp(-((x - 110) / 24) ** 2)
    return int(hills - lake + 3 * math.sin(x / 7.0))

water_level = 72
for x in range(W):
    g = ground(x)
    for y in range(g):
        depth = g - y
        if y < 6:
            put(x, y, 'Basalt')
        elif depth > 14 + (x % 5 == 0):
            put(x, y, 'Rock')
        elif depth > 3:
            put(x, y, 'Dirt' if g > water_level + 1 else 'Sand')
        else:
            put(x, y, 'Grass' if g > water_level + 1 else 'Sand')
    for y in range(g, water_level):
        put(x, y, 'Water')

# Saplings on the meadows and a few clouds.
for x in (34, 52, 150, 163):
    put(x, ground(x), 'Sapling')
for cx, cy in ((40, 300), (120, 318), (165, 292)):
    for dx in range(-9, 10):
        for dy in range(-3, 4):
            if dx * dx / 81 + dy * dy / 9 <= 1 and rnd.random() < 0.85:
                put(cx + dx, cy + dy, 'Cloud')

# The open sky above the cloud line.
for y in range(CLOUD_ROW, H):
    for x in range(W):
        if ids[x + y * W] == 0:
            put(x, y, 'Flash')

text = json.dumps({'elementIdArray': ids, 'elementTemperatureArray': temps}, separators=(',', ':'))
path = os.path.join(ROOT, 'content', 'IntroLevel.json')
with open(path + '.tmp', 'w') as f:
    f.write(text)
os.replace(path + '.tmp', path)
print('wrote', path)
