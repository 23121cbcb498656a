#!/usr/bin/env python3
"""Writes a first definition of every material into content/materials/<Name>.json.

Only the base facts are generated here (state, density, palette, behaviour); a file that
already exists is left alone unless --force is given, so hand-edited materials survive.
Densities are kg/m3 (water 1000), temperatures degrees Celsius.
"""
import argparse, json, os, re, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

def read_inc(name, pattern):
    text = open(os.path.join(ROOT, 'src', 'sim', name)).read()
    return re.findall(pattern, text)

MATERIALS = [n for n, _ in read_inc('PixelMaterialIdList.inc', r'TESSARK_MATERIAL\((\w+), (\d+)\)')]
BEHAVIOURS = [n for n, _, _ in read_inc('ConcreteBehaviourTypeList.inc', r'TESSARK_BEHAVIOUR\((\w+), (\d+), (\w+)\)')]
assert len(MATERIALS) == 533 and len(BEHAVIOURS) == 95

GAS = set('''Smoke Steam RadSteam RadCloud Cloud SnowCloud RainCloud ThunderCloud AcidGas AcidCloud
Hydrogen Oxygen Nitrogen Helium Anesthesia CarbonDioxide Ammonia Propane Methane Dioxin GalliumGas
AlcoholGas Chlorine MercuryGas PoisonGas SodiumGas PotassiumGas Neon Smog Stench Fragrance CyanideGas
Ozone HailCloud Sandstorm Pyrocumulus FireCloud ColorSmoke SprayPaint SulfurGas Fire ColdFire Plasma
Bubble Foam Radiation Pollen SmokeGrenade Dust HeatRay FreezeRay DestructionRay'''.split())
LIQUID = set('''Water Magma MoltenGlass MoltenRadGlass Acid SaltWater MoltenSalt Mud MoltenDirt MoltenIron
MoltenSteel Oil SugarWater Seltzer DirtyWater PoolWater Slime Cement MoltenAsh LiquidAmmonia LampOil
LiquidPropane LiquidMethane MoltenStainedGlass NeutralAcid Glue Soda GrayGoo MeltedButter MeltedCheese
MoltenPlastic MeltedWax MoltenTungsten MoltenGallium MoltenCopper MoltenCopperSulfate MoltenGold
MoltenSilver MoltenNickel MoltenTin MoltenLead MoltenSolder Juice Broth Milk ChocolateMilk FruitMilk Pilk
Eggnog Yolk Cream NutMilk Batter Vinegar Sauce NutOil Alcohol MoltenTuff Soap Bleach LiquidChlorine Dye
Ink Mercury Blood Vaccine Antibody Infection Poison Antidote Tea Coffee Honey Sap Caramel Molasses Ketchup
Mayo Grease MeltedChocolate LiquidHydrogen LiquidOxygen LiquidNitrogen LiquidHelium MoltenSodium
MoltenCalcium MoltenPotassium MoltenMagnesium MoltenThermite MoltenAluminum MoltenZinc LiquidNeon
LiquidStench Perfume Cyanide LiquidOzone MoltenSulfur MoltenUranium PrimordialSoup MoltenSlag MoltenBrick
MoltenGalvanizedSteel MoltenBrass MoltenBronze MoltenSterling MoltenRoseGold MoltenPurpleGold
MoltenBlueGold MoltenElectrum MoltenPyrite MoltenAmalgam MoltenAlga MoltenMetalScrap MoltenBorax
MoltenEpsomSalt MoltenPotassiumSalt MoltenCausticPotash MoltenSodiumAcetate LiquidLight Nitro GreekFire
Antifluid Antimolten Tsunami Yogurt NutButter Jelly MashedPotato Dough Slush'''.split())
POWDER = set('''Sand WetSand Dirt Fallout Snow PackedSnow PackedSand Ember Charcoal Tinder Salt Gravel Dust
Rust Sugar Flour Sawdust Ash Hail Seeds GrassSeed WheatSeed FlowerSeed PumpkinSeed CornSeed PotatoSeed
Rice Popcorn CoffeeBean CoffeeGround Nut Crumb Beans BakingSoda Clay ClaySoil Mulch Mycelium Antipowder
Gunpowder Thermite Quicklime SlakedLime Calcium Sodium Potassium Magnesium Sulfur CopperSulfate Uranium
ColorSand Borax EpsomSalt PotassiumSalt CausticPotash SodiumAcetate Glitter Confetti Bead Feather
MetalScrap GlassShard RadShard BrickRubble ClayShard PorcelainShard Fallout Pollen Worm Flea Termite Ant
Spider Fly Firefly Bee StinkBug DeadBug Rat Frog Tadpole Fish Slug Snail Egg Cell Cancer Plague Virus
Malware ClonePowder IceNine StrangeMatter Yeast Homunculus Salt DryIce Hair Incense Candy Cheese
RottenCheese Butter Chocolate Grape Herb Lettuce Pickle Tomato Corn Potato BakedPotato Bread Toast
Gingerbread BakedBatter Wheat Straw Limestone Slag Amalgam Alga MushroomSpore Hyphae Lichen Dna
Pinecone Cactus Human Body Head Bird Snake Meat RottenMeat CuredMeat CookedMeat FrozenMeat Random
Antimatter Ball GoldCoin Pyrite Tuff Mud Wax Fuse Positron Neutron Proton Prop Debug Loopy Warp
MidasTouch Ecloner FrozenWorm FrozenFrog FrozenFish HardYolk NutMeat Skin Sponge Cloth Paper Bone
BoneMarrow Tnt C4 Grenade Dynamite Firework FwEmber Bomb Nuke HBomb DirtyBomb EmpBomb Rocket Antibomb
ColdBomb HotBomb AntimatterBomb PartyPopper Flashbang Landmine Earthquake Tornado Blaster Armageddon
Supernova NExplosion Fireball Balloon Pumpkin'''.split())
EFFECT = set('''Explosion Light Laser Lightning Electric Flash GodRay
Immolation Bless Pop Cook Incinerate RoomTemp Unpaint Uncharge Unburn Smash Filler Image Art Rainbow
Static Pointer Sun Vertical Horizontal Antifire Antigas Border Empty'''.split())

