"""The train: its repair through "building/Buy" and the giving up of its
orders through "order/OrderDelete", against a real server with a movable
game clock."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from farmsrv.commands import placement, train  # noqa: E402
from test_farmserver import PlayerCase  # noqa: E402

TRAIN = 230037


class TrainCase(PlayerCase):
    control = True
    step = 10  # a new envelope each time (identical ones are replays)

    def clock(self):
        return self.server.clock.now()

    def repair(self, x=20, y=-43):
        # What the train sends: no "buytype".
        return self.run_cmd("building/Buy", [("itemid", str(TRAIN)), ("itemtype", "workshop"),
                                             ("iso_x", x), ("iso_y", y), ("dataid", 0)])

    def train_entry(self):
        return next((b for b in self.player()["loadgame"]["buildings"]
                     if b["itemid"] == str(TRAIN)), None)

    def give_up(self, user=0):
        return self.run_cmd("order/OrderDelete", [
            ("ordertype", 4), ("itemindex", 0), ("order_input", ""), ("ore_order_count", 0),
            ("userDelete", user)])


class RepairTest(TrainCase):
    def test_refusals_take_nothing(self):
        cases = [  # level, coins, spot, code
            (17, 16000, (20, -43), placement.CODE_LOCKED),   # the train opens at 18
            (18, 15999, (20, -43), placement.CODE_NO_COINS),   # one coin short
            (18, 16000, (16, -43), train.CODE_TRAIN_SPOT),   # not the locked train's spot
            (18, 16000, (10, 10), train.CODE_TRAIN_SPOT),
        ]
        for level, coins, spot, code in cases:
            with self.subTest(level=level, coins=coins, spot=spot):
                self.edit(login={"level": str(level), "coin": str(coins)})
                item = self.repair(*spot)
                self.assertEqual((item["status"], item["errorCode"]), (0, code), item)
                self.assertEqual(self.player()["login"]["coin"], str(coins))
                self.assertIsNone(self.train_entry())

    def test_repair_pays_the_row_price_once_and_builds(self):
        self.edit(login={"level": "18", "coin": "20000", "points": "7"})
        item = self.repair()
        self.assertEqual(item["status"], 1, item)
        data = item["data"]
        self.assertEqual(self.player()["login"]["coin"], "4000")
        self.assertEqual(self.player()["login"]["points"], "7")
        entry = self.train_entry()
        self.assertEqual((entry["dataid"], entry["iso_x"], entry["iso_y"], entry["level"]),
                         (data["dataid"], "20", "-43", "0"))
        self.assertEqual(int(data["place_time"]), int(entry["place_time"]))
        # One train a farm.
        item = self.repair()
        self.assertEqual((item["status"], item["errorCode"]), (0, train.CODE_TRAIN_OWNED))
        self.assertEqual(self.player()["login"]["coin"], "4000")
        # Built like any workshop: completed once its build time is over.
        build = [("speed_cash", 0), ("action", "buildLevelUp"), ("itemtype", "workshop"),
                 ("dataid", int(data["dataid"]))]
        item = self.run_cmd("building/WorkshopBuild", build)
        self.assertEqual(item["status"], 0, item)
        self.server.clock.advance(60)
        item = self.run_cmd("building/WorkshopBuild", build)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.train_entry()["level"], "1")


class GiveUpTest(TrainCase):
    def built_train(self, start, boxes=None):
        buildings = self.player()["loadgame"]["buildings"] + [{
            "dataid": "90", "itemid": str(TRAIN), "iso_x": "20", "iso_y": "-43", "level": "1",
            "lv": "1", "state": "0", "direction": "0", "movingstate": "1", "place_time": "1"}]
        if boxes is None:
            boxes = {"0": {"dataid": "1001", "order_type": "4", "order_input": "100003:2",
                           "order_output": "coin:40,exp:6", "helped": "0", "helped_uid": "0"}}
        self.edit(loadgame={"buildings": buildings, "trainOrderlist": boxes,
                            "trainOrderReward": "coin:100", "trainOrderStart": str(start)})

    def test_the_window_decides_the_automatic_give_up(self):
        start = self.clock()
        self.built_train(start)
        self.server.clock.advance(train.ORDER_WINDOW - 30)
        item = self.give_up()
        self.assertEqual((item["status"], item["errorCode"]), (0, train.CODE_WINDOW_OPEN), item)
        self.assertEqual(self.player()["loadgame"]["trainOrderStart"], str(start))
        self.server.clock.advance(30)
        item = self.give_up()
        self.assertEqual(item["status"], 1, item)
        now = self.clock()
        data = item["data"]["data"]
        stored = self.player()["loadgame"]
        # The next train: new boxes, a new reward, away until its start.
        self.assertEqual(data["trainOrderlist"], stored["trainOrderlist"])
        self.assertEqual(len(data["trainOrderlist"]), train.BOXES)
        self.assertTrue(all(box["order_output"] and box["order_type"] == "4"
                            for box in data["trainOrderlist"].values()))
        self.assertEqual(data["trainOrderlist"]["0"]["dataid"], "1001")
        self.assertEqual(data["trainOrderReward"], stored["trainOrderReward"])
        self.assertAlmostEqual(int(data["trainOrderStart"]), now + train.TRAIN_AWAY_SECONDS,
                               delta=5)
        self.assertEqual(stored["trainOrderStart"], data["trainOrderStart"])
        # Away now: nothing to give up until it is back.
        item = self.give_up()
        self.assertEqual((item["status"], item["errorCode"]), (0, train.CODE_TRAIN_AWAY), item)

    def test_refusals(self):
        start = self.clock() - train.ORDER_WINDOW
        item = self.give_up()  # no train
        self.assertEqual((item["status"], item["errorCode"]), (0, train.CODE_NO_TRAIN), item)
        self.built_train(start, boxes={})
        item = self.give_up()
        self.assertEqual((item["status"], item["errorCode"]), (0, train.CODE_NO_TRAIN_ORDERS))
        # The player gives up only while nothing is loaded, and before the
        # window is over too.
        self.built_train(self.clock(), boxes={
            "0": {"dataid": "1001", "order_output": ""},
            "1": {"dataid": "1002", "order_output": "coin:5"}})
        item = self.give_up(user=1)
        self.assertEqual((item["status"], item["errorCode"]), (0, train.CODE_BOX_LOADED))
        self.built_train(self.clock())
        self.assertEqual(self.give_up(user=1)["status"], 1)

    def test_the_visitor_orders_are_untouched(self):
        self.built_train(self.clock() - train.ORDER_WINDOW)
        before = self.player()["loadgame"]["npcOrderlist"]
        self.assertEqual(self.give_up()["status"], 1)
        self.assertEqual(self.player()["loadgame"]["npcOrderlist"], before)


class FirstTrainTest(TrainCase):
    def test_level_18_brings_the_first_train_once(self):
        self.edit(login={"level": "18"})
        item = self.run_cmd("order/OrderAddNew", [("ordertype", 4)])
        self.assertEqual(item["status"], 1, item)
        data = item["data"]["data"]
        self.assertEqual(len(data["trainOrderlist"]), train.BOXES)
        self.assertAlmostEqual(int(data["trainOrderStart"]), self.clock(), delta=5)
        stored = self.player()["loadgame"]
        self.assertEqual(stored["trainOrderStart"], data["trainOrderStart"])
        # Asked again: the same train.
        self.server.clock.advance(100)
        again = self.run_cmd("order/OrderAddNew", [("ordertype", 4)])["data"]["data"]
        self.assertEqual(again, data)


if __name__ == "__main__":
    unittest.main()
