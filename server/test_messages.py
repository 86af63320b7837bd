"""Farm message boards against a real server: who reads, writes and deletes
what, the length limit, private messages, new-message counts, a replayed
send kept once and the notes other modules leave."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import farmserver as fs  # noqa: E402
from farmsrv.commands import messages  # noqa: E402
from test_farmserver import SALT, PlayerCase  # noqa: E402


class BoardCase(PlayerCase):
    def setUp(self):
        super().setUp()
        self.friend = self.second_player()
        self.friend_id = int(self.friend["gameuid"])

    def send(self, board, text, private=0, who=None):
        return self.run_cmd("user/Message", [("type", "send"), ("gameuid", board),
                                             ("msg", text), ("private", private)], who=who)

    def get(self, board, who=None):
        return self.run_cmd("user/Message", [("type", "get"), ("gameuid", board)], who=who)

    def board(self, board, who=None):
        item = self.get(board, who)
        self.assertEqual(item["status"], 1, item)
        msgs = item["data"]["msgs"]
        return [msgs[str(i)] for i in range(len(msgs))], item["data"]["albumPlayers"]

    def assertRefused(self, item, code):
        self.assertEqual(item["status"], 0, item)
        self.assertEqual(item["errorCode"], code, item)


class SendAndReadTest(BoardCase):
    def test_a_message_on_a_friends_board_is_read_by_the_friend(self):
        item = self.send(self.friend_id, "hello <b>%s</b> neighbour")
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(item["data"]["m"], "hello <b>%s</b> neighbour")
        msgs, album = self.board(self.friend_id, who=self.friend)
        self.assertEqual(len(msgs), 1)
        rec = msgs[0]
        self.assertEqual((rec["id"], rec["m"], rec["g"], rec["p"]),
                         (item["data"]["id"], "hello <b>%s</b> neighbour", str(self.gameuid), "0"))
        self.assertEqual(rec["u"], self.me["displayname"] or "null")
        self.assertIn(str(self.gameuid), album)
        # The writer sees it as well; the own board stays empty.
        self.assertEqual(len(self.board(self.friend_id)[0]), 1)
        self.assertEqual(self.board(self.gameuid)[0], [])

    def test_board_order_is_the_order_written(self):
        for text in ("one", "two", "three"):
            self.assertEqual(self.send(self.gameuid, text)["status"], 1)
        self.assertEqual([m["m"] for m in self.board(self.gameuid)[0]], ["one", "two", "three"])

    def test_a_private_message_is_read_by_the_two_only(self):
        item = self.send(self.friend_id, "just for you", private=1)
        self.assertEqual(item["status"], 1, item)
        third = self.login(uid="dev:player3", now=self.now)[0]
        with self.server.store.transaction():
            self.server.store.befriend(self.friend_id, int(third["gameuid"]),
                                       self.server.clock.now())
        for who, sees in ((self.friend, True), (self.me, True), (third, False)):
            rec = self.board(self.friend_id, who=who)[0][0]
            self.assertEqual(rec["p"], "1")
            if sees:
                self.assertEqual((rec["m"], rec["g"]), ("just for you", str(self.gameuid)))
            else:
                self.assertEqual((rec["m"], rec["g"], rec["u"]), ("", "", ""))
        self.assertNotIn(str(self.gameuid), self.board(self.friend_id, who=third)[1])

    def test_strangers_neither_read_nor_write(self):
        stranger = self.login(uid="dev:stranger", now=self.now)[0]
        self.assertRefused(self.get(self.friend_id, who=stranger), messages.CODE_NOT_A_FRIEND)
        item = self.run_cmd("user/Message", [("type", "send"), ("gameuid", self.friend_id),
                                             ("msg", "hi"), ("private", 0)], who=stranger)
        self.assertRefused(item, messages.CODE_NOT_A_FRIEND)
        self.assertRefused(self.get(999999), messages.CODE_NO_FARM)
        self.assertEqual(self.board(self.friend_id, who=self.friend)[0], [])

    def test_text_length_counts_utf16_units(self):
        cases = [("a" * 80, 1), ("a" * 81, messages.CODE_TOO_LONG),
                 ("\U0001F600" * 40, 1), ("\U0001F600" * 40 + "a", messages.CODE_TOO_LONG),
                 ("", messages.CODE_EMPTY), ("   ", 1)]
        for text, expect in cases:
            item = self.send(self.friend_id, text)
            if expect == 1:
                self.assertEqual(item["status"], 1, (len(text), item))
            else:
                self.assertRefused(item, expect)
        self.assertEqual(len(self.board(self.friend_id)[0]), 3)

    def test_a_replayed_send_is_kept_once(self):
        body = fs.build_envelope(SALT, [("user/Message", [("type", "send"),
                                                          ("gameuid", self.friend_id),
                                                          ("msg", "once"), ("private", 0)])],
                                 gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]),
                                 now=self.now + 1)
        self.assertEqual(self.post(body), self.post(body))
        self.assertEqual([m["m"] for m in self.board(self.friend_id)[0]], ["once"])


class DeleteTest(BoardCase):
    def test_the_owner_deletes_from_the_own_board(self):
        first = self.send(self.gameuid, "from friend", who=self.friend)["data"]["id"]
        second = self.send(self.gameuid, "keep")["data"]["id"]
        item = self.run_cmd("user/Message", [("type", "del"), ("gameuid", self.gameuid),
                                             ("id", int(first))])
        self.assertEqual(item["status"], 1, item)
        self.assertEqual([m["id"] for m in self.board(self.gameuid)[0]], [second])

    def test_nobody_deletes_from_another_board(self):
        mine = self.send(self.friend_id, "mine on your board")["data"]["id"]
        theirs = self.send(self.friend_id, "theirs", who=self.friend)["data"]["id"]
        cases = [(self.friend_id, mine, messages.CODE_NOT_YOUR_BOARD),
                 (self.friend_id, theirs, messages.CODE_NOT_YOUR_BOARD),
                 # Naming the own board does not reach a message of another.
                 (self.gameuid, theirs, messages.CODE_NO_MESSAGE),
                 (self.gameuid, 424242, messages.CODE_NO_MESSAGE)]
        for board, mid, code in cases:
            item = self.run_cmd("user/Message", [("type", "del"), ("gameuid", board),
                                                 ("id", int(mid))])
            self.assertRefused(item, code)
        self.assertEqual(len(self.board(self.friend_id, who=self.friend)[0]), 2)


class NewMessagesTest(BoardCase):
    control = True

    def get_new(self, start, board=None):
        return self.run_cmd("user/Message", [("type", "getNew"),
                                             ("gameuid", board or self.gameuid),
                                             ("starttime", start)])

    def test_counts_others_messages_after_the_start_time(self):
        start = self.server.clock.now()
        self.send(self.gameuid, "old", who=self.friend)
        self.advance(10)
        self.send(self.gameuid, "by me")
        self.send(self.gameuid, "new one", who=self.friend)
        self.send(self.gameuid, "new two", who=self.friend)
        item = self.get_new(start + 5)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(len(item["data"]), 2)
        self.assertEqual(len(self.get_new(start - 100)["data"]), 3)
        self.assertEqual(len(self.get_new(self.server.clock.now() + 1)["data"]), 0)

    def test_only_on_the_own_board(self):
        self.assertRefused(self.get_new(0, board=self.friend_id), messages.CODE_NOT_OWN_BOARD)


class BoardNoteTest(BoardCase):
    def test_another_module_leaves_a_note_seen_on_the_board(self):
        store = self.server.store
        with store.transaction():
            mid = messages.add_board_message(store, self.friend_id, self.gameuid,
                                             "Present: a rose", self.server.clock.now(),
                                             kind="gift")
        rec = self.board(self.friend_id, who=self.friend)[0][0]
        self.assertEqual((rec["id"], rec["m"], rec["g"]),
                         (str(mid), "Present: a rose", str(self.gameuid)))
        with store.transaction():
            with self.assertRaises(messages.Refuse):
                messages.add_board_message(store, self.friend_id, self.gameuid, "x" * 81, 0)

    def test_a_board_keeps_its_latest_messages(self):
        store = self.server.store
        with store.transaction():
            for i in range(messages.BOARD_KEEP + 3):
                messages.add_board_message(store, self.gameuid, self.friend_id, "n%d" % i, i)
        msgs = self.board(self.gameuid)[0]
        self.assertEqual(len(msgs), messages.BOARD_KEEP)
        self.assertEqual(msgs[0]["m"], "n3")


if __name__ == "__main__":
    unittest.main()