def state_of(n):
    for s, names in (('Effect', EFFECT), ('Gas', GAS), ('Liquid', LIQUID), ('Powder', POWDER)):
        if n in names:
            return s
    return 'Solid'

# Densities by name, then by rule.
DENSITY = {
 'Water': 1000, 'SaltWater': 1030, 'SugarWater': 1040, 'Seltzer': 1000, 'DirtyWater': 1010, 'PoolWater': 1000,
 'Oil': 900, 'LampOil': 820, 'NutOil': 920, 'Alcohol': 790, 'Mercury': 13500, 'Honey': 1420, 'Acid': 1200,
 'Magma': 2800, 'Mud': 1700, 'Slime': 1100, 'Blood': 1060, 'Milk': 1030, 'Glue': 1200, 'Cement': 2400,
 'LiquidHydrogen': 71, 'LiquidHelium': 125, 'LiquidNitrogen': 808, 'LiquidOxygen': 1141, 'LiquidNeon': 1207,
 'Sand': 1600, 'WetSand': 1900, 'PackedSand': 1800, 'Dirt': 1300, 'Snow': 300, 'PackedSnow': 500, 'Salt': 1200,
 'Sugar': 850, 'Flour': 600, 'Ash': 600, 'Sawdust': 250, 'Dust': 1.5, 'Gravel': 1800, 'Rust': 1400,
 'Gunpowder': 1000, 'Ember': 400, 'Charcoal': 300, 'Tinder': 150, 'Hail': 900, 'Feather': 50, 'Confetti': 60,
 'Glitter': 1200, 'Uranium': 19000, 'GoldCoin': 19300, 'Sodium': 970, 'Potassium': 890, 'Calcium': 1550,
 'Magnesium': 1740, 'Balloon': 0.5,
 'Hydrogen': 0.09, 'Helium': 0.18, 'Methane': 0.66, 'Steam': 0.6, 'Smoke': 1.1, 'Nitrogen': 1.25,
 'Oxygen': 1.43, 'CarbonDioxide': 1.98, 'Propane': 1.88, 'Chlorine': 3.2, 'Ammonia': 0.73, 'Neon': 0.9,
 'Fire': 0.3, 'ColdFire': 0.35, 'Plasma': 0.2, 'MercuryGas': 8.0, 'Ozone': 2.1, 'Bubble': 0.8, 'Foam': 0.9,
 'Cloud': 0.7, 'RainCloud': 0.75, 'SnowCloud': 0.75, 'ThunderCloud': 0.8, 'HailCloud': 0.8, 'Sandstorm': 2.0,
 'Ice': 917, 'Wood': 700, 'Rock': 2600, 'Basalt': 3000, 'Glass': 2500, 'Iron': 7870, 'Steel': 7850,
 'Copper': 8960, 'Gold': 19300, 'Silver': 10490, 'Tin': 7310, 'Lead': 11340, 'Nickel': 8900, 'Aluminum': 2700,
 'Tungsten': 19250, 'Zinc': 7140, 'Brass': 8500, 'Bronze': 8800, 'Diamond': 3510, 'Wall': 10000,
 'Concrete': 2400, 'Brick': 1900, 'Plastic': 950, 'Wax': 900, 'Bone': 1900, 'Human': 1010, 'Body': 1010,
 'Head': 1010, 'Egg': 1030, 'Meat': 1050, 'Fish': 1000, 'Frog': 1000, 'Tadpole': 1000, 'Rat': 1000,
}

