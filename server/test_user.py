"""The player's profile commands against a real server."""

import json
import os
import sqlite3
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import farmserver as fs  # noqa: E402
from test_farmserver import NOW, SALT, ServerCase  # noqa: E402


class ChangeSexTest(ServerCase):
    def setUp(self):
        super().setUp()
        self.start()
        self.me, _ = self.login()

    def session_call(self, cmds):
        return self.call(cmds, gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]))

    def stored_sex(self):
        db = sqlite3.connect(os.path.join(self.dir.name, fs.DB_FILE_NAME))
        login = json.loads(db.execute("SELECT login FROM players").fetchone()[0])
        db.close()
        return login.get("sex")

    def test_stores_the_choice_and_a_new_login_hands_it_out(self):
        self.assertEqual(self.stored_sex(), "2")
        item = self.session_call([("user/ChangeSex", [("sex", 3)])])["response"][0]
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(item["data"], {"sex": "3"})
        self.assertEqual(self.stored_sex(), "3")
        login, _ = self.login(now=NOW + 5)  # a new body, not a replay
        self.assertEqual(login["sex"], "3")

    def test_refuses_other_values_and_keeps_the_old_one(self):
        for params in ([("sex", 1)], [("sex", 4)], [("sex", "male")], []):
            item = self.session_call([("user/ChangeSex", params)])["response"][0]
            self.assertEqual(item["status"], 0, params)
            self.assertEqual(item["errorCode"], fs.CODE_BAD_PARAMS, params)
        self.assertEqual(self.stored_sex(), "2")

    def test_needs_a_session(self):
        reply = self.call([("user/ChangeSex", [("sex", 3)])])
        self.assertEqual(reply.get("errorCode"), fs.CODE_RELOGIN)
        self.assertEqual(self.stored_sex(), "2")

    def test_a_replayed_body_is_applied_once(self):
        body = fs.build_envelope(SALT, [("user/ChangeSex", [("sex", 3)])],
                                 gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]))
        first = self.post(body)
        second = self.post(body)
        self.assertEqual(first, second)
        self.assertEqual(self.stored_sex(), "3")


if __name__ == "__main__":
    unittest.main()
