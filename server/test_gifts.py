"""Gifts, gift requests, building gifts, gear requests and the mailbox's
answers between two players of one server: each command's allowed path, its
refusals, a gift moved from one farm to the other in one transaction and a
replayed body applied once."""

import json
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import farmserver as fs  # noqa: E402
from farmsrv.commands import gifts, mailbox  # noqa: E402
from test_farmserver import SALT, PlayerCase  # noqa: E402

NAIL = 100004
HOUSE = 220051


class GiftCase(PlayerCase):
    control = True

    def setUp(self):
        super().setUp()
        self.other = self.second_player()
        self.other_id = int(self.other["gameuid"])

    def gift(self, action, who=None, **params):
        return self.run_cmd("GiftCmd", [("action", action)] + list(params.items()), who)

    def gifts_of(self, gameuid=None):
        return self.stored(gameuid)[1].get("gifts", {})

    def send_to_me(self, item=NAIL):
        item_reply = self.gift("send", who=self.other, itemId=item, uidList=[self.me["uid"]])
        self.assertEqual(item_reply["status"], 1, item_reply)
        return self.gifts_of()["giftRecive"][-1]

    def accept(self, rec):
        return self.gift("accept", date=rec["date"], itemId=rec["itemId"],
                         uidList=[rec["gameuid"]])

    def package(self, item, gameuid=None):
        for entry in self.stored(gameuid)[1].get("package", {}).get("item", []):
            if str(entry["id"]) == str(item):
                return int(entry["count"])
        return 0


