"""Decorations, obstacles, land patches and storage against a real server:
each command's allowed path, its refusals and a replayed body applied once."""

import contextlib
import io
import json
import os
import sqlite3
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import farmserver as fs  # noqa: E402
from farmsrv.commands import expansion  # noqa: E402
from farmsrv.rules import Row  # noqa: E402
from test_farmserver import NOW, PlayerCase, SALT  # noqa: E402

AXE, SAW = 100010, 100011
SMALL_TREE, BIG_TREE = 101, 102          # placements 650001 (axe, exp 2) and 650002
OPEN_PATCH, LOCKED_PATCH = 111, 112      # 8 x 8 patches at (40, 40) and (48, 40)
PATCH_ROW = 600007                       # price 2 each of 100007..100009 and 500 coins


class DecoCase(PlayerCase):
    def db(self):
        return sqlite3.connect(os.path.join(self.dir.name, fs.DB_FILE_NAME))

    def stored(self):
        db = self.db()
        row = db.execute("SELECT login, loadgame FROM players WHERE gameuid = ?",
                         (int(self.me["gameuid"]),)).fetchone()
        db.close()
        return json.loads(row[0]), json.loads(row[1])

    def change(self, login=None, loadgame=None):
        old_login, old_loadgame = self.stored()
        if login:
            old_login.update(login)
        if loadgame:
            loadgame(old_loadgame)
        db = self.db()
        db.execute("UPDATE players SET login = ?, loadgame = ? WHERE gameuid = ?",
                   (json.dumps(old_login), json.dumps(old_loadgame), int(self.me["gameuid"])))
        db.commit()
        db.close()

    def give(self, items):
        def put(loadgame):
            package = loadgame["package"]["item"]
            for item_id, n in items.items():
                package[:] = [i for i in package if i["id"] != str(item_id)]
                package.append({"id": str(item_id), "count": str(n)})
        self.change(loadgame=put)

    def count(self, item_id):
        _, loadgame = self.stored()
        for item in loadgame["package"]["item"]:
            if item["id"] == str(item_id):
                return int(item["count"])
        return 0

    def cleared(self):
        _, loadgame = self.stored()
        value = loadgame.get("garbages")
        return sorted(int(v) for v in (value.values() if isinstance(value, dict) else value))


class ObstacleTest(DecoCase):
    def clear(self, dataid=SMALL_TREE, itemid=600001, itemtype="garbage", use_cash=0):
        return self.run_cmd("building/GarbageTreeDestroy", [
            ("useCash", use_cash), ("dataid", dataid), ("itemtype", itemtype), ("itemid", itemid)])

    def test_clearing_uses_the_tool_pays_the_experience_and_stays_cleared(self):
        self.change(login={"level": "5", "exp": "100"})
        self.give({AXE: 2})
        item = self.clear()
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(item["data"]["exp"], "2")
        self.assertEqual(self.count(AXE), 1)
        self.assertEqual(self.stored()[0]["exp"], "102")
        self.assertEqual(self.cleared(), [SMALL_TREE])
        # Cleared once: the same obstacle cannot be cleared again.
        again = self.clear()
        self.assertEqual(again["status"], 0)
        self.assertEqual(self.count(AXE), 1)

    def test_refusals(self):
        self.give({AXE: 1})
        cases = [
            ("below level 5", {}, dict(), 9404),
            ("no tool", {"level": "5"}, dict(dataid=103, itemid=600003), 9405),
            ("another obstacle's id", {"level": "5"}, dict(itemid=600002), 9406),
            ("wrong type", {"level": "5"}, dict(itemtype="LockedSpace"), 9406),
            ("a land patch", {"level": "5"}, dict(dataid=OPEN_PATCH, itemid=PATCH_ROW,
                                                   itemtype="LockedSpace"), 9403),
            ("no such placement", {"level": "5"}, dict(dataid=999), 9403),
        ]
        for label, login, args, code in cases:
            with self.subTest(label):
                self.change(login=login)
                item = self.clear(**args)
                self.assertEqual(item["status"], 0, item)
                self.assertEqual(item["errorCode"], code, item)
        self.assertEqual(self.count(AXE), 1)
        self.assertEqual(self.cleared(), [])

    def test_a_farm_without_a_package_is_refused_the_clearing(self):
        # Reading the package in the check leaves the farm as it is: the
        # answer is the missing tool, not a failed request.
        self.change(login={"level": "5"}, loadgame=lambda loadgame: loadgame.pop("package"))
        item = self.clear()
        self.assertEqual((item["status"], item["errorCode"]), (0, 9405), item)
        self.assertNotIn("package", self.stored()[1])
        self.assertEqual(self.cleared(), [])

    def test_a_replayed_clearing_is_applied_once(self):
        self.change(login={"level": "5"})
        self.give({AXE: 3})
        body = fs.build_envelope(SALT, [("building/GarbageTreeDestroy", [
            ("useCash", 0), ("dataid", SMALL_TREE), ("itemtype", "garbage"), ("itemid", 600001)])],
            gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]), now=NOW + 5)
        for _ in range(2):
            status, _ = self.post(body)
            self.assertEqual(status, 200)
        self.assertEqual(self.count(AXE), 2)


