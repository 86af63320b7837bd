"""The windmill's friend help on the server: help sent between friends of the
game and the social network, collected once within the daily limit, the
repair help asked of one player, the level-up and its needs, the record the
load-game and "other/ActivityBase" carry; every refusal changes nothing and
a replayed body is applied once."""

import json
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_farmserver import SALT, PlayerCase  # noqa: E402
import farmserver as fs  # noqa: E402
from farmsrv import social  # noqa: E402
from farmsrv.commands import windmill_help as wh  # noqa: E402


def obj(pairs):
    return fs.JsonObject(list(pairs))


def package(loadgame, item):
    for entry in loadgame.get("package", {}).get("item", []):
        if entry["id"] == str(item):
            return int(entry["count"])
    return 0


class WindmillCase(PlayerCase):
    control = True

    def setUp(self):
        super().setUp()
        self.friend = self.second_player()
        self.friend_id = int(self.friend["gameuid"])
        self.accounts(self.gameuid, self.friend_id)

    def accounts(self, *gameuids):
        store = self.server.store
        with store.transaction():
            for gameuid in gameuids:
                social.make_account(store, store.player_by_gameuid(gameuid))

    def pinwheel(self, action, who=None, **params):
        pairs = [("action", action)] + list(params.items())
        return self.run_cmd("BigPinwheel", pairs, who=who)

    def send(self, who, *targets):
        return self.pinwheel("sendall", who=who,
                             fgameuidlist=obj((str(t), "x") for t in targets))

    def receive(self, *senders, who=None):
        return self.pinwheel("receive", who=who, fgameuidlist=[str(s) for s in senders])

    def record(self, gameuid=None):
        return self.stored(gameuid)[1][wh.KEY]

    def points(self, gameuid=None):
        return int(self.stored(gameuid)[0].get("points", "0"))

    def assertRefused(self, item, code):
        self.assertEqual((item["status"], item.get("errorCode")), (0, code), item)