class SendAndAcceptTest(GiftCase):
    def test_a_sent_gift_waits_in_the_friends_mailbox_and_is_accepted_once(self):
        rec = self.send_to_me()
        self.assertEqual((rec["itemId"], rec["gameuid"]), (str(NAIL), str(self.other_id)))
        self.assertEqual(self.gifts_of(self.other_id)["giftSendUids"], [self.me["uid"]])
        self.assertIn(str(self.other_id), self.gifts_of()["albumPlayers"])
        nails = self.package(NAIL)
        charm = int(self.stored()[0].get("charmValue", "0") or 0)
        item = self.accept(rec)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.package(NAIL), nails + 1)
        self.assertEqual(int(self.stored()[0]["charmValue"]), charm + 1)
        self.assertEqual(self.gifts_of()["giftRecive"], [])
        again = self.accept(rec)
        self.assertEqual(again["errorCode"], gifts.CODE_NO_GIFT)

    def test_the_twelve_hour_wait_on_the_server_clock_and_its_speed_up(self):
        first, second = self.send_to_me(), None
        self.assertEqual(self.accept(first)["status"], 1)
        # the other player may send one gift a day: a third player sends the next
        third = self.second_player(uid="dev:player3")
        item = self.gift("send", who=third, itemId=NAIL, uidList=[self.me["uid"]])
        self.assertEqual(item["status"], 1, item)
        second = self.gifts_of()["giftRecive"][-1]
        self.assertEqual(self.accept(second)["errorCode"], gifts.CODE_WAIT_RUNS)
        self.edit(login={"points": "1"})
        self.assertEqual(self.gift("speedUp")["errorCode"], gifts.CODE_NO_CASH)
        self.edit(login={"points": "5"})
        sped = self.gift("speedUp")
        self.assertEqual(sped["status"], 1, sped)
        self.assertEqual(sped["data"]["points"], "3")
        self.assertEqual(self.accept(second)["status"], 1)
        self.assertEqual(self.gift("speedUp")["errorCode"], gifts.CODE_NO_WAIT)  # no gift left

    def test_the_wait_ends_after_43200_seconds(self):
        self.assertEqual(self.accept(self.send_to_me())["status"], 1)
        accepted = int(self.gifts_of()["giftSelf"]["acceptTime"])
        third = self.second_player(uid="dev:player3")
        self.gift("send", who=third, itemId=NAIL, uidList=[self.me["uid"]])
        rec = self.gifts_of()["giftRecive"][-1]
        self.advance(accepted + gifts.GIFT_WAIT - self.server.clock.now() + 1)
        self.assertEqual(self.accept(rec)["status"], 1)

    def test_refusals_of_sending_and_asking(self):
        stranger = self.second_player(uid="dev:stranger", befriend=False)
        cases = [
            ("not giftable", dict(itemId=100036, uidList=[self.me["uid"]]), gifts.CODE_NOT_GIFTABLE),
            ("not a friend", dict(itemId=NAIL, uidList=[stranger["uid"]]), gifts.CODE_NOT_FRIEND),
            ("unknown uid", dict(itemId=NAIL, uidList=["nobody"]), gifts.CODE_NOT_FRIEND),
            ("empty list", dict(itemId=NAIL, uidList=[""]), gifts.CODE_NOT_FRIEND),
        ]
        for name, params, code in cases:
            for action in ("send", "request"):
                with self.subTest(name=name, action=action):
                    item = self.gift(action, who=self.other, **params)
                    self.assertEqual(item.get("errorCode"), code, item)
        self.send_to_me()
        twice = self.gift("send", who=self.other, itemId=NAIL, uidList=[self.me["uid"]])
        self.assertEqual(twice["errorCode"], gifts.CODE_ASKED_TODAY)
        self.assertEqual(len(self.gifts_of()["giftRecive"]), 1)

    def test_a_declined_gift_is_gone_without_the_item(self):
        rec = self.send_to_me()
        nails = self.package(NAIL)
        item = self.gift("deleteRecive", date=rec["date"], itemId=rec["itemId"],
                         uidList=[rec["gameuid"]])
        self.assertEqual(item["status"], 1, item)
        self.assertEqual((self.gifts_of()["giftRecive"], self.package(NAIL)), ([], nails))

    def test_a_replayed_send_and_accept_apply_once(self):
        def post_twice(commands, who, now):
            body = fs.build_envelope(SALT, commands, gameuid=who["gameuid"],
                                     authcode=int(who["authcode"]), now=now)
            first, second = self.post(body), self.post(body)
            self.assertEqual(first, second)
            return json.loads(first[1])["response"][0]
        sent = post_twice([("GiftCmd", [("itemId", NAIL), ("uidList", [self.me["uid"]]),
                                        ("action", "send")])], self.other, self.now + 1)
        self.assertEqual(sent["status"], 1, sent)
        self.assertEqual(len(self.gifts_of()["giftRecive"]), 1)
        rec = self.gifts_of()["giftRecive"][0]
        nails = self.package(NAIL)
        accepted = post_twice([("GiftCmd", [("action", "accept"), ("date", rec["date"]),
                                            ("itemId", rec["itemId"]),
                                            ("uidList", [rec["gameuid"]])])], self.me, self.now + 2)
        self.assertEqual(accepted["status"], 1, accepted)
        self.assertEqual(self.package(NAIL), nails + 1)


class RequestTest(GiftCase):
    def test_a_granted_request_becomes_a_gift_for_the_asker(self):
        asked = self.gift("request", itemId=NAIL, uidList=[self.other["uid"]])
        self.assertEqual(asked["status"], 1, asked)
        self.assertEqual(self.gifts_of()["giftRequestUids"], [self.other["uid"]])
        rec = self.gifts_of(self.other_id)["giftRequest"][0]
        self.assertEqual(rec["gameuid"], str(self.gameuid))
        granted = self.gift("agreeRequest", who=self.other, date=rec["date"],
                            itemId=rec["itemId"], uidList=[rec["gameuid"]])
        self.assertEqual(granted["status"], 1, granted)
        self.assertEqual(self.gifts_of(self.other_id)["giftRequest"], [])
        mine = self.gifts_of()["giftRecive"]
        self.assertEqual([(r["itemId"], r["gameuid"]) for r in mine],
                         [(str(NAIL), str(self.other_id))])

    def test_a_request_by_game_ids_and_a_refused_request(self):
        asked = self.gift("request", itemId=NAIL, uidList=["ignored"],
                          gameuidList=[str(self.other_id)])
        self.assertEqual(asked["status"], 1, asked)
        rec = self.gifts_of(self.other_id)["giftRequest"][0]
        refused = self.gift("deleteRequest", who=self.other, date=rec["date"],
                            itemId=rec["itemId"], uidList=[rec["gameuid"]])
        self.assertEqual(refused["status"], 1, refused)
        self.assertEqual(self.gifts_of()["giftRecive"], [])
        again = self.gift("agreeRequest", who=self.other, date=rec["date"],
                          itemId=rec["itemId"], uidList=[rec["gameuid"]])
        self.assertEqual(again["errorCode"], gifts.CODE_NO_GIFT)


