"""Thank-you letters on the server: a letter goes only to the friend who
loaded a box of the train and arrives once; letters are collected five a day
up to 40; a gift box costs its letters (missing ones 3 cash each); the box's
gift waits until it is collected once; amounts never come from the client."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_farmserver import PlayerCase  # noqa: E402


def box(dataid, helped_uid):
    return {"gameuid": "0", "dataid": str(dataid), "order_input": "100003:2",
            "order_output": "", "helped": "1", "helped_uid": str(helped_uid)}


class LetterCase(PlayerCase):
    step = 10  # a new envelope each time (identical ones are replays)

    def letter_info(self, gameuid=None):
        return self.stored(gameuid)[1].get("giftCardInfo", {})

    def letters(self, gameuid=None):
        return int(self.stored(gameuid)[0].get("giftCard", 0))

    def edit_other(self, gameuid, login=None, loadgame=None):
        store = self.server.store
        with store.lock:
            player = store.player_by_gameuid(int(gameuid))
            player["login"].update(login or {})
            player["loadgame"].update(loadgame or {})
            store.save_player(player)

    def refused(self, item, code):
        self.assertEqual((item["status"], item.get("errorCode")), (0, code), item)


class SendLetterTest(LetterCase):
    def send(self, dataid, fgameuid, who=None):
        return self.run_cmd("ThanksLetterCmd", [("action", "sendLetter"), ("count", 0),
                                                ("dataid", dataid), ("fgameuid", fgameuid)],
                            who=who)

    def test_the_friend_who_loaded_the_box_gets_one_letter(self):
        friend = self.second_player()
        self.edit(loadgame={"trainOrderlist": {"0": box(1001, friend["gameuid"])}})
        item = self.send(1001, int(friend["gameuid"]))
        self.assertEqual(item["status"], 1, item)
        inbox = self.letter_info(friend["gameuid"])["giftInfo"]
        self.assertEqual(list(inbox.values()), [{"0": str(self.gameuid)}])
        # The box is thanked: a second letter for it is refused.
        self.assertEqual(self.stored()[1]["trainOrderlist"]["0"]["helped_uid"], "0")
        self.refused(self.send(1001, int(friend["gameuid"])), 9252)
        self.assertEqual(len(self.letter_info(friend["gameuid"])["giftInfo"]), 1)

    def test_refusals(self):
        friend = self.second_player()
        stranger = self.second_player(uid="dev:player3", befriend=False)
        self.edit(loadgame={"trainOrderlist": [box(1001, friend["gameuid"]),
                                               box(1002, stranger["gameuid"])]})
        cases = [
            ("another player's box", 1001, stranger["gameuid"], 9252),
            ("no such box", 1009, friend["gameuid"], 9252),
            ("not a friend", 1002, stranger["gameuid"], 9251),
            ("not a number", 1001, "12ab", 9259),
        ]
        for label, dataid, fgameuid, code in cases:
            with self.subTest(label):
                self.refused(self.send(dataid, fgameuid), code)
        self.assertEqual(self.letter_info(stranger["gameuid"]), {})
        self.assertEqual(self.letter_info(friend["gameuid"]), {})

    def test_a_replayed_letter_arrives_once(self):
        friend = self.second_player()
        self.edit(loadgame={"trainOrderlist": [box(1001, friend["gameuid"])]})
        params = [("action", "sendLetter"), ("count", 0), ("dataid", 1001),
                  ("fgameuid", friend["gameuid"])]
        first = self.call([("ThanksLetterCmd", params)], gameuid=self.me["gameuid"],
                          authcode=int(self.me["authcode"]), now=self.now + 5)
        again = self.call([("ThanksLetterCmd", params)], gameuid=self.me["gameuid"],
                          authcode=int(self.me["authcode"]), now=self.now + 5)
        self.assertEqual(first, again)
        self.assertEqual(first["response"][0]["status"], 1)
        inbox = self.letter_info(friend["gameuid"])["giftInfo"]
        self.assertEqual(sum(len(v) for v in inbox.values()), 1)


class CollectCardTest(LetterCase):
    control = True  # the day moves on
    def collect(self, fgameuid, sent):
        return self.run_cmd("ThanksLetterCmd", [("count", 0), ("fgameuid", str(fgameuid)),
                                                ("time", sent), ("action", "collectCard")])

    def test_collects_a_waiting_letter_once_and_counts_the_day(self):
        self.edit(login={"giftCard": "3"},
                  loadgame={"giftCardInfo": {"giftInfo": {"100": {"0": "77", "1": "78"}}}})
        item = self.collect(77, 100)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.letters(), 4)
        record = self.letter_info()
        self.assertEqual(record["giftInfo"], {"100": {"1": "78"}})
        today = time.strftime("%Y%m%d", time.gmtime(self.server.clock.now()))
        self.assertEqual(record["getInfo"], {today: "1"})
        self.refused(self.collect(77, 100), 9253)
        self.assertEqual(self.letters(), 4)

    def test_five_a_day_and_at_most_forty_held(self):
        inbox = {str(100 + i): {"0": "77"} for i in range(7)}
        self.edit(login={"giftCard": "38"}, loadgame={"giftCardInfo": {"giftInfo": inbox}})
        for i in range(5):
            self.assertEqual(self.collect(77, 100 + i)["status"], 1)
        self.assertEqual(self.letters(), 40)
        self.refused(self.collect(77, 105), 9254)
        self.assertIn("105", self.letter_info()["giftInfo"])
        # A new day opens five more.
        self.server.clock.advance(86400)
        self.now += 86400
        self.assertEqual(self.collect(77, 105)["status"], 1)
        self.assertEqual(self.letters(), 40)

    def test_refusals(self):
        self.edit(loadgame={"giftCardInfo": {"giftInfo": {"100": {"0": "77"}}}})
        for label, fgameuid, sent, code in [("other sender", 78, 100, 9253),
                                            ("other time", 77, 101, 9253),
                                            ("bad id", "x", 100, 9259)]:
            with self.subTest(label):
                self.refused(self.collect(fgameuid, sent), code)
        self.assertEqual(self.letters(), 0)


class ExchangeGiftTest(LetterCase):
    def exchange(self, index, use_cash, count=0):
        return self.run_cmd("ThanksLetterCmd", [("count", count), ("action", "exchangeGift"),
                                                ("useCash", use_cash), ("giftIndex", index)])

    def test_letters_buy_a_box_whose_gift_waits(self):
        self.edit(login={"giftCard": "12", "points": "4"})
        item = self.exchange(1, 0, count=7)
        self.assertEqual(item["status"], 1, item)
        gift = item["data"]["gift"]
        self.assertIn(gift, ({"230104": "1"}, {"points": "1"}))
        login, loadgame = self.stored()
        self.assertEqual((login["giftCard"], login["points"]), ("7", "4"))
        self.assertEqual(loadgame["giftCardInfo"]["gift"], gift)
        self.assertEqual(item["data"]["giftCard"], "7")
        # A second box waits for the first to be collected.
        self.refused(self.exchange(1, 0), 9255)
        self.assertEqual(self.letters(), 7)

    def test_missing_letters_cost_three_cash_each_and_take_every_letter(self):
        self.edit(login={"giftCard": "7", "points": "10"})
        item = self.exchange(2, 1)
        self.assertEqual(item["status"], 1, item)
        login, _ = self.stored()
        self.assertEqual((login["giftCard"], login["points"]), ("0", "1"))
        self.assertEqual(item["data"]["points"], "1")

    def test_refusals_take_nothing(self):
        cases = [("too few letters", {"giftCard": "7", "points": "99"}, 2, 0, 9256),
                 ("too little cash", {"giftCard": "7", "points": "8"}, 2, 1, 9257),
                 ("no such box", {"giftCard": "40", "points": "99"}, 5, 0, 9258)]
        for label, login, index, cash, code in cases:
            with self.subTest(label):
                self.edit(login=login)
                self.refused(self.exchange(index, cash), code)
                after, loadgame = self.stored()
                self.assertEqual((after["giftCard"], after["points"]),
                                 (login["giftCard"], login["points"]))
                self.assertNotIn("gift", loadgame.get("giftCardInfo", {}))


class GetGiftTest(LetterCase):
    def get(self, reward):
        return self.run_cmd("ThanksLetterCmd", [("count", 0), ("action", "getGift"),
                                                ("reward", reward)])

    def count(self, item_id):
        for entry in self.stored()[1]["package"]["item"]:
            if entry["id"] == item_id:
                return int(entry["count"])
        return 0

    def test_pays_the_stored_gift_not_the_clients_text(self):
        self.edit(loadgame={"giftCardInfo": {"gift": {"100001": "3"}}})
        barley = self.count("100001")
        points = int(self.stored()[0]["points"])
        item = self.get("100020:9999")
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.count("100001"), barley + 3)
        self.assertEqual(int(self.stored()[0]["points"]), points)
        self.refused(self.get("100001:3"), 9258)
        self.assertEqual(self.count("100001"), barley + 3)

    def test_cash_to_the_purse_and_a_decoration_to_storage(self):
        self.edit(login={"points": "2"}, loadgame={"giftCardInfo": {"gift": {"points": "5"}}})
        self.assertEqual(self.get("points:5")["status"], 1)
        self.assertEqual(self.stored()[0]["points"], "7")
        self.edit(loadgame={"giftCardInfo": {"gift": {"230104": "1"}}})
        self.assertEqual(self.get("230104:1")["status"], 1)
        stored = [b for b in self.stored()[1]["buildings"] if b["itemid"] == "230104"]
        self.assertEqual([b["state"] for b in stored], ["1"])
        ids = [b["dataid"] for b in self.stored()[1]["buildings"]]
        self.assertEqual(len(ids), len(set(ids)))


if __name__ == "__main__":
    unittest.main()
