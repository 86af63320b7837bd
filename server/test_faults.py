"""Fault injection and the game clock, against a real server."""

import http.client
import json
import os
import socket
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import farmserver as fs  # noqa: E402
from test_farmserver import NOW, SALT, ServerCase  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


class FaultTest(ServerCase):
    def login_body(self, uid="u:f"):
        return fs.build_envelope(SALT, [("LoginNew", [("deviceId", "d")])], uid=uid)

    def players(self):
        return self.servers[-1][0].store.db.execute("SELECT COUNT(*) FROM players").fetchone()[0]

    def test_each_fault_then_the_server_answers_again(self):
        self.start(faults=[fs.Fault("5xx", status=504), fs.Fault("garbage"),
                           fs.Fault("close"), fs.Fault("drop", seconds=0.3)])
        body = self.login_body()
        self.assertEqual(self.post(body), (504, b"service unavailable"))
        status, data = self.post(body)
        self.assertEqual(status, 200)
        with self.assertRaises(ValueError):
            json.loads(data)
        for _ in range(2):  # close, then drop (answers nothing, closes later)
            with self.assertRaises((http.client.RemoteDisconnected, ConnectionError)):
                self.post(body)
        self.assertEqual(self.players(), 0)  # nothing ran so far
        status, data = self.post(body)
        self.assertEqual(json.loads(data)["response"][0]["status"], 1)
        self.assertEqual([c.get("fault") for c in self.captured()],
                         ["5xx", "garbage", "close", "drop", None])

    def test_a_reply_lost_after_the_run_is_replayed_on_the_resend(self):
        self.start(faults=[fs.Fault("close", after=True, command="LoginNew")])
        body = self.login_body()
        with self.assertRaises((http.client.RemoteDisconnected, ConnectionError)):
            self.post(body)
        self.assertEqual(self.players(), 1)  # it ran
        status, data = self.post(body)
        self.assertEqual(json.loads(data)["response"][0]["status"], 1)
        log = self.servers[-1][0].store.db.execute("SELECT COUNT(*) FROM command_log")
        self.assertEqual(log.fetchone()[0], 1)  # once, however often it was sent

    def test_faults_match_by_command_and_count(self):
        self.start(faults=[fs.Fault("5xx", command="EnergyCmd", count=2)])
        me, _ = self.login()  # not hit
        body = fs.build_envelope(SALT, [("EnergyCmd", [("action", "refresh")])],
                                 gameuid=me["gameuid"], authcode=int(me["authcode"]))
        self.assertEqual([self.post(body)[0] for _ in range(3)], [503, 503, 200])

    def test_delay_waits_then_answers(self):
        self.start(faults=[fs.Fault("delay", seconds=0.4)])
        started = time.monotonic()
        status, _ = self.post(self.login_body())
        self.assertEqual(status, 200)
        self.assertGreaterEqual(time.monotonic() - started, 0.4)

    def test_specs_and_bad_faults(self):
        fault = fs.Fault.parse("5xx:status=502,count=-1,command=LoadGame,after=1")
        self.assertEqual((fault.kind, fault.status, fault.count, fault.command, fault.after),
                         ("5xx", 502, -1, "LoadGame", True))
        for text in ("explode", "5xx:status=404", "drop:seconds=-1", "close:count=0",
                     "delay:bogus=1", "close:after"):
            with self.subTest(text=text):
                with self.assertRaises((ValueError, TypeError)):
                    fs.Fault.parse(text)

    def control(self, what, body=None, content_type="application/json"):
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        try:
            if body is None:
                conn.request("GET", "/control/" + what)
            else:
                conn.request("POST", "/control/" + what, body=json.dumps(body),
                             headers={"Content-Type": content_type})
            resp = conn.getresponse()
            return resp.status, resp.read()
        finally:
            conn.close()

    def test_control_requests_set_faults_only_when_switched_on(self):
        self.start()
        self.assertEqual(self.control("faults", {"faults": [{"kind": "5xx"}]})[0], 404)
        self.assertEqual(self.post(self.login_body())[0], 200)
        self.start(control=True)
        self.assertEqual(self.control("faults", {"faults": [{"kind": "5xx"}]},
                                      content_type="text/plain")[0], 415)
        self.assertEqual(self.control("faults", {"faults": [{"kind": "nope"}]})[0], 400)
        status, data = self.control("faults", {"faults": [{"kind": "5xx", "count": -1}]})
        self.assertEqual((status, json.loads(data)["faults"][0]["kind"]), (200, "5xx"))
        self.assertEqual(self.post(self.login_body("u:c"))[0], 503)
        self.assertEqual(self.control("faults", {"faults": []})[0], 200)
        self.assertEqual(self.post(self.login_body("u:c"))[0], 200)

    def test_command_line_faults_and_control(self):
        port_file = os.path.join(self.dir.name, "port")
        proc = subprocess.Popen([sys.executable, os.path.join(HERE, "farmserver.py"),
                                 "--data-dir", self.dir.name, "--port", "0", "--port-file",
                                 port_file, "--fault", "5xx:status=502", "--control"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            for _ in range(500):
                if os.path.exists(port_file):
                    break
                time.sleep(0.02)
            with open(port_file) as f:
                self.port = int(f.read())
            self.assertEqual(self.post(self.login_body())[0], 502)
            self.assertEqual(self.post(self.login_body())[0], 200)
            out = subprocess.run([sys.executable, os.path.join(HERE, "farmserver.py"),
                                  "control", "--port", str(self.port), "clock", "advance",
                                  "7200"], capture_output=True, text=True, timeout=30)
            self.assertEqual(out.returncode, 0, out.stderr)
            self.assertEqual(json.loads(out.stdout)["offset"], 7200)
        finally:
            proc.terminate()
            proc.wait()


class ClockTest(ServerCase):
    def test_the_game_clock_moves_forward_only_with_control(self):
        server = self.start()
        with self.assertRaises(ValueError):
            server.clock.advance(60)
        server = self.start(control=True)
        _, reply = self.login()
        before = reply["metadata"]["server_time"]
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        conn.request("POST", "/control/clock", body=json.dumps({"advance": 86400}),
                     headers={"Content-Type": "application/json"})
        resp = conn.getresponse()
        state = json.loads(resp.read())
        conn.close()
        self.assertEqual((resp.status, state["offset"], state["movable"]), (200, 86400, True))
        with self.assertRaises(ValueError):
            server.clock.advance(-1)
        # The game's time moved: replies and new farms follow it ...
        _, reply = self.login(uid="dev:later", now=NOW + 2)
        self.assertGreaterEqual(reply["metadata"]["server_time"], before + 86400)
        login = reply["response"][0]["data"]["login"]
        self.assertGreaterEqual(int(login["createtime"]), before + 86400)
        # ... the envelopes' window stays on the real clock: a client still
        # on real time is served, an envelope a day old is not.
        stale = fs.build_envelope(SALT, [("LoginNew", [])], uid="u:old", now=NOW - 86400)
        self.assertEqual(self.post(stale)[0], 403)

    def test_a_moved_clock_stays_moved_after_a_restart(self):
        first = self.start(control=True)
        first.clock.advance(7200)
        first.clock.advance(600)
        # Started again on the same farm, with or without the control and
        # without an offset: the farm's clock goes on from where it was.
        cases = [({}, 7800), ({"control": True}, 7800), ({"time_offset": 60}, 7800),
                 ({"time_offset": 9000}, 9000), ({}, 9000)]
        for options, offset in cases:
            with self.subTest(options=options):
                server = self.start(**options)
                self.assertEqual(server.clock.offset, offset)
                _, reply = self.login(uid="u:restart%d" % len(self.servers))
                self.assertGreaterEqual(reply["metadata"]["server_time"], NOW + offset)
        # A new farm starts from the offset given, which may be negative.
        other = tempfile.TemporaryDirectory()
        self.addCleanup(other.cleanup)
        with open(os.path.join(other.name, "signing.key"), "w") as f:
            f.write(SALT + "\n")
        server = fs.make_server(other.name, 0, time_offset=-30)
        self.addCleanup(server.store.db.close)
        self.addCleanup(server.server_close)
        self.assertEqual(server.clock.offset, -30)


if __name__ == "__main__":
    unittest.main()
