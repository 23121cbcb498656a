"""The physical and chemical facts of the materials, as tables that gen_materials.py turns
into the asset files. Temperatures in degrees Celsius (room 20), densities in kg/m3.

Each table is small and about one thing, so that a chain (ice -> water -> steam) can be read
in one place.
"""

ROOM = 20

# Start temperatures that differ from the room.
START_TEMPERATURE = {
    'Fire': 700, 'ColdFire': -40, 'Magma': 1300, 'Plasma': 3000, 'Lightning': 3000, 'Ember': 500,
    'Steam': 110, 'RadSteam': 110, 'Ice': -10, 'Snow': -5, 'PackedSnow': -5, 'Slush': 0, 'Rime': -15,
    'Permafrost': -10, 'AcidIce': -20, 'FrozenPlant': -10, 'FrozenMeat': -10, 'FrozenWorm': -10,
    'FrozenFrog': -10, 'FrozenFish': -10, 'Hail': -10, 'SnowCloud': -10, 'HailCloud': -10,
    'DryIce': -80, 'NitrogenIce': -215, 'LiquidHydrogen': -255, 'LiquidOxygen': -185,
    'LiquidNitrogen': -197, 'LiquidHelium': -270, 'LiquidNeon': -247, 'LiquidAmmonia': -40,
    'LiquidPropane': -45, 'LiquidMethane': -165, 'LiquidChlorine': -40, 'LiquidOzone': -115,
    'LiquidStench': -20, 'SolidMercury': -50, 'Explosion': 900, 'Pyrocumulus': 200, 'FireCloud': 400,
    'Sun': 6000, 'HeatRay': 500, 'FreezeRay': -100, 'Incinerate': 2000, 'Cook': 200,
    'MoltenThermite': 2500, 'Thermite': ROOM, 'Superheater': 1000, 'Freezer': -100, 'Heater': 150,
    'Cooler': -30, 'Burner': 600, 'Torch': 800, 'GreekFire': 600, 'Fireball': 1500,
    'Popcorn': 60, 'BakedPotato': 80, 'Toast': 60, 'CookedMeat': 60, 'Bread': 40,
    'IceCream': -10, 'FrozenYogurt': -10, 'JuiceIce': -5, 'FwEmber': 800, 'Immolation': 1500,
    'Bless': ROOM, 'Supernova': 5000, 'NExplosion': 2000, 'ColdBomb': -50, 'HotBomb': 200,
}

# Melting, boiling, freezing and condensing: material -> (hot results, above), (cold results, below).
# A chain closes when the result's opposite threshold points back, with a gap so that a cell
# at the boundary does not flicker between the two.
PHASE = {}

def chain(cold, warm, t_melt, gap=3):
    """cold -> warm above t_melt; warm -> cold below t_melt - gap."""
    PHASE.setdefault(cold, {})['hot'] = ([warm], t_melt)
    PHASE.setdefault(warm, {})['cold'] = ([cold], t_melt - gap)

# Water and its relatives.
chain('Ice', 'Water', 0, 2)
chain('Water', 'Steam', 100, 5)
PHASE['Snow'] = {'hot': (['Water'], 0)}
PHASE['PackedSnow'] = {'hot': (['Water'], 1)}
PHASE['Slush'] = {'hot': (['Water'], 4), 'cold': (['Ice'], -4)}
PHASE['Rime'] = {'hot': (['Water'], 0)}
PHASE['Hail'] = {'hot': (['Water'], 0)}
PHASE['Cloud'] = {'cold': (['SnowCloud'], -5)}
PHASE['SnowCloud'] = {'hot': (['Cloud'], 2)}
PHASE['RainCloud'] = {'cold': (['SnowCloud'], -5)}
chain('SaltIce', 'SaltWater', -2)
PHASE['SaltWater']['hot'] = (['Steam', 'Steam', 'Salt'], 102)
chain('SugarIce', 'SugarWater', -2)
PHASE['SugarWater']['hot'] = (['Steam', 'Sugar'], 104)
chain('SeltzerIce', 'Seltzer', 0)
PHASE['Seltzer']['hot'] = (['Steam', 'CarbonDioxide'], 100)
chain('DirtyIce', 'DirtyWater', 0)
PHASE['DirtyWater']['hot'] = (['Steam', 'Steam', 'Dirt'], 100)
chain('PoolIce', 'PoolWater', 0)
PHASE['PoolWater']['hot'] = (['Steam', 'Steam', 'Chlorine'], 100)
chain('SodaIce', 'Soda', -2)
PHASE['Soda']['hot'] = (['Steam', 'Sugar', 'CarbonDioxide'], 100)
chain('SlimeIce', 'Slime', -5)
chain('AcidIce', 'Acid', -10)
chain('Acid', 'AcidGas', 110)
PHASE['AcidGas']['cold'] = (['Acid'], 100)
PHASE['AcidCloud'] = {'cold': (['Acid'], -20)}
chain('Mud', 'Dirt', 110) ; PHASE['Mud']['hot'] = (['Dirt', 'Mudstone'], 110); PHASE['Dirt'].pop('cold')
PHASE['Mud']['cold'] = (['Permafrost'], -5)
PHASE['Permafrost'] = {'hot': (['Mud'], 3)}
PHASE['Dirt']['hot'] = (['MoltenDirt'], 1200)
PHASE['MoltenDirt'] = {'cold': (['Rock'], 1100)}
PHASE['WetSand'] = {'hot': (['Sand', 'Sand', 'Steam'], 100), 'cold': (['PackedSand'], -5)}
chain('JuiceIce', 'Juice', -2)
PHASE['Juice']['hot'] = (['Steam', 'Sugar'], 101)
chain('BrothIce', 'Broth', -2)
chain('FrozenVinegar', 'Vinegar', -2)
chain('SauceIce', 'Sauce', -2)
chain('AlcoholIce', 'Alcohol', -114)
chain('Alcohol', 'AlcoholGas', 78)
chain('BleachIce', 'Bleach', -10)
chain('ChlorineIce', 'LiquidChlorine', -101)
chain('LiquidChlorine', 'Chlorine', -34)
chain('FrozenInk', 'Ink', -2)
chain('BloodIce', 'Blood', -2)
PHASE['Blood']['hot'] = (['Steam', 'Salt'], 110)
chain('AntibodyIce', 'Antibody', -2)
chain('InfectionIce', 'Infection', -2)
chain('TeaIce', 'Tea', -1)
PHASE['Tea']['hot'] = (['Steam'], 100)
chain('CoffeeIce', 'Coffee', -1)
PHASE['Coffee']['hot'] = (['Steam'], 100)
chain('HydrogenIce', 'LiquidHydrogen', -259, 1)
chain('LiquidHydrogen', 'Hydrogen', -253, 1)
chain('OxygenIce', 'LiquidOxygen', -218, 2)
chain('LiquidOxygen', 'Oxygen', -183, 2)
chain('NitrogenIce', 'LiquidNitrogen', -210, 2)
chain('LiquidNitrogen', 'Nitrogen', -196, 2)
chain('LiquidHelium', 'Helium', -269, 1)
chain('NeonIce', 'LiquidNeon', -249, 1)
chain('LiquidNeon', 'Neon', -246, 1)
chain('AmmoniaIce', 'LiquidAmmonia', -78)
chain('LiquidAmmonia', 'Ammonia', -33)
chain('PropaneIce', 'LiquidPropane', -188)
chain('LiquidPropane', 'Propane', -42)
chain('MethaneIce', 'LiquidMethane', -182)
chain('LiquidMethane', 'Methane', -162)
chain('LiquidOzone', 'Ozone', -112)
chain('LiquidStench', 'Stench', -10)
chain('Perfume', 'Fragrance', 60)
chain('CyanideIce', 'Cyanide', -14)
chain('Cyanide', 'CyanideGas', 26)
chain('SolidMercury', 'Mercury', -39)
chain('Mercury', 'MercuryGas', 357)
chain('PoisonIce', 'Poison', -5)
chain('Poison', 'PoisonGas', 100)
chain('DryIce', 'CarbonDioxide', -78)
chain('FrozenNitro', 'Nitro', 13)
chain('FrozenYogurt', 'Yogurt', -2)
chain('IceCream', 'Cream', -2)
chain('Antiice', 'Antifluid', 0)

# Rock, sand, glass, salt.
chain('Rock', 'Magma', 1200, 300)
PHASE['Magma']['cold'] = (['Rock', 'Rock', 'Basalt'], 900)
PHASE['Basalt'] = {'hot': (['Magma'], 1250)}
PHASE['RockWall'] = {'hot': (['Magma'], 1400)}
PHASE['Gravel'] = {'hot': (['Magma'], 1200)}
PHASE['Sand'] = {'hot': (['MoltenGlass'], 1700)}
PHASE['PackedSand'] = {'hot': (['MoltenGlass'], 1700)}
PHASE['ColorSand'] = {'hot': (['MoltenStainedGlass'], 1700)}
chain('Glass', 'MoltenGlass', 1500, 100)
PHASE['GlassShard'] = {'hot': (['MoltenGlass'], 1500)}
chain('RadGlass', 'MoltenRadGlass', 1500, 100)
PHASE['RadShard'] = {'hot': (['MoltenRadGlass'], 1500)}
chain('StainedGlass', 'MoltenStainedGlass', 1500, 100)
chain('Salt', 'MoltenSalt', 801, 20)
chain('Ash', 'MoltenAsh', 1100, 50)
chain('Tuff', 'MoltenTuff', 1200, 50)
chain('Brick', 'MoltenBrick', 1600, 50)
PHASE['BrickRubble'] = {'hot': (['MoltenBrick'], 1600)}
chain('Slag', 'MoltenSlag', 1400, 50)
chain('Borax', 'MoltenBorax', 743, 20)
chain('EpsomSalt', 'MoltenEpsomSalt', 1124, 20)
chain('PotassiumSalt', 'MoltenPotassiumSalt', 770, 20)
chain('CausticPotash', 'MoltenCausticPotash', 360, 10)
chain('SodiumAcetate', 'MoltenSodiumAcetate', 58, 4)
chain('CopperSulfate', 'MoltenCopperSulfate', 560, 20)
chain('Clay', 'BakedClay', 900, -10000); PHASE['BakedClay'].pop('cold')
PHASE['ClaySoil'] = {'hot': (['BakedClay'], 900)}
PHASE['Concrete'] = {'hot': (['Magma'], 1500)}
PHASE['Cement'] = {'hot': (['Concrete'], 60), 'cold': (['Concrete'], 5)}
PHASE['Oil'] = {'hot': (['LampOil', 'LampOil', 'Propane'], 150)}
PHASE['Limestone'] = {'hot': (['Quicklime', 'Quicklime', 'CarbonDioxide'], 825)}

