"""Tests of the local game server: envelope checks, the farm, replays,
script mode and uploads, against a real server on 127.0.0.1."""

import http.client
import json
import os
import sqlite3
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import farmserver as fs  # noqa: E402

SALT = "TESTSALT0123456789ab"
# Envelopes carry the real time: the server refuses one far from its clock.
NOW = int(time.time())
GOLDEN_BODY = (
    b'{"data":[{"commandName":"LoadGame","enqueueTime":500,"params":[{"GameVersion":"1.0",'
    b'"local":"en_US","p_points":5,"p_coin":100}]}],"gameuid":"123","uid":"abc",'
    b'"ChannelId":"ios","GameVersion":"1.0","local":"en_US","time":501,"authcode":77,'
    b'"authkey":"9223CE26791CE3934BC76D9308EB9BF0"}')


class FlattenTest(unittest.TestCase):
    def test_golden_envelope_verifies(self):
        request = fs.verify_envelope(GOLDEN_BODY, SALT)
        self.assertEqual(
            fs.flatten(fs.JsonObject(request[:-1])),
            "ChannelIdiosGameVersion1.0authcode77data0commandNameLoadGameenqueueTime500params0"
            "GameVersion1.0localen_USp_coin100p_points5gameuid123localen_UStime501uidabc")

    def test_flatten_table(self):
        cases = [
            ('{"a":"x","a":"y"}', "ax"),                     # first duplicate counts
            ('{"s":"true","t":true,"f":"false"}', "f0s1t1"),  # true/false words
            ('{"e":{},"l":[]}', "el"),                       # empty nested: key only
            ('{"B":"1","a":"2"}', "B1a2"),                   # upper case sorts first
            ('[' + ",".join(str(i) for i in range(11)) + ']', "001110102233445566778899"),
            ('{"n":-12,"f":1.50}', "f1.50n-12"),             # numbers as written
            ('"scalar"', ""),
        ]
        for text, want in cases:
            with self.subTest(text=text):
                self.assertEqual(fs.flatten(fs.parse_json(text)), want)

    def test_eleven_entries_flatten_in_text_order(self):
        node = fs.parse_json("[" + ",".join('"v%d"' % i for i in range(11)) + "]")
        self.assertEqual(fs.flatten(node),
                         "0v01v110v102v23v34v45v56v67v78v89v9")

    def test_refused_bodies(self):
        good = GOLDEN_BODY.decode()
        cases = {
            "one byte changed": good.replace('"p_coin":100', '"p_coin":101'),
            "key changed": good.replace("9223CE26", "9223CE27"),
            "no authkey": good.replace(',"authkey":"9223CE26791CE3934BC76D9308EB9BF0"', ""),
            "not json": "<html>",
            "array root": "[1]",
            "authkey not last": good.replace('"gameuid":"123",', "").replace(
                '"authcode":77,', '"authcode":77,"gameuid":"123",').replace(
                '"authkey":"9223CE26791CE3934BC76D9308EB9BF0"',
                '"authkey":"9223CE26791CE3934BC76D9308EB9BF0","x":1'),
            "NaN": good.replace("501", "NaN"),
        }
        for name, body in cases.items():
            with self.subTest(name=name):
                with self.assertRaises(fs.EnvelopeError):
                    fs.verify_envelope(body.encode(), SALT)
        with self.assertRaises(fs.EnvelopeError):
            fs.verify_envelope(GOLDEN_BODY, "another salt 1234567")

    def test_built_envelope_round_trips(self):
        body = fs.build_envelope(SALT, [("A", [("k", "v"), ("k", 2), ("o", fs.JsonObject(
            [("x", [1, "\u00e9\u4e2d", True])]))])], gameuid="9", uid="u", authcode=5, now=7)
        request = fs.verify_envelope(body, SALT)
        self.assertEqual(fs.commands_of(request)[0][0], "A")


