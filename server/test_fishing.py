"""Fishponds against a real server: opening a pond, fishing with bait from
the package (the server draws the catch), the cool-down and ending it for
cash; the rules come from the configuration the game reads."""

import json
import os
import random
import sqlite3
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import farmserver as fs  # noqa: E402
from farmsrv import rules as rules_mod  # noqa: E402
from farmsrv.commands import fishing  # noqa: E402
from test_crops import CropCase  # noqa: E402

POND = 280011      # open in the seed farm ("280011:0"), the bait's pond
OTHER = 280012     # locked in the seed farm
BAIT = 520001      # 5 in the seed package, map_item_id 280011
CD = 3600


class FishCase(CropCase):
    def fish(self, pond=POND, bait=BAIT, fid="360003"):
        return self.run_cmd("FishCmd", [("action", "goFishing"), ("tid", pond), ("fid", fid),
                                        ("bid", bait)])

    def calm(self, pond=POND, cost=0):
        return self.run_cmd("FishCmd", [("action", "calmDown"), ("tid", pond), ("cost_p", cost)])

    def unlock(self, pond=OTHER):
        return self.run_cmd("FishCmd", [("action", "unlock"), ("tid", pond)])

    def ponds(self):
        _, loadgame = self.stored()
        return fishing.parse_ponds(loadgame.get("fishpond", ""))

    def set_login(self, **values):
        db = sqlite3.connect(os.path.join(self.dir.name, fs.DB_FILE_NAME))
        login = json.loads(db.execute("SELECT login FROM players WHERE gameuid = ?",
                                      (int(self.me["gameuid"]),)).fetchone()[0])
        login.update({k: str(v) for k, v in values.items()})
        db.execute("UPDATE players SET login = ? WHERE gameuid = ?",
                   (json.dumps(login), int(self.me["gameuid"])))
        db.commit()
        db.close()


class FishingTest(FishCase):
    def test_a_catch_uses_a_bait_fills_the_package_and_starts_the_cool_down(self):
        fish_before = {f: self.count(f) for f in (360001, 360002, 360003)}
        item = self.fish()
        self.assertEqual(item["status"], 1, item)
        data = item["data"]
        self.assertEqual(self.count(BAIT), 4)
        self.assertEqual(data["baitCount"], "4")
        # The server draws the fish; the client's "fid" is not taken.
        caught = {f: self.count(f) - fish_before[f] for f in fish_before}
        if data["fid"]:
            self.assertEqual(caught[int(data["fid"])], 1)
            self.assertEqual(sum(caught.values()), 1)
        else:
            self.assertEqual(sum(caught.values()), 0)
        start = dict(self.ponds())[POND]
        self.assertEqual(data["fishpond"], "%d:%d" % (POND, start))
        # Resting: no second catch until the cool-down is over.
        again = self.fish()
        self.assertEqual(again["status"], 0)
        self.assertEqual(again["errorCode"], fishing.CODE_COOLING)
        self.assertEqual(self.count(BAIT), 4)
        self.advance(CD + 2)
        self.assertEqual(self.fish()["status"], 1)
        self.assertEqual(self.count(BAIT), 3)

    def test_refusals_change_nothing(self):
        cases = [
            ("locked pond", dict(pond=OTHER), fishing.CODE_LOCKED),
            ("not a pond", dict(pond=245001), fishing.CODE_NO_POND),
            ("bait of no pond", dict(bait=370001), fishing.CODE_NO_BAIT),
            ("no such item", dict(bait=999999), fishing.CODE_NO_BAIT),
        ]
        for name, kwargs, code in cases:
            with self.subTest(name):
                item = self.fish(**kwargs)
                self.assertEqual(item["status"], 0, item)
                self.assertEqual(item["errorCode"], code)
        self.assertEqual(self.count(BAIT), 5)
        self.assertEqual(self.ponds(), [(POND, 0)])

    def test_no_bait_in_the_package_is_refused(self):
        for _ in range(5):
            self.assertEqual(self.fish()["status"], 1)
            self.advance(CD)
        item = self.fish()
        self.assertEqual(item["errorCode"], fishing.CODE_NO_BAIT)
        self.assertEqual(self.count(BAIT), 0)

    def test_bait_below_its_level_is_refused(self):
        self.set_level(2)
        self.assertEqual(self.fish()["errorCode"], fishing.CODE_LOW_LEVEL)