class DecorationTest(DecoCase):
    def place(self, itemid, dataid):
        def put(loadgame):
            loadgame["buildings"].append({"dataid": str(dataid), "itemid": str(itemid),
                                          "iso_x": "30", "iso_y": "30"})
        self.change(loadgame=put)

    def recover(self, dataid, itemtype="decoration"):
        return self.run_cmd("building/DecorationRecover", [("itemtype", itemtype),
                                                           ("dataid", dataid)])

    def test_a_decoration_goes_to_the_store(self):
        self.place(290001, 50)
        item = self.recover(50)
        self.assertEqual(item["status"], 1, item)
        _, loadgame = self.stored()
        self.assertFalse(any(b["dataid"] == "50" for b in loadgame["buildings"]))
        self.assertEqual(loadgame["decorationStore"], [{"itemid": "290001", "dataid": "50"}])

    def test_refusals(self):
        self.place(230093, 51)
        cases = [("the winnower", 51, "decoration", 9402),
                 ("a crop plot", 1, "decoration", 9401),
                 ("no such object", 77, "decoration", 9401)]
        self.place(290001, 52)
        cases.append(("a wrong type", 52, "farmland", 9401))
        for label, dataid, itemtype, code in cases:
            with self.subTest(label):
                item = self.recover(dataid, itemtype)
                self.assertEqual((item["status"], item["errorCode"]), (0, code), item)
        _, loadgame = self.stored()
        self.assertEqual(sum(b["dataid"] in ("1", "51", "52") for b in loadgame["buildings"]), 3)


class RefusalLogTest(DecoCase):
    def test_a_refusal_is_logged_with_its_reason(self):
        err = io.StringIO()
        with contextlib.redirect_stderr(err):
            item = self.run_cmd("building/DecorationRecover", [("itemtype", "decoration"),
                                                               ("dataid", 77)])
        self.assertEqual(item["status"], 0, item)
        lines = [line for line in err.getvalue().splitlines() if "refused" in line]
        self.assertEqual(len(lines), 1, err.getvalue())
        for part in ("building/DecorationRecover", str(self.me["gameuid"]),
                     str(item["errorCode"]), item["errorMsg"]):
            self.assertIn(part, lines[0])

    def test_an_allowed_command_logs_nothing(self):
        def put(loadgame):
            loadgame["buildings"].append({"dataid": "60", "itemid": "290001",
                                          "iso_x": "30", "iso_y": "30"})
        self.change(loadgame=put)
        err = io.StringIO()
        with contextlib.redirect_stderr(err):
            item = self.run_cmd("building/DecorationRecover", [("itemtype", "decoration"),
                                                               ("dataid", 60)])
        self.assertEqual(item["status"], 1, item)
        self.assertNotIn("refused", err.getvalue())


