"""The guard dog against a real server: guard time bought with cash in the
packages the load-game answer lists, kept on the game clock, and visitors'
takes refused while it runs. Each allowed path, each refusal, and a replayed
body applied once."""

import json
import os
import sys
import unittest
import urllib.error
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import farmserver as fs  # noqa: E402
from farmsrv.commands import guard  # noqa: E402
from test_farmserver import SALT  # noqa: E402
from test_trees import APPLE, COW, COW_PASTURE, FarmCase  # noqa: E402

CARROT = 320001      # grows 60 s
EMPTY = 1            # the seed farm's empty plot
SEED_CASH = 25


def buy_params(price, key="AntiStealActivity", action="buyAntiStealTime"):
    params = [("activitykey", key), ("action", action)]
    if price is not None:
        params.append(("activityParams", fs.JsonObject([("buyshift", str(price))])))
    return params


class GuardCase(FarmCase):
    def buy(self, price, who=None, **kw):
        return self.run_cmd("other/ActivityBase", buy_params(price, **kw), who)

    def points(self, who=None):
        return int(self.stored(who)[0]["points"])

    def own_record(self, who=None):
        """The guard record of the load-game answer."""
        item = self.run_cmd("LoadGame", [], who)
        self.assertEqual(item["status"], 1, item)
        return item["data"]["friendAntiStealTime"]

    def packages(self):
        """(price, hours) of each package of the load-game answer, in its order."""
        config = self.own_record()["antiStealConfig"]
        return [tuple(int(part) for part in entry["time"].split(":")) for entry in config.values()]


class ConfigurationTest(GuardCase):
    def test_the_answer_lists_four_paid_packages_with_distinct_prices(self):
        packages = self.packages()
        self.assertEqual(len(packages), 4)
        prices = [price for price, _ in packages]
        self.assertEqual(len(set(prices)), 4)  # the price names the package
        self.assertTrue(all(price >= 1 and hours >= 1 for price, hours in packages))
        record = self.own_record()
        self.assertEqual((record["int_a"], record["antiStealEnable"]), ("0", "1"))


class PurchaseTest(GuardCase):
    def test_each_package_charges_its_price_and_guards_its_hours(self):
        for price, hours in self.packages():
            with self.subTest(price=price):
                self.update(lambda login, loadgame: (login.__setitem__("points", "100"),
                                                     loadgame.__setitem__(guard.RECORD, "0")))
                item = self.buy(price)
                self.assertEqual(item["status"], 1, item)
                now = self.server.clock.now()
                data = item["data"]
                self.assertEqual((data["cost"], data["points"]), (str(price), str(100 - price)))
                self.assertEqual(int(data["int_a"]), now + hours * 3600)
                self.assertEqual(self.points(), 100 - price)
                self.assertEqual(self.own_record()["int_a"], data["int_a"])

    def test_a_purchase_while_the_guard_runs_adds_to_its_end(self):
        price, hours = self.packages()[0]
        first = self.buy(price)["data"]
        self.advance(600)
        second = self.buy(price)
        self.assertEqual(second["status"], 1, second)
        self.assertEqual(int(second["data"]["int_a"]), int(first["int_a"]) + hours * 3600)
        self.assertEqual(self.points(), SEED_CASH - 2 * price)
        # Once it is over, the next starts from the clock again.
        self.advance(2 * hours * 3600)
        third = self.buy(price)["data"]
        self.assertEqual(int(third["int_a"]), self.server.clock.now() + hours * 3600)

    def test_refusals_change_nothing(self):
        affordable = [price for price, _ in self.packages() if price <= SEED_CASH]
        too_dear = [price for price, _ in self.packages() if price > SEED_CASH]
        self.assertTrue(affordable and too_dear)
        cases = [
            ("no package at that price", dict(price=affordable[0] + 1), guard.CODE_NO_PACKAGE),
            ("a free package", dict(price=0), guard.CODE_NO_PACKAGE),
            ("a negative price", dict(price=-5), guard.CODE_NO_PACKAGE),
            ("no parameters", dict(price=None), guard.CODE_NO_PACKAGE),
            ("not enough cash", dict(price=too_dear[0]), guard.CODE_NO_CASH),
            ("the guard key with another action",
             dict(price=affordable[0], action="buyPackage"), guard.CODE_NO_PACKAGE),
        ]
        for what, kw, code in cases:
            with self.subTest(what):
                item = self.buy(**kw)
                self.assertEqual((item["status"], item.get("errorCode")), (0, code), item)
        self.assertEqual(self.points(), SEED_CASH)
        self.assertEqual(self.own_record()["int_a"], "0")

    def test_a_replayed_body_is_paid_once(self):
        price, hours = self.packages()[0]
        body = fs.build_envelope(SALT, [("other/ActivityBase", buy_params(price))],
                                 gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]),
                                 now=self.now + 1)
        first = self.post(body)
        again = self.post(body)
        self.assertEqual(first, again)
        self.assertEqual(self.points(), SEED_CASH - price)


