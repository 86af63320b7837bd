"""The newspaper with players of a real server: the list drawn from the
friends' stalls with the daily deal as entry "0", the paid refreshes and
their refusals, the deal bought through "BuyItemCommand" with its checks,
and replayed bodies applied once."""

import unittest

from farmsrv.commands import newspaper
from test_farmserver import PlayerCase

CARROT = 320001
BRICK = 100007
DEAL_ID = "100507"     # five bricks (the "newsdeal" row 100951)
DEAL_PRICE = 8
DEAL_A_DAY = 3


def trade(action, **kw):
    return [("action", action)] + [(k, str(v)) for k, v in kw.items()]


class NewspaperCase(PlayerCase):
    control = True
    step = 10

    def setUp(self):
        super().setUp()
        self.reader = self.second_player()
        self.reader_uid = int(self.reader["gameuid"])

    def sell(self, dataid=0, count=3, price=10, who=None):
        item = self.run_cmd("order/TradeCmd", trade("sendTrade", dataid=dataid, itemid=CARROT,
                                                    itemcnt=count, price=price, putAd=0), who=who)
        self.assertEqual(item["status"], 1, item)

    def poll(self, *params):
        return self.run_cmd("mailbox/GetMailboxData", list(params), who=self.reader)

    def entries(self, item):
        self.assertEqual(item["status"], 1, item)
        trade_list = item["data"]["mailbox"]["trade"]
        return [trade_list[str(i)] for i in range(len(trade_list))]

    def purse(self, gameuid):
        login = self.stored(gameuid)[0]
        return int(login["coin"]), int(login["points"])

    def set_reader(self, **login):
        store = self.server.store
        with store.lock:
            player = store.player_by_gameuid(self.reader_uid)
            player["login"].update({k: str(v) for k, v in login.items()})
            store.save_player(player)

    def count(self, item, gameuid):
        for entry in self.stored(gameuid)[1]["package"]["item"]:
            if entry["id"] == str(item):
                return int(entry["count"])
        return 0

    def assertRefused(self, item, code):
        self.assertEqual((item["status"], item.get("errorCode")), (0, code), item)


