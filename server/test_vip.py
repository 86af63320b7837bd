"""VIP cards, the daily VIP box and the VIP functions the server grants: card
prices, days and limits come from the configuration; a box pays the day's
slot whatever the client names; a replayed body is applied once; the free
speed-ups and the truck's shorter wait are granted from the card alone."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from farmsrv import rules as rules_mod  # noqa: E402
from farmsrv.commands import vip  # noqa: E402
from test_farmserver import NOW, PlayerCase  # noqa: E402

DAY = 86400
TRIAL, WEEK, HALF_YEAR, STORE_CARD = 951001, 951002, 951005, 951006


class VipCase(PlayerCase):
    step = 10
    control = True

    def points(self):
        return int(self.player()["login"]["points"])

    def record(self):
        return self.player()["loadgame"].get("vip_card", {})

    def make_vip(self, days=3, **extra):
        card = {"end_time": str(self.server.clock.now() + days * DAY)}
        card.update(extra)
        self.edit(loadgame={"vip_card": card})

    def buy(self, card_id, cash):
        return self.run_cmd("VipCardCmd", [("action", "buyCard"), ("cardId", card_id),
                                           ("cash", cash)])

    def open_box(self, cash=10, reward="100021:50", idx=0):
        return self.run_cmd("VipCardCmd", [("action", "openBox"), ("reward", reward),
                                           ("cash", cash), ("rewardIdx", idx)])


class LoadTest(VipCase):
    def test_the_load_answer_carries_the_settings_and_the_record(self):
        reply = self.call([("LoadGame", [])], gameuid=self.me["gameuid"],
                          authcode=int(self.me["authcode"]), now=self.now + 5)
        data = reply["response"][0]["data"]
        cfg = data["vip_cfg"]
        self.assertEqual(cfg["cards"][str(TRIAL)], "3|10|8|0|1|0")
        self.assertEqual(cfg["cards"][str(STORE_CARD)], "30|0|0|0|0|1")
        self.assertEqual(cfg["func_info"], "1|3|2|5|3|5|5|5|6|2|7|2|8|3|9|35")
        self.assertEqual((cfg["lv_cfg"], cfg["box_price"], cfg["box_exp"]), ("30|60|90", "10", "3"))
        self.assertEqual(data["vip_card"]["end_time"], "0")
        self.assertTrue(data["vip_card"]["box_data"].startswith("100020|10|"))


class BuyCardTest(VipCase):
    def test_a_card_adds_its_days_for_its_price_and_counts_the_purchase(self):
        self.edit(login={"points": "100"})
        item = self.buy(WEEK, 30)
        self.assertEqual(item["status"], 1, item)
        now = self.server.clock.now()
        end = int(item["data"]["vip_card"]["end_time"])
        self.assertAlmostEqual(end, now + 7 * DAY, delta=30)
        self.assertEqual(item["data"]["points"], "70")
        self.assertEqual(item["data"]["vip_card"]["buy_history"], "%d|1" % WEEK)
        self.assertEqual(self.player()["login"]["isvip"], "1")
        # A second card adds to the running VIP time, not from today.
        item = self.buy(WEEK, 30)
        self.assertEqual(int(item["data"]["vip_card"]["end_time"]), end + 7 * DAY)
        self.assertEqual(self.record()["buy_history"], "%d|2" % WEEK)
        self.assertEqual(self.points(), 40)

    def test_refusals(self):
        self.edit(login={"points": "20"})
        cases = [
            ("unknown card", 1234, 99, 9687),
            ("store-priced card", STORE_CARD, 99, 9688),
            ("offer below the price", WEEK, 29, 9685),
            ("too little cash", WEEK, 30, 9684),
        ]
        for why, card, cash, code in cases:
            with self.subTest(why):
                item = self.buy(card, cash)
                self.assertEqual((item["status"], item["errorCode"]), (0, code), item)
        self.assertEqual(self.points(), 20)
        self.assertEqual(self.record().get("end_time", "0"), "0")

    def test_the_purchase_limit(self):
        self.edit(login={"points": "100"})
        self.assertEqual(self.buy(TRIAL, 8)["status"], 1)
        item = self.buy(TRIAL, 8)
        self.assertEqual((item["status"], item["errorCode"]), (0, 9689))
        self.assertEqual(self.points(), 92)

    def test_a_replayed_purchase_is_applied_once(self):
        self.edit(login={"points": "100"})
        params = [("action", "buyCard"), ("cardId", WEEK), ("cash", 30)]
        self.now += 1
        kw = dict(gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]), now=self.now)
        first = self.call([("VipCardCmd", params)], **kw)
        again = self.call([("VipCardCmd", params)], **kw)
        self.assertEqual(first, again)
        self.assertEqual(self.points(), 70)
        self.assertEqual(self.record()["buy_history"], "%d|1" % WEEK)


class OpenBoxTest(VipCase):
    def test_not_a_vip(self):
        self.edit(login={"points": "50"})
        item = self.open_box()
        self.assertEqual((item["status"], item["errorCode"]), (0, 9144))
        self.make_vip(days=-1)
        item = self.open_box()
        self.assertEqual((item["status"], item["errorCode"]), (0, 9144), "expired")
        self.assertEqual(self.points(), 50)

    def test_a_box_pays_the_days_slot_whatever_the_client_names(self):
        self.make_vip(level="1", exp="58")
        self.edit(login={"points": "50"})
        coin = int(self.player()["login"]["coin"])
        item = self.open_box(reward="100021:5000", idx=3)
        self.assertEqual(item["status"], 1, item)
        data = item["data"]
        # Slot 0 of the configuration: 10 cash; the box costs 10.
        self.assertEqual((data["reward"], data["rewardIdx"], data["cost"]), ("100020:10", "0", "10"))
        self.assertEqual(self.points(), 50)
        self.assertEqual(int(self.player()["login"]["coin"]), coin)
        # Level 1 needs 60: 58 + 3 reaches it, so level 2 starts at 3.
        self.assertEqual((data["vip_card"]["level"], data["vip_card"]["exp"]), ("2", "3"))
        self.assertEqual(data["vip_card"]["func_info"], "3|1")
        # The second opening pays slot 1: 50 coins.
        item = self.open_box()
        self.assertEqual(item["data"]["reward"], "100021:50")
        self.assertEqual(int(self.player()["login"]["coin"]), coin + 50)
        self.assertEqual(self.points(), 40)

    def test_five_boxes_a_day_then_refused_until_the_next_day(self):
        self.make_vip(days=5)
        self.edit(login={"points": "500"})
        for _ in range(5):
            self.assertEqual(self.open_box()["status"], 1)
        item = self.open_box()
        self.assertEqual((item["status"], item["errorCode"]), (0, 9683))
        self.assertEqual(self.points(), 500 - 50 + 10)  # slot 0 paid 10 cash back
        self.advance(DAY)
        item = self.open_box()
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(item["data"]["rewardIdx"], "0", "a new day starts at slot 0")

    def test_price_and_cash_refusals(self):
        self.make_vip()
        self.edit(login={"points": "9"})
        item = self.open_box(cash=5)
        self.assertEqual((item["status"], item["errorCode"]), (0, 9685))
        item = self.open_box(cash=10)
        self.assertEqual((item["status"], item["errorCode"]), (0, 9684))
        self.assertEqual(self.points(), 9)
        self.assertEqual(vip.used(self.record(), vip.FN_BOX), 0)

    def test_a_replayed_opening_is_applied_once(self):
        self.make_vip()
        self.edit(login={"points": "50"})
        params = [("action", "openBox"), ("reward", "100020:10"), ("cash", 10), ("rewardIdx", 0)]
        self.now += 1
        kw = dict(gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]), now=self.now)
        first = self.call([("VipCardCmd", params)], **kw)
        again = self.call([("VipCardCmd", params)], **kw)
        self.assertEqual(first, again)
        self.assertEqual(vip.used(self.record(), vip.FN_BOX), 1)

    def test_friends_see_the_opening_in_their_reward_list(self):
        self.make_vip()
        self.edit(login={"points": "50", "displayname": "Null"})
        self.assertEqual(self.open_box()["status"], 1)
        other = self.second_player()
        reply = self.call([("LoadGame", [])], gameuid=other["gameuid"],
                          authcode=int(other["authcode"]), now=self.now + 5)
        cfg = reply["response"][0]["data"]["vip_cfg"]
        # The name "null" in any case is shown as the game user id.
        self.assertEqual(cfg["friends"].split("|")[:4],
                         ["7", str(self.gameuid), "100020", "10"])
        self.assertEqual(cfg["ids"].split("|")[0], str(self.gameuid))


class GrantedFunctionsTest(VipCase):
    """The VIP functions other commands ask the card for."""

    def test_a_vips_emptied_truck_slot_waits_five_minutes_less(self):
        from test_orders import board, truck_order
        from farmsrv.commands import orders
        self.edit(login={"level": "10"},
                  loadgame={"orderlist": [truck_order(1), truck_order(2)]})
        plain = self.run_cmd("order/OrderDelete", board(1) + [("userDelete", 0),
                                                             ("useVipCard", 1)])
        self.assertEqual(plain["status"], 1, plain)
        self.make_vip()
        item = self.run_cmd("order/OrderDelete", board(2) + [("userDelete", 0),
                                                            ("useVipCard", 0)])
        self.assertEqual(item["status"], 1, item)
        # A claim without a card gains nothing; the card gains without a claim.
        wait_plain = int(plain["data"]["cool_time"]) - self.server.clock.now()
        wait_vip = int(item["data"]["cool_time"]) - self.server.clock.now()
        self.assertAlmostEqual(wait_plain, orders.REFILL_WAIT, delta=30)
        self.assertAlmostEqual(wait_vip, orders.REFILL_WAIT - 5 * 60, delta=30)

    def test_free_workshop_speed_ups_come_from_the_card(self):
        from test_workshops import MILL, SUGAR
        from farmsrv.commands import workshops
        rules = rules_mod.load()
        self.edit(login={"points": "100"})
        claim = [("speed_cash", 0), ("cashCost", 0), ("itemid", str(SUGAR)), ("itemindex", 0),
                 ("dataid", MILL), ("itemtype", "workshop"), ("useVipCard", 1)]

        def add():
            item = self.run_cmd("building/WorkshopAdd", [
                ("packageStr", ""), ("useCash", 0), ("itemid", SUGAR), ("upgradestr", ""),
                ("itemtype", "workshop"), ("dataid", MILL)])
            self.assertEqual(item["status"], 1, item)

        add()
        item = self.run_cmd("building/WorkshopSpeedUp", claim)
        self.assertEqual((item["status"], item["errorCode"]), (0, workshops.CODE_NO_VIP),
                         "no card")
        # One free speed-up left today.
        self.make_vip(func_info="1|%d" % (vip.func_max(rules, vip.FN_FREE_SPEEDUP) - 1),
                      day=str(self.server.clock.now() // vip.DAY))
        item = self.run_cmd("building/WorkshopSpeedUp", claim)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(item["data"]["speed_cash"], "0")
        self.assertEqual(self.points(), 100)
        add()  # behind the finished one, which waits for its harvest
        second = [(k, 1 if k == "itemindex" else v) for k, v in claim]
        item = self.run_cmd("building/WorkshopSpeedUp", second)
        self.assertEqual((item["status"], item["errorCode"]), (0, workshops.CODE_NO_VIP),
                         "the day's free speed-ups are used")
        self.assertEqual(self.points(), 100)


class ConfigTest(unittest.TestCase):
    def test_the_function_list_names_only_known_functions(self):
        rules = rules_mod.load()
        ids = [fid for fid, _ in vip._pairs(vip.config(rules).get("func_info"))]
        self.assertEqual(len(ids), len(set(ids)))
        self.assertLessEqual(set(ids), set(range(1, 11)))
        self.assertEqual(vip.func_max(rules, vip.FN_BOX), 5)


if __name__ == "__main__":
    unittest.main()
