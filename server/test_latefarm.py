"""The late-game farm fixture (latefarm_seed.json, written by
tools/latefarm/make_latefarm.py): a new player of a server started with it
logs in to 1,000 map objects the rules accept, none on another, 200 walkers
and 100 friends; the players' commands work on it."""

import collections
import os
import subprocess
import sys
import unittest

import farmserver as fs
from farmsrv import rules as rules_module
from farmsrv.commands import placement, train, zoo
from farmsrv.commands.fishing import POND_IDS, parse_ponds
from farmsrv.commands.mine import MINE, MINE_X, MINE_Y
from farmsrv.commands.wishwell import WELL, WELL_X, WELL_Y
from farmsrv.commands.workshops import parse_work
from test_farmserver import PlayerCase

HERE = os.path.dirname(os.path.abspath(__file__))
SEED = os.path.join(HERE, "latefarm_seed.json")
TOOL = os.path.join(os.path.dirname(HERE), "tools", "latefarm", "make_latefarm.py")


class LateFarmFileTest(unittest.TestCase):
    def test_the_file_is_what_the_tool_writes(self):
        done = subprocess.run([sys.executable, TOOL, "--check"], capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)


class SeedTimesTest(unittest.TestCase):
    def test_now_fields_of_list_texts_resolve(self):
        cases = [("now-5", "95"), ("10002:now-5,10002:now-7", "10002:95,10002:93"),
                 ("100:now-5:now-6", "100:95:94"), ("now-5:1", "95:1"),
                 ("x now-5", "x now-5"), ("snow-5", "snow-5"), ("now-", "now-")]
        for text, want in cases:
            with self.subTest(text=text):
                self.assertEqual(fs.resolve_times({"v": text, "_c": 1}, 100), {"v": want})


