"""Fruit trees, pastures and event mushroom trees against a real server:
placed with the control endpoint, then picked, stolen, fed, harvested, sped
up, revived, felled and cut through the game's commands on a moved clock."""

import http.client
import json
import os
import sqlite3
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import farmserver as fs  # noqa: E402
from farmsrv.commands import pastures, trees  # noqa: E402
from test_farmserver import NOW, PlayerCase  # noqa: E402

APPLE = 270001       # cycle 3600 s, output 100101, output_exp 4, speed_cash 2, destroy 100010
CLEARING_TOOL = 100010
COW_PASTURE = 250001  # houses cows (10001): 1800 s, food 340002, product 330001
COW = 10001
FOOD = 340002
MILK = 330001
MUSHROOM = 610001    # placement dataid 501, item 100010, output 100036, "exp:3"


class FarmCase(PlayerCase):
    control = True

    def place(self, where, entry, who=None):
        who = who or self.me
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        try:
            conn.request("POST", "/control/place", body=json.dumps(
                {"gameuid": int(who["gameuid"]), "list": where, "entry": entry}),
                headers={"Content-Type": "application/json"})
            resp = conn.getresponse()
            body = json.loads(resp.read())
        finally:
            conn.close()
        self.assertEqual(resp.status, 200, body)
        return int(body["dataid"])

    def stored(self, who=None):
        who = who or self.me
        db = sqlite3.connect(os.path.join(self.dir.name, fs.DB_FILE_NAME))
        row = db.execute("SELECT login, loadgame FROM players WHERE gameuid = ?",
                         (int(who["gameuid"]),)).fetchone()
        db.close()
        return json.loads(row[0]), json.loads(row[1])

    def update(self, change, who=None):
        who = who or self.me
        login, loadgame = self.stored(who)
        change(login, loadgame)
        db = sqlite3.connect(os.path.join(self.dir.name, fs.DB_FILE_NAME))
        db.execute("UPDATE players SET login = ?, loadgame = ? WHERE gameuid = ?",
                   (json.dumps(login), json.dumps(loadgame), int(who["gameuid"])))
        db.commit()
        db.close()

    def count(self, item_id, who=None):
        _, loadgame = self.stored(who)
        for item in loadgame["package"]["item"]:
            if item["id"] == str(item_id):
                return int(item["count"])
        return 0

    def give(self, item_id, count, who=None):
        def change(login, loadgame):
            loadgame["package"]["item"].append({"id": str(item_id), "count": str(count)})
        self.update(change, who)

    def entry(self, where, dataid, who=None):
        _, loadgame = self.stored(who)
        return next((e for e in loadgame.get(where, []) if e["dataid"] == str(dataid)), None)

    def friend(self, level=6):
        friend, _ = self.login(uid="dev:friend", now=self.now + 1)
        self.update(lambda login, _: login.__setitem__("level", str(level)), friend)
        return friend