class ListTest(NewspaperCase):
    def test_the_list_holds_the_deal_then_the_friends_unsold_offers(self):
        self.sell(dataid=0, count=3, price=10)
        stranger = self.second_player(uid="dev:stranger", befriend=False)
        self.sell(dataid=0, count=2, price=5, who=stranger)
        entries = self.entries(self.poll())
        deal, offers = entries[0], [e for e in entries[1:] if "promotion" not in e]
        self.assertEqual((deal["itemid"], deal["price"], deal["itemcnt"]),
                         (DEAL_ID, str(DEAL_PRICE), str(DEAL_A_DAY)))
        self.assertGreater(int(deal["endTime"]), 0)
        # Only the friend's offer: the stranger's is no sale for the reader.
        self.assertEqual([(o["itemid"], o["itemcnt"], o["price"], o["gameuid"]) for o in offers],
                         [(str(CARROT), "3", "10", str(self.gameuid))])
        self.assertEqual(offers[0]["uname"], self.me.get("displayname", offers[0]["uname"]))
        self.assertIn("socialxpbad", offers[0])

    def test_a_list_is_kept_for_five_minutes_then_drawn_again(self):
        self.assertEqual(len(self.entries(self.poll())), 1)  # the deal alone
        self.sell()
        self.assertEqual(len(self.entries(self.poll())), 1)
        self.advance(newspaper.NEWS_SECONDS)
        self.assertEqual(self.entries(self.poll())[1]["itemid"], str(CARROT))

    def test_a_sold_offer_leaves_the_next_list(self):
        self.sell()
        self.assertEqual(len(self.entries(self.poll())), 2)
        bought = self.run_cmd("order/TradeCmd", trade(
            "doTrade", dataid=0, itemid=CARROT, itemcnt=3, price=10,
            frienduid=self.me["gameuid"], isAdCell=0), who=self.reader)
        self.assertEqual(bought["status"], 1, bought)
        self.advance(newspaper.NEWS_SECONDS)
        self.assertEqual(len(self.entries(self.poll())), 1)

    def test_offers_stand_where_the_paper_shows_them(self):
        # While the deal can be bought it stands on page 1 with entries 1 to
        # 3, so the offers follow it at once. Otherwise page 1 has one sale
        # slot on a one-page paper (entry 2) and more offers start on page 2
        # (entry 4). Either way the last page's fourth slot is the refresh
        # panel, so no offer goes there; and the only entries that are no
        # offers are the deal and, beside the front page, the promotions.
        D, P = "deal", "promotion"
        cases = [
            (True, 0, [D]), (True, 1, [D, 0]), (True, 2, [D, 0, 1]),
            (True, 3, [D, 0, 1]), (True, 4, [D, 0, 1, 2, 3]),
            (True, 6, [D, 0, 1, 2, 3, 4, 5]), (True, 7, [D, 0, 1, 2, 3, 4, 5]),
            (False, 0, [D, P]), (False, 1, [D, P, 0, P]), (False, 2, [D, P, P, P, 0, 1]),
            (False, 4, [D, P, P, P, 0, 1, 2]), (False, 5, [D, P, P, P, 0, 1, 2, 3, 4]),
        ]
        for offered, offers, expected in cases:
            with self.subTest(deal_offered=offered, offers=offers):
                got = newspaper.arrange({"itemid": D}, [{"n": i} for i in range(offers)],
                                        offered)
                self.assertEqual([e["n"] if "n" in e else
                                  P if "promotion" in e else e["itemid"] for e in got], expected)
                if len(got) % 4 == 0:
                    self.assertNotIn("n", got[-1])  # the refresh panel's place

    def test_an_unknown_friend_is_refused(self):
        self.assertRefused(self.poll(("frienduid", 987654)), newspaper.CODE_NO_PLAYER)


class RefreshTest(NewspaperCase):
    def test_coin_refresh_once_a_day_then_cash(self):
        self.set_reader(coin=500, points=3)
        self.poll()
        self.sell()
        item = self.poll(("useCoin", 1))
        self.assertEqual(len(self.entries(item)), 2)  # drawn again at once
        self.assertEqual(self.purse(self.reader_uid), (300, 3))
        self.assertEqual(item["data"]["coin"], "300")
        self.assertEqual(item["data"]["mailbox"]["coinTime"], item["data"]["mailbox"]["callTime"])
        self.assertRefused(self.poll(("useCoin", 1)), newspaper.CODE_COIN_REFRESH_USED)
        self.assertEqual(self.poll(("useCash", 1))["data"]["points"], "2")
        self.assertEqual(self.purse(self.reader_uid), (300, 2))
        self.advance(newspaper.COIN_DAY)
        self.assertEqual(self.poll(("useCoin", 1))["status"], 1)
        self.assertEqual(self.purse(self.reader_uid), (100, 2))

    def test_refusals_take_nothing(self):
        self.set_reader(coin=199, points=0)
        cases = [([("useCoin", 1)], newspaper.CODE_NO_COINS),
                 ([("useCash", 1)], newspaper.CODE_NO_CASH),
                 ([("useCoin", 1), ("useCash", 1)], newspaper.CODE_TWO_PURSES)]
        for params, code in cases:
            with self.subTest(params=params):
                self.assertRefused(self.poll(*params), code)
                self.assertEqual(self.purse(self.reader_uid), (199, 0))

    def test_a_replayed_refresh_is_paid_once(self):
        self.set_reader(coin=0, points=5)
        body = [("mailbox/GetMailboxData", [("useCash", 1)])]
        auth = dict(gameuid=self.reader["gameuid"], authcode=int(self.reader["authcode"]),
                    now=self.now + 5)
        first = self.call(body, **auth)
        again = self.call(body, **auth)
        self.assertEqual(first["response"], again["response"])
        self.assertEqual(self.purse(self.reader_uid), (0, 4))