# Metals: melting points (solid, molten, temperature).
METALS = [
    ('Iron', 'MoltenIron', 1538), ('Steel', 'MoltenSteel', 1370), ('Copper', 'MoltenCopper', 1085),
    ('Gold', 'MoltenGold', 1064), ('Silver', 'MoltenSilver', 962), ('Tin', 'MoltenTin', 232),
    ('Lead', 'MoltenLead', 327), ('Nickel', 'MoltenNickel', 1455), ('Aluminum', 'MoltenAluminum', 660),
    ('Tungsten', 'MoltenTungsten', 3422), ('Zinc', 'MoltenZinc', 420),
    ('GalvanizedSteel', 'MoltenGalvanizedSteel', 1370), ('Brass', 'MoltenBrass', 930),
    ('Bronze', 'MoltenBronze', 950), ('Sterling', 'MoltenSterling', 893),
    ('RoseGold', 'MoltenRoseGold', 1000), ('PurpleGold', 'MoltenPurpleGold', 1060),
    ('BlueGold', 'MoltenBlueGold', 1050), ('Electrum', 'MoltenElectrum', 1010),
    ('Pyrite', 'MoltenPyrite', 1177), ('Solder', 'MoltenSolder', 183), ('Gallium', 'MoltenGallium', 30),
    ('Sodium', 'MoltenSodium', 98), ('Calcium', 'MoltenCalcium', 842), ('Potassium', 'MoltenPotassium', 63),
    ('Magnesium', 'MoltenMagnesium', 650), ('Uranium', 'MoltenUranium', 1132),
    ('Amalgam', 'MoltenAmalgam', 200), ('Alga', 'MoltenAlga', 700), ('MetalScrap', 'MoltenMetalScrap', 1400),
    ('Sulfur', 'MoltenSulfur', 115), ('Thermite', 'MoltenThermite', 1500),
]
for solid, molten, t in METALS:
    chain(solid, molten, t, max(5, round(t * 0.03)))
MELTING_POINT = {molten: t for _, molten, t in METALS}
MELTING_POINT['MoltenPlastic'] = 200
PHASE['GoldCoin'] = {'hot': (['MoltenGold'], 1064)}
PHASE['Rust'] = {'hot': (['MoltenIron'], 1538)}
PHASE['Wire'] = {'hot': (['MoltenCopper'], 1085)}
PHASE['OxidizedCopper'] = {'hot': (['MoltenCopper'], 1085)}
PHASE['MoltenGallium']['hot'] = (['GalliumGas'], 2400)
PHASE['GalliumGas'] = {'cold': (['MoltenGallium'], 2300)}
PHASE['MoltenSodium']['hot'] = (['SodiumGas'], 883)
PHASE['SodiumGas'] = {'cold': (['MoltenSodium'], 850)}
PHASE['MoltenPotassium']['hot'] = (['PotassiumGas'], 759)
PHASE['PotassiumGas'] = {'cold': (['MoltenPotassium'], 730)}
PHASE['MoltenSulfur']['hot'] = (['SulfurGas'], 445)
PHASE['SulfurGas'] = {'cold': (['MoltenSulfur'], 420)}
PHASE['Diamond'] = {'hot': (['CarbonDioxide'], 3500)}

# Soft solids that melt; food that cooks, freezes or burns.
chain('Wax', 'MeltedWax', 60, 5)
chain('Butter', 'MeltedButter', 35, 5)
chain('Cheese', 'MeltedCheese', 55, 5)
chain('Chocolate', 'MeltedChocolate', 40, 5)
chain('Plastic', 'MoltenPlastic', 200, 20)
PHASE['Amber'] = {'hot': (['Sap'], 250)}
PHASE['Candy'] = {'hot': (['Caramel'], 160)}
PHASE['Sugar'] = {'hot': (['Caramel'], 186)}
PHASE['Caramel'] = {'cold': (['Candy'], 90)}
PHASE['Honey'] = {'hot': (['Caramel'], 160)}
PHASE['Meat'] = {'hot': (['CookedMeat'], 70), 'cold': (['FrozenMeat'], -5)}
PHASE['FrozenMeat'] = {'hot': (['Meat'], 0)}
PHASE['CookedMeat'] = {'hot': (['Ash'], 400)}
PHASE['Egg'] = {'hot': (['HardYolk'], 80)}
PHASE['Yolk'] = {'hot': (['HardYolk'], 70)}
PHASE['Dough'] = {'hot': (['Bread'], 180)}
PHASE['Bread'] = {'hot': (['Toast'], 200)}
PHASE['Batter'] = {'hot': (['BakedBatter'], 180)}
PHASE['Potato'] = {'hot': (['BakedPotato'], 150)}
PHASE['Corn'] = {'hot': (['Popcorn'], 180)}
PHASE['Milk'] = {'hot': (['Steam', 'Cream'], 100), 'cold': (['IceCream'], -5)}
PHASE['Cream'] = {'hot': (['Butter'], 110)}
PHASE['Plant'] = {'cold': (['FrozenPlant'], -5), 'hot': (['DeadPlant'], 90)}
PHASE['FrozenPlant'] = {'hot': (['Plant'], 1)}
PHASE['Grass'] = {'hot': (['DeadPlant'], 90)}
PHASE['Worm'] = {'cold': (['FrozenWorm'], -5)}
PHASE['FrozenWorm'] = {'hot': (['Worm'], 1)}
PHASE['Frog'] = {'cold': (['FrozenFrog'], -5)}
PHASE['FrozenFrog'] = {'hot': (['Frog'], 1)}
PHASE['Fish'] = {'cold': (['FrozenFish'], -5), 'hot': (['CookedMeat'], 80)}
PHASE['FrozenFish'] = {'hot': (['Fish'], 1)}
PHASE['Steam'].setdefault('cold', (['Water'], 95))
PHASE['RadSteam'] = {'cold': (['RadCloud'], 90)}
PHASE['RadCloud'] = {'cold': (['Fallout'], -10)}
PHASE['Cloud']['hot'] = (['Steam'], 120)
PHASE['Plasma'] = {'cold': (['Fire'], 1200)}
PHASE['Ember'] = {'cold': (['Ash'], 80)}
PHASE['Slime']['hot'] = (['Steam', 'Glue'], 120)
PHASE['Glue'] = {'hot': (['Plastic'], 150)}
PHASE['Bone'] = {'hot': (['Ash'], 1000)}
PHASE['Hair'] = {'hot': (['Ash', 'Stench'], 250)}

# Ignition: flammable matter that gets hot enough catches fire on its own, explosives go
# off. Wood and charcoal take more than the touch of one flame (a flame lights them by
# burning, which then spreads); paper, cloth and sawdust flare up at once.
PHASE['Wood'] = {'hot': (['Fire', 'Fire', 'Charcoal'], 400)}
PHASE['TreeBranch'] = {'hot': (['Fire', 'Fire', 'Charcoal'], 400)}
PHASE['Particleboard'] = {'hot': (['Fire', 'Fire', 'Charcoal'], 400)}
PHASE['Paper'] = {'hot': (['Fire', 'Fire', 'Ash'], 230)}
PHASE['Cloth'] = {'hot': (['Fire', 'Ash'], 250)}
PHASE['Charcoal'] = {'hot': (['Fire', 'Ember'], 400)}
PHASE['Sawdust'] = {'hot': (['Fire', 'Ash'], 250)}
PHASE['Gunpowder'] = {'hot': (['Bomb'], 300)}
PHASE['Tnt'] = {'hot': (['Bomb'], 250)}
PHASE['Dynamite'] = {'hot': (['Bomb'], 250)}