class TreeTest(FarmCase):
    def tree(self, harvest_cnt=0, planted_ago=4000, helped_state=0, who=None):
        return self.place("buildings", {
            "itemid": APPLE, "iso_x": 30, "iso_y": 30, "plant_time": "now-%d" % planted_ago,
            "harvest_cnt": harvest_cnt, "harvest_state": "", "helped_state": helped_state,
            "state": 0}, who)

    def pick(self, dataid, slot, who=None):
        return self.run_cmd("building/FruitHarvest", [
            ("packageStr", ""), ("itemtype", "fruit"), ("dataid", dataid), ("itemindex", slot)],
            who)

    def test_picking_every_fruit_of_a_cycle_starts_the_next(self):
        tree = self.tree()
        first = self.pick(tree, 0)
        self.assertEqual(first["status"], 1, first)
        self.assertEqual(first["data"]["beThief"], "0")
        self.assertEqual(self.count(100101), 1)
        self.assertEqual(self.pick(tree, 0)["status"], 0)  # picked already
        self.assertEqual(self.pick(tree, 2)["status"], 0)  # a sapling bears two
        last = self.pick(tree, 1)
        self.assertEqual(last["status"], 1, last)
        stored = self.entry("buildings", tree)
        self.assertEqual(stored["harvest_cnt"], "2")
        self.assertEqual(stored["harvest_state"], "")
        self.assertEqual(int(stored["plant_time"]), self.server.clock.now())
        # The next cycle grows on the clock.
        self.assertEqual(self.pick(tree, 0)["status"], 0)
        self.advance(3601)
        self.assertEqual(self.pick(tree, 0)["status"], 1)

    def test_unripe_full_storage_and_foreign_trees_are_refused(self):
        young = self.tree(planted_ago=100)
        self.assertEqual(self.pick(young, 0)["errorCode"], trees.CODE_NOT_RIPE)
        ripe = self.tree()
        self.update(lambda login, _: login.__setitem__("seed_max", "0"))
        self.assertEqual(self.pick(ripe, 0)["errorCode"], trees.CODE_STORAGE_FULL)
        self.assertEqual(self.pick(1, 0)["errorCode"], trees.CODE_NO_TREE)  # a crop plot, not a tree
        self.assertEqual(self.count(100101), 0)

    def test_a_friend_steals_once_and_the_owner_learns_of_it(self):
        tree = self.tree()
        friend = self.friend()
        steal = [("packageStr", ""), ("itemtype", "fruit"), ("dataid", tree), ("itemindex", 1),
                 ("friendGameUid", int(self.me["gameuid"]))]
        item = self.run_cmd("building/FruitFriendHarvest", steal, friend)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.count(100101, friend), 1)
        self.assertEqual(int(self.stored(friend)[0]["visit_energy"]), 19)
        again = list(steal)
        again[3] = ("itemindex", 0)
        self.assertEqual(self.run_cmd("building/FruitFriendHarvest", again, friend)["errorCode"],
                         trees.CODE_TAKEN)
        # The owner's screen still shows the stolen fruit: picking it tells so.
        owner = self.pick(tree, 1)
        self.assertEqual(owner["data"]["beThief"], "1")
        self.assertEqual(self.count(100101), 0)
        # A player below level 5 steals nothing.
        self.update(lambda login, _: login.__setitem__("level", "3"), friend)
        other = self.tree()
        steal[2] = ("dataid", other)
        self.assertEqual(self.run_cmd("building/FruitFriendHarvest", steal, friend)["errorCode"],
                         trees.CODE_LOCKED)

    def test_speed_up_charges_the_clock_price_once(self):
        tree = self.tree(planted_ago=1800)  # half of 3600 s left: 1 cash of 2
        speed = [("speed_cash", 0), ("itemtype", "fruit"), ("dataid", tree)]
        self.assertEqual(self.run_cmd("building/FruitSpeedUp", speed)["errorCode"], trees.CODE_PRICE)
        speed[0] = ("speed_cash", 1)
        item = self.run_cmd("building/FruitSpeedUp", speed)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.stored()[0]["points"], "24")
        self.assertEqual(self.pick(tree, 0)["status"], 1)
        # A ripe tree costs nothing.
        self.assertEqual(self.run_cmd("building/FruitSpeedUp", speed)["data"]["speed_cash"], "0")
        self.assertEqual(self.stored()[0]["points"], "24")

    def test_withering_revival_and_acceptance(self):
        tree = self.tree(harvest_cnt=9)  # stage 4: withered until revived
        self.assertEqual(self.pick(tree, 0)["errorCode"], trees.CODE_NOT_RIPE)
        params = [("itemtype", "fruit"), ("dataid", tree)]
        self.assertEqual(self.run_cmd("building/FruitAcceptRevive", params)["errorCode"], trees.CODE_HELP_STATE)
        self.assertEqual(self.run_cmd("building/FruitReqRevive", params)["status"], 1)
        self.assertEqual(self.run_cmd("building/FruitReqRevive", params)["errorCode"], trees.CODE_HELP_STATE)
        friend = self.friend()
        revive = [("frienduid", int(self.me["gameuid"]))] + params
        item = self.run_cmd("building/FruitRevive", revive, friend)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.stored(friend)[0]["charmValue"], "1")
        self.assertEqual(self.run_cmd("building/FruitRevive", revive, friend)["errorCode"], trees.CODE_HELP_STATE)
        stored = self.entry("buildings", tree)
        self.assertEqual((stored["helped_state"], stored["helped_uid"]),
                         ("2", str(friend["gameuid"])))
        self.assertEqual(self.run_cmd("building/FruitAcceptRevive", params)["status"], 1)
        self.advance(3601)
        # Stage 4 bears four more fruit.
        for slot in range(4):
            self.assertEqual(self.pick(tree, slot)["status"], 1, slot)
        self.assertEqual(self.entry("buildings", tree)["harvest_cnt"], "13")

    def test_felling_takes_the_destroy_item_or_its_price(self):
        alive = self.tree()
        tree = self.tree(harvest_cnt=13)
        fell = [("itemtype", "fruit"), ("dataid", tree), ("useCash", 0)]
        self.assertEqual(self.run_cmd("building/FruitDestroy", fell)["errorCode"], trees.CODE_NO_ITEM)
        self.give(CLEARING_TOOL, 1)
        self.assertEqual(self.run_cmd("building/FruitDestroy",
                                      [("itemtype", "fruit"), ("dataid", alive),
                                       ("useCash", 0)])["errorCode"], trees.CODE_NOT_WITHERED)
        item = self.run_cmd("building/FruitDestroy", fell)
        self.assertEqual(item["status"], 1, item)
        self.assertIsNone(self.entry("buildings", tree))
        self.assertEqual(self.count(CLEARING_TOOL), 0)


