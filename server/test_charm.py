"""The charm ranking: weekly tallies of charm on the server's clock, the
overall, friends' and nearby lists, the player's own records and last week's
reward, claimed once."""

import json
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import farmserver as fs  # noqa: E402
from farmsrv import rules as rules_mod  # noqa: E402
from farmsrv.commands import charm, zoo  # noqa: E402
from test_farmserver import SALT, PlayerCase  # noqa: E402

RULES = rules_mod.load()
CLAIM_RANK = 1


class _State:
    def __init__(self, store, player):
        self.store = store
        self.player = player


class CharmCase(PlayerCase):
    control = True

    def setUp(self):
        super().setUp()
        self.edit(login={"displayname": "Me", "level": "20"})

    def give(self, gameuid, amount):
        """Charm gained by a player now, as a gain on the farm records it."""
        store = self.server.store
        with store.transaction():
            player = store.player_by_gameuid(int(gameuid))
            charm.add_charm(_State(store, player), amount, self.server.clock.now())
            store.save_player(player)

    def rank(self, action, **params):
        item = self.run_cmd("CharmRank", [("action", action)] + list(params.items()))
        self.assertEqual(item["status"], 1, item)
        return item["data"]["data"]

    @staticmethod
    def rows(data):
        return [data["rankList"][str(i)] for i in range(len(data["rankList"]))]

    def next_week(self):
        self.advance(charm.week_end(self.server.clock.now()) - self.server.clock.now() + 5)


class ListTest(CharmCase):
    def test_the_week_list_ranks_this_weeks_charm_best_first(self):
        other = self.second_player()
        third = self.second_player(uid="dev:player3", befriend=False)
        self.give(self.gameuid, 3)
        self.give(other["gameuid"], 7)
        self.give(third["gameuid"], 3)
        self.give(self.gameuid, 2)   # tallies add up: 5
        rows = self.rows(self.rank("getRankListsWeek", start=0, end=99))
        self.assertEqual([(r["gameuid"], r["score"], r["rank"]) for r in rows],
                         [(other["gameuid"], "7", "1"), (self.me["gameuid"], "5", "2"),
                          (third["gameuid"], "3", "3")])
        self.assertEqual(rows[1]["nickName"], "Me")
        self.assertEqual(set(rows[0]), {"rank", "nickName", "gameuid", "score", "level", "isvip"})
        data = self.rank("getRankListsWeek", start=1, end=1)
        self.assertEqual([r["gameuid"] for r in self.rows(data)], [self.me["gameuid"]])
        self.assertEqual(list(data["albumPlayers"]), [self.me["gameuid"]])
        # the stored charm value rose with the tally
        self.assertEqual(self.stored()[0]["charmValue"], "5")

    def test_the_friends_list_holds_the_player_and_friends_only_with_zero_scores(self):
        other = self.second_player()
        stranger = self.second_player(uid="dev:player3", befriend=False)
        self.give(other["gameuid"], 4)
        self.give(stranger["gameuid"], 9)
        rows = self.rows(self.rank("getRankListsFriend"))
        ids = [r["gameuid"] for r in rows]
        self.assertEqual(ids[0], other["gameuid"])
        self.assertIn(self.me["gameuid"], ids)
        self.assertNotIn(stranger["gameuid"], ids)
        mine = next(r for r in rows if r["gameuid"] == self.me["gameuid"])
        self.assertEqual(mine["score"], "0")
        self.assertEqual([r["rank"] for r in rows], [str(i + 1) for i in range(len(rows))])

    def test_the_nearby_list_gives_distances_and_is_empty_without_a_location(self):
        self.assertEqual(self.rows(self.rank("getRankListsNearBy", start=0, end=90)), [])
        bad = self.run_cmd("CharmRank", [("action", "getRankListsNearBy"), ("loc", "x;y")])
        self.assertEqual((bad["status"], bad.get("errorCode")), (0, 9002))
        other = self.second_player()
        self.run_cmd("CharmRank", [("action", "getRankListsNearBy"), ("loc", "52.0,13.0")], other)
        self.give(other["gameuid"], 2)
        rows = self.rows(self.rank("getRankListsNearBy", loc="52.01,13.0", start=0, end=90))
        self.assertEqual([r["gameuid"] for r in rows], [other["gameuid"], self.me["gameuid"]])
        self.assertTrue(1000 <= int(rows[0]["distance"]) <= 1200, rows[0])
        self.assertEqual(rows[1]["distance"], "0")
        # the stored location serves a request without one
        again = self.rows(self.rank("getRankListsNearBy"))
        self.assertEqual(len(again), 2)

    def test_unknown_actions_and_ranges_are_refused(self):
        for params in ([("action", "dropTables")],
                       [("action", "getRankListsWeek"), ("end", 5000)],
                       [("action", "getRankListsWeek"), ("start", -1)]):
            item = self.run_cmd("CharmRank", params)
            self.assertEqual((item["status"], item.get("errorCode")), (0, 9002), params)

    def test_the_load_game_carries_the_reward_tiers(self):
        item = self.run_cmd("LoadGame", [])
        config = item["data"]["CharmRank"]["awardConfig"]
        self.assertEqual(list(config), ["1", "5", "10", "20", "50", "100"])
        self.assertEqual(config["1"]["animal"], "10027")
        for reward in config.values():
            for entry in reward["item"].split(","):
                self.assertIsNotNone(RULES.row(int(entry.split(":")[0])), entry)


