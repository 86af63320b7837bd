"""Market stalls ("order/TradeCmd") with two players of a real server: the
goods and coins of a sale, the first of two buyers winning, the checks of
every action, the non-player buyer and a replayed body applied once."""

import unittest

from test_farmserver import PlayerCase

CARROT = 320001       # crop, unlock level 1, maxsell_coin 4.50 (4 coins an item at most)
SUGARCANE = 100705    # crop, unlock level 5, maxsell_coin 6.00


def trade(action, **kw):
    return [("action", action)] + [(k, str(v)) for k, v in kw.items()]


class MarketCase(PlayerCase):
    control = True
    step = 10  # a new envelope each time (identical ones are replays)

    def stalls(self, gameuid=None):
        return self.stored(gameuid)[1]["tradelist"]

    def count(self, item, gameuid=None):
        for entry in self.stored(gameuid)[1]["package"]["item"]:
            if entry["id"] == str(item):
                return int(entry["count"])
        return 0

    def purse(self, gameuid=None):
        login = self.stored(gameuid)[0]
        return int(login["coin"]), int(login["points"])

    def sell(self, dataid=0, item=CARROT, count=3, price=10, put_ad=0, who=None):
        return self.run_cmd("order/TradeCmd", trade("sendTrade", dataid=dataid, itemid=item,
                                                    itemcnt=count, price=price, putAd=put_ad),
                            who=who)

    def buy(self, buyer, seller, dataid=0, item=CARROT, count=3, price=10):
        return self.run_cmd("order/TradeCmd", trade(
            "doTrade", dataid=dataid, itemid=item, itemcnt=count, price=price,
            frienduid=seller["gameuid"], isAdCell=0), who=buyer)

    def assertRefused(self, item, code):
        self.assertEqual((item["status"], item.get("errorCode")), (0, code), item)


