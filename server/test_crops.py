"""Crop plots against a real server: planting, growth on the game clock,
harvest, friends' takes and the speed-up."""

import json
import os
import sqlite3
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import farmserver as fs  # noqa: E402
from farmsrv.commands import crops  # noqa: E402
from test_farmserver import NOW, PlayerCase, SALT  # noqa: E402

CARROT = 320001      # grows 60 s, 4 in the seed package, speed_cash 1, output_exp 2
WHEAT = 100003       # grows 120 s
EMPTY, RIPE, GROWING = 1, 2, 3   # the seed farm's plots (ripe and growing: wheat, taken once)


class CropCase(PlayerCase):
    control = True

    def plot(self, dataid, gameuid=None):
        _, loadgame = self.stored(gameuid)
        return next(b for b in loadgame["buildings"] if b["dataid"] == str(dataid))

    def count(self, item_id, gameuid=None):
        _, loadgame = self.stored(gameuid)
        for item in loadgame["package"]["item"]:
            if item["id"] == str(item_id):
                return int(item["count"])
        return 0

    def plant(self, dataid=EMPTY, seed=CARROT):
        return self.run_cmd("building/FarmlandPlant", [
            ("itemid", seed), ("userCash", 0), ("itemtype", "farmland"), ("dataid", dataid)])

    def harvest(self, dataid, seen_state=0):
        return self.run_cmd("building/FarmlandHarvest", [
            ("packageStr", ""), ("itemtype", "farmland"), ("dataid", dataid),
            ("state", seen_state)])

    def set_level(self, level, gameuid=None):
        db = sqlite3.connect(os.path.join(self.dir.name, fs.DB_FILE_NAME))
        login = json.loads(db.execute("SELECT login FROM players WHERE gameuid = ?",
                                      (int(gameuid or self.me["gameuid"]),)).fetchone()[0])
        login["level"] = str(level)
        db.execute("UPDATE players SET login = ? WHERE gameuid = ?",
                   (json.dumps(login), int(gameuid or self.me["gameuid"])))
        db.commit()
        db.close()


class PlantTest(CropCase):
    def test_plants_a_seed_from_the_package_on_the_game_clock(self):
        item = self.plant()
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.count(CARROT), 3)
        plot = self.plot(EMPTY)
        self.assertEqual(plot["plant_id"], str(CARROT))
        self.assertEqual(plot["plant_time"], item["data"]["plant_time"])
        self.assertEqual(plot["state"], "0")

    def test_refusals_change_nothing(self):
        cases = [
            ("planted plot", dict(dataid=RIPE), crops.CODE_NOT_EMPTY),
            ("no such plot", dict(dataid=99), crops.CODE_NO_PLOT),
            ("not a seed", dict(seed=340003), crops.CODE_NOT_SEED),
        ]
        for name, kw, code in cases:
            with self.subTest(name):
                item = self.plant(**kw)
                self.assertEqual((item["status"], item.get("errorCode")), (0, code), item)
        self.assertEqual(self.count(CARROT), 4)
        self.assertEqual(self.plot(EMPTY)["plant_id"], "0")

    def test_the_last_seed_plants_once(self):
        for _ in range(4):
            self.assertEqual(self.plant()["status"], 1)
            self.assertEqual(self.harvest_after_growth(EMPTY)["status"], 1)
        self.assertEqual(self.count(CARROT), 8)
        # the harvests refilled the package; empty it to see the refusal
        db = sqlite3.connect(os.path.join(self.dir.name, fs.DB_FILE_NAME))
        _, loadgame = self.stored()
        for item in loadgame["package"]["item"]:
            if item["id"] == str(CARROT):
                item["count"] = "0"
        db.execute("UPDATE players SET loadgame = ? WHERE gameuid = ?",
                   (json.dumps(loadgame), int(self.me["gameuid"])))
        db.commit()
        db.close()
        item = self.plant()
        self.assertEqual(item.get("errorCode"), crops.CODE_NO_SEED, item)

    def harvest_after_growth(self, dataid):
        self.advance(60)
        return self.harvest(dataid)

    def test_a_replayed_body_plants_once(self):
        body = fs.build_envelope(SALT, [("building/FarmlandPlant", [
            ("itemid", CARROT), ("userCash", 0), ("itemtype", "farmland"), ("dataid", EMPTY)])],
            gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]), now=NOW + 1)
        first = self.post(body)
        second = self.post(body)
        self.assertEqual(first, second)
        self.assertEqual(self.count(CARROT), 3)


