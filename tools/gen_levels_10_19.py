#!/usr/bin/env python3
"""Writes the last ten puzzle levels: content/Levels/Models/Level{n}.json (the starting
world) and content/Levels/Templates/Level{n}.json (class, rectangles, points, goal
widgets) for n = 10 to 19, with the world helpers of gen_levels.py (192 cells wide, row 0
at the bottom, every cell at its material's own starting temperature).

Deterministic: the same files every run. Layouts stay below row 230.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_levels import ROOT, W, World, point, rect, template, write  # noqa: E402


HOT_ROCK = 160


def heat(w, x0, y0, x1, y1, temperature):
    """Sets the starting temperature of every non-empty cell in the rectangle."""
    for y in range(y0, y1):
        for x in range(x0, x1):
            i = x + y * W
            if w.ids[i]:
                w.temps[i] = temperature


def level10():
    """A nuke high over a rusty iron warehouse while the world stands still: draw a wooden
    roof under the nuke so it goes off far above the warehouse, then press play."""
    w = World()
    w.fill(0, 0, W, 40, 'Rock')
    w.fill(88, 40, 112, 42, 'Iron')       # floor, walls and roof
    w.fill(88, 42, 90, 52, 'Iron')
    w.fill(110, 42, 112, 52, 'Iron')
    w.fill(88, 52, 112, 54, 'Iron')
    w.fill(93, 42, 107, 45, 'Rust')       # the rusty stock inside
    w.fill(20, 40, 40, 48, 'Rock')        # boulders
    w.fill(160, 40, 176, 46, 'Rock')
    return w, template('Level10', 10, _checkHasRustZone=rect(86, 40, 114, 56), _spawnNukePoint=point(100, 200),
                       _guideDrawZone=rect(70, 150, 130, 160))


def level11():
    """A camp of hedge huts with an iron bell and a wooden flag in a valley: only nukes will
    clear it. Nothing stands over the bell, so the nuke dropped over it goes off on it."""
    w = World()
    w.fill(0, 0, W, 40, 'Rock')
    w.fill(0, 40, 50, 90, 'Rock')         # valley sides
    w.fill(142, 40, W, 90, 'Rock')
    w.fill(60, 40, 132, 42, 'Rock')       # trodden floor of the camp
    for x0 in (70, 90, 110):              # three hedge huts
        w.fill(x0, 42, x0 + 2, 60, 'Plant')
        w.fill(x0 + 10, 42, x0 + 12, 60, 'Plant')
        w.fill(x0, 60, x0 + 12, 63, 'Plant')
    w.fill(94, 63, 98, 66, 'Iron')        # the iron bell on the middle hut
    w.fill(115, 63, 117, 76, 'Wood')      # a wooden flagpole on the last one
    return w, template('Level11', 11, _checkEmptyZone=rect(56, 40, 136, 110),
                       _handPointingGuide1=point(76, 100), _handPointingGuide2=point(96, 100),
                       _handPointingGuide3=point(116, 100))


def level12():
    """An iron pan on two legs above a hearth: boil salt water in it to leave salt behind."""
    w = World()
    w.fill(0, 0, W, 40, 'Rock')
    w.fill(66, 40, 70, 60, 'Rock')        # legs
    w.fill(122, 40, 126, 60, 'Rock')
    w.fill(66, 60, 126, 63, 'Iron')       # the pan
    w.fill(66, 63, 69, 82, 'Iron')
    w.fill(123, 63, 126, 82, 'Iron')
    return w, template('Level12', 12, _guideFireSpoutPoint=point(96, 41), _fireCheckArea=rect(70, 40, 122, 60),
                       _guideWaterSpoutPoint=point(96, 120), _waterCheckArea=rect(69, 63, 123, 130),
                       _saltRequireArea={'area': rect(69, 63, 123, 82), 'requireElement': 'Salt',
                                         'requireAmount': 150})


def level13():
    """Three fire pits whose spouts spit flames: bury them with sand."""
    w = World()
    w.fill(0, 0, W, 40, 'Rock')
    for x0 in (36, 84, 132):
        w.fill(x0, 40, x0 + 24, 42, 'Rock')      # pit floor
        w.fill(x0, 42, x0 + 2, 56, 'Rock')       # pit walls
        w.fill(x0 + 22, 42, x0 + 24, 56, 'Rock')
        w.fill(x0 + 4, 42, x0 + 20, 44, 'Spout')  # the burner row
    return w, template('Level13', 13, _guidePoint=point(96, 80), _checkFireZone=rect(30, 40, 162, 130))


def level14():
    """Three glasses in a row: sand in the first, oil in the second, water in the third."""
    w = World()
    w.fill(0, 0, W, 40, 'Rock')
    for x0 in (24, 78, 132):
        w.fill(x0, 40, x0 + 36, 42, 'Glass')
        w.fill(x0, 42, x0 + 2, 90, 'Glass')
        w.fill(x0 + 34, 42, x0 + 36, 90, 'Glass')

    def glass(x0, name):
        return {'area': rect(x0 + 2, 42, x0 + 34, 90), 'requireElement': name, 'requireAmount': 600}

    return w, template('Level14', 14, _sandRequireCheck=glass(24, 'Sand'), _oilRequireCheck=glass(78, 'Oil'),
                       _waterRequireCheck=glass(132, 'Water'))


def level15():
    """An empty planter box: fill it with dirt, then plant saplings."""
    w = World()
    w.fill(0, 0, W, 30, 'Rock')
    w.fill(30, 30, 162, 34, 'Wood')       # planter floor and walls
    w.fill(30, 34, 34, 64, 'Wood')
    w.fill(158, 34, 162, 64, 'Wood')
    return w, template('Level15', 15, _guideDrawArea=rect(34, 34, 158, 60),
                       _dirtRequireCheck={'area': rect(34, 34, 158, 64), 'requireElement': 'Dirt',
                                          'requireAmount': 2000},
                       _elementCountArea={'area': rect(34, 64, 158, 150), 'requireAmount': 2000})


def level16():
    """A reservoir over a ridge between two dry basins: erase its floor to water both."""
    w = World()
    w.fill(0, 0, W, 40, 'Rock')
    w.fill(20, 40, 24, 80, 'Rock')        # left basin walls
    w.fill(66, 40, 70, 80, 'Rock')
    w.fill(122, 40, 126, 80, 'Rock')      # right basin walls
    w.fill(168, 40, 172, 80, 'Rock')
    for i in range(0, 26):                # the ridge between the basins
        w.fill(70 + i, 40 + i, 122 - i, 41 + i, 'Rock')
    w.fill(66, 146, 126, 150, 'Rock')     # the reservoir
    w.fill(66, 150, 70, 200, 'Rock')
    w.fill(122, 150, 126, 200, 'Rock')
    w.fill(70, 150, 122, 190, 'Water')
    return w, template('Level16', 16,
                       _waterRequireCheck1={'area': rect(24, 40, 66, 80), 'requireElement': 'Water',
                                            'requireAmount': 220},
                       _waterRequireCheck2={'area': rect(126, 40, 168, 80), 'requireElement': 'Water',
                                            'requireAmount': 220})


def level17():
    """Steam vents in a cave under a cap of hot volcanic rock, a glass dome on the cap: dig
    a chimney."""
    w = World()
    w.fill(0, 0, W, 50, 'Rock')
    w.fill(70, 20, 122, 40, 'Empty')      # the cave
    w.fill(80, 20, 112, 22, 'Spout')      # its vents
    w.fill(70, 50, 73, 100, 'Glass')      # the dome
    w.fill(119, 50, 122, 100, 'Glass')
    w.fill(70, 100, 122, 103, 'Glass')
    heat(w, 60, 10, 132, 103, HOT_ROCK)   # hot enough that the steam stays steam
    return w, template('Level17', 17,
                       _steamRequireCheck={'area': rect(73, 50, 119, 100), 'requireElement': 'Steam',
                                           'requireAmount': 600})


def level18():
    """A plant on a thin soil crust over a hollow: grow roots into the hollow."""
    w = World()
    w.fill(0, 0, W, 60, 'Rock')
    w.fill(60, 24, 132, 56, 'Empty')      # the hollow
    w.fill(60, 56, 132, 60, 'Dirt')       # its soil crust
    w.fill(92, 60, 100, 76, 'Plant')      # the plant
    w.fill(86, 70, 106, 74, 'Plant')
    return w, template('Level18', 18,
                       _rootRequireArea={'area': rect(60, 24, 132, 60), 'requireElement': 'Root',
                                         'requireAmount': 300})


def level19():
    """A dry pond: draw rain clouds over it to fill it."""
    w = World()
    w.fill(0, 0, W, 40, 'Rock')
    w.fill(50, 40, 54, 72, 'Rock')        # pond banks
    w.fill(138, 40, 142, 72, 'Rock')
    w.fill(0, 40, 50, 72, 'Dirt')
    w.fill(142, 40, W, 72, 'Dirt')
    w.fill(0, 72, 50, 74, 'Grass')
    w.fill(142, 72, W, 74, 'Grass')
    return w, template('Level19', 19, _cloudGuideZone=rect(40, 170, 152, 200),
                       _waterRequireArea={'area': rect(54, 40, 138, 72), 'requireElement': 'Water',
                                          'requireAmount': 800})


LEVELS = {10: level10, 11: level11, 12: level12, 13: level13, 14: level14, 15: level15, 16: level16,
          17: level17, 18: level18, 19: level19}

if __name__ == '__main__':
    for n, make in LEVELS.items():
        world, tmpl = make()
        write(os.path.join(ROOT, 'content', 'Levels', 'Models', 'Level%d.json' % n), world.data(), True)
        write(os.path.join(ROOT, 'content', 'Levels', 'Templates', 'Level%d.json' % n), tmpl, False)
        print('wrote level', n)
