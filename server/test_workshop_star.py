"""Workshop stars against a real server: the next star for gears, the
missing gears paid in cash, every workshop of a kind rising together, and
the refusals, each checked against the configuration the game reads."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import farmserver as fs  # noqa: E402
from farmsrv import rules as rules_module  # noqa: E402
from farmsrv.commands import workshops as ws  # noqa: E402
from test_farmserver import NOW, PlayerCase, SALT  # noqa: E402

MILL = 230013      # the seed farm's sugar mill (data id 4), built, lv 1
BAKERY = 230012    # two of them placed below, both built
MINE = 230025      # a workshop without a gear price
DAIRY = 230034     # not on the farm
GEAR = 100041


def bakery(dataid, x, lv="1", level="1"):
    return {"dataid": str(dataid), "itemid": str(BAKERY), "iso_x": str(x), "iso_y": "0",
            "state": "0", "direction": "0", "movingstate": "1", "place_time": "1",
            "work_info": "", "level": level, "lv": lv, "grids": "3"}


class StarCase(PlayerCase):
    def setUp(self):
        super().setUp()
        self.rules = rules_module.load()

    def need(self, itemid, stars):
        """The gears the configuration asks for the star after `stars`."""
        costs = [int(v) for v in self.rules.row(itemid, "Building").get("gear_cost").split(",")]
        return costs[stars]

    def give(self, gears=0, points=0, buildings=()):
        _, loadgame = self.stored()
        items = [i for i in loadgame["package"]["item"] if i["id"] != str(GEAR)]
        if gears:
            items.append({"id": str(GEAR), "count": str(gears)})
        loadgame["package"]["item"] = items
        loadgame["buildings"] = loadgame["buildings"] + list(buildings)
        self.edit(login={"points": str(points)}, loadgame=loadgame)

    def upgrade(self, itemid=MILL, use_cash=0, points=0):
        # in the order the game sends them
        return self.run_cmd("building/WorkshopLevelUp", [
            ("points", points), ("itemid", itemid), ("useCash", use_cash)])

    def gears(self):
        _, loadgame = self.stored()
        return sum(int(i["count"]) for i in loadgame["package"]["item"] if i["id"] == str(GEAR))

    def stars(self, itemid=MILL):
        _, loadgame = self.stored()
        return sorted(int(b["lv"]) for b in loadgame["buildings"] if b["itemid"] == str(itemid))

    def cash(self):
        return int(self.stored()[0]["points"])


class StarPriceTest(StarCase):
    def test_the_price_follows_the_configuration(self):
        row = self.rules.row(MILL, "Building")
        costs = ws.gear_costs(row)
        self.assertEqual(len(costs), 5)
        for stars in range(5):
            self.assertEqual(ws.gears_for_next(row, stars), costs[stars])
        self.assertEqual(ws.gears_for_next(row, 5), 0)
        self.assertEqual(ws.gears_for_next(self.rules.row(MINE, "Building"), 0), 0)
        # any of the separators the game splits on
        self.assertEqual(ws.gear_costs({"gear_cost": "1 2:3_4|5"}), [1, 2, 3, 4, 5])


class GearPathTest(StarCase):
    def test_gears_enough_buy_the_star(self):
        need = self.need(MILL, 1)
        self.give(gears=need + 1, points=7)
        reply = self.upgrade()
        self.assertEqual(reply["status"], 1, reply)
        self.assertEqual(self.stars(), [2])
        self.assertEqual((self.gears(), self.cash()), (1, 7))
        data = reply["data"]
        self.assertEqual((data["lv"], data["gears"], data["cash_cost"], data["points"]),
                         ("2", "1", "0", "7"))
        # the next star costs the next entry
        self.give(gears=self.need(MILL, 2), points=7)
        self.assertEqual(self.upgrade()["status"], 1)
        self.assertEqual((self.stars(), self.gears()), ([3], 0))

    def test_every_workshop_of_the_kind_rises(self):
        need = self.need(BAKERY, 2)
        self.give(gears=need, buildings=[bakery(40, 0, lv="2"), bakery(41, 4, lv="2"),
                                         bakery(42, 8, lv="1", level="0")])
        reply = self.upgrade(BAKERY)
        self.assertEqual(reply["status"], 1, reply)
        self.assertEqual(self.stars(BAKERY), [3, 3, 3])
        self.assertEqual(self.stars(MILL), [1])
        self.assertEqual(self.gears(), 0)

    def test_a_replayed_body_buys_once(self):
        self.give(gears=2 * self.need(MILL, 1))
        body = fs.build_envelope(SALT, [("building/WorkshopLevelUp", [
            ("points", 0), ("itemid", MILL), ("useCash", 0)])],
            gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]), now=NOW + 1)
        self.assertEqual(self.post(body), self.post(body))
        self.assertEqual((self.stars(), self.gears()), ([2], self.need(MILL, 1)))


class CashPathTest(StarCase):
    def test_missing_gears_are_paid_and_the_held_ones_used(self):
        need = self.need(MILL, 1)
        self.give(gears=need - 3, points=20)
        reply = self.upgrade(use_cash=1, points=15)
        self.assertEqual(reply["status"], 1, reply)
        self.assertEqual((self.stars(), self.gears(), self.cash()), ([2], 0, 5))
        self.assertEqual((reply["data"]["cash_cost"], reply["data"]["points"]), ("15", "5"))

    def test_an_offer_above_the_price_is_charged_the_price(self):
        self.give(gears=self.need(MILL, 1), points=10)
        reply = self.upgrade(use_cash=1, points=10)
        self.assertEqual(reply["status"], 1, reply)
        self.assertEqual((reply["data"]["cash_cost"], self.cash(), self.gears()), ("0", 10, 0))


class RefusalTest(StarCase):
    def test_refusals_change_nothing(self):
        need = self.need(MILL, 1)
        mine = {"dataid": "50", "itemid": str(MINE), "iso_x": "-38", "iso_y": "51", "state": "0",
                "direction": "0", "movingstate": "1", "place_time": "1", "work_info": "",
                "level": "1", "lv": "1", "grids": "3"}
        cases = [
            # name, gears, cash, itemid, useCash, points, extra buildings, code
            ("a gear short", need - 1, 50, MILL, 0, 0, [], ws.CODE_NO_GEARS),
            ("offer below the price", need - 2, 50, MILL, 1, 9, [], ws.CODE_PRICE),
            ("cash short", need - 2, 9, MILL, 1, 10, [], ws.CODE_NO_CASH),
            ("not on the farm", 99, 50, DAIRY, 0, 0, [], ws.CODE_NO_WORKSHOP),
            ("not a workshop", 99, 50, 220001, 0, 0, [], ws.CODE_NO_WORKSHOP),
            ("under construction", 99, 50, BAKERY, 0, 0, [bakery(40, 0, level="0")],
             ws.CODE_NO_WORKSHOP),
            ("no gear price", 99, 50, MINE, 0, 0, [mine], ws.CODE_TOP_STAR),
            ("five stars", 99, 50, BAKERY, 1, 50, [bakery(40, 0, lv="5")], ws.CODE_TOP_STAR),
        ]
        _, start = self.stored()
        for name, gears, cash, itemid, use_cash, points, extra, code in cases:
            with self.subTest(name):
                self.edit(loadgame={"buildings": list(start["buildings"])})
                self.give(gears=gears, points=cash, buildings=extra)
                before = self.stored()
                reply = self.upgrade(itemid, use_cash, points)
                self.assertEqual((reply["status"], reply.get("errorCode")), (0, code), reply)
                self.assertEqual(self.stored(), before)


if __name__ == "__main__":
    unittest.main()
