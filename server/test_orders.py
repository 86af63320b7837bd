"""Truck orders on the server: orders drawn from the configuration the game
reads, deliveries checked against the package the server keeps, the reward
parked on the truck, the refill wait on the server clock and its cash
speed-up; a refused command changes nothing."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from farmsrv.commands import orders  # noqa: E402
from farmsrv.rules import Rules  # noqa: E402
from test_farmserver import NOW, PlayerCase  # noqa: E402

RULES = Rules()


def truck_order(dataid, need="100001:2", output="coin:40,exp:8", kind="1", cool=0):
    return {"gameuid": "0", "dataid": str(dataid), "order_type": kind, "order_input": need,
            "order_output": output, "create_time": "0", "cool_time": str(cool), "helped": "0",
            "helped_uid": "2"}


def board(dataid, kind=1):
    """The parameters the order board sends with a slot's command."""
    return [("ordertype", kind), ("itemindex", dataid), ("order_input", "100001:2,"),
            ("ore_order_count", 0), ("points_order_count", 0)]


class OrderCase(PlayerCase):
    step = 10  # a new envelope each time (identical ones are replays)
    control = True

    def count(self, item_id):
        for entry in self.player()["loadgame"]["package"]["item"]:
            if entry["id"] == str(item_id):
                return int(entry["count"])
        return 0

    def slot(self, dataid):
        for entry in self.player()["loadgame"]["orderlist"]:
            if entry["dataid"] == str(dataid):
                return entry
        return None

    def assert_refused(self, item, code):
        self.assertEqual((item["status"], item.get("errorCode")), (0, code), item)