class PastureTest(FarmCase):
    def setUp(self):
        super().setUp()
        self.update(lambda login, _: login.__setitem__("level", "10"))

    def ago(self, seconds):
        return self.server.clock.now() - seconds

    def pasture(self, feed_info="", who=None):
        return self.place("pasture", {"itemid": COW_PASTURE, "iso_x": 40, "iso_y": 40,
                                      "feed_info": feed_info}, who)

    def animal(self, name, pasture, index, who=None, **extra):
        params = [("packageStr", ""), ("itemid", COW), ("itemindex", index),
                  ("dataid", pasture), ("itemtype", "pasture")]
        params += list(extra.items())
        return self.run_cmd(name, params, who)

    def test_adding_animals_charges_coins_up_to_the_capacity(self):
        pasture = self.pasture("10001:0,10001:0,10001:0,10001:0,10001:0")
        add = [("itemid", str(COW)), ("upgradestr", ""), ("itemtype", "pasture"),
               ("dataid", pasture), ("s_coin", 800)]
        item = self.run_cmd("building/PastureAdd", add)
        self.assertEqual(item["status"], 1, item)
        # Five cows owned at level 10: the third step of the price table, 800.
        self.assertEqual(self.stored()[0]["coin"], "400")
        self.assertEqual(self.entry("pasture", pasture)["feed_info"].count(","), 5)
        self.assertEqual(self.run_cmd("building/PastureAdd", add)["errorCode"], pastures.CODE_FULL)
        other = self.pasture()
        wrong = [("itemid", "10002")] + add[1:3] + [("dataid", other), ("s_coin", 150)]
        self.assertEqual(self.run_cmd("building/PastureAdd", wrong)["errorCode"], pastures.CODE_WRONG_KIND)

    def test_feed_produce_and_harvest_on_the_clock(self):
        pasture = self.pasture("10001:0,10001:0")
        self.assertEqual(self.animal("building/PastureFeed", pasture, 0, userCash=0)["errorCode"],
                         pastures.CODE_NO_FOOD)
        self.give(FOOD, 1)
        fed = self.animal("building/PastureFeed", pasture, 0, userCash=0)
        self.assertEqual(fed["status"], 1, fed)
        self.assertEqual(self.count(FOOD), 0)
        self.assertEqual(self.animal("building/PastureFeed", pasture, 0, userCash=0)["errorCode"],
                         pastures.CODE_NOT_HUNGRY)
        self.assertEqual(self.animal("building/PastureHarvest", pasture, 0,
                                     state=1, newbieCdTime=20)["errorCode"], pastures.CODE_NOT_READY)
        self.advance(1801)
        item = self.animal("building/PastureHarvest", pasture, 0, state=1)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(item["data"]["beTheif"], "0")
        self.assertEqual(self.count(MILK), 1)
        self.assertTrue(self.entry("pasture", pasture)["feed_info"].startswith("10001:0,"))
        # The hungry second animal has nothing to give.
        self.assertEqual(self.animal("building/PastureHarvest", pasture, 1, state=1)["errorCode"],
                         pastures.CODE_NOT_READY)
        self.assertEqual(self.animal("building/PastureHarvest", pasture, 5, state=1)["errorCode"],
                         pastures.CODE_NO_ANIMAL)

    def test_a_full_material_storage_blocks_the_harvest(self):
        pasture = self.pasture("10001:%d" % self.ago(4000))
        self.update(lambda login, _: login.__setitem__("material_max", "0"))
        self.assertEqual(self.animal("building/PastureHarvest", pasture, 0, state=1)["errorCode"],
                         pastures.CODE_STORAGE_FULL)

    def test_a_friend_steals_once_and_the_owner_gets_nothing(self):
        pasture = self.pasture("10001:%d" % self.ago(4000))
        friend = self.friend()
        steal = {"friendGameUid": int(self.me["gameuid"])}
        self.assertEqual(self.animal("building/PastureFriendHarvest", pasture, 0, friend,
                                     **steal)["status"], 1)
        self.assertEqual(self.count(MILK, friend), 1)
        self.assertEqual(self.animal("building/PastureFriendHarvest", pasture, 0, friend,
                                     **steal)["errorCode"], pastures.CODE_TAKEN)
        owner = self.animal("building/PastureHarvest", pasture, 0, state=1)
        self.assertEqual(owner["data"]["beTheif"], "1")
        self.assertEqual(self.count(MILK), 0)

    def test_speed_up_price_follows_the_clock(self):
        pasture = self.pasture("10001:%d" % self.ago(900))  # half of 1800 s left: 1.5 of 3 -> 2
        params = dict(speed_cash=1, cashCost=1)
        speed = [("speed_cash", 1), ("cashCost", 1), ("itemid", str(COW)), ("itemindex", 0),
                 ("dataid", pasture), ("itemtype", "pasture")]
        self.assertEqual(self.run_cmd("building/PastureSpeedUp", speed)["errorCode"], pastures.CODE_PRICE)
        speed[0] = ("speed_cash", 2)
        self.assertEqual(self.run_cmd("building/PastureSpeedUp", speed)["status"], 1)
        self.assertEqual(self.stored()[0]["points"], "23")
        self.assertEqual(self.animal("building/PastureHarvest", pasture, 0, state=1)["status"], 1)
        del params

    def test_the_guide_time_is_the_servers_not_the_screens(self):
        # The tutorial's chicks (10002) live in the tutorial's chicken coop.
        coop = self.place("pasture", {"itemid": 220007, "iso_x": 50, "iso_y": 40,
                                      "feed_info": "10002:%d" % self.ago(30)})
        cows = self.pasture("10001:%d" % self.ago(30))

        def harvest(pasture, item, **extra):
            params = [("packageStr", ""), ("itemid", item), ("itemindex", 0), ("dataid", pasture),
                      ("itemtype", "pasture"), ("state", 1)] + list(extra.items())
            return self.run_cmd("building/PastureHarvest", params)
        # Outside the guide 30 s of 600 are not enough, whatever the screen says.
        self.assertEqual(harvest(coop, 10002, newbieCdTime=20)["errorCode"], pastures.CODE_NOT_READY)
        self.update(lambda _, loadgame: loadgame.__setitem__("useGuide1", "1"))
        # The guide's 20 s are the chick's alone: a cow still takes its 1800 s.
        self.assertEqual(harvest(cows, COW)["errorCode"], pastures.CODE_NOT_READY)
        self.assertEqual(harvest(coop, 10002)["status"], 1)