class DealTest(NewspaperCase):
    def buy(self, item_id=DEAL_ID, count=5):
        return self.run_cmd("BuyItemCommand", [("itemId", item_id), ("itemAccount", count)],
                            who=self.reader)

    def setUp(self):
        super().setUp()
        self.set_reader(points=100, material_max=1000)

    def test_a_deal_buys_its_goods_for_its_price_three_times_a_day(self):
        before = self.count(BRICK, self.reader_uid)
        item = self.buy()
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(item["data"]["itemcnt"], "2")
        self.assertEqual(self.purse(self.reader_uid)[1], 100 - DEAL_PRICE)
        self.assertEqual(self.count(BRICK, self.reader_uid), before + 5)
        self.assertEqual(self.entries(self.poll())[0]["itemcnt"], "2")
        self.buy()
        self.buy()
        self.assertRefused(self.buy(), newspaper.CODE_DEAL_SOLD_OUT)
        self.assertEqual(self.purse(self.reader_uid)[1], 100 - 3 * DEAL_PRICE)
        self.advance(86400)
        self.assertEqual(self.buy()["status"], 1)

    def test_the_last_purchase_of_the_day_brings_the_front_page_back(self):
        # Each purchase's reply carries the list: with the deal and the
        # offer right after it while a purchase is left, then with the
        # front page's promotions and the offer in the one-page sale slot.
        self.sell()
        self.advance(newspaper.NEWS_SECONDS)
        self.assertEqual([e["itemid"] for e in self.entries(self.poll())],
                         [DEAL_ID, str(CARROT)])
        lists = []
        for _ in range(DEAL_A_DAY):
            item = self.buy()
            self.assertEqual(item["status"], 1, item)
            lists.append(item["data"]["mailbox"]["trade"])
        shown = [[t[str(i)].get("promotion", t[str(i)]["itemid"]) for i in range(len(t))]
                 for t in lists]
        self.assertEqual(shown, [[DEAL_ID, str(CARROT)]] * (DEAL_A_DAY - 1) +
                         [[DEAL_ID, "swim", str(CARROT), "market"]])
        self.assertEqual(lists[-1]["0"]["itemcnt"], "0")
        self.assertEqual(self.entries(self.poll())[2]["itemid"], str(CARROT))
        # A new day offers the deal again, the offer right after it.
        self.advance(86400)
        self.assertEqual([e["itemid"] for e in self.entries(self.poll())][:2],
                         [DEAL_ID, str(CARROT)])

    def test_refusals_take_nothing(self):
        before = self.count(BRICK, self.reader_uid)
        self.assertRefused(self.buy(count=4), newspaper.CODE_DEAL_COUNT)
        self.set_reader(material_max=self.count(BRICK, self.reader_uid) + 4)
        self.assertRefused(self.buy(), newspaper.CODE_NO_ROOM)
        self.set_reader(material_max=1000, points=DEAL_PRICE - 1)
        self.assertRefused(self.buy(), newspaper.CODE_NO_CASH)
        self.assertEqual(self.count(BRICK, self.reader_uid), before)
        self.assertEqual(self.purse(self.reader_uid)[1], DEAL_PRICE - 1)
        self.assertEqual(self.entries(self.poll())[0]["itemcnt"], str(DEAL_A_DAY))

    def test_a_replayed_purchase_is_applied_once(self):
        body = [("BuyItemCommand", [("itemId", DEAL_ID), ("itemAccount", 5)])]
        auth = dict(gameuid=self.reader["gameuid"], authcode=int(self.reader["authcode"]),
                    now=self.now + 5)
        first = self.call(body, **auth)
        again = self.call(body, **auth)
        self.assertEqual(first["response"], again["response"])
        self.assertEqual(self.purse(self.reader_uid)[1], 100 - DEAL_PRICE)


if __name__ == "__main__":
    unittest.main()
