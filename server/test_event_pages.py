"""The limited-time animal sale on the server: the offer the game reads
("getUserDailyMission"), a purchase into the animal house at the server's
price from a stock shared by all players, each refusal taking nothing, a
replayed purchase applied once, and the login's "LimitActivity" end."""

import json
import os
import sys
import unittest
import urllib.request
from unittest import mock

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from farmserver import JsonObject  # noqa: E402
from farmsrv.commands import activities, limitsale, zoo  # noqa: E402
from test_zoo import ZooCase  # noqa: E402

FIRST, SECOND = 10046, 10038


def buy(dataid, item):
    return [("activitykey", "SuperPigActivity"), ("action", "buySuperPig"),
            ("activityParams", JsonObject([("dataid", str(dataid)), ("itemid", str(item))]))]


OFFER = [("activitykey", "SuperPigActivity"), ("action", "getUserDailyMission"),
         ("activityParams", "iosQuellan")]


class SaleCase(ZooCase):
    control = True

    def start_sale(self, seconds=3600):
        request = urllib.request.Request(
            "http://127.0.0.1:%d/control/activity" % self.port,
            data=json.dumps({"key": "SuperPigActivity", "action": "start",
                             "seconds": seconds}).encode(),
            headers={"Content-Type": "application/json"})
        with urllib.request.urlopen(request, timeout=10) as response:
            return json.loads(response.read().decode())

    def offer(self, who=None):
        item = self.run_cmd("other/ActivityBase", OFFER, who)
        self.assertEqual(item["status"], 1, item)
        return item["data"]

    def cash(self):
        return int(self.stored()[0]["points"])

    def refused(self, item, code):
        self.assertEqual((item["status"], item.get("errorCode")), (0, code), item)


class OfferTest(SaleCase):
    def test_no_sale_answers_without_data_and_the_login_has_no_end(self):
        self.assertNotIn("data", self.offer())
        login, _ = self.login(now=self.now + 1)
        self.assertNotIn("LimitActivity", login["openparams"])

    def test_the_offer_names_both_animals_with_price_stock_end_and_interval(self):
        run = self.start_sale(3600)
        data = self.offer()["data"]
        self.assertEqual(data["id"], "%d,%d" % (FIRST, SECOND))
        self.assertEqual(data["cost"], {str(FIRST): "30", str(SECOND): "60"})
        self.assertEqual(data["remain"], {str(FIRST): "50", str(SECOND): "20"})
        self.assertEqual(data["endtime"], str(run["endTime"]))
        self.assertEqual(data["timerefresh"], "60")
        self.assertEqual(data["number_config"], "8000")
        self.assertEqual(data["days"], "1", "an hour's run is advertised as one day")
        login, _ = self.login(now=self.now + 1)
        self.assertIn("LimitActivity:%d" % run["endTime"], login["openparams"].split(","))

    def test_the_advertised_days_are_the_runs_length_rounded_up(self):
        for seconds, days in ((259200, "3"), (259201, "4"), (86400, "1")):
            self.start_sale(seconds)
            self.assertEqual(self.offer()["data"]["days"], days, seconds)
            self.advance(seconds + 1)

    def test_a_zero_interval_in_the_configuration_is_answered_as_one_second(self):
        self.start_sale()
        with mock.patch.dict(activities.settings("SuperPigActivity"), {"timerefresh": 0}):
            self.assertEqual(self.offer()["data"]["timerefresh"], "1")


