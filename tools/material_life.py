"""The living materials: seeds and the plants they grow into, creatures and people.

gen_materials.py builds every asset from the base tables, then hands it to apply(), which
lays these overrides on top. Everything here uses the mechanisms the simulation already has:
the built-in behaviours, action tables (3 x 3 tiles around the cell), reactions on contact,
burn results and hot and cold states.

Table rows are written from the cell's point of view: below (towards gravity), its own row
and above; each row left, centre, right. A material with `flipX` set is mirrored for half of
its new cells, so a table that walks to the right walks to the left for those.
"""
from material_content import R

# Mixed seeds turn into one of these on their first step; the others are what they grow.
SOIL_DRY = ['Dirt', 'ClaySoil', 'Mulch', 'Mycelium', 'Grass']


def act(kind, by=None, chance=0.0, only=None):
    a = {'type': kind}
    if by:
        a['biProductArray'] = list(by)
    if only:
        a['materialConditionalMap'] = list(only)
    if chance:
        a['chance'] = chance
    return a


TILES = ('bl', 'b', 'br', 'l', 'c', 'r', 'al', 'a', 'ar')


def grid(**tiles):
    """An action table from named tiles: bl b br / l c r / al a ar (b = below, a = above)."""
    for k in tiles:
        if k not in TILES:
            raise SystemExit(f'unknown tile {k}')
    cells = [list(tiles.get(k, [])) for k in TILES]
    return [cells[0:3], cells[3:6], cells[6:9]]


def merge(*tables):
    out = grid()
    for t in tables:
        for r in range(3):
            for c in range(3):
                out[r][c] = out[r][c] + [dict(a) for a in t[r][c]]
    return out


def on(names, action):
    return grid(**{n: [action] for n in names})


AROUND = ('bl', 'b', 'br', 'l', 'r', 'al', 'a', 'ar')

# Falls like a powder: straight down first, else one of the lower diagonals.
FALLS = grid(b=[act('MovePrimary')], bl=[act('MoveSecondary')], br=[act('MoveSecondary')])
# Falls straight down only (a creature that lands and then walks by its own rules).
DROPS = grid(b=[act('MovePrimary')])

WATERS = ['Water', 'SaltWater', 'DirtyWater', 'PoolWater', 'SugarWater', 'Seltzer']
SOILS_TO_DIG = ['Dirt', 'Mud', 'ClaySoil', 'Mulch', 'Mycelium', 'WetSand']


def swims(medium, chance):
    """Moves about inside a medium by trading places with it, in every direction."""
    return on(AROUND, act('Swap', chance=chance, only=medium))


def walker(speed, climb, turn=0.01):
    """Walks one way along the ground, climbs one-cell steps, turns at walls and now and then."""
    return grid(r=[act('MoveSecondary', chance=speed)],
                ar=[act('MoveSecondary', chance=climb), act('Reflect')],
                br=[act('MoveSecondary', chance=speed)],
                c=[act('FlipX', chance=turn)])


def out_of_medium(own, dead, odds):
    """Each move through the open (a secondary move) may kill it: 1 in `odds`."""
    return grid(c=[act('ChangeAfterMoveSecondary', by=[own] * (odds - 1) + [dead])])


def sprouts(into, soils, wet_into=None, keep_soil=True, chance=0.003, wet_chance=0.02, soil_into=None):
    """A seed resting on soil turns into its plant; on wet soil (mud) much sooner, drying it."""
    out = []
    for s in soils:
        out.append(R(s, into, soil_into or s, chance))
    out.append(R('Mud', into, wet_into or soil_into or 'Dirt', wet_chance))
    return out


OVERRIDES = {}


def o(name, **fields):
    OVERRIDES.setdefault(name, {}).update(fields)


def palette(*hexes):
    def rgb(h):
        return [int(h[i:i + 2], 16) for i in (0, 2, 4)]
    out = []
    for h in hexes:
        r, g, b = rgb(h)
        for k in ((0, 12, -12) if len(hexes) == 1 else (0,)):
            out.append([round(max(0, min(255, v + k)) / 255.0, 4) for v in (r, g, b)] + [1.0])
    return out