class VisitorTest(GuardCase):
    def setUp(self):
        super().setUp()
        self.friend = self.login(uid="dev:friend", now=self.now + 1)[0]
        self.update(lambda login, _: login.__setitem__("level", "6"), self.friend)
        self.now += 1

    def take_crop(self):
        return self.run_cmd("building/FarmlandFriendHarvest", [
            ("itemid", CARROT), ("itemtype", "farmland"), ("dataid", EMPTY),
            ("friendGameUid", int(self.me["gameuid"]))], self.friend)

    def take_fruit(self, tree):
        return self.run_cmd("building/FruitFriendHarvest", [
            ("itemtype", "fruit"), ("dataid", tree), ("itemindex", 0),
            ("friendGameUid", int(self.me["gameuid"]))], self.friend)

    def take_milk(self, pasture):
        return self.run_cmd("building/PastureFriendHarvest", [
            ("itemid", COW), ("itemindex", 0), ("dataid", pasture), ("itemtype", "pasture"),
            ("friendGameUid", int(self.me["gameuid"]))], self.friend)

    def test_takes_are_refused_while_the_guard_runs(self):
        self.assertEqual(self.run_cmd("building/FarmlandPlant", [
            ("itemid", CARROT), ("userCash", 0), ("itemtype", "farmland"),
            ("dataid", EMPTY)])["status"], 1)
        tree = self.place("buildings", {
            "itemid": APPLE, "iso_x": 30, "iso_y": 30, "plant_time": "now-4000",
            "harvest_cnt": 0, "harvest_state": "", "helped_state": 0, "state": 0})
        pasture = self.place("pasture", {"itemid": COW_PASTURE, "iso_x": 40, "iso_y": 40,
                                          "feed_info": "10001:%d" % (self.server.clock.now() - 4000)})
        self.advance(60)
        price, hours = self.packages()[0]
        self.assertEqual(self.buy(price)["status"], 1)
        takes = (("crop", self.take_crop), ("fruit", lambda: self.take_fruit(tree)),
                 ("milk", lambda: self.take_milk(pasture)))
        for what, take in takes:
            with self.subTest(what):
                item = take()
                self.assertEqual(item.get("errorCode"), guard.CODE_GUARDED, item)
        self.assertEqual(self.stored(self.friend)[0]["visit_energy"], "20")
        # The visit answer tells the visitor how long.
        visit = self.run_cmd("GetFriendInfo", [("fgameuid", int(self.me["gameuid"]))],
                             self.friend)
        record = visit["data"]["friendAntiStealTime"]
        self.assertEqual(record["int_a"], self.own_record()["int_a"])
        self.assertNotIn("antiStealConfig", record)
        # Over: the visitor may take again.
        self.advance(hours * 3600)
        self.assertEqual(self.take_crop()["status"], 1)
        self.assertEqual(self.take_fruit(tree)["status"], 1)
        self.assertEqual(self.take_milk(pasture)["status"], 1)


class HerdingDogTest(GuardCase):
    def control(self, body):
        request = urllib.request.Request(
            "http://127.0.0.1:%d/control/dog" % self.port, data=json.dumps(body).encode("utf-8"),
            headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=10) as response:
                return response.status, json.loads(response.read().decode("utf-8"))
        except urllib.error.HTTPError as e:
            return e.code, json.loads(e.read().decode("utf-8"))

    def test_the_control_request_gives_the_dog_through_the_seven_day_record(self):
        record = self.run_cmd("LoadGame", [])["data"]["LoginSevenDayActivity"]
        self.assertNotEqual(record.get("get"), "7")
        status, reply = self.control({"gameuid": int(self.me["gameuid"])})
        self.assertEqual(status, 200, reply)
        loaded = self.run_cmd("LoadGame", [])["data"]["LoginSevenDayActivity"]
        self.assertEqual(loaded["get"], "7")
        self.assertEqual(loaded["today"], record["today"])  # the rest as it was
        self.assertEqual(self.control({"gameuid": 99999})[0], 400)


if __name__ == "__main__":
    unittest.main()
