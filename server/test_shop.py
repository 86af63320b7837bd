"""The shop's purchases that place nothing, against a real server and the
game's own configuration: goods into the package, coins for cash when a
price is short, and the package offers. Each allowed path, each refusal,
and a replayed body applied once."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import farmserver as fs  # noqa: E402
from farmsrv import rules as rules_mod  # noqa: E402
from farmsrv.commands import shop  # noqa: E402
from test_farmserver import PlayerCase  # noqa: E402

WHEAT = 100003          # seed, 1 coin, level 1
SUGARCANE = 100705      # seed, 1 cash, level 5
AXE = 100010            # gear, 10 coins, level 1
MINING_PICK = 380011    # gear, 3 cash, level 24
WORM = 370001           # material, 5 coins, level 3
WHEAT_PACK = 615001     # 6 cash (of 10): 20 wheat and 500 coins
AXE_PACK = 615002       # 8 cash: 5 axes
ROSE_ARCH = 290009      # an offer-tab decoration, not a package
SPECIAL_TREE = 210011   # 20 cash, level 8: gives 210008, 210009 or 210010
SPECIAL_FOREST = 210015  # 30 cash, level 15: gives 210012, 210013 or 210014
APPLE_TREE = 270001


def obj(pairs):
    return fs.JsonObject(list(pairs))


class ShopCase(PlayerCase):
    def purses(self):
        login, _ = self.stored()
        return int(login["points"]), int(login["coin"])

    def count(self, item_id):
        _, loadgame = self.stored()
        for item in loadgame["package"]["item"]:
            if item["id"] == str(item_id):
                return int(item["count"])
        return 0


class ConfigurationTest(unittest.TestCase):
    def test_the_rows_the_tests_rely_on(self):
        rules = rules_mod.load()
        self.assertEqual(rules.row(SUGARCANE, "Item").int("cash_cost"), 1)
        self.assertEqual(rules.row(MINING_PICK, "Item").int("unlock_level"), 24)
        self.assertEqual(rules.level_row(3).int("cashtocoin"), 100)
        pack = rules.row(WHEAT_PACK)
        self.assertEqual((pack.get("type"), pack.int("in_store")), ("specialsell", 6))
        self.assertEqual(shop.offer_price(pack), 6)
        self.assertEqual(shop.offer_content(pack), (WHEAT, 20, 500))
        self.assertEqual(shop.offer_content(rules.row(AXE_PACK)), (AXE, 5, 0))

    def test_every_good_the_shop_lists_has_a_price_the_server_sells_it_at(self):
        # The shop lists a row on the tab of its "in_store" (0 to 5); a good
        # listed there is bought with BuyItemCommand, which sells only goods
        # with a price. Goods without one (the mine's ores) are not listed.
        rules = rules_mod.load()
        player = {"login": {"level": str(rules.max_level())}}
        listed = [row for row in rules.rows("Item") if 0 <= row.int("in_store", -1) <= 5]
        self.assertIn(WHEAT, [row.id for row in listed])
        for row in listed:
            with self.subTest(item=row.id):
                cash, coins = shop.goods_price(rules, player, [(row.id, 1)], cash_only=False)
                self.assertGreaterEqual(cash + coins, 1)
        for ore in (390011, 390012, 390013, 390014):
            self.assertEqual(rules.row(ore, "Item").int("in_store", -1), -1)

    def test_coin_offer_cash_rounds_to_the_nearest_and_costs_at_least_one(self):
        for coins, rate, cash in [(40, 100, 1), (149, 100, 1), (150, 100, 2), (250, 100, 3),
                                  (1, 100, 1), (100, 100, 1), (1000, 100, 10), (49, 0, 49)]:
            with self.subTest(coins=coins, rate=rate):
                self.assertEqual(shop.coin_offer_cash(coins, rate), cash)


class BuyItemTest(ShopCase):
    def buy_items(self, items):
        return self.run_cmd("BuyItemCommand", [("items", obj((str(k), str(v))
                                                             for k, v in items.items()))])

    def test_material_shortfall_is_bought_with_cash_at_the_configured_price(self):
        self.edit(login={"level": "5", "points": "25"})
        wheat, cane = self.count(WHEAT), self.count(SUGARCANE)
        item = self.buy_items({SUGARCANE: 3})
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(item["data"]["points"], "22")
        self.assertEqual(item["data"]["cost"], {"points": "3", "coin": "0"})
        self.assertEqual(item["data"]["items"], {str(SUGARCANE): str(cane + 3)})
        self.assertEqual(self.purses(), (22, 1200))
        self.assertEqual(self.count(SUGARCANE), cane + 3)
        self.assertEqual(self.count(WHEAT), wheat)

    def test_one_good_at_its_own_price_coins_or_cash(self):
        self.edit(login={"level": "5"})
        axes = self.count(AXE)
        item = self.run_cmd("BuyItemCommand", [("itemId", AXE), ("itemAccount", 2)])
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.purses(), (25, 1180))
        item = self.run_cmd("BuyItemCommand", [("itemId", SUGARCANE), ("itemAccount", 1)])
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.purses(), (24, 1180))
        self.assertEqual(self.count(AXE), axes + 2)

    def test_refusals_leave_purses_and_package_alone(self):
        cases = [
            ("short of cash", {"points": "2", "level": "5"}, [("items", obj([(str(SUGARCANE), "3")]))],
             shop.CODE_NO_CASH),
            ("short of coins", {"coin": "15"}, [("itemId", AXE), ("itemAccount", 2)],
             shop.CODE_NO_COINS),
            ("above the level", {}, [("items", obj([(str(MINING_PICK), "1")]))], shop.CODE_LOCKED),
            ("no cash price in the offer", {"level": "5"}, [("items", obj([(str(AXE), "1")]))],
             shop.CODE_NOT_FOR_SALE),
            ("not a good", {}, [("items", obj([(str(ROSE_ARCH), "1")]))], shop.CODE_NOT_FOR_SALE),
            ("no count", {}, [("items", obj([(str(WHEAT), "0")]))], shop.CODE_BAD_AMOUNT),
            ("a negative count", {}, [("itemId", WHEAT), ("itemAccount", -5)],
             shop.CODE_BAD_AMOUNT),
            ("too many", {}, [("itemId", WHEAT), ("itemAccount", 10000)], shop.CODE_BAD_AMOUNT),
            ("nothing named", {}, [("items", obj([]))], shop.CODE_BAD_AMOUNT),
        ]
        for label, login, params, code in cases:
            with self.subTest(label):
                self.edit(login=dict({"level": "3", "points": "25", "coin": "1200"}, **login))
                before = self.purses(), self.count(SUGARCANE), self.count(AXE)
                item = self.run_cmd("BuyItemCommand", params)
                self.assertEqual((item["status"], item["errorCode"]), (0, code), item)
                self.assertEqual((self.purses(), self.count(SUGARCANE), self.count(AXE)), before)

    def test_a_replayed_purchase_is_applied_once(self):
        self.edit(login={"level": "5"})
        cane = self.count(SUGARCANE)
        self.now += 1
        body = [("BuyItemCommand", [("items", obj([(str(SUGARCANE), "2")]))])]
        first = self.call(body, gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]),
                          now=self.now)
        again = self.call(body, gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]),
                          now=self.now)
        self.assertEqual(first, again)
        self.assertEqual(self.purses(), (23, 1200))
        self.assertEqual(self.count(SUGARCANE), cane + 2)


class CoinOfferTest(ShopCase):
    def offer(self, num, kind="lackCoinBuy"):
        return self.run_cmd("BuySouceByCash", [("source", obj([("type", kind), ("num", num)]))])

    def test_missing_coins_cost_the_servers_rounded_cash(self):
        item = self.offer("250")
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(item["data"]["cost"], "3")
        self.assertEqual((item["data"]["points"], item["data"]["coin"]), ("22", "1450"))
        self.assertEqual(self.purses(), (22, 1450))
        item = self.offer("40")
        self.assertEqual(item["data"]["cost"], "1")
        self.assertEqual(self.purses(), (21, 1490))

    def test_refusals(self):
        cases = [("short of cash", {"points": "2"}, ("250",), shop.CODE_NO_CASH),
                 ("no coins", {}, ("0",), shop.CODE_BAD_AMOUNT),
                 ("negative coins", {}, ("-300",), shop.CODE_BAD_AMOUNT),
                 ("not a number", {}, ("lots",), shop.CODE_BAD_AMOUNT),
                 ("too many", {}, (str(shop.MAX_COINS + 1),), shop.CODE_BAD_AMOUNT),
                 ("another kind", {}, ("250", "gem"), shop.CODE_NOT_FOR_SALE)]
        for label, login, args, code in cases:
            with self.subTest(label):
                self.edit(login=dict({"points": "25", "coin": "1200"}, **login))
                before = self.purses()
                item = self.offer(*args)
                self.assertEqual((item["status"], item["errorCode"]), (0, code), item)
                self.assertEqual(self.purses(), before)


class PackageOfferTest(ShopCase):
    def buy(self, packid, shop_buy_num=1, key="PackageBuyActivity", action="buyPackage"):
        return self.run_cmd("other/ActivityBase", [
            ("activitykey", key), ("action", action), ("shopBuyNum", shop_buy_num),
            ("activityParams", obj([("packid", str(packid))]))])

    def offers(self):
        return self.stored()[1]["PackageBuy"]["item"]

    def test_a_package_is_paid_at_its_offer_price_credited_and_marked_once(self):
        wheat, axes = self.count(WHEAT), self.count(AXE)
        item = self.buy(WHEAT_PACK, shop_buy_num=7)
        self.assertEqual(item["status"], 1, item)
        data = item["data"]
        self.assertEqual((data["cost"], data["points"], data["coin"]), ("6", "19", "1700"))
        self.assertEqual(data["shopBuyNum"], "1")  # counted here, not taken from the client
        self.assertEqual(data["items"], {str(WHEAT): str(wheat + 20)})
        self.assertEqual(self.purses(), (19, 1700))
        self.assertEqual(self.count(WHEAT), wheat + 20)
        self.assertEqual(self.offers(), {str(WHEAT_PACK): "1", str(AXE_PACK): "0"})
        again = self.buy(WHEAT_PACK)
        self.assertEqual((again["status"], again["errorCode"]), (0, shop.CODE_BOUGHT), again)
        second = self.buy(AXE_PACK)
        self.assertEqual(second["data"]["shopBuyNum"], "2")
        self.assertEqual(self.purses(), (11, 1700))
        self.assertEqual(self.count(AXE), axes + 5)

    def test_refusals(self):
        cases = [("short of cash", {"points": "5"}, (WHEAT_PACK,), shop.CODE_NO_CASH),
                 ("not an offer", {}, (ROSE_ARCH,), shop.CODE_NO_OFFER),
                 ("not a row", {}, (999999,), shop.CODE_NO_OFFER),
                 ("wrong action", {}, (WHEAT_PACK, 1, "PackageBuyActivity",
                                       "getUserActivityData"), shop.CODE_NO_OFFER),
                 ("the fund's key", {}, (WHEAT_PACK, 1, "GrownFundActivity", "buyPackage"),
                  shop.CODE_NO_OFFER)]
        for label, login, args, code in cases:
            with self.subTest(label):
                self.edit(login=dict({"points": "25", "coin": "1200"}, **login))
                item = self.buy(*args)
                self.assertEqual((item["status"], item["errorCode"]), (0, code), item)
                self.assertEqual(self.purses(), (int(dict({"points": "25"}, **login)["points"]),
                                                 1200))
        self.assertEqual(self.offers(), {str(WHEAT_PACK): "0", str(AXE_PACK): "0"})

    def test_an_offer_the_player_was_not_given_is_refused(self):
        self.edit(loadgame={"PackageBuy": {"item": {str(AXE_PACK): "0"}}})
        item = self.buy(WHEAT_PACK)
        self.assertEqual((item["status"], item["errorCode"]), (0, shop.CODE_NO_OFFER), item)
        self.assertEqual(self.purses(), (25, 1200))


class SpecialTreeDrawTest(unittest.TestCase):
    def test_the_offers_of_the_configuration(self):
        rules = rules_mod.load()
        self.assertEqual(shop.special_trees(rules.row(SPECIAL_TREE)), [210008, 210009, 210010])
        self.assertEqual(shop.special_trees(rules.row(SPECIAL_FOREST)), [210012, 210013, 210014])
        self.assertEqual(shop.special_trees(rules.row(APPLE_TREE)), [])
        for offer in (SPECIAL_TREE, SPECIAL_FOREST):
            self.assertEqual(rules.row(offer).int("cash_cost"), 20 if offer == SPECIAL_TREE else 30)
            for tree in shop.special_trees(rules.row(offer)):
                with self.subTest(tree=tree):
                    row = rules.row(tree, "Building")
                    self.assertEqual(row.get("type"), "fruit")
                    self.assertEqual(row.int("in_store", -1), -1)  # only through its offer
                    self.assertEqual(rules.footprint(tree), rules.footprint(offer))

    def test_weights_pick_the_position(self):
        # Each weight in order is taken from the draw; the first position
        # where it falls below 1 wins.
        cases = [([50, 30, 20], 60, 1), ([50, 30, 20], 0, 0), ([50, 30, 20], 50, 0),
                 ([50, 30, 20], 51, 1), ([50, 30, 20], 99, 2), ([100], 99, 0),
                 ([30, 30], 99, 2), (None, 99, 0), ([], 5, 0)]
        for weights, r, position in cases:
            with self.subTest(weights=weights, r=r):
                self.assertEqual(shop.tree_position(weights, r), position)


class SpecialTreeTest(ShopCase):
    def buy_tree(self, tree, offer=SPECIAL_TREE, x=0, y=0):
        params = [("itemid", tree), ("s_coin", 0), ("itemtype", "fruit"), ("iso_x", x),
                  ("iso_y", y), ("buytype", 0), ("dataid", -1)]
        if offer:
            params.insert(0, ("magicFruitId", offer))
        return self.run_cmd("building/Buy", params)

    def tree_at(self, dataid):
        _, loadgame = self.stored()
        return next(b["itemid"] for b in loadgame["buildings"] if b["dataid"] == str(dataid))

    def test_the_server_draws_the_tree_and_charges_the_offer(self):
        # All weight on the first tree: the tree the client shows is not taken.
        self.edit(login={"level": "8", "points": "25"},
                  loadgame={"treeRate": {"0": "100", "1": "0", "2": "0"}})
        item = self.buy_tree(210010)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(item["data"]["itemid"], "210008")
        self.assertEqual(self.tree_at(item["data"]["dataid"]), "210008")
        self.assertEqual(self.purses(), (5, 1200))
        self.assertEqual(item["data"]["points"], "5")

    def test_without_weights_the_first_tree_past_them_the_last(self):
        self.edit(login={"level": "15", "points": "100"})
        first = self.buy_tree(210009, x=0, y=0)
        self.assertEqual(first["data"]["itemid"], "210008")
        # Weights summing to 0: every draw walks past them, onto the last tree.
        self.edit(loadgame={"treeRate": {"0": "0", "1": "0"}})
        last = self.buy_tree(210012, offer=SPECIAL_FOREST, x=4, y=0)
        self.assertEqual(last["data"]["itemid"], "210014")
        self.assertEqual(self.purses(), (50, 1200))

    def test_draws_follow_the_weights(self):
        self.edit(login={"level": "8", "points": "2000"},
                  loadgame={"treeRate": {"0": "50", "1": "50", "2": "0"}})
        drawn = set()
        for i in range(24):
            item = self.buy_tree(210008, x=-30 + (i % 6) * 3, y=-30 + (i // 6) * 3)
            self.assertEqual(item["status"], 1, item)
            drawn.add(item["data"]["itemid"])
        self.assertEqual(drawn, {"210008", "210009"})

    def test_refusals(self):
        cases = [("a special tree without its offer", 210008, None, {}, 9421),
                 ("a tree of the other offer", 210012, SPECIAL_TREE, {}, 9421),
                 ("an offer that gives no trees", APPLE_TREE, APPLE_TREE, {}, 9421),
                 ("below the offer's level", 210008, SPECIAL_TREE, {"level": "7"}, 9422),
                 ("short of cash", 210008, SPECIAL_TREE, {"points": "19"}, 9424)]
        for label, tree, offer, login, code in cases:
            with self.subTest(label):
                self.edit(login=dict({"level": "8", "points": "25"}, **login))
                _, before = self.stored()
                item = self.buy_tree(tree, offer=offer)
                self.assertEqual((item["status"], item["errorCode"]), (0, code), item)
                _, after = self.stored()
                self.assertEqual(len(after["buildings"]), len(before["buildings"]))


if __name__ == "__main__":
    unittest.main()