# Burning: material -> (flame sensitivity, max burn time, burn results).
BURN = {
    'Wood': (0.1, 400, ['Charcoal', 'Ember', 'Smoke', 'Ash']),
    'TreeBranch': (0.1, 400, ['Charcoal', 'Ember', 'Smoke']),
    'Root': (0.01, 400, ['Charcoal', 'Smoke']),
    'Sapling': (0.1, 100, ['Ash', 'Smoke']),
    'Grass': (0.2, 60, ['Ash', 'Smoke', 'Fire']),
    'Plant': (0.05, 120, ['Ash', 'Smoke']),
    'DeadPlant': (0.3, 60, ['Ash', 'Smoke', 'Fire']),
    'Fiber': (0.3, 60, ['Ash', 'Smoke']),
    'Charcoal': (0.03, 900, ['Ash', 'Smoke', 'Ember']),
    'Tinder': (0.5, 40, ['Ash', 'Ember', 'Fire']),
    'Ember': (0.5, 60, ['Ash', 'Smoke']),
    'Oil': (0.2, 200, ['Smoke', 'Fire', 'Fire']),
    'LampOil': (0.3, 250, ['Smoke', 'Fire']),
    'NutOil': (0.1, 200, ['Smoke', 'Fire']),
    'Grease': (0.2, 150, ['Smoke', 'Fire']),
    'Fat': (0.1, 200, ['Smoke', 'Grease']),
    'Alcohol': (0.6, 40, ['Fire', 'Steam', 'CarbonDioxide']),
    'AlcoholGas': (0.8, 10, ['Fire', 'CarbonDioxide']),
    'Hydrogen': (0.9, 5, ['Fire', 'Steam']),
    'LiquidHydrogen': (0.3, 10, ['Fire', 'Steam']),
    'Methane': (0.8, 8, ['Fire', 'CarbonDioxide', 'Steam']),
    'LiquidMethane': (0.3, 15, ['Fire', 'CarbonDioxide']),
    'Propane': (0.8, 8, ['Fire', 'CarbonDioxide', 'Steam']),
    'LiquidPropane': (0.3, 15, ['Fire', 'CarbonDioxide']),
    'Paper': (0.6, 50, ['Ash', 'Smoke']),
    'Cellulose': (0.3, 60, ['Ash', 'Smoke']),
    'Cloth': (0.3, 100, ['Ash', 'Smoke']),
    'Straw': (0.4, 50, ['Ash', 'Smoke']),
    'Sawdust': (0.4, 40, ['Ash', 'Smoke', 'Ember']),
    'Particleboard': (0.05, 300, ['Ash', 'Charcoal', 'Smoke']),
    'Bamboo': (0.02, 300, ['Charcoal', 'Smoke']),
    'BambooPlant': (0.05, 150, ['Ash', 'Smoke']),
    'Hair': (0.4, 30, ['Ash', 'Stench']),
    'Feather': (0.4, 30, ['Ash', 'Stench']),
    'Wax': (0.05, 500, ['Smoke', 'MeltedWax']),
    'MeltedWax': (0.1, 400, ['Smoke']),
    'Incense': (0.2, 600, ['Fragrance', 'Smoke', 'Ash']),
    # Lit gunpowder goes off in blasts that destroy what is around it.
    'Gunpowder': (0.9, 2, ['Bomb', 'Fire', 'Smoke', 'Smoke']),
    'Plastic': (0.02, 300, ['Smoke', 'Dioxin']),
    'MoltenPlastic': (0.1, 200, ['Smoke', 'Dioxin']),
    'Sugar': (0.05, 100, ['Caramel', 'Smoke']),
    'Flour': (0.3, 20, ['Fire', 'Smoke']),
    'Dust': (0.6, 5, ['Fire', 'Smoke']),
    'Sulfur': (0.1, 200, ['SulfurGas', 'Fire']),
    'Magnesium': (0.05, 300, ['Ash', 'Fire']),
    'Sodium': (0.02, 200, ['Ash', 'Fire']),
    'Potassium': (0.05, 200, ['Ash', 'Fire']),
    'Thermite': (0.2, 10, ['MoltenThermite']),
    'Fuse': (0.6, 30, ['Ash', 'Fire']),
    'Pinecone': (0.05, 200, ['Ash', 'Ember', 'Smoke']),
    'Evergreen': (0.05, 300, ['Charcoal', 'Ember', 'Smoke']),
    'Cactus': (0.01, 200, ['Ash', 'Steam']),
    'Vine': (0.05, 100, ['Ash', 'Smoke']),
    'Lichen': (0.05, 60, ['Ash']),
    'Seeds': (0.2, 30, ['Ash']), 'GrassSeed': (0.2, 30, ['Ash']), 'WheatSeed': (0.2, 30, ['Ash']),
    'FlowerSeed': (0.2, 30, ['Ash']), 'CornSeed': (0.2, 30, ['Popcorn', 'Ash']),
    'PumpkinSeed': (0.2, 30, ['Ash']), 'PotatoSeed': (0.2, 30, ['Ash']),
    'Wheat': (0.3, 40, ['Ash', 'Smoke']), 'Petal': (0.3, 30, ['Ash']), 'Pistil': (0.3, 30, ['Ash']),
    'Pollen': (0.5, 10, ['Ash']), 'Mulch': (0.1, 200, ['Ash', 'Smoke']),
    'MushroomStalk': (0.05, 100, ['Ash']), 'MushroomCap': (0.05, 100, ['Ash']),
    'MushroomGill': (0.05, 100, ['Ash']), 'Hyphae': (0.1, 50, ['Ash']),
    'Bread': (0.05, 100, ['Toast', 'Ash', 'Smoke']), 'Toast': (0.1, 80, ['Ash', 'Smoke']),
    'Popcorn': (0.3, 20, ['Ash', 'Smoke']), 'CoffeeBean': (0.1, 80, ['CoffeeGround', 'Smoke']),
    'CoffeeGround': (0.1, 80, ['Ash', 'Smoke']), 'Nut': (0.05, 150, ['Ash', 'Smoke']),
    'Web': (0.5, 10, ['Ash']), 'Hive': (0.1, 150, ['Ash', 'Honey', 'Smoke']), 'Sponge': (0.1, 80, ['Ash']),
    'Skin': (0.02, 100, ['CookedMeat', 'Ash']),
    # Lit explosives burn for a moment, then become a bomb that goes off on what it touches.
    'Tnt': (0.8, 3, ['Bomb']), 'Dynamite': (0.8, 6, ['Bomb']), 'Nitro': (0.9, 1, ['Bomb']),
    # C4 burns quietly in a fire; only a detonator (current) sets it off.
    'C4': (0.1, 100, ['Smoke', 'Fire']),
    # A lit firework rises while it burns and bursts long before it burns out.
    'Firework': (0.5, 400, ['FwEmber']),
    'GreekFire': (0.9, 600, ['Fire', 'Smoke']), 'Confetti': (0.4, 20, ['Ash']),
    'Balloon': (0.3, 10, ['Smoke', 'Helium']), 'Candy': (0.1, 80, ['Caramel', 'Smoke']),
    'Dna': (0.2, 30, ['Ash']), 'Cell': (0.2, 30, ['Ash']), 'Algae': (0.05, 50, ['Ash']),
    'Kelp': (0.02, 50, ['Ash']), 'Corn': (0.05, 80, ['Popcorn']), 'Herb': (0.2, 40, ['Ash', 'Fragrance']),
    'Lettuce': (0.05, 40, ['Ash']), 'Rice': (0.05, 60, ['Ash']), 'Beans': (0.05, 60, ['Ash']),
    'Insulation': (0.001, 500, ['Ash', 'Smoke']), 'Mycelium': (0.05, 50, ['Ash', 'Dirt']),
    'AntWall': (0.05, 100, ['Dirt', 'Ash']), 'Pumpkin': (0.02, 150, ['Ash']),
}
NATURE_BURN = {'Fire': (0, 30, ['Smoke', 'Empty', 'Empty']),
               'Plasma': (0, 60, ['Fire']), 'GreekFire': (0.9, 600, ['Fire', 'Smoke']),
               'Torch': (0, 100000, []), 'Burner': (0, 100000, []), 'FwEmber': (0, 20, ['Empty', 'Smoke']),
               'Fireball': (0, 100000, []), 'FireCloud': (0, 300, ['Smoke', 'Fire']),
               'Pyrocumulus': (0, 300, ['Smoke'])}

EXTINGUISH = set('''Water SaltWater SugarWater Seltzer DirtyWater PoolWater Snow PackedSnow Ice Slush Rime Mud
Foam CarbonDioxide DryIce LiquidNitrogen Nitrogen Helium LiquidHelium Steam Tea Coffee Milk Juice Soda Broth
Blood WetSand Sand Dirt Salt Soap Bleach Antifire BakingSoda Hail RainCloud Insulation NitrogenIce'''.split())

# Electricity: conductivity (chance per step and neighbour of passing a charge).
CONDUCT = {
    'Wire': 1.0, 'Copper': 1.0, 'Silver': 1.0, 'Gold': 0.95, 'GoldCoin': 0.95, 'Aluminum': 0.9,
    'Iron': 0.8, 'Steel': 0.8, 'GalvanizedSteel': 0.8, 'Tin': 0.8, 'Lead': 0.7, 'Nickel': 0.8,
    'Tungsten': 0.8, 'Zinc': 0.8, 'Brass': 0.85, 'Bronze': 0.85, 'Sterling': 0.95, 'RoseGold': 0.9,
    'PurpleGold': 0.9, 'BlueGold': 0.9, 'Electrum': 0.95, 'Solder': 0.9, 'Gallium': 0.8, 'Pyrite': 0.4,
    'MetalScrap': 0.6, 'Amalgam': 0.7, 'Alga': 0.7, 'Mercury': 0.7, 'Rust': 0.1, 'OxidizedCopper': 0.2,
    'Water': 0.4, 'SaltWater': 0.9, 'SugarWater': 0.3, 'Seltzer': 0.5, 'DirtyWater': 0.5, 'PoolWater': 0.6,
    'Mud': 0.3, 'WetSand': 0.2, 'Blood': 0.5, 'Acid': 0.6, 'Juice': 0.3, 'Soda': 0.4, 'Vinegar': 0.5,
    'Sodium': 0.9, 'Potassium': 0.9, 'Calcium': 0.8, 'Magnesium': 0.8, 'Uranium': 0.4,
    'MoltenIron': 0.6, 'MoltenCopper': 0.8, 'MoltenGold': 0.8, 'MoltenSilver': 0.8, 'MoltenAluminum': 0.7,
    'MoltenSteel': 0.6, 'MoltenTin': 0.6, 'MoltenLead': 0.5, 'Magma': 0.1, 'Plasma': 0.9, 'Electric': 1.0,
    'Lightning': 1.0, 'Battery': 1.0, 'Sensor': 1.0, 'Heater': 1.0, 'Cooler': 1.0, 'LedR': 1.0,
    'LedG': 1.0, 'LedB': 1.0, 'LightBulb': 1.0, 'Shocker': 1.0, 'TeslaCoil': 1.0, 'Ewall': 1.0,
    'PressurePlate': 1.0, 'Neon': 0.8, 'LiquidNeon': 0.8, 'Hydrogen': 0.2, 'Helium': 0.5,
    'MercuryGas': 0.6, 'Fuse': 0.9, 'Ecloner': 1.0, 'Diamond': 0.01,
    'Charcoal': 0.3, 'Dna': 0.05,
    # Blasting caps: current sets off the charge.
    'Tnt': 0.5, 'Dynamite': 0.5, 'C4': 0.5, 'Human': 0.3, 'Body': 0.3, 'Head': 0.3, 'Meat': 0.2,
}
START_CHARGE = {'Electric': 1.0, 'Lightning': 1.0, 'Battery': 1.0, 'Shocker': 1.0}

