"""Adding friends: by game user id, all marked recommendations at once, the
recommended players, and binding the social-network account the player is
logged in with."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_social import SocialCase  # noqa: E402
import farmserver as fs  # noqa: E402
from farmsrv import social  # noqa: E402
from farmsrv.commands import friends  # noqa: E402


class AddFriendTest(SocialCase):
    def add(self, fgameuid, kind="life"):
        return self.run_cmd("relation/AddGameFriendNew", [("type", kind), ("fgameuid", fgameuid)])

    def test_adding_by_id_applies_and_the_other_player_grants_it(self):
        other = self.second_player(befriend=False)
        item = self.add(int(other["gameuid"]))
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(item["data"]["retCode"], 1)  # applied: on the care list
        self.assertEqual(item["data"]["friendinfo"]["gameuid"], other["gameuid"])
        self.assertNotIn(int(other["gameuid"]), self.server.store.friend_gameuids(self.gameuid))
        granted = self.run_cmd("relation/AddGameFriendNew",
                               [("type", "game"), ("fgameuid", self.gameuid)], other)
        self.assertEqual(granted["data"]["retCode"], 2)
        self.assertIn(int(other["gameuid"]), self.server.store.friend_gameuids(self.gameuid))
        self.assertIn(self.gameuid, self.server.store.friend_gameuids(int(other["gameuid"])))

    def test_refused_adds_answer_their_code_and_change_nothing(self):
        other = self.second_player()
        neighbour = friends.neighbours(self.server.store, 0)[0]
        cases = {"unknown player": (999999, 3), "own id": (self.gameuid, 3),
                 "already a friend": (int(other["gameuid"]), 5),
                 "a neighbour": (int(neighbour["gameuid"]), 5)}
        for name, (fgameuid, code) in cases.items():
            with self.subTest(case=name):
                before = self.server.store.friend_gameuids(self.gameuid)
                item = self.add(fgameuid)
                self.assertEqual(item["data"]["retCode"], code)
                self.assertEqual(self.server.store.friend_gameuids(self.gameuid), before)
        self.assertEqual(self.run_cmd("relation/AddGameFriendNew",
                                      [("type", "enemy"), ("fgameuid", 5)])["errorCode"], 9002)

    def test_a_full_friend_list_takes_no_more(self):
        store = self.server.store
        with store.transaction():
            for i in range(friends.FRIEND_LIMIT):
                made = store.create_player("filler%d" % i, 0)
                store.befriend(self.gameuid, made["gameuid"], 0)
        other = self.second_player(uid="dev:late", befriend=False)
        self.assertEqual(self.add(int(other["gameuid"]))["data"], {"retCode": 4})

    def test_a_replayed_add_is_applied_once(self):
        other = self.second_player(befriend=False)
        self.now += 1
        commands = [("relation/AddGameFriendNew", [("type", "life"),
                                                   ("fgameuid", int(other["gameuid"]))])]
        first = self.call(commands, gameuid=self.me["gameuid"],
                          authcode=int(self.me["authcode"]), now=self.now)
        again = self.call(commands, gameuid=self.me["gameuid"],
                          authcode=int(self.me["authcode"]), now=self.now)
        self.assertEqual(first["response"], again["response"])
        self.assertEqual(first["response"][0]["data"]["retCode"], 1)
        applications = self.stored(other["gameuid"])[1].get("friendApply", {})
        self.assertEqual(list(applications), [self.me["gameuid"]])


class RecommendationTest(SocialCase):
    def activity(self, action, ids=None):
        params = [("action", action)]
        if ids is not None:
            params.append(("fgameuids", ids))
        return self.run_cmd("relation/AddFriendActivity", params)

    def test_recommended_players_are_those_not_befriended(self):
        friend = self.second_player()
        stranger = self.second_player(uid="dev:player3", befriend=False)
        data = self.activity("getUserActivityData")["data"]
        self.assertEqual(list(data), [stranger["gameuid"]])
        self.assertNotIn(friend["gameuid"], data)
        self.assertEqual(data[stranger["gameuid"]]["gameuid"], stranger["gameuid"])

    def test_add_all_befriends_the_listed_players_that_can_be(self):
        a = self.second_player(uid="dev:a", befriend=False)
        b = self.second_player(uid="dev:b", befriend=True)
        item = self.activity("addAll", [a["gameuid"], b["gameuid"], "999999",
                                        str(self.gameuid), a["gameuid"]])
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(item["data"]["added"], [a["gameuid"]])
        self.assertIn(int(a["gameuid"]), self.server.store.friend_gameuids(self.gameuid))

    def test_add_all_refusals(self):
        store = self.server.store
        cases = {"empty": ([], 9542), "not ids": (["12ab"], 9542), "numbers": ([5], 9542)}
        for name, (ids, code) in cases.items():
            with self.subTest(case=name):
                self.assertEqual(self.activity("addAll", ids)["errorCode"], code)
        with store.transaction():
            for i in range(friends.FRIEND_LIMIT - 1):
                store.befriend(self.gameuid, store.create_player("f%d" % i, 0)["gameuid"], 0)
        a = self.second_player(uid="dev:a", befriend=False)
        b = self.second_player(uid="dev:b", befriend=False)
        self.assertEqual(self.activity("addAll", [a["gameuid"], b["gameuid"]])["errorCode"], 9543)
        self.assertNotIn(int(a["gameuid"]), store.friend_gameuids(self.gameuid))

    def test_a_replayed_add_all_is_applied_once(self):
        a = self.second_player(uid="dev:a", befriend=False)
        self.now += 1
        commands = [("relation/AddFriendActivity", [("action", "addAll"),
                                                    ("fgameuids", [a["gameuid"]])])]
        auth = {"gameuid": self.me["gameuid"], "authcode": int(self.me["authcode"]),
                "now": self.now}
        first = self.call(commands, **auth)
        again = self.call(commands, **auth)
        self.assertEqual(first["response"], again["response"])
        self.assertEqual(first["response"][0]["data"]["added"], [a["gameuid"]])


class BindTest(SocialCase):
    def bind(self, fbuid):
        return self.run_cmd("user/BindFacebookID", [("fbUid", fbuid)])

    def test_binding_takes_only_the_account_logged_in_with(self):
        mine = str(social.PLAYER_BASE + self.gameuid)
        self.assertEqual(self.bind(mine)["errorCode"], friends.CODE_NOT_SIGNED_IN)
        self.sns("login")
        other = self.second_player()
        self.sns("login", who=other)
        theirs = str(social.PLAYER_BASE + int(other["gameuid"]))
        self.assertEqual(self.bind(theirs)["errorCode"], friends.CODE_NOT_YOUR_ACCOUNT)
        self.assertEqual(self.stored()[0].get("facebookId", ""), "")
        item = self.bind(mine)
        self.assertEqual(item["data"], {"code": 1, "gameuid": str(self.gameuid)})
        self.assertEqual(self.stored()[0]["facebookId"], mine)
        self.assertEqual(self.bind(mine)["data"]["code"], 2)
        self.sns("logout")
        self.assertEqual(self.bind(mine)["errorCode"], friends.CODE_NOT_SIGNED_IN)

    def test_a_bound_player_sees_its_playing_social_friends(self):
        other = self.second_player()
        self.sns("login")
        self.sns("login", who=other)
        listed = self.run_cmd("GetFriendList", [])["data"]
        self.assertEqual(listed["fbfriendlist"], {})  # not bound yet
        self.bind(str(social.PLAYER_BASE + self.gameuid))
        listed = self.run_cmd("GetFriendList", [])["data"]
        self.assertEqual(list(listed["fbfriendlist"]), [other["gameuid"]])
        self.assertEqual(listed["fbfriendlist"][other["gameuid"]]["facebookId"],
                         str(social.PLAYER_BASE + int(other["gameuid"])))
        theirs = str(social.PLAYER_BASE + int(other["gameuid"]))
        item = self.run_cmd("relation/AddFacebookCenterFriend", [
            ("f_list", [fs.JsonObject([("id", theirs), ("alias", "x")]),
                        fs.JsonObject([("id", "6000000009"), ("alias", "y")])])])
        self.assertEqual(item["data"], {"friends": [other["gameuid"]]})


if __name__ == "__main__":
    unittest.main()
