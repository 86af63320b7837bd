"""The monkey thief against a real server: a monkey comes to a built workshop
(control request), MonkeyCommand drives it off for 2 visit energy or catches
it with a net (or the net's cash price), pays the drawn reward once and the
record goes."""

import json
import os
import sys
import unittest
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from farmsrv.commands import monkey as mk  # noqa: E402
from test_workshops import MILL, WorkshopCase  # noqa: E402

NET = mk.NET


class MonkeyTest(WorkshopCase):
    def control(self, body):
        request = urllib.request.Request(
            "http://127.0.0.1:%d/control/monkey" % self.server.server_address[1],
            data=json.dumps(body).encode("utf-8"), headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=10) as response:
                return response.status, json.loads(response.read().decode("utf-8"))
        except urllib.error.HTTPError as e:
            return e.code, json.loads(e.read().decode("utf-8"))

    def bring_monkey(self, dataid=MILL):
        status, reply = self.control({"gameuid": int(self.me["gameuid"]), "dataid": dataid})
        self.assertEqual(status, 200, reply)
        return reply["monkey"]

    def monkey_cmd(self, action, dataid=MILL, user_cash=0):
        return self.run_cmd("MonkeyCommand",
                            [("action", action), ("dataid", dataid), ("userCash", user_cash)])

    def set_login(self, **values):
        self.edit(lambda login, loadgame: login.update({k: str(v) for k, v in values.items()}))

    def set_net(self, count):
        def change(login, loadgame):
            items = [i for i in loadgame["package"]["item"] if i["id"] != str(NET)]
            if count:
                items.append({"id": str(NET), "count": str(count)})
            loadgame["package"]["item"] = items
        self.edit(change)

    def net_count(self):
        _, loadgame = self.stored()
        return next((int(i["count"]) for i in loadgame["package"]["item"]
                     if i["id"] == str(NET)), 0)

    def wealth(self):
        """Coins, cash and the package as the server keeps them."""
        login, loadgame = self.stored()
        return (int(login["coin"]), int(login["points"]),
                {i["id"]: int(i["count"]) for i in loadgame["package"]["item"]})

    def assert_paid(self, before, reward):
        coin, points, package = before[0], before[1], dict(before[2])
        if reward["type"] == "coin":
            coin += int(reward["coin"])
        elif reward["type"] == "points":
            points += int(reward["points"])
        else:
            item_id, count = reward["items"].split(":")
            package[item_id] = package.get(item_id, 0) + int(count)
        after = self.wealth()
        self.assertEqual(after[:2], (coin, points))
        self.assertEqual({k: v for k, v in after[2].items() if k != str(NET)},
                         {k: v for k, v in package.items() if k != str(NET)})

    def test_a_monkey_comes_to_a_built_workshop_only(self):
        record = self.bring_monkey()
        self.assertEqual(record["dataid"], str(MILL))
        _, loadgame = self.stored()
        self.assertEqual(loadgame["monkey"], record)
        # a plot is no seat; nor is a building the farm lacks
        for dataid in (1, 99):
            status, reply = self.control({"gameuid": int(self.me["gameuid"]), "dataid": dataid})
            self.assertEqual(status, 400, reply)
        # without a data id it picks one of the built workshops
        status, reply = self.control({"gameuid": int(self.me["gameuid"])})
        self.assertEqual((status, reply["monkey"]["dataid"]), (200, str(MILL)))
        # the load-game data carries the record
        relog, _ = self.login()
        self.assertEqual(self.stored()[1]["monkey"]["dataid"], str(MILL))

    def test_driven_off_costs_two_energy_and_pays_once(self):
        self.bring_monkey()
        self.set_login(visit_energy=2)
        before = self.wealth()
        item = self.monkey_cmd("driven")
        self.assertEqual(item["status"], 1, item)
        reward = item["data"]["rewards"]
        self.assertIn(reward["type"], ("item", "points", "coin"))
        self.assert_paid(before, reward)
        login, loadgame = self.stored()
        self.assertEqual(login["visit_energy"], "0")
        self.assertNotIn("monkey", loadgame)
        again = self.monkey_cmd("driven")
        self.assertEqual((again["status"], again.get("errorCode")), (0, mk.CODE_NO_MONKEY))
        self.assert_paid(before, reward)

    def test_caught_with_a_net_or_its_price(self):
        for user_cash, nets, cash_left in ((0, 1, 25), (1, 0, 23)):
            with self.subTest(user_cash=user_cash):
                self.bring_monkey()
                self.set_net(nets)
                self.set_login(points=25)
                before = self.wealth()
                item = self.monkey_cmd("arrest", user_cash=user_cash)
                self.assertEqual(item["status"], 1, item)
                self.assertEqual(self.net_count(), 0)
                reward = item["data"]["rewards"]
                if reward["type"] == "points":
                    cash_left += int(reward["points"])
                self.assertEqual(self.wealth()[1], cash_left)
                self.assertNotIn("monkey", self.stored()[1])
                coin, _, package = before
                self.assert_paid((coin, self.wealth()[1] - (int(reward["points"])
                                  if reward["type"] == "points" else 0), package), reward)

    def test_refusals_change_nothing(self):
        cases = [
            ("no monkey", None, {}, ("driven", MILL, 0), mk.CODE_NO_MONKEY),
            ("another building", MILL, {}, ("arrest", 2, 0), mk.CODE_NO_MONKEY),
            ("one energy", MILL, {"visit_energy": 1}, ("driven", MILL, 0), mk.CODE_NO_ENERGY),
            ("no net", MILL, {"points": 25}, ("arrest", MILL, 0), mk.CODE_NO_NET),
            ("no cash", MILL, {"points": 1}, ("arrest", MILL, 1), mk.CODE_NO_CASH),
        ]
        for name, seat, login, (action, dataid, user_cash), code in cases:
            with self.subTest(name):
                self.edit(lambda lg, ld: ld.pop("monkey", None))
                if seat is not None:
                    self.bring_monkey(seat)
                self.set_net(0)
                if login:
                    self.set_login(**login)
                before = self.stored()
                item = self.monkey_cmd(action, dataid, user_cash)
                self.assertEqual((item["status"], item.get("errorCode")), (0, code), item)
                self.assertEqual(self.stored(), before)

    def test_the_same_monkey_brings_the_same_reward(self):
        player = {"gameuid": 7}
        monkey = {"dataid": "4", "time": "1000"}
        self.assertEqual(mk.draw_reward(player, monkey), mk.draw_reward(player, dict(monkey)))
        seen = {json.dumps(mk.draw_reward(player, {"dataid": "4", "time": str(t)}))
                for t in range(200)}
        self.assertEqual(len(seen), len(mk.REWARDS))
        for kind, value in mk.REWARDS:
            if kind == "item":
                item_id, _ = value.split(":")
                self.assertIsNotNone(self.server.rules.row(int(item_id), "Item"), value)


