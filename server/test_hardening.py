"""Hostile and malformed requests: each is answered (or refused) and leaves
the store consistent; replays and stale envelopes; TLS and idle
connections."""

import http.client
import json
import os
import socket
import ssl
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import farmserver as fs  # noqa: E402
from test_farmserver import NOW, SALT, ServerCase  # noqa: E402


def raw_exchange(port, data, wait=5.0):
    """Sends raw bytes and reads until the server closes (or `wait` passes)."""
    with socket.create_connection(("127.0.0.1", port), timeout=wait) as s:
        s.sendall(data)
        out = b""
        try:
            while True:
                chunk = s.recv(65536)
                if not chunk:
                    return out, True
                out += chunk
        except socket.timeout:
            return out, False


class HostileRequestTest(ServerCase):
    def db(self, sql):
        return self.servers[-1][0].store.db.execute(sql).fetchall()

    def test_hostile_numbers_and_nesting_leave_no_half_written_player(self):
        self.start()
        huge = fs.RawNumber("9" * 5000)
        deep = "x"
        for _ in range(480):
            deep = fs.JsonObject([("k", deep)])
        cases = [("huge number", huge, 200), ("deep nesting", deep, 403)]
        for name, value, want in cases:
            with self.subTest(name):
                uid = "u:" + name.replace(" ", "-")
                limit = sys.getrecursionlimit()
                sys.setrecursionlimit(20000)  # the writer here recurses
                try:
                    body = fs.build_envelope(SALT, [("LoginNew", [("deviceId", "d"),
                                                                  ("extra", value)])], uid=uid)
                finally:
                    sys.setrecursionlimit(limit)
                status, data = self.post(body)
                self.assertEqual(status, want)
                players = self.db("SELECT authcode FROM players WHERE uid = '%s'" % uid)
                if want == 200:
                    login = json.loads(data)["response"][0]["data"]["login"]
                    # The player the reply names is the one stored, once.
                    self.assertEqual(players, [(int(login["authcode"]),)])
                    self.assertEqual(self.post(body), (status, data))
                    self.assertEqual(self.db("SELECT authcode FROM players WHERE uid = '%s'"
                                             % uid), players)
                else:
                    self.assertEqual(json.loads(data)["errorCode"], fs.CODE_BAD_ENVELOPE)
                    self.assertEqual(players, [])
        # Another player's login commits nothing left over.
        self.login("dev:other")
        self.assertEqual(len(self.db("SELECT uid FROM players")), 2)

    def test_malformed_lengths_get_400_or_413_and_a_closed_connection(self):
        self.start()
        health = b"GET /health HTTP/1.1\r\nHost: x\r\n\r\n"
        cases = [
            (b"POST /gateway HTTP/1.1\r\nHost: x\r\nContent-Length: \xc2\xb9\r\n\r\n1", b" 400 "),
            (b"POST /gateway HTTP/1.1\r\nHost: x\r\nContent-Length: \xb2\r\n\r\n1", b" 400 "),
            (b"POST /gateway HTTP/1.1\r\nHost: x\r\n\r\n", b" 400 "),
            (b"POST /gateway HTTP/1.1\r\nHost: x\r\nContent-Length: -5\r\n\r\n", b" 400 "),
            (b"POST /gateway HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999999\r\n\r\n",
             b" 413 "),
            (b"PUT /x HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999999\r\n\r\n", b" 413 "),
            (b"PUT /x HTTP/1.1\r\nHost: x\r\nContent-Length: 1x\r\n\r\n", b" 400 "),
        ]
        for request, status in cases:
            with self.subTest(request=request[:60]):
                # A request smuggled into the refused one's body is never read.
                out, closed = raw_exchange(self.port, request + health)
                self.assertTrue(closed)
                self.assertIn(status, out.split(b"\r\n", 1)[0])
                self.assertEqual(out.count(b"HTTP/1.1 "), 1, out)
        self.assertEqual(raw_exchange(self.port, health.replace(b"\r\n\r\n",
                                      b"\r\nConnection: close\r\n\r\n"))[0].split(b"\r\n")[0],
                         b"HTTP/1.1 200 OK")

    def test_a_non_ascii_or_empty_authkey_is_refused_and_nothing_runs(self):
        self.start()
        good = fs.build_envelope(SALT, [("LoginNew", [])], uid="u:k").decode()
        key = good[good.index('"authkey":"') + 11:-2]
        for bad in ("\u00e9" * 32, "", key.lower(), key[:31]):
            with self.subTest(authkey=bad):
                body = good.replace(key, bad).encode("utf-8")
                status, data = self.post(body)
                self.assertEqual(status, 403)
                self.assertEqual(json.loads(data)["errorCode"], fs.CODE_BAD_SIGNATURE)
        self.assertEqual(self.db("SELECT COUNT(*) FROM players"), [(0,)])
        self.assertEqual(self.db("SELECT COUNT(*) FROM command_log"), [(0,)])


