"""The seven-day login reward on the server: one day per calendar day of the
game clock, in order, paid once (a replayed claim too); day 7 gives the
herding dog; the login carries the day stamps and the greeting's values."""

import json
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_farmserver import SALT, PlayerCase  # noqa: E402
import farmserver as fs  # noqa: E402
from farmsrv.commands import sevenday  # noqa: E402


def claim(day, action="LoginSevenDayAward"):
    return [("activitykey", "LoginSevenDayActivity"), ("action", action),
            ("activityParams", fs.JsonObject([("day", day)]))]


def count(loadgame, item):
    for entry in loadgame.get("package", {}).get("item", []):
        if entry["id"] == str(item):
            return int(entry["count"])
    return 0


class SevenDayTest(PlayerCase):
    control = True

    def setUp(self):
        super().setUp()
        self.edit(login={"level": "6", "points": "10"})

    def record(self):
        return self.stored()[1]["LoginSevenDayActivity"]

    def next_day(self):
        self.advance(sevenday.DAY)

    def test_each_day_pays_its_reward_once_through_the_dog(self):
        for day, (item, n) in enumerate(sevenday.REWARDS, start=1):
            with self.subTest(day=day):
                login, loadgame = self.stored()
                before = int(login["points"]) if item == 100020 else count(loadgame, item)
                item_reply = self.run_cmd("other/ActivityBase", claim(day))
                self.assertEqual(item_reply["status"], 1, item_reply)
                login, loadgame = self.stored()
                after = int(login["points"]) if item == 100020 else count(loadgame, item)
                self.assertEqual(after, before + n)
                data = item_reply["data"]
                self.assertEqual(data["LoginSevenDayActivity"]["get"], str(day))
                self.assertEqual(data["points"], login["points"])
                # The same day again is refused and pays nothing.
                again = self.run_cmd("other/ActivityBase", claim(day + 1))
                self.assertEqual((again["status"], again["errorCode"]),
                                 (0, sevenday.CODE_CLAIMED_TODAY))
                self.assertEqual(self.stored()[0]["points"], login["points"])
                self.next_day()
        dog = self.run_cmd("other/ActivityBase", claim(7))
        self.assertEqual(dog["status"], 1, dog)
        self.assertEqual(self.record()["get"], "7")
        self.next_day()
        done = self.run_cmd("other/ActivityBase", claim(8 - 1))
        self.assertEqual((done["status"], done["errorCode"]), (0, sevenday.CODE_ALL_CLAIMED))

    def test_refusals_change_nothing(self):
        self.edit(loadgame={"LoginSevenDayActivity": {"lastday": "0", "today": "0", "get": "2"}})
        cases = [("a day not due", claim(5), sevenday.CODE_WRONG_DAY),
                 ("a day already claimed", claim(2), sevenday.CODE_WRONG_DAY),
                 ("no day", [("activitykey", "LoginSevenDayActivity"),
                             ("action", "LoginSevenDayAward"),
                             ("activityParams", fs.JsonObject([]))], sevenday.CODE_WRONG_DAY),
                 ("day out of range", claim(9), sevenday.CODE_WRONG_DAY),
                 ("another action", claim(3, "getUserActivityData"), sevenday.CODE_NO_ACTION)]
        for label, params, code in cases:
            with self.subTest(label):
                item = self.run_cmd("other/ActivityBase", params)
                self.assertEqual((item["status"], item.get("errorCode")), (0, code))
        self.edit(login={"level": "5"})
        low = self.run_cmd("other/ActivityBase", claim(3))
        self.assertEqual((low["status"], low["errorCode"]), (0, sevenday.CODE_LEVEL))
        login, loadgame = self.stored()
        self.assertEqual(login["points"], "10")
        self.assertEqual(loadgame["LoginSevenDayActivity"]["get"], "2")
        self.assertEqual(count(loadgame, 100016), 0)

    def test_a_replayed_claim_is_paid_once(self):
        body = fs.build_envelope(SALT, [("other/ActivityBase", claim(1))],
                                 gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]),
                                 now=self.now + 1)
        first, again = self.post(body), self.post(body)
        self.assertEqual(first, again)
        self.assertEqual(json.loads(first[1])["response"][0]["status"], 1)
        self.assertEqual(count(self.stored()[1], 100011), 1)
        self.assertEqual(self.record()["get"], "1")

    def test_the_login_carries_the_day_stamps_and_the_greeting_values(self):
        self.assertEqual(self.run_cmd("other/ActivityBase", claim(1))["status"], 1)
        login, reply = self.login(now=self.now + 2)
        seven = reply["response"][0]["data"]["loadgame"]["LoginSevenDayActivity"]
        self.assertEqual(seven["today"], seven["lastday"])  # claimed today
        self.next_day()
        login, reply = self.login(now=self.now + 3)
        seven = reply["response"][0]["data"]["loadgame"]["LoginSevenDayActivity"]
        self.assertNotEqual(seven["today"], seven["lastday"])
        self.assertEqual(int(seven["today"]), int(seven["lastday"]) + 1)
        params = dict(e.split(":") for e in login["openparams"].split(","))
        self.assertEqual(params["act5"], "1")
        self.assertIn(params["firstpayact"], ("0", "1"))
        # Logging in again keeps one entry per key.
        login, _ = self.login(now=self.now + 4)
        self.assertEqual(login["openparams"].count("act5"), 1)

    def test_the_dog_comes_with_the_seventh_day_only(self):
        self.edit(loadgame={"LoginSevenDayActivity": {"lastday": "0", "today": "0", "get": "6"}})
        points = self.stored()[0]["points"]
        item = self.run_cmd("other/ActivityBase", claim(7))
        self.assertEqual(item["status"], 1, item)
        login, loadgame = self.stored()
        self.assertEqual(login["points"], points)  # the dog is the whole reward
        self.assertEqual(loadgame["LoginSevenDayActivity"]["get"], "7")


if __name__ == "__main__":
    unittest.main()