class MushroomTest(FarmCase):
    def setUp(self):
        super().setUp()
        self.update(lambda login, _: login.__setitem__("level", "6"))

    def tree(self, helped_state=0, who=None):
        return self.place("activityGarbages", {"dataid": 501, "helped_state": helped_state,
                                               "helped_gameuid": 0}, who)

    def cmd(self, action, who=None, **extra):
        return self.run_cmd("MushroomCmd", [("action", action)] + list(extra.items()) +
                            [("dataid", 501)], who)

    def test_the_owner_cuts_alone_for_three_products(self):
        self.tree()
        self.assertEqual(self.cmd("cutTree", useCash=0)["errorCode"], 9603)
        self.give(CLEARING_TOOL, 1)
        exp = int(self.stored()[0]["exp"])
        item = self.cmd("cutTree", useCash=0)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.count(100036), 3)
        self.assertEqual(int(self.stored()[0]["exp"]), exp + 3)
        self.assertIsNone(self.entry("activityGarbages", 501))
        self.assertEqual(self.cmd("cutTree", useCash=0)["errorCode"], 9601)

    def test_help_asked_a_friend_cuts_and_the_owner_collects(self):
        self.tree()
        self.assertEqual(self.cmd("clearTree")["errorCode"], 9602)
        friend = self.friend()
        self.give(CLEARING_TOOL, 1, friend)
        cut = {"fgameuid": int(self.me["gameuid"]), "useCash": 0}
        self.assertEqual(self.cmd("cutTree", friend, **cut)["errorCode"], 9602)  # not asked
        self.assertEqual(self.cmd("askForHelp")["status"], 1)
        self.assertEqual(self.cmd("askForHelp")["errorCode"], 9602)
        item = self.cmd("cutTree", friend, **cut)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.count(100036, friend), 1)
        self.assertEqual(self.stored(friend)[0]["charmValue"], "2")
        self.assertEqual(self.entry("activityGarbages", 501)["helped_gameuid"],
                         str(friend["gameuid"]))
        # Cut by the friend: the owner may not cut it too, only collect.
        self.give(CLEARING_TOOL, 1)
        self.assertEqual(self.cmd("cutTree", useCash=0)["errorCode"], 9602)
        self.assertEqual(self.cmd("clearTree")["status"], 1)
        self.assertEqual(self.count(100036), 2)
        self.assertIsNone(self.entry("activityGarbages", 501))

    def test_the_farmers_farm_and_low_levels_are_refused(self):
        self.tree()
        self.assertEqual(self.cmd("cutTree", fgameuid=3006, useCash=0)["errorCode"], 9605)
        self.update(lambda login, _: login.__setitem__("level", "4"))
        self.assertEqual(self.cmd("askForHelp")["errorCode"], 9606)


