#!/usr/bin/env python3
"""Writes the live-preview script of every palette item that can be locked.

Each script is a small scene in the 72 x 144 preview world that shows the element doing
what it does: powders pile on a floor, liquids pour and spread, gases rise, flammable
things are lit, explosives go off under a pile, tools and effects work on a small scene of
wood and water, plants grow from soil with a little water, spouts pour what they emit.
The kind of scene follows from the material's file (state, behaviour, flammability,
explosion) and the item's palette page. Scripts that exist are left alone unless --force.

    tools/gen_previews.py [--content DIR] [--force]
"""
import argparse
import json
import os
import sys

PLANTS = {"TreeBranch", "Evergreen", "Seeds", "Pistil", "MushroomGill", "Lichen", "Pinecone", "PumpkinSeed",
          "Pollen"}
WATER_LIFE = {"Algae", "Kelp", "Tadpole"}
CREATURES = {"Fly", "Firefly", "Snake", "DeadBug"}
# Materials that neither fall nor flow by themselves: dropped, they would hang in the air
# doing nothing, so they are laid on the floor and shown changing there.
RESTING = {"CookedMeat", "SodiumAcetate", "Calcium", "MoltenStainedGlass", "Ecloner", "Snake", "DeadBug"}
# Materials shown inside another one, and what is poured over them.
BURIED = {"Warp": "Sand", "Bubble": "Water"}
# Materials that hold a set temperature, and whether they need current to do it.
HEAT_KEEPERS = {"Heater": True, "Superheater": False, "Cooler": True, "Freezer": False}


def tap(material, x, y, r, delay=0, spawn=None):
    a = {"type": "ElementTapPreviewAction", "material": material, "x": x, "y": y, "drawRange": r}
    if delay:
        a["delay"] = delay
    if spawn:
        a["spawnMaterial"] = spawn
    return a


def hold(material, x, y, duration, r, delay=0):
    a = {"type": "ElementHoldPreviewAction", "material": material, "x": x, "y": y, "duration": duration,
         "drawRange": r}
    if delay:
        a["delay"] = delay
    return a


def drag(material, y, r, x=0.9, duration=0.5, delay=0):
    a = {"type": "ElementDragPreviewAction", "material": material, "x": x, "y": y, "duration": duration,
         "drawRange": r}
    if delay:
        a["delay"] = delay
    return a


def floor(material="Rock"):
    return drag(material, 0.05, 3, x=0.98, duration=0.3)


def resting(create, material):
    """A pile laid on a rock floor, then given what changes it: heat for what melts or
    cooks at a flame's heat, water for a metal that reacts with it or a glass still hot
    from melting, a battery for an electric cloner (with water to copy), the soil's own
    time for a creature."""
    if create in CREATURES:
        return [drag("Dirt", 0.06, 4, x=0.98, duration=0.3), drag(create, 0.12, 2, x=0.7, duration=0.3)]
    if create == "Ecloner":
        # It copies only while charged, and never learns a wall or a battery: a bar on a wall
        # floor, a battery touching its end, learns the water poured on it and pours it out.
        return [floor("Wall"), drag(create, 0.12, 2, x=0.7, duration=0.3), tap("Battery", 0.27, 0.12, 1, delay=0.2),
                hold("Water", 0.5, 0.5, 0.3, 2, delay=0.3)]
    actions = [floor(), drag(create, 0.1, 3, x=0.8, duration=0.4)]
    if create in ("Calcium", "MoltenStainedGlass"):
        return actions + [hold("Water", 0.5, 0.5, 0.6 if create == "Calcium" else 0.5, 3)]
    if material.get("upperAggregateTemperature", 1e9) <= 600:
        return actions + [hold("Fire", 0.5, 0.135, 1.5, 3, delay=0.2)]
    return actions