# Strength: fortification (0..1) and what a broken cell becomes.
FORTIFY = {
    'Wall': 1.0, 'Border': 1.0, 'Ewall': 1.0, 'PipeWall': 1.0, 'Diamond': 0.98, 'Tungsten': 0.95,
    'Steel': 0.9, 'GalvanizedSteel': 0.9, 'Iron': 0.8, 'RockWall': 0.95, 'Basalt': 0.85, 'Rock': 0.7,
    'Concrete': 0.8, 'Brick': 0.7, 'Glass': 0.4, 'StainedGlass': 0.4, 'RadGlass': 0.4, 'Porcelain': 0.5,
    'Wood': 0.4, 'Copper': 0.6, 'Gold': 0.5, 'Silver': 0.5, 'Bronze': 0.7, 'Brass': 0.6, 'Nickel': 0.7,
    'Lead': 0.5, 'Aluminum': 0.5, 'Bone': 0.5, 'Ice': 0.3, 'Tuff': 0.6, 'Limestone': 0.6,
    'Mudstone': 0.5, 'Wire': 0.5, 'Battery': 0.6, 'Cloner': 0.9, 'Heater': 0.7, 'Cooler': 0.7,
    'Sensor': 0.7, 'Blackhole': 1.0, 'Sun': 1.0, 'Insulation': 0.5, 'Plastic': 0.3, 'Amber': 0.5,
    'BakedClay': 0.5, 'Pyrite': 0.6,
}
BREAK_INTO = {
    'Glass': ['GlassShard'], 'StainedGlass': ['GlassShard'], 'RadGlass': ['RadShard'], 'Brick': ['BrickRubble'],
    'BakedClay': ['ClayShard'], 'Porcelain': ['PorcelainShard'], 'Rock': ['Gravel', 'Gravel', 'Sand'],
    'Basalt': ['Gravel'], 'RockWall': ['Gravel'], 'Concrete': ['Gravel', 'Dust'], 'Wood': ['Sawdust'],
    'TreeBranch': ['Sawdust'], 'Bamboo': ['Sawdust'], 'Particleboard': ['Sawdust'],
    'Iron': ['MetalScrap'], 'Steel': ['MetalScrap'], 'GalvanizedSteel': ['MetalScrap'], 'Copper': ['MetalScrap'],
    'Aluminum': ['MetalScrap'], 'Tin': ['MetalScrap'], 'Ice': ['Snow', 'Slush'], 'PackedSnow': ['Snow'],
    'Bone': ['BoneMarrow', 'Dust'], 'Limestone': ['Gravel', 'Dust'], 'Tuff': ['Gravel', 'Ash'],
    'Mudstone': ['Dirt'], 'PackedSand': ['Sand'], 'Gravel': ['Sand'], 'Salt': ['Dust'],
    'Candy': ['Sugar'], 'Bread': ['Crumb'], 'Toast': ['Crumb'], 'Gingerbread': ['Crumb'],
    'Egg': ['Yolk'], 'Pumpkin': ['PumpkinSeed', 'Juice'], 'Nut': ['NutMeat'], 'Popcorn': ['Crumb'],
    'Diamond': ['Dust'], 'Amber': ['Dust'], 'Plastic': ['Dust'], 'Ruins': ['BrickRubble', 'Gravel'],
    'Balloon': ['Helium', 'Empty'], 'Lattice': ['MetalScrap'], 'Wire': ['MetalScrap'],
    'Battery': ['MetalScrap', 'Acid'], 'Cactus': ['Plant', 'Water'], 'Grape': ['Juice'],
    'Tomato': ['Sauce'], 'Potato': ['MashedPotato'], 'CoffeeBean': ['CoffeeGround'],
}

# Materials that behaviours move: isMovable stays true for these solids.
MOVABLE_SOLIDS = set('''Wood TreeBranch Bamboo Ice Glass Brick Porcelain Plastic Bone Candy Bread Toast
Gingerbread Cheese Butter Chocolate Pumpkin Potato BakedPotato Corn Grape Tomato Lettuce Pickle Herb
Meat RottenMeat CuredMeat CookedMeat FrozenMeat Egg Skin Sponge Cloth Paper Wax Amber Nut'''.split())

# Behaviours chosen by name where no built-in behaviour bears the material's name.
BEHAVIOUR = {
    'Smoke': 'MoveGasV2', 'Steam': 'MoveGasV2', 'RadSteam': 'MoveGasV2', 'Fire': 'MoveGasV2',
    'ColdFire': 'MoveGasV2', 'Plasma': 'MoveGasV2', 'AcidGas': 'MoveGasV2', 'Hydrogen': 'MoveGasV2',
    'Helium': 'MoveGasV2', 'Methane': 'MoveGasV2', 'AlcoholGas': 'MoveGasV2', 'Ammonia': 'MoveGasV2',
    'Neon': 'Gas', 'Smog': 'MoveGasV2', 'Pyrocumulus': 'MoveGasV2', 'FireCloud': 'MoveGasV2',
    'Cloud': 'Gas', 'SnowCloud': 'Gas', 'RainCloud': 'Gas', 'HailCloud': 'Gas', 'AcidCloud': 'Gas',
    'RadCloud': 'Gas', 'Dust': 'DGas', 'ColorSmoke': 'DGas', 'SprayPaint': 'DGas',
    'Stench': 'DGas', 'Fragrance': 'DGas', 'Explosion': 'DGas', 'Radiation': 'DGas',
    'Sandstorm': 'Gas', 'Snow': 'Powder', 'Ember': 'Ember', 'Gravel': 'HardPowder', 'Hail': 'Hail',
    'Sap': 'MegaFluid', 'Honey': 'Liquid', 'Molasses': 'Liquid', 'Caramel': 'Liquid', 'Glue': 'Liquid',
    'Slime': 'Liquid', 'GrayGoo': 'Liquid', 'Ball': 'Bounce', 'Positron': 'Bounce',
    'Cloner': 'None', 'Battery': 'Solid', 'Wire': 'Solid', 'Fireball': 'Bounce',
}

# Behaviour-ignore sets: materials a kernel or table passes over. A rocket learns its exhaust
# only from ground outside its set.
IGNORE = {
    'Rocket': ['Wall', 'Ewall', 'Cloner', 'Blackhole', 'Sun'],
    # The electric cloner learns from what touches it, not from what powers it.
    'Ecloner': ['Wire', 'Battery', 'Electric', 'Lightning', 'Ewall', 'Sensor', 'TeslaCoil', 'Shocker',
                'PressurePlate', 'Copper', 'Ecloner', 'Cloner', 'Wall'],
}
# Immolation (Immolation) spreads only through what burns, cooks or lives; strange matter
# (StrangeMatter) converts ordinary matter. Both sets are built in gen_materials.py from the
# tables here.
LIVING = set('''Worm Flea Termite Ant Spider Fly Firefly Bee StinkBug DeadBug Human Body Head Bird Rat Frog
Tadpole Fish Slug Snail Snake Meat RottenMeat CookedMeat CuredMeat FrozenMeat Skin Hair Cell Cancer
Homunculus Egg Yolk Cheese Butter Bread Toast Potato Pumpkin Tomato Lettuce Corn Grape Herb Pickle'''.split())
STRANGE_PASSES_OVER = set('''StrangeMatter Antimatter Blackhole Cloner SlowCloner FloatingCloner ClonePowder
Ecloner Spout Wall Border Ewall PipeWall Sun Filler Random Image Art Debug Prop Pointer'''.split())

# Materials that take no part in heat exchange: a sun keeps its heat however many lights it
# sends out; magma keeps the heat of its body (it cools by itself, slowly, and warms what it
# touches through its table) so that it can run down a slope before it sets.
HEAT_CONCEAL = {'Sun', 'Magma'}

# Viscosity (fluidResistance): higher spreads less often.
VISCOSITY = {
    'Honey': 40, 'Molasses': 60, 'Caramel': 50, 'Sap': 30, 'Glue': 40, 'Slime': 20, 'Mud': 16,
    'Cement': 20, 'Magma': 30, 'Ketchup': 20, 'Mayo': 25, 'NutButter': 60, 'Jelly': 40, 'Yogurt': 20,
    'MashedPotato': 80, 'Dough': 100, 'Batter': 20, 'MeltedCheese': 20, 'MeltedChocolate': 10,
    'Oil': 4, 'Grease': 8, 'Blood': 2, 'Milk': 1, 'GrayGoo': 10, 'PrimordialSoup': 8,
}


def R(target, elem1, elem2, chance=0.0, **extra):
    r = {'target': target, 'elem1': elem1, 'elem2': elem2}
    if chance:
        r['chance'] = chance
    r.update(extra)
    return r

# Reactions on contact, owned by the first material. elem1 is what the owner becomes, elem2
# what the partner becomes; the owner's own id leaves it as it is, Empty erases it.
WATERS = ['Water', 'SaltWater', 'SugarWater', 'Seltzer', 'DirtyWater', 'PoolWater']
# What acid leaves of what it dissolves: metals give hydrogen, carbonates carbon dioxide,
# the rest nothing (fumes that condensed back into acid would multiply it).
ACID_GAS = {'Zinc': 'Hydrogen', 'Aluminum': 'Hydrogen', 'Magnesium': 'Hydrogen', 'Calcium': 'Hydrogen',
            'Limestone': 'CarbonDioxide', 'Concrete': 'CarbonDioxide'}