def density_of(n, s):
    if n == 'Empty':
        return 0
    if n in C.DENSITY:
        return C.DENSITY[n]
    if n in DENSITY:
        return DENSITY[n]
    if n.startswith('Molten') or n.startswith('Melted'):
        base = n[6:] if n.startswith('Molten') else n[6:]
        if base in DENSITY:
            return round(DENSITY[base] * 0.92, 2)
        return 2500
    if n.startswith('Liquid'):
        return 900
    if n.endswith('Ice') or n.startswith('Frozen'):
        return 920
    if s == 'Gas':
        return 1.2
    if s == 'Liquid':
        return 1050
    if s == 'Powder':
        return 1200
    if s == 'Effect':
        return 1
    return 2000

def rgb(h):
    h = h.lstrip('#')
    return [int(h[i:i + 2], 16) for i in (0, 2, 4)]

COLOR = {
 'Sand': 'e2c484', 'Water': '2a6fdb', 'WetSand': 'a88d57', 'Fire': 'ff6a00', 'Smoke': '5a5a5a', 'Wood': '8b5a2b',
 'Steam': 'd8dde3', 'Magma': 'ff4500', 'Rock': '7d7d7d', 'Basalt': '3d3d40', 'Sapling': '5b8c2a', 'Grass': '3fa535',
 'Root': '7a5230', 'TreeBranch': '6b4423', 'Plant': '2e8b2e', 'Fiber': 'c9b48a', 'DeadPlant': '8c7a3f', 'Dirt': '6b4a2b',
 'Plasma': 'c04cff', 'Lightning': 'fff8a0', 'Electric': 'ffff66', 'Nuke': '3f7f3f', 'Glass': 'b8e0e8', 'MoltenGlass': 'ff9a3c',
 'Radiation': '7cff3c', 'Snow': 'f4f8fb', 'Ice': 'a8d8f0', 'Cloud': 'e8ecef', 'Acid': '8fff1f', 'Ember': 'ff5a1f',
 'Charcoal': '2b2b2b', 'Salt': 'f0f0f0', 'SaltWater': '3f84d8', 'Explosion': 'ffb020', 'Mud': '5c4026', 'Iron': '8a8d91',
 'Rust': 'a0502a', 'Steel': 'a9b0b7', 'Oil': '3b2a12', 'Concrete': 'a3a3a3', 'Wall': '555555', 'Bomb': '333333',
 'Meat': 'c9474f', 'Sugar': 'fbf7f0', 'Flour': 'f3eee2', 'Wire': 'b87333', 'Battery': '4a4a4a', 'Gold': 'ffd700',
 'Silver': 'c0c0c0', 'Copper': 'b87333', 'Blood': '8a0303', 'Honey': 'e8a317', 'Milk': 'fafaf5', 'Ash': 'b2b0aa',
 'Lava': 'ff4500', 'Human': 'e0ac69', 'Body': '3b6cc4', 'Head': 'e0ac69', 'Ant': '2a1a10', 'Spider': '1c1c1c',
 'Bee': 'f2c200', 'Fly': '303030', 'Firefly': 'd4ff3a', 'Bird': '6b4a3a', 'Frog': '3c9a3c', 'Fish': 'e88a30',
 'Diamond': 'c8f4ff', 'Sun': 'fff27a', 'Light': 'fffbd0', 'Laser': 'ff1a1a', 'Rainbow': 'ff66cc', 'Cactus': '4f8f3a',
 'Pumpkin': 'f08a1c', 'Tomato': 'e03a2f', 'Lettuce': '8fd14f', 'Corn': 'f5d742', 'Potato': 'c9a26b', 'Bread': 'd9a15b',
 'Chocolate': '5a3010', 'Coffee': '4b2e1a', 'Tea': 'a0602a', 'Ketchup': 'c81d11', 'Mayo': 'f5efcf', 'Cheese': 'f7c948',
 'Butter': 'f7e27a', 'Egg': 'f3ead8', 'Yolk': 'f5b800', 'Mercury': 'b6b9bf', 'Neon': 'ff3a4a', 'Helium': 'f0c8ff',
 'Hydrogen': 'c7d8ff', 'Oxygen': 'd9f1ff', 'Nitrogen': 'dde2f0', 'Chlorine': 'c8e65a', 'Ammonia': 'e8f0d8',
 'Tnt': 'c0272d', 'C4': 'e6dcc0', 'Dynamite': 'c0392b', 'Gunpowder': '3a3a3a', 'Thermite': '8a6a5a', 'Uranium': '5aff5a',
 'Brick': 'a0442c', 'Clay': 'b07050', 'Porcelain': 'f4f4f0', 'Plastic': 'e8e8e8', 'Wax': 'f3e7c0', 'Sponge': 'e8d64a',
 'Cloth': 'a8b8d8', 'Paper': 'f8f6ef', 'Bone': 'e8e2d0', 'Hair': '3a2a1a', 'Skin': 'e0b090', 'Slime': '6fd14f',
 'Soap': 'f0c8e8', 'Bleach': 'f0f8ff', 'Ink': '101030', 'Dye': 'c030c0', 'Poison': '7a2a9a', 'Vinegar': 'e8dcb0',
 'Alcohol': 'e8f4f8', 'Juice': 'f5a623', 'Soda': '6b2a10', 'Seltzer': 'cfe8f8', 'Glue': 'f5f5e8', 'Foam': 'f0f4f4',
 'Bubble': 'cfeefe', 'Tornado': 'a8b0b8', 'Tsunami': '1f5fbf', 'Earthquake': '7a6040', 'Blackhole': '0a0a0a',
 'Snake': '5a8a2a', 'Rat': '8a7a6a', 'Worm': 'd8849a', 'Snail': 'a08060', 'Slug': 'b09060', 'Algae': '2f7f3f',
 'Kelp': '3a6a2a', 'Vine': '3a8a2a', 'Moss': '4a7a3a', 'Lichen': '9aa86a', 'Mushroom': 'c8b090',
}

