"""The merchant's daily board against a real server: drawn from level 6 once
a game day, a task's completion paid once from the server's record, giving a
task up and speeding its wait up for the server's price, the round reward
once all three tasks are done, and the sun exchange; every refusal."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from farmsrv.commands import merchants as mc  # noqa: E402
from test_farmserver import PlayerCase  # noqa: E402


class MerchantCase(PlayerCase):
    control = True

    def setUp(self):
        super().setUp()
        self.edit(login={"level": "6", "points": "10", "coin": "100", "exp": "0",
                         "visit_energy": "5"})

    def daily(self, action, **params):
        return self.run_cmd("DailyMission", [("action", action)] + list(params.items()))

    def board(self):
        item = self.daily("getUserActivityData")
        self.assertEqual(item["status"], 1, item)
        return item["data"]

    def stored_board(self):
        return self.stored()[1]["merchants"]

    def tasks(self, key="11"):
        return [t.split(":") for t in self.stored_board()[key]["str_a"].split(",")]

    def set_task(self, key, index, **fields):
        merchants = self.stored_board()
        tasks = [t.split(":") for t in merchants[key]["str_a"].split(",")]
        names = ("missionid", "count", "wait", "done", "rewardid", "rewardcount")
        for name, value in fields.items():
            tasks[index][names.index(name)] = str(value)
        merchants[key]["str_a"] = ",".join(":".join(t) for t in tasks)
        self.edit(loadgame={"merchants": merchants})

    def package(self):
        return {i["id"]: int(i["count"]) for i in self.stored()[1]["package"]["item"]}

    def suns(self):
        items = self.stored()[1]["package"]["item"]
        return next((int(i["count"]) for i in items if i["id"] == str(mc.SUN)), 0)

    def set_suns(self, count):
        loadgame = self.stored()[1]
        items = [i for i in loadgame["package"]["item"] if i["id"] != str(mc.SUN)]
        items.append({"id": str(mc.SUN), "count": str(count)})
        self.edit(loadgame={"package": {"item": items}})

    def complete(self, index, key="11"):
        task = self.tasks(key)[index]
        return self.daily("completeDailyMissionByNode", dataid=int(key), index=index,
                          missionid=task[0], award="100038:999")

    def refused(self, item, code):
        self.assertEqual((item["status"], item.get("errorCode")), (0, code), item)

    def clock(self):
        return int(self.server.clock.now())


class Board(MerchantCase):
    def test_below_level_6_nothing_is_drawn_or_taken(self):
        self.edit(login={"level": "5"})
        self.assertEqual(self.board(), {})
        self.assertNotIn("merchants", self.stored()[1])
        for action in ("completeDailyMissionByNode", "exchangeBuff", "delNowMission"):
            self.refused(self.daily(action, dataid=11, index=0, missionid="800002", buffid=1),
                         mc.CODE_LEVEL)

    def test_the_login_opens_the_tool_shed_from_level_6(self):
        for n, (level, shown) in enumerate((("5", False), ("6", True), ("20", True))):
            self.edit(login={"level": level})
            login, _ = self.login(now=self.now + 10 * (n + 1))  # not a replay
            entries = login["openparams"].split(",")
            self.assertEqual("DailyMission:1" in entries, shown, (level, entries))
            self.assertLessEqual(sum(e.startswith("DailyMission") for e in entries), 1)

    def test_the_board_of_a_day_from_the_configuration(self):
        data = self.board()
        self.assertEqual(sorted(k for k in data if k != "itemconfig"), ["11", "12", "13", "20"])
        missions = {str(m) for m in range(800000, 850000)}
        for key in mc.ROUNDS:
            tasks = [t.split(":") for t in data[key]["str_a"].split(",")]
            self.assertEqual(len(tasks), 3)
            self.assertEqual(len({t[0] for t in tasks}), 3, "three different missions")
            for t in tasks:
                self.assertIn(t[0], missions)
                self.assertEqual(t[1:4], ["0", "0", "0"])
                self.assertEqual(t[4], str(mc.SUN))
            self.assertEqual(data[key]["finishtimes"], "0")
        self.assertEqual(list(data["itemconfig"]), [k for k, _ in mc.EXCHANGE])
        # The same day answers the same board; the next day draws anew.
        self.assertEqual(self.board(), data)
        self.complete(0)
        self.advance(mc.DAY)
        self.assertEqual(self.board()["11"]["str_a"].split(",")[0].split(":")[3], "0")


class Tasks(MerchantCase):
    def test_a_completion_is_paid_once_from_the_servers_record(self):
        self.board()
        reward = int(self.tasks()[0][5])
        item = self.complete(0)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.suns(), reward, "the record's reward, not the client's 999")
        self.assertEqual(self.stored()[0]["exp"], str(mc.TASK_EXP))
        self.assertEqual(self.tasks()[0][3], "1")
        self.refused(self.complete(0), mc.CODE_DONE)
        self.assertEqual(self.suns(), reward)

    def test_a_replayed_completion_is_applied_once(self):
        self.board()
        task = self.tasks()[1]
        self.now += 1
        envelope = [("DailyMission", [("action", "completeDailyMissionByNode"), ("dataid", 11),
                                      ("index", 1), ("missionid", task[0]), ("award", "")])]
        auth = dict(gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]), now=self.now)
        first = self.call(envelope, **auth)
        again = self.call(envelope, **auth)
        self.assertEqual(first["response"], again["response"])
        self.assertEqual(self.suns(), int(task[5]))

    def test_completions_that_are_refused(self):
        self.board()
        first = self.tasks()[0]
        cases = [
            ({"dataid": 12, "index": 0, "missionid": self.tasks("12")[0][0]}, mc.CODE_NO_TASK),
            ({"dataid": 11, "index": 3, "missionid": first[0]}, mc.CODE_NO_TASK),
            ({"dataid": 11, "index": 1, "missionid": first[0]}, mc.CODE_NO_TASK),
        ]
        for params, code in cases:
            with self.subTest(params):
                self.refused(self.daily("completeDailyMissionByNode", award="", **params), code)
        self.set_task("11", 0, wait=self.clock() + 600)
        self.refused(self.complete(0), mc.CODE_WAITING)
        self.assertEqual(self.suns(), 0)

    def test_giving_up_replaces_the_task_after_a_wait(self):
        self.board()
        before = self.tasks()
        item = self.daily("delNowMission", dataid=11, index=2, missionid=before[2][0], award="")
        self.assertEqual(item["status"], 1, item)
        after = self.tasks()
        self.assertNotIn(after[2][0], {t[0] for t in before})
        self.assertAlmostEqual(int(after[2][2]), self.clock() + mc.WAIT, delta=2)
        self.assertEqual(after[:2], before[:2])
        # Waiting: not given up again, not completed.
        self.refused(self.daily("delNowMission", dataid=11, index=2, missionid=after[2][0]),
                     mc.CODE_WAITING)
        self.refused(self.complete(2), mc.CODE_WAITING)
        # A completed task stays.
        self.complete(0)
        self.refused(self.daily("delNowMission", dataid=11, index=0, missionid=after[0][0]),
                     mc.CODE_DONE)

    def test_a_speed_up_costs_1_cash_up_to_2400_seconds_and_3_above(self):
        # The game clock held still, so that the seconds left are exact.
        fixed = self.clock()
        self.server.clock._real = lambda: fixed
        self.board()
        mission = self.tasks()[1][0]
        for left, cost in ((2400, 1), (2401, 3)):
            with self.subTest(left=left):
                self.set_task("11", 1, wait=fixed + left)
                cash = int(self.stored()[0]["points"])
                item = self.daily("NowMissionSpeedUp", dataid=11, index=1, missionid=mission,
                                  award="", cost="1", refreshtime="1")
                self.assertEqual(item["status"], 1, item)
                self.assertEqual(item["data"]["cost"], str(cost))
                self.assertEqual(int(self.stored()[0]["points"]), cash - cost)
                self.assertEqual(self.tasks()[1][2], "0")
        self.refused(self.daily("NowMissionSpeedUp", dataid=11, index=1, missionid=mission),
                     mc.CODE_WAITING)
        self.set_task("11", 1, wait=self.clock() + 5000)
        self.edit(login={"points": "2"})
        self.refused(self.daily("NowMissionSpeedUp", dataid=11, index=1, missionid=mission),
                     mc.CODE_NO_CASH)
        self.assertEqual(self.stored()[0]["points"], "2")


class Rounds(MerchantCase):
    def test_the_round_reward_once_its_tasks_are_done(self):
        self.board()
        self.complete(0)
        self.refused(self.daily("completeDailyMissionThree", dataid=11, award="100021:99999"),
                     mc.CODE_NOT_DONE)
        self.complete(1)
        self.complete(2)
        coins = int(self.stored()[0]["coin"])
        item = self.daily("completeDailyMissionThree", dataid=11, award="100021:99999")
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(int(self.stored()[0]["coin"]), coins + 300)
        self.assertEqual(self.stored_board()["11"]["finishtimes"], "1")
        # The next round is the current one now.
        self.refused(self.daily("completeDailyMissionThree", dataid=11), mc.CODE_NO_TASK)
        self.refused(self.complete(0, "11"), mc.CODE_NO_TASK)
        self.assertEqual(self.complete(0, "12")["status"], 1)
        # Round 2 pays visit energy.
        self.complete(1, "12")
        self.complete(2, "12")
        energy = int(self.stored()[0]["visit_energy"])
        self.assertEqual(self.daily("completeDailyMissionThree", dataid=12)["status"], 1)
        self.assertEqual(int(self.stored()[0]["visit_energy"]), energy + 5)
        # Round 3's 100020 is paid as point vouchers (100024), as the board
        # credits it; the package's 100020 stays.
        for index in range(3):
            self.complete(index, "13")
        before = self.package()
        self.assertEqual(self.daily("completeDailyMissionThree", dataid=13)["status"], 1)
        after = self.package()
        self.assertEqual(after.get("100024", 0), before.get("100024", 0) + 2)
        self.assertEqual(after.get("100020", 0), before.get("100020", 0))

    def test_every_answer_carries_the_players_figures(self):
        self.board()
        self.set_suns(7)
        self.set_task("11", 0, rewardid=mc.SUN, rewardcount=4)
        item = self.complete(0)
        self.assertEqual(item["status"], 1, item)
        login = self.stored()[0]
        self.assertEqual({k: item["data"][k] for k in ("suns", "points", "coin", "exp",
                                                       "visitEnerge")},
                         {"suns": "11", "points": login["points"], "coin": login["coin"],
                          "exp": login["exp"], "visitEnerge": login["visit_energy"]})
        self.assertEqual(item["data"]["exp"], "10")
        # The figures are not a round and the session skips them.
        self.assertEqual(sorted(k for k, v in item["data"].items() if isinstance(v, dict)),
                         ["11", "12", "13", "20", "itemconfig"])


class Exchange(MerchantCase):
    def test_a_buff_for_suns_once_at_a_time(self):
        self.board()
        self.set_suns(19)
        self.refused(self.daily("exchangeBuff", buffid=1), mc.CODE_NO_SUNS)
        self.set_suns(20)
        item = self.daily("exchangeBuff", buffid=1)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.suns(), 0)
        buff = self.stored_board()["20"]
        self.assertEqual(buff["buffid"], "1")
        self.assertAlmostEqual(int(buff["buffexpiretime"]), self.clock() + mc.BUFF_SECONDS, delta=2)
        self.set_suns(100)
        self.refused(self.daily("exchangeBuff", buffid=2), mc.CODE_BUFF_RUNS)
        self.refused(self.daily("exchangeBuff", buffid=4), mc.CODE_NO_ENTRY)
        self.advance(mc.BUFF_SECONDS + 1)
        self.assertEqual(self.daily("exchangeBuff", buffid=3)["status"], 1)
        self.assertEqual(self.suns(), 70)

    def test_an_item_for_suns_into_the_package(self):
        self.board()
        self.set_suns(12)
        item = self.daily("exchangeItem", itemid="100024")
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.suns(), 2)
        items = {i["id"]: int(i["count"]) for i in self.stored()[1]["package"]["item"]}
        self.assertEqual(items.get("100024"), 1)
        for itemid, code in (("1", mc.CODE_NO_ENTRY), ("100021", mc.CODE_NO_ENTRY),
                             ("100026", mc.CODE_NO_SUNS)):
            with self.subTest(itemid):
                self.refused(self.daily("exchangeItem", itemid=itemid), code)
        self.assertEqual(self.suns(), 2)


if __name__ == "__main__":
    unittest.main()