class ControlTest(CharmCase):
    def post_charm(self, body):
        import urllib.error
        import urllib.request
        request = urllib.request.Request(
            "http://127.0.0.1:%d/control/charm" % self.port,
            data=json.dumps(body).encode("utf-8"), headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=10) as response:
                return response.status, json.loads(response.read().decode("utf-8"))
        except urllib.error.HTTPError as e:
            return e.code, json.loads(e.read().decode("utf-8"))

    def test_the_control_request_gives_charm_that_counts_this_week(self):
        status, reply = self.post_charm({"gameuid": self.gameuid, "charm": 4})
        self.assertEqual((status, reply), (200, {"charmValue": "4"}))
        rows = self.rows(self.rank("getRankListsWeek"))
        self.assertEqual([(r["gameuid"], r["score"]) for r in rows], [(self.me["gameuid"], "4")])
        for bad in ({"gameuid": self.gameuid, "charm": 0}, {"gameuid": self.gameuid, "charm": "4"},
                    {"gameuid": self.gameuid, "charm": True}, {"gameuid": 99999, "charm": 1}):
            self.assertEqual(self.post_charm(bad)[0], 400, bad)


class WeekTest(CharmCase):
    def test_a_new_week_starts_at_zero_and_last_week_is_kept(self):
        other = self.second_player()
        self.give(self.gameuid, 6)
        self.give(other["gameuid"], 8)
        user = self.rank("getUserActivityData")
        end = int(user["user"]["weekEnd"])
        self.assertEqual(end, charm.week_end(self.server.clock.now()))
        self.assertGreater(end, self.server.clock.now())
        self.assertEqual(user["user"]["award"], "0")
        self.assertEqual(user["myRankInfo"]["week"]["score"], "6")
        self.assertNotIn("last", user["myRankInfo"])
        self.next_week()
        self.assertEqual(self.rows(self.rank("getRankListsWeek")), [])
        last = self.rows(self.rank("getLastRankListsWeek", start=0, end=99))
        self.assertEqual([(r["gameuid"], r["rank"]) for r in last],
                         [(other["gameuid"], "1"), (self.me["gameuid"], "2")])
        user = self.rank("getUserActivityData")
        self.assertEqual(user["user"]["award"], "1")
        self.assertEqual(int(user["user"]["weekEnd"]), end + charm.WEEK_SECONDS)
        self.assertEqual((user["myRankInfo"]["last"]["rank"], user["myRankInfo"]["last"]["score"]),
                         ("2", "6"))
        self.assertEqual(user["myRankInfo"]["week"]["score"], "0")
        # two weeks on, nothing is left to claim
        self.next_week()
        self.assertEqual(self.rank("getUserActivityData")["user"]["award"], "0")