REACTIONS = {
    'Water': [
        R('Sand', 'Empty', 'WetSand', 0.05), R('Dirt', 'Empty', 'Mud', 0.05), R('Salt', 'SaltWater', 'Empty', 0.1),
        R('Sugar', 'SugarWater', 'Empty', 0.1), R('Magma', 'Steam', 'Rock', temp2=-300),
        R('Quicklime', 'Empty', 'SlakedLime', 0.2, temp2=80), R('Cement', 'Empty', 'Concrete', 0.02),
        R('Clay', 'Empty', 'ClaySoil', 0.02), R('Flour', 'Empty', 'Dough', 0.05), R('Dust', 'DirtyWater', 'Empty', 0.1),
        R('Ash', 'DirtyWater', 'Empty', 0.05), R('Sodium', 'Hydrogen', 'Explosion', 0.2, temp2=300),
        R('Potassium', 'Hydrogen', 'Explosion', 0.3, temp2=400), R('Fire', 'Steam', 'Empty', 0.5),
        R('Ember', 'Steam', 'Charcoal', 0.5), R('MoltenIron', 'Steam', 'Iron', temp2=-200),
        R('MoltenGlass', 'Steam', 'Glass', temp2=-200), R('CoffeeGround', 'Coffee', 'Empty', 0.05), R('Soap', 'Foam', 'Soap', 0.02), R('Dye', 'Dye', 'Dye', 0.05), R('Ink', 'Ink', 'Ink', 0.05),
        R('Chlorine', 'PoolWater', 'Empty', 0.1), R('BakingSoda', 'Seltzer', 'Empty', 0.05),
    ],
    'SaltWater': [R('Magma', 'Steam', 'Rock', temp2=-300), R('Iron', 'SaltWater', 'Rust', 0.01),
                  R('Ice', 'SaltWater', 'Slush', 0.05), R('Snow', 'SaltWater', 'Slush', 0.1)],
    'Salt': [R('Ice', 'SaltWater', 'Slush', 0.05), R('Snow', 'SaltWater', 'Water', 0.1),
             R('Meat', 'Empty', 'CuredMeat', 0.05)],
    'Iron': [R('Water', 'Rust', 'Water', 0.002), R('SaltWater', 'Rust', 'SaltWater', 0.01),
             R('Acid', 'Empty', 'Hydrogen', 0.1)],
    'Steel': [R('SaltWater', 'Rust', 'SaltWater', 0.002)],
    'Copper': [R('Water', 'OxidizedCopper', 'Water', 0.0005), R('Acid', 'CopperSulfate', 'Hydrogen', 0.05)],
    'Magma': [R('Water', 'Basalt', 'Steam', 0.3), R('SaltWater', 'Basalt', 'Steam', 0.3),
              R('Ice', 'Rock', 'Water', temp1=-200), R('Snow', 'Magma', 'Steam', temp1=-50),
              R('Wood', 'Magma', 'Fire'), R('Sand', 'Magma', 'MoltenGlass', 0.01)],
    'Acid': [R(t, 'Empty' if i % 3 == 0 else 'Acid', ACID_GAS.get(t, 'Empty'), 0.1)
             for i, t in enumerate(['Sand', 'Dirt', 'Rock', 'Wood', 'Meat', 'Plant', 'Grass', 'Bone', 'Concrete',
                                    'Brick', 'Gravel', 'Salt', 'Sugar', 'Paper', 'Cloth', 'Plastic', 'Skin',
                                    'Hair', 'Zinc', 'Aluminum', 'Magnesium', 'Calcium', 'Limestone', 'Dna',
                                    'Cell', 'Human', 'Body', 'Head', 'Ant', 'Worm', 'Fly', 'Spider'])] + [
            R('Water', 'NeutralAcid', 'Water', 0.02), R('BakingSoda', 'NeutralAcid', 'CarbonDioxide', 0.5),
            R('SlakedLime', 'NeutralAcid', 'Water', 0.3)],
    'Fire': [R('Water', 'Empty', 'Steam', 0.5), R('Ice', 'Empty', 'Water', 0.2), R('Snow', 'Empty', 'Water', 0.3),
             R('Oxygen', 'Fire', 'Fire', 0.2, temp1=100)],
    'Lightning': [R('Sand', 'Lightning', 'Glass', 0.5), R('Water', 'Lightning', 'Steam', 0.2)],
    'Plant': [R('Water', 'Plant', 'Empty', 0.002)],
    'Grass': [R('Water', 'Grass', 'Empty', 0.002)],
    'Seeds': [R('Water', 'Seeds', 'Empty', 0.001)],
    'Algae': [R('Water', 'Algae', 'Algae', 0.001)],
    'Meat': [R('Fly', 'RottenMeat', 'Fly', 0.05), R('Salt', 'CuredMeat', 'Empty', 0.05)],
    'RottenMeat': [R('Meat', 'RottenMeat', 'RottenMeat', 0.002)],
    'Cheese': [R('Fly', 'RottenCheese', 'Fly', 0.02)],
    'Milk': [R('Chocolate', 'ChocolateMilk', 'Empty', 0.1), R('Juice', 'FruitMilk', 'Empty', 0.1),
             R('Yeast', 'Yogurt', 'Yeast', 0.01), R('Vinegar', 'Cheese', 'Vinegar', 0.05),
             R('Egg', 'Eggnog', 'Empty', 0.05), R('Nut', 'NutMilk', 'Nut', 0.01)],
    'Flour': [R('Milk', 'Batter', 'Empty', 0.1), R('Egg', 'Batter', 'Empty', 0.1)],
    'Dough': [R('Yeast', 'Dough', 'Empty', 0.01)],
    'Tomato': [R('Salt', 'Ketchup', 'Empty', 0.05), R('Vinegar', 'Ketchup', 'Empty', 0.05)],
    'Yolk': [R('NutOil', 'Mayo', 'Empty', 0.1), R('Oil', 'Mayo', 'Empty', 0.1)],
    'Grape': [R('Yeast', 'Vinegar', 'Yeast', 0.01)],
    'Juice': [R('Yeast', 'Alcohol', 'Yeast', 0.005)],
    'SugarWater': [R('Yeast', 'Alcohol', 'Yeast', 0.005), R('CarbonDioxide', 'Soda', 'Empty', 0.1)],
    'Lettuce': [R('Vinegar', 'Pickle', 'Vinegar', 0.02)],
    'Bleach': [R('Ammonia', 'PoisonGas', 'PoisonGas', 0.5), R('Vinegar', 'Chlorine', 'Water', 0.2),
               R('Dye', 'Water', 'Water', 0.2), R('Ink', 'Water', 'Water', 0.2), R('Infection', 'Bleach', 'Empty', 0.5),
               R('Virus', 'Bleach', 'Empty', 0.5), R('Plague', 'Bleach', 'Empty', 0.5)],
    'Vaccine': [R('Virus', 'Antibody', 'Empty', 0.5), R('Infection', 'Antibody', 'Blood', 0.3),
                R('Plague', 'Antibody', 'Empty', 0.3)],
    'Antibody': [R('Infection', 'Antibody', 'Blood', 0.2), R('Virus', 'Antibody', 'Empty', 0.2),
                 R('Cancer', 'Antibody', 'Empty', 0.05)],
    'Antidote': [R('Poison', 'Water', 'Water', 0.5), R('PoisonGas', 'Water', 'Empty', 0.5),
                 R('Cyanide', 'Water', 'Water', 0.5)],
    'Poison': [R('Blood', 'Poison', 'Infection', 0.05), R('Human', 'Poison', 'Body', 0.05)],
    'Infection': [R('Blood', 'Infection', 'Infection', 0.02), R('Meat', 'Infection', 'RottenMeat', 0.02)],
    'Virus': [R('Cell', 'Virus', 'Virus', 0.05), R('Blood', 'Virus', 'Infection', 0.05)],
    'Cancer': [R('Cell', 'Cancer', 'Cancer', 0.02), R('Meat', 'Cancer', 'Cancer', 0.01)],
    'Plague': [R('Meat', 'Plague', 'RottenMeat', 0.05), R('Rat', 'Plague', 'Plague', 0.1)],
    'Soap': [R('DirtyWater', 'Foam', 'Water', 0.05), R('Grease', 'Foam', 'Empty', 0.1), R('Ink', 'Soap', 'Water', 0.05)],
    'Quicklime': [R('Water', 'SlakedLime', 'Steam', 0.2, temp1=100)],
    'SlakedLime': [R('CarbonDioxide', 'Limestone', 'Water', 0.1)],
    'BakingSoda': [R('Vinegar', 'CarbonDioxide', 'Water', 0.5), R('Acid', 'CarbonDioxide', 'NeutralAcid', 0.5)],
    'Sodium': [R('Chlorine', 'Salt', 'Empty', 0.2, temp1=100)],
    'Rust': [R('Aluminum', 'Thermite', 'Empty', 0.01)],
    'Oxygen': [R('Hydrogen', 'Oxygen', 'Water', 0.0001)],
    'Ozone': [R('Oxygen', 'Oxygen', 'Oxygen', 0.01)],
    'Mercury': [R('Gold', 'Amalgam', 'Empty', 0.05), R('Silver', 'Amalgam', 'Empty', 0.05), R('Tin', 'Amalgam', 'Empty', 0.05)],
    'MoltenCopper': [R('MoltenTin', 'MoltenBronze', 'MoltenBronze', 0.1), R('MoltenZinc', 'MoltenBrass', 'MoltenBrass', 0.1),
                     R('MoltenGold', 'MoltenRoseGold', 'MoltenRoseGold', 0.1)],
    'MoltenGold': [R('MoltenSilver', 'MoltenElectrum', 'MoltenElectrum', 0.1), R('MoltenAluminum', 'MoltenPurpleGold', 'MoltenPurpleGold', 0.1)],
    'MoltenIron': [R('Charcoal', 'MoltenSteel', 'Smoke', 0.1),
                   R('MoltenZinc', 'MoltenGalvanizedSteel', 'MoltenGalvanizedSteel', 0.1)],
    'MoltenSilver': [R('MoltenCopper', 'MoltenSterling', 'MoltenSterling', 0.1)],
    'MoltenTin': [R('MoltenLead', 'MoltenSolder', 'MoltenSolder', 0.1)],
    'Uranium': [R('Neutron', 'Radiation', 'Explosion', 0.1, temp1=500)],
    'Radiation': [R('Water', 'Radiation', 'RadSteam', 0.05), R('Glass', 'Radiation', 'RadGlass', 0.05),
                  R('Plant', 'Radiation', 'DeadPlant', 0.1), R('Meat', 'Radiation', 'RottenMeat', 0.05),
                  R('Cell', 'Radiation', 'Cancer', 0.05), R('Human', 'Radiation', 'Body', 0.01)],
    'Fallout': [R('Water', 'Fallout', 'DirtyWater', 0.05), R('Plant', 'Fallout', 'DeadPlant', 0.05)],
    'Antimatter': [R(t, 'Explosion', 'Empty', 0.5) for t in ['Sand', 'Water', 'Rock', 'Wood', 'Iron', 'Dirt', 'Glass', 'Meat', 'Human', 'Steel', 'Wall']],
    'GrayGoo': [R('Iron', 'GrayGoo', 'GrayGoo', 0.05), R('Steel', 'GrayGoo', 'GrayGoo', 0.05),
                R('MetalScrap', 'GrayGoo', 'GrayGoo', 0.1), R('Wire', 'GrayGoo', 'GrayGoo', 0.05)],
    'Malware': [R('Wire', 'Malware', 'Malware', 0.02), R('Battery', 'Malware', 'Malware', 0.02)],
    'IceNine': [R(t, 'IceNine', 'IceNine', 0.3) for t in WATERS + ['Steam', 'Slush']],
    'Yeast': [R('Sugar', 'Yeast', 'CarbonDioxide', 0.01)],
    'Mulch': [R('Water', 'Dirt', 'Empty', 0.001)],
    'Cement': [R('Water', 'Concrete', 'Empty', 0.05)],
    'Chlorine': [R('Sodium', 'Empty', 'Salt', 0.2), R('Water', 'Empty', 'PoolWater', 0.1),
                 R('Plant', 'Chlorine', 'DeadPlant', 0.05)],
    'Ammonia': [R('Bleach', 'PoisonGas', 'PoisonGas', 0.5)],
    'Potassium': [R('Chlorine', 'PotassiumSalt', 'Empty', 0.2, temp1=100)],
    'CausticPotash': [R('Fat', 'Soap', 'Empty', 0.1), R('Grease', 'Soap', 'Empty', 0.1)],
    'Nitro': [R('Ember', 'Bomb', 'Fire', 0.5)],
    'Snow': [R('Salt', 'Water', 'SaltWater', 0.1)],
    'Ice': [R('Salt', 'Slush', 'SaltWater', 0.05)],
    'Seltzer': [R('Candy', 'Foam', 'Empty', 0.3)],
    'Soda': [R('Candy', 'Foam', 'Foam', 0.5)],
    'Honey': [R('Water', 'SugarWater', 'Empty', 0.005)],
    'Sponge': [],
    'Termite': [R('Wood', 'Termite', 'Sawdust', 0.05, func=1), R('Paper', 'Termite', 'Empty', 0.05, func=1),
                R('Particleboard', 'Termite', 'Sawdust', 0.05, func=1)],
    'Worm': [R('Dirt', 'Worm', 'Mulch', 0.002), R('RottenMeat', 'Worm', 'Dirt', 0.05, func=1)],
    'Snail': [R('Plant', 'Snail', 'Empty', 0.02, func=1), R('Lettuce', 'Snail', 'Empty', 0.05, func=1),
              R('Salt', 'Slime', 'Salt', 0.2)],
    'Slug': [R('Plant', 'Slug', 'Empty', 0.02, func=1), R('Lettuce', 'Slug', 'Empty', 0.05, func=1),
             R('Salt', 'Slime', 'Salt', 0.3)],
    'Rat': [R('Cheese', 'Rat', 'Empty', 0.1, func=1), R('Bread', 'Rat', 'Crumb', 0.1, func=1),
            R('Meat', 'Rat', 'Empty', 0.05, func=1), R('Poison', 'DeadBug', 'Poison', 0.3)],
    'Flea': [R('Blood', 'Flea', 'Empty', 0.1, func=1), R('Human', 'Flea', 'Human', 0.01, func=1)],
    'Fly': [R('RottenMeat', 'Fly', 'RottenMeat', 0.05, func=1), R('Sugar', 'Fly', 'Empty', 0.05, func=1),
            R('Juice', 'Fly', 'Empty', 0.02, func=1)],
    'Spider': [R('Fly', 'Spider', 'Empty', 0.3, func=1), R('DeadBug', 'Spider', 'Empty', 0.3, func=1),
               R('Ant', 'Spider', 'Empty', 0.1, func=1), R('Bee', 'Spider', 'Empty', 0.1, func=1)],
    'Bird': [R('Seeds', 'Bird', 'Empty', 0.2, func=1), R('Worm', 'Bird', 'Empty', 0.2, func=1),
             R('Ant', 'Bird', 'Empty', 0.1, func=1), R('Fly', 'Bird', 'Empty', 0.1, func=1),
             R('GrassSeed', 'Bird', 'Empty', 0.2, func=1), R('WheatSeed', 'Bird', 'Empty', 0.2, func=1)],
    'Frog': [R('Fly', 'Frog', 'Empty', 0.3, func=1), R('Ant', 'Frog', 'Empty', 0.2, func=1),
             R('Bee', 'Frog', 'Empty', 0.2, func=1), R('Firefly', 'Frog', 'Empty', 0.2, func=1),
             R('Worm', 'Frog', 'Empty', 0.2, func=1)],
    'Fish': [R('Algae', 'Fish', 'Empty', 0.05, func=1), R('Worm', 'Fish', 'Empty', 0.2, func=1),
             R('Fly', 'Fish', 'Empty', 0.2, func=1), R('Kelp', 'Fish', 'Kelp', 0.01, func=1)],
    'Ant': [R('Sugar', 'Ant', 'Empty', 0.05), R('Honey', 'Ant', 'Empty', 0.05), R('Crumb', 'Ant', 'Empty', 0.05)],
    'Bee': [R('Pollen', 'Bee', 'Empty', 0.2, func=1), R('Petal', 'Bee', 'Petal', 0.05, func=1)],
    'Human': [R('Bread', 'Human', 'Empty', 0.05)],
    'Homunculus': [R('Blood', 'Homunculus', 'Empty', 0.05)],
    'PrimordialSoup': [R('Lightning', 'Cell', 'Lightning', 0.3), R('Electric', 'Cell', 'Electric', 0.1)],
    'Cell': [R('SugarWater', 'Cell', 'Cell', 0.02)],
    'Blackhole': [],
    'Hail': [R('Water', 'Water', 'Water', 0.01)],
}