KEYWORD_COLOR = [
 ('Molten', 'ff7a1a'), ('Melted', 'f0c060'), ('Ice', 'b8e0f0'), ('Frozen', 'b0d8ee'), ('Cloud', 'dde2e6'),
 ('Gas', 'd8e0c8'), ('Liquid', '8fc8ff'), ('Rad', '6cff4a'), ('Acid', '9fff2a'), ('Snow', 'f4f8fb'),
 ('Salt', 'eeeeee'), ('Seed', 'a08050'), ('Gold', 'ffd34a'), ('Copper', 'c8743a'), ('Sulfur', 'e8e030'),
 ('Lime', 'e8e8d8'), ('Mushroom', 'c8a882'), ('Bomb', '404040'), ('Ray', 'fff0a0'), ('Led', 'ff2020'),
 ('Cloner', 'e0e020'), ('Glass', 'c0e4ec'), ('Shard', 'c8d8e0'), ('Steel', 'a9b0b7'), ('Meat', 'c06050'),
 ('Milk', 'f8f4ea'), ('Water', '3a7ad8'), ('Smoke', '707070'), ('Fire', 'ff6a10'), ('Potato', 'c9a26b'),
 ('Nut', 'a0703a'), ('Sand', 'd8b878'), ('Dirt', '6b4a2b'), ('Pipe', '7a7a80'), ('Anti', 'ff80ff'),
]

STATE_COLOR = {'Powder': 'c8b48a', 'Liquid': '4a80d0', 'Gas': 'd8d8d8', 'Solid': '8a8a8a', 'Effect': 'ffffff'}

# A material's frozen, liquefied or vapour form takes the colour of what it turns back into,
# mixed with the look of the form: kin of its parent, and not the same as its siblings.
FORM_TINT = {'ice': 'c8e8f8', 'liquid': '8fc8ff', 'gas': 'e4e4dc'}


def parent_form(n):
    ph = C.PHASE.get(n, {})
    if ((n.endswith('Ice') and n not in ('Ice', 'Antiice')) or n.startswith('Frozen')) and 'hot' in ph:
        return ph['hot'][0][0], 'ice'
    if n.startswith('Liquid') and 'hot' in ph:
        return ph['hot'][0][0], 'liquid'
    if n.endswith('Gas') and 'cold' in ph:
        return ph['cold'][0][0], 'gas'
    return None, None


