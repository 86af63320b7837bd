"""Friendships between players of one server: kept both ways by the store,
listed by the friend commands beside the neighbours, and made for a developer
by the control request that adds a befriended second player."""

import json
import os
import sys
import unittest
import urllib.error
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_farmserver import PlayerCase  # noqa: E402


class FriendshipTest(PlayerCase):
    control = True

    def control_friend(self, body):
        request = urllib.request.Request(
            "http://127.0.0.1:%d/control/friend" % self.port,
            data=json.dumps(body).encode("utf-8"), headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=10) as response:
                return response.status, json.loads(response.read().decode("utf-8"))
        except urllib.error.HTTPError as e:
            return e.code, json.loads(e.read().decode("utf-8"))

    def friend_ids(self, who=None):
        item = self.run_cmd("GetFriendList", [], who)
        self.assertEqual(item["status"], 1, item)
        return set(item["data"]["gamefriendlist"])

    def test_a_second_player_is_a_friend_both_ways_and_counted(self):
        before = self.friend_ids()
        other = self.second_player()
        mine = self.friend_ids()
        self.assertEqual(mine - before, {other["gameuid"]})
        theirs = self.friend_ids(other)
        self.assertIn(self.me["gameuid"], theirs)
        self.assertNotIn(other["gameuid"], theirs)  # never one's own friend
        count = self.run_cmd("GetFriendCount", [("fgameuid", self.gameuid)])
        self.assertEqual(int(count["data"]["friendCount"]), len(mine))

    def test_players_who_are_not_befriended_do_not_see_each_other(self):
        other = self.second_player(befriend=False)
        self.assertNotIn(other["gameuid"], self.friend_ids())
        store = self.server.store
        with store.transaction():
            self.assertTrue(store.befriend(self.gameuid, int(other["gameuid"]), 1))
            self.assertFalse(store.befriend(int(other["gameuid"]), self.gameuid, 2))  # kept once
        self.assertIn(other["gameuid"], self.friend_ids())
        with store.transaction():
            self.assertTrue(store.unfriend(int(other["gameuid"]), self.gameuid))
        self.assertNotIn(other["gameuid"], self.friend_ids())
        self.assertNotIn(self.me["gameuid"], self.friend_ids(other))

    def test_seed_neighbours_experience_lies_inside_their_level(self):
        # The friend bar shows the level the experience reaches, the charm
        # ranking the stored level: both must agree.
        from farmsrv import rules as rules_mod
        from farmsrv.commands.hud import level_exp_range
        rules = rules_mod.load()
        for seed in (os.path.join(os.path.dirname(os.path.abspath(__file__)), name)
                     for name in ("seed_farm.json", "latefarm_seed.json")):
            with open(seed, encoding="utf-8") as f:
                neighbours = json.load(f).get("neighbours", [])
            for n in neighbours:
                with self.subTest(seed=os.path.basename(seed), uid=n["uid"]):
                    first, end = level_exp_range(int(n["level"]), rules)
                    self.assertGreaterEqual(int(n.get("exp", "0")), first)
                    if end is not None:
                        self.assertLess(int(n.get("exp", "0")), end)

    def test_a_friend_made_at_a_level_has_that_level_s_experience(self):
        from farmsrv.commands.hud import level_exp_range
        status, reply = self.control_friend({"gameuid": self.gameuid, "uid": "lv-friend",
                                             "level": 20})
        self.assertEqual(status, 200, reply)
        friend = self.server.store.player_by_gameuid(int(reply["gameuid"]))
        first, end = level_exp_range(20, self.server.rules)
        self.assertTrue(first <= int(friend["login"].get("exp", "0")) < end)

    def test_the_control_request_makes_the_friend_once_and_checks_its_input(self):
        status, reply = self.control_friend({"gameuid": self.gameuid, "displayname": "Bea",
                                             "level": 12})
        self.assertEqual(status, 200, reply)
        self.assertEqual(reply["uid"], "friend-of-%d" % self.gameuid)
        self.assertIn(reply["gameuid"], self.friend_ids())
        login, _ = self.stored(reply["gameuid"])
        self.assertEqual((login["displayname"], login["level"]), ("Bea", "12"))
        again = self.control_friend({"gameuid": self.gameuid})[1]
        self.assertEqual(again["gameuid"], reply["gameuid"])  # found, not made twice
        self.assertEqual(again["friends"].count(reply["gameuid"]), 1)
        # The second game signs in with that id and finds its farm and friend.
        other, _ = self.login(uid=reply["uid"], now=self.now)
        self.assertEqual(other["gameuid"], reply["gameuid"])
        self.assertIn(self.me["gameuid"], self.friend_ids(other))
        for bad in ({"gameuid": 99999}, {"gameuid": self.gameuid, "uid": "a b;drop"},
                    {"gameuid": self.gameuid, "uid": self.me["uid"]},
                    {"gameuid": self.gameuid, "level": "x"},
                    {"gameuid": self.gameuid, "displayname": ""}):
            self.assertEqual(self.control_friend(bad)[0], 400, bad)


if __name__ == "__main__":
    unittest.main()