class PatchTest(DecoCase):
    def buy(self, dataid=OPEN_PATCH, itemid=PATCH_ROW):
        return self.run_cmd("building/GarbageLockedSpaceDestroy", [
            ("itemid", itemid), ("itemtype", "LockedSpace"), ("dataid", dataid)])

    def test_buying_takes_the_price_and_opens_the_land(self):
        self.change(login={"level": "18", "coin": "600"})
        self.give({100007: 3, 100008: 2, 100009: 2})
        item = self.buy()
        self.assertEqual(item["status"], 1, item)
        # The coins taken, which the client follows.
        self.assertEqual((item["data"]["cost"], item["data"]["coin"]), ("500", "100"))
        self.assertEqual([self.count(i) for i in (100007, 100008, 100009)], [1, 0, 0])
        self.assertEqual(self.stored()[0]["coin"], "100")
        self.assertEqual(self.cleared(), [OPEN_PATCH])
        self.assertEqual(self.buy()["errorCode"], 9501)

    def test_refusals(self):
        self.give({100007: 2, 100008: 2, 100009: 2})
        cases = [("below level 18", {"level": "17", "coin": "600"}, OPEN_PATCH, 9503),
                 ("a locked patch", {"level": "18", "coin": "600"}, LOCKED_PATCH, 9502),
                 ("coins missing", {"level": "18", "coin": "499"}, OPEN_PATCH, 9505)]
        for label, login, dataid, code in cases:
            with self.subTest(label):
                self.change(login=login)
                item = self.buy(dataid)
                self.assertEqual((item["status"], item["errorCode"]), (0, code), item)
        with self.subTest("materials missing"):
            self.change(login={"coin": "600"})
            self.give({100009: 1})
            self.assertEqual(self.buy()["errorCode"], 9505)
        self.assertEqual(self.cleared(), [])


    def test_every_patch_row_names_three_priced_materials_and_coins(self):
        # The expansion dialog reads a patch's price as three materials with
        # their counts and the coins; each material it may buy needs a cash
        # price. Checked on the configuration the game reads.
        rules = self.server.rules
        patches = [r for r in rules.rows("Garbage") if r.get("type") == "LockedSpace"]
        self.assertTrue(patches)
        for row in patches:
            with self.subTest(row=row.id):
                pieces = [p for p in row.get("input_id").replace(":", ",").split(",") if p]
                self.assertEqual(len(pieces), 8, pieces)
                self.assertEqual(pieces[6], "coin")
                materials, coins = expansion.price(row)
                self.assertEqual(len(materials), 3)
                self.assertGreater(coins, 0)
                for item, need in materials:
                    self.assertGreater(need, 0)
                    self.assertGreaterEqual(rules.row(item, "Item").int("cash_cost", 0), 1, item)

    def test_a_patch_touches_farm_land_by_the_land_rectangle(self):
        # (patch origin, size): whether one of its sides lies on farm land
        # (x -31..54, y -33..150) that no unbought patch covers.
        cases = [("beside the right edge", (53, 0), True),
                 ("beyond the right edge", (56, 0), False),
                 ("at negative cells", (-10, -10), True),
                 ("left of the left edge", (-34, 0), False),
                 ("above the top edge", (0, -36), False),
                 ("on the bottom edge", (0, 150), True),
                 ("inside the unbought patch 111", (42, 42), False)]
        _, loadgame = self.stored()
        player = {"login": {}, "loadgame": loadgame}
        rules = self.server.rules
        row = Row("Garbage", {"id": "1", "grid": "2,2"})
        for name, (x, y), touches in cases:
            with self.subTest(name):
                place = Row("PlayerGarbageItem", {"iso_x": str(x), "iso_y": str(y)})
                self.assertEqual(expansion._touches_farm(rules, player, place, row), touches)


