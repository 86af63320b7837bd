"""The token, user-data and social-bonus commands and the statistics
endpoints, against a real server."""

import hashlib
import http.client
import json
import os
import sys
import unittest
from urllib.parse import quote

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import farmserver as fs  # noqa: E402
from test_farmserver import NOW, ServerCase  # noqa: E402

STATS_SALT = "statsalt1234"


class UserCommandsTest(ServerCase):
    def session(self):
        login, _ = self.login()
        return {"gameuid": login["gameuid"], "authcode": int(login["authcode"])}

    def test_update_token_is_kept_and_long_tokens_refused(self):
        self.start()
        s = self.session()
        reply = self.call([("UpdateToken", [("token", "abc"), ("os", "iOS"),
                                            ("GameVersion", "1.0"), ("local", "en")])], **s)
        self.assertEqual(reply["response"][0]["status"], 1)
        player = self.servers[0][0].store.player_by_gameuid(int(s["gameuid"]))
        self.assertEqual(player["login"]["push_token"], "abc")
        reply = self.call([("UpdateToken", [("token", "x" * 600)])], **s)
        self.assertEqual(reply["response"][0]["status"], 0)
        self.assertEqual(reply["response"][0]["errorCode"], 9002)

    def test_load_user_data_answers_both_lists(self):
        self.start()
        s = self.session()
        item = self.call([("LoadUserData", [])], **s)["response"][0]
        self.assertEqual(item["status"], 1)
        self.assertEqual(item["data"], {"thiefMessage": {}, "albumPlayers": {}})

    def test_social_bonus_once(self):
        self.start()
        s = self.session()
        first = self.call([("other/GetAwardFivePoints", [])], **s)["response"][0]
        self.assertEqual(first["status"], 1)
        self.assertEqual(first["data"]["points"], "30")  # the seed's 25 + 5
        # A later envelope (an identical body would be answered from the replay cache).
        again = self.call([("other/GetAwardFivePoints", [])], now=NOW + 100, **s)["response"][0]
        self.assertEqual(again["status"], 0)
        self.assertEqual(again["errorCode"], 9110)
        login, _ = self.login(now=NOW + 200)
        self.assertEqual(login["points"], "30")
        self.assertEqual(login["socialxpgood"], "1")


class StatsTest(ServerCase):
    def post_raw(self, target, body):
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=5)
        conn.request("POST", target, body=body)
        response = conn.getresponse()
        data = response.read()
        conn.close()
        return response.status, data

    def test_lines_are_logged_and_tokens_checked(self):
        with open(os.path.join(self.dir.name, "stats.key"), "w") as f:
            f.write(STATS_SALT + "\n")
        server = self.start()
        stamp = "1700000000"
        token = hashlib.md5((stamp + STATS_SALT).encode()).hexdigest()
        info = quote(json.dumps({"gameuid": "7"}))
        stats = quote(json.dumps(["Milestone,Loading"]))
        body = "time=%s&token=%s&userinfo=%s&stats=%s" % (stamp, token, info, stats)
        self.assertEqual(self.post_raw("/stats/log", body.encode())[0], 200)
        bad = "time=%s&token=%s&userinfo=%s&stats=%s" % (stamp, "0" * 32, info, stats)
        self.assertEqual(self.post_raw("/stats/log", bad.encode())[0], 200)
        self.assertEqual(self.post_raw("/stats/log", b"stats=%5Bnot")[0], 400)
        self.assertEqual(self.post_raw("/stats/action?act=" + quote("GV=1 act=x&y"), b"")[0],
                         200)
        self.assertEqual(self.post_raw("/stats/hovelink/dev%3A1?action=visit", b"")[0], 200)
        self.assertEqual(self.post_raw("/stats/other", b"")[0], 404)
        entries = server.stats.entries()
        self.assertEqual([e["kind"] for e in entries], ["log", "log", "action", "track"])
        self.assertTrue(entries[0]["token_ok"])
        self.assertEqual(entries[0]["stats"], ["Milestone,Loading"])
        self.assertFalse(entries[1]["token_ok"])
        self.assertEqual(entries[2]["act"], "GV=1 act=x&y")
        self.assertEqual(entries[3]["device"], "dev:1")

    def test_without_a_key_no_token_checks_out(self):
        server = self.start()
        token = hashlib.md5(b"1").hexdigest()
        self.post_raw("/stats/log", ("time=1&token=%s&userinfo=%%7B%%7D&stats=%%5B%%5D" %
                                     token).encode())
        self.assertFalse(server.stats.entries()[0]["token_ok"])


if __name__ == "__main__":
    unittest.main()


class EnergyTest(ServerCase):
    def test_one_point_per_1800_seconds_up_to_the_levels_maximum(self):
        server = self.start(control=True)
        login, _ = self.login()
        s = {"gameuid": login["gameuid"], "authcode": int(login["authcode"])}
        player = server.store.player_by_gameuid(int(login["gameuid"]))
        start = server.clock.now()
        player["login"]["visit_energy"] = "5"
        player["login"]["energyTime"] = str(start)
        player["login"]["level"] = "3"  # maxVisitEnergy 21
        with server.store.transaction():
            server.store.save_player(player)
        server.clock.advance(2 * 1800 + 900)
        item = self.call([("EnergyCmd", [("action", "refresh")])], now=NOW + 10,
                         **s)["response"][0]
        self.assertEqual((item["data"]["oldEnergy"], item["data"]["newEnergy"]), ("5", "7"))
        player = server.store.player_by_gameuid(int(login["gameuid"]))
        self.assertEqual(player["login"]["energyTime"], str(start + 2 * 1800))  # 900 s carry
        server.clock.advance(100 * 1800)
        item = self.call([("EnergyCmd", [("action", "refresh")])], now=NOW + 20,
                         **s)["response"][0]
        self.assertEqual(item["data"]["newEnergy"], "21")
        item = self.call([("EnergyCmd", [("action", "other")])], now=NOW + 30, **s)["response"][0]
        self.assertEqual(item["status"], 0)
