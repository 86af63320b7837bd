"""The peddler's service against a real server: activation from level 14,
a wish brings the server's offers, buying one pays its coins and leaves the
item to collect, refusing rests the peddler, days of service for the
server's price (sale, VIP or base), and every refusal."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from farmsrv.commands import peddler as pd  # noqa: E402
from test_farmserver import PlayerCase  # noqa: E402

TURNIP = "100002"  # a crop of level 2 the peddler looks for
ABOVE = "100711"   # strawberries, from level 15
NOT_WISHED = "350011"  # golden wheat: "peddlerChoose" "0"


class PeddlerCase(PlayerCase):
    control = True

    def setUp(self):
        super().setUp()
        self.edit(login={"level": "14", "coin": "5000", "points": "200"})

    def express(self, method, **params):
        return self.run_cmd("ExpressCommand", [("method", method)] + list(params.items()))

    def clock(self):
        return int(self.server.clock.now())

    def record(self):
        return self.stored()[1].get("express")

    def refused(self, item, code):
        self.assertEqual(item["status"], 0, item)
        self.assertEqual(item.get("errorCode"), code, item)

    def offers(self):
        self.assertEqual(self.express("doActivate")["status"], 1)
        item = self.express("doSearch", itemId=TURNIP)
        self.assertEqual(item["status"], 1, item)
        return item["data"]["selectItem"]


class ActivationAndSearch(PeddlerCase):
    def test_activation_gives_one_day_once(self):
        item = self.express("doActivate")
        self.assertEqual(item["status"], 1, item)
        express = self.record()
        self.assertAlmostEqual(int(express["serviceTime"]), self.clock() + pd.DAY, delta=2)
        self.assertEqual(express["perUseTime"], "0")
        self.refused(self.express("doActivate"), pd.CODE_ACTIVE)

    def test_below_level_14_nothing_runs(self):
        self.edit(login={"level": "13"})
        for method in ("doActivate", "doSearch", "doBuyTime"):
            self.refused(self.express(method, itemId=TURNIP, timeId=1), pd.CODE_LEVEL)
        self.assertIsNone(self.record())

    def test_a_wish_brings_three_offers_of_the_server(self):
        offers = self.offers()
        self.assertEqual(sorted(offers), ["0", "1", "2"])
        unit = 3.0  # the turnip's maxsell_coin
        for key, count, markup in zip("012", pd.OFFER_COUNTS, pd.OFFER_MARKUP):
            offer = offers[key]
            self.assertEqual(offer["id"], TURNIP)
            self.assertTrue(count <= int(offer["cnt"]) <= count + 2, offer)
            self.assertGreaterEqual(int(offer["price"]), int(offer["cnt"]) * unit * markup)
        self.assertEqual(self.record()["selectItem"], offers)

    def test_wishes_the_peddler_refuses(self):
        self.express("doActivate")
        cases = [("100001x", pd.CODE_NOT_WISHED),   # no such item
                 ("100023", pd.CODE_NOT_WISHED),    # not a crop or product
                 (ABOVE, pd.CODE_NOT_WISHED),       # unlocked above the player's level
                 (NOT_WISHED, pd.CODE_NOT_WISHED)]  # "peddlerChoose" "0"
        for item_id, code in cases:
            self.refused(self.express("doSearch", itemId=item_id), code)
        # Offers pending: no second search.
        self.assertEqual(self.express("doSearch", itemId=TURNIP)["status"], 1)
        self.refused(self.express("doSearch", itemId=TURNIP), pd.CODE_BUSY)

    def test_no_search_without_service_time(self):
        self.refused(self.express("doSearch", itemId=TURNIP), pd.CODE_NO_SERVICE)
        self.express("doActivate")
        self.advance(pd.DAY + 5)
        self.refused(self.express("doSearch", itemId=TURNIP), pd.CODE_NO_SERVICE)


class BuyAndCollect(PeddlerCase):
    def test_buying_the_second_offer_pays_and_collects_once(self):
        offers = self.offers()
        price, count = int(offers["1"]["price"]), int(offers["1"]["cnt"])
        before = self.stored()[0]["coin"]
        item = self.express("doBuy", itemIndex=2)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(item["data"]["code"], 1)
        self.assertEqual(int(item["data"]["coin"]), int(before) - price)
        express = self.record()
        self.assertEqual(express["finalItem"], {TURNIP: str(count)})
        self.assertEqual(express["selectItem"], {})
        self.assertAlmostEqual(int(express["perUseTime"]), self.clock(), delta=2)
        held = self._count(TURNIP)
        self.assertEqual(self.express("doHarvest")["status"], 1)
        self.assertEqual(self._count(TURNIP), held + count)
        self.refused(self.express("doHarvest"), pd.CODE_NOTHING)
        # Resting: no search until REST has passed.
        self.refused(self.express("doSearch", itemId=TURNIP), pd.CODE_BUSY)
        self.advance(pd.REST + 1)
        self.assertEqual(self.express("doSearch", itemId=TURNIP)["status"], 1)

    def _count(self, item_id):
        items = self.stored()[1]["package"]["item"]
        return next((int(i["count"]) for i in items if i["id"] == item_id), 0)

    def test_a_replayed_purchase_is_paid_once(self):
        price = int(self.offers()["0"]["price"])
        before = int(self.stored()[0]["coin"])
        self.now += 1
        envelope = [("ExpressCommand", [("method", "doBuy"), ("itemIndex", 1)])]
        first = self.call(envelope, gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]),
                          now=self.now)
        again = self.call(envelope, gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]),
                          now=self.now)
        self.assertEqual(first["response"], again["response"])
        self.assertEqual(int(self.stored()[0]["coin"]), before - price)
        self.assertEqual(int(first["response"][0]["data"]["coin"]), before - price)

    def test_purchase_refusals(self):
        self.offers()
        self.refused(self.express("doBuy", itemIndex=4), pd.CODE_NO_OFFER)
        self.refused(self.express("doBuy", itemIndex=0), pd.CODE_NO_OFFER)
        self.edit(login={"coin": "1"})
        self.refused(self.express("doBuy", itemIndex=1), pd.CODE_NO_COINS)
        self.assertEqual(self.stored()[0]["coin"], "1")
        self.assertNotEqual(self.record()["selectItem"], {})

    def test_no_room_in_the_barn_keeps_the_item_waiting(self):
        self.offers()
        self.express("doBuy", itemIndex=1)
        self.edit(login={"seed_max": "0"})
        self.refused(self.express("doHarvest"), pd.CODE_FULL)
        self.assertNotEqual(self.record()["finalItem"], {})

    def test_refusing_all_offers_rests_the_peddler(self):
        self.offers()
        coins = self.stored()[0]["coin"]
        self.assertEqual(self.express("doNochoose")["status"], 1)
        express = self.record()
        self.assertEqual(express["selectItem"], {})
        self.assertAlmostEqual(int(express["perUseTime"]), self.clock(), delta=2)
        self.assertEqual(self.stored()[0]["coin"], coins)
        self.refused(self.express("doNochoose"), pd.CODE_NO_OFFER)


class ServiceDays(PeddlerCase):
    def buy_days(self, offer):
        return self.express("doBuyTime", timeId=offer, useVipCard=0)

    def test_days_cost_the_base_price_and_count_from_now(self):
        self.express("doActivate")
        for offer, (days, price) in enumerate(pd.DAY_OFFERS, start=1):
            cash = int(self.stored()[0]["points"])
            item = self.buy_days(offer)
            self.assertEqual(item["status"], 1, item)
            self.assertEqual(int(self.stored()[0]["points"]), cash - price)
            self.assertAlmostEqual(int(self.record()["serviceTime"]),
                                   self.clock() + days * pd.DAY, delta=2)
        self.refused(self.buy_days(4), pd.CODE_NO_OFFER)
        self.edit(login={"points": "14"})
        self.refused(self.buy_days(1), pd.CODE_NO_CASH)
        self.assertEqual(self.stored()[0]["points"], "14")

    def test_sale_and_vip_prices_are_the_servers(self):
        self.express("doActivate")
        now = self.clock()
        sale = {"openparams": "DailyMission:1,expressActivity:%d" % (now + 3600)}
        # the VIP figure is the configuration's (function 9: 35), not a
        # stored settings copy
        vip = {"vip_card": {"end_time": str(now + 3600)}, "vip_cfg": {"func_info": "9|95"}}
        ended_vip = {"vip_card": {"end_time": str(now - 1)}, "expressPrice": ["10", "40", "70"]}
        cases = [
            # (login, loadgame, the client's VIP claim, expected prices of offers 1-3)
            ({}, {"expressPrice": ["10", "40", "70"]}, 1, (15, 60, 100)),
            (sale, {"expressPrice": ["10", "40", "70"]}, 0, (10, 40, 70)),
            (sale, {"expressPrice": ["1", "40", "70"]}, 0, (15, 40, 70)),
            ({"openparams": "expressActivity:%d" % (now - 5)},
             {"expressPrice": ["10", "40", "70"]}, 0, (15, 60, 100)),
            ({"openparams": ""}, vip, 0, (4, 18, 30)),
            # a VIP pays the VIP prices whether or not the sale runs
            (sale, dict(vip, expressPrice=["10", "40", "70"]), 1, (4, 18, 30)),
            (sale, ended_vip, 1, (10, 40, 70)),
        ]
        for login, loadgame, claim, prices in cases:
            with self.subTest(login=login, loadgame=loadgame):
                self.edit(login=dict(login, points="500"), loadgame=loadgame)
                for offer, price in enumerate(prices, start=1):
                    item = self.express("doBuyTime", timeId=offer, useVipCard=claim)
                    self.assertEqual(item["status"], 1, item)
                    self.assertEqual(item["data"]["cost"], str(price))
                self.edit(loadgame={"vip_card": {}})


if __name__ == "__main__":
    unittest.main()
