"""The reward envelopes on the server: the god reward paid once from what the
server stored, the add-friend points an accepted application earns paid once,
and the gears that arrived reported by one login only."""

import json
import os
import sys
import unittest
import urllib.error
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_farmserver import SALT, PlayerCase  # noqa: E402
import farmserver as fs  # noqa: E402
from farmsrv.commands import envelopes  # noqa: E402


def count(loadgame, item):
    for entry in loadgame.get("package", {}).get("item", []):
        if entry["id"] == str(item):
            return int(entry["count"])
    return 0


class EnvelopeCase(PlayerCase):
    control = True

    def setUp(self):
        super().setUp()
        self.edit(login={"points": "10", "coin": "100"})

    def control_post(self, body):
        request = urllib.request.Request(
            "http://127.0.0.1:%d/control/envelope" % self.port,
            data=json.dumps(body).encode("utf-8"), headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=10) as response:
                return response.status, json.loads(response.read().decode("utf-8"))
        except urllib.error.HTTPError as e:
            return e.code, json.loads(e.read().decode("utf-8"))

    def give_god(self, reward, key="k1", **extra):
        god = {"title": "Hello", "message": "A gift", "reward": reward, "reward_key": key}
        god.update(extra)
        status, reply = self.control_post({"gameuid": self.gameuid, "godReward": god})
        self.assertEqual(status, 200, reply)
        return reply

    def claim(self, key):
        return self.run_cmd("reward/GetRewardCmd", [("reward_key", key)])


class GodRewardTest(EnvelopeCase):
    def test_the_login_carries_the_god_reward_and_a_claim_pays_it_once(self):
        cases = {"cash": ("100020:5", lambda l, g: int(l["points"]), 10, 15),
                 "package goods": ("100010:3", lambda l, g: count(g, 100010), 0, 3),
                 "a decoration": ("230093:1", lambda l, g: len(g.get("storedDecorations", [])),
                                  None, None)}
        for name, (reward, measure, before, after) in cases.items():
            with self.subTest(case=name):
                self.give_god(reward, key="key-" + name)
                self.now += 5  # a new envelope, not a replay of the last login
                login, _ = self.login(now=self.now)
                self.me = login
                self.assertEqual(login["godReward"]["reward"], reward)
                self.assertEqual(login["godReward"]["reward_key"], "key-" + name)
                self.assertIn("create_time", login["godReward"])
                start = measure(*self.stored())
                item = self.claim("key-" + name)
                self.assertEqual(item["status"], 1, item)
                got = measure(*self.stored())
                if before is not None:
                    self.assertEqual((start, got), (before, after))
                else:
                    self.assertEqual(got, start + 1)
                self.assertNotIn("godReward", self.stored()[0])
                again = self.claim("key-" + name)
                self.assertEqual((again["status"], again["errorCode"]),
                                 (0, envelopes.CODE_NO_GOD_REWARD))
                self.assertEqual(measure(*self.stored()), got)

    def test_refused_claims_pay_nothing_and_keep_the_reward(self):
        self.give_god("100020:5", key="right")
        for name, key in {"another key": "wrong", "an empty key": ""}.items():
            with self.subTest(case=name):
                item = self.claim(key)
                self.assertEqual((item["status"], item["errorCode"]),
                                 (0, envelopes.CODE_NO_GOD_REWARD))
                login, _ = self.stored()
                self.assertEqual(login["points"], "10")
                self.assertEqual(login["godReward"]["reward_key"], "right")
        # A reward that names an item the game does not know (stored by an
        # older server) is refused, not paid.
        self.edit(login={"godReward": {"reward": "999999:5", "reward_key": "odd"}})
        item = self.claim("odd")
        self.assertEqual((item["status"], item["errorCode"]), (0, envelopes.CODE_BAD_GOD_REWARD))
        self.assertEqual(self.stored()[0]["points"], "10")

    def test_a_replayed_claim_is_paid_once(self):
        self.give_god("100020:5", key="once")
        body = fs.build_envelope(SALT, [("reward/GetRewardCmd", [("reward_key", "once")])],
                                 gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]),
                                 now=self.now + 1)
        first, again = self.post(body), self.post(body)
        self.assertEqual(first, again)
        self.assertEqual(json.loads(first[1])["response"][0]["status"], 1)
        self.assertEqual(self.stored()[0]["points"], "15")

    def test_the_control_request_refuses_rewards_the_game_does_not_know(self):
        for god in ({"reward": "999999:1", "reward_key": "a"}, {"reward": "100020", "reward_key": "a"},
                    {"reward": "100020:0", "reward_key": "a"}, {"reward": "100020:1"}):
            with self.subTest(god=god):
                status, _ = self.control_post({"gameuid": self.gameuid, "godReward": god})
                self.assertEqual(status, 400)
        self.assertNotIn("godReward", self.stored()[0])