class HarvestTest(CropCase):
    def test_ripe_on_the_game_clock_and_persisted(self):
        self.assertEqual(self.plant()["status"], 1)
        early = self.harvest(EMPTY)
        self.assertEqual(early.get("errorCode"), crops.CODE_NOT_RIPE, early)
        # (the server's clock also runs in real time: a margin for a slow machine)
        self.advance(55)
        self.assertEqual(self.harvest(EMPTY).get("errorCode"), crops.CODE_NOT_RIPE)
        # hours later, after a restart of the game: ripe
        self.advance(3 * 3600)
        self.me, _ = self.login(now=self.now + 1)
        self.now += 1
        item = self.harvest(EMPTY)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(item["data"]["num"], "2")
        self.assertEqual(item["data"]["beTheif"], 0)
        self.assertEqual(self.count(CARROT), 3 + 2)
        login, _ = self.stored()
        self.assertEqual(login["exp"], str(45 + 2))
        self.assertEqual(self.plot(EMPTY)["plant_id"], "0")
        # an emptied plot harvests nothing
        self.assertEqual(self.harvest(EMPTY).get("errorCode"), crops.CODE_NOT_RIPE)

    def test_a_crop_friends_took_from_yields_less(self):
        # the seed farm's ripe wheat was taken from once, and the screen knew
        item = self.harvest(RIPE, seen_state=1)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(item["data"]["num"], "1")
        self.assertEqual(item["data"]["beTheif"], 0)
        self.assertEqual(self.count(WHEAT), 10 + 1)

    def test_a_take_the_screen_did_not_see_is_reported(self):
        item = self.harvest(RIPE, seen_state=0)
        self.assertEqual(item["data"]["beTheif"], 1)
        self.assertEqual(self.count(WHEAT), 10 + 1)
        login, _ = self.stored()
        wheat_exp = 2 * int(fs_rules().row(WHEAT).get("output_exp"))
        self.assertEqual(login["exp"], str(45 + wheat_exp))

    def test_storage_limit(self):
        login, loadgame = self.stored()
        crops_now = sum(int(i["count"]) for i in loadgame["package"]["item"]
                        if fs_rules().row(i["id"]).get("type") == "crop")
        for most, ok in ((crops_now, False), (crops_now + 1, True)):
            with self.subTest(seed_max=most):
                self.set_seed_max(most)
                item = self.harvest(RIPE, seen_state=1)
                if ok:
                    self.assertEqual(item["status"], 1, item)
                else:
                    self.assertEqual(item.get("errorCode"), crops.CODE_STORAGE_FULL, item)

    def set_seed_max(self, most):
        db = sqlite3.connect(os.path.join(self.dir.name, fs.DB_FILE_NAME))
        login = json.loads(db.execute("SELECT login FROM players WHERE gameuid = ?",
                                      (int(self.me["gameuid"]),)).fetchone()[0])
        login["seed_max"] = str(most)
        db.execute("UPDATE players SET login = ? WHERE gameuid = ?",
                   (json.dumps(login), int(self.me["gameuid"])))
        db.commit()
        db.close()


