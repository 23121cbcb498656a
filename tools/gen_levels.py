#!/usr/bin/env python3
"""Writes the first ten puzzle levels: content/Levels/Models/Level{n}.json (the starting
world, 192 cells wide, row 0 at the bottom) and content/Levels/Templates/Level{n}.json
(the level class with its rectangles, points, amounts and goal widgets).

Every cell starts at its material's own starting temperature (a torch burns at 800).
Deterministic: the same files every run. Layouts stay below row 230 so that they fit
short screens too; rows above are left empty.
"""
import json, os, re

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
W, H = 192, 240
IDS = {n: int(v) for n, v in re.findall(r'TESSARK_MATERIAL\((\w+), (\d+)\)',
                                        open(os.path.join(ROOT, 'src', 'sim', 'PixelMaterialIdList.inc')).read())}


def start_temperature(name):
    with open(os.path.join(ROOT, 'content', 'materials', name + '.json')) as f:
        return int(json.load(f).get('startTemperature', 0))


class World:
    def __init__(self):
        self.ids = [0] * (W * H)
        self.temps = [0] * (W * H)

    def put(self, x, y, name):
        if 0 <= x < W and 0 <= y < H:
            i = x + y * W
            if name == 'Empty':
                self.ids[i], self.temps[i] = 0, 0
            else:
                self.ids[i], self.temps[i] = IDS[name], start_temperature(name)

    def fill(self, x0, y0, x1, y1, name):
        """Cells x0..x1-1, y0..y1-1 (maximum edges outside, like a level rectangle)."""
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.put(x, y, name)

    def get(self, x, y):
        return self.ids[x + y * W]

    def data(self):
        # Trailing empty rows are left out: cells past the array's end are empty.
        last = max((i for i, v in enumerate(self.ids) if v), default=-1)
        n = (last // W + 1) * W if last >= 0 else 0
        return {'elementIdArray': self.ids[:n], 'elementTemperatureArray': self.temps[:n]}


def rect(x0, y0, x1, y1):
    return {'xMin': x0, 'yMin': y0, 'xMax': x1, 'yMax': y1}


def point(x, y):
    return {'x': x, 'y': y}


def template(cls, index, **values):
    return dict({'class': cls, 'levelIndex': index, 'forceShowTutorial': False}, **values)


def level0():
    """A torch on the left, a log cabin in the columns 108 to 140: a tinder trail burns it."""
    w = World()
    w.fill(0, 0, W, 60, 'Rock')
    w.fill(24, 60, 28, 72, 'Torch')
    for y in range(60, 93, 4):  # logs three rows thick, one-row gaps, tied by two posts
        w.fill(108, y, 141, y + 3, 'Wood')
    w.fill(108, 60, 111, 95, 'Wood')
    w.fill(138, 60, 141, 95, 'Wood')
    return w, template('Level0', 0)


def level1():
    """A wooden house with glass windows on a rock field."""
    w = World()
    w.fill(0, 0, W, 60, 'Rock')
    w.fill(72, 60, 121, 63, 'Wood')       # floor beam
    w.fill(72, 63, 75, 108, 'Wood')       # walls
    w.fill(118, 63, 121, 108, 'Wood')
    w.fill(72, 105, 121, 108, 'Wood')     # ceiling
    for i in range(0, 26):                # roof
        w.fill(68 + i, 108 + i, 125 - i, 109 + i, 'Wood')
    w.fill(84, 82, 94, 92, 'Glass')
    w.fill(99, 82, 109, 92, 'Glass')
    w.fill(20, 60, 34, 70, 'Rock')        # boulders
    w.fill(150, 60, 170, 66, 'Rock')
    return w, template('Level1', 1, pointX=96, pointY=75, minXCheck=64, minYCheck=58, maxXCheck=130, maxYCheck=140)


def level2():
    """A fire spout on a pillar, a campfire on a ledge across a pool: a plant bridge between."""
    w = World()
    w.fill(0, 0, W, 30, 'Rock')
    w.fill(0, 30, 40, 110, 'Rock')        # pillar
    w.fill(14, 110, 34, 112, 'Spout')
    w.fill(40, 30, 130, 42, 'Water')      # pool between the two
    w.fill(130, 30, W, 60, 'Rock')        # ledge
    w.fill(144, 60, 147, 64, 'Rock')      # ring stones
    w.fill(169, 60, 172, 64, 'Rock')
    for i in range(0, 9):                 # a stack of logs, widest at the bottom
        w.fill(148 + i // 2, 60 + i, 168 - i // 2, 61 + i, 'Wood')
    return w, template('Level2', 2,
                       _handGuidePoint1=point(38, 116), _handGuidePoint2=point(156, 70),
                       _fireSpoutArea=rect(12, 108, 36, 114), _campfireArea=rect(140, 60, 176, 84))


def level3():
    """A glass on a table: water poured from above fills it."""
    w = World()
    w.fill(0, 0, W, 40, 'Rock')
    w.fill(60, 40, 132, 58, 'Wood')       # table top on legs
    w.fill(0, 40, 60, 42, 'Rock')
    w.fill(80, 58, 113, 60, 'Glass')      # the glass
    w.fill(80, 60, 82, 112, 'Glass')
    w.fill(111, 60, 113, 112, 'Glass')
    return w, template('Level3', 3, _drawPointHint=point(96, 160), _radiusHint=12,
                       _waterRequireArea={'area': rect(82, 60, 111, 112), 'requireElement': 'Water',
                                          'requireAmount': 700})


def level4():
    """A closed rock box of methane over a bed of charcoal, with a wooden hatch in its lid:
    fire set on the hatch burns through it, and the box fills with fire. The box is full,
    so no fire can be painted inside it."""
    w = World()
    w.fill(0, 0, W, 40, 'Rock')
    w.fill(66, 40, 127, 43, 'Rock')       # box floor, walls and lid
    w.fill(66, 43, 69, 120, 'Rock')
    w.fill(124, 43, 127, 120, 'Rock')
    w.fill(66, 120, 127, 123, 'Rock')
    w.fill(88, 120, 105, 123, 'Wood')     # the hatch
    w.fill(69, 43, 124, 50, 'Charcoal')
    w.fill(69, 50, 124, 120, 'Methane')
    return w, template('Level4', 4,
                       _elementRequireArea={'area': rect(69, 43, 124, 120), 'requireElement': 'Fire',
                                            'requireAmount': 60},
                       _hintBurnPoint=point(96, 125), _hintDetectFireArea=rect(84, 123, 109, 140))


def level5():
    """A stove whose burner row of spouts spits fire: erase the burner to put it out."""
    w = World()
    w.fill(0, 0, W, 50, 'Rock')
    w.fill(66, 50, 126, 60, 'Iron')       # stove body
    w.fill(72, 60, 120, 63, 'Spout')      # burner
    w.fill(66, 60, 70, 66, 'Iron')
    w.fill(122, 60, 126, 66, 'Iron')
    return w, template('Level5', 5, _spoutFireRect=rect(72, 60, 120, 63), _fireCheckRect=rect(60, 60, 132, 150),
                       _clearRect=rect(70, 58, 122, 66))


def level6():
    """A rock basin full of water to be emptied."""
    w = World()
    w.fill(0, 0, W, 40, 'Rock')
    w.fill(36, 40, 157, 50, 'Rock')       # floor and walls
    w.fill(36, 50, 40, 110, 'Rock')
    w.fill(153, 50, 157, 110, 'Rock')
    w.fill(40, 50, 153, 96, 'Water')
    return w, template('Level6', 6, _guideBlackHoleRect=rect(48, 50, 145, 56), _checkWaterRect=rect(40, 50, 153, 110))


def level7():
    """A leaking tank pours into a cellar that already stands under water."""
    w = World()
    w.fill(0, 0, W, 80, 'Rock')
    w.fill(100, 20, 172, 80, 'Empty')     # the cellar, open at the top
    w.fill(100, 20, 172, 28, 'Water')     # the flood so far
    w.fill(96, 150, 164, 154, 'Rock')     # tank above the cellar
    w.fill(96, 154, 100, 190, 'Rock')
    w.fill(160, 154, 164, 190, 'Rock')
    w.fill(100, 154, 160, 172, 'Water')
    w.fill(130, 150, 136, 154, 'Empty')   # the leak
    return w, template('Level7', 7, _checkNoWaterZone=rect(100, 20, 172, 100), _guideDrawZone=rect(100, 20, 172, 26))


def level8():
    """Two pits in a walled ground to be filled with rock."""
    w = World()
    w.fill(0, 0, W, 80, 'Wall')
    w.fill(30, 50, 70, 80, 'Empty')
    w.fill(120, 40, 160, 80, 'Empty')
    return w, template('Level8', 8, _guideDrawZone=rect(30, 50, 70, 80),
                       _checkOilRequire1={'area': rect(30, 50, 70, 80), 'requireElement': 'Rock', 'requireAmount': 700},
                       _checkOilRequire2={'area': rect(120, 40, 160, 80), 'requireElement': 'Rock',
                                          'requireAmount': 900})


def level9():
    """A meadow to be planted while the world stands still."""
    w = World()
    w.fill(0, 0, W, 20, 'Rock')
    w.fill(0, 20, W, 56, 'Dirt')
    w.fill(0, 56, W, 60, 'Grass')
    return w, template('Level9', 9, _elementCountArea={'area': rect(8, 60, 184, 200), 'requireAmount': 3000},
                       _handGuidePoint1=point(16, 66), _handGuidePoint2=point(176, 66))


def write(path, obj, compact):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(obj, separators=(',', ':')) if compact else json.dumps(obj, indent=1) + '\n'
    with open(path + '.tmp', 'w') as f:
        f.write(text)
    os.replace(path + '.tmp', path)


LEVELS = [level0, level1, level2, level3, level4, level5, level6, level7, level8, level9]

if __name__ == '__main__':
    for n, make in enumerate(LEVELS):
        world, tmpl = make()
        write(os.path.join(ROOT, 'content', 'Levels', 'Models', 'Level%d.json' % n), world.data(), True)
        write(os.path.join(ROOT, 'content', 'Levels', 'Templates', 'Level%d.json' % n), tmpl, False)
        print('wrote level', n)
