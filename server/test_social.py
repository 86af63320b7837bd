"""The social network service under /sns/: the session check on every
request, logging in and out, the friends who play and who do not, app
requests to friends only, stories, pictures, and the control request that
makes a friend who does not play."""

import http.client
import json
import os
import sys
import unittest
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_farmserver import PlayerCase  # noqa: E402
from farmsrv import social  # noqa: E402


class SocialCase(PlayerCase):
    control = True

    def http(self, method, path, body=None, headers=None):
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        try:
            data = None if body is None else json.dumps(body).encode("utf-8")
            conn.request(method, path, body=data, headers=headers or {})
            resp = conn.getresponse()
            return resp.status, resp.read()
        finally:
            conn.close()

    def sns(self, path, who=None, **fields):
        who = who or self.me
        body = {"gameuid": who["gameuid"], "authcode": str(who["authcode"])}
        body.update(fields)
        status, data = self.http("POST", "/sns/" + path, body)
        return status, json.loads(data)

    def control_json(self, path, body):
        status, data = self.http("POST", path, body, {"Content-Type": "application/json"})
        return status, json.loads(data)


class SessionTest(SocialCase):
    def test_every_request_needs_the_players_session(self):
        bad = {"no session": {},
               "wrong code": {"gameuid": self.me["gameuid"], "authcode": "12345"},
               "code of another player": None,
               "unknown player": {"gameuid": "999999", "authcode": self.me["authcode"]},
               "code zero": {"gameuid": self.me["gameuid"], "authcode": "0"}}
        other = self.second_player()
        bad["code of another player"] = {"gameuid": self.me["gameuid"],
                                         "authcode": str(other["authcode"])}
        for path in ("state", "login", "logout", "friends", "apprequest", "story"):
            for name, body in bad.items():
                with self.subTest(path=path, case=name):
                    status, data = self.http("POST", "/sns/" + path, body)
                    self.assertEqual(status, 401, data)
        # Nothing was made by the refused logins.
        self.assertIsNone(social.account_of(self.server.store, self.gameuid))

    def test_malformed_bodies_are_refused(self):
        for body in (b"<html>", b"[1]", b"\xff"):
            with self.subTest(body=body):
                conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
                conn.request("POST", "/sns/state", body=body)
                self.assertEqual(conn.getresponse().status, 400)
                conn.close()

    def test_the_capture_never_keeps_the_session_code(self):
        self.sns("login")
        entries = [e for e in self.captured() if e["target"] == "/sns/login"]
        self.assertTrue(entries)
        self.assertNotIn(str(self.me["authcode"]), entries[0]["body"])


class LoginTest(SocialCase):
    def test_login_makes_the_account_and_logout_ends_it(self):
        status, state = self.sns("state")
        self.assertEqual((status, state["loggedIn"]), (200, False))
        status, state = self.sns("login")
        self.assertEqual(status, 200)
        self.assertTrue(state["loggedIn"])
        self.assertEqual(state["id"], str(social.PLAYER_BASE + self.gameuid))
        self.assertTrue(state["name"])
        again = self.sns("login")[1]
        self.assertEqual(again["id"], state["id"])  # the same account every time
        self.assertEqual(self.sns("logout")[1], {"loggedIn": False})
        self.assertFalse(self.sns("state")[1]["loggedIn"])
        status, data = self.sns("friends", kind="app")
        self.assertEqual(status, 403, data)  # the lists need a login


