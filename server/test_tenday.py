"""The ten-day discount offer on the server: one day bought a day on the
server's clock at the server's price with both goods paid, the day the
client names checked, and each box's cash drawn and paid by the server once,
whatever amount the client sends."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_farmserver import PlayerCase  # noqa: E402
import farmserver as fs  # noqa: E402
from farmsrv.commands import tenday  # noqa: E402
from farmsrv.farm import package_count  # noqa: E402


def act(action, **params):
    return [("activitykey", "BuyTenDay"), ("activityParams", fs.JsonObject(list(params.items()))),
            ("action", action)]


class TenDayTest(PlayerCase):
    control = True

    def offer(self):
        item = self.run_cmd("other/ActivityBase", [("activitykey", "BuyTenDay"),
                                                   ("action", "getUserActivityData")])
        self.assertEqual(item["status"], 1, item)
        return item["data"]["data"]["BuyTenDay"]

    def buy(self, day):
        return self.run_cmd("other/ActivityBase", act("buyItemByDay", day=str(day)))

    def test_offer_lists_ten_days(self):
        offer = self.offer()
        self.assertEqual((offer["buyday"], offer["isbuy"], offer["hasaward"], offer["number"]),
                         ("0", "0", "", "0"))
        self.assertEqual(list(offer["itemconfig"]), [str(d) for d in range(1, 11)])
        first = offer["itemconfig"]["1"]
        self.assertEqual(first, {"item": "100021:500:100034:10", "price": "3", "oPrice": "10"})

    def test_a_day_is_charged_and_both_goods_paid_once_a_day(self):
        # The energy is the farm's own "visit_energy" (the game reads it at
        # login): the bundle adds to it and the answer names the sum.
        self.edit(login={"points": "20", "coin": "100", "visit_energy": "21"})
        item = self.buy(2)  # buying day 1 names day 2
        self.assertEqual(item["status"], 1, item)
        self.assertEqual((item["data"]["cost"], item["data"]["points"]), ("3", "17"))
        self.assertEqual(item["data"]["visitEnerge"], "31")
        login, loadgame = self.stored()
        self.assertEqual((login["points"], login["coin"], login["visit_energy"]), ("17", "600", "31"))
        self.assertNotIn("visitEnerge", login)
        offer = self.offer()
        self.assertEqual((offer["buyday"], offer["isbuy"], offer["number"]), ("1", "1", "1"))
        again = self.buy(3)
        self.assertEqual((again["status"], again["errorCode"]), (0, tenday.CODE_BOUGHT_TODAY))
        self.advance(86400)
        self.assertEqual(self.offer()["isbuy"], "0")
        item = self.buy(3)
        self.assertEqual(item["status"], 1, item)
        login, loadgame = self.stored()
        self.assertEqual((login["points"], login["coin"]), ("12", "1400"))
        self.assertEqual(package_count({"login": login, "loadgame": loadgame}, 100024), 1)

    def test_refusals_leave_cash_and_day(self):
        self.edit(login={"points": "2"})
        for label, day, code in [("another day than the next", 3, tenday.CODE_WRONG_DAY),
                                 ("the day itself", 1, tenday.CODE_WRONG_DAY),
                                 ("not enough cash", 2, tenday.CODE_NO_CASH)]:
            with self.subTest(label):
                item = self.buy(day)
                self.assertEqual((item["status"], item["errorCode"]), (0, code))
        self.edit(loadgame={"BuyTenDay": {"buyday": "10", "lastbuy": "0", "hasaward": "10"}})
        self.edit(login={"points": "500"})
        done = self.buy(12)
        self.assertEqual((done["status"], done["errorCode"]), (0, tenday.CODE_OFFER_DONE))
        self.assertEqual(self.stored()[0]["points"], "500")

    def test_boxes_pay_the_servers_draw_once(self):
        for stage, (least, most) in sorted(tenday.BOXES.items()):
            with self.subTest(stage=stage):
                self.edit(login={"points": "0"},
                          loadgame={"BuyTenDay": {"buyday": str(stage), "lastbuy": "0",
                                                  "hasaward": "3" if stage == 10 else ""}})
                item = self.run_cmd("other/ActivityBase",
                                    act("getAwardByKey", key=str(stage), add="9999"))
                self.assertEqual(item["status"], 1, item)
                amount = int(item["data"]["add"])
                self.assertTrue(least <= amount <= most, amount)
                self.assertEqual(self.stored()[0]["points"], str(amount))
                self.assertEqual(self.offer()["hasaward"], str(stage))
                again = self.run_cmd("other/ActivityBase", act("getAwardByKey", key=str(stage)))
                self.assertEqual((again["status"], again["errorCode"]), (0, tenday.CODE_NO_BOX))
                self.assertEqual(self.stored()[0]["points"], str(amount))

    def test_a_box_of_another_stage_is_refused(self):
        self.edit(loadgame={"BuyTenDay": {"buyday": "4", "lastbuy": "0", "hasaward": ""}})
        for key in ("3", "4", "10"):
            with self.subTest(key=key):
                item = self.run_cmd("other/ActivityBase", act("getAwardByKey", key=key))
                self.assertEqual((item["status"], item["errorCode"]), (0, tenday.CODE_NO_BOX))

    def test_the_login_names_the_offer_until_it_is_done(self):
        self.assertIn("DailyTenActivity:1", self.login(now=self.now + 1)[0]["openparams"].split(","))
        self.edit(loadgame={"BuyTenDay": {"buyday": "10", "lastbuy": "0", "hasaward": "10"}})
        self.assertNotIn("DailyTenActivity:1",
                         self.login(now=self.now + 2)[0]["openparams"].split(","))

    def test_ten_day_actions_need_the_ten_day_key(self):
        item = self.run_cmd("other/ActivityBase", [("activitykey", "GrownFundActivity"),
                                                   ("action", "buyItemByDay")])
        self.assertEqual(item["status"], 0)


if __name__ == "__main__":
    unittest.main()