class VisitCase(WorkshopCase):

    def load(self):
        item = self.run_cmd("LoadGame", [])
        self.assertEqual(item["status"], 1, item)
        return item["data"].get("monkey")

    def days(self, count):
        """The monkeys that came over `count` game days, each sent away."""
        visits = []
        for _ in range(count):
            self.advance(mk.DAY)
            monkey = self.load()
            if monkey is not None:
                self.assertEqual(self.stored()[1]["monkey"], monkey)
                visits.append(monkey)
                self.edit(lambda _, loadgame: loadgame.pop("monkey"))
                # gone for today: the next load of the day draws nothing
                self.assertIsNone(self.load())
        return visits


class VisitTest(VisitCase):
    """Monkeys come by themselves when the farm loads: at most one draw per
    game day, only to a built workshop."""

    def test_some_days_a_monkey_sits_on_the_built_workshop(self):
        visits = self.days(40)
        self.assertTrue(0 < len(visits) < 40, visits)
        self.assertEqual({v["dataid"] for v in visits}, {str(MILL)})

    def test_no_workshop_built_no_monkey(self):
        self.set_mill(level=0)
        self.assertEqual(self.days(40), [])

    def test_a_monkey_already_there_stays_the_one(self):
        self.edit(lambda _, loadgame: loadgame.update(monkey={"dataid": str(MILL),
                                                              "time": "5"}))
        for _ in range(10):
            self.advance(mk.DAY)
            self.assertEqual(self.load(), {"dataid": str(MILL), "time": "5"})


class NoVisitTest(VisitCase):
    def test_a_server_without_visits_brings_none(self):
        self.server.game.monkey_visits = False   # as --no-monkey-visits starts it
        self.assertEqual(self.days(40), [])


if __name__ == "__main__":
    unittest.main()