# Explosion radius of the Explode action (below 15 outside the weapon set).
EXPLOSION = {'Pop': 3, 'Fuse': 0, 'Armageddon': 0,'Tnt': 12, 'C4': 14, 'Dynamite': 10, 'Gunpowder': 4, 'Nitro': 10, 'ColdBomb': 10,
             'Grenade': 10, 'Landmine': 8, 'Bomb': 12, 'Nuke': 45, 'HBomb': 60, 'DirtyBomb': 25,
             'AntimatterBomb': 35, 'HotBomb': 20, 'Supernova': 70, 'NExplosion': 30, 'PartyPopper': 6,
             'Flashbang': 8, 'Fireball': 9, 'Firework': 6, 'Hydrogen': 0, 'Potassium': 0}

# Densities (kg/m3) beyond the first table in gen_materials.py: real values, bulk densities
# for powders and heaps. Materials of creatures, plants and seeds are set with their
# behaviour elsewhere.
DENSITY = {
    # powders and heaps
    'Sugar': 1590, 'Paper': 800, 'Fallout': 1500, 'Fuse': 800, 'Clay': 1600, 'ClaySoil': 1500,
    'Cloth': 300, 'Incense': 800, 'Sponge': 100, 'Pyrite': 5000, 'HardYolk': 1100, 'Butter': 911,
    'Cheese': 1100, 'RottenCheese': 1050, 'Chocolate': 1300, 'Lettuce': 300, 'Pickle': 1050, 'Pumpkin': 900,
    'Corn': 720, 'Popcorn': 50, 'Potato': 1080, 'BakedPotato': 1000, 'Yeast': 600, 'Bread': 250, 'Toast': 250,
    'Gingerbread': 600, 'Crumb': 300, 'BakedBatter': 400, 'Rice': 850, 'Candy': 1500, 'CoffeeBean': 650,
    'CoffeeGround': 400, 'Nut': 600, 'NutMeat': 600, 'BakingSoda': 1100, 'Beans': 750, 'DryIce': 1560,
    'Tuff': 1500, 'Limestone': 2700, 'Quicklime': 1000, 'SlakedLime': 500, 'Thermite': 2000, 'Slag': 2500,
    'Amalgam': 11000, 'Sulfur': 1900, 'CopperSulfate': 1900, 'Alga': 2800, 'MetalScrap': 3000,
    'GlassShard': 1500, 'RadShard': 1500, 'BrickRubble': 1400, 'ClayShard': 1300, 'PorcelainShard': 1300,
    'Bead': 1050, 'ColorSand': 1600, 'Borax': 900, 'EpsomSalt': 1000, 'PotassiumSalt': 1300,
    'CausticPotash': 1100, 'SodiumAcetate': 900, 'Tnt': 1650, 'C4': 1600, 'Dynamite': 1300, 'FwEmber': 400,
    'IceNine': 917, 'StrangeMatter': 4000, 'Balloon': 30, 'Ball': 900, 'Firework': 800,
    'Bomb': 1800, 'Nuke': 3000, 'HBomb': 3000, 'DirtyBomb': 2500, 'EmpBomb': 1800, 'Grenade': 1800,
    'Landmine': 1800, 'Rocket': 1500, 'Antibomb': 1800, 'ColdBomb': 1800, 'HotBomb': 1800,
    'AntimatterBomb': 1800, 'PartyPopper': 500, 'Flashbang': 1500,
    'RottenMeat': 1000, 'CuredMeat': 1100, 'CookedMeat': 1000, 'FrozenMeat': 1000,
    'Herb': 350, 'Hair': 1300, 'Glitter': 1380, 'Pinecone': 600,
    # solids
    'RadGlass': 2600, 'AcidIce': 1300, 'RockWall': 2600, 'Mudstone': 2400, 'Permafrost': 1800, 'Rime': 900,
    'Wire': 8900, 'Battery': 2500, 'Sensor': 2500, 'Heater': 7800, 'Cooler': 7800, 'Burner': 7800,
    'Superheater': 7800, 'Freezer': 7800, 'Pipe': 7800, 'PipeWall': 7800, 'Mixer': 7800, 'Grinder': 7800,
    'Ewall': 10000, 'Torch': 700, 'StainedGlass': 2500, 'Ruins': 2000, 'Porcelain': 2400, 'Cellulose': 1500,
    'Insulation': 50, 'Bamboo': 700, 'GalvanizedSteel': 7850, 'Sterling': 10360, 'RoseGold': 15000,
    'PurpleGold': 13000, 'BlueGold': 15000, 'Electrum': 14000, 'Solder': 8400, 'Amber': 1080,
    'JuiceIce': 950, 'FrozenYogurt': 900, 'IceCream': 550, 'NitrogenIce': 1030, 'Particleboard': 650,
    'SolidMercury': 14190, 'PoisonIce': 950, 'Fat': 900, 'LedR': 2500, 'LedG': 2500, 'LedB': 2500,
    'OxidizedCopper': 8000, 'BakedClay': 1900, 'TeslaCoil': 7000, 'LightBulb': 2500, 'Shocker': 3000,
    'PressurePlate': 7800, 'HydrogenIce': 86, 'OxygenIce': 1426, 'NeonIce': 1444, 'AmmoniaIce': 817,
    'PropaneIce': 780, 'MethaneIce': 522, 'ChlorineIce': 1900, 'FrozenNitro': 1600, 'Gallium': 5910,
    'Paper': 800,
    # liquids
    'Slush': 950, 'LiquidAmmonia': 682, 'LiquidPropane': 580, 'LiquidMethane': 423, 'LiquidChlorine': 1560,
    'LiquidOzone': 1350, 'NeutralAcid': 1050, 'Soda': 1040, 'Juice': 1050, 'Broth': 1010,
    'ChocolateMilk': 1040, 'FruitMilk': 1040, 'Pilk': 1035, 'Eggnog': 1050, 'Cream': 994, 'NutMilk': 1020,
    'Dough': 1200, 'Batter': 1100, 'Vinegar': 1010, 'Sauce': 1100, 'MashedPotato': 1050, 'NutButter': 1100,
    'Jelly': 1300, 'Yogurt': 1040, 'Soap': 1050, 'Bleach': 1110, 'Ink': 1100, 'Vaccine': 1010,
    'Antibody': 1020, 'Infection': 1050, 'Poison': 1100, 'Antidote': 1010, 'Tea': 1000, 'Coffee': 1000,
    'Sap': 1030, 'Caramel': 1400, 'Molasses': 1400, 'Ketchup': 1100, 'Mayo': 910, 'Grease': 900,
    'Perfume': 850, 'Cyanide': 690, 'Nitro': 1600, 'GreekFire': 900, 'PrimordialSoup': 1050, 'Yolk': 1030,
    # molten and melted forms: a little lighter than the solid (gallium is the exception)
    'MoltenGlass': 2300, 'MoltenRadGlass': 2400, 'MoltenStainedGlass': 2300, 'MoltenSalt': 1550,
    'MoltenDirt': 2400, 'MoltenAsh': 2300, 'MoltenTuff': 2300, 'MoltenBrick': 2300, 'MoltenSlag': 2300,
    'MoltenBorax': 850, 'MoltenEpsomSalt': 950, 'MoltenPotassiumSalt': 1250, 'MoltenCausticPotash': 1050,
    'MoltenSodiumAcetate': 850, 'MoltenCopperSulfate': 1800, 'MoltenSulfur': 1800, 'MoltenThermite': 1900,
    'MoltenAlga': 2600, 'MoltenMetalScrap': 2800, 'MoltenPyrite': 4600, 'MoltenGallium': 6095,
    'MoltenSodium': 927, 'MoltenPotassium': 828, 'MoltenCalcium': 1378, 'MoltenMagnesium': 1584,
    'MoltenAluminum': 2375, 'MoltenZinc': 6570, 'MoltenUranium': 17300, 'MoltenTungsten': 17600,
    'MoltenIron': 6980, 'MoltenSteel': 7000, 'MoltenCopper': 8020, 'MoltenGold': 17310, 'MoltenSilver': 9320,
    'MoltenNickel': 7810, 'MoltenTin': 6990, 'MoltenLead': 10660, 'MoltenSolder': 8000, 'MoltenBrass': 7800,
    'MoltenBronze': 8000, 'MoltenGalvanizedSteel': 7000, 'MoltenSterling': 9300, 'MoltenRoseGold': 14000,
    'MoltenPurpleGold': 12000, 'MoltenBlueGold': 14000, 'MoltenElectrum': 13000, 'MoltenAmalgam': 10500,
    'MoltenPlastic': 900, 'MeltedButter': 890, 'MeltedCheese': 1000, 'MeltedWax': 800,
    'MeltedChocolate': 1200,
    # gases
    'RadSteam': 0.6, 'RadCloud': 0.75, 'AcidGas': 1.5, 'AcidCloud': 0.8, 'Anesthesia': 1.98, 'Dioxin': 1.8,
    'GalliumGas': 2.5, 'AlcoholGas': 1.6, 'PoisonGas': 3.0, 'SodiumGas': 0.9, 'PotassiumGas': 1.4,
    'Smog': 1.3, 'Stench': 1.3, 'Fragrance': 1.3, 'CyanideGas': 0.9, 'Pyrocumulus': 0.7, 'FireCloud': 0.6,
    'ColorSmoke': 1.1, 'SprayPaint': 1.5, 'SulfurGas': 2.9,
}

