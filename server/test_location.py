"""user/Location: the last known location is kept, "getNear" answers the
nearest other players by distance without their locations, bad locations
are refused."""

import os
import sqlite3
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import farmserver as fs  # noqa: E402
from farmsrv.commands.location import distance_m, parse_location  # noqa: E402
from test_farmserver import NOW, ServerCase  # noqa: E402

BERLIN = "52.520008,13.404954"
POTSDAM = "52.390569,13.064473"      # about 27.2 km from Berlin
HAMBURG = "53.551086,9.993682"       # about 255 km
MUNICH = "48.137154,11.576124"       # about 504 km


class LocationTest(ServerCase):
    def setUp(self):
        super().setUp()
        self.start()
        self.players = {}
        self.sent = 0
        for name in ("me", "potsdam", "hamburg", "munich", "nowhere"):
            login, _ = self.login(uid="dev:" + name)
            self.players[name] = login

    def locate(self, name, type_, loc):
        # A new envelope time each call: an identical body would be a replay.
        self.sent += 1
        p = self.players[name]
        reply = self.call([("user/Location", [("type", type_), ("loc", loc)])],
                          gameuid=p["gameuid"], authcode=int(p["authcode"]), now=NOW + self.sent)
        return reply["response"][0]

    def test_get_near_lists_other_players_nearest_first(self):
        self.assertEqual(self.locate("potsdam", "update", POTSDAM)["data"], {})
        self.locate("munich", "update", MUNICH)
        self.locate("hamburg", "getNear", HAMBURG)
        item = self.locate("me", "getNear", BERLIN)
        self.assertEqual(item["status"], 1)
        data = item["data"]
        self.assertEqual(sorted(data), ["0", "1", "2"])
        self.assertEqual([data[k]["gameuid"] for k in ("0", "1", "2")],
                         [self.players[n]["gameuid"] for n in ("potsdam", "hamburg", "munich")])
        self.assertEqual([data[k]["distance"] for k in ("0", "1", "2")],
                         ["28000", "256000", "505000"])
        for entry in data.values():
            self.assertNotIn("lat", entry)
            self.assertNotIn("loc", entry)
            self.assertEqual(entry["displayname"], "Farmer")
            self.assertIn(entry["sex"], ("1", "2"))

    def test_the_last_known_location_answers_a_request_without_one(self):
        self.locate("potsdam", "update", POTSDAM)
        self.assertEqual(self.locate("me", "getNear", "")["data"], {})  # never located
        self.locate("me", "update", BERLIN)
        data = self.locate("me", "getNear", "")["data"]
        self.assertEqual(data["0"]["gameuid"], self.players["potsdam"]["gameuid"])
        # A new fix replaces the old one.
        self.locate("me", "update", MUNICH)
        self.assertEqual(self.locate("me", "getNear", "")["data"]["0"]["distance"], "485000")

    def test_bad_locations_are_refused_and_change_nothing(self):
        self.locate("me", "update", BERLIN)
        for loc in ("91,0", "0,181", "north", "52.5;13.4", "1,2,3", "'; DROP TABLE players; --"):
            item = self.locate("me", "update", loc)
            self.assertEqual(item["status"], 0, loc)
            self.assertEqual(item["errorCode"], fs.CODE_BAD_PARAMS, loc)
        db = sqlite3.connect(os.path.join(self.dir.name, fs.DB_FILE_NAME))
        self.assertEqual(db.execute("SELECT lat, lon FROM locations").fetchall(),
                         [(52.520008, 13.404954)])
        db.close()

    def test_a_session_is_needed(self):
        reply = self.call([("user/Location", [("type", "getNear"), ("loc", BERLIN)])],
                          gameuid="999999", authcode=1)
        self.assertEqual(reply["errorCode"], fs.CODE_RELOGIN)


class GeometryTest(unittest.TestCase):
    def test_parse_and_distance(self):
        self.assertEqual(parse_location(" 52.5 , -13.25 "), (52.5, -13.25))
        self.assertIsNone(parse_location(""))
        self.assertIsNone(parse_location("1e3,2"))
        self.assertAlmostEqual(distance_m((0, 0), (0, 1)), 111195, delta=1)
        self.assertEqual(distance_m((10, 10), (10, 10)), 0)


if __name__ == "__main__":
    unittest.main()
