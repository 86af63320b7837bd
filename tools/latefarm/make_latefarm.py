#!/usr/bin/env python3
"""Writes the late-game farm: a seed file of the local game server
(server/latefarm_seed.json) whose new players start on a full farm of a
long-time player, for the frame and loading benchmarks and the soak tool.

    python3 tools/latefarm/make_latefarm.py [--out FILE] [--check]

The farm holds 1,000 map objects of every kind the configuration has: crop
plots in every growth stage, workshops of every kind with full queues, fruit
trees of every kind, pastures of every kind with their animals, pet houses
with their pets, decorations and fences, the mine, the train, the wishing
well, the animal house filled to the top and the four fish ponds open, with
fish in the package. Pasture animals, pets and the animal house's animals
make 200 walkers. The player's friend list holds 100 neighbours (on small
farms of their own).

Every object is a row of the configuration the game reads
(Resources/database.local.xml) at a level the player has reached, and every
object that takes room on the map stands where the server's own placement
rules allow it, on free cells (the fixed buildings, obstacles and event trees
of every farm count as taken). The output depends on nothing but the
configuration: the same configuration always gives the same file (--check
tells whether the file in the repo is up to date).
"""

import argparse
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "server"))

from farmsrv import rules as rules_module  # noqa: E402
from farmsrv.commands import placement, train, zoo  # noqa: E402
from farmsrv.commands.mine import MINE, MINE_X, MINE_Y  # noqa: E402
from farmsrv.commands.wishwell import WELL, WELL_X, WELL_Y  # noqa: E402
from farmsrv.commands.fishing import POND_IDS  # noqa: E402

OUT = os.path.join(ROOT, "server", "latefarm_seed.json")
BASE_SEED = os.path.join(ROOT, "server", "seed_farm.json")

LEVEL = 40
MAP_OBJECTS = 1000
WALKERS = 200
FRIENDS = 100
VISITORS = 30

# How many of each kind (the plots take what is left of the 1,000).
WORKSHOPS = 36       # besides the mine and the train
PASTURES = 20        # 6 animals each
PET_HOUSES = 16      # 3 pets each
TREES = 72
DECORATIONS = 150
FENCES = 120

# Times in the seed are "now-N": N seconds before the player is made.
HOUR = 3600


class Lcg:
    """A small fixed random sequence, the same on every machine."""

    def __init__(self, seed):
        self.s = seed & 0xFFFFFFFF

    def next(self, n):
        self.s = (self.s * 1103515245 + 12345) & 0xFFFFFFFF
        return (self.s >> 8) % n


def _ids(text):
    return [int(v) for v in str(text or "").replace("|", ",").split(",") if v.strip().isdigit()]


class Field:
    """The farm's cells: taken by the fixed objects of every farm first,
    then by each object placed."""

    def __init__(self, player, rules):
        self.taken = set()
        for x, y, w, h, _ in placement.occupancy(player, rules):
            self.take(x, y, w, h)

    def take(self, x, y, w, h):
        for i in range(x, x + w):
            for j in range(y, y + h):
                self.taken.add((i, j))

    def free(self, x, y, w, h):
        return all((i, j) not in self.taken for i in range(x, x + w) for j in range(y, y + h))

    def find(self, itemid, w, h, rows, step=1):
        """The first free spot in reading order over `rows` (y values) that
        the placement rules allow; None when the farm is full."""
        for y in rows:
            for x in range(placement.MIN_X, placement.MAX_X - w + 1, step):
                if self.free(x, y, w, h) and placement.place_allowed(itemid, x, y, w, h):
                    return x, y
        return None


def building(dataid, itemid, x, y, **more):
    entry = {"dataid": str(dataid), "itemid": str(itemid), "iso_x": str(x), "iso_y": str(y),
             "state": "0", "direction": "0", "movingstate": "1", "place_time": "now-864000",
             "plant_id": "0", "plant_time": "0", "harvest_time": "0", "harvest_cnt": "0",
             "helped_uid": "", "harvest_state": "", "helped_state": "0", "work_info": "",
             "level": "1", "lv": "1", "reserve1": "", "reserve2": ""}
    entry.update({k: str(v) for k, v in more.items()})
    return entry