class SaleTest(MarketCase):
    def test_a_new_farm_has_four_free_stalls(self):
        stalls = self.stalls()
        self.assertEqual([stalls[str(i)]["itemid"] for i in range(4)], ["0"] * 4)
        self.assertNotIn("4", stalls)

    def test_listing_buying_and_collecting_move_goods_and_coins_once(self):
        buyer = self.second_player()
        buyer_uid = int(buyer["gameuid"])
        self.assertEqual(self.sell()["status"], 1)
        self.assertEqual(self.count(CARROT), 1)
        self.assertEqual(self.stalls()["0"]["itemcnt"], "3")

        before = self.count(CARROT, buyer_uid), self.purse(buyer_uid)
        item = self.buy(buyer, self.me)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual((item["data"]["price"], item["data"]["itemcnt"]), ("10", "3"))
        self.assertEqual(self.count(CARROT, buyer_uid), before[0] + 3)
        self.assertEqual(self.purse(buyer_uid)[0], before[1][0] - 10)
        self.assertEqual(self.stalls()["0"]["frienduid"], str(buyer_uid))

        # The seller, away meanwhile, sees the sale at the next load.
        loaded = self.run_cmd("LoadGame", [])
        self.assertEqual(loaded["data"]["tradelist"]["0"]["frienduid"], str(buyer_uid))
        coins = self.purse()[0]
        got = self.run_cmd("order/TradeCmd", trade("getTradeReward", dataid=0, itemid=CARROT,
                                                   itemcnt=3, price=10))
        self.assertEqual(got["status"], 1, got)
        self.assertEqual(self.purse()[0], coins + 10)
        self.assertEqual(self.stalls()["0"]["itemid"], "0")
        again = self.run_cmd("order/TradeCmd", trade("getTradeReward", dataid=0, itemid=CARROT,
                                                     itemcnt=3, price=10))
        self.assertRefused(again, 9876)
        self.assertEqual(self.purse()[0], coins + 10)

    def test_the_first_buyer_wins_and_the_second_keeps_everything(self):
        first = self.second_player("dev:player2")
        second = self.second_player("dev:player3")
        self.sell()
        self.assertEqual(self.buy(first, self.me)["status"], 1)
        uid = int(second["gameuid"])
        before = self.count(CARROT, uid), self.purse(uid)
        self.assertRefused(self.buy(second, self.me), 9871)
        self.assertEqual((self.count(CARROT, uid), self.purse(uid)), before)
        self.assertEqual(self.stalls()["0"]["frienduid"], first["gameuid"])

    def test_a_replayed_purchase_is_applied_once(self):
        buyer = self.second_player()
        self.sell()
        self.now += 10
        body = [("order/TradeCmd", trade("doTrade", dataid=0, itemid=CARROT, itemcnt=3,
                                         price=10, frienduid=self.me["gameuid"], isAdCell=0))]
        auth = {"gameuid": buyer["gameuid"], "authcode": int(buyer["authcode"]), "now": self.now}
        coins = self.purse(int(buyer["gameuid"]))[0]
        first = self.call(body, **auth)
        again = self.call(body, **auth)
        self.assertEqual(first, again)
        self.assertEqual(first["response"][0]["status"], 1)
        self.assertEqual(self.purse(int(buyer["gameuid"]))[0], coins - 10)

    def test_sale_refusals_take_nothing(self):
        self.sell(dataid=1)
        cases = [
            ("no stall", dict(dataid=9), 9861),
            ("busy stall", dict(dataid=1), 9862),
            ("a currency", dict(item=100021), 9863),
            ("no such item", dict(item=999999), 9863),
            ("eleven items", dict(count=11), 9864),
            ("no items", dict(count=0), 9864),
            ("above the highest price", dict(count=1, price=5), 9865),
            ("free", dict(price=0), 9865),
            ("goods not held", dict(count=2, price=8), 9866),
        ]
        for label, kw, code in cases:
            with self.subTest(label):
                before = self.stored()
                self.assertRefused(self.sell(**kw), code)
                self.assertEqual(self.stored(), before)

    def test_buy_refusals_take_nothing(self):
        stranger = self.second_player("dev:stranger", befriend=False)
        friend = self.second_player("dev:friend")
        self.sell(dataid=0, item=SUGARCANE, count=2, price=12)
        self.sell(dataid=1, count=1, price=4)
        cases = [
            ("no friend", stranger, dict(dataid=1, count=1, price=4), None, 9872),
            ("own stall", self.me, dict(dataid=1, count=1, price=4), None, 9872),
            ("another offer", friend, dict(dataid=1, count=1, price=3), None, 9870),
            ("empty stall", friend, dict(dataid=2), None, 9869),
            ("level", friend, dict(dataid=0, item=SUGARCANE, count=2, price=12), None, 9875),
            ("coins", friend, dict(dataid=1, count=1, price=4), {"coin": "3"}, 9873),
            ("storage", friend, dict(dataid=1, count=1, price=4), {"seed_max": "0"}, 9874),
        ]
        for label, who, kw, login, code in cases:
            with self.subTest(label):
                if login:
                    self.server.store.save_player(dict(self.server.store.player_by_gameuid(
                        int(friend["gameuid"])), login=dict(self.stored(
                            int(friend["gameuid"]))[0], **login)))
                before = self.stored(), self.stored(int(who["gameuid"]))
                self.assertRefused(self.buy(who, self.me, **kw), code)
                self.assertEqual((self.stored(), self.stored(int(who["gameuid"]))), before)