class StorageTest(DecoCase):
    def upgrade(self, kind="crop", points=0):
        return self.run_cmd("building/StorageUpgrade", [("itemArr", []), ("type", kind),
                                                        ("points", points)])

    def test_a_step_takes_the_materials_and_answers_the_next_requirement(self):
        # seed_max 100: four of each of 100004..100006.
        self.give({100004: 5, 100005: 4, 100006: 4})
        item = self.upgrade()
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(item["data"]["data"], "100004:5,100005:5,100006:5")
        # The figures the client takes over its own.
        self.assertEqual((item["data"]["cost"], item["data"]["seed_max"]), ("0", "125"))
        self.assertEqual(item["data"]["used"], {"100004": "4", "100005": "4", "100006": "4"})
        login, _ = self.stored()
        self.assertEqual(login["seed_max"], "125")
        self.assertEqual(login["seedMaterial"], item["data"]["data"])
        self.assertEqual([self.count(i) for i in (100004, 100005, 100006)], [1, 0, 0])

    def test_missing_materials_are_paid_in_cash_at_the_server_price(self):
        self.give({100007: 4, 100008: 4, 100009: 1})
        self.change(login={"points": "25"})
        # Three hinges missing at 2 cash each: 6.
        self.assertEqual(self.upgrade("machine", points=5)["errorCode"], 9508)
        item = self.upgrade("machine", points=9)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(item["data"]["cost"], "6")
        self.assertEqual(item["data"]["used"], {"100007": "4", "100008": "4", "100009": "1"})
        login, _ = self.stored()
        self.assertEqual((login["points"], login["material_max"]), ("19", "125"))

    def test_the_last_steps_up_to_750(self):
        # capacity -> accepted, the next requirement answered
        cases = [(700, 1, "100004:29,100005:29,100006:29"), (725, 1, ""), (750, 0, None)]
        for capacity, status, next_text in cases:
            with self.subTest(capacity=capacity):
                self.change(login={"seed_max": str(capacity)})
                self.give({100004: 30, 100005: 30, 100006: 30})
                item = self.upgrade()
                self.assertEqual(item["status"], status, item)
                login, _ = self.stored()
                if status:
                    self.assertEqual(item["data"]["data"], next_text)
                    self.assertEqual(login["seed_max"], str(capacity + 25))
                else:
                    self.assertEqual(item["errorCode"], 9506)
                    self.assertEqual(login["seed_max"], "750")

    def test_every_storage_material_has_a_cash_price(self):
        # The storage dialog prices a missing material at its item row's
        # "cash_cost", as the server does: every material of a step has one.
        for kind, (_, _, materials) in expansion.STORAGE.items():
            for item in materials:
                with self.subTest(kind=kind, item=item):
                    row = self.server.rules.row(item, "Item")
                    self.assertIsNotNone(row)
                    self.assertGreaterEqual(row.int("cash_cost", 0), 1)

    def test_the_login_answers_the_next_requirements(self):
        cases = [("100", "725", "100004:4,100005:4,100006:4", "100007:29,100008:29,100009:29"),
                 ("750", "700", "", "100007:28,100008:28,100009:28")]
        for seed, material, seed_text, material_text in cases:
            with self.subTest(seed_max=seed, material_max=material):
                self.change(login={"seed_max": seed, "material_max": material,
                                   "seedMaterial": "stale", "freightMaterial": "stale"})
                self.now += 1   # a new envelope, not a replay of the first login
                login, _ = self.login(now=self.now)
                self.assertEqual((login["seedMaterial"], login["freightMaterial"]),
                                 (seed_text, material_text))

    def test_refusals(self):
        self.change(login={"seed_max": "750"})
        self.assertEqual(self.upgrade()["errorCode"], 9506)
        self.change(login={"seed_max": "100", "points": "1"})
        self.assertEqual(self.upgrade(points=24)["errorCode"], 9507)
        self.assertEqual(self.stored()[0]["seed_max"], "100")


if __name__ == "__main__":
    unittest.main()
