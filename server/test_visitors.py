"""Visitor orders, the truck's reward, the VIP daily
points on the server: amounts come from the stored
records and the configuration, never from the client; nothing pays twice."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_farmserver import NOW, PlayerCase  # noqa: E402


def order(dataid, item="100003", count=2, output="coin:30,exp:4", cool=0):
    return {"gameuid": "0", "dataid": str(dataid), "order_type": "2",
            "order_input": "%s:%d" % (item, count), "order_output": output,
            "create_time": "0", "cool_time": str(cool), "helped": "0", "helped_uid": "0"}


class VisitorCase(PlayerCase):
    step = 10  # a new envelope each time (identical ones are replays)

    def count(self, item_id):
        for entry in self.player()["loadgame"]["package"]["item"]:
            if entry["id"] == item_id:
                return int(entry["count"])
        return 0

class VisitorOrderTest(VisitorCase):
    def test_finish_takes_the_items_pays_the_reward_and_answers_the_next_order(self):
        self.edit(loadgame={"npcOrderlist": [order(7)]})
        coin = int(self.player()["login"]["coin"])
        wheat = self.count("100003")
        item = self.run_cmd("order/OrderFinish", [("ordertype", 2), ("itemindex", 7),
                                                  ("use_cash", 0)])
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.count("100003"), wheat - 2)
        self.assertEqual(int(self.player()["login"]["coin"]), coin + 30)
        nxt = item["data"]
        self.assertEqual(nxt["dataid"], "8")
        self.assertEqual(int(nxt["cool_time"]) - int(nxt["create_time"]), 300)
        self.assertEqual(self.player()["loadgame"]["npcOrderlist"], [nxt])
        # The finished order is gone: finishing it again is refused.
        again = self.run_cmd("order/OrderFinish", [("ordertype", 2), ("itemindex", 7),
                                                   ("use_cash", 0)])
        self.assertEqual((again["status"], again["errorCode"]), (0, 9140))

    def test_refusals(self):
        cases = [
            ("unknown order", [order(7)], 8, 0, {}, 9140),
            ("items missing without cash", [order(7, count=500)], 7, 0, {}, 9141),
            ("cash too short", [order(7, count=500)], 7, 1, {"points": "0"}, 9143),
            ("still cooling down", [order(7, cool=NOW + 99999)], 7, 0, {}, 9140),
        ]
        for name, orders, index, cash, login, code in cases:
            with self.subTest(name):
                self.edit(login=login, loadgame={"npcOrderlist": orders})
                before = self.player()
                item = self.run_cmd("order/OrderFinish", [("ordertype", 2), ("itemindex", index),
                                                          ("use_cash", cash)])
                self.assertEqual((item["status"], item["errorCode"]), (0, code), item)
                after = self.player()
                self.assertEqual(after["login"]["coin"], before["login"]["coin"])
                self.assertEqual(after["loadgame"]["package"], before["loadgame"]["package"])

    def test_cash_pays_for_what_the_package_lacks(self):
        self.edit(login={"points": "1000"}, loadgame={"npcOrderlist": [order(7, count=12)]})
        wheat = self.count("100003")
        item = self.run_cmd("order/OrderFinish", [("ordertype", 2), ("itemindex", 7),
                                                  ("use_cash", 1)])
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.count("100003"), 0)
        self.assertLess(int(self.player()["login"]["points"]), 1000)
        self.assertEqual(wheat, 10)

    def test_delete_replaces_the_order_without_paying(self):
        self.edit(loadgame={"npcOrderlist": [order(7)]})
        coin = self.player()["login"]["coin"]
        item = self.run_cmd("order/OrderDelete", [("ordertype", 2), ("itemindex", 7)])
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(item["data"]["dataid"], "8")
        self.assertEqual(self.player()["login"]["coin"], coin)


class TruckRewardTest(VisitorCase):
    def test_pays_the_stored_reward_once(self):
        self.edit(loadgame={"orderlist": [order(3), order(99, output="coin:15,exp:8")]})
        login = self.player()["login"]
        item = self.run_cmd("order/OrderGetReward", [("ordertype", 1), ("useBuff", -1)])
        self.assertEqual(item["status"], 1, item)
        after = self.player()["login"]
        self.assertEqual(int(after["coin"]), int(login["coin"]) + 15)
        self.assertEqual(int(after["exp"]), int(login["exp"]) + 8)
        self.assertEqual([o["dataid"] for o in self.player()["loadgame"]["orderlist"]], ["3"])
        again = self.run_cmd("order/OrderGetReward", [("ordertype", 1)])
        self.assertEqual((again["status"], again["errorCode"]), (0, 9142))


class VipTest(VisitorCase):
    def test_vip_points_once_a_day_and_only_for_a_vip(self):
        item = self.run_cmd("VipCardCmd", [("action", "getPoints")])
        self.assertEqual((item["status"], item["errorCode"]), (0, 9144))
        # The VIP card's record decides; the daily cash is the card's
        # function 2 (5 cash in the configuration).
        self.edit(login={"points": "10"}, loadgame={"vip_card": {"end_time": str(NOW + 86400)}})
        item = self.run_cmd("VipCardCmd", [("action", "getPoints")])
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.player()["login"]["points"], "15")
        item = self.run_cmd("VipCardCmd", [("action", "getPoints")])
        self.assertEqual((item["status"], item["errorCode"]), (0, 9145))
        self.assertEqual(self.player()["login"]["points"], "15")


if __name__ == "__main__":
    unittest.main()
