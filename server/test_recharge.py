"""The recharge dialog against a real server: the shelves of the load-game
answer, coins bought for cash from the coin shelf, the energy packs, and the
first-recharge offer whose reward the verified payment report pays once."""

import hashlib
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from farmsrv.commands import recharge  # noqa: E402
from test_farmserver import SALT, PlayerCase  # noqa: E402
from farmserver import JsonObject  # noqa: E402


def md5(text):
    return hashlib.md5(text.encode("utf-8")).hexdigest()


class RechargeCase(PlayerCase):
    control = True

    def purses(self):
        login, _ = self.stored()
        return int(login["points"]), int(login["coin"])

    def coin_source(self, slot, num, kind="coin"):
        return [("source", JsonObject([("type", kind), ("num", str(num)), ("payIcon", "dollar"),
                                       ("id", str(slot))]))]

    def pay(self, goods):
        order = self.run_cmd("StoreOrderCmd", [("goodsId", goods)])
        self.assertEqual(order["status"], 1, order)
        data = order["data"]
        key = md5("channel-pay:" + SALT)
        sign = md5(str(self.gameuid) + data["tradeId"] + data["amount"] + key)
        params = [("tradeId", data["tradeId"]), ("points", data["amount"]), ("sign", sign)]
        return self.run_cmd("UpayCmd", params), params


class ShelvesTest(RechargeCase):
    def test_load_game_lists_six_records_of_each_tab(self):
        data = self.run_cmd("LoadGame", [])["data"]
        cash, coin = data["rechargeCash"], data["rechargeCoin"]
        self.assertEqual((len(cash), len(coin)), (6, 6))
        # A store package: its price in money, its amount, the dollar icon,
        # its product id; badges as the shelf says.
        self.assertEqual(cash[0], ["0.99", "60", "", "cash_1"])
        self.assertEqual(cash[1], ["4.99", "320", "", "cash_2", "20"])
        self.assertEqual(cash[2][4], "v")
        self.assertEqual(coin[0], ["0.99", "1000", "", "coin_1"])
        # Coins for the game's cash: the cash price, currency "cash", no product.
        self.assertEqual(coin[2], ["10", "1100", "cash", "", "100"])
        for record in cash + coin:
            self.assertGreaterEqual(len(record), 4)

    def test_shelf_store_packages_are_payable_orders(self):
        data = self.run_cmd("LoadGame", [])["data"]
        for record in data["rechargeCash"] + data["rechargeCoin"][:2]:
            order = self.run_cmd("StoreOrderCmd", [("goodsId", record[3])])
            self.assertEqual(order["status"], 1, record)
            self.assertEqual(order["data"]["amount"], record[1])
            self.assertEqual(order["data"]["price"], record[0])


class CoinPackageTest(RechargeCase):
    def test_coin_package_charges_the_shelf_price(self):
        self.edit(login={"points": "60", "coin": "0"})
        item = self.run_cmd("BuySouceByCash", self.coin_source(2, 1100))
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(item["data"]["cost"], {"points": "10", "coin": "-1100"})
        self.assertEqual(self.purses(), (50, 1100))

    def test_refusals_change_nothing(self):
        self.edit(login={"points": "49", "coin": "7"})
        cases = [("a store package's slot", self.coin_source(0, 1000), 9741),
                 ("a slot beyond the shelf", self.coin_source(6, 1100), 9741),
                 ("coins that are not the package's", self.coin_source(2, 99999), 9742),
                 ("not enough cash", self.coin_source(3, 5500), 9743)]
        for name, params, code in cases:
            with self.subTest(name):
                item = self.run_cmd("BuySouceByCash", params)
                self.assertEqual(item["status"], 0, item)
                self.assertEqual(item["errorCode"], code)
                self.assertEqual(self.purses(), (49, 7))

    def test_replayed_body_is_applied_once(self):
        self.edit(login={"points": "100", "coin": "0"})
        body = [("BuySouceByCash", self.coin_source(2, 1100))]
        first = self.call(body, now=self.now + 5, **self.auth)
        again = self.call(body, now=self.now + 5, **self.auth)
        self.assertEqual(first["response"], again["response"])
        self.assertEqual(self.purses(), (90, 1100))