# --- Seeds and plants -------------------------------------------------------------------
# Seed kinds fall like powders (bulk grain is far lighter than soil) and sprout on soil.
o('Seeds', density=750, colors=palette('a08050', '8a6a40', 'c0a070'))
o('GrassSeed', density=600, colors=palette('c8bc7a'), reactions=sprouts('Grass', SOIL_DRY[:-1]))
o('WheatSeed', density=770, colors=palette('d4a04a'), reactions=sprouts('Straw', SOIL_DRY))
o('FlowerSeed', density=600, colors=palette('3e3632'), reactions=sprouts('Pistil', SOIL_DRY))
# A corn seed on soil sprouts: the soil under it turns into the foot of the stalk, which the
# seed learns (it learns nothing else), and from then on it climbs, a leaf of stalk at a time,
# putting out leaves that ripen into ears at its sides. Resting on its stalk it may stop and
# become the top ear; a seed that never sprouted never climbs, having learnt nothing.
CORN_CLIMB = 0.05
o('CornSeed', concreteBehaviourType='None', density=720, colors=palette('f0c030'),
  customBehaviourArray=grid(b=[act('MovePrimary'), act('CloneOnTouch')],
                            a=[act('CloneOnTouch', chance=CORN_CLIMB), act('Swap', only=['Plant'])],
                            l=[act('CloneOnTouch', chance=0.004)], r=[act('CloneOnTouch', chance=0.004)],
                            bl=[act('Change', by=['Corn'], chance=0.05, only=['Plant'])],
                            br=[act('Change', by=['Corn'], chance=0.05, only=['Plant'])]),
  reactions=sprouts('CornSeed', SOIL_DRY, soil_into='Plant') + [R('Plant', 'Corn', 'Plant', CORN_CLIMB / 8)])
# Ears hold on to the stalk until picked.
o('Corn', concreteBehaviourType='None', customBehaviourArray=merge(FALLS, on(AROUND, act('Stick', by=['Plant']))))
# What a material's CloneOnTouch may learn; everything else is in its ignore set.
LEARNS_ONLY = {'CornSeed': ['Plant']}
o('PotatoSeed', density=1080, colors=palette('9a7048'), reactions=sprouts('Plant', SOIL_DRY, soil_into='Potato'))
o('PumpkinSeed', density=650, colors=palette('ece2c0'))
# Spores root into mycelium in soil, and also grow on dead wood and rotting matter.
o('MushroomSpore', density=500, colors=palette('6a4a58'),
  reactions=sprouts('MushroomStalk', ['Dirt', 'ClaySoil', 'Mulch', 'Grass'], soil_into='Mycelium')
  + [R(t, 'MushroomStalk', t, 0.003) for t in ('Mycelium', 'Wood', 'RottenMeat', 'DeadPlant', 'Sawdust')],
  isFlammable=True, flameSensitivity=0.2, maxBurnTime=10, burnResults=['Ash'])
# A wheat stalk grows up a few cells and carries one ear on top; the ear holds on to it.
o('Straw', concreteBehaviourType='None', customBehaviourArray=grid(a=[act('Create', by=['Straw'] * 3 + ['Wheat'], chance=0.005)]))
o('Wheat', concreteBehaviourType='None', density=780,
  customBehaviourArray=merge(FALLS, on(AROUND, act('Stick', by=['Straw']))))
# A mushroom stalk grows a gill on top, which opens the caps.
o('MushroomStalk', concreteBehaviourType='None', customBehaviourArray=grid(a=[act('Create', by=['MushroomGill'], chance=0.01)]))
# A bamboo shoot falls until it lands, roots the soil under it, then climbs leaving culm
# behind until it leafs out at the top (about 15 cells on average).
o('BambooPlant', concreteBehaviourType='None', pixelState='Powder', density=1050, isMovable=True,
  customBehaviourArray=merge(
      grid(b=[act('MovePrimary'), act('Change', by=['Root'], chance=0.01, only=['Dirt', 'Mud', 'ClaySoil', 'Grass'])],
           a=[act('MoveSecondary', chance=0.03)],
           c=[act('LeaveWhenMoveSecondary', by=['Bamboo']), act('Change', by=['Plant'], chance=0.002)])))
