#!/usr/bin/env python3
"""Plays the first ten puzzle levels headless to show that each can be solved: a hand-made
move of the player (a tinder trail, a plant bridge, a black hole over the basin floor...)
is written into the level's starting world, `tessark sim` runs it, and the level's goal is
checked on the cells that come out. Spouts cannot carry their emitted material in level
data, so the fire spouts are played as burners here.

    tools/gen_levels_check.py path/to/tessark [level ...]
"""
import json, os, re, subprocess, sys, tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
W = 192
IDS = {n: int(v) for n, v in re.findall(r'TESSARK_MATERIAL\((\w+), (\d+)\)',
                                        open(os.path.join(ROOT, 'src', 'sim', 'PixelMaterialIdList.inc')).read())}


def load(n, kind='Models'):
    with open(os.path.join(ROOT, 'content', 'Levels', kind, 'Level%d.json' % n)) as f:
        return json.load(f)


def put(d, x, y, name, t=20, only_empty=False):
    i = x + y * W
    ids, ts = d['elementIdArray'], d['elementTemperatureArray']
    while len(ids) <= i:
        ids.append(0)
    while len(ts) <= i:
        ts.append(0)
    if only_empty and ids[i]:
        return
    ids[i], ts[i] = IDS[name], t


def fill(d, r, name, t=20, only_empty=False):
    for y in range(r['yMin'], r['yMax']):
        for x in range(r['xMin'], r['xMax']):
            put(d, x, y, name, t, only_empty)


def line(d, a, b, radius, name):
    """A brush stroke from a to b: only empty cells are painted."""
    n = max(abs(b['x'] - a['x']), abs(b['y'] - a['y']), 1)
    for k in range(n + 1):
        cx = round(a['x'] + (b['x'] - a['x']) * k / n)
        cy = round(a['y'] + (b['y'] - a['y']) * k / n)
        for dx in range(-radius, radius + 1):
            for dy in range(-radius, radius + 1):
                if dx * dx + dy * dy <= radius * radius:
                    put(d, cx + dx, cy + dy, name, only_empty=True)


def swap(d, a, b, t):
    for i, v in enumerate(d['elementIdArray']):
        if v == IDS[a]:
            d['elementIdArray'][i], d['elementTemperatureArray'][i] = IDS[b], t


def rect(x0, y0, x1, y1):
    return {'xMin': x0, 'yMin': y0, 'xMax': x1, 'yMax': y1}


class Runner:
    def __init__(self, exe):
        self.exe = exe
        self.dir = tempfile.mkdtemp(prefix='tessark_levels_')

    def run(self, d, steps):
        src, out = os.path.join(self.dir, 'in.json'), os.path.join(self.dir, 'out.json')
        with open(src, 'w') as f:
            json.dump(d, f)
        subprocess.run([self.exe, 'sim', '--level', src, '--content', os.path.join(ROOT, 'content'), '--height', '342',
                        '--steps', str(steps), '--seed', '1', '--threads', '4', '--out', out],
                       check=True, capture_output=True)
        with open(out) as f:
            return json.load(f)['chunks']


def count(cells, name, r):
    m = IDS[name]
    return sum(1 for p in cells if p['hasValue'] and p['materialId'] == m and
               r['xMin'] <= p['x'] < r['xMax'] and r['yMin'] <= p['y'] < r['yMax'])


def check(n, sim):
    t = load(n, 'Templates')
    d = load(n)
    if n == 0:
        fill(d, rect(29, 60, 108, 63), 'Tinder', only_empty=True)
        return count(sim.run(d, 2000), 'Wood', rect(88, 0, 152, 342)) == 0
    if n == 1:
        fill(d, rect(70, 63, 124, 67), 'Fire', 700, only_empty=True)
        win = rect(t['minXCheck'], t['minYCheck'], t['maxXCheck'], t['maxYCheck'])
        return count(sim.run(d, 2000), 'Wood', win) == 0
    if n == 2:
        swap(d, 'Spout', 'Burner', 600)
        line(d, t['_handGuidePoint1'], t['_handGuidePoint2'], 2, 'Plant')
        return count(sim.run(d, 3000), 'Wood', t['_campfireArea']) == 0
    if n == 3:
        fill(d, rect(84, 150, 110, 200), 'Water', only_empty=True)
        w = t['_waterRequireArea']
        return count(sim.run(d, 600), 'Water', w['area']) >= w['requireAmount']
    if n == 4:
        p = t['_hintBurnPoint']
        fill(d, rect(p['x'] - 2, p['y'] - 2, p['x'] + 3, p['y'] + 3), 'Fire', 700)
        w = t['_elementRequireArea']
        return max(count(sim.run(d, s), 'Fire', w['area']) for s in (60, 90, 120)) >= w['requireAmount']
    if n == 5:
        burning = json.loads(json.dumps(d))
        swap(burning, 'Spout', 'Burner', 600)
        lit = count(sim.run(burning, 180), 'Fire', t['_fireCheckRect']) > 0
        swap(d, 'Spout', 'Empty', 0)  # erased: what burns above dies out
        fill(d, rect(80, 70, 110, 90), 'Fire', 700)
        return lit and count(sim.run(d, 180), 'Fire', t['_fireCheckRect']) == 0
    if n == 6:
        fill(d, t['_guideBlackHoleRect'], 'Blackhole')
        return count(sim.run(d, 900), 'Water', t['_checkWaterRect']) == 0
    if n == 7:
        fill(d, t['_guideDrawZone'], 'Blackhole')
        return count(sim.run(d, 2500), 'Water', t['_checkNoWaterZone']) == 0
    if n == 8:
        for key in ('_checkOilRequire1', '_checkOilRequire2'):
            fill(d, t[key]['area'], 'Rock', only_empty=True)
        cells = sim.run(d, 60)
        return all(count(cells, 'Rock', t[k]['area']) >= t[k]['requireAmount']
                   for k in ('_checkOilRequire1', '_checkOilRequire2'))
    if n == 9:
        a, b = t['_handGuidePoint1'], t['_handGuidePoint2']
        for dy in range(0, 24, 6):
            line(d, {'x': a['x'], 'y': a['y'] + dy}, {'x': b['x'], 'y': b['y'] + dy}, 2, 'Sapling')
        drawn = sum(1 for v in d['elementIdArray'] if v == IDS['Sapling'])
        grown = sim.run(d, 900)
        return drawn >= t['_elementCountArea']['requireAmount'] and count(grown, 'Wood', rect(0, 50, W, 342)) > 0
    raise ValueError(n)


if __name__ == '__main__':
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    sim = Runner(sys.argv[1])
    failed = []
    for n in [int(a) for a in sys.argv[2:]] or range(10):
        ok = check(n, sim)
        print('level', n, 'solved' if ok else 'NOT SOLVED', flush=True)
        if not ok:
            failed.append(n)
    sys.exit(1 if failed else 0)
