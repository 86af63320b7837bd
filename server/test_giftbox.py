"""The gift box and the slot machine on the server: the sign-in calendar on
the game clock (one sign-in a day, a make-up day paid once, the monthly
award once), reward codes kept by the server and redeemed once per player,
and the lottery whose prize the server draws; each refusal changes nothing
and a replayed body is applied once."""

import json
import os
import sys
import time
import unittest
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from farmsrv import rules as rules_mod  # noqa: E402
from farmsrv.commands import giftbox  # noqa: E402
from test_farmserver import PlayerCase  # noqa: E402

DAY = 86400


def package(player, item_id):
    for entry in player["loadgame"].get("package", {}).get("item", []):
        if str(entry.get("id")) == str(item_id):
            return int(entry["count"])
    return 0


class GiftCase(PlayerCase):
    control = True
    step = 1

    def setUp(self):
        super().setUp()
        self.rules = rules_mod.load()
        self.days = giftbox._days(self.rules)

    def today(self):
        return time.gmtime(self.server.clock.now()).tm_mday

    def to_day(self, day):
        """Moves the game clock forward to noon of `day` of a month (the next
        month when the day has passed or the month is too short)."""
        while True:
            t = time.gmtime(self.server.clock.now())
            if t.tm_mday == day and 2 <= t.tm_hour <= 22:
                return
            self.advance(3600 * 6)

    def points(self):
        return int(self.player()["login"]["points"])

    def sign(self, day=None):
        return self.run_cmd("other/SignInActivity",
                            [("action", "signIn"), ("nowdate", str(day or self.today()))])

    def remedy(self, day):
        return self.run_cmd("other/SignInActivity", [("action", "remedySign"), ("day", day)])

    def load(self):
        return self.run_cmd("LoadGame", [])["data"]

    def control_post(self, path, body):
        request = urllib.request.Request(
            "http://127.0.0.1:%d%s" % (self.port, path), data=json.dumps(body).encode(),
            headers={"Content-Type": "application/json"})
        with urllib.request.urlopen(request) as reply:
            return json.loads(reply.read().decode())