# Leaves and vines grow into the water that reaches them.
o('Plant', reactions=[R('Water', 'Plant', 'Plant', 0.002)])
# Green stems float, so a vine dropped on a pond stays on it and roots down slowly, rather
# than sinking and turning the whole pond into vine.
o('Vine', density=700, reactions=[R('Water', 'Vine', 'Vine', 0.002, isDirect=1)])
# Fruit hangs on its vine until picked, so a vine bears a few, not an endless stream.
# A ripe tomato just floats in water, a grape sinks.
for fruit, density in (('Tomato', 960), ('Grape', 1100)):
    o(fruit, concreteBehaviourType='None', density=density,
      customBehaviourArray=merge(FALLS, on(AROUND, act('Stick', by=['Vine']))))

# --- Creatures ----------------------------------------------------------------------------
FISH_FOOD = [R('Algae', 'Fish', 'Empty', 0.05, func=1), R('Worm', 'Fish', 'Empty', 0.2, func=1),
             R('Fly', 'Fish', 'Empty', 0.2, func=1), R('Kelp', 'Fish', 'Kelp', 0.01, func=1)]
# Fish swim through water by trading places with it and flop about when out of it, each
# flop through the air a step closer to death.
o('Fish', concreteBehaviourType='None', density=1000, flipX=True,
  customBehaviourArray=merge(swims(WATERS, 0.06), DROPS,
                             grid(l=[act('MoveSecondary', chance=0.3)], r=[act('MoveSecondary', chance=0.3)],
                                  al=[act('MoveSecondary', chance=0.005)], ar=[act('MoveSecondary', chance=0.005)]),
                             out_of_medium('Fish', 'Meat', 25)),
  reactions=FISH_FOOD)
# Tadpoles swim like fish and die stranded; the built-in behaviour turns them into frogs.
o('Tadpole', density=1000,
  customBehaviourArray=merge(swims(WATERS, 0.05), DROPS,
                             grid(l=[act('MoveSecondary', chance=0.3)], r=[act('MoveSecondary', chance=0.3)]),
                             out_of_medium('Tadpole', 'Meat', 20)))
# Frogs hop along the ground, turning at walls, and swim when in water.
o('Frog', concreteBehaviourType='None', density=1030, flipX=True,
  customBehaviourArray=merge(swims(WATERS, 0.04), DROPS,
                             grid(ar=[act('MoveSecondary', chance=0.08), act('Reflect')], r=[act('MoveSecondary', chance=0.05)],
                                  br=[act('MoveSecondary', chance=0.1)], c=[act('FlipX', chance=0.01)]),
                             on(('l', 'al', 'bl'), act('MoveSecondary', chance=0.02))))
# Worms burrow through soil and crawl slowly over it, turning dirt into mulch as they go.
o('Worm', concreteBehaviourType='None', density=1050, flipX=True,
  customBehaviourArray=merge(swims(SOILS_TO_DIG, 0.03), DROPS, walker(0.05, 0.02)))
# Termites walk the ground and eat through wood, leaving sawdust.
o('Termite', concreteBehaviourType='None', density=1100, flipX=True,
  customBehaviourArray=merge(DROPS, walker(0.3, 0.2), on(('l', 'bl', 'al'), act('MoveSecondary', chance=0.05))))
# Rats run along the ground, over small steps and turn at walls; they swim when they must.
o('Rat', concreteBehaviourType='None', density=1000, flipX=True,
  customBehaviourArray=merge(swims(WATERS, 0.02), DROPS, walker(0.6, 0.3, 0.005)))
# Slugs and snails creep slowly, the snail slower under its shell.
o('Slug', concreteBehaviourType='None', density=1040, flipX=True, colors=palette('9a8a5a'),
  customBehaviourArray=merge(DROPS, walker(0.05, 0.03, 0.005)))
o('Snail', concreteBehaviourType='None', density=1200, flipX=True, colors=palette('7a4a2a'),
  customBehaviourArray=merge(DROPS, walker(0.03, 0.02, 0.005)))
# Fleas jump: from the ground, and again and again before they fall back.
o('Flea', concreteBehaviourType='None', density=1100, flipX=True,
  customBehaviourArray=merge(DROPS, grid(a=[act('MovePrimary', chance=0.3)], ar=[act('MovePrimary', chance=0.3)],
                                         r=[act('MoveSecondary', chance=0.2)], c=[act('FlipX', chance=0.05)])))