class BuildingGiftTest(GiftCase):
    def test_a_building_gift_goes_to_storage_with_a_fifth_of_its_price_in_charm(self):
        cases = [(290001, 4, 0), (230001, 0, 0)]
        row = next(r for r in self.server.rules.rows("Building") if r.int("cash_cost", 0) >= 5)
        cases.append((int(row.id), row.int("cash_cost"), row.int("cash_cost") // 5))
        self.edit(loadgame={"conGift": {str(i): {"dataid": str(50 + i), "itemid": str(c[0]),
                                                 "fgameuid": str(self.other_id), "date": "1"}
                                        for i, c in enumerate(cases)}})
        for i, (itemid, _, charm) in enumerate(cases):
            with self.subTest(itemid=itemid):
                before = int(self.stored()[0].get("charmValue", "0") or 0)
                item = self.run_cmd("ConGiftCmd", [("action", "get"), ("dataid", str(50 + i)),
                                                   ("itemid", str(itemid)),
                                                   ("fgameuid", str(self.other_id))])
                self.assertEqual(item["status"], 1, item)
                self.assertEqual(item["data"]["charm"], str(charm))
                self.assertEqual(int(self.stored()[0]["charmValue"]), before + charm)
                stored = self.stored()[1]["decorationStore"]
                self.assertEqual(stored[-1]["itemid"], str(itemid))
        self.assertEqual(self.stored()[1]["conGift"], {})
        again = self.run_cmd("ConGiftCmd", [("action", "get"), ("dataid", "50"),
                                            ("itemid", "290001"), ("fgameuid", str(self.other_id))])
        self.assertEqual(again["errorCode"], gifts.CODE_NO_BUILDING_GIFT)


class GearTest(GiftCase):
    def gear(self, action, fgameuid, timestamp=None, who=None):
        params = [("action", action), ("fgameuid", str(fgameuid))]
        if timestamp is not None:
            params.append(("timestamp", str(timestamp)))
        return self.run_cmd("GearCmd", params, who)

    def test_asked_granted_and_collected(self):
        sent = self.gear("send", self.other_id)
        self.assertEqual(sent["status"], 1, sent)
        self.assertEqual([e[0] for e in sent["data"]["send"]], [str(self.other_id)])
        theirs = self.stored(self.other_id)[1]["gearData"]
        (asker, time), = theirs["request"]
        self.assertEqual(asker, str(self.gameuid))
        self.assertIn(str(self.gameuid), self.stored(self.other_id)[1]["gearAlbum"])
        self.assertEqual(self.gear("send", self.other_id)["errorCode"], gifts.CODE_ASKED_TODAY)
        granted = self.gear("agree", self.gameuid, time, who=self.other)
        self.assertEqual(granted["status"], 1, granted)
        self.assertEqual(granted["data"]["request"], [])
        (giver, given), = self.stored()[1]["gearData"]["get"]
        gears = self.package(gifts.GEAR)
        got = self.gear("get", giver, given)
        self.assertEqual(got["status"], 1, got)
        self.assertEqual(self.package(gifts.GEAR), gears + 1)
        self.assertEqual(self.gear("get", giver, given)["errorCode"], gifts.CODE_NO_GEAR)

    def test_ignored_requests_and_gears_and_the_refusals(self):
        self.edit(loadgame={"gearData": {"send": [], "request": [[str(self.other_id), "7"]],
                                         "get": [[str(self.other_id), "8"]]}})
        self.assertEqual(self.gear("agree", self.other_id, 8)["errorCode"], gifts.CODE_NO_GEAR)
        for stamp in (7, 8):
            self.assertEqual(self.gear("ignore", self.other_id, stamp)["status"], 1)
        data = self.stored()[1]["gearData"]
        self.assertEqual((data["request"], data["get"]), ([], []))
        stranger = self.second_player(uid="dev:stranger", befriend=False)
        self.assertEqual(self.gear("send", stranger["gameuid"])["errorCode"],
                         gifts.CODE_NOT_FRIEND)
        self.edit(loadgame={"gearData": {"send": [[str(9000 + i), str(self.server.clock.now())]
                                                  for i in range(15)]}})
        self.assertEqual(self.gear("send", self.other_id)["errorCode"], gifts.CODE_GEAR_LIMIT)


class MailboxTest(GiftCase):
    def test_thief_messages_are_removed_by_friend(self):
        self.edit(loadgame={"thiefMessage": {"a": {"gameuid": str(self.other_id), "time": "1"},
                                             "b": {"gameuid": "77", "time": "2"}}})
        item = self.run_cmd("user/RemoveThiefMsg", [("fgameuid", self.other_id)])
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(list(self.stored()[1]["thiefMessage"]), ["b"])
        again = self.run_cmd("user/RemoveThiefMsg", [("fgameuid", self.other_id)])
        self.assertEqual(again["errorCode"], mailbox.CODE_NO_MESSAGE)

    def test_the_charm_of_pet_visits_is_counted_by_the_server(self):
        visits = ",".join(["1:%d:1:2:3" % self.other_id, "2:77:1:2:3", "3:%d:1:2:3" % self.other_id])
        self.edit(loadgame={"zoos": [{"dataid": "900", "itemid": str(HOUSE), "iso_x": "1",
                                      "iso_y": "1", "reserve1": visits}]})

        def take(charm, dataid=900):
            return self.run_cmd("ZooCmd", [("action", "getCharm"), ("charm", str(charm)),
                                           ("dataid", dataid), ("fgameuid", self.other_id)])
        self.assertEqual(take(5)["errorCode"], mailbox.CODE_WRONG_CHARM)
        self.assertNotEqual(take(2, dataid=901)["status"], 1)
        item = take(2)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(item["data"]["charm"], "2")
        self.assertEqual(self.stored()[1]["zoos"][0]["reserve1"], "2:77:1:2:3")
        self.assertEqual(take(2)["errorCode"], mailbox.CODE_NO_VISIT)

    def friend_list(self, who=None):
        return self.run_cmd("GetFriendList", [], who)["data"]

    def test_applications_granted_refused_and_followers_removed(self):
        stranger = self.second_player(uid="dev:stranger", befriend=False)
        applied = self.run_cmd("relation/AddGameFriendNew", [("type", "life"),
                                                             ("fgameuid", self.gameuid)], stranger)
        self.assertEqual(applied["data"]["retCode"], 1)
        self.assertIn(stranger["gameuid"], self.friend_list()["friendApplylist"])
        granted = self.run_cmd("relation/AddGameFriendNew", [("type", "game"),
                                                             ("fgameuid", stranger["gameuid"])])
        self.assertEqual(granted["data"]["retCode"], 2)
        self.assertEqual(granted["data"]["friendinfo"]["gameuid"], stranger["gameuid"])
        lists = self.friend_list()
        self.assertIn(stranger["gameuid"], lists["gamefriendlist"])
        self.assertEqual(lists["friendApplylist"], {})
        again = self.run_cmd("relation/AddGameFriendNew", [("type", "game"),
                                                           ("fgameuid", stranger["gameuid"])])
        self.assertEqual(again["data"]["retCode"], 5)

        third = self.second_player(uid="dev:third", befriend=False)
        self.run_cmd("relation/AddGameFriendNew", [("type", "life"), ("fgameuid", self.gameuid)],
                     third)
        refused = self.run_cmd("relation/RefuseLifeFriend", [("fgameuid", third["gameuid"])])
        self.assertEqual(refused["status"], 1, refused)
        self.assertEqual(self.friend_list()["friendApplylist"], {})
        self.assertEqual(self.run_cmd("relation/RefuseLifeFriend", [("fgameuid", third["gameuid"])])
                         ["errorCode"], mailbox.CODE_NO_APPLICATION)

        followed = self.run_cmd("relation/AddGameFriendNew", [("type", "game"),
                                                              ("fgameuid", self.gameuid)], third)
        self.assertEqual(followed["data"]["retCode"], 1)
        follower = self.friend_list()["followerlist"][third["gameuid"]]
        self.assertTrue(int(follower["followTime"]) > 0)
        removed = self.run_cmd("relation/RemoveFollowerList",
                               [("fgameuids", [int(third["gameuid"])])])
        self.assertEqual(removed["status"], 1, removed)
        self.assertEqual(self.friend_list()["followerlist"], {})
        self.assertEqual(self.run_cmd("relation/RemoveFollowerList",
                                      [("fgameuids", [int(third["gameuid"])])])["errorCode"],
                         mailbox.CODE_NO_FOLLOWER)
        self.assertEqual(self.run_cmd("relation/AddGameFriendNew", [
            ("type", "game"), ("fgameuid", self.gameuid)])["data"], {"retCode": 3})


class ControlMailTest(GiftCase):
    def control(self, body):
        import urllib.error
        import urllib.request
        request = urllib.request.Request(
            "http://127.0.0.1:%d/control/mail" % self.port, data=json.dumps(body).encode(),
            headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=10) as response:
                return response.status, json.loads(response.read().decode())
        except urllib.error.HTTPError as e:
            return e.code, json.loads(e.read().decode())

    def test_a_new_farm_answers_empty_records(self):
        load = self.run_cmd("LoadGame", [])["data"]
        self.assertEqual(load["gifts"]["giftRecive"], [])
        self.assertEqual(len(load["gifts"]["giftList"]), len(gifts.GIFT_ITEMS))
        self.assertEqual((load["conGift"], load["gearData"]["request"]), ({}, []))

    def test_every_kind_lands_where_the_game_reads_it(self):
        for kind, item in (("gift", NAIL), ("request", NAIL), ("gear", 0), ("gearRequest", 0),
                           ("conGift", 290001), ("application", 0), ("follower", 0),
                           ("thief", 0), ("letter", 0)):
            with self.subTest(kind=kind):
                status, reply = self.control({"gameuid": self.gameuid, "from": self.other_id,
                                              "kind": kind, "itemid": item})
                self.assertEqual(status, 200, reply)
        load = self.run_cmd("LoadGame", [])["data"]
        self.assertEqual(len(load["gifts"]["giftRecive"]), 1)
        self.assertEqual(len(load["gifts"]["giftRequest"]), 1)
        self.assertEqual((len(load["gearData"]["get"]), len(load["gearData"]["request"])), (1, 1))
        self.assertIn(str(self.other_id), load["gearAlbum"])
        self.assertEqual(len(load["conGift"]), 1)
        letters = load["giftCardInfo"]["giftInfo"]
        self.assertEqual([list(sent.values()) for sent in letters.values()],
                         [[str(self.other_id)]])
        # The letter is one the mailbox can collect.
        (when,) = letters
        collected = self.run_cmd("ThanksLetterCmd", [("count", 0), ("fgameuid", self.other_id),
                                                     ("time", int(when)),
                                                     ("action", "collectCard")])
        self.assertEqual(collected["status"], 1, collected)
        friends = self.run_cmd("GetFriendList", [])["data"]
        self.assertIn(str(self.other_id), friends["friendApplylist"])
        self.assertIn(str(self.other_id), friends["followerlist"])
        for bad in ({"kind": "parcel"}, {"kind": "gift", "itemid": 100036},
                    {"kind": "conGift", "itemid": NAIL}, {"kind": "gift", "from": self.gameuid}):
            with self.subTest(bad=bad):
                body = dict({"gameuid": self.gameuid, "from": self.other_id}, **bad)
                self.assertEqual(self.control(body)[0], 400)


if __name__ == "__main__":
    unittest.main()