class SendAndReceiveTest(WindmillCase):
    def test_help_sent_by_a_friend_is_collected_once_and_pays_cash(self):
        sent = self.send(self.friend, self.gameuid)
        self.assertEqual(sent["status"], 1, sent)
        # The sender waits a day before the next send to that friend.
        self.assertEqual(sent["data"][wh.KEY]["sendList"],
                         {str(self.gameuid): str(self.server.clock.now() + wh.SEND_WAIT)})
        waiting = self.record()["receiveList"][str(self.friend_id)]
        self.assertEqual((waiting["status"], waiting["facebookId"]),
                         ("1", social.player_snsid(self.friend_id)))
        cash = self.points()
        got = self.receive(self.friend_id)
        self.assertEqual(got["status"], 1, got)
        self.assertEqual(got["data"][wh.KEY]["tint_a"], "1")
        self.assertEqual(got["data"][wh.KEY]["receiveList"][str(self.friend_id)]["status"], "2")
        self.assertEqual(self.points(), cash + 1)
        self.assertEqual(got["data"]["points"], str(cash + 1))
        # Collected: a second collect is refused and pays nothing.
        self.assertRefused(self.receive(self.friend_id), wh.CODE_NOTHING_WAITING)
        self.assertEqual((self.points(), self.record()["tint_a"]), (cash + 1, "1"))

    def test_send_refusals_change_nothing(self):
        stranger = self.second_player(uid="dev:player3", befriend=False)
        stranger_id = int(stranger["gameuid"])
        self.accounts(stranger_id)
        no_account = self.second_player(uid="dev:player4")
        cases = [("not a friend", [stranger_id], wh.CODE_NOT_FRIEND),
                 ("a friend without the social network", [int(no_account["gameuid"])],
                  wh.CODE_NOT_FRIEND),
                 ("no such player", [987654], wh.CODE_NOT_FRIEND),
                 ("oneself", [self.gameuid], wh.CODE_NOT_FRIEND),
                 ("one bad among good", [self.friend_id, stranger_id], wh.CODE_NOT_FRIEND)]
        for name, targets, code in cases:
            with self.subTest(name):
                self.assertRefused(self.send(self.me, *targets), code)
                self.assertEqual(self.record()["sendList"], {})
                self.assertEqual(self.record(self.friend_id)["receiveList"], {})
        bad = self.pinwheel("sendall", fgameuidlist=["1"])
        self.assertRefused(bad, wh.CODE_NOT_FRIEND)

    def test_a_friend_gets_help_once_a_day_from_the_same_sender(self):
        self.assertEqual(self.send(self.me, self.friend_id)["status"], 1)
        self.assertRefused(self.send(self.me, self.friend_id), wh.CODE_SEND_WAIT)
        self.advance(wh.SEND_WAIT)
        self.assertEqual(self.send(self.me, self.friend_id)["status"], 1)

    def test_after_the_run_only_friends_above_reserve_246_get_help(self):
        store = self.server.store
        control = json.loads(self.post(json.dumps({"gameuid": self.gameuid,
                                                   "endTime": self.now - 10}).encode(),
                                       path="/control/windmill",
                                       headers={"Content-Type": "application/json"})[1])
        self.assertEqual(control["endTime"], str(self.now - 10))
        for reserve2, allowed in (("246", False), ("247", True)):
            with self.subTest(reserve2=reserve2):
                with store.lock:
                    other = store.player_by_gameuid(self.friend_id)
                    other["login"]["reserve2"] = reserve2
                    store.save_player(other)
                item = self.send(self.me, self.friend_id)
                if allowed:
                    self.assertEqual(item["status"], 1, item)
                else:
                    self.assertRefused(item, wh.CODE_RUN_OVER)

    def test_daily_limit_then_a_new_day(self):
        today = wh.day_stamp(self.server.clock.now())
        self.edit(loadgame={wh.KEY: {"tint_a": "5", "tint_b": "0", "day": str(today)}})
        self.assertEqual(self.send(self.friend, self.gameuid)["status"], 1)
        self.assertRefused(self.receive(self.friend_id), wh.CODE_DAILY_LIMIT)
        self.assertEqual(self.record()["receiveList"][str(self.friend_id)]["status"], "1")
        # The next game day empties the count; the help (a day to collect) still waits.
        self.advance((today + 1) * wh.DAY - self.server.clock.now() + 1)
        loaded = self.run_cmd("LoadGame", [])
        self.assertEqual(loaded["data"][wh.KEY]["tint_a"], "0")
        self.assertEqual(self.receive(self.friend_id)["status"], 1)
        self.assertEqual(self.record()["tint_a"], "1")

    def test_an_expired_help_is_not_collectable(self):
        self.assertEqual(self.send(self.friend, self.gameuid)["status"], 1)
        self.advance(wh.RECEIVE_WAIT + 1)
        self.assertRefused(self.receive(self.friend_id), wh.CODE_NOTHING_WAITING)

    def test_no_one_collects_for_another_player(self):
        self.assertEqual(self.send(self.friend, self.gameuid)["status"], 1)
        # The friend names itself or me: its own list holds neither.
        self.assertRefused(self.receive(self.gameuid, who=self.friend), wh.CODE_NOTHING_WAITING)
        self.assertRefused(self.receive(self.friend_id, who=self.friend), wh.CODE_NOTHING_WAITING)
        self.assertEqual(self.record()["receiveList"][str(self.friend_id)]["status"], "1")

    def test_replayed_send_and_receive_apply_once(self):
        def post_twice(commands, who, now):
            body = fs.build_envelope(SALT, commands, gameuid=who["gameuid"],
                                     authcode=int(who["authcode"]), now=now)
            first, second = self.post(body), self.post(body)
            self.assertEqual(first, second)
            return json.loads(first[1])["response"][0]
        sent = post_twice([("BigPinwheel", [("action", "sendall"),
                                            ("fgameuidlist", obj([(str(self.gameuid), "x")]))])],
                          self.friend, self.now + 1)
        self.assertEqual(sent["status"], 1, sent)
        cash = self.points()
        got = post_twice([("BigPinwheel", [("action", "receive"),
                                           ("fgameuidlist", [str(self.friend_id)])])],
                         self.me, self.now + 2)
        self.assertEqual(got["status"], 1, got)
        self.assertEqual((self.points(), self.record()["tint_a"]), (cash + 1, "1"))