class AdvertTest(MarketCase):
    def test_adverts_are_free_outside_the_cool_down_then_paid(self):
        self.assertEqual(self.sell(dataid=0, count=1, price=4, put_ad=1)["status"], 1)
        started = int(self.stalls()["ad_cdstart"])
        self.assertGreater(started, 0)
        # During the cool-down an advert needs a paid one first.
        self.assertRefused(self.sell(dataid=1, count=1, price=4, put_ad=1), 9868)
        cash = self.purse()[1]
        paid = self.run_cmd("order/TradeCmd", trade("buyTradeAd"))
        self.assertEqual(paid["status"], 1, paid)
        self.assertEqual(self.purse()[1], cash - 1)
        self.assertEqual(self.sell(dataid=1, count=1, price=4, put_ad=1)["status"], 1)
        self.assertEqual(self.stalls()["point_time"], "0")
        # After the cool-down adverts are free and paying for one is refused.
        self.advance(300)
        self.assertRefused(self.run_cmd("order/TradeCmd", trade("buyTradeAd")), 9879)
        # A running advert cannot be renewed; after three hours it can.
        renew = trade("put2Ads", dataid=0, itemid=CARROT, itemcnt=1, price=4, putAd=1)
        self.assertRefused(self.run_cmd("order/TradeCmd", renew), 9868)
        self.advance(10800)
        self.assertEqual(self.run_cmd("order/TradeCmd", renew)["status"], 1)

    def test_cancelling_costs_one_cash_and_gives_the_goods_back(self):
        self.sell(count=3, price=10)
        carrots, cash = self.count(CARROT), self.purse()[1]
        cancel = trade("cancelTrade", dataid=0, itemid=CARROT, itemcnt=3, price=10)
        self.edit(login={"points": "0"})
        self.assertRefused(self.run_cmd("order/TradeCmd", cancel), 9867)
        self.edit(login={"points": str(cash)})
        self.assertEqual(self.run_cmd("order/TradeCmd", cancel)["status"], 1)
        self.assertEqual((self.count(CARROT), self.purse()[1]), (carrots + 3, cash - 1))
        self.assertEqual(self.stalls()["0"]["itemid"], "0")


class CellTest(MarketCase):
    def test_locked_stalls_cost_the_servers_prices_in_order(self):
        self.edit(login={"points": "2000"})
        for price in (5, 10, 50, 100, 200, 400, 600):
            self.assertRefused(self.run_cmd("order/TradeCmd",
                                            trade("buyTradeCell", cashCost=price - 1)), 9878)
            item = self.run_cmd("order/TradeCmd", trade("buyTradeCell", cashCost=price))
            self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.purse()[1], 2000 - 1365)
        self.assertIn("10", self.stalls())
        self.assertRefused(self.run_cmd("order/TradeCmd", trade("buyTradeCell", cashCost=600)),
                           9877)

    def test_friend_stalls_need_the_friends(self):
        self.assertRefused(self.run_cmd("order/TradeCmd", trade("buyFbTradeCell", fbBoxCount=1)),
                           9880)
        for i in range(3):
            self.second_player("dev:mate%d" % i)
        self.assertEqual(self.run_cmd("order/TradeCmd",
                                      trade("buyFbTradeCell", fbBoxCount=1))["status"], 1)
        self.assertEqual(self.stalls()["4"]["cell_type"], "1")
        self.assertRefused(self.run_cmd("order/TradeCmd", trade("buyFbTradeCell", fbBoxCount=1)),
                           9880)


class NpcBuyerTest(MarketCase):
    def test_an_offer_left_an_hour_is_bought_by_the_npc_and_collected_once(self):
        visitor = self.second_player()
        self.sell(count=2, price=8)
        self.assertEqual(self.run_cmd("LoadGame", [])["data"]["npcBuyState"]["list"], "")
        self.advance(3600)
        loaded = self.run_cmd("LoadGame", [])["data"]
        self.assertEqual(loaded["npcBuyState"]["list"], "0")
        self.assertEqual(loaded["tradelist"]["0"]["frienduid"], "0")
        # A visitor sees it sold to the non-player buyer and cannot buy it.
        visit = self.run_cmd("GetFriendInfo", [("fgameuid", self.me["gameuid"])], who=visitor)
        self.assertEqual(visit["data"]["tradelist"]["0"]["frienduid"], "3006")
        self.assertRefused(self.buy(visitor, self.me, count=2, price=8), 9871)
        coins = self.purse()[0]
        got = self.run_cmd("order/TradeCmd", trade("getTradeReward", dataid=0, itemid=CARROT,
                                                   itemcnt=2, price=8))
        self.assertEqual(got["status"], 1, got)
        self.assertEqual(self.purse()[0], coins + 8)
        self.assertEqual(self.stored()[1]["npcBuyState"]["list"], "")


if __name__ == "__main__":
    unittest.main()