class PlaceTest(FarmCase):
    def test_place_needs_a_known_list_and_player(self):
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        for body in ({"gameuid": int(self.me["gameuid"]), "list": "package", "entry": {}},
                     {"gameuid": 999999, "list": "pasture", "entry": {}}):
            conn.request("POST", "/control/place", body=json.dumps(body),
                         headers={"Content-Type": "application/json"})
            resp = conn.getresponse()
            resp.read()
            self.assertEqual(resp.status, 400, body)
        conn.close()
        first = self.place("pasture", {"itemid": COW_PASTURE})
        second = self.place("buildings", {"itemid": APPLE})
        self.assertEqual(second, first + 1)

    def test_a_placed_animal_house_is_the_farms_with_its_animals(self):
        # A farm below the house's level gets it with ready animals: the
        # zoo tests start from there.
        dataid = self.place("zoos", {"itemid": 220051, "iso_x": 13, "iso_y": 81, "level": 1,
                                     "feed_info": "10020:2:1:0:0:1:0", "children": "",
                                     "get_twin": 0, "friend": ""})
        self.update(lambda login, _: login.__setitem__("level", "20"))
        item = self.run_cmd("LoadGame", [])
        zoos = item["data"]["zoos"]
        self.assertEqual([(z["dataid"], z["feed_info"]) for z in zoos],
                         [(str(dataid), "10020:2:1:0:0:1:0")])


if __name__ == "__main__":
    unittest.main()
