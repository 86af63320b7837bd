"""The wishing well's upgrade against a real server: a star bought with
cash at the server's price (30 cash per 10,000 coins still missing), the
coins spent raised to the star's need, every refusal, and a replayed
level-up applied once."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from farmsrv import rules as farm_rules  # noqa: E402
from farmsrv.commands import wishwell  # noqa: E402
import test_minewell  # noqa: E402


class WellUpgradeTest(test_minewell.FarmCase):
    # The well's helpers, without running its own cases again.
    def setUp(self):
        super().setUp()
        self.set_login(level=19, coin=1000, points=50)
        for item in (100007, 100008, 100009):
            self.set_count(item, 5)

    well = test_minewell.WellTest.well
    stored_well = test_minewell.WellTest.stored_well
    opened = test_minewell.WellTest.opened

    def set_well(self, **values):
        self._update(lambda _, loadgame: loadgame["wishingWell"].update(
            {k: str(v) for k, v in values.items()}))

    def test_the_need_and_the_price_of_each_star(self):
        row = wishwell.config(farm_rules.load())  # "upgradeCoin" 500,1500,3000,6000
        self.assertEqual([wishwell.level_need(row, lv) for lv in (0, 1, 2, 3, 4, 5)],
                         [0, 500, 2000, 5000, 11000, 11000])
        cases = [  # level, coins spent, cash
            (1, 0, 2),          # 500 missing: 1.5 -> 2
            (1, 167, 1),        # 333 missing: 0.999 -> 1
            (1, 500, 0),        # exactly the need
            (2, 100, 6),        # 1900 missing: 5.7 -> 6
            (4, 0, 33),         # 11000 missing
            (2, 9000, 0),       # beyond the need: never a negative price
        ]
        for level, cost, cash in cases:
            with self.subTest(level=level, cost=cost):
                self.assertEqual(wishwell.upgrade_price(row, level, cost), cash)

    def test_a_star_bought_with_cash_raises_the_level_and_the_coins_spent(self):
        dataid = self.opened()
        self.set_well(cost_coin=100)
        item = self.well("levelUp", useCash=1, s_points=2, dataid=dataid)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(item["data"]["s_points"], "2")
        self.assertEqual(item["data"]["ret"]["level"], "2")
        self.assertEqual(item["data"]["ret"]["cost_coin"], "500")
        self.assertEqual(self.login_value("points"), 48)
        well = self.stored_well()
        self.assertEqual((well["level"], well["cost_coin"]), ("2", "500"))
        # the wishes of the new star are shorter
        item = self.well("start", items="%d,,," % 100003, s_coin=50, dataid=dataid)
        self.assertAlmostEqual(int(item["data"]["end"]), self.server.clock.now() + 3000, delta=2)

    def test_a_star_whose_coins_were_spent_costs_nothing(self):
        dataid = self.opened()
        self.set_well(level=2, cost_coin=2600)
        item = self.well("levelUp", useCash=1, s_points=0, dataid=dataid)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.login_value("points"), 50)
        self.assertEqual((self.stored_well()["level"], self.stored_well()["cost_coin"]),
                         ("3", "2600"))

    def test_level_up_refusals_change_nothing(self):
        dataid = self.opened()
        cases = [
            ("an offer below the price", {}, dict(useCash=1, s_points=1), wishwell.CODE_NO_CASH),
            ("no cash offered", {}, dict(useCash=0, s_points=0), wishwell.CODE_NO_CASH),
            ("too little cash", {"points": 1}, dict(useCash=1, s_points=2), wishwell.CODE_NO_CASH),
            ("another well", {}, dict(useCash=1, s_points=2, dataid=dataid + 1),
             wishwell.CODE_NO_WELL),
        ]
        for name, login, params, code in cases:
            with self.subTest(name):
                self.set_login(points=login.get("points", 50))
                params.setdefault("dataid", dataid)
                item = self.well("levelUp", **params)
                self.assertEqual((item["status"], item["errorCode"]), (0, code))
                self.assertEqual(self.stored_well()["level"], "1")
                self.assertEqual(self.login_value("points"), login.get("points", 50))
        self.set_well(level=5)
        item = self.well("levelUp", useCash=1, s_points=99, dataid=dataid)
        self.assertEqual((item["status"], item["errorCode"]), (0, wishwell.CODE_MAX_LEVEL))
        self.assertEqual(self.login_value("points"), 50)

    def test_a_closed_well_has_no_star_to_buy(self):
        item = self.well("levelUp", useCash=1, s_points=9, dataid=0)
        self.assertEqual((item["status"], item["errorCode"]), (0, wishwell.CODE_NO_WELL))

    def test_a_replayed_level_up_is_applied_once(self):
        dataid = self.opened()
        self.now += 1
        body = [("WishingWellCmd", [("action", "levelUp"), ("useCash", 1), ("s_points", 2),
                                    ("dataid", dataid)])]
        first = self.call(body, gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]),
                          now=self.now)
        second = self.call(body, gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]),
                           now=self.now)
        self.assertEqual(first["response"][0]["status"], 1)
        self.assertEqual(second, first)
        self.assertEqual(self.login_value("points"), 48)
        self.assertEqual(self.stored_well()["level"], "2")


if __name__ == "__main__":
    unittest.main()
