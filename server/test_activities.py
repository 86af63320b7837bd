"""Server-wide activities: runs started and ended by the control request,
the login's "openparams", event data and rankings, and every reward paid
once (tiers, all-players goal, places, contributions, invitations)."""

import json
import os
import sys
import unittest
import urllib.error
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import farmserver as fs  # noqa: E402
from farmsrv import rules as rules_mod  # noqa: E402
from farmsrv import social  # noqa: E402
from farmsrv.farm import package_count  # noqa: E402
from farmsrv.commands import activities  # noqa: E402
from test_farmserver import SALT, PlayerCase  # noqa: E402

RULES = rules_mod.load()
TRAIN, CONTRIBUTE, MATE = "TrainOrderActivity", "ContributeActivity", "AnimalMateActivity"
INVITE = "FacebookFeedActivity"


class ActivityCase(PlayerCase):
    control = True

    def setUp(self):
        super().setUp()
        self.edit(login={"displayname": "Me", "level": "20"})

    def control_post(self, body):
        request = urllib.request.Request(
            "http://127.0.0.1:%d/control/activity" % self.port,
            data=json.dumps(body).encode("utf-8"), headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=10) as response:
                return response.status, json.loads(response.read().decode("utf-8"))
        except urllib.error.HTTPError as e:
            return e.code, json.loads(e.read().decode("utf-8"))

    def start_run(self, key, seconds=None):
        body = {"key": key, "action": "start"}
        if seconds is not None:
            body["seconds"] = seconds
        status, reply = self.control_post(body)
        self.assertEqual(status, 200, reply)
        return reply

    def score(self, key, gameuid, amount):
        status, reply = self.control_post({"key": key, "action": "score", "gameuid": gameuid,
                                           "score": amount})
        self.assertEqual(status, 200, reply)

    def act(self, activity, action, who=None, **extra):
        params = [("activitykey", activity), ("action", action)]
        if extra:
            params.append(("activityParams", fs.JsonObject(list(extra.items()))))
        return self.run_cmd("other/ActivityBase", params, who)

    def event(self, key, who=None):
        item = self.act(key, "getUserActivityData", who)
        self.assertEqual(item["status"], 1, item)
        return item["data"]["data"][key]

    def refused(self, item, code):
        self.assertEqual((item["status"], item.get("errorCode")), (0, code), item)

    def cash(self):
        return int(self.stored()[0].get("points", 0))

    def relogin_params(self, uid="dev:player1"):
        self.now += 1  # a new envelope, not a replay of the last login
        login, _ = self.login(uid=uid, now=self.now)
        # The login greeting's own entries are the session's (test_sevenday);
        # the merchant's board has its own (test_merchants).
        return ",".join(e for e in login["openparams"].split(",")
                        if e.split(":")[0] not in ("firstpayact", "act5", "DailyTenActivity",
                                                   "DailyMission"))