class CalmDownTest(FishCase):
    def test_calm_down_charges_the_clock_price_and_ends_the_rest(self):
        self.set_login(points=50)
        self.assertEqual(self.fish()["status"], 1)
        self.advance(600)
        start = dict(self.ponds())[POND]
        left = start + CD - (self.now + 1)
        price = fishing.calm_price(rules_mod.load().row(POND, "Building"), start, self.now + 1)
        self.assertGreater(price, 0)
        self.assertLessEqual(price, 6)
        # An offer below the price is refused, cash kept.
        low = self.calm(cost=0)
        self.assertEqual(low["errorCode"], fishing.CODE_PRICE, (low, left))
        login, _ = self.stored()
        self.assertEqual(login["points"], "50")
        item = self.calm(cost=price + 3)
        self.assertEqual(item["status"], 1, item)
        login, _ = self.stored()
        self.assertEqual(int(login["points"]), 50 - int(item["data"]["cost_p"]))
        # The pond takes bait again at once.
        self.assertEqual(self.fish()["status"], 1)

    def test_calm_down_refusals(self):
        self.set_login(points=0)
        self.assertEqual(self.calm(cost=9)["errorCode"], fishing.CODE_NOT_COOLING)
        self.assertEqual(self.calm(pond=OTHER, cost=9)["errorCode"], fishing.CODE_LOCKED)
        self.assertEqual(self.fish()["status"], 1)
        self.assertEqual(self.calm(cost=9)["errorCode"], fishing.CODE_NO_CASH)


class UnlockTest(FishCase):
    def test_unlock_takes_the_coins_and_opens_without_rest(self):
        self.set_level(5)
        self.set_login(coin=1500)
        item = self.unlock()
        self.assertEqual(item["status"], 1, item)
        login, _ = self.stored()
        self.assertEqual(login["coin"], "300")
        # The reply carries the purse and the ponds the game takes over its guess.
        self.assertEqual(item["data"]["coin"], "300")
        self.assertEqual(fishing.parse_ponds(item["data"]["fishpond"]), self.ponds())
        ponds = dict(self.ponds())
        self.assertIn(OTHER, ponds)
        # Open without a rest: there is nothing to calm down.
        self.assertEqual(self.calm(OTHER, cost=9)["errorCode"], fishing.CODE_NOT_COOLING)
        self.assertEqual(self.unlock()["errorCode"], fishing.CODE_OPEN)
        # Ponds keep the table's order in the text.
        _, loadgame = self.stored()
        self.assertTrue(loadgame["fishpond"].startswith("280011:0,280012:"))

    def test_unlock_refusals(self):
        self.set_login(coin=5000)
        self.set_level(4)
        self.assertEqual(self.unlock()["errorCode"], fishing.CODE_LOW_LEVEL)
        self.set_level(5)
        self.set_login(coin=1199)
        self.assertEqual(self.unlock()["errorCode"], fishing.CODE_NO_COINS)
        self.assertEqual(self.unlock(POND)["errorCode"], fishing.CODE_OPEN)
        self.assertNotIn(OTHER, dict(self.ponds()))
        # A refusal keeps the purse whole.
        login, _ = self.stored()
        self.assertEqual(login["coin"], "1199")


class RulesTest(unittest.TestCase):
    def test_pond_texts(self):
        cases = [
            ("", []),
            ("280012:5,280014:7", [(280012, 5), (280014, 7)]),
            # broken entries, unknown ids and repeats are dropped
            ("280012,:5,280013:x,1:2,280011:3,280011:4,,", [(280011, 3)]),
        ]
        for text, ponds in cases:
            with self.subTest(text):
                self.assertEqual(fishing.parse_ponds(text), ponds)

    def test_candidates_by_bait_sorted_by_sort_on(self):
        rules = rules_mod.load()
        row = rules.row(POND, "Building")
        self.assertEqual(fishing.candidates(rules, row, BAIT),
                         [(360003, 10), (360002, 30), (360001, 60)])
        self.assertEqual(fishing.candidates(rules, row, 999), [])

    def test_each_candidate_wins_with_rate_plus_19_percent(self):
        rules = rules_mod.load()
        row = rules.row(POND, "Building")
        draw = random.Random(7)
        wins = {}
        n = 20000
        for _ in range(n):
            fish = fishing.draw_fish(rules, row, BAIT, draw)
            wins[fish] = wins.get(fish, 0) + 1
        # perch first (29 %), then trout (49 % of the rest), then carp (79 %)
        p_perch = 0.29
        p_trout = 0.71 * 0.49
        p_carp = 0.71 * 0.51 * 0.79
        for fish, p in ((360003, p_perch), (360002, p_trout), (360001, p_carp)):
            self.assertAlmostEqual(wins.get(fish, 0) / n, p, delta=0.015)
        self.assertAlmostEqual(wins.get(None, 0) / n, 1 - p_perch - p_trout - p_carp, delta=0.015)


if __name__ == "__main__":
    unittest.main()
