"""Levels and achievement stages on the server: thresholds and rewards come
from the configuration the game reads; nothing is credited twice."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from farmsrv.commands import hud  # noqa: E402
from farmsrv.rules import Rules  # noqa: E402
from test_farmserver import PlayerCase  # noqa: E402

RULES = Rules()


def level_coins(level):
    total = 0
    row = RULES.level_row(level)
    for text in (row.get("reward", ""), row.get("rewardItem", "")):
        for pair in filter(None, text.split(",")):
            item, _, count = pair.partition(":")
            if item == "100021":
                total += int(count)
    return total


class HudCase(PlayerCase):
    step = 10  # a new envelope each time (identical ones are replays)


class LevelUpTest(HudCase):
    def test_refused_below_the_threshold_and_for_a_stale_level(self):
        # The seed is level 3 with 45 experience; level 3 ends at 62.
        item = self.run_cmd("user/LevelUp", [("level", 3)])
        self.assertEqual((item["status"], item["errorCode"]), (0, 9120))
        self.edit(login={"exp": "62"})
        item = self.run_cmd("user/LevelUp", [("level", 2)])
        self.assertEqual((item["status"], item["errorCode"]), (0, 9120))
        self.assertEqual(self.player()["login"]["level"], "3")

    def test_two_thresholds_credit_each_level_once(self):
        up5 = RULES.level_row(4).int("levelupexpC")
        self.edit(login={"exp": str(up5 + 1), "coin": "1000", "points": "10"})
        item = self.run_cmd("user/LevelUp", [("level", 3)])
        self.assertEqual(item["status"], 1, item)
        data = item["data"]
        self.assertEqual(data["levels"], ["4", "5"])
        self.assertEqual(data["level"], "5")
        self.assertEqual(int(data["coin"]), 1000 + level_coins(4) + level_coins(5))
        self.assertEqual(data["points"], "11")  # level 5 gives one cash (100020:1)
        self.assertEqual(data["items"], {"100003": "2"})  # level 5's rewardItem, a seed
        package = {e["id"]: e["count"] for e in self.player()["loadgame"]["package"]["item"]}
        self.assertEqual(package["100003"], "12")  # the seed farm's 10 + 2
        # Asking again for the old level credits nothing.
        again = self.run_cmd("user/LevelUp", [("level", 3)])
        self.assertEqual(again["status"], 0)
        self.assertEqual(self.player()["login"]["coin"], data["coin"])

    def test_first_levels_end_at_six_experience(self):
        self.edit(login={"level": "1", "exp": "5", "coin": "0"})
        self.assertEqual(self.run_cmd("user/LevelUp", [("level", 1)])["status"], 0)
        self.edit(login={"exp": "6"})
        item = self.run_cmd("user/LevelUp", [("level", 1)])
        self.assertEqual(item["data"]["level"], "2")
        self.assertEqual(item["data"]["coin"], str(level_coins(2)))

    def test_experience_over_the_cap_is_cut(self):
        self.edit(login={"exp": "6000000"})
        data = self.run_cmd("user/LevelUp", [("level", 3)])["data"]
        self.assertEqual((data["exp"], data["level"]), ("5924371", "65"))
        self.assertEqual(data["levels"], [])
        self.assertEqual(self.run_cmd("user/LevelUp", [("level", 65)])["status"], 0)


class TableTopTest(HudCase):
    """The last Level row is the last level: the experience cap ends it, and
    no level-up is asked for or given beyond it."""

    def test_the_table_runs_to_the_cap_level_and_ends_at_the_experience_cap(self):
        ids = [row.id for row in RULES.levels]
        self.assertEqual(ids, list(range(1, hud.LEVEL_CAP + 1)))
        ends = [row.int("levelupexpC") for row in RULES.levels]
        self.assertEqual(ends, sorted(set(ends)))  # strictly rising
        self.assertEqual(ends[-1], hud.EXP_CAP)

    def test_levels_past_60_are_reached_and_the_top_level_refuses_more(self):
        end = {level: RULES.level_row(level).int("levelupexpC") for level in (60, 64)}
        cases = [
            # (level, exp) -> levels reached, or the refusal
            ((60, end[60] + 3001), ["61"]),
            ((60, 130000), ["61"]),
            ((64, end[64]), ["65"]),
            ((65, hud.EXP_CAP), 9120),
            ((65, end[64] + 1), 9120),
        ]
        for (level, exp), want in cases:
            with self.subTest(level=level, exp=exp):
                self.edit(login={"level": str(level), "exp": str(exp), "coin": "0"})
                item = self.run_cmd("user/LevelUp", [("level", level)])
                if isinstance(want, int):
                    self.assertEqual((item["status"], item["errorCode"]), (0, want))
                    self.assertEqual(self.player()["login"]["level"], str(level))
                else:
                    self.assertEqual(item["status"], 1, item)
                    self.assertEqual(item["data"]["levels"], want)
                    self.assertEqual(item["data"]["level"], want[-1])
                    self.assertEqual(item["data"]["coin"], str(level_coins(int(want[-1]))))

    def test_a_table_ending_below_the_cap_stops_at_its_last_row(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "short.xml")
            with open(path, "w") as f:
                f.write('<Document><Group name="Level"/>'
                        '<Level id="1" levelupexpC="10"/><Level id="2" levelupexpC="28"/>'
                        '<Level id="3" levelupexpC="62"/></Document>')
            short = Rules(path)
        self.assertEqual(hud.top_level(short), 3)
        self.assertTrue(hud._reaches_next_level(2, 28, short))
        self.assertFalse(hud._reaches_next_level(3, 10 ** 6, short))
        self.assertEqual(hud.top_level(RULES), hud.LEVEL_CAP)


class AchievementRewardTest(HudCase):
    def setUp(self):
        super().setUp()
        # 40001: stages 10,50,200, rewards exp:5,points:1;exp:10,points:2;exp:20,points:3
        self.edit(login={"exp": "45", "points": "25"},
                  loadgame={"achievementlist": [{"dataid": "40001", "score": "60",
                                                 "status": "1"}]})

    def test_next_stage_is_paid_once(self):
        item = self.run_cmd("achievement/AchievementReward",
                            [("itemindex", 40001), ("statusindex", 1)])
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(item["data"]["status"], "1,1")
        self.assertEqual((item["data"]["exp"], item["data"]["points"]), ("55", "27"))
        record = self.player()["loadgame"]["achievementlist"][0]
        self.assertEqual(record["status"], "1,1")
        cases = [
            ((40001, 1), 9131),  # already collected
            ((40001, 0), 9131),  # not the next stage
            ((40001, 2), 9132),  # score 60 is below 200
            ((40002, 0), 9130),  # no record
            ((99999, 0), 9130),  # no row
        ]
        for (achievement, stage), code in cases:
            item = self.run_cmd("achievement/AchievementReward",
                                [("itemindex", achievement), ("statusindex", stage)])
            self.assertEqual((item["status"], item["errorCode"]), (0, code), (achievement, stage))
        self.assertEqual(self.player()["login"]["exp"], "55")

    def test_charm_achievement_reads_the_charm(self):
        self.edit(login={"charmValue": "150"},
                  loadgame={"achievementlist": [{"dataid": "40031", "score": "0",
                                                 "status": ""}]})
        item = self.run_cmd("achievement/AchievementReward",
                            [("itemindex", 40031), ("statusindex", 0)])
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(item["data"]["reward"], {"exp": "10"})


class LevelOpeningsTest(HudCase):
    """The requests a new level starts answer from the player's record and
    are refused before their level."""

    def test_answers_come_from_the_record(self):
        self.edit(login={"level": "18"}, loadgame={
            "orderlist": [{"dataid": "1", "order_type": "1"}],
            "GFActivity": {"conf": {"12": "100020:5"}, "buylv": "12", "close": "0"},
            "trainOrderlist": {"0": {"dataid": "7"}}, "trainOrderReward": "100021:30",
            "trainOrderStart": "1700000000"})
        item = self.run_cmd("order/GetOrderDataCmd", [("action", "truck"), ("level", 6)])
        self.assertEqual(item["status"], 1, item)
        # The record's order stands; the other slots of level 18 are made.
        orders = item["data"]["orderlist"]
        self.assertEqual(orders["0"], {"dataid": "1", "order_type": "1"})
        self.assertEqual(sorted(int(o["dataid"]) for o in orders.values()), list(range(1, 10)))
        item = self.run_cmd("other/ActivityBase", [("activitykey", "GrownFundActivity"),
                                                   ("action", "getUserActivityData")])
        gf = item["data"]["GrownFundActivity"]["data"]["GFActivity"]
        self.assertEqual(gf["buylv"], "12")
        item = self.run_cmd("order/OrderAddNew", [("ordertype", 4)])
        self.assertEqual(item["data"]["data"]["trainOrderReward"], "100021:30")
        self.assertEqual(item["data"]["data"]["trainOrderStart"], "1700000000")
        for name, params in (("LotteryCmd", [("action", "getLotteryData")]),
                             ("DailyMission", [("action", "getUserActivityData")]),
                             ("GeneratorNewData", [("type", "order"), ("needData", 4),
                                                   ("isInit", 1)])):
            item = self.run_cmd(name, params)
            self.assertEqual(item["status"], 1, (name, item))
        # Nothing was credited by any of them.
        self.assertEqual(self.player()["login"]["coin"], "1200")

    def test_refused_before_their_level_or_with_other_values(self):
        # The seed farm is at level 3.
        cases = [
            ("order/GetOrderDataCmd", [("action", "truck"), ("level", 6)], 9121),
            ("GeneratorNewData", [("type", "order"), ("needData", 4), ("isInit", 1)], 9121),
            ("order/OrderAddNew", [("ordertype", 4)], 9121),
            ("order/GetOrderDataCmd", [("action", "other"), ("level", 3)], 9002),
            ("order/OrderAddNew", [("ordertype", 1)], 9002),
            ("other/ActivityBase", [("activitykey", "Other"), ("action", "getUserActivityData")],
             9002),
        ]
        for name, params, code in cases:
            item = self.run_cmd(name, params)
            self.assertEqual((item["status"], item["errorCode"]), (0, code), (name, params))


if __name__ == "__main__":
    unittest.main()