def script(item, material, page):
    """The scene for one item: (actions, seconds the finished scene stays)."""
    create = item["elementCreateId"]
    if create == "Spout":
        if item["spoutSpawnId"] == "Fire":
            # A flame rises and dies within a few cells: the log hangs just over the spout.
            return [floor(), drag("Wood", 0.17, 3, x=0.85), tap("Spout", 0.5, 0.09, 1, spawn="Fire", delay=0.2)], 7
        return [floor(), tap("Spout", 0.5, 0.8, 1, spawn=item["spoutSpawnId"])], 2.5
    if create in HEAT_KEEPERS:
        # A bar that holds its temperature under a little water: it boils the water away or
        # freezes it; a bar that works on current gets a battery at its end.
        actions = [floor(), drag(create, 0.3, 3, x=0.85)]
        if HEAT_KEEPERS[create]:
            actions.append(tap("Battery", 0.1, 0.3, 1, delay=0.3))
        return actions + [hold("Water", 0.5, 0.6, 0.5, 3, delay=0.5)], 3
    state = material.get("pixelState", "Solid")
    behaviour = material.get("concreteBehaviourType", "None")
    flammable = material.get("isFlammable", False)
    if page == "Other" or state == "Effect":
        # Tools and effects work on what is there: a wooden block under a little water.
        return [floor(), drag("Wood", 0.14, 4, x=0.8, duration=0.4), hold("Water", 0.5, 0.6, 0.3, 3),
                hold(create, 0.5, 0.3, 1.5, 5, delay=0.4)], 1.5
    if create in RESTING:
        return resting(create, material), 3
    if create in BURIED:
        # Laid on the floor before what it acts in is poured over it: a tap draws only into
        # free cells. Warp trades places with what it touches and works through the sand
        # and the rock; a bubble is lighter than the water and rises through it.
        return [floor(), drag(create, 0.1, 2, x=0.7, duration=0.3), hold(BURIED[create], 0.5, 0.5, 1, 3)], 2
    explosive = material.get("explosion", 0) > 0
    if page == "Destruction" and state == "Gas" and not explosive:
        return [hold(create, 0.5, 0.15, 1, 4)], 2
    if page == "Destruction" and state == "Liquid" and material.get("isNatureBurn"):
        # A burning liquid poured on a wooden floor sets it alight.
        return [drag("Wood", 0.08, 4, x=0.98, duration=0.3), hold(create, 0.5, 0.5, 0.8, 3)], 4
    if page == "Destruction" or explosive:
        # Something to blow apart: a wooden floor with a sand pile, the charge set beside it;
        # a charge that goes off only when lit lies on the floor and is given a flame.
        if material.get("isFlammable") and not material.get("isNatureBurn"):
            return [drag("Wood", 0.08, 4, x=0.98, duration=0.3), hold("Sand", 0.65, 0.45, 0.5, 4),
                    tap(create, 0.3, 0.13, 2, delay=0.2), hold("Fire", 0.3, 0.135, 0.6, 3, delay=0.4)], 2.5
        return [drag("Wood", 0.08, 4, x=0.98, duration=0.3), hold("Sand", 0.5, 0.45, 0.5, 4),
                tap(create, 0.5, 0.22, 2, delay=0.4)], 2.5
    if behaviour in WATER_LIFE:
        return [floor(), hold("Water", 0.5, 0.7, 1.2, 4), tap(create, 0.5, 0.12, 2, delay=0.4)], 3
    if behaviour in PLANTS:
        return [drag("Dirt", 0.06, 4, x=0.98, duration=0.3), tap(create, 0.5, 0.16, 2),
                hold("Water", 0.5, 0.6, 0.3, 2, delay=0.3)], 3
    if behaviour in CREATURES:
        return [drag("Dirt", 0.06, 4, x=0.98, duration=0.3), tap(create, 0.5, 0.3, 3)], 3
    if state == "Gas":
        return [hold(create, 0.5, 0.15, 1, 4)], 2
    if state == "Liquid":
        return [floor(), hold(create, 0.5, 0.8, 1.2, 3)], 2
    if state == "Powder":
        actions = [floor(), hold(create, 0.5, 0.8, 1, 3)]
        if flammable:
            actions.append(hold("Fire", 0.5, 0.12, 1, 4, delay=0.5))
        return actions, 2.5 if flammable else 2
    # Solids: a flammable one is a log held in a flame just above its top edge (a touch of
    # fire rises away before it catches); any other is a shelf that catches falling sand.
    if flammable:
        return [floor(), drag(create, 0.15, 3, x=0.85), hold("Fire", 0.5, 0.19, 1, 3, delay=0.3)], 4
    melts = material.get("upperAggregateTemperature")
    if melts is not None and 15 <= material.get("startTemperature", 20) < melts <= 100:
        # A solid that melts a little above room warmth: a shelf over a small flame.
        return [floor(), drag(create, 0.3, 3, x=0.8), hold("Fire", 0.5, 0.2, 1.5, 3, delay=0.2)], 3
    return [drag(create, 0.3, 3, x=0.85), hold("Sand", 0.5, 0.85, 1, 3, delay=0.2)], 2


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--content", default=os.path.join(here, "..", "content"))
    parser.add_argument("--force", action="store_true")
    args = parser.parse_args()
    palette = json.load(open(os.path.join(args.content, "palette", "Palette.json")))
    page_of = {n: p["category"] for p in palette["pages"] for n in p["items"]}
    written = kept = 0
    for item in palette["items"]:
        if item.get("price", 0) <= 0:
            continue
        create = item["elementCreateId"]
        key = create + item["spoutSpawnId"] if create == "Spout" else create
        path = os.path.join(args.content, "PreviewData", key, "PreviewData.json")
        if os.path.exists(path) and not args.force:
            kept += 1
            continue
        material_file = os.path.join(args.content, "materials", create + ".json")
        try:
            material = json.load(open(material_file))
        except (OSError, ValueError) as e:
            print(f"{item['name']}: no usable material file {material_file}: {e}", file=sys.stderr)
            return 1
        actions, stay = script(item, material, page_of.get(item["name"], ""))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        text = json.dumps({"sequenceStayDuration": stay, "actions": actions}, indent=1)
        with open(path + ".tmp", "w") as out:
            out.write(text + "\n")
        os.replace(path + ".tmp", path)
        written += 1
    print(f"{written} preview scripts written, {kept} kept")
    return 0


if __name__ == "__main__":
    sys.exit(main())