class EnergyPackTest(RechargeCase):
    def test_each_pack_charges_its_price_and_fills_past_the_maximum(self):
        for pack, (cash, energy) in recharge.ENERGY_PACKS.items():
            with self.subTest(pack=pack):
                self.edit(login={"points": str(cash), "visit_energy": "20"})
                item = self.run_cmd("EnergyCmd", [("action", "buy"), ("energyId", pack)])
                self.assertEqual(item["status"], 1, item)
                self.assertEqual(item["data"]["newEnergy"], str(20 + energy))
                login, _ = self.stored()
                self.assertEqual((login["points"], login["visit_energy"]), ("0", str(20 + energy)))

    def test_refusals_change_nothing(self):
        self.edit(login={"points": "23", "visit_energy": "3"})
        for params, code in [([("action", "buy"), ("energyId", 4)], 9744),
                             ([("action", "buy")], 9744),
                             ([("action", "buy"), ("energyId", 3)], 9745)]:
            with self.subTest(params=params):
                item = self.run_cmd("EnergyCmd", params)
                self.assertEqual((item["status"], item["errorCode"]), (0, code))
                login, _ = self.stored()
                self.assertEqual((login["points"], login["visit_energy"]), ("23", "3"))

    def test_replayed_body_is_applied_once(self):
        self.edit(login={"points": "30", "visit_energy": "0"})
        body = [("EnergyCmd", [("action", "buy"), ("energyId", 1)])]
        self.call(body, now=self.now + 5, **self.auth)
        self.call(body, now=self.now + 5, **self.auth)
        login, _ = self.stored()
        self.assertEqual((login["points"], login["visit_energy"]), ("18", "8"))


class FirstRechargeTest(RechargeCase):
    def setUp(self):
        super().setUp()
        # The offer opens at level 6 (the seed farm's player is below).
        self.edit(login={"level": "6"})
        self.offer()

    def offer(self):
        """The offer of a new login (its start is the first one's)."""
        self.now += self.step
        login, _ = self.login(now=self.now)
        self.me = login
        return login.get("payActivityData")

    def test_login_carries_the_offer_until_taken(self):
        offer = self.offer()
        self.assertEqual((offer["joinCount"], offer["canBuyCount"], offer["points"]),
                         ("0", "1", "100"))
        self.assertEqual(int(offer["endTime"]) - int(offer["startTime"]), 7 * 86400)
        # The start stays the first login's.
        self.advance(3600)
        self.assertEqual(self.offer()["startTime"], offer["startTime"])

    def test_first_cash_package_pays_the_reward_once(self):
        cash, _ = self.purses()
        item, params = self.pay("cash_1")
        self.assertEqual(item["data"]["firstRecharge"], "60")
        self.assertEqual(self.purses()[0], cash + 120)
        # The same report again credits nothing; a second package no reward.
        again = self.run_cmd("UpayCmd", params)
        self.assertEqual(again["status"], 0)
        item, _ = self.pay("cash_2")
        self.assertEqual(item["data"]["firstRecharge"], "0")
        self.assertEqual(self.purses()[0], cash + 120 + 320)
        self.assertEqual(self.offer()["joinCount"], "1")

    def test_wrong_sign_credits_nothing_and_keeps_the_offer(self):
        cash, _ = self.purses()
        order = self.run_cmd("StoreOrderCmd", [("goodsId", "cash_1")])["data"]
        item = self.run_cmd("UpayCmd", [("tradeId", order["tradeId"]), ("points", "60"),
                                        ("sign", "0" * 32)])
        self.assertEqual(item["status"], 0)
        self.assertEqual(self.purses()[0], cash)
        self.assertEqual(self.offer()["joinCount"], "0")

    def test_coins_and_late_purchases_bring_no_reward(self):
        item, _ = self.pay("coin_1")
        self.assertEqual(item["data"]["firstRecharge"], "0")
        self.advance(7 * 86400)
        cash, _ = self.purses()
        item, _ = self.pay("cash_1")
        self.assertEqual(item["data"]["firstRecharge"], "0")
        self.assertEqual(self.purses()[0], cash + 60)


class FirstRechargeLevelTest(RechargeCase):
    def test_below_the_level_there_is_no_offer_and_no_reward(self):
        self.now += self.step
        login, _ = self.login(now=self.now)
        self.me = login
        self.assertLess(int(login["level"]), 6)
        self.assertNotIn("payActivityData", login)
        cash, _ = self.purses()
        item, _ = self.pay("cash_1")
        self.assertEqual(item["data"]["firstRecharge"], "0")
        self.assertEqual(self.purses()[0], cash + 60)


if __name__ == "__main__":
    unittest.main()