class FriendsTest(SocialCase):
    def test_friends_who_play_are_befriended_players_with_an_account(self):
        other = self.second_player()
        stranger = self.second_player(uid="dev:player3", befriend=False)
        self.sns("login")
        # A friend without an account is not on the network yet.
        self.assertEqual(self.sns("friends", kind="app")[1]["friends"], [])
        self.sns("login", who=other)
        self.sns("login", who=stranger)
        reply = self.sns("friends", kind="app")[1]
        self.assertEqual([f["gameuid"] for f in reply["friends"]], [other["gameuid"]])
        self.assertEqual(reply["friends"][0]["id"],
                         str(social.PLAYER_BASE + int(other["gameuid"])))
        # Both ways.
        back = self.sns("friends", who=other, kind="app")[1]["friends"]
        self.assertEqual([f["gameuid"] for f in back], [self.me["gameuid"]])

    def test_friends_who_do_not_play_come_from_the_control_request(self):
        self.sns("login")
        status, made = self.control_json("/control/snsfriend",
                                         {"gameuid": self.gameuid, "name": "Ada"})
        self.assertEqual(status, 200, made)
        self.control_json("/control/snsfriend", {"gameuid": self.gameuid, "name": "Bo"})
        reply = self.sns("friends", kind="noapp")[1]
        self.assertEqual([f["name"] for f in reply["friends"]], ["Ada", "Bo"])
        self.assertNotIn("gameuid", reply["friends"][0])
        self.assertEqual(self.sns("friends", kind="app")[1]["friends"], [])
        for body in ({"gameuid": 1}, {"gameuid": self.gameuid, "name": ""},
                     {"gameuid": self.gameuid, "name": "x" * 33}):
            with self.subTest(body=body):
                self.assertEqual(self.control_json("/control/snsfriend", body)[0], 400)
        self.assertEqual(self.sns("friends", kind="other")[0], 400)

    def test_app_requests_go_to_friends_only_and_are_kept(self):
        self.sns("login")
        friend = self.control_json("/control/snsfriend", {"gameuid": self.gameuid})[1]["id"]
        status, reply = self.sns("apprequest", ids=[friend, friend], message="Come farm")
        self.assertEqual((status, reply), (200, {"sent": 1}))
        store = self.server.store
        me = str(social.PLAYER_BASE + self.gameuid)
        self.assertEqual(social.requests_to(store, friend), [{"from": me, "message": "Come farm"}])
        for ids in (["5999999999"], [], "123", [1], ["1"] * 201):
            with self.subTest(ids=ids):
                status, _ = self.sns("apprequest", ids=ids, message="x")
                self.assertIn(status, (400, 403))
        self.assertEqual(len(social.requests_to(store, friend)), 1)

    def test_stories_are_kept_with_their_texts(self):
        self.sns("login")
        story = {"name": "Farm", "caption": "My id", "description": "Add me: 100001",
                 "link": "http://x/store", "picture": "http://x/feed/feed_addme.png",
                 "tag": "sharedGameIdByFB"}
        status, reply = self.sns("story", **story)
        self.assertEqual(status, 200, reply)
        me = str(social.PLAYER_BASE + self.gameuid)
        self.assertEqual(social.stories_of(self.server.store, me), [story])
        self.assertEqual(self.sns("story", name=["not text"])[0], 400)


class PictureTest(SocialCase):
    def test_a_picture_is_a_png_of_the_account_and_the_same_every_time(self):
        self.sns("login")
        me = str(social.PLAYER_BASE + self.gameuid)
        status, png = self.http("GET", "/sns/picture/%s?type=square" % me)
        self.assertEqual(status, 200)
        self.assertTrue(png.startswith(b"\x89PNG\r\n\x1a\n"))
        self.assertEqual(png[16:24], b"\x00\x00\x00\x32\x00\x00\x00\x32")  # 50 x 50
        self.assertEqual(self.http("GET", "/sns/picture/" + me)[1], png)
        # The image data inflates to 50 rows of 1 + 150 bytes.
        start = png.index(b"IDAT") + 4
        length = int.from_bytes(png[start - 8:start - 4], "big")
        self.assertEqual(len(zlib.decompress(png[start:start + length])), 50 * 151)
        for bad in ("5999999999", "..%2Fx", "abc", ""):
            with self.subTest(id=bad):
                self.assertEqual(self.http("GET", "/sns/picture/" + bad)[0], 404)


if __name__ == "__main__":
    unittest.main()