class SignInTest(GiftCase):
    def test_the_load_answer_carries_this_months_calendar(self):
        self.to_day(10)
        view = self.load()["SignInActivity"]
        t = time.gmtime(self.server.clock.now())
        self.assertEqual((view["nowDate"], view["nowMonth"]), ("10", str(t.tm_mon)))
        self.assertIn(view["monthDays"], ("28", "29", "30", "31"))
        self.assertEqual(sorted(view["awardDef"], key=int), [str(d) for d in range(1, 32)])
        item, count = self.days[0]
        self.assertEqual(view["itemDef"], {"0": "%d:%d" % (item, count)})
        self.assertEqual((view["sign_list"], view["remedy_list"], view["award_get"]), ("", "", ""))
        self.assertNotIn("signInDays", self.load())

    def test_sign_today_once_with_the_days_item(self):
        self.to_day(10)
        item = self.days[10][0]
        before = package(self.player(), item)
        reply = self.sign(10)
        self.assertEqual(reply["status"], 1, reply)
        self.assertEqual(reply["data"]["SignInActivity"]["sign_list"], "10")
        self.assertEqual(package(self.player(), item), before + 1)
        again = self.sign(10)
        self.assertEqual((again["status"], again["errorCode"]), (0, giftbox.CODE_SIGNED))
        self.assertEqual(package(self.player(), item), before + 1)
        # The next day signs again.
        self.advance(DAY)
        self.assertEqual(self.sign(11)["data"]["SignInActivity"]["sign_list"], "10,11")

    def test_signing_another_day_than_the_servers_is_refused(self):
        self.to_day(10)
        for day in ("9", "11", "", "x"):
            with self.subTest(day=day):
                reply = self.run_cmd("other/SignInActivity",
                                     [("action", "signIn"), ("nowdate", day)])
                self.assertEqual((reply["status"], reply["errorCode"]),
                                 (0, giftbox.CODE_NOT_TODAY))
        self.assertEqual(self.load()["SignInActivity"]["sign_list"], "")

    def test_make_up_a_missed_day_costs_two_cash_once(self):
        self.to_day(10)
        self.edit(login={"points": "5"})
        item = self.days[4][0]
        before = package(self.player(), item)
        reply = self.remedy(4)
        self.assertEqual(reply["status"], 1, reply)
        self.assertEqual(reply["data"]["points"], "3")
        self.assertEqual(reply["data"]["SignInActivity"]["remedy_list"], "4")
        self.assertEqual(package(self.player(), item), before + 1)
        cases = [("made up again", 4, giftbox.CODE_SIGNED),
                 ("today", 10, giftbox.CODE_NOT_MISSED),
                 ("a future day", 12, giftbox.CODE_NOT_MISSED),
                 ("day 0", 0, giftbox.CODE_NOT_MISSED)]
        for why, day, code in cases:
            with self.subTest(why):
                reply = self.remedy(day)
                self.assertEqual((reply["status"], reply["errorCode"]), (0, code), reply)
        self.edit(login={"points": "1"})
        reply = self.remedy(5)
        self.assertEqual((reply["status"], reply["errorCode"]), (0, giftbox.CODE_NO_CASH))
        self.assertEqual(self.points(), 1)
        self.assertEqual(self.load()["SignInActivity"]["remedy_list"], "4")

    def test_a_replayed_make_up_is_applied_once(self):
        self.to_day(10)
        self.edit(login={"points": "10"})
        self.now += 1
        kw = dict(gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]), now=self.now)
        body = [("other/SignInActivity", [("action", "remedySign"), ("day", 3)])]
        first = self.call(body, **kw)
        again = self.call(body, **kw)
        self.assertEqual(first, again)
        self.assertEqual(self.points(), 8)

    def test_the_monthly_award_needs_every_day_and_pays_once(self):
        self.to_day(3)
        month_days = int(self.load()["SignInActivity"]["monthDays"])
        reply = self.run_cmd("other/SignInActivity", [("action", "getAward"), ("key", "all")])
        self.assertEqual((reply["status"], reply["errorCode"]), (0, giftbox.CODE_MONTH_OPEN))
        # Every other day of the month signed by the server's record.
        rec = giftbox.sign_record(self.player(), self.server.clock.now())
        rec["signed"] = list(range(2, month_days + 1))
        self.edit(loadgame={"signInDays": rec, })
        self.edit(login={"points": "10"})
        self.assertEqual(self.remedy(1)["status"], 1)
        item, count = self.days[0]
        reply = self.run_cmd("other/SignInActivity", [("action", "getAward"), ("key", "all")])
        self.assertEqual(reply["status"], 1, reply)
        self.assertEqual(reply["data"]["SignInActivity"]["award_get"], "all")
        self.assertEqual(item, 100020)
        self.assertEqual(self.points(), 8 + count)
        reply = self.run_cmd("other/SignInActivity", [("action", "getAward"), ("key", "all")])
        self.assertEqual((reply["status"], reply["errorCode"]), (0, giftbox.CODE_AWARD_TAKEN))
        self.assertEqual(self.points(), 8 + count)

    def test_a_new_month_starts_empty(self):
        self.to_day(27)
        self.assertEqual(self.sign(27)["status"], 1)
        self.to_day(2)
        view = self.load()["SignInActivity"]
        self.assertEqual((view["sign_list"], view["nowDate"]), ("", "2"))