class ReplayTest(ServerCase):
    def test_a_boundary_shifted_body_gets_the_first_reply_and_runs_once(self):
        self.start()
        body = fs.build_envelope(SALT, [("LoginNew", [("deviceId", "d"), ("ab", "c")])],
                                 uid="u:shift")
        shifted = body.replace(b'"ab":"c"', b'"a":"bc"')
        self.assertNotEqual(body, shifted)
        fs.verify_envelope(shifted, SALT)  # the signature cannot tell them apart
        first = self.post(body)
        self.assertEqual(self.post(shifted), first)
        log = self.servers[-1][0].store.db.execute("SELECT COUNT(*) FROM command_log")
        self.assertEqual(log.fetchone()[0], 1)

    def test_envelopes_far_from_the_server_clock_are_refused(self):
        clock = self.start().clock
        for offset, want in ((0, 200), (-3500, 200), (3500, 200), (-3700, 403), (3700, 403),
                             (-NOW + 1, 403)):
            with self.subTest(offset=offset):
                body = fs.build_envelope(SALT, [("LoginNew", [])], uid="u:t%d" % offset,
                                         now=clock.now() + offset)
                before = clock.now()
                status, data = self.post(body)
                after = clock.now()
                self.assertEqual(status, want, data)
                if want == 403:
                    reply = json.loads(data)
                    self.assertEqual(reply["errorCode"], fs.CODE_STALE_ENVELOPE)
                    # The server's clock, for the game to date its request again.
                    self.assertTrue(before <= reply["metadata"]["server_time"] <= after)

    def test_a_request_dated_by_the_clock_of_the_answer_is_accepted(self):
        clock = self.start(control=True).clock
        clock.advance(7200)
        stale = fs.build_envelope(SALT, [("LoginNew", [])], uid="u:skew", now=clock.real() - 7200)
        before = clock.now()
        status, data = self.post(stale)
        after = clock.now()
        self.assertEqual(status, 403)
        server_time = json.loads(data)["metadata"]["server_time"]
        self.assertTrue(before <= server_time <= after)  # the game clock
        again = fs.build_envelope(SALT, [("LoginNew", [])], uid="u:skew", now=server_time)
        self.assertEqual(self.post(again)[0], 200)
        # Other refusals carry no clock.
        status, data = self.post(again.replace(b'"authkey":"', b'"authkey":"0'))
        self.assertEqual(status, 403)
        self.assertNotIn("metadata", json.loads(data))

    def test_the_replay_cache_keeps_the_newest_replies(self):
        self.start(replay_keep=3)
        bodies = [fs.build_envelope(SALT, [("LoginNew", [])], uid="u:%d" % i)
                  for i in range(5)]
        replies = [self.post(b)[1] for b in bodies]
        # The newest three are replayed byte for byte; nothing runs again.
        for body, reply in zip(bodies[2:], replies[2:]):
            self.assertEqual(self.post(body)[1], reply)
        log = self.servers[-1][0].store.db.execute("SELECT COUNT(*) FROM command_log")
        self.assertEqual(log.fetchone()[0], 5)


class SaltTest(ServerCase):
    def write_key(self, data):
        path = os.path.join(self.dir.name, "signing.key")
        with open(path, "wb") as f:
            f.write(data)
        return path

    def test_key_files_with_either_line_end_and_only_twenty_letters_and_digits(self):
        salt = SALT.encode()
        cases = [(salt + b"\n", True), (salt + b"\r\n", True), (salt, True),
                 (b"  " + salt + b"\t\r\nmore\n", True),
                 (salt + "\u00a0".encode() + b"\n", False), (salt + b"\f\n", False),
                 (salt[:19] + b"\n", False), (salt + b"x\n", False),
                 (salt[:19] + b"-\n", False), (b"\n", False)]
        for data, ok in cases:
            with self.subTest(data=data):
                path = self.write_key(data)
                if ok:
                    self.assertEqual(fs.read_salt(path), SALT)
                else:
                    with self.assertRaises(fs.SaltError) as ctx:
                        fs.read_salt(path)
                    self.assertIn("20 letters and digits", str(ctx.exception))
                    self.assertNotIn(SALT, str(ctx.exception))

    def test_a_bad_key_file_stops_the_server_with_a_clear_line(self):
        self.write_key(SALT.encode() + "\u00a0\n".encode())
        out = subprocess.run([sys.executable, os.path.join(os.path.dirname(
            os.path.abspath(__file__)), "farmserver.py"), "--data-dir", self.dir.name,
            "--port", "0"], capture_output=True, text=True, timeout=60)
        self.assertEqual(out.returncode, 1)
        self.assertIn("does not hold a salt of 20 letters and digits", out.stderr)


class ConnectionTest(ServerCase):
    def test_an_idle_connection_is_closed_after_the_time_out(self):
        self.start(socket_timeout=0.5)
        started = time.monotonic()
        out, closed = raw_exchange(self.port, b"POST /gateway HTTP/1.1\r\nContent-Length: 10"
                                   b"\r\n\r\nabc")  # a body that never completes
        self.assertTrue(closed)
        self.assertLess(time.monotonic() - started, 4.5)

    def test_tls_idle_connection_blocks_nobody(self):
        cert = os.path.join(self.dir.name, "tls.crt")
        key = os.path.join(self.dir.name, "tls.key")
        made = subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes",
                               "-days", "1", "-subj", "/CN=127.0.0.1", "-keyout", key,
                               "-out", cert], capture_output=True)
        if made.returncode != 0:
            self.skipTest("openssl cannot make a certificate here")
        self.start(tls_cert=cert, tls_key=key)
        idle = socket.create_connection(("127.0.0.1", self.port))
        try:
            context = ssl.create_default_context(cafile=cert)
            context.check_hostname = False
            conn = http.client.HTTPSConnection("127.0.0.1", self.port, timeout=5,
                                               context=context)
            conn.request("GET", "/health")
            self.assertEqual(conn.getresponse().read(), b"ok")
            conn.close()
        finally:
            idle.close()


if __name__ == "__main__":
    unittest.main()
