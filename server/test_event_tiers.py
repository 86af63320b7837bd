"""The personal reward tiers of the train-order, contribution and invitation
events as the event board's tiers page uses them: five tiers in rising
order, a tier reached at its threshold, and a contribution whose reply
carries the figures the page takes (what is left of the item, the players'
total) and that is taken once when its body is sent again."""

import json
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import farmserver as fs  # noqa: E402
from farmsrv.farm import package_count  # noqa: E402
from farmsrv.commands import activities  # noqa: E402
from test_activities import CONTRIBUTE, INVITE, TRAIN, ActivityCase  # noqa: E402
from test_farmserver import SALT  # noqa: E402


class TierTableTest(ActivityCase):
    def test_each_tier_event_has_five_rising_tiers(self):
        for key, table in ((TRAIN, "awardSelf"), (CONTRIBUTE, "awardSelf"), (INVITE, "awardDef")):
            with self.subTest(key=key):
                thresholds = [int(t) for t in activities.settings(key)[table]]
                self.assertEqual(len(thresholds), 5)
                self.assertEqual(thresholds, sorted(set(thresholds)))
                self.assertGreater(thresholds[0], 0)

    def test_the_top_tier_is_paid_at_its_threshold_and_not_below(self):
        self.start_run(CONTRIBUTE)
        top = list(activities.settings(CONTRIBUTE)["awardSelf"])[-1]
        self.score(CONTRIBUTE, self.gameuid, int(top) - 1)
        self.refused(self.act(CONTRIBUTE, "getSelfAward", key=top), activities.CODE_NOT_REACHED)
        self.score(CONTRIBUTE, self.gameuid, 1)
        cash = self.cash()
        paid = self.act(CONTRIBUTE, "getSelfAward", key=top)
        self.assertEqual(paid["status"], 1, paid)
        self.assertEqual(self.cash(), cash + 15)
        self.assertEqual(paid["data"]["points"], str(cash + 15))
        self.assertEqual(self.event(CONTRIBUTE)["userAward"].split(",")[1:], [top])


class ContributionReplyTest(ActivityCase):
    def test_the_reply_carries_what_is_left_and_the_total_and_a_replay_takes_once(self):
        self.start_run(CONTRIBUTE)
        other = self.second_player()
        self.score(CONTRIBUTE, int(other["gameuid"]), 40)
        cfg = activities.settings(CONTRIBUTE)
        item = str(cfg["activityItem"])
        self.edit(loadgame={"package": {"item": [{"id": item, "count": "5"}]}})
        coins = int(self.stored()[0]["coin"])
        body = fs.build_envelope(SALT, [("other/ActivityBase", [
            ("activitykey", CONTRIBUTE), ("action", "ContributeItem"),
            ("activityParams", fs.JsonObject([("num", "3")]))])],
            gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]), now=self.now + 1)
        first, again = self.post(body), self.post(body)
        self.now += 1
        self.assertEqual(first, again)
        reply = json.loads(first[1])["response"][0]
        self.assertEqual(reply["status"], 1, reply)
        data = reply["data"]
        self.assertEqual((data["userNum"], data["totalPoints"]), ("3", "43"))
        self.assertEqual(data["package"][item], "2")
        self.assertEqual(data["coin"], str(coins + 3 * cfg["activityItemAwardNum"]))
        self.assertEqual(package_count({"loadgame": self.stored()[1]}, item), 2)
        self.assertEqual(int(self.stored()[0]["coin"]), coins + 3 * cfg["activityItemAwardNum"])
        self.assertEqual(self.event(CONTRIBUTE)["userNum"], "3")


if __name__ == "__main__":
    unittest.main()