class RewardCodeTest(GiftCase):
    def redeem(self, code):
        return self.run_cmd("reward/GetCDKeyRewardCmd", [("reward_key", code)])

    def test_a_code_made_by_control_is_redeemed_once_per_player(self):
        made = self.control_post("/control/rewardcode", {"rewards": "points:50,100024:2"})
        code = made["code"]
        self.assertRegex(code, r"^[A-Z0-9]{11}$")
        points, tickets = self.points(), package(self.player(), 100024)
        reply = self.redeem(code)
        self.assertEqual(reply["status"], 1, reply)
        self.assertEqual((reply["data"]["code"], reply["data"]["rewards"]), (1, "points:50,100024:2"))
        self.assertEqual(self.points(), points + 50)
        self.assertEqual(package(self.player(), 100024), tickets + 2)
        used = self.redeem(code)
        self.assertEqual(used["data"]["code"], giftbox.CODE_USED)
        self.assertEqual(self.points(), points + 50)
        # Another player redeems the same code.
        other = self.second_player(befriend=False)
        self.now += 1
        reply = self.call([("reward/GetCDKeyRewardCmd", [("reward_key", code)])],
                          gameuid=other["gameuid"], authcode=int(other["authcode"]), now=self.now)
        self.assertEqual(reply["response"][0]["data"]["code"], 1)
        self.assertNotIn(giftbox.USED_CODES, self.load())

    def test_unknown_codes_and_bad_forms(self):
        unknown = self.redeem("ABCDEFGHJK2")
        self.assertEqual(unknown["data"], {"code": giftbox.CODE_UNKNOWN})
        for bad in ("abcdefghjk2", "ABCDEFGHJK", "ABCDEFGHJK23", "ABCDE'GHJK2", ""):
            with self.subTest(code=bad):
                reply = self.redeem(bad)
                self.assertEqual((reply["status"], reply["errorCode"]),
                                 (0, giftbox.CODE_BAD_CODE), reply)

    def test_control_checks_the_rewards_and_the_code(self):
        made = self.control_post("/control/rewardcode",
                                 {"code": "gift2026abc", "rewards": "coins:100"})
        self.assertEqual(made["code"], "GIFT2026ABC")
        for body in ({"rewards": "999999:1"}, {"rewards": "points:0"}, {"rewards": ""},
                     {"code": "SHORT", "rewards": "points:1"}):
            with self.subTest(body=body):
                with self.assertRaises(urllib.error.HTTPError):
                    self.control_post("/control/rewardcode", body)