# Stink bugs crawl and give off their smell now and then.
o('StinkBug', concreteBehaviourType='None', density=1050, flipX=True,
  customBehaviourArray=merge(DROPS, walker(0.2, 0.1), grid(a=[act('Create', by=['Stench'], chance=0.005)])))
# A homunculus walks like a small person and drinks blood.
o('Homunculus', concreteBehaviourType='None', density=1010, flipX=True,
  customBehaviourArray=merge(DROPS, walker(0.15, 0.1)))
# Cells drift in water and blood, and settle slowly out of them.
BODY_FLUIDS = WATERS + ['Blood', 'PrimordialSoup']
o('Cell', concreteBehaviourType='None', density=1050,
  customBehaviourArray=merge(swims(BODY_FLUIDS, 0.05), FALLS))
# Cancer spreads into the living tissue it touches.
o('Cancer', concreteBehaviourType='None', density=1050,
  customBehaviourArray=merge(FALLS, on(AROUND, act('Change', by=['Cancer'], chance=0.003, only=['Cell', 'Meat', 'Skin']))))
# Viruses drift in fluids, infect the cells and blood they touch and decay outside a host.
o('Virus', concreteBehaviourType='None', density=1100,
  customBehaviourArray=merge(swims(BODY_FLUIDS, 0.1), FALLS,
                             on(AROUND, act('Change', by=['Virus'], chance=0.01, only=['Cell'])),
                             on(AROUND, act('Change', by=['Infection'], chance=0.005, only=['Blood'])),
                             grid(c=[act('Delete', chance=0.0005)])))


# --- Heat and cold ------------------------------------------------------------------------
# Animals die of heat well below any flame (proteins set near 60 degrees) and freeze solid in
# hard frost; the frozen forms that exist thaw back, the others stay dead.
for n, cold in (('Frog', None), ('Worm', None), ('Tadpole', 'FrozenMeat'), ('Rat', 'FrozenMeat'),
                ('Homunculus', 'FrozenMeat'), ('Slug', 'FrozenMeat'), ('Snail', 'FrozenMeat')):
    o(n, hotMaterials=['CookedMeat'], upperAggregateTemperature=70)
    if cold:
        o(n, coldMaterials=[cold], belowAggregateTemperature=-10)
for n in ('Termite', 'Flea', 'StinkBug'):
    o(n, hotMaterials=['DeadBug'], upperAggregateTemperature=60, coldMaterials=['DeadBug'], belowAggregateTemperature=-15)

# --- People -------------------------------------------------------------------------------
# A person floats in water (lungs), catches fire from flames, cooks in heat and lava and
# freezes in deep cold; the built-in behaviour lets a body die when its head is gone.
for part in ('Human', 'Body', 'Head'):
    o(part, density=985, isFlammable=True, flameSensitivity=0.1, maxBurnTime=60,
      burnResults=['Ash', 'CookedMeat', 'Smoke'],
      hotMaterials=['CookedMeat'], upperAggregateTemperature=110,
      coldMaterials=['FrozenMeat'], belowAggregateTemperature=-30,
      reactions=[R('Magma', 'Ash', 'Magma', 0.5, temp2=-20)] + ([R('Bread', 'Human', 'Empty', 0.05)] if part == 'Human' else []))


def apply(name, asset):
    """The asset with this module's overrides laid on top (a copy when anything changes)."""
    if name not in OVERRIDES:
        return asset
    out = dict(asset)
    out.update(OVERRIDES[name])
    return out


def names_used():
    """Every material named in the overrides, for the generator's name check."""
    used = set(OVERRIDES)
    for fields in OVERRIDES.values():
        for k in ('burnResults', 'hotMaterials', 'coldMaterials'):
            used.update(fields.get(k, []))
        for r in fields.get('reactions', []):
            used.update((r['target'], r['elem1'], r['elem2']))
        for row in fields.get('customBehaviourArray', []):
            for tile in row:
                for a in tile:
                    used.update(a.get('biProductArray', []))
                    used.update(a.get('materialConditionalMap', []))
    return used