class RunsTest(ActivityCase):
    def test_the_login_names_what_runs_and_keeps_the_players_own_entries(self):
        self.edit(login={"openparams": "expressActivity:99,TrainOrderActivity:1"})
        # A stored activity key is not the server's word: nothing runs yet.
        self.assertEqual(self.relogin_params(), "expressActivity:99")
        self.start_run(TRAIN)
        npc = self.start_run("NPCOrderDoubleActivity", seconds=600)
        car = self.start_run("orderCarDoubleReward", seconds=60)
        params = self.relogin_params().split(",")
        self.assertEqual(params, ["expressActivity:99", "TrainOrderActivity:1",
                                  "NPCOrderDoubleActivity:%d" % npc["endTime"],
                                  "orderCarDoubleReward:%d" % car["endTime"]])
        # An ended double reward still gives its (past) end so the game
        # switches it off; an ended event stays on while its rewards wait.
        status, _ = self.control_post({"key": TRAIN, "action": "end"})
        self.assertEqual(status, 200)
        self.advance(120)
        params = self.relogin_params().split(",")
        self.assertIn("TrainOrderActivity:1", params)
        self.assertIn("orderCarDoubleReward:%d" % car["endTime"], params)
        self.advance(activities.settings(TRAIN)["awardSeconds"])
        self.assertNotIn("TrainOrderActivity:1", self.relogin_params().split(","))

    def test_control_requests_that_cannot_run_are_refused(self):
        cases = [({"key": "Nope", "action": "start"}, "key"),
                 ({"key": TRAIN, "action": "end"}, "not running"),
                 ({"key": TRAIN, "action": "start", "seconds": 0}, "seconds"),
                 ({"key": TRAIN, "action": "score", "gameuid": self.gameuid, "score": 5},
                  "not running"),
                 ({"key": TRAIN, "action": "pause"}, "action")]
        for body, words in cases:
            status, reply = self.control_post(body)
            self.assertEqual(status, 400, body)
            self.assertIn(words, reply["errorMsg"], body)

    def test_scores_count_only_while_the_event_runs(self):
        class _State:
            pass
        state = _State()
        state.store = self.server.store
        state.player = self.player()

        def count():
            with state.store.transaction():
                activities.add_score(state, TRAIN, 1, self.server.clock.now())
        count()  # never ran: nothing
        self.start_run(TRAIN)
        count()
        count()
        self.assertEqual(self.event(TRAIN)["userNum"], "2")
        self.assertEqual(self.control_post({"key": TRAIN, "action": "end"})[0], 200)
        self.advance(1)
        count()
        self.assertEqual(self.event(TRAIN)["userNum"], "2")

    def test_the_configured_rewards_name_items_the_game_knows(self):
        self.assertEqual(activities.check_rewards(RULES), [])


class EventDataTest(ActivityCase):
    def test_train_event_data_keeps_the_configured_order_and_the_progress(self):
        run = self.start_run(TRAIN)
        other = self.second_player()
        self.score(TRAIN, self.gameuid, 7)
        self.score(TRAIN, int(other["gameuid"]), 12)
        event = self.event(TRAIN)
        self.assertEqual(list(event["awardSelf"]), list(activities.settings(TRAIN)["awardSelf"]))
        self.assertEqual(list(event["awardRank"]), ["3", "10", "50"])
        self.assertEqual((event["endTime"], event["userNum"], event["totalPoints"]),
                         (str(run["endTime"]), "7", "19"))
        self.assertEqual(event["rankListAll"]["myRankInfo"]["rank"], "2")
        rows = event["rankListAll"]["rankList"]
        self.assertEqual([rows["0"]["gameuid"], rows["1"]["gameuid"]],
                         [other["gameuid"], str(self.gameuid)])
        self.assertEqual(event["userAward"], "")

    def test_the_event_data_gives_the_place_and_what_it_pays(self):
        # Place 2 lies in the bracket "3", place 4 in "10"; a player without
        # a delivery has no place and no reward.
        self.start_run(TRAIN)
        players = [self.second_player(uid="dev:player%d" % n) for n in (2, 3, 4)]
        for player, score in zip(players, (20, 5, 3)):
            self.score(TRAIN, int(player["gameuid"]), score)
        rank_award = activities.settings(TRAIN)["awardRank"]
        for added, place, reward in ((1, "4", rank_award["10"]), (3, "3", rank_award["3"]),
                                     (3, "2", rank_award["3"])):
            self.score(TRAIN, self.gameuid, added)
            event = self.event(TRAIN)
            self.assertEqual((event["rankListAll"]["myRankInfo"]["rank"], event["rankAward"],
                              event["userRankAward"]), (place, reward, "0"), place)
        newcomer = self.second_player(uid="dev:player5")
        event = self.event(TRAIN, newcomer)
        self.assertEqual((event["rankListAll"]["myRankInfo"]["rank"], event["rankAward"]),
                         ("0", ""))

    def test_no_run_answers_an_empty_data(self):
        item = self.act(MATE, "getUserActivityData")
        self.assertEqual(item["data"], {"data": {}})
        self.assertEqual(self.act(CONTRIBUTE, "getRankLists")["data"], {"data": {}})

    def test_rankings_put_the_best_first_and_a_player_without_score_at_zero(self):
        self.start_run(CONTRIBUTE)
        b = self.second_player()
        c = self.second_player(uid="dev:player3", befriend=False)
        self.score(CONTRIBUTE, int(b["gameuid"]), 5)
        self.score(CONTRIBUTE, int(c["gameuid"]), 5)
        data = self.act(CONTRIBUTE, "getRankLists")["data"]["data"]
        self.assertEqual([data["rankList"][k]["gameuid"] for k in ("0", "1")],
                         [b["gameuid"], c["gameuid"]])  # ties: the older player first
        self.assertEqual((data["myRankInfo"]["rank"], data["totalPoints"]), ("0", "10"))

    def test_the_mate_event_counts_young_and_lists_the_players(self):
        self.start_run(MATE)
        self.score(MATE, self.gameuid, 2)
        event = self.event(MATE)
        self.assertEqual(event["rankListAll"]["myRankInfo"]["score"], "2")
        self.assertIn(str(self.gameuid), event["albumPlayers"])
        self.assertNotIn("awardSelf", event)