class MadeOrdersTest(OrderCase):
    def test_the_level_opens_the_slots_and_orders_follow_the_configuration(self):
        items = {str(row.id): row for row in RULES.rows("Item")}
        for level, slots in ((4, 3), (5, 3), (6, 4), (16, 9), (40, 9)):
            with self.subTest(level=level):
                self.edit(login={"level": str(level)}, loadgame={"orderlist": []})
                item = self.run_cmd("GeneratorNewData", [("type", "order"), ("needData", 4),
                                                         ("isInit", 1)])
                self.assertEqual(item["status"], 1, item)
                made = self.player()["loadgame"]["orderlist"]
                self.assertEqual([o["dataid"] for o in made],
                                 [str(i) for i in range(1, slots + 1)])
                for order in made:
                    coin = 0
                    for piece in order["order_input"].split(","):
                        item_id, count = piece.split(":")
                        row = items[item_id]
                        self.assertGreater(row.int("order_weight"), 0)
                        self.assertLessEqual(row.int("unlock_level"), level)
                        coin += int(count) * row.int("order_coin")
                    reward = dict(p.split(":") for p in order["order_output"].split(","))
                    self.assertEqual(int(reward["coin"]), coin)
                    self.assertEqual(int(reward["exp"]), max(1, coin // orders.EXP_PER_COINS))
                    if order["order_type"] == "1":
                        self.assertIn(int(order["helped_uid"]), orders.NEIGHBOUR_KINDS)
                    else:
                        self.assertEqual((order["order_type"], reward["points"]), ("5", "1"))
                    self.assertEqual(order["cool_time"], "0")

    def test_a_farms_draw_is_seeded_by_farm_day_slot_and_count(self):
        def player(gameuid):
            return {"gameuid": gameuid, "login": {"level": "20"}, "loadgame": {}}
        day = NOW - NOW % 86400
        a = orders.make_order(player(7), RULES, 3, day + 10)
        self.assertEqual(a, dict(orders.make_order(player(7), RULES, 3, day + 80000),
                                 create_time=a["create_time"]))
        draws = {orders.make_order(player(7), RULES, 3, day + d * 86400)["order_input"]
                 for d in range(8)}
        draws |= {orders.make_order(player(g), RULES, 3, day)["order_input"] for g in range(8)}
        self.assertGreater(len(draws), 1)

    def test_existing_slots_stand(self):
        self.edit(login={"level": "6"}, loadgame={"orderlist": [truck_order(2)]})
        self.run_cmd("order/GetOrderDataCmd", [("action", "truck"), ("level", 6)])
        made = self.player()["loadgame"]["orderlist"]
        self.assertEqual([o["dataid"] for o in made], ["1", "2", "3", "4"])
        self.assertEqual(made[1], truck_order(2))


class DeliveryTest(OrderCase):
    def setUp(self):
        super().setUp()
        self.edit(login={"level": "10", "points": "50"},
                  loadgame={"orderlist": [truck_order(5, need="100001:2,100003:3")]})

    def test_delivery_takes_the_items_parks_the_reward_and_answers_the_slots_next_order(self):
        login = self.player()["login"]
        barley, wheat = self.count(100001), self.count(100003)
        item = self.run_cmd("order/OrderFinish", board(5) + [("use_cash", 0)])
        self.assertEqual(item["status"], 1, item)
        self.assertEqual((self.count(100001), self.count(100003)), (barley - 2, wheat - 3))
        self.assertEqual(self.player()["login"]["coin"], login["coin"], "paid on collection")
        nxt = item["data"]
        self.assertEqual(nxt["dataid"], "5")
        self.assertEqual(self.slot(5)["order_input"], nxt["order_input"])
        self.assertEqual(self.slot(99)["order_output"], "coin:40,exp:8")
        # A second delivery waits until the truck is emptied.
        self.edit(loadgame={"package": {"item": [{"id": "100001", "count": "99"},
                                                 {"id": "100003", "count": "99"}]}})
        item = self.run_cmd("order/OrderFinish", board(5) + [("use_cash", 0)])
        self.assert_refused(item, orders.CODE_TRUCK_FULL)
        self.assertEqual(self.run_cmd("order/OrderGetReward", [("ordertype", 1)])["status"], 1)
        self.assertEqual(int(self.player()["login"]["coin"]), int(login["coin"]) + 40)
        self.edit(loadgame={"orderlist": [truck_order(5)]})
        self.assertEqual(self.run_cmd("order/OrderFinish", board(5) + [("use_cash", 0)])["status"],
                         1)

    def test_cash_pays_exactly_what_the_package_lacks(self):
        self.edit(loadgame={"package": {"item": [{"id": "100001", "count": "1"}]}})
        price = (max(1, RULES.row(100001, "Item").int("cash_cost")) * 1
                 + max(1, RULES.row(100003, "Item").int("cash_cost")) * 3)
        item = self.run_cmd("order/OrderFinish", board(5) + [("use_cash", 1)])
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(int(self.player()["login"]["points"]), 50 - price)
        self.assertEqual(item["data"]["points"], str(50 - price))
        self.assertEqual((self.count(100001), self.count(100003)), (0, 0))

    def test_refusals_change_nothing(self):
        cases = [  # name, login, loadgame, slot, use_cash, code
            ("goods no longer owned", {}, {"package": {"item": []}}, 5, 0,
             orders.CODE_ITEMS_MISSING),
            ("cash short for the missing goods", {"points": "0"}, {"package": {"item": []}}, 5,
             1, orders.CODE_NOT_ENOUGH_CASH),
            ("no such slot", {}, {}, 6, 0, orders.CODE_NO_SLOT),
            ("a waiting slot", {}, {"orderlist": [truck_order(5, need="", cool=NOW + 500)]}, 5,
             1, orders.CODE_SLOT_WAITING),
            ("below the truck's level", {"level": "3"}, {}, 5, 0, orders.CODE_LEVEL),
        ]
        for name, login, loadgame, dataid, cash, code in cases:
            with self.subTest(name):
                self.edit(login=dict({"level": "10", "points": "50"}, **login),
                          loadgame=dict({"orderlist": [truck_order(5, need="100001:2")],
                                         "package": {"item": [{"id": "100001",
                                                               "count": "5"}]}}, **loadgame))
                before = self.player()
                item = self.run_cmd("order/OrderFinish", board(dataid) + [("use_cash", cash)])
                self.assert_refused(item, code)
                after = self.player()
                self.assertEqual(after["login"], before["login"])
                self.assertEqual(after["loadgame"]["package"], before["loadgame"]["package"])
                self.assertEqual(after["loadgame"]["orderlist"], before["loadgame"]["orderlist"])

    def test_the_visitors_order_of_the_same_data_id_is_not_a_truck_order(self):
        visitor = truck_order(5, need="100003:1", output="coin:30,exp:4", kind="2")
        self.edit(loadgame={"npcOrderlist": [visitor]})
        coin = int(self.player()["login"]["coin"])
        item = self.run_cmd("order/OrderFinish", [("ordertype", 2), ("itemindex", 5),
                                                  ("use_cash", 0)])
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(int(self.player()["login"]["coin"]), coin + 30)
        self.assertEqual(self.slot(5)["order_input"], "100001:2,100003:3")
        self.assertIsNone(self.slot(99))


class RefillTest(OrderCase):
    def setUp(self):
        super().setUp()
        self.edit(login={"level": "10", "points": "10"},
                  loadgame={"orderlist": [truck_order(1), truck_order(2)]})

    def test_delete_waits_on_the_server_clock_then_a_new_order_comes(self):
        item = self.run_cmd("order/OrderDelete", board(2) + [("userDelete", 0),
                                                             ("useVipCard", 0)])
        self.assertEqual(item["status"], 1, item)
        cool = int(item["data"]["cool_time"])
        self.assertEqual(self.slot(2)["order_input"], "")
        self.assertEqual(self.slot(2)["cool_time"], str(cool))
        # The wait runs on the server's clock from the delete (the suite's
        # start, NOW, may be minutes earlier).
        self.assertAlmostEqual(cool - int(time.time()), orders.REFILL_WAIT, delta=30)
        self.assert_refused(self.run_cmd("order/OrderAddNew", board(2)),
                            orders.CODE_WAIT_NOT_OVER)
        self.assert_refused(self.run_cmd("order/OrderDelete", board(2)),
                            orders.CODE_SLOT_WAITING)
        self.assert_refused(self.run_cmd("order/OrderAddNew", board(1)), orders.CODE_NOT_WAITING)
        self.advance(orders.REFILL_WAIT)
        item = self.run_cmd("order/OrderAddNew", board(2))
        self.assertEqual(item["status"], 1, item)
        self.assertEqual((item["data"]["dataid"], item["data"]["cool_time"]), ("2", "0"))
        self.assertEqual(self.slot(2)["order_input"], item["data"]["order_input"])
        self.assertEqual(self.player()["login"]["points"], "10")

    def test_speed_up_charges_the_servers_price(self):
        self.run_cmd("order/OrderDelete", board(2) + [("userDelete", 0)])
        self.assert_refused(self.run_cmd("order/OrderSpeedUp", board(1)), orders.CODE_NOT_WAITING)
        self.edit(login={"points": "2"})
        self.assert_refused(self.run_cmd("order/OrderSpeedUp", board(2)),
                            orders.CODE_NOT_ENOUGH_CASH)
        self.assertEqual(self.slot(2)["order_input"], "")
        self.assertEqual(self.player()["login"]["points"], "2")
        self.advance(orders.REFILL_WAIT - 250)  # under 300 s left: one step
        item = self.run_cmd("order/OrderSpeedUp", board(2))
        self.assertEqual(item["status"], 1, item)
        self.assertEqual((item["data"]["cost"], item["data"]["points"]), ("1", "1"))
        self.assertEqual(self.slot(2)["cool_time"], "0")
        self.assertTrue(self.slot(2)["order_input"])

    def test_price_steps(self):
        for rest, price in ((900, 3), (301, 2), (300, 1), (1, 1), (0, 1), (-40, 1)):
            with self.subTest(rest=rest):
                self.assertEqual(orders.speed_up_price(NOW + rest, NOW), price)

    def test_the_trains_give_up_is_not_a_truck_command(self):
        self.assertFalse(orders.is_truck({"ordertype": 4, "itemindex": 0, "ore_order_count": 0}))
        self.assertFalse(orders.is_truck({"ordertype": 4, "itemindex": 1003}))
        self.assertTrue(orders.is_truck({"ordertype": 4, "itemindex": 9, "ore_order_count": 0}))


if __name__ == "__main__":
    unittest.main()