class LotteryTest(GiftCase):
    def lottery(self):
        return self.load()["lotteryData"]

    def spin(self, use_cash, tickets=0, vip=0):
        return self.run_cmd("LotteryCmd", [("useCash", use_cash), ("ticketCnt", tickets),
                                           ("useVipCard", vip)])

    def claim(self, record):
        fields = record.split(",")
        stop = int(fields[12])
        return self.run_cmd("LotteryCmd", [("rewardItem", fields[stop]), ("rewardIndex", stop)])

    def test_the_wheels_come_from_the_configuration(self):
        data = self.lottery()
        self.assertEqual(data["freeTimes"], "0")
        self.assertEqual(sorted(data["wheels"]), ["0", "1", "2"])
        cells = ["%d:%d" % (row.int("item"), row.int("count"))
                 for row in self.rules.rows(giftbox.PRIZE_TAG)]
        for record in data["wheels"].values():
            fields = record.split(",")
            self.assertEqual(len(fields), 14)
            self.assertEqual(fields[:12], cells)
            self.assertIn(int(fields[12]), range(12))
            self.assertIn(fields[13], cells)
        self.assertEqual(len(data["roundReward"].split(",")), 3)
        self.assertTrue(data["publicInfo"])

    def test_cash_spin_then_the_servers_prize(self):
        self.edit(login={"points": "5", "coin": "0"})
        first = self.lottery()["wheels"]["0"]
        reply = self.spin(1)
        self.assertEqual(reply["status"], 1, reply)
        self.assertEqual(self.points(), 3)
        # A second paid spin while one is armed is refused.
        again = self.spin(1)
        self.assertEqual((again["status"], again["errorCode"]), (0, giftbox.CODE_ARMED))
        self.assertEqual(self.points(), 3)
        fields = first.split(",")
        prize = fields[int(fields[12])]
        item, count = (int(x) for x in prize.split(":"))
        before = self.player()
        reply = self.claim(first)
        self.assertEqual(reply["status"], 1, reply)
        self.assertEqual(len(reply["data"]["wheels"]), 1)
        after = self.player()
        if item == 100020:
            self.assertEqual(self.points(), 3 + count)
        elif item == 100021:
            self.assertEqual(int(after["login"]["coin"]), count)
        elif item not in (100022, 100023):
            self.assertEqual(package(after, item), package(before, item) + count)
        data = self.lottery()
        self.assertEqual(data["freeTimes"], "0")
        self.assertNotEqual(data["wheels"]["0"], first)
        self.assertIn(":%d:%d" % (item, count), data["publicInfo"])
        # The same claim again: nothing is armed.
        reply = self.claim(first)
        self.assertEqual((reply["status"], reply["errorCode"]), (0, giftbox.CODE_NOT_ARMED))

    def test_a_claim_must_name_the_stop_cell(self):
        self.edit(login={"points": "5"})
        first = self.lottery()["wheels"]["0"]
        self.assertEqual(self.spin(1)["status"], 1)
        fields = first.split(",")
        stop = int(fields[12])
        other = (stop + 1) % 12
        for why, item, index in (("another cell", fields[other], other),
                                 ("another prize text", "100020:999", stop)):
            with self.subTest(why):
                reply = self.run_cmd("LotteryCmd", [("rewardItem", item), ("rewardIndex", index)])
                self.assertEqual((reply["status"], reply["errorCode"]),
                                 (0, giftbox.CODE_NOT_THE_PRIZE))
        self.assertEqual(self.lottery()["freeTimes"], "1")

    def test_ticket_and_vip_spins_and_refusals(self):
        self.edit(login={"points": "0"})
        reply = self.spin(2, 0)
        self.assertEqual((reply["status"], reply["errorCode"]), (0, giftbox.CODE_NO_CASH))
        reply = self.spin(1)
        self.assertEqual((reply["status"], reply["errorCode"]), (0, giftbox.CODE_NO_CASH))
        reply = self.spin(0, 0, 1)
        self.assertEqual((reply["status"], reply["errorCode"]), (0, giftbox.CODE_NO_CASH))
        self.assertEqual(self.lottery()["freeTimes"], "0")
        # One ticket pays one spin.
        loadgame = self.player()["loadgame"]
        loadgame["package"]["item"].append({"id": "100024", "count": "1"})
        self.edit(loadgame={"package": loadgame["package"]})
        reply = self.spin(2, 0)
        self.assertEqual(reply["status"], 1, reply)
        self.assertEqual(reply["data"]["ticketCnt"], "0")
        self.assertEqual(self.claim(self.lottery()["wheels"]["0"])["status"], 1)
        # A VIP spin counts a use of function 7.
        self.edit(loadgame={"vip_card": {"end_time": str(self.server.clock.now() + DAY)}})
        reply = self.spin(0, 0, 1)
        self.assertEqual(reply["status"], 1, reply)
        self.assertIn("7|1", self.player()["loadgame"]["vip_card"]["func_info"])

    def test_a_replayed_spin_is_applied_once(self):
        self.edit(login={"points": "10"})
        self.now += 1
        kw = dict(gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]), now=self.now)
        body = [("LotteryCmd", [("useCash", 1), ("ticketCnt", 0), ("useVipCard", 0)])]
        self.assertEqual(self.call(body, **kw), self.call(body, **kw))
        self.assertEqual(self.points(), 8)

    def test_get_lottery_data_hands_the_record(self):
        reply = self.run_cmd("LotteryCmd", [("action", "getLotteryData")])
        self.assertEqual(len(reply["data"]["data"]["lotteryData"]["wheels"]), 3)


if __name__ == "__main__":
    unittest.main()