def mix(a, b):
    return '%02x%02x%02x' % tuple((x + y) // 2 for x, y in zip(rgb(a), rgb(b)))


def base_colour(n, s, depth=0):
    import material_content as content
    if n in content.PALETTES:
        return content.PALETTES[n][0]
    base = content.COLORS.get(n) if n in content.COLORS else COLOR.get(n)
    if base is None and depth < 4:
        parent, form = parent_form(n)
        if parent:
            base = mix(base_colour(parent, state_of(parent), depth + 1), FORM_TINT[form])
    if base is None and (n.startswith('Molten') or n.startswith('Melted')):
        solid = n[6:]
        solid_colour = COLOR.get(solid) or content.COLORS.get(solid)
        if solid_colour:
            # Half the solid's own colour, half the glow: every molten form looks its own.
            a, b = rgb(solid_colour), rgb(content.MOLTEN_GLOW)
            base = '%02x%02x%02x' % tuple((x + y) // 2 for x, y in zip(a, b))
    if base is None:
        for key, c in KEYWORD_COLOR:
            if key in n:
                base = c
                break
    if base is None:
        # A stable colour per name so unrelated materials do not all look alike.
        h = sum((i + 1) * ord(ch) for i, ch in enumerate(n))
        r0, g0, b0 = rgb(STATE_COLOR[s])
        base = '%02x%02x%02x' % ((r0 + h * 37) % 200 + 40, (g0 + h * 53) % 200 + 40, (b0 + h * 71) % 200 + 40)
    return base


def palette(n, s):
    if n == 'Empty':
        return []
    import material_content as content
    if n in content.PALETTES:
        return [[round(v / 255.0, 4) for v in rgb(c)] + [1.0] for c in content.PALETTES[n]]
    r, g, b = rgb(base_colour(n, s))
    shades = []
    for k in (0, 12, -12):
        shades.append([round(max(0, min(255, v + k)) / 255.0, 4) for v in (r, g, b)] + [1.0])
    return shades

def behaviour_of(n, s):
    if n in BEHAVIOURS and n not in ('None',):
        return n
    if n.startswith('Molten') and s == 'Liquid':
        # Below a glowing heat a molten form lights nothing around it.
        melt = C.MELTING_POINT.get(n)
        return 'Liquid' if melt is not None and melt < 500 else 'Molten'
    return {'Powder': 'Powder', 'Liquid': 'Liquid', 'Gas': 'Gas', 'Solid': 'Solid', 'Effect': 'Solid'}[s]

import material_content as C
import material_life as L  # living materials, laid over the base tables


def act(kind, by=None, chance=0.0, only=None):
    a = {'type': kind}
    if by:
        a['biProductArray'] = by
    if only:
        a['materialConditionalMap'] = only
    if chance:
        a['chance'] = chance
    return a


def table(below=((), (), ()), own=((), (), ()), above=((), (), ())):
    """Rows towards gravity, the cell's own row and against gravity; tiles left, centre, right."""
    return [[list(t) for t in row] for row in (below, own, above)]


def rising(dissipate=0.0, cool=0.0):
    """Rises, drifts sideways when blocked; may fade away or cool itself."""
    centre = []
    if dissipate:
        centre.append(act('Delete', chance=dissipate))
    if cool:
        centre.append(act('Cooling', by=[1], chance=cool))  # the first by-product is the amount
    up = [act('MovePrimary')]
    side = [act('MoveSecondary')]
    return table(own=(side, centre, side), above=(up, up, up))


def flame():
    """Flickers where it is about half the time before it rises: long enough to warm and
    light what it touches."""
    return table(own=([act('MoveSecondary', chance=0.05)], [], [act('MoveSecondary', chance=0.05)]),
                 above=([act('MovePrimary', chance=0.15)], [act('MovePrimary', chance=0.3)], [act('MovePrimary', chance=0.15)]))


def heavy_gas():
    """Denser than air: flows down and along the ground, drifting up only now and then."""
    down = [act('MovePrimary')]
    side = [act('MoveSecondary')]
    drift = [act('MoveSecondary', chance=0.05)]
    return table(below=(down, down, down), own=(side, [], side), above=(drift, drift, drift))


def drifting_cloud(rain, chance):
    side = [act('MoveSecondary', chance=0.3)]
    return table(below=((), [act('Create', by=[rain], chance=chance)], ()), own=(side, [], side))


def merge_centre(t, actions):
    t[1][1] = t[1][1] + list(actions)
    return t


def around(action):
    return table(below=([action], [action], [action]), own=([action], [], [action]), above=([action], [action], [action]))


TABLES = {
    'Smoke': rising(dissipate=0.01),
    'ColorSmoke': rising(dissipate=0.01),
    'Steam': rising(cool=0.05),
    'RadSteam': rising(cool=0.05),
    'Stench': rising(dissipate=0.005),
    'Fragrance': rising(dissipate=0.005),
    'Dioxin': rising(dissipate=0.002),
    'Smog': rising(dissipate=0.001),
    'RainCloud': drifting_cloud('Water', 0.01),
    'SnowCloud': drifting_cloud('Snow', 0.01),
    'HailCloud': drifting_cloud('Hail', 0.005),
    'AcidCloud': drifting_cloud('Acid', 0.01),
    'RadCloud': drifting_cloud('Fallout', 0.01),
    'ThunderCloud': table(below=((), [act('Create', by=['Water'], chance=0.01), act('Create', by=['Lightning'], chance=0.0008)], ()),
                          own=([act('MoveSecondary', chance=0.3)], [], [act('MoveSecondary', chance=0.3)])),
    'Pyrocumulus': drifting_cloud('Ash', 0.01),
    'FireCloud': drifting_cloud('Fire', 0.02),
    'Cloner': around(act('CloneOnTouch')),
    'SlowCloner': around(act('CloneOnTouch', chance=0.05)),
    'Battery': around(act('Electrify')),
    'Burner': table(above=([], [act('Create', by=['Fire'], chance=0.3)], [])),
    'Torch': table(above=([], [act('Create', by=['Fire'], chance=0.2)], [])),
    # Heaters hold their set temperature and warm what touches them by conduction alone, so
    # nothing beside them gets hotter than they are.
    'Superheater': table(own=((), [act('KeepTemp')], ())),
    'Freezer': table(own=((), [act('KeepTemp')], ())),
    'Udder': table(below=((), [act('Create', by=['Milk'], chance=0.02)], ())),
    'Hive': table(below=((), [act('Create', by=['Honey'], chance=0.002)], ()),
                  own=([act('Create', by=['Bee'], chance=0.0005)], [], [act('Create', by=['Bee'], chance=0.0005)])),
    'Pipe': table(),
    'CarbonDioxide': heavy_gas(),
    'Chlorine': heavy_gas(),
    'Propane': heavy_gas(),
    'MercuryGas': heavy_gas(),
    # Cement flows thickly and sets into concrete by itself.
    'Cement': table(below=([act('MovePrimary')], [act('MovePrimary')], [act('MovePrimary')]),
                    own=([act('MoveSecondary', chance=0.3)], [act('Change', by=['Concrete'], chance=0.003)],
                         [act('MoveSecondary', chance=0.3)])),
    'Magma': table(below=([act('MovePrimary')], [act('MovePrimary')], [act('MovePrimary')]),
                   own=([act('MoveSecondary', chance=0.5), act('Heating', by=[20], chance=0.2)],
                        [act('Cooling', by=[1], chance=0.5)],
                        [act('MoveSecondary', chance=0.5), act('Heating', by=[20], chance=0.2)]),
                   above=([act('Heating', by=[20], chance=0.2)],) * 3),
    'Fire': flame(),
    # Cold fire does not burn (a burning cell lights real flames above it and its neighbours):
    # it flickers up like a flame and fades within some thirty steps.
    'ColdFire': merge_centre(flame(), [act('Delete', chance=0.03)]),
    # A spark left by lightning or a blaster lasts a few steps.
    'Electric': table(own=((), [act('Delete', chance=0.1)], ())),
}
def falling_bomb(by):
    """Falls and goes off on the first thing it lands on that is not a gas."""
    return table(below=([act('MoveSecondary')], [act('Explode', by=by), act('MovePrimary')], [act('MoveSecondary')]))


def fading(chance, *actions):
    """Acts on its neighbours for a short while, then is gone."""
    t = around(actions[0]) if actions else table()
    t[1][1] = [act('Delete', chance=chance)]
    return t


def line(*tiles):
    t = table()
    for r, c in tiles:
        t[r][c] = [act('SelfCreate', chance=0.5)]
    return t


def anti(primary_row, side_moves=True):
    t = table()
    t[primary_row] = [[act('MovePrimary')], [act('MovePrimary')], [act('MovePrimary')]]
    if side_moves:
        t[1][0] = [act('MoveSecondary')]
        t[1][2] = [act('MoveSecondary')]
    return t


TABLES.update({
    'Bomb': falling_bomb(['Fire', 'Smoke', 'Explosion']),
    'Grenade': falling_bomb(['Fire', 'Smoke', 'MetalScrap']),
    'Nuke': falling_bomb(['Fire', 'Radiation', 'Explosion', 'Fallout']),
    'HBomb': falling_bomb(['Plasma', 'Fire', 'Radiation', 'Explosion']),
    'DirtyBomb': falling_bomb(['Radiation', 'Fallout', 'Fire']),
    'HotBomb': falling_bomb(['Fire', 'Plasma', 'Magma']),
    'ColdBomb': falling_bomb(['Ice', 'Snow', 'LiquidNitrogen']),
    'AntimatterBomb': falling_bomb(['Explosion', 'Plasma']),
    'Supernova': falling_bomb(['Plasma', 'Fire', 'Explosion', 'Magma']),
    'NExplosion': falling_bomb(['Radiation', 'Explosion', 'Fire']),
    'PartyPopper': falling_bomb(['Confetti', 'Glitter']),
    'Flashbang': falling_bomb(['Flash']),
    'Fireball': falling_bomb(['Fire', 'Magma', 'Fire']),
    'Landmine': table(below=((), [act('MovePrimary')], ()), above=([act('Explode', by=['Fire', 'Smoke', 'Dirt'])],) * 3),
    'Tnt': table(),
    'SmokeGrenade': table(below=((), [act('MovePrimary')], ()), own=([act('Create', by=['Smoke'], chance=0.3)], [act('Delete', chance=0.005)], [act('Create', by=['Smoke'], chance=0.3)]),
                          above=((), [act('Create', by=['Smoke'], chance=0.3)], ())),
    'Armageddon': table(own=((), [act('Delete', chance=0.01)], ()), below=([act('Create', by=['Fireball'], chance=0.02)], (), [act('Create', by=['Fireball'], chance=0.02)])),
    'TeslaCoil': around(act('Electrify')),
    'Shocker': around(act('Electrify', chance=0.5)),
    'ClonePowder': table(below=([act('CloneOnTouch'), act('MoveSecondary')], [act('CloneOnTouch'), act('MovePrimary')], [act('CloneOnTouch'), act('MoveSecondary')]),
                         own=([act('CloneOnTouch')], [], [act('CloneOnTouch')]), above=([act('CloneOnTouch')],) * 3),
    'FloatingCloner': around(act('CloneOnTouch')),
    'Filler': table(below=((), [act('SelfCreate', chance=0.2)], ()), own=([act('SelfCreate', chance=0.2)], [], [act('SelfCreate', chance=0.2)])),
    'Vertical': line((0, 1), (2, 1)),
    'Horizontal': line((1, 0), (1, 2)),
    'Cook': fading(0.1, act('Heating', by=[60])),
    'Incinerate': fading(0.1, act('Heating', by=[400])),
    'Smash': fading(0.2, act('Smash')),
    'RoomTemp': fading(0.2),
    'Uncharge': fading(0.2),
    'Unburn': fading(0.2, act('Delete', only=['Fire', 'ColdFire', 'Ember'])),
    'Unpaint': fading(0.2),
    'Bless': fading(0.05),
    'Pop': table(own=((), [act('Explode', by=['Smoke'])], ())),
    'Warp': around(act('Swap', chance=0.05)),
    'Mixer': around(act('Swap', chance=0.3)),
    'Grinder': around(act('Smash', chance=0.3)),
    'Antipowder': table(above=([act('MoveSecondary')], [act('MovePrimary')], [act('MoveSecondary')])),
    'Antifluid': anti(2),
    'Antimolten': anti(2),
    'Antigas': anti(0),
    'Antifire': anti(0),
    'Balloon': table(above=([act('MoveSecondary')], [act('MovePrimary')], [act('MoveSecondary')]), own=([act('MoveSecondary', chance=0.1)], [], [act('MoveSecondary', chance=0.1)])),
})
del TABLES['Tnt']

POWERED = {
    'Tnt': table(own=((), [act('Explode', by=['Fire', 'Smoke', 'Explosion'])], ())),
    'Dynamite': table(own=((), [act('Explode', by=['Fire', 'Smoke'])], ())),
    'C4': table(own=((), [act('Explode', by=['Fire', 'Explosion'])], ())),
    'Heater': table(own=((), [act('KeepTemp')], ())),
    'Cooler': table(own=((), [act('KeepTemp')], ())),
    'Sensor': around(act('Electrify')),
    # Powered, the electric cloner learns what touches it and then fills free cells with it.
    'Ecloner': around(act('CloneOnTouch')),
}


def ignore_set(n):
    if n == 'Immolation':
        # Flames themselves (the embers it bursts into among them) are passed over, or it
        # would feed on its own explosion for ever.
        burns = (set(C.BURN) | C.LIVING) - set(C.NATURE_BURN)
        return [m for m in MATERIALS if m not in burns and m not in ('Empty', 'Immolation') and state_of(m) != 'Gas']
    if n in L.LEARNS_ONLY:
        return [m for m in MATERIALS if m not in L.LEARNS_ONLY[n] and m != 'Empty']
    if n == 'StrangeMatter':
        return [m for m in MATERIALS if state_of(m) in ('Powder', 'Liquid', 'Solid') and m not in C.STRANGE_PASSES_OVER
                and m not in C.IGNORE.get('Rocket', [])]
    return C.IGNORE.get(n, [])


def check_names(where, names):
    for n in names:
        if n not in MATERIALS:
            raise SystemExit(f'{where}: unknown material {n}')


def full_asset(n):
    s = state_of(n)
    asset = {'pixelState': s, 'density': density_of(n, s), 'colors': palette(n, s)}
    if n == 'Empty':
        return asset
    behaviour = C.BEHAVIOUR.get(n) or behaviour_of(n, s)
    if n in TABLES:
        behaviour = 'ThunderCloud' if n == 'ThunderCloud' else 'None'
        asset['customBehaviourArray'] = TABLES[n]
    if n in POWERED:
        asset['customBehaviourWhenPoweredArray'] = POWERED[n]
    asset = {'concreteBehaviourType': behaviour, **asset}
    if s == 'Solid' and n not in C.MOVABLE_SOLIDS:
        asset['isMovable'] = False
    t = C.START_TEMPERATURE.get(n, C.ROOM)
    ph = C.PHASE.get(n, {})
    # A new cell must not change state on its first step: molten matter starts above its
    # freezing point, frozen matter below its melting point.
    if 'cold' in ph and t < ph['cold'][1]:
        t = ph['cold'][1] + max(20, round(abs(ph['cold'][1]) * 0.1))
    if 'hot' in ph and t > ph['hot'][1]:
        t = ph['hot'][1] - max(5, round(abs(ph['hot'][1]) * 0.1))
    asset['startTemperature'] = t
    if 'hot' in ph:
        check_names(n, ph['hot'][0])
        asset['hotMaterials'], asset['upperAggregateTemperature'] = ph['hot']
    if 'cold' in ph:
        check_names(n, ph['cold'][0])
        asset['coldMaterials'], asset['belowAggregateTemperature'] = ph['cold']
    burn = C.NATURE_BURN.get(n) or C.BURN.get(n)
    if burn:
        sens, max_burn, results = burn
        check_names(n, results)
        asset['isFlammable'] = True
        if sens:
            asset['flameSensitivity'] = sens
        asset['maxBurnTime'] = max_burn
        if results:
            asset['burnResults'] = results
        if n in C.NATURE_BURN:
            asset['isNatureBurn'] = True
    if n in C.EXTINGUISH:
        asset['canExtinguishFire'] = True
    if n in C.CONDUCT:
        asset['electricConductivity'] = C.CONDUCT[n]
    if n in C.START_CHARGE:
        asset['startElectricCharge'] = C.START_CHARGE[n]
    if n in C.FORTIFY:
        asset['fortification'] = C.FORTIFY[n]
    if n in C.BREAK_INTO:
        check_names(n, C.BREAK_INTO[n])
        asset['breakIntoElements'] = C.BREAK_INTO[n]
    ignore = ignore_set(n)
    if ignore:
        check_names(n + ' ignore', ignore)
        asset['ignoreElements'] = ignore
    if n in C.HEAT_CONCEAL:
        asset['isHeatConceal'] = True
    if n in C.VISCOSITY:
        asset['fluidResistance'] = C.VISCOSITY[n]
    if C.EXPLOSION.get(n):
        asset['explosion'] = C.EXPLOSION[n]
    if C.REACTIONS.get(n):
        for r in C.REACTIONS[n]:
            check_names(n + ' reaction', [r['target'], r['elem1'], r['elem2']])
        asset['reactions'] = C.REACTIONS[n]
    return L.apply(n, asset)


# Materials that rightly look alike: a person's head is the person's colour.
LOOK_ALIKE = {'Head'}
NUDGES = [(24, -12, 0), (0, 24, -12), (-12, 0, 24), (-24, 12, 0), (0, -24, 12), (12, 0, -24)]


def distinct_palettes(assets):
    """Shifts the colours of a material whose palette an earlier material (by id) already has,
    until it is its own: no two materials a player may compare look the same."""
    seen = set()
    for n in MATERIALS:
        colours = assets[n].get('colors', [])
        if not colours:
            continue
        key = json.dumps(colours)
        k = 0
        while key in seen and n not in LOOK_ALIKE:
            dr, dg, db = NUDGES[k % len(NUDGES)]
            f = (k // len(NUDGES) + 1) / 255.0
            colours = [[round(min(1.0, max(0.0, c[0] + dr * f)), 4), round(min(1.0, max(0.0, c[1] + dg * f)), 4),
                        round(min(1.0, max(0.0, c[2] + db * f)), 4)] + c[3:] for c in assets[n]['colors']]
            key = json.dumps(colours)
            k += 1
        assets[n] = dict(assets[n], colors=colours)
        seen.add(key)
    return assets


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--force', action='store_true', help='overwrite existing files')
    args = ap.parse_args()
    check_names('material_life', L.names_used())
    out_dir = os.path.join(ROOT, 'content', 'materials')
    os.makedirs(out_dir, exist_ok=True)
    assets = distinct_palettes({n: full_asset(n) for n in MATERIALS})
    written = 0
    for n in MATERIALS:
        path = os.path.join(out_dir, n + '.json')
        if os.path.exists(path) and not args.force:
            continue
        asset = assets[n]
        text = json.dumps(asset, indent=1)
        # Lists of plain values (colours, material lists) on one line.
        text = re.sub(r'\[\s*([^\[\]{}]*?)\s*\]', lambda m: '[' + re.sub(r',\s+', ', ', m.group(1)) + ']', text)
        with open(path + '.tmp', 'w') as f:
            f.write(text + '\n')
        os.replace(path + '.tmp', path)
        written += 1
    print(f'{written} material files written to {out_dir}')

if __name__ == '__main__':
    sys.exit(main())