class FriendTakeTest(CropCase):
    def setUp(self):
        super().setUp()
        self.friend, _ = self.login(uid="dev:friend", now=self.now + 1)
        self.now += 1
        # the friend's own carrot, ripe
        self.assertEqual(self.plant(who=self.friend)["status"], 1)
        self.advance(60)

    def plant(self, dataid=EMPTY, seed=CARROT, who=None):
        return self.run_cmd("building/FarmlandPlant", [
            ("itemid", seed), ("userCash", 0), ("itemtype", "farmland"), ("dataid", dataid)],
            who=who)

    def take(self, dataid=EMPTY, seed=CARROT, friend=None):
        return self.run_cmd("building/FarmlandFriendHarvest", [
            ("packageStr", ""), ("itemid", seed), ("itemtype", "farmland"), ("itemindex", 1),
            ("dataid", dataid), ("friendGameUid", int((friend or self.friend)["gameuid"]))])

    def test_a_take_costs_energy_and_is_allowed_once(self):
        self.set_level(5)
        item = self.take()
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.count(CARROT), 4 + 1)
        login, _ = self.stored()
        self.assertEqual(login["visit_energy"], "19")
        self.assertEqual(self.plot(EMPTY, self.friend["gameuid"])["state"], "1")
        again = self.take()
        self.assertEqual(again.get("errorCode"), crops.CODE_TAKEN, again)
        # the owner's harvest then yields 1 and, seen with state 1, no report
        own = self.run_cmd("building/FarmlandHarvest", [
            ("itemtype", "farmland"), ("dataid", EMPTY), ("state", 1)], who=self.friend)
        self.assertEqual(own["data"]["num"], "1")
        self.assertEqual(own["data"]["beTheif"], 0)

    def test_refusals(self):
        self.set_level(4)
        self.assertEqual(self.take().get("errorCode"), crops.CODE_LOCKED)
        self.set_level(5)
        self.assertEqual(self.take(friend=self.me).get("errorCode"), crops.CODE_NO_FRIEND)
        self.assertEqual(self.take(dataid=99).get("errorCode"), crops.CODE_NO_PLOT)
        self.assertEqual(self.take(seed=WHEAT).get("errorCode"), crops.CODE_NOT_RIPE)
        self.assertEqual(self.take(dataid=RIPE, seed=WHEAT).get("errorCode"), crops.CODE_TAKEN)
        # growing
        self.assertEqual(self.run_cmd("building/FarmlandHarvest", [
            ("itemtype", "farmland"), ("dataid", EMPTY), ("state", 0)],
            who=self.friend)["status"], 1)
        self.assertEqual(self.plant(who=self.friend)["status"], 1)
        self.assertEqual(self.take().get("errorCode"), crops.CODE_NOT_RIPE)
        login, _ = self.stored()
        self.assertEqual(login["visit_energy"], "20")


class SpeedUpTest(CropCase):
    def speed_up(self, cash, dataid=EMPTY):
        return self.run_cmd("building/FarmlandSpeedUp", [
            ("itemtype", "farmland"), ("speed_cash", cash), ("dataid", dataid)])

    def test_pays_the_price_of_the_time_left_and_ripens(self):
        self.assertEqual(self.plant(seed=WHEAT)["status"], 1)  # 120 s, speed_cash 1
        item = self.speed_up(1)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(item["data"]["speed_cash"], "1")
        login, _ = self.stored()
        self.assertEqual(login["points"], "24")
        self.assertEqual(self.harvest(EMPTY)["status"], 1)

    def test_a_crop_ripe_meanwhile_is_not_charged(self):
        self.assertEqual(self.plant()["status"], 1)
        self.advance(61)
        item = self.speed_up(1)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(item["data"]["speed_cash"], "0")
        login, _ = self.stored()
        self.assertEqual(login["points"], "25")

    def test_refusals(self):
        self.assertEqual(self.plant(seed=WHEAT)["status"], 1)
        self.assertEqual(self.speed_up(0).get("errorCode"), crops.CODE_PRICE)
        self.assertEqual(self.speed_up(1, dataid=99).get("errorCode"), crops.CODE_NO_PLOT)
        login, _ = self.stored()
        self.assertEqual(login["points"], "25")
        self.assertNotEqual(self.harvest(EMPTY)["status"], 1)


def fs_rules():
    from farmsrv import rules
    return rules.load()


if __name__ == "__main__":
    unittest.main()
