"""The growth fund on the server: bought once through the store's verified
payment report (a report with a wrong sign buys nothing, a second order is
refused), and each row's reward paid once at its level, whatever the client
claims."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_farmserver import NOW, PlayerCase  # noqa: E402
from test_store import StoreCase  # noqa: E402
import farmserver as fs  # noqa: E402


def claim(lv):
    return [("activitykey", "GrownFundActivity"), ("activityParams", fs.JsonObject([("lv", lv)])),
            ("action", "getGrownAward")]


class FundPurchaseTest(StoreCase):
    # Each envelope a second after the last: identical envelopes are replays.
    tick = NOW

    def later(self):
        FundPurchaseTest.tick = max(FundPurchaseTest.tick + 1, int(time.time()))
        return FundPurchaseTest.tick

    def run_cmd(self, name, params, logged=None, **kw):
        kw.setdefault("now", self.later())
        return super().run_cmd(name, params, logged, **kw)

    def balances(self):
        reply = self.call([("LoginNew", [("deviceId", "d1")])], uid="dev:player1",
                          now=self.later())
        login = reply["response"][0]["data"]["login"]
        self.authcode = int(login["authcode"])
        return int(login["points"]), int(login["coin"])

    def fund(self):
        reply = self.call([("LoginNew", [("deviceId", "d1")])], uid="dev:player1",
                          now=self.later())
        item = reply["response"][0]["data"]
        self.authcode = int(item["login"]["authcode"])
        return item["loadgame"]["GFActivity"]

    def test_bought_once_by_a_verified_payment(self):
        self.assertEqual(self.fund()["buylv"], "0")
        order = self.order("cash_6")
        self.assertEqual((order["kind"], order["amount"], order["price"]), ("fund", "1", "30.00"))
        # A report with a wrong sign buys nothing.
        bad = self.upay(order["tradeId"], "1", sign="0" * 32)
        self.assertEqual((bad["status"], bad["errorCode"]), (0, 9203))
        self.assertEqual(self.fund()["buylv"], "0")
        cash = self.balances()[0]
        paid = self.upay(order["tradeId"], "1")
        self.assertEqual(paid["status"], 1, paid)
        self.assertEqual(paid["data"]["kind"], "fund")
        fund = self.fund()
        self.assertNotEqual(fund["buylv"], "0")
        self.assertEqual(self.balances()[0], cash)  # the fund is no cash
        # Once: the replayed report and a new order are refused.
        again = self.upay(order["tradeId"], "1")
        self.assertEqual((again["status"], again["errorCode"]), (0, 9205))
        second = self.run_cmd("StoreOrderCmd", [("goodsId", "cash_6")])
        self.assertEqual((second["status"], second["errorCode"]), (0, 9275))

    def test_an_order_paid_after_another_bought_the_fund_is_refused(self):
        first, second = self.order("cash_6"), self.order("cash_6")
        self.assertEqual(self.upay(first["tradeId"], "1")["status"], 1)
        late = self.upay(second["tradeId"], "1")
        self.assertEqual((late["status"], late["errorCode"]), (0, 9275))


class FundClaimTest(PlayerCase):
    step = 10

    def buy(self, level=12, claimed=""):
        self.edit(login={"level": str(level), "points": "5"},
                  loadgame={"GFActivity": {"conf": {"10": "100020:30", "20": "100020:50",
                                                    "25": "100020:80"},
                                           "buylv": "10", "get": claimed}})

    def test_a_reached_row_pays_once(self):
        self.buy(level=24)
        item = self.run_cmd("other/ActivityBase", claim(20))
        self.assertEqual(item["status"], 1, item)
        login, loadgame = self.stored()
        self.assertEqual(login["points"], "55")
        self.assertEqual(loadgame["GFActivity"]["get"], "Lv:20")
        again = self.run_cmd("other/ActivityBase", claim(20))
        self.assertEqual((again["status"], again["errorCode"]), (0, 9274))
        self.assertEqual(self.stored()[0]["points"], "55")

    def test_refusals(self):
        self.edit(login={"level": "30"})
        item = self.run_cmd("other/ActivityBase", claim(10))
        self.assertEqual((item["status"], item["errorCode"]), (0, 9271))  # not bought
        self.buy(level=24, claimed="Lv:10")
        for label, lv, code in [("no such row", 15, 9272), ("level not reached", 25, 9273),
                                ("claimed", 10, 9274)]:
            with self.subTest(label):
                item = self.run_cmd("other/ActivityBase", claim(lv))
                self.assertEqual((item["status"], item["errorCode"]), (0, code))
        self.assertEqual(self.stored()[0]["points"], "5")

    def test_a_claimed_ten_is_not_a_claimed_one(self):
        self.buy(level=24, claimed="Lv:10")
        self.edit(loadgame={"GFActivity": {"conf": {"1": "100020:7", "10": "100020:30"},
                                           "buylv": "10", "get": "Lv:10"}})
        item = self.run_cmd("other/ActivityBase", claim(1))
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.stored()[0]["points"], "12")

    def test_load_game_shows_the_fund(self):
        reply = self.call([("LoadGame", [])], gameuid=self.me["gameuid"],
                          authcode=int(self.me["authcode"]), now=self.now + 3)
        fund = reply["response"][0]["data"]["GFActivity"]
        self.assertEqual(fund["buylv"], "0")
        self.assertEqual(sorted(fund["conf"], key=int), ["10", "20", "25", "30"])


if __name__ == "__main__":
    unittest.main()
