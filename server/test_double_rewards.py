"""The double-reward activities against a real server: while the visitors'
or the truck's double reward runs, the orders the game is shown carry the
doubled figures (the game splits them into the reward and an equal bonus)
and the server pays exactly those; the stored orders keep their own
figures; each activity doubles only its own orders."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_activities import ActivityCase  # noqa: E402
from test_orders import board, truck_order  # noqa: E402
from test_visitors import order as visitor_order  # noqa: E402
from farmsrv.commands import activities  # noqa: E402

VISITOR, TRUCK = "NPCOrderDoubleActivity", "orderCarDoubleReward"


class DoubleRewardCase(ActivityCase):
    step = 10  # a new envelope each time (identical ones are replays)

    def setUp(self):
        super().setUp()
        self.edit(login={"level": "10", "points": "50"},
                  loadgame={"orderlist": [truck_order(5, need="100001:2", output="coin:41,exp:9")],
                            "npcOrderlist": [visitor_order(7, output="coin:31,exp:5")],
                            "package": {"item": [{"id": "100001", "count": "9"},
                                                 {"id": "100003", "count": "9"}]}})

    def purses(self):
        login = self.player()["login"]
        return int(login["coin"]), int(login["exp"])

    def shown(self):
        """The orders the load answer shows: {list: {data id: output}}."""
        data = self.run_cmd("LoadGame", [])["data"]
        return {key: {o["dataid"]: o["order_output"] for o in data[key]}
                for key in ("orderlist", "npcOrderlist")}

    def deliver_truck(self):
        item = self.run_cmd("order/OrderFinish", board(5) + [("use_cash", 0)])
        self.assertEqual(item["status"], 1, item)
        return item["data"]

    def finish_visitor(self):
        item = self.run_cmd("order/OrderFinish", [("ordertype", 2), ("itemindex", 7),
                                                  ("use_cash", 0)])
        self.assertEqual(item["status"], 1, item)
        return item["data"]


class TruckDoubleTest(DoubleRewardCase):
    def test_the_truck_pays_the_doubled_figures_it_shows(self):
        self.start_run(TRUCK)
        shown = self.shown()
        self.assertEqual(shown["orderlist"]["5"], "coin:82,exp:18")
        self.assertEqual(shown["npcOrderlist"]["7"], "coin:31,exp:5")  # not the visitors'
        nxt = self.deliver_truck()
        stored = {o["dataid"]: o for o in self.player()["loadgame"]["orderlist"]}
        self.assertEqual(stored["99"]["order_output"], "coin:82,exp:18")
        # the next order is answered as shown, stored with its own figures
        self.assertEqual(nxt["order_output"],
                         activities.doubled_output(stored["5"]["order_output"], ("coin", "exp")))
        # the double ends before the truck is emptied: it still pays what it
        # carried from the delivery
        status, reply = self.control_post({"key": TRUCK, "action": "end"})
        self.assertEqual(status, 200, reply)
        coin, exp = self.purses()
        self.assertEqual(self.run_cmd("order/OrderGetReward", [("ordertype", 1)])["status"], 1)
        self.assertEqual(self.purses(), (coin + 82, exp + 18))
        self.assertEqual(self.shown()["orderlist"]["5"], stored["5"]["order_output"])

    def test_without_a_double_the_truck_pays_the_orders_figures(self):
        self.assertEqual(self.shown()["orderlist"]["5"], "coin:41,exp:9")
        self.deliver_truck()
        coin, exp = self.purses()
        self.assertEqual(self.run_cmd("order/OrderGetReward", [("ordertype", 1)])["status"], 1)
        self.assertEqual(self.purses(), (coin + 41, exp + 9))


class VisitorDoubleTest(DoubleRewardCase):
    def test_a_visitor_pays_the_doubled_coins_it_shows(self):
        self.start_run(VISITOR)
        shown = self.shown()
        self.assertEqual(shown["npcOrderlist"]["7"], "coin:62,exp:5")  # coins only
        self.assertEqual(shown["orderlist"]["5"], "coin:41,exp:9")     # not the truck's
        coin, exp = self.purses()
        nxt = self.finish_visitor()
        self.assertEqual(self.purses(), (coin + 62, exp + 5))
        stored = self.player()["loadgame"]["npcOrderlist"][0]
        self.assertEqual(nxt["order_output"],
                         activities.doubled_output(stored["order_output"], ("coin",)))
        self.assertNotEqual(nxt["order_output"], stored["order_output"])

    def test_the_order_after_a_refused_one_is_shown_doubled_too(self):
        self.start_run(VISITOR)
        item = self.run_cmd("order/OrderDelete", [("ordertype", 2), ("itemindex", 7)])
        self.assertEqual(item["status"], 1, item)
        stored = self.player()["loadgame"]["npcOrderlist"][0]
        self.assertEqual(item["data"]["order_output"],
                         activities.doubled_output(stored["order_output"], ("coin",)))

    def test_an_ended_double_pays_single_again(self):
        self.start_run(VISITOR)
        status, reply = self.control_post({"key": VISITOR, "action": "end"})
        self.assertEqual(status, 200, reply)
        self.assertEqual(self.shown()["npcOrderlist"]["7"], "coin:31,exp:5")
        coin, exp = self.purses()
        self.finish_visitor()
        self.assertEqual(self.purses(), (coin + 31, exp + 5))


class DoubledOutputTest(unittest.TestCase):
    def test_only_the_named_whole_figures_double(self):
        cases = [
            ("coin:15,exp:3,points:1", ("coin", "exp"), "coin:30,exp:6,points:1"),
            ("coin:15,exp:3", ("coin",), "coin:30,exp:3"),
            ("coin:x,exp:3", ("coin", "exp"), "coin:x,exp:6"),
            ("", ("coin",), ""),
            ("football:2,coin:0", ("coin", "exp"), "football:2,coin:0"),
        ]
        for text, keys, doubled in cases:
            with self.subTest(text=text):
                self.assertEqual(activities.doubled_output(text, keys), doubled)


if __name__ == "__main__":
    unittest.main()
