"""Treasure chests and tickets against a real server and the game's own
configuration: opening (free and paid) pays the stored reward whatever the
client names, throwing away, the friend's-farm slot, each refusal, a
replayed opening applied once, new chests drawn from the "ChestReward" rows
on a later game day; the four tickets bought one at a time at their cash
prices."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from farmsrv import rules as rules_mod  # noqa: E402
from farmsrv.commands import chest, shop  # noqa: E402
from test_farmserver import PlayerCase  # noqa: E402

BLUE_TICKET = 100026
CARROT = 320001


class ConfigurationTest(unittest.TestCase):
    def test_each_farm_kind_has_a_pool_of_goods_the_client_knows(self):
        rules = rules_mod.load()
        for farm in ("own", "friend"):
            with self.subTest(farm=farm):
                row = chest.chest_row(rules, farm)
                self.assertIsNotNone(row)
                self.assertEqual(row.int("chest"), 110001)
                self.assertIsNotNone(rules.row(110001, "Chest"))
                pool = rules_mod.pairs(row.get("rewards"))
                self.assertGreaterEqual(len(pool), 3)
                for item_id, count in pool:
                    self.assertIsNotNone(rules.row(item_id, "Item"), item_id)
                    self.assertGreater(count, 0)
                    self.assertNotEqual(item_id, chest.CHEST_GOODS)
                self.assertTrue(0 <= row.int("paid_percent", -1) <= 100)

    def test_a_drawn_chest_is_three_distinct_candidates_of_the_pool_and_an_index(self):
        rules = rules_mod.load()
        pool = set(rules_mod.pairs(chest.chest_row(rules, "own").get("rewards")))
        seen_paid = set()
        for seed in range(40):
            text, free = chest.draw_chest(rules, "own", "farm:%d" % seed)
            candidates, k = chest.parse(text)
            self.assertEqual(len(set(candidates)), 3)
            self.assertTrue(set(candidates) <= pool)
            self.assertIn(k, (0, 1, 2))
            seen_paid.add(free)
        self.assertEqual(seen_paid, {"0", "1"})  # both kinds occur at 50 %
        self.assertEqual(chest.draw_chest(rules, "own", "same"),
                         chest.draw_chest(rules, "own", "same"))

    def test_parse_rejects_malformed_chests(self):
        self.assertEqual(chest.parse("1:2,3:4,5:6,2"), ([(1, 2), (3, 4), (5, 6)], 2))
        for text in ("0", "", "1:2,3:4,5:6", "1:2,3:4,5:6,3", "1:2,3:4,5:6,-1", "1:2,3,5:6,0",
                     "1:0,3:4,5:6,0", "1:2,3:4,5:6,0,7", None):
            with self.subTest(text=text):
                self.assertIsNone(chest.parse(text))


class ChestCase(PlayerCase):
    control = True

    def set_box(self, **record):
        self.edit(loadgame={"boxData": dict({"item": "0", "free": "1", "fitem": "0",
                                             "ffree": "1"}, **record)})

    def box(self):
        return self.stored()[1]["boxData"]

    def wealth(self):
        login, loadgame = self.stored()
        package = {i["id"]: int(i["count"]) for i in loadgame["package"]["item"]}
        return int(login["points"]), int(login["coin"]), int(login["exp"]), package

    def open_box(self, reward="", index="", use_cash=0, fgameuid=None, action="open"):
        params = [("action", action), ("rewardItem", reward)]
        if fgameuid is not None:
            params.append(("fgameuid", fgameuid))
        params += [("rewardIndex", index), ("useCash", use_cash)]
        return self.run_cmd("reward/RewardBoxCmd", params)

    def friend(self):
        login, _ = self.login(uid="dev:chest-friend")
        return int(login["gameuid"])


class OpenTest(ChestCase):
    def test_a_free_chest_pays_the_stored_reward_whatever_the_client_names(self):
        self.set_box(item="%d:2,%d:5,100021:40,1" % (BLUE_TICKET, CARROT), free="1")
        points, coin, exp, package = self.wealth()
        # The client claims the coins; the chest holds the carrots.
        item = self.open_box(reward="100021:40", index="2", use_cash=0)
        self.assertEqual(item["status"], 1, item)
        data = item["data"]
        self.assertEqual((data["rewardIndex"], data["rewardItem"], data["cost"]),
                         ("1", "%d:5" % CARROT, "0"))
        after = self.wealth()
        self.assertEqual(after[:3], (points, coin, exp))
        self.assertEqual(after[3][str(CARROT)], package.get(str(CARROT), 0) + 5)
        self.assertEqual(self.box()["item"], "0")
        # Opened: a second opening and a clear find no chest.
        self.assertEqual(self.open_box()["errorCode"], chest.CODE_NO_CHEST)
        self.assertEqual(self.open_box(action="clear")["errorCode"], chest.CODE_NO_CHEST)

    def test_rewards_of_each_kind_are_credited_where_they_belong(self):
        cases = [("100020:2", (2, 0, 0)), ("100021:40", (0, 40, 0)), ("100022:30", (0, 0, 30)),
                 ("100023:1", (0, 0, 0))]
        for reward, (cash, coins, exp) in cases:
            with self.subTest(reward=reward):
                self.set_box(item="%s,1:1,2:1,0" % reward, free="1")
                before = self.wealth()
                item = self.open_box()
                self.assertEqual(item["status"], 1, item)
                after = self.wealth()
                self.assertEqual(after[:3], (before[0] + cash, before[1] + coins, before[2] + exp))
                self.assertEqual(after[3], before[3])  # chest goods are never credited
                self.assertEqual((item["data"]["points"], item["data"]["coin"]),
                                 (str(after[0]), str(after[1])))

    def test_a_paid_chest_costs_three_cash_and_exactly_three_is_enough(self):
        self.set_box(item="%d:2,%d:5,100021:40,0" % (BLUE_TICKET, CARROT), free="0")
        self.edit(login={"points": "3"})
        tickets = self.wealth()[3].get(str(BLUE_TICKET), 0)
        item = self.open_box(reward="%d:2" % BLUE_TICKET, index="0", use_cash=1)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual((item["data"]["cost"], item["data"]["points"]), ("3", "0"))
        points, _, _, package = self.wealth()
        self.assertEqual(points, 0)
        self.assertEqual(package[str(BLUE_TICKET)], tickets + 2)

    def test_refusals_leave_the_chest_purses_and_package_alone(self):
        friend = self.friend()
        cases = [
            ("no chest", {"item": "0"}, {}, chest.CODE_NO_CHEST),
            ("malformed chest", {"item": "1:1,2:2,3"}, {}, chest.CODE_NO_CHEST),
            ("two cash for a paid chest", {"item": "1:1,2:2,3:3,0", "free": "0"},
             {"use_cash": 1, "points": "2"}, chest.CODE_NO_CASH),
            ("a paid chest opened as free", {"item": "1:1,2:2,3:3,0", "free": "0"},
             {"use_cash": 0}, chest.CODE_MUST_PAY),
            ("the own farm as a friend's", {"fitem": "1:1,2:2,3:3,0"},
             {"fgameuid": self.gameuid}, chest.CODE_NO_FARM),
            ("an unknown farm", {"fitem": "1:1,2:2,3:3,0"}, {"fgameuid": 987654},
             chest.CODE_NO_FARM),
            ("no chest on friends' farms", {"item": "1:1,2:2,3:3,0"}, {"fgameuid": friend},
             chest.CODE_NO_CHEST),
        ]
        for name, record, options, code in cases:
            with self.subTest(name=name):
                self.set_box(**record)
                self.edit(login={"points": options.pop("points", "20")})
                before, box = self.wealth(), self.box()
                item = self.open_box(**options)
                self.assertEqual(item["status"], 0, item)
                self.assertEqual(item["errorCode"], code)
                self.assertEqual(self.wealth(), before)
                self.assertEqual(self.box(), box)

    def test_a_replayed_opening_is_applied_once(self):
        self.set_box(item="100021:40,1:1,2:1,0", free="0")
        self.edit(login={"points": "10"})
        coin = self.wealth()[1]
        params = [("action", "open"), ("rewardItem", "100021:40"), ("rewardIndex", "0"),
                  ("useCash", 1)]
        self.now += 1
        first = self.call([("reward/RewardBoxCmd", params)], gameuid=self.me["gameuid"],
                          authcode=int(self.me["authcode"]), now=self.now)
        again = self.call([("reward/RewardBoxCmd", params)], gameuid=self.me["gameuid"],
                          authcode=int(self.me["authcode"]), now=self.now)
        self.assertEqual(first, again)
        self.assertEqual(self.wealth()[:2], (7, coin + 40))


class FriendAndClearTest(ChestCase):
    def test_the_friend_slot_is_opened_on_another_farm_and_leaves_the_own_chest(self):
        friend = self.friend()
        self.set_box(item="1:1,2:2,3:3,0", free="0", fitem="100021:10,100021:20,100021:30,2",
                     ffree="1")
        coin = self.wealth()[1]
        item = self.open_box(reward="100021:30", index="2", fgameuid=friend)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(item["data"]["rewardItem"], "100021:30")
        self.assertEqual(self.wealth()[1], coin + 30)
        self.assertEqual(self.box()["fitem"], "0")
        self.assertEqual(self.box()["item"], "1:1,2:2,3:3,0")

    def test_clear_throws_the_chest_away_without_paying_or_charging(self):
        self.set_box(item="100021:40,1:1,2:1,0", free="0")
        self.edit(login={"points": "0"})
        before = self.wealth()
        item = self.open_box(action="clear")
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.wealth(), before)
        self.assertEqual(self.box()["item"], "0")


class RefillTest(ChestCase):
    def load(self):
        return self.run_cmd("LoadGame", [])["data"]["boxData"]

    def test_an_emptied_slot_gets_a_new_chest_on_a_later_game_day_only(self):
        self.set_box(item="100021:40,1:1,2:1,0", fitem="0")
        self.assertEqual(self.open_box()["status"], 1)
        box = self.load()
        self.assertEqual((box["item"], box["fitem"]), ("0", "0"))  # the same day: none
        self.advance(chest.DAY)
        box = self.load()
        for key, free_key in (("item", "free"), ("fitem", "ffree")):
            with self.subTest(slot=key):
                self.assertIsNotNone(chest.parse(box[key]), box)
                self.assertIn(box[free_key], ("0", "1"))
        # A chest waiting in its slot stays as it is.
        self.advance(chest.DAY)
        self.assertEqual(self.load(), box)


# The ticket dialog's offers: item and cash price.
TICKETS = ((100030, 15), (100026, 30), (100027, 50), (100028, 80))


class TicketTest(ChestCase):
    def buy(self, item_id):
        return self.run_cmd("BuyItemCommand", [("itemId", item_id), ("itemAccount", 1)])

    def test_the_configuration_prices_the_four_tickets(self):
        rules = rules_mod.load()
        for item_id, price in TICKETS:
            with self.subTest(item=item_id):
                row = rules.row(item_id, "Item")
                self.assertEqual((row.get("type"), row.int("cash_cost")), ("ticket", price))

    def test_exact_cash_buys_one_ticket_and_the_next_is_refused(self):
        for item_id, price in TICKETS:
            with self.subTest(item=item_id):
                self.edit(login={"points": str(price)})
                owned = self.wealth()[3].get(str(item_id), 0)
                item = self.buy(item_id)
                self.assertEqual(item["status"], 1, item)
                self.assertEqual(item["data"]["cost"], {"points": str(price), "coin": "0"})
                self.assertEqual(item["data"]["items"], {str(item_id): str(owned + 1)})
                self.assertEqual(self.wealth()[0], 0)
                refused = self.buy(item_id)
                self.assertEqual((refused["status"], refused["errorCode"]),
                                 (0, shop.CODE_NO_CASH), refused)
                self.assertEqual(self.wealth()[3][str(item_id)], owned + 1)


if __name__ == "__main__":
    unittest.main()