# Base colours (hex) of materials whose colour is not given by a keyword rule; three close
# shades are made from each.
COLORS = {
    'Fallout': '6f7a3a', 'Slush': 'b9cfdc', 'RockWall': '5f5f66', 'Tinder': 'b8925a', 'Mudstone': '7a6148',
    'Permafrost': '6e7f86', 'Spout': '3f6fa8', 'Rime': 'e6f2f7', 'Sensor': '6a8f5a', 'Heater': 'b5482e',
    'Cooler': '3e86b8', 'Random': 'c8c8c8', 'Image': '808080', 'Unpaint': 'e8e8e8', 'Uncharge': 'd8d84a',
    'Unburn': '9ad0e8', 'Smash': 'a0a0a0', 'Filler': 'e8e07a', 'Lattice': '7c7c84', 'Gravel': '8a8580',
    'Cement': 'b3b0a8', 'Dust': 'b8ab94', 'Cell': 'e89aa8', 'Cancer': '8a3a4a', 'Dna': 'd86ab0', 'Plague': '4a5a2a',
    'Flea': '4a2a1a', 'Termite': 'd8c8a0', 'Web': 'eeeeee', 'Hive': 'd8a030', 'StinkBug': '5a6a3a',
    'DeadBug': '4a3a2a', 'Tadpole': '3a3a2a', 'Burner': '5a5a60', 'Superheater': 'd84a1a', 'Freezer': '7ac8f0',
    'Mixer': '6a6a7a', 'Grinder': '7a7070', 'Fuse': '6a4a2a', 'Ewall': '5a5aa0', 'Torch': '8a5a2a',
    'Udder': 'f0b8c0', 'BoneMarrow': 'c89a7a', 'Ball': 'e84040', 'Balloon': 'e83a5a', 'Vertical': '8a8aa0',
    'Horizontal': 'a08a8a', 'Pointer': 'ff3030', 'Sawdust': 'd8b880', 'Hail': 'dfeef5', 'Anesthesia': 'e8e0f0',
    'CarbonDioxide': 'd0d4d8', 'LampOil': 'c8a850', 'Propane': 'e0e8d8', 'Methane': 'd8e0d0', 'Art': 'c04080',
    'Static': 'c0c0c0', 'Border': '303030', 'ClaySoil': '8a5a3a', 'Ruins': '8a7a6a', 'Pinecone': '7a4a2a',
    'Evergreen': '1f5a2f', 'Straw': 'e0c860', 'Pollen': 'f0d840', 'Pistil': 'e0c020', 'Petal': 'f080b0',
    'BambooPlant': '6aa83a', 'GrayGoo': '8a8a90', 'Malware': '3ac83a', 'Ecloner': 'd8d830', 'ClonePowder': 'c8c850',
    'Virus': '8ac83a', 'StrangeMatter': '5a2a7a', 'Hyphae': 'e8e0c8', 'Mycelium': 'b0a890', 'Mulch': '5a3a20',
    'AntWall': '7a5a3a', 'Cellulose': 'e8e4d0', 'Incense': '8a5a4a', 'Dioxin': 'b0b070', 'Insulation': 'f0d0a0',
    'Bamboo': 'a8b860', 'Zinc': '9aa4ac', 'Tin': 'b8bcc0', 'Lead': '6a6e78', 'Nickel': 'a8a490', 'Aluminum': 'c8ccd0',
    'Tungsten': '7a7a80', 'Brass': 'c8a848', 'Bronze': 'b07a38', 'Sterling': 'd0d4d8', 'Gallium': 'b8c0c8',
    'Electrum': 'e0cc7a', 'Pyrite': 'c8b050', 'Solder': 'a0a4a8', 'Amber': 'e09a20', 'Broth': 'c89a4a',
    'Pilk': 'f0ece0', 'Eggnog': 'f0e0a0', 'HardYolk': 'f0c020', 'Cream': 'fbf6e8', 'Dough': 'e8d8b0',
    'Batter': 'f0e0a8', 'Homunculus': 'd8a090', 'RottenCheese': '9aa040', 'Grape': '6a2a8a', 'Herb': '4a9a3a',
    'Pickle': '6a8a2a', 'Sauce': 'b8301a', 'Popcorn': 'fbf0c8', 'Yeast': 'e0d0a0', 'Toast': 'b8783a',
    'Gingerbread': '9a5a2a', 'Crumb': 'c8985a', 'BakedBatter': 'd8a860', 'Wheat': 'e0c070', 'Rice': 'f4f0e4',
    'Candy': 'f060a0', 'CoffeeBean': '4a2a1a', 'CoffeeGround': '3a2414', 'Jelly': 'c82a5a', 'BakingSoda': 'f8f8f8',
    'Yogurt': 'f4f0ea', 'Beans': '8a3a2a', 'Particleboard': 'c8a070', 'Tuff': 'a89a80', 'SolidMercury': 'a0a4ac',
    'Vaccine': 'a0e0f0', 'Infection': '8aa02a', 'Sap': 'c88a2a', 'Caramel': 'c07a2a', 'Molasses': '3a1a0a',
    'Grease': 'd8c870', 'Fat': 'f0e8c0', 'Sodium': 'c8ccd0', 'Calcium': 'e0e0d8', 'Quicklime': 'f0f0e8',
    'Potassium': 'b8b8c0', 'Magnesium': 'd0d0d4', 'Slag': '4a4440', 'Amalgam': '9a9ca0', 'Smog': '8a8a6a',
    'Stench': '9aa05a', 'Fragrance': 'f0c0e0', 'Perfume': 'f0a0d0', 'Cyanide': 'e0f0f0', 'Ozone': 'c0d8f0',
    'Pyrocumulus': '5a4a4a', 'SprayPaint': 'e04080', 'Loopy': 'a040e0', 'Warp': '4a20a0', 'MidasTouch': 'ffd000',
    'Neutron': 'a0a0ff', 'Proton': 'ff6060', 'Alga': 'b0b8c0', 'MetalScrap': '7a7a78', 'BrickRubble': '9a4a34',
    'BakedClay': 'c0703a', 'Feather': 'f4f4f0', 'Bead': 'e04040', 'Borax': 'f0f0f4', 'CausticPotash': 'f0f0ec',
    'SodiumAcetate': 'f4f4f8', 'Bless': 'fff4c0', 'Pop': 'ffe080', 'NExplosion': '80ff80', 'Supernova': 'fff0ff',
    'Cook': 'ff9040', 'Incinerate': 'ff4000', 'RoomTemp': 'c0e0c0', 'Positron': '60ffff', 'Grenade': '3a5a2a',
    'FwEmber': 'ffb040', 'Nitro': 'e8e0a0', 'Rocket': 'c0c0c8', 'PartyPopper': 'f0a020', 'Flashbang': '4a4a4a',
    'Flash': 'ffffff', 'Landmine': '4a4a3a', 'Blaster': 'a04040', 'Armageddon': 'ff3000', 'TeslaCoil': '8a6a4a',
    'LightBulb': 'f0f0d0', 'Shocker': 'f0f060', 'PressurePlate': '7a7a7a', 'PrimordialSoup': '5a7a3a',
    'Debug': 'ff00ff', 'Prop': 'a0a0a0', 'Immolation': 'ff5020',
}

