"""The circus against a real server: the animal boxes (prices, the free box
of a cycle and the first one at level 6, the animal drawn into the house, a
full house refused before anything is paid) and the treasure-box game
(start, the boxes in order, the monkey paid for or a random pick, the
collection from the server's own record). Figures come from the
configuration the game reads."""

import os
import sys
import unittest
from unittest import mock

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from farmsrv import rules as rules_mod  # noqa: E402
from farmsrv.commands import circus, zoo  # noqa: E402
from test_zoo import ZooCase  # noqa: E402

RULES = rules_mod.load()
PRICES = {t: circus.box_row(RULES, t).int("price") for t in range(1, 5)}
START = circus.treasure_row(RULES).int("price")


class CircusCase(ZooCase):
    def cash(self):
        return int(self.stored()[0]["points"])

    def data(self):
        return self.stored()[1].get("circusData", {})

    def refused(self, item, code):
        self.assertEqual(item["status"], 0, item)
        self.assertEqual(item["errorCode"], code, item)

    def ok(self, item):
        self.assertEqual(item["status"], 1, item)
        return item["data"]

    def circus(self, action, **params):
        return self.run_cmd("CircusCmd", [("action", action)] + list(params.items()))


class AnimalBoxTest(CircusCase):
    def buy(self, box=1, guide=False, dataid=None):
        params = {"dataid": str(self.dataid() if dataid is None else dataid), "character": 3,
                  "boxType": box}
        if guide:
            params["useGuide"] = "1"
        return self.circus("buy", **params)

    def test_each_box_charges_its_price_and_puts_one_of_its_animals_into_the_house(self):
        for box in range(1, 5):
            with self.subTest(box=box):
                self.put([])
                self.edit(login={"points": "100"},
                          loadgame={"circusData": {"buyNum": "0"}})
                data = self.ok(self.buy(box))
                allowed = [a for a, _ in circus.box_animals(circus.box_row(RULES, box))]
                self.assertIn(int(data["itemId"]), allowed)
                self.assertEqual(self.cash(), 100 - PRICES[box])
                self.assertEqual(data["points"], str(100 - PRICES[box]))
                animals = self.animals()
                self.assertEqual(len(animals), 1)
                self.assertEqual(animals[0][zoo.ITEM], int(data["itemId"]))
                self.assertEqual(animals[0][zoo.CHARACTER], 3)
                self.assertEqual(data["buyNum"], "1")

    def test_the_box_after_five_is_free_and_the_sixth_starts_a_new_cycle(self):
        self.put([])
        self.edit(login={"points": "100"}, loadgame={"circusData": {"buyNum": "4"}})
        self.assertEqual(self.ok(self.buy(2))["buyNum"], "5")
        self.assertEqual(self.cash(), 100 - PRICES[2])
        data = self.ok(self.buy(4))
        self.assertEqual(data["cost"], "0")
        self.assertEqual(self.cash(), 100 - PRICES[2])
        self.assertEqual(data["buyNum"], "0")

    def test_the_first_box_is_free_once_below_level_seven(self):
        cases = [("level 6, first", "6", {}, True),
                 ("level 6, taken already", "6", {"freeUsed": "1"}, False),
                 ("level 7", "7", {}, False)]
        for name, level, extra, free in cases:
            with self.subTest(name):
                self.put([])
                self.edit(login={"points": "50", "level": level},
                          loadgame={"circusData": dict({"buyNum": "0"}, **extra)})
                self.ok(self.buy(1, guide=True))
                self.assertEqual(self.cash(), 50 if free else 50 - PRICES[1])
                self.assertEqual(self.data().get("freeUsed"), "1" if free or extra else None)

    def test_refusals_take_nothing(self):
        full = [self.grown(character=1)] * (zoo.capacity(self.house()) + zoo.REWARD_ROOM + 1)
        cases = [
            ("house full", lambda: self.put(full), {}, circus.CODE_HOUSE_FULL),
            ("no such house", lambda: None, {"dataid": 99999}, circus.CODE_NO_HOUSE),
            ("no such box", lambda: None, {"box": 5}, circus.CODE_NO_BOX),
            ("not enough cash", lambda: self.edit(login={"points": "11"}), {},
             circus.CODE_NO_CASH),
            ("below level 6", lambda: self.edit(login={"level": "5"}), {}, circus.CODE_LOCKED),
        ]
        for name, arrange, args, code in cases:
            with self.subTest(name):
                self.put([])
                self.edit(login={"points": "30", "level": "20"},
                          loadgame={"circusData": {"buyNum": "2"}})
                arrange()
                before = (self.cash(), len(self.animals()))
                self.refused(self.buy(**args), code)
                self.assertEqual((self.cash(), len(self.animals())), before)
                self.assertEqual(self.data()["buyNum"], "2")

    def test_a_box_may_fill_the_house_past_its_room_as_far_as_the_game_allows(self):
        room = zoo.capacity(self.house())
        self.put([self.grown(character=1)] * (room + zoo.REWARD_ROOM))
        self.edit(loadgame={"circusData": {"buyNum": "5"}})
        self.ok(self.buy(1))
        self.assertEqual(len(self.animals()), room + zoo.REWARD_ROOM + 1)
        # Full now, and a full house is refused even for the free box.
        self.edit(loadgame={"circusData": {"buyNum": "5"}})
        self.refused(self.buy(1), circus.CODE_HOUSE_FULL)
        self.assertEqual(self.data()["buyNum"], "5")

    def test_a_replayed_buy_is_applied_once(self):
        self.put([])
        self.edit(login={"points": "100"}, loadgame={"circusData": {"buyNum": "0"}})
        body = [("CircusCmd", [("action", "buy"), ("dataid", str(self.dataid())),
                               ("character", 2), ("boxType", 1)])]
        first = self.call(body, gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]),
                          now=self.now + 5)
        again = self.call(body, gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]),
                          now=self.now + 5)
        self.assertEqual(first["response"], again["response"])
        self.assertEqual(self.cash(), 100 - PRICES[1])
        self.assertEqual(len(self.animals()), 1)