class HelpTest(WindmillCase):
    def ask(self, askgameuid, who=None):
        return self.pinwheel("help", who=who, askgameuid=askgameuid)

    def test_granted_once_then_received(self):
        before = self.stored()[1]
        item = self.ask(self.friend_id)
        self.assertEqual((item["status"], item["data"]["code"]), (1, "0"), item)
        after = self.stored()[1]
        for reward, n in wh.HELP_REWARD:
            self.assertEqual(package(after, reward), package(before, reward) + n)
        self.assertEqual(after[wh.KEY]["str_a"], str(self.friend_id))
        # Asked by id as a text: already repaired.
        again = self.ask(str(self.friend_id))
        self.assertEqual(again["data"]["code"], str(wh.HELP_REPAIRED))
        self.assertEqual(package(self.stored()[1], 100010), package(after, 100010))

    def test_a_player_helps_one_farm_a_day(self):
        third = self.second_player(uid="dev:player3")
        self.assertEqual(self.ask(self.friend_id)["data"]["code"], "0")
        busy = self.ask(self.friend_id, who=third)
        self.assertEqual(busy["data"]["code"], str(wh.HELP_BUSY))
        self.assertEqual(self.record(int(third["gameuid"]))["str_a"], "")

    def test_refused_ids(self):
        for name, value in (("own id", str(self.gameuid)), ("own id as number", self.gameuid),
                            ("unknown player", "987654"), ("letters", "12ab"), ("empty", ""),
                            ("negative", "-5")):
            with self.subTest(name):
                self.assertRefused(self.ask(value), wh.CODE_NO_PLAYER)
                self.assertEqual(self.record()["str_a"], "")


class LevelUpTest(WindmillCase):
    def invite(self, n):
        store = self.server.store
        ids = []
        with store.transaction():
            for i in range(n):
                ids.append(social.make_outsider(store, self.gameuid, "Pen %d" % i))
            account = social.account_of(store, self.gameuid)[0]
            for snsid in ids:
                store.db.execute("INSERT INTO sns_requests (at, sender, receiver, message) "
                                 "VALUES (?, ?, ?, ?)", (self.now, account, snsid, "come"))

    def stock(self, units, cash):
        items = [{"id": str(i), "count": str(units)} for i in wh.MATERIALS]
        self.edit(login={"points": str(cash)}, loadgame={"package": {"item": items}})

    def test_level_four_to_five(self):
        self.edit(loadgame={wh.KEY: {"tint_b": "3"}})
        self.invite(7)
        self.stock(8, 450)
        item = self.pinwheel("lvup", lv=4)
        self.assertEqual(item["status"], 1, item)
        login, loadgame = self.stored()
        self.assertEqual(int(login["points"]), 50)
        self.assertEqual([package(loadgame, i) for i in wh.MATERIALS], [0, 0, 0])
        self.assertEqual((loadgame[wh.KEY]["tint_b"], item["data"][wh.KEY]["dailyLimit"]),
                         ("4", "30"))
        self.assertEqual(len(item["data"][wh.KEY]["str_d"]), 7)
        # The top level.
        self.stock(8, 450)
        self.assertRefused(self.pinwheel("lvup", lv=5), wh.CODE_LEVEL_UP)

    def test_each_missing_need_refuses(self):
        self.edit(loadgame={wh.KEY: {"tint_b": "3"}})
        self.invite(6)
        self.stock(8, 450)
        self.assertRefused(self.pinwheel("lvup", lv=4), wh.CODE_LEVEL_UP)  # 6 of 7 invited
        self.invite(1)
        for name, units, cash, sent in (("wrong level", 8, 450, 2),
                                        ("too few materials", 7, 450, 4),
                                        ("too little cash", 8, 399, 4)):
            with self.subTest(name):
                self.stock(units, cash)
                self.assertRefused(self.pinwheel("lvup", lv=sent), wh.CODE_LEVEL_UP)
                self.assertEqual((self.points(), self.record()["tint_b"]), (cash, "3"))
                self.assertEqual(package(self.stored()[1], 100007), units)


class RecordTest(WindmillCase):
    def test_login_load_and_activity_data_carry_the_record(self):
        _, reply = self.login()
        record = reply["response"][0]["data"]["loadgame"][wh.KEY]
        self.assertEqual((record["tint_b"], record["dailyLimit"], record["sendItem"]),
                         ("0", "5", "100020"))
        self.assertGreater(int(record["endTime"]), self.now)
        self.send(self.friend, self.gameuid)
        data = self.run_cmd("other/ActivityBase", [("activitykey", wh.KEY),
                                                   ("action", "getUserActivityData")])
        self.assertEqual(data["status"], 1, data)
        entry = data["data"][wh.KEY]["receiveList"][str(self.friend_id)]
        self.assertEqual(sorted(entry), ["facebookId", "status", "time"])
        other = self.run_cmd("other/ActivityBase", [("activitykey", wh.KEY),
                                                    ("action", "buyPackage")])
        self.assertRefused(other, wh.CODE_NO_ACTION)


if __name__ == "__main__":
    unittest.main()