COLORS.update({
    'Cloud': 'eef2f5', 'SnowCloud': 'f8fbff', 'RainCloud': '8f9aa6', 'ThunderCloud': '474b57', 'HailCloud': 'b3c4d6',
    'AcidCloud': 'a9d67a', 'RadCloud': '86c26a', 'FireCloud': 'd86a3a',
    # Cold fire is a pale blue flicker: it chills what it touches and burns nothing.
    'ColdFire': '8fd8ff',
    'Seeds': 'a08050', 'GrassSeed': '8fa048', 'WheatSeed': 'd8b860', 'FlowerSeed': '5a4030', 'CornSeed': 'e8c838',
    'PotatoSeed': 'b08a5a', 'PumpkinSeed': 'f0e8c8', 'MushroomSpore': '9a8070',
    'LedR': '7a2424', 'LedG': '247a24', 'LedB': '24247a', 'LightBulb': 'a8a89a', 'Neon': 'd8cccc',
    'LiquidNeon': 'e0c8c8', 'Helium': 'f4f0f8', 'Shocker': '9a9a58',
    # Molten forms whose solid has no colour of its own here.
    'MoltenSodium': 'f0b070', 'MoltenBlueGold': 'c0a0c0', 'MoltenCopperSulfate': '70a0d0', 'MoltenEpsomSalt': 'f8e0b0',
    'MoltenGalvanizedSteel': 'e8a070', 'MoltenPotassiumSalt': 'f8d0a0', 'MoltenPurpleGold': 'e070a0',
    'MoltenRadGlass': 'b8ff60', 'MoltenRoseGold': 'ff9080', 'MoltenStainedGlass': 'ff70c0', 'MoltenSulfur': 'd84020',
    # Families a player picks from side by side in the palette: each member its own colour.
    'Bomb': '333333', 'ColdBomb': '4a8ab8', 'HotBomb': 'b83a22', 'DirtyBomb': '6a7a2a', 'EmpBomb': '3a4ad0',
    'HBomb': 'c8b020', 'AntimatterBomb': 'b040c0',
    'HeatRay': 'ff3020', 'FreezeRay': '40f0ff', 'DestructionRay': 'ff2089', 'GodRay': 'fff0a0',
    'Fireball': 'ff8a1a', 'Firework': 'd02a5a', 'GreekFire': 'e8a010',
    'CookedMeat': '8a4a2a', 'CuredMeat': 'b03a3a', 'RottenMeat': '6a7a3a', 'NutMeat': 'e8d0a0',
    'BakedPotato': 'a06a30', 'MashedPotato': 'f0e0a8', 'NutButter': 'b07a40', 'NutOil': 'e0c060',
    'ChocolateMilk': '8a5a3a', 'FruitMilk': 'f8b0c0', 'NutMilk': 'f0e8d0',
    'DirtyWater': '5a6a4a', 'PoolWater': '40c0e8', 'SugarWater': '6a9ae0',
    'FloatingCloner': 'c0e040', 'SlowCloner': 'c0a020',
    'BlueGold': '90a0c8', 'PurpleGold': 'a060b0', 'RoseGold': 'e8a090', 'GoldCoin': 'e8c030',
    'MushroomStalk': 'e8dcc0', 'MushroomGill': '9a7a6a', 'MushroomCap': 'b04a3a',
    'Antibody': 'f0e0f0', 'Antidote': '60d0a0', 'Antibomb': 'c050c0', 'Antifire': '60a0ff', 'Antifluid': 'ff9a50',
    'Antigas': '909040', 'Antiice': 'ff8060', 'Antimatter': 'f0f0ff', 'Antimolten': '2080ff', 'Antipowder': 'a060ff',
    'GalvanizedSteel': 'b8c4c8', 'PipeWall': '5a5a60', 'Tungsten': '8a8e96', 'SlakedLime': 'f4f4ec',
    'PorcelainShard': 'f0f0ea', 'StainedGlass': 'd070b0', 'RadShard': '50d040', 'RadSteam': 'b0ffa0',
    'OxidizedCopper': '4aa890', 'PotassiumSalt': 'f4eee4', 'Web': 'f0f0f4', 'Plastic': 'f0ece0', 'Pinecone': '8a5a32', 'Ruins': '7a7060', 'Flea': '5a3a2a', 'Sodium': 'd8dcd0',
    'Sterling': 'd0d0d8', 'Sandstorm': 'c8a868', 'PackedSnow': 'e4ecf2', 'Static': 'b0b0b0',
    'Flashbang': '5a6a5a', 'Wire': 'c8803a', 'Feather': 'f8f8f0', 'SmokeGrenade': '4a5a4a',
})

# Molten forms: the hue of the solid, heated towards orange (glowing metals read orange-white,
# salts and glass yellower). gen_materials.py mixes the solid's colour with the glow.
MOLTEN_GLOW = 'ff7a1a'

# Materials made of many colours: the palette itself.
PALETTES = {
    'Confetti': ['ff4060', '40c0ff', 'ffd040', '60e060', 'c060ff', 'ff9030'],
    'Glitter': ['ffe070', 'f0f0ff', 'ff80c0', '80e0ff'],
    'Bead': ['e04040', '4060e0', '40c060', 'e0c040', 'a040c0'],
    'Random': ['ff4040', '40ff40', '4040ff', 'ffff40', 'ff40ff', '40ffff'],
    'Art': ['c04080', '4080c0', '80c040', 'c0a040'],
    'ColorSand': ['e06060', '60a0e0', 'e0c060', '80d080', 'c080e0'],
    'Rainbow': ['ff0000', 'ff8000', 'ffff00', '00ff00', '0080ff', '8000ff'],
    'Image': ['808080', '909090', '707070'],
}