class PurchaseTest(SaleCase):
    def setUp(self):
        super().setUp()
        self.put([])
        self.edit(login={"points": "100"})

    def test_a_purchase_takes_the_servers_price_and_one_of_the_shared_stock(self):
        self.start_sale()
        item = self.run_cmd("other/ActivityBase", buy(self.dataid(), SECOND))
        self.assertEqual(item["status"], 1, item)
        data = item["data"]["data"]
        self.assertEqual((data["points"], data["itemid"]), ("40", str(SECOND)))
        self.assertEqual(self.cash(), 40)
        animals = self.animals()
        self.assertEqual([(a[0], a[5]) for a in animals], [(SECOND, int(data["character"]))])
        self.assertEqual(data["record"], zoo.record(animals[0]))
        self.assertEqual(data["remain"][str(SECOND)], "19")
        # Another player sees the stock the first one left.
        other = self.second_player(befriend=False)
        self.assertEqual(self.offer(other)["data"]["remain"],
                         {str(FIRST): "50", str(SECOND): "19"})

    def test_a_replayed_purchase_is_applied_once(self):
        self.start_sale()
        body = [("other/ActivityBase", buy(self.dataid(), FIRST))]
        first = self.call(body, gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]),
                          now=self.now + 5)
        again = self.call(body, gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]),
                          now=self.now + 5)
        self.assertEqual(first["response"], again["response"])
        self.assertEqual(self.cash(), 70)
        self.assertEqual(len(self.animals()), 1)

    def test_each_refusal_takes_nothing(self):
        house = self.house()
        full = [self.grown() for _ in range(zoo.capacity(house) + zoo.REWARD_ROOM + 1)]
        cases = [
            ("no sale", lambda: None, buy(self.dataid(), FIRST), limitsale.CODE_NOT_RUNNING),
            ("not on sale", self.start_sale, buy(self.dataid(), 10022),
             limitsale.CODE_NOT_ON_SALE),
            ("unknown house", lambda: None, buy(self.dataid() + 999, FIRST), zoo.CODE_NO_HOUSE),
            ("too little cash", lambda: self.edit(login={"points": "59"}),
             buy(self.dataid(), SECOND), limitsale.CODE_CASH),
            ("house full", lambda: self.put(full), buy(self.dataid(), FIRST), zoo.CODE_FULL),
        ]
        for name, before, params, code in cases:
            with self.subTest(name):
                before()
                cash, animals = self.cash(), self.animals()
                self.refused(self.run_cmd("other/ActivityBase", params), code)
                self.assertEqual((self.cash(), self.animals()), (cash, animals))

    def test_a_sold_out_animal_is_refused_and_the_other_still_sells(self):
        self.start_sale()
        animals = activities.settings("SuperPigActivity")["animals"]
        with mock.patch.dict(animals, {str(SECOND): {"cost": 60, "stock": 1}}):
            self.assertEqual(self.run_cmd("other/ActivityBase",
                                          buy(self.dataid(), SECOND))["status"], 1)
            self.assertEqual(self.offer()["data"]["remain"][str(SECOND)], "0")
            self.refused(self.run_cmd("other/ActivityBase", buy(self.dataid(), SECOND)),
                         limitsale.CODE_SOLD_OUT)
            self.assertEqual(self.cash(), 40)
            self.assertEqual(self.run_cmd("other/ActivityBase",
                                          buy(self.dataid(), FIRST))["status"], 1)
            self.assertEqual(self.cash(), 10)

    def test_the_sale_ends_at_its_end_time(self):
        self.start_sale(60)
        self.advance(61)
        self.refused(self.run_cmd("other/ActivityBase", buy(self.dataid(), FIRST)),
                     limitsale.CODE_NOT_RUNNING)
        self.assertNotIn("data", self.offer())
        self.assertEqual(self.cash(), 100)

    def test_sale_actions_belong_to_the_sale_only(self):
        self.start_sale()
        wrong = [("activitykey", "TrainOrderActivity"), ("action", "buySuperPig")]
        self.refused(self.run_cmd("other/ActivityBase", wrong), limitsale.CODE_NOT_ON_SALE)
        other = [("activitykey", "SuperPigActivity"), ("action", "getSelfAward")]
        self.assertEqual(self.run_cmd("other/ActivityBase", other)["status"], 0)


if __name__ == "__main__":
    unittest.main()