def make(rules):
    seed = json.load(open(BASE_SEED, encoding="utf-8"))
    rng = Lcg(20261214)
    login = dict(seed["login"])
    # Experience half way through the level (the game works the level out
    # of it: "levelupexpC" is the total a level ends at).
    exp = (rules.level_row(LEVEL - 1).int("levelupexpC")
           + rules.level_row(LEVEL).int("levelupexpC")) // 2
    login.update({"level": str(LEVEL), "exp": str(exp), "coin": "2500000", "points": "5000",
                  "displayname": "Late Farmer", "material_max": "2000", "seed_max": "2000",
                  "visit_energy": "40", "loginday": "400", "createtime": "now-34560000"})
    loadgame = json.loads(json.dumps(seed["loadgame"]))
    loadgame["buildings"] = []
    loadgame["pasture"] = []
    loadgame["zoos"] = []
    # The seven login rewards collected long ago (the herding dog with them).
    loadgame["LoginSevenDayActivity"] = {"lastday": "0", "today": "7", "get": "7"}
    player = {"gameuid": 0, "login": login, "loadgame": loadgame}

    def unlocked(row):
        return row.int("unlock_level", 1) <= LEVEL

    def kind(name, sold_only=True):
        rows = [r for r in rules.rows("Building") if r.get("type") == name and unlocked(r)]
        if sold_only:
            rows = [r for r in rows if r.int("in_store", 0) >= 0 and not r.get("iso_pos")]
        return rows

    field = Field(player, rules)
    buildings = loadgame["buildings"]
    next_id = [1]

    def new_id():
        next_id[0] += 1
        return next_id[0] - 1

    def put(row, rows, step=1):
        w, h = placement.footprint(row.id, "0", rules)
        spot = field.find(row.id, w, h, rows, step)
        if spot is None:
            raise SystemExit("the farm is full placing %s" % row.get("name"))
        field.take(spot[0], spot[1], w, h)
        return spot

    top = range(placement.MIN_Y, placement.DEEP_ROW)

    # The mine, the train and the well at their own places.
    mine = rules.row(MINE, "Building")
    mine_tools = _ids(mine.get("input_id"))
    buildings.append(building(new_id(), MINE, MINE_X, MINE_Y, grids=mine.int("input_max"),
                              work_info=",".join("%d:0" % t for t in mine_tools[:2])))
    buildings.append(building(new_id(), train.TRAIN_ID, *train.TRAIN_SPOT,
                              grids=rules.row(train.TRAIN_ID).int("input_max")))
    loadgame["wishingWell"] = {
        "dataid": str(new_id()), "itemid": str(WELL), "iso_x": str(WELL_X),
        "iso_y": str(WELL_Y), "state": "0", "direction": "0", "movingstate": "1",
        "place_time": "now-864000", "level": "3", "lv": "3", "grids": "4", "cost_coin": "2000",
        "work_info": "100003:10:now-0,334005:3:now-0,,,330001:2:0"}

    # The animal house, full.
    house = rules.row(zoo.HOUSE, "Building")
    zoo_kinds = [a for a in rules.rows("Animal")
                 if str(a.get("map_item_id")) == str(zoo.HOUSE) and unlocked(a)]
    animals = []
    for i in range(zoo.MOST_ANIMALS):
        a = zoo_kinds[i % len(zoo_kinds)]
        animals.append("%d:now-%d:now-%d:0:0:%d:0" % (a.id, 600 + i * 60, 8000 + i * 30,
                                                      1 + i % 5))
    hx, hy = placement.iso_pos(house) or (zoo.HOUSE_X, zoo.HOUSE_Y)
    loadgame["zoos"].append({"dataid": str(new_id()), "itemid": str(house.id), "iso_x": str(hx),
                             "iso_y": str(hy), "direction": "0", "state": "1", "level": "9",
                             "feed_info": ",".join(animals), "reserve1": "", "reserve2": "",
                             "friend": "", "children": "", "get_twin": "0"})
    walkers = zoo.MOST_ANIMALS

    # The fish ponds, all open, and catches in the package.
    loadgame["fishpond"] = ",".join("%d:0" % p for p in POND_IDS)

    # Pastures of every kind with six animals each.
    pastures = kind("pasture")
    for i in range(PASTURES):
        row = pastures[i % len(pastures)]
        x, y = put(row, top)
        animal = _ids(row.get("input_id"))[0]
        feed = ",".join("%d:now-%d" % (animal, 60 * (1 + (i + k) % 40))
                        for k in range(row.int("input_max", 6)))
        walkers += row.int("input_max", 6)
        loadgame["pasture"].append({"dataid": str(new_id()), "itemid": str(row.id),
                                    "iso_x": str(x), "iso_y": str(y), "direction": "0",
                                    "state": "0", "place_time": "now-864000",
                                    "feed_info": feed})

    # Pet houses with three pets each, to 200 walkers.
    house_row = kind("pethouse")[0]
    pets = [a for a in rules.rows("Animal") if str(a.get("map_item_id")) == str(house_row.id)
            and unlocked(a)]
    for i in range(PET_HOUSES):
        x, y = put(house_row, top)
        slots = {}
        for s in (1, 2, 3):
            if walkers < WALKERS:
                pet = pets[(i * 3 + s) % len(pets)]
                slots["pet%d" % s] = "%d:now-%d:now-%d" % (pet.id, 300 + s * 60, 4000 + s * 60)
                walkers += 1
        buildings.append(building(new_id(), house_row.id, x, y, state=1, **slots))

    # Workshops of every kind, each queue full: a ripe product, one being
    # made and the rest waiting.
    shops = [r for r in kind("workshop") if r.id not in (MINE, train.TRAIN_ID)]
    for i in range(WORKSHOPS):
        row = shops[i % len(shops)]
        x, y = put(row, top)
        products = [p for p in _ids(row.get("input_id"))
                    if rules.row(p, "Item") is not None and unlocked(rules.row(p, "Item"))]
        grids = row.int("input_max", 3)
        work = []
        start = 2 * HOUR + 600 * (i % 5)
        for k in range(grids + 1):
            product = products[(i + k) % len(products)]
            work.append("%d:now-%d" % (product, max(0, start)))
            start -= rules.row(product, "Item").int("second_to_output", 60)
        buildings.append(building(new_id(), row.id, x, y, grids=grids, lv=1 + i % 5,
                                  work_info=",".join(work)))

    # Fruit trees of every kind, at every stage of their cycle.
    trees = kind("fruit", sold_only=False)
    trees = [r for r in trees if not r.get("iso_pos")]
    for i in range(TREES):
        row = trees[i % len(trees)]
        x, y = put(row, top)
        buildings.append(building(new_id(), row.id, x, y, plant_time="now-%d" % (i * 700),
                                  harvest_cnt=i % 9))

    # Decorations of every kind the shop has (the retired ones aside), the
    # barns and arches at their own places aside.
    decorations = [r for r in kind("decoration")
                   if r.id != placement.DEEP_ITEM and r.int("can_link", 0) == 0]
    for i in range(DECORATIONS):
        row = decorations[i % len(decorations)]
        x, y = put(row, range(placement.DEEP_ROW - 1, placement.MIN_Y - 1, -1))
        buildings.append(building(new_id(), row.id, x, y))

    # The arches, unlocked where they stand.
    for arch in placement.ARCHES:
        row = rules.row(arch, "Building")
        if row is not None and unlocked(row):
            ax, ay = placement.iso_pos(row)
            buildings.append(building(new_id(), arch, ax, ay))

    # Fences: the joining kinds in rows, the back fence along the far edge.
    fences = [r for r in kind("decoration", sold_only=False) if r.int("can_link", 0) == 1]
    back = rules.row(placement.DEEP_ITEM, "Building")
    if back is not None and unlocked(back):
        fences.append(back)
    for i in range(FENCES):
        row = fences[i % len(fences)]
        if row.id == placement.DEEP_ITEM:
            x, y = put(row, range(placement.DEEP_ROW - 1, placement.MAX_Y))
        else:
            x, y = put(row, range(placement.DEEP_ROW - 1, placement.MIN_Y - 1, -1))
        buildings.append(building(new_id(), row.id, x, y))

    # Crop plots for the rest: every seed, at every stage.
    seeds = [r for r in rules.rows("Item") if r.get("data_type") == "seed"
             and str(r.get("map_item_id")) == "220001" and unlocked(r)]
    plot = rules.row(220001, "Building")
    counted = len(buildings) + len(loadgame["pasture"]) + len(loadgame["zoos"]) + 1
    for i in range(MAP_OBJECTS - counted):
        x, y = put(plot, top, step=2)
        if i % 7 == 6:
            buildings.append(building(new_id(), plot.id, x, y))
            continue
        crop = seeds[rng.next(len(seeds))]
        age = (crop.int("grow_second", 60) * (i % 5)) // 3
        buildings.append(building(new_id(), plot.id, x, y, state=1, plant_id=crop.id,
                                  plant_time="now-%d" % age))

    # The package: seeds, materials, fish and tools for a long game.
    items = {}
    for row in rules.rows("Item"):
        if unlocked(row) and row.get("type") in ("crop", "material", "fish") \
                and row.get("data_type") in ("seed", "material", "fruit"):
            items[row.id] = 20
    for tool in mine_tools:
        items[tool] = 5
    loadgame["package"] = {"item": [{"id": str(k), "count": str(v)}
                                    for k, v in sorted(items.items())]}
    loadgame["_walkers"] = "%d walkers: pasture animals, pets and the animal house's" % walkers

    # A hundred neighbours on small farms: the friend bar's hundred friends.
    neighbours = []
    for i in range(FRIENDS):
        # Experience inside the level, so that the level the friend bar works
        # out of it is the stored one the charm ranking shows.
        level = 5 + (i * 7) % 40
        first = rules.level_row(level - 1).int("levelupexpC")
        span = rules.level_row(level).int("levelupexpC") - first
        neighbours.append({"uid": "neighbour:late%03d" % i,
                           "displayname": "Neighbour %03d" % i,
                           "level": str(level), "exp": str(first + (i * 37) % span),
                           "objects": [[290004, 10 + i % 8, 10], [230012, 14, 14]]})
    small = json.loads(json.dumps(seed["loadgame"]))
    return {
        "_about": "The late-game farm, written by tools/latefarm/make_latefarm.py (do not "
                  "edit by hand): %d map objects, %d walkers, %d neighbours. The farm "
                  "brings %d visitors on screen in the benchmarks." % (
                      MAP_OBJECTS, walkers, FRIENDS, VISITORS),
        "login": login,
        "loadgame": loadgame,
        "neighbourLoadgame": small,
        "neighbours": neighbours,
    }


def text_of(farm):
    return json.dumps(farm, indent=1, sort_keys=True) + "\n"


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", default=OUT)
    parser.add_argument("--rules", default=rules_module.DEFAULT_PATH)
    parser.add_argument("--check", action="store_true",
                        help="exit 1 when the file differs from what would be written")
    args = parser.parse_args(argv)
    text = text_of(make(rules_module.load(args.rules)))
    if args.check:
        try:
            same = open(args.out, encoding="utf-8").read() == text
        except OSError:
            same = False
        if not same:
            print("%s is out of date: run %s" % (args.out, sys.argv[0]))
            return 1
        return 0
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(text)
    print("wrote %s" % args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
