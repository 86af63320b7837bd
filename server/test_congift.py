"""Gifts for charm against a real server: a decoration bought for a friend
moves the cash, the charm, the friend's building gift and the board note in
one request (once for a replayed body); which decorations may be sent; every
refusal leaves both farms as they were."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from farmsrv import rules as farm_rules  # noqa: E402
from farmsrv.commands import congift  # noqa: E402
from test_farmserver import PlayerCase  # noqa: E402

ARCH, FOUNTAIN = 290009, 290010   # decorations of 8 and 15 cash
WELL = 240004                     # a building that is not a decoration


class ConGiftCase(PlayerCase):
    control = True

    def setUp(self):
        super().setUp()
        self.other = self.second_player()
        self.other_id = int(self.other["gameuid"])
        self.edit(login={"points": "40", "charmValue": "3"})

    def send(self, itemid=FOUNTAIN, fgameuid=None, **params):
        params = [("action", "send"), ("itemid", itemid),
                  ("s_points", params.pop("s_points", 3)),
                  ("fgameuid", fgameuid or self.other_id)] + list(params.items())
        return self.run_cmd("ConGiftCmd", params)

    def test_a_gift_moves_cash_charm_gift_and_note_together(self):
        item = self.send(msg="I sent you a heart fountain!", isPrivate=1)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual((item["data"]["charm"], item["data"]["charmValue"], item["data"]["points"]),
                         ("3", "6", "25"))
        login, _ = self.stored()
        self.assertEqual((login["points"], login["charmValue"]), ("25", "6"))
        gifts = self.stored(self.other_id)[1]["conGift"]
        self.assertEqual(len(gifts), 1)
        gift = list(gifts.values())[0]
        self.assertEqual((gift["itemid"], gift["fgameuid"]), (str(FOUNTAIN), str(self.gameuid)))
        notes = congift.board_messages(self.server.store, self.other_id)
        self.assertEqual([(n[0], n[1], n[3]) for n in notes],
                         [(self.gameuid, "Present:I sent you a heart fountain!", "private")])
        # the friend accepts it: the decoration and the same charm
        accepted = self.run_cmd("ConGiftCmd", [("action", "get"), ("dataid", gift["dataid"]),
                                               ("itemid", FOUNTAIN),
                                               ("fgameuid", self.gameuid)], who=self.other)
        self.assertEqual((accepted["status"], accepted["data"]["charm"]), (1, "3"), accepted)

    def test_a_long_note_is_cut_to_what_a_board_message_holds(self):
        item = self.send(msg="\U0001F33B" * 60, isPrivate=0)  # two UTF-16 units each
        self.assertEqual(item["status"], 1, item)
        notes = congift.board_messages(self.server.store, self.other_id)
        self.assertEqual(len(notes), 1)
        self.assertEqual(notes[0][3], "public")
        self.assertEqual(notes[0][1], "Present:" + "\U0001F33B" * 36)  # 8 + 72 = 80 units

    def test_the_charm_is_the_servers_fifth_of_the_catalogue_price(self):
        self.assertEqual([congift.charm_of(c) for c in (4, 5, 14, 15, 0)], [0, 1, 2, 3, 0])
        item = self.send(itemid=ARCH, s_points=99)  # the client's figure is not taken
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(item["data"]["charm"], "1")
        self.assertEqual(self.stored()[0]["charmValue"], "4")
        self.assertEqual(self.stored()[0]["points"], "32")

    def test_which_decorations_may_be_sent(self):
        rules = farm_rules.load()
        fountain = rules.row(FOUNTAIN, "Building")

        class Row(dict):
            id = 1

            def int(self, key, default=0):
                return int(self.get(key, default))
        cases = [  # type, cash, quality, friend's reserve2, giftable
            ("decoration", 5, 0, 0, True),
            ("decoration", 0, 0, 0, False),
            ("decoration", 5, 4, 999, False),
            ("decoration", 5, 1, 211, False),
            ("decoration", 5, 1, 212, True),
            ("decoration", 5, 2, 242, False),
            ("decoration", 5, 2, 243, True),
            ("workshop", 5, 0, 0, False),
        ]
        for kind, cash, quality, reserve2, ok in cases:
            with self.subTest(kind=kind, cash=cash, quality=quality, reserve2=reserve2):
                row = Row(type=kind, cash_cost=cash, isQualilty=quality)
                self.assertEqual(congift.giftable(row, reserve2), ok)
        self.assertTrue(congift.giftable(fountain, 0))

    def test_refusals_change_neither_farm(self):
        stranger, _ = self.login(uid="dev:stranger", now=self.now)
        cases = [
            ("not a decoration", dict(itemid=WELL), congift.CODE_NOT_GIFTABLE),
            ("not a building", dict(itemid=100003), congift.CODE_NOT_GIFTABLE),
            ("not a friend", dict(fgameuid=int(stranger["gameuid"])), congift.CODE_NOT_FRIEND),
            ("oneself", dict(fgameuid=self.gameuid), congift.CODE_NOT_FRIEND),
        ]
        for name, params, code in cases:
            with self.subTest(name):
                item = self.send(**params)
                self.assertEqual((item["status"], item["errorCode"]), (0, code))
        self.edit(login={"points": "14"})
        item = self.send()
        self.assertEqual((item["status"], item["errorCode"]), (0, congift.CODE_NO_CASH))
        login, _ = self.stored()
        self.assertEqual((login["points"], login["charmValue"]), ("14", "3"))
        self.assertFalse(self.stored(self.other_id)[1].get("conGift"))
        self.assertEqual(congift.board_messages(self.server.store, self.other_id), [])
        # exactly the price is enough
        self.edit(login={"points": "15"})
        self.assertEqual(self.send()["status"], 1)

    def test_a_replayed_send_is_applied_once(self):
        self.now += 1
        body = [("ConGiftCmd", [("action", "send"), ("itemid", FOUNTAIN), ("s_points", 3),
                                ("fgameuid", self.other_id), ("msg", "hi")])]
        first = self.call(body, gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]),
                          now=self.now)
        second = self.call(body, gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]),
                           now=self.now)
        self.assertEqual(first["response"][0]["status"], 1, first)
        self.assertEqual(second, first)
        self.assertEqual(self.stored()[0]["points"], "25")
        self.assertEqual(len(self.stored(self.other_id)[1]["conGift"]), 1)
        self.assertEqual(len(congift.board_messages(self.server.store, self.other_id)), 1)

    def test_a_decoration_on_sale_costs_its_sale_price_and_brings_the_catalogue_charm(self):
        cases = [  # sale list, cash paid for the fountain (15), charm
            ({str(FOUNTAIN): "8"}, 8, 3),
            ({str(FOUNTAIN): "1"}, 1, 3),     # 1 is a sale price of 1 cash
            ({str(FOUNTAIN): "0"}, 15, 3),    # below 1: not on sale
            ({str(ARCH): "2"}, 15, 3),        # another item's sale
            ("not a list", 15, 3),
        ]
        for sales, paid, charm in cases:
            with self.subTest(sales=sales):
                self.edit(login={"points": "40", "charmValue": "0"}, loadgame={"saleItems": sales})
                item = self.send()
                self.assertEqual(item["status"], 1, item)
                self.assertEqual((item["data"]["cost"], item["data"]["charm"]),
                                 (str(paid), str(charm)))
                self.assertEqual(self.stored()[0]["points"], str(40 - paid))
        # the sale price decides whether the cash is enough: 8 of 8 is
        self.edit(login={"points": "8"}, loadgame={"saleItems": {str(FOUNTAIN): "8"}})
        self.assertEqual(self.send()["status"], 1)
        self.edit(login={"points": "7"})
        item = self.send()
        self.assertEqual((item["status"], item["errorCode"]), (0, congift.CODE_NO_CASH))
        self.assertEqual(self.stored()[0]["points"], "7")

    def test_the_game_reads_the_servers_charm_wherever_a_player_record_goes(self):
        # the game takes a player's charm from "socialxpbad"; a stale one is
        # replaced by the server's "charmValue" at login, in the friend list,
        # on a visit and after every gain
        self.edit(login={"charmValue": "37", "socialxpbad": "5"})
        self.now += 5  # a new login envelope, not a replay of the first
        login, _ = self.login(now=self.now)
        self.assertEqual(login["socialxpbad"], "37")
        self.me = login
        item = self.send()
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.stored()[0]["socialxpbad"], "40")
        visit = self.run_cmd("GetFriendInfo", [("fgameuid", self.gameuid)], who=self.other)
        self.assertEqual(visit["status"], 1, visit)
        self.assertEqual(visit["data"]["socialxpbad"], "40")
        friends = self.run_cmd("GetFriendList", [], who=self.other)
        self.assertEqual(friends["status"], 1, friends)
        records = [r for r in _walk(friends["data"]) if r.get("gameuid") == str(self.gameuid)]
        self.assertTrue(records, friends)
        self.assertTrue(all(r["socialxpbad"] == "40" for r in records))

    def test_a_neighbour_with_reserve2_sees_the_second_tab_decorations(self):
        # the seed neighbour Cleo (reserve2 243) may receive the quality
        # decorations the catalogue marks for the gift dialog's second tab
        rules = farm_rules.load()
        slide = rules.row(240006, "Building")
        self.assertEqual(slide.int("isQualilty", 0), 1)
        self.assertTrue(congift.giftable(slide, 243))
        self.assertFalse(congift.giftable(slide, 0))


def _walk(data):
    """Every dictionary inside a reply's data."""
    if isinstance(data, dict):
        yield data
        for value in data.values():
            yield from _walk(value)
    elif isinstance(data, list):
        for value in data:
            yield from _walk(value)


if __name__ == "__main__":
    unittest.main()