class LateFarmTest(PlayerCase):
    control = True

    def start(self, script=None, **kw):
        kw.setdefault("seed_path", SEED)
        return super().start(script, **kw)

    def setUp(self):
        super().setUp()
        self.rules = rules_module.load()
        self.player_now = self.player()
        self.loadgame = self.player_now["loadgame"]
        self.level = int(self.player_now["login"]["level"])

    def objects(self):
        """Every map object of the farm with its list: buildings, pastures,
        the animal house and the wishing well."""
        out = [("buildings", e) for e in self.loadgame["buildings"]]
        out += [("pasture", e) for e in self.loadgame["pasture"]]
        out += [("zoos", e) for e in self.loadgame["zoos"]]
        out.append(("wishingWell", self.loadgame["wishingWell"]))
        return out

    def test_the_farm_loads_with_a_thousand_objects_of_every_kind(self):
        reply = self.run_cmd("LoadGame", [])
        self.assertEqual(reply["status"], 1, reply)
        loaded = reply["data"]
        counted = (len(loaded["buildings"]) + len(loaded["pasture"]) + len(loaded["zoos"])
                   + (1 if loaded.get("wishingWell") else 0))
        self.assertEqual(counted, 1000)
        kinds = collections.Counter()
        for _, entry in self.objects():
            kinds[self.rules.row(entry["itemid"], "Building").get("type")] += 1
        for kind in ("farmland", "workshop", "fruit", "pasture", "pethouse", "decoration",
                     "zoo", "wishWell"):
            self.assertGreater(kinds[kind], 0, kind)
        # Every kind of the shop's workshops, pastures and trees stands on it.
        have = {int(e["itemid"]) for _, e in self.objects()}
        for row in self.rules.rows("Building"):
            if row.get("type") in ("workshop", "pasture", "fruit", "pethouse") \
                    and row.int("in_store", 0) >= 0 and not row.get("iso_pos") \
                    and row.int("unlock_level", 1) <= self.level:
                self.assertIn(row.id, have, row.get("name"))
        self.assertIn(MINE, have)
        self.assertIn(train.TRAIN_ID, have)
        self.assertEqual(sorted(p for p, _ in parse_ponds(loaded["fishpond"])),
                         sorted(POND_IDS))
        fish = [i for i in loaded["package"]["item"]
                if self.rules.row(i["id"], "Item").get("type") == "fish"]
        self.assertTrue(fish and all(int(i["count"]) > 0 for i in fish))

    def test_every_object_is_a_row_the_rules_accept_at_the_players_level(self):
        ids = [int(e["dataid"]) for _, e in self.objects()]
        self.assertEqual(len(ids), len(set(ids)), "data ids are unique")
        for where, entry in self.objects():
            with self.subTest(where=where, dataid=entry["dataid"]):
                row = self.rules.row(entry["itemid"], "Building")
                self.assertIsNotNone(row)
                self.assertLessEqual(row.int("unlock_level", 1), self.level)
                self.assertGreaterEqual(row.int("in_store", 0), 0, "not a retired row")
                kind = row.get("type")
                if kind == "farmland" and int(entry.get("plant_id", 0)) > 0:
                    seed = self.rules.row(entry["plant_id"], "Item")
                    self.assertEqual(seed.get("data_type"), "seed")
                    self.assertLessEqual(seed.int("unlock_level", 1), self.level)
                if kind == "workshop" and int(entry["itemid"]) not in (MINE, train.TRAIN_ID):
                    work = parse_work(entry["work_info"])
                    products = {int(v) for v in row.get("input_id").split(",")}
                    self.assertEqual(len(work), int(entry["grids"]) + 1, "a full queue")
                    self.assertTrue(all(p in products for p, _ in work))
                if kind == "pasture":
                    animals = entry["feed_info"].split(",")
                    self.assertEqual(len(animals), row.int("input_max"))
                    self.assertTrue(all(a.split(":")[0] == row.get("input_id") for a in animals))
                if kind == "pethouse":
                    taken = [entry[k] for k in ("pet1", "pet2", "pet3") if entry.get(k)]
                    self.assertTrue(taken)
                    accepted = row.get("input_id").split(",")
                    self.assertTrue(all(p.split(":")[0] in accepted for p in taken))

    def test_no_object_stands_on_another_and_each_where_the_rules_allow(self):
        fixed = {MINE: (MINE_X, MINE_Y), train.TRAIN_ID: train.TRAIN_SPOT,
                 WELL: (WELL_X, WELL_Y), zoo.HOUSE: (zoo.HOUSE_X, zoo.HOUSE_Y)}
        for arch in placement.ARCHES:
            fixed[arch] = placement.iso_pos(self.rules.row(arch, "Building"))
        # The cells the fixed buildings, obstacles and event trees of every
        # farm take (what the server's placement check sees beside the
        # farm's own objects), then each object's.
        cells = {}
        for x, y, w, h, what in placement.occupancy(self.player_now, self.rules):
            if isinstance(what, str):
                for cell in ((i, j) for i in range(x, x + w) for j in range(y, y + h)):
                    cells.setdefault(cell, what)
        for where, entry in self.objects():
            item, x, y = int(entry["itemid"]), int(entry["iso_x"]), int(entry["iso_y"])
            w, h = placement.footprint(item, entry.get("direction"), self.rules)
            with self.subTest(where=where, dataid=entry["dataid"]):
                if item in fixed:
                    # Where the game stands it on every farm (an arch may
                    # touch a pond there: both are the configuration's).
                    self.assertEqual((x, y), tuple(fixed[item]))
                    continue
                self.assertTrue(placement.place_allowed(item, x, y, w, h), "off the land")
                for cell in ((i, j) for i in range(x, x + w) for j in range(y, y + h)):
                    self.assertFalse(cell in cells, "%s is on %s" % (cell, cells.get(cell)))
                    cells[cell] = entry["dataid"]
        # The server's own check of moving a few of them to where they stand.
        for entry in self.loadgame["buildings"][::97]:
            w, h = placement.footprint(entry["itemid"], "0", self.rules)
            if int(entry["itemid"]) not in fixed:
                placement.check_spot(self.player_now, self.rules, int(entry["itemid"]),
                                     int(entry["iso_x"]), int(entry["iso_y"]), w, h, skip=entry)

    def test_two_hundred_walkers_a_full_animal_house_and_a_hundred_friends(self):
        house = self.loadgame["zoos"][0]
        in_house = len(house["feed_info"].split(","))
        self.assertEqual(in_house, zoo.MOST_ANIMALS)
        self.assertEqual(zoo.room_left(house), 0, "the house is full")
        pasture = sum(len(p["feed_info"].split(",")) for p in self.loadgame["pasture"])
        pets = sum(1 for b in self.loadgame["buildings"] for k in ("pet1", "pet2", "pet3")
                   if b.get(k))
        self.assertEqual(in_house + pasture + pets, 200)
        reply = self.run_cmd("GetFriendList", [])
        self.assertEqual(len(reply["data"]["gamefriendlist"]), 100)
        # The neighbours farm on small farms, not on copies of this one.
        friend = next(iter(reply["data"]["gamefriendlist"]))
        _, theirs = self.stored(int(friend))
        self.assertLess(len(theirs["buildings"]), 20)

    def test_the_players_commands_work_on_it(self):
        # Harvest a ripe product of a workshop and a ripe plot.
        shop = next(e for e in self.loadgame["buildings"]
                    if self.rules.row(e["itemid"], "Building").get("type") == "workshop"
                    and int(e["itemid"]) not in (MINE, train.TRAIN_ID))
        product, _ = parse_work(shop["work_info"])[0]
        reply = self.run_cmd("building/WorkshopHarvest", [
            ("itemtype", "workshop"), ("dataid", int(shop["dataid"])), ("itemid", product),
            ("itemindex", 0)])
        self.assertEqual(reply["status"], 1, reply)
        ripe = next(e for e in self.loadgame["buildings"]
                    if e["itemid"] == "220001" and int(e.get("plant_id", 0)) > 0
                    and int(e["plant_time"]) + self.rules.grow_seconds(e["plant_id"])
                    <= self.server.clock.now() - 100)
        reply = self.run_cmd("building/FarmlandHarvest", [
            ("itemtype", "farmland"), ("dataid", int(ripe["dataid"])), ("state", 1)])
        self.assertEqual(reply["status"], 1, reply)


if __name__ == "__main__":
    unittest.main()