class TreasureTest(CircusCase):
    def setUp(self):
        super().setUp()
        self.put([])
        self.edit(login={"points": "50", "coin": "0"}, loadgame={"circusData": {}})

    def open(self, index, reset=False):
        params = {"index": index}
        if reset:
            params["reset"] = 1
        return self.circus("openOneBox", **params)

    def test_a_whole_game_opens_five_boxes_in_order_and_pays_them_once(self):
        with mock.patch.object(circus, "_weighted", lambda pairs, rng: pairs[0][0]):
            data = self.ok(self.circus("startOpenBox", openType=1))
            self.assertEqual(data["boxDetail"], "start")
            self.assertEqual(self.cash(), 50 - START)
            self.refused(self.open(2), circus.CODE_WRONG_BOX)
            with mock.patch.object(circus, "treasure_row", lambda rules: FakeRow(0)):
                for box in range(1, 6):
                    data = self.ok(self.open(box))
                    self.assertEqual(len(data["boxDetail"].split(",")), box)
            self.refused(self.open(6), circus.CODE_NO_GAME)
        first = circus.treasure_rewards(circus.treasure_row(RULES))[0][0]
        self.assertEqual(self.data()["boxDetail"], ",".join([first] * 5))
        data = self.ok(self.circus("getBoxAward", getType=1, dataid=self.dataid(),
                                   rewardList=["100020:999"], monkey=0))
        item, count = map(int, first.split(":"))
        self.assertEqual(item, circus.COINS)
        self.assertEqual(int(self.stored()[0]["coin"]), 5 * count)
        self.assertEqual(self.cash(), 50 - START)  # the game's own list is never paid
        self.assertEqual(data["boxDetail"], "")
        self.refused(self.circus("getBoxAward", dataid=self.dataid()), circus.CODE_NO_REWARD)

    def test_start_refusals(self):
        cases = [("cash", {"login": {"points": str(START - 1)}}, circus.CODE_NO_CASH),
                 ("level", {"login": {"level": "14"}}, circus.CODE_LOCKED),
                 ("running", {"loadgame": {"circusData": {"boxDetail": "100021:5"}}},
                  circus.CODE_GAME_RUNNING)]
        for name, edit, code in cases:
            with self.subTest(name):
                self.edit(login={"points": "50", "level": "20"},
                          loadgame={"circusData": {}})
                self.edit(**edit)
                before = self.cash()
                self.refused(self.circus("startOpenBox", openType=1), code)
                self.assertEqual(self.cash(), before)

    def test_the_monkey_is_paid_for_or_a_reward_is_picked(self):
        self.edit(loadgame={"circusData": {"boxDetail": "100021:500,100022:20,monkey",
                                           "lastOpenType": "3"}})
        self.refused(self.open(4), circus.CODE_NO_MONKEY)
        self.refused(self.open(2, reset=True), circus.CODE_WRONG_BOX)
        # Paying for box 3 again costs 5 and never gives the monkey back.
        with mock.patch.object(circus, "_weighted", lambda pairs, rng: "100007:2"):
            data = self.ok(self.open(3, reset=True))
        self.assertEqual(data["boxDetail"], "100021:500,100022:20,100007:2")
        self.assertEqual(self.cash(), 45)
        # The monkey again: a random pick names one of the earlier boxes.
        self.edit(loadgame={"circusData": {"boxDetail": "100021:500,100022:20,monkey",
                                           "lastOpenType": "3"}})
        data = self.ok(self.circus("randomAward"))
        box = int(data["lastOpenType"]) % 10
        self.assertIn(box, (1, 2))
        self.refused(self.circus("randomAward"), circus.CODE_NO_MONKEY)
        self.refused(self.open(3, reset=True), circus.CODE_NO_MONKEY)
        exp = int(self.stored()[0].get("exp", 0))
        self.ok(self.circus("getBoxAward", dataid=self.dataid(), monkey=1))
        login = self.stored()[0]
        self.assertEqual((int(login["coin"]), int(login["exp"]) - exp),
                         (500, 0) if box == 1 else (0, 20))

    def test_the_monkey_without_a_pick_collects_nothing(self):
        self.edit(loadgame={"circusData": {"boxDetail": "100021:500,monkey",
                                           "lastOpenType": "2"}})
        self.refused(self.circus("getBoxAward", dataid=self.dataid(), monkey=1),
                     circus.CODE_NO_REWARD)

    def test_animal_rewards_go_into_the_house_which_needs_room_for_all(self):
        detail = "10020:1,100021:500,10021:1"
        capacity = zoo.capacity(self.house())
        self.put([self.grown(character=1)] * (capacity - 1))
        self.edit(loadgame={"circusData": {"boxDetail": detail}})
        self.refused(self.circus("getBoxAward", dataid=self.dataid()), circus.CODE_HOUSE_FULL)
        self.assertEqual(int(self.stored()[0]["coin"]), 0)
        self.assertEqual(self.data()["boxDetail"], detail)
        self.put([])
        self.ok(self.circus("getBoxAward", dataid=self.dataid()))
        self.assertEqual([a[zoo.ITEM] for a in self.animals()], [10020, 10021])
        self.assertEqual(int(self.stored()[0]["coin"]), 500)

    def test_a_replayed_opening_draws_once(self):
        self.edit(loadgame={"circusData": {"boxDetail": "start"}})
        body = [("CircusCmd", [("index", 1), ("action", "openOneBox")])]
        auth = dict(gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]),
                    now=self.now + 5)
        first = self.call(body, **auth)
        again = self.call(body, **auth)
        self.assertEqual(first["response"], again["response"])
        self.assertEqual(len(self.data()["boxDetail"].split(",")), 1)


class FakeRow:
    """A treasure row without the monkey."""

    real = circus.treasure_row(RULES)

    def __init__(self, monkey):
        self.monkey = monkey

    def int(self, name, default=0):
        return self.monkey if name == "monkey_percent" else self.real.int(name, default)

    def get(self, name, default=None):
        return self.real.get(name, default)


if __name__ == "__main__":
    unittest.main()