class ClaimTest(CharmCase):
    def setUp(self):
        super().setUp()
        self.give(self.gameuid, 10)
        self.next_week()
        self.run_cmd("LoadGame", [])   # the animal house comes with the level

    def claim(self, rank=CLAIM_RANK, award=None, dataid=0):
        award = charm.reward_of(rank)["item"] if award is None else award
        return self.run_cmd("CharmRank", [("action", "getRankAward"), ("rank", rank),
                                          ("dataid", dataid), ("award", award)])

    def test_the_reward_is_paid_once(self):
        login, loadgame = self.stored()
        coins, cash = int(login.get("coin", 0)), int(login.get("points", 0))
        house, _ = zoo.own_house({"login": login, "loadgame": loadgame}, RULES)
        animals = len(zoo.read_animals(house))
        item = self.claim(dataid=int(house["dataid"]))
        self.assertEqual(item["status"], 1, item)
        login, loadgame = self.stored()
        self.assertEqual(int(login["points"]), cash + 50)
        self.assertEqual(int(login["coin"]), coins)
        self.assertEqual(item["data"]["data"]["points"], login["points"])
        self.assertEqual(item["data"]["data"]["package"], {"100030": "3"})
        house, _ = zoo.own_house({"login": login, "loadgame": loadgame}, RULES)
        kept = zoo.read_animals(house)
        self.assertEqual(len(kept), animals + 1)
        self.assertEqual(kept[-1][zoo.ITEM], 10027)
        self.assertEqual(item["data"]["data"]["animal"], "10027")
        self.assertEqual(self.rank("getUserActivityData")["user"]["award"], "2")
        again = self.claim()
        self.assertEqual((again["status"], again.get("errorCode")), (0, charm.CODE_CLAIMED))
        self.assertEqual(int(self.stored()[0]["points"]), cash + 50)

    def test_a_replayed_claim_is_paid_once(self):
        cash = int(self.stored()[0].get("points", 0))
        award = charm.reward_of(CLAIM_RANK)["item"]
        body = fs.build_envelope(SALT, [("CharmRank", [("action", "getRankAward"), ("rank", 1),
                                                       ("dataid", 0), ("award", award)])],
                                 gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]),
                                 now=self.now + 1)
        first = self.post(body)
        again = self.post(body)
        self.assertEqual(first, again)
        self.assertEqual(json.loads(first[1])["response"][0]["status"], 1)
        self.assertEqual(int(self.stored()[0]["points"]), cash + 50)

    def test_claims_that_do_not_match_the_server_are_refused_and_pay_nothing(self):
        cash = int(self.stored()[0].get("points", 0))
        cases = [(5, None, charm.CODE_WRONG_RANK),
                 (1, "100020:5000", charm.CODE_WRONG_AWARD),
                 (1, charm.reward_of(5)["item"], charm.CODE_WRONG_AWARD)]
        for rank, award, code in cases:
            item = self.claim(rank, award)
            self.assertEqual((item["status"], item.get("errorCode")), (0, code), (rank, award))
        self.assertEqual(int(self.stored()[0]["points"]), cash)
        self.assertEqual(self.rank("getUserActivityData")["user"]["award"], "1")

    def test_a_player_without_last_weeks_charm_has_nothing_to_claim(self):
        other = self.second_player()
        item = self.run_cmd(
            "CharmRank", [("action", "getRankAward"), ("rank", 1), ("dataid", 0),
                          ("award", charm.reward_of(1)["item"])], other)
        self.assertEqual((item["status"], item.get("errorCode")),
                         (0, charm.CODE_NOTHING_TO_CLAIM))


class TierTest(unittest.TestCase):
    def test_each_place_falls_into_its_tier(self):
        for rank, key in ((1, "1"), (2, "5"), (5, "5"), (6, "10"), (11, "20"), (100, "100")):
            self.assertIs(charm.reward_of(rank), dict(charm.AWARD_CONFIG)[key], rank)
        self.assertIsNone(charm.reward_of(101))
        self.assertIsNone(charm.reward_of(0))

    def test_weeks_turn_on_monday_midnight(self):
        monday = 1765152000   # 2025-12-08 00:00 UTC
        self.assertEqual(charm.week_of(monday - 1) + 1, charm.week_of(monday))
        self.assertEqual(charm.week_end(monday - 1), monday)
        self.assertEqual(charm.week_end(monday), monday + charm.WEEK_SECONDS)


if __name__ == "__main__":
    unittest.main()