class ClaimTest(ActivityCase):
    def test_a_tier_is_paid_once_when_reached(self):
        self.start_run(TRAIN)
        cash = self.cash()
        self.refused(self.act(TRAIN, "getSelfAward", key="15"), activities.CODE_NOT_REACHED)
        self.refused(self.act(TRAIN, "getSelfAward", key="16"), activities.CODE_NO_TIER)
        self.refused(self.act(TRAIN, "getSelfAward", key="x"), activities.CODE_NO_TIER)
        self.score(TRAIN, self.gameuid, 15)
        body = fs.build_envelope(SALT, [("other/ActivityBase", [
            ("activitykey", TRAIN), ("action", "getSelfAward"),
            ("activityParams", fs.JsonObject([("key", "15")]))])],
            gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]), now=self.now + 1)
        first, again = self.post(body), self.post(body)
        self.now += 1
        self.assertEqual(first, again)
        self.assertEqual(json.loads(first[1])["response"][0]["status"], 1)
        self.assertEqual(self.cash(), cash + 5)
        self.refused(self.act(TRAIN, "getSelfAward", key="15"), activities.CODE_CLAIMED)
        self.assertEqual(self.cash(), cash + 5)
        self.assertEqual(self.event(TRAIN)["userAward"], "15")

    def test_contributing_takes_the_item_and_pays_per_item(self):
        self.start_run(CONTRIBUTE)
        cfg = activities.settings(CONTRIBUTE)
        item = str(cfg["activityItem"])
        self.assertEqual(self.event(CONTRIBUTE)["userAward"], "0")
        self.edit(loadgame={"package": {"item": [{"id": item, "count": "3"}]}})
        coins = int(self.stored()[0]["coin"])
        self.refused(self.act(CONTRIBUTE, "ContributeItem", num="4"), activities.CODE_NO_ITEMS)
        self.refused(self.act(CONTRIBUTE, "ContributeItem", num="0"), activities.CODE_NO_ITEMS)
        self.refused(self.act(TRAIN, "ContributeItem", num="1"), activities.CODE_NOT_RUNNING)
        done = self.act(CONTRIBUTE, "ContributeItem", num="2")
        self.assertEqual(done["status"], 1, done)
        self.assertEqual(int(self.stored()[0]["coin"]), coins + 2 * cfg["activityItemAwardNum"])
        self.assertEqual(package_count({"loadgame": self.stored()[1]}, item), 1)
        event = self.event(CONTRIBUTE)
        self.assertEqual((event["userNum"], event["userAward"]), ("2", "0,0"))
        self.assertEqual(event["activityItem"], item)

    def test_the_all_players_reward_waits_for_the_goal_and_pays_once(self):
        self.start_run(CONTRIBUTE)
        other = self.second_player()
        cfg = activities.settings(CONTRIBUTE)
        self.score(CONTRIBUTE, self.gameuid, 10)
        self.refused(self.act(CONTRIBUTE, "getAllAward"), activities.CODE_NOT_REACHED)
        self.score(CONTRIBUTE, int(other["gameuid"]), cfg["awardAllLimit"])
        # A player who took no part gets nothing of the goal.
        third = self.second_player(uid="dev:player3")
        self.refused(self.act(CONTRIBUTE, "getAllAward", third), activities.CODE_NOT_REACHED)
        cash = self.cash()
        self.assertEqual(self.act(CONTRIBUTE, "getAllAward")["status"], 1)
        self.refused(self.act(CONTRIBUTE, "getAllAward"), activities.CODE_CLAIMED)
        self.assertEqual(self.cash(), cash + 10)
        self.assertEqual(self.event(CONTRIBUTE)["userAwardAll"], "1")

    def test_a_place_is_paid_after_the_run_until_the_award_end(self):
        self.start_run(MATE)
        other = self.second_player()
        self.score(MATE, self.gameuid, 4)
        self.score(MATE, int(other["gameuid"]), 9)
        self.refused(self.act(MATE, "getRankAward", rank="2"), activities.CODE_NOT_OVER)
        self.assertEqual(self.control_post({"key": MATE, "action": "end"})[0], 200)
        self.advance(5)
        self.refused(self.act(MATE, "getRankAward", rank="1"), activities.CODE_NOT_REACHED)
        cash = self.cash()
        self.assertEqual(self.act(MATE, "getRankAward", rank="2")["status"], 1)
        self.refused(self.act(MATE, "getRankAward", rank="2"), activities.CODE_CLAIMED)
        self.assertEqual(self.cash(), cash + 30)  # place 2 is in the bracket "3"
        self.assertEqual(self.event(MATE)["userRankAward"], "1")
        self.advance(activities.settings(MATE)["awardSeconds"])
        # The winner's claim comes too late.
        self.refused(self.act(MATE, "getRankAward", other, rank="1"), activities.CODE_NOT_RUNNING)

    def test_actions_of_another_activity_are_refused(self):
        self.start_run(MATE)
        self.refused(self.act(MATE, "getSelfAward", key="3"), activities.CODE_BAD_ACTION)
        item = self.run_cmd("other/ActivityBase", [("activitykey", "GrownFundActivity"),
                                                   ("action", "getRankLists")])
        self.refused(item, activities.CODE_BAD_ACTION)