class FriendPointsTest(EnvelopeCase):
    def friend_list(self, who=None):
        return self.run_cmd("GetFriendList", [], who)["data"]

    def test_an_accepted_application_earns_points_the_claim_pays_once(self):
        other = self.second_player(befriend=False)
        applied = self.run_cmd("relation/AddGameFriendNew",
                               [("type", "life"), ("fgameuid", int(other["gameuid"]))])
        self.assertEqual(applied["data"]["retCode"], 1)
        self.assertEqual(self.friend_list()["rewardCount"], "0")
        granted = self.run_cmd("relation/AddGameFriendNew",
                               [("type", "game"), ("fgameuid", self.gameuid)], other)
        self.assertEqual(granted["data"]["retCode"], 2)
        self.assertEqual(self.friend_list()["rewardCount"], str(envelopes.ACCEPT_POINTS))
        # The accepting player earns nothing.
        self.assertEqual(self.friend_list(other)["rewardCount"], "0")
        item = self.run_cmd("relation/GetAcceptLifeFriendsReward", [])
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(item["data"]["points"], str(10 + envelopes.ACCEPT_POINTS))
        self.assertEqual(self.stored()[0]["points"], str(10 + envelopes.ACCEPT_POINTS))
        self.assertEqual(self.friend_list()["rewardCount"], "0")
        again = self.run_cmd("relation/GetAcceptLifeFriendsReward", [])
        self.assertEqual((again["status"], again["errorCode"]),
                         (0, envelopes.CODE_NO_FRIEND_POINTS))
        self.assertEqual(self.stored()[0]["points"], str(10 + envelopes.ACCEPT_POINTS))

    def test_a_replayed_claim_is_paid_once(self):
        status, _ = self.control_post({"gameuid": self.gameuid, "friendPoints": 5})
        self.assertEqual(status, 200)
        body = fs.build_envelope(SALT, [("relation/GetAcceptLifeFriendsReward", [])],
                                 gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]),
                                 now=self.now + 1)
        first, again = self.post(body), self.post(body)
        self.assertEqual(first, again)
        self.assertEqual(self.stored()[0]["points"], "15")

    def test_the_login_names_the_greeting_step_while_points_wait(self):
        self.now += 5
        login, _ = self.login(now=self.now)
        self.assertNotIn("GetAddFriendPoint", login["openparams"])
        self.control_post({"gameuid": self.gameuid, "friendPoints": 2})
        self.now += 5
        login, _ = self.login(now=self.now)
        self.assertIn("GetAddFriendPoint:1", login["openparams"].split(","))

    def test_nothing_waiting_is_refused(self):
        item = self.run_cmd("relation/GetAcceptLifeFriendsReward", [])
        self.assertEqual((item["status"], item["errorCode"]), (0, envelopes.CODE_NO_FRIEND_POINTS))
        self.assertEqual(self.stored()[0]["points"], "10")


class GearTest(EnvelopeCase):
    def test_given_gears_go_into_the_package_and_one_login_reports_them(self):
        status, reply = self.control_post({"gameuid": self.gameuid, "gears": 3})
        self.assertEqual((status, reply["gearCnt"]), (200, "3"))
        self.assertEqual(count(self.stored()[1], 100041), 3)
        _, first = self.login(now=self.now + 5)
        self.assertEqual(first["response"][0]["data"]["loadgame"]["gearCnt"], "3")
        _, second = self.login(now=self.now + 10)
        self.assertEqual(second["response"][0]["data"]["loadgame"]["gearCnt"], "0")
        self.assertEqual(count(self.stored()[1], 100041), 3)

    def test_bad_amounts_are_refused(self):
        for bad in (0, -2, "3", True, 10000):
            with self.subTest(amount=bad):
                status, _ = self.control_post({"gameuid": self.gameuid, "gears": bad})
                self.assertEqual(status, 400)
        self.assertEqual(count(self.stored()[1], 100041), 0)


if __name__ == "__main__":
    unittest.main()