class ServerCase(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        with open(os.path.join(self.dir.name, "signing.key"), "w") as f:
            f.write(SALT + "\n")
        self.capture = os.path.join(self.dir.name, "capture.jsonl")
        self.servers = []

    def tearDown(self):
        for server, thread in self.servers:
            server.shutdown()
            server.server_close()
            server.store.db.close()
            thread.join()
        self.dir.cleanup()

    def start(self, script=None, **kw):
        script_path = None
        if script is not None:
            script_path = os.path.join(self.dir.name, "script%d.json" % len(self.servers))
            with open(script_path, "w") as f:
                json.dump(script, f)
        server = fs.make_server(self.dir.name, 0, script_path=script_path,
                                capture_path=self.capture, **kw)
        thread = threading.Thread(target=server.serve_forever, args=(0.05,), daemon=True)
        thread.start()
        self.servers.append((server, thread))
        self.port = server.server_address[1]
        return server

    def post(self, body, path="/gateway", headers=None):
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        try:
            conn.request("POST", path, body=body, headers=headers or {})
            resp = conn.getresponse()
            return resp.status, resp.read()
        finally:
            conn.close()

    def call(self, commands, **kw):
        status, data = self.post(fs.build_envelope(SALT, commands, **kw))
        self.assertEqual(status, 200, data)
        return json.loads(data)

    def login(self, uid="dev:player1", now=NOW):
        reply = self.call([("LoginNew", [("deviceId", "d1"), ("snsType", 2)])], uid=uid, now=now)
        login = reply["response"][0]["data"]["login"]
        return login, reply

    def captured(self):
        with open(self.capture) as f:
            return [json.loads(line) for line in f]



class PlayerCase(ServerCase):
    """A server with one logged-in player, `me`. run_cmd() sends one command
    an envelope, `step` seconds of game time after the last (identical
    envelopes are replays); a case with `control` can move the server's clock
    (advance())."""

    control = False
    step = 1

    def setUp(self):
        super().setUp()
        self.server = self.start(control=self.control)
        self.me, _ = self.login()
        self.gameuid = int(self.me["gameuid"])
        self.auth = {"gameuid": self.me["gameuid"], "authcode": int(self.me["authcode"])}
        self.now = NOW

    def run_cmd(self, name, params, who=None):
        who = who or self.me
        self.now += self.step
        reply = self.call([(name, params)], gameuid=who["gameuid"],
                          authcode=int(who["authcode"]), now=self.now)
        return reply["response"][0]

    def advance(self, seconds):
        self.server.clock.advance(seconds)
        self.now += seconds

    def second_player(self, uid="dev:player2", befriend=True):
        """Logs a second player in (its own farm) and, unless told not to,
        makes it the friend of `me`; its login values, as `me`'s."""
        other, _ = self.login(uid=uid, now=self.now)
        if befriend:
            store = self.server.store
            with store.transaction():
                store.befriend(self.gameuid, int(other["gameuid"]), self.server.clock.now())
        return other

    def stored(self, gameuid=None):
        """The (login, loadgame) the database holds for a player (`me`)."""
        db = sqlite3.connect(os.path.join(self.dir.name, fs.DB_FILE_NAME))
        row = db.execute("SELECT login, loadgame FROM players WHERE gameuid = ?",
                         (int(gameuid or self.me["gameuid"]),)).fetchone()
        db.close()
        return json.loads(row[0]), json.loads(row[1])

    def player(self):
        return self.server.store.player_by_gameuid(self.gameuid)

    def edit(self, login=None, loadgame=None):
        """Updates the stored player's login and loadgame with the given keys."""
        store = self.server.store
        with store.lock:
            player = store.player_by_gameuid(self.gameuid)
            player["login"].update(login or {})
            player["loadgame"].update(loadgame or {})
            store.save_player(player)

class FarmTest(ServerCase):
    def test_login_new_creates_the_seed_farm(self):
        self.start()
        login, reply = self.login()
        self.assertIn("server_time", reply["metadata"])
        item = reply["response"][0]
        self.assertEqual(item["status"], 1)
        self.assertEqual(login["isnew"], "1")
        self.assertTrue(int(login["gameuid"]) > 0)
        self.assertNotEqual(login["authcode"], "0")
        loadgame = item["data"]["loadgame"]
        plots = [b for b in loadgame["buildings"] if b["itemid"] == "220001"]
        self.assertGreaterEqual(len(plots), 2)
        now = reply["metadata"]["server_time"]
        ripe = [p for p in plots if p["plant_id"] != "0" and now - int(p["plant_time"]) > 3600]
        empty = [p for p in plots if p["plant_id"] == "0"]
        self.assertTrue(ripe and empty)
        seeds = loadgame["package"]["item"]
        self.assertTrue(any(i["id"] == "100003" and int(i["count"]) > 0 for i in seeds))
        for key in ("coin", "points", "level", "exp"):
            self.assertTrue(login[key].isdigit(), key)

    def test_second_login_finds_the_same_farm_after_restart(self):
        server = self.start()
        first, _ = self.login()
        server.shutdown()
        self.start()
        second, _ = self.login(now=NOW + 1)
        self.assertEqual(first["gameuid"], second["gameuid"])
        self.assertEqual(second["isnew"], "0")
        self.assertNotEqual(first["authcode"], second["authcode"])

    def test_session_commands_need_the_login_authcode(self):
        self.start()
        login, _ = self.login()
        ok = self.call([("LoadGame", [("payIcon", ""), ("GameVersion", "1.0")])],
                       gameuid=login["gameuid"], uid="dev:player1",
                       authcode=int(login["authcode"]))
        self.assertEqual(ok["response"][0]["status"], 1)
        self.assertIn("buildings", ok["response"][0]["data"])
        for authcode in (0, int(login["authcode"]) + 1):
            with self.subTest(authcode=authcode):
                bad = self.call([("LoadGame", [])], gameuid=login["gameuid"], authcode=authcode)
                self.assertEqual(bad["errorCode"], fs.CODE_RELOGIN)
                self.assertNotIn("response", bad)

    def test_batch_items_follow_entry_order_and_unknown_commands_fail(self):
        self.start(max_batch_size=3)
        login, _ = self.login()
        reply = self.call([("EnergyCmd", [("action", "refresh")]), ("NoSuchCmd", []),
                           ("LoadWorld", [])],
                          gameuid=login["gameuid"], authcode=int(login["authcode"]))
        items = reply["response"]
        self.assertEqual([i["status"] for i in items], [1, 0, 1])
        self.assertEqual(items[1]["errorCode"], fs.CODE_UNKNOWN_COMMAND)
        self.assertIn("NoSuchCmd", items[1]["errorMsg"])
        self.assertIn("newEnergy", items[0]["data"])
        self.assertIn("buildings", items[2]["data"])
        self.assertEqual(reply["metadata"]["max_batch_size"], 3)
        db = sqlite3.connect(os.path.join(self.dir.name, fs.DB_FILE_NAME))
        rows = db.execute("SELECT command, status FROM command_log ORDER BY id").fetchall()
        db.close()
        self.assertEqual(rows, [("LoginNew", 1), ("EnergyCmd", 1), ("NoSuchCmd", 0),
                                ("LoadWorld", 1)])

    def test_identical_repeat_gets_the_first_reply_without_running_again(self):
        self.start()
        body = fs.build_envelope(SALT, [("LoginNew", [("deviceId", "d")])], uid="u:1", now=NOW + 1)
        s1, r1 = self.post(body)
        s2, r2 = self.post(body)
        self.assertEqual((s1, s2), (200, 200))
        self.assertEqual(r1, r2)
        db = sqlite3.connect(os.path.join(self.dir.name, fs.DB_FILE_NAME))
        count = db.execute("SELECT COUNT(*) FROM command_log").fetchone()[0]
        db.close()
        self.assertEqual(count, 1)

    def test_bad_signature_is_refused_and_nothing_runs(self):
        self.start()
        body = fs.build_envelope(SALT, [("LoginNew", [])], uid="u:1").replace(b"u:1", b"u:2")
        status, data = self.post(body)
        self.assertEqual(status, 403)
        self.assertEqual(json.loads(data)["errorCode"], fs.CODE_BAD_SIGNATURE)
        self.assertFalse(self.captured()[0]["verified"])
        db = sqlite3.connect(os.path.join(self.dir.name, fs.DB_FILE_NAME))
        self.assertEqual(db.execute("SELECT COUNT(*) FROM players").fetchone()[0], 0)
        db.close()

    def test_hostile_user_id_is_only_data(self):
        self.start()
        uid = "x'); DROP TABLE players; --"
        login, _ = self.login(uid)
        again, _ = self.login(uid, now=NOW + 1)
        self.assertEqual(login["gameuid"], again["gameuid"])

    def test_missing_key_file_is_a_clear_error(self):
        os.remove(os.path.join(self.dir.name, "signing.key"))
        with self.assertRaises(FileNotFoundError) as ctx:
            fs.make_server(self.dir.name, 0)
        self.assertIn("signing.key", str(ctx.exception))


class ScriptTest(ServerCase):
    def test_script_entries_answer_in_order_then_the_game_answers(self):
        self.start(script=[{"status": 503, "body": "busy"},
                           {"json": {"errorCode": 30, "gateway_url": "http://x"}},
                           {"close": True}])
        body = fs.build_envelope(SALT, [("LoginNew", [])], uid="u:1")
        self.assertEqual(self.post(body), (503, b"busy"))
        self.assertEqual(self.post(body)[1], b'{"errorCode":30,"gateway_url":"http://x"}')
        with self.assertRaises((http.client.RemoteDisconnected, ConnectionError)):
            self.post(body)
        status, data = self.post(body)
        self.assertEqual(status, 200)
        self.assertEqual(json.loads(data)["response"][0]["status"], 1)
        captured = self.captured()
        self.assertEqual(len(captured), 4)
        self.assertTrue(all(c["verified"] for c in captured))
        self.assertEqual(captured[0]["commands"], ["LoginNew"])
        self.assertEqual(captured[0]["body"], body.decode())

    def test_support_ticket_request_line_is_captured_raw(self):
        self.start()
        target = "/support/apiofficial/mobile/?method=factory.newTicket&title=a%20b"
        # An incomplete ticket is refused, and still captured as it came.
        self.assertEqual(self.post(b"", path=target)[0], 400)
        self.assertEqual(self.captured()[0]["target"], target)


class UploadTest(ServerCase):
    def form(self, parts):
        boundary = "----farmtestboundary"
        out = b""
        for name, filename, data in parts:
            out += b"--" + boundary.encode() + b"\r\n"
            disp = 'form-data; name="%s"' % name
            if filename:
                disp += '; filename="%s"' % filename
            out += b"Content-Disposition: " + disp.encode() + b"\r\n\r\n" + data + b"\r\n"
        out += b"--" + boundary.encode() + b"--\r\n"
        return out, {"Content-Type": "multipart/form-data; boundary=" + boundary}

    def test_upload_stores_the_file_and_answers_the_command(self):
        self.start()
        login, _ = self.login()
        png = b"\x89PNG\r\n\x1a\n" + bytes(range(256))
        envelope = fs.build_envelope(SALT, [("EnergyCmd", [("action", "refresh")])],
                                     gameuid=login["gameuid"], authcode=int(login["authcode"]))
        body, headers = self.form([("file", "../../%s_0.jpg" % login["gameuid"], png),
                                   ("data", None, envelope)])
        status, data = self.post(body, path="/upload", headers=headers)
        self.assertEqual(status, 200, data)
        self.assertEqual(json.loads(data)["response"][0]["status"], 1)
        stored = os.path.join(self.dir.name, "uploads", "%s_0.jpg" % login["gameuid"])
        with open(stored, "rb") as f:
            self.assertEqual(f.read(), png)
        self.assertEqual(self.captured()[-1]["parts"], ["file", "data"])

    def test_upload_without_a_signed_data_part_is_refused(self):
        self.start()
        body, headers = self.form([("file", "a.jpg", b"x")])
        self.assertEqual(self.post(body, path="/upload", headers=headers)[0], 400)
        bad = fs.build_envelope("wrong salt 0123456789", [("EnergyCmd", [])])
        body, headers = self.form([("file", "a.jpg", b"x"), ("data", None, bad)])
        self.assertEqual(self.post(body, path="/upload", headers=headers)[0], 403)
        self.assertFalse(os.path.exists(os.path.join(self.dir.name, "uploads", "a.jpg")))


class WebFilesTest(ServerCase):
    def get(self, path):
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        try:
            conn.request("GET", path)
            resp = conn.getresponse()
            return resp.status, resp.getheader("Content-Type"), resp.read()
        finally:
            conn.close()

    def test_shipped_pages_and_data_files(self):
        self.start()
        status, kind, body = self.get("/web/faq.html")
        self.assertEqual((status, kind), (200, "text/html; charset=utf-8"))
        self.assertIn(b"Frequently asked questions", body)
        os.makedirs(os.path.join(self.dir.name, "web", "img"))
        with open(os.path.join(self.dir.name, "web", "img", "a.png"), "wb") as f:
            f.write(b"\x89PNG fake")
        self.assertEqual(self.get("/web/img/a.png?3")[:2], (200, "image/png"))
        # A file of the data directory wins over a shipped page of that name.
        with open(os.path.join(self.dir.name, "web", "faq.html"), "wb") as f:
            f.write(b"local")
        self.assertEqual(self.get("/web/faq.html")[2], b"local")

    def test_names_cannot_leave_the_folders(self):
        self.start()
        with open(os.path.join(self.dir.name, "secret.txt"), "w") as f:
            f.write("x")
        for path in ["/web/../secret.txt", "/web/..%2fsecret.txt", "/web/.hidden",
                     "/web/img/../../signing.key", "/web/", "/web//etc/passwd",
                     "/web/missing.png", "/web/%2e%2e/signing.key"]:
            with self.subTest(path=path):
                self.assertEqual(self.get(path)[0], 404)


if __name__ == "__main__":
    unittest.main()