class InviteTest(ActivityCase):
    def invite(self, action, who=None, **params):
        return self.run_cmd("other/" + INVITE, [("action", action)] + list(params.items()), who)

    def test_invitations_go_to_network_friends_and_pay_when_they_come(self):
        self.assertEqual(self.invite("getUserActivityData")["data"]["data"], {"code": 0})
        self.refused(self.invite("sendRequest", uidList="1"), activities.CODE_NOT_RUNNING)
        self.start_run(INVITE)
        friend = self.second_player()
        store = self.server.store
        with store.transaction():
            social.make_account(store, store.player_by_gameuid(int(friend["gameuid"])))
        friend_id = str(social.player_snsid(int(friend["gameuid"])))
        self.refused(self.invite("sendRequest", uidList="123456"), activities.CODE_NOT_FRIENDS)
        self.refused(self.invite("sendRequest", uidList="a;b"), activities.CODE_NOT_FRIENDS)
        self.assertEqual(self.invite("sendRequest", uidList=friend_id)["status"], 1)
        data = self.invite("getUserActivityData")["data"]["data"]
        self.assertEqual((data["code"], data["sendToday"], data["successList"]),
                         (1, friend_id, {}))
        self.refused(self.invite("getAward", key=1), activities.CODE_NOT_REACHED)
        self.advance(10)
        self.login(uid="dev:player2", now=self.now)  # the invited friend comes to play
        data = self.invite("getUserActivityData")["data"]["data"]
        self.assertEqual(data["successList"], {"0": friend_id})
        coins = int(self.stored()[0]["coin"])
        self.assertEqual(self.invite("getAward", key=1)["status"], 1)
        self.refused(self.invite("getAward", key=1), activities.CODE_CLAIMED)
        self.refused(self.invite("getAward", key=2), activities.CODE_NO_TIER)
        self.assertEqual(int(self.stored()[0]["coin"]), coins + 200)
        self.assertEqual(self.invite("getUserActivityData")["data"]["data"]["getAward"],
                         {"0": "1"})


if __name__ == "__main__":
    unittest.main()
