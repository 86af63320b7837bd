"""The mine and the wishing well against a real server: buying the mine at
its fixed place, building it, digging with its tools and collecting the ore;
opening the well, wishing, speeding a wish up, collecting it and buying a
slot; every refusal of the rules, and the load-game settings."""

import json
import os
import sqlite3
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import farmserver as fs  # noqa: E402
from farmsrv import rules as farm_rules  # noqa: E402
from farmsrv.commands import mine, placement, wishwell  # noqa: E402
from test_crops import CropCase  # noqa: E402

PICK, POWDER = 380011, 380012
COAL, IRON, GOLD, GEM = 390011, 390012, 390013, 390014
WHEAT, SUGAR, MILK = 100003, 334005, 330001
BRICK, TAPE, HINGE = 100007, 100008, 100009


class FarmCase(CropCase):
    """A farm whose login values and package a test sets directly."""

    def _update(self, change):
        db = sqlite3.connect(os.path.join(self.dir.name, fs.DB_FILE_NAME))
        login, loadgame = (json.loads(v) for v in db.execute(
            "SELECT login, loadgame FROM players WHERE gameuid = ?",
            (int(self.me["gameuid"]),)).fetchone())
        change(login, loadgame)
        db.execute("UPDATE players SET login = ?, loadgame = ? WHERE gameuid = ?",
                   (json.dumps(login), json.dumps(loadgame), int(self.me["gameuid"])))
        db.commit()
        db.close()

    def set_login(self, **values):
        self._update(lambda login, _: login.update({k: str(v) for k, v in values.items()}))

    def set_count(self, item_id, count):
        def change(_, loadgame):
            items = loadgame["package"]["item"]
            for item in items:
                if item["id"] == str(item_id):
                    item["count"] = str(count)
                    return
            items.append({"id": str(item_id), "count": str(count)})
        self._update(change)

    def login_value(self, key):
        login, _ = self.stored()
        return int(login[key])


class MineTest(FarmCase):
    def setUp(self):
        super().setUp()
        self.set_login(level=24, coin=6000, points=20)

    def buy(self, **extra):
        params = [("itemid", "230025"), ("itemtype", "workshop"), ("iso_x", -38), ("iso_y", 51),
                  ("dataid", 0)] + list(extra.items())
        return self.run_cmd("building/Buy", params)

    def the_mine(self):
        _, loadgame = self.stored()
        return next(b for b in loadgame["buildings"] if b["itemid"] == "230025")

    def built_mine(self):
        item = self.buy()
        self.assertEqual(item["status"], 1, item)
        dataid = int(item["data"]["dataid"])
        self.advance(61)
        built = self.run_cmd("building/WorkshopBuild", [("speed_cash", 0), (
            "action", "buildLevelUp"), ("itemtype", "workshop"), ("dataid", dataid)])
        self.assertEqual(built["status"], 1, built)
        return dataid

    def dig(self, dataid, tool=PICK, use_cash=False):
        return self.run_cmd("building/MineExcavation", [("mode", str(tool)), ("dataid", dataid), (
            "itemtype", "workshop"), ("useCash", use_cash)])

    def harvest(self, dataid, ore):
        return self.run_cmd("building/MineHarvest", [("packageStr", "anything"), (
            "itemid", str(ore)), ("dataid", dataid), ("itemtype", "workshop")])

    def test_buying_puts_the_mine_at_its_place_for_its_coins_once(self):
        item = self.buy(iso_x=5, iso_y=5)  # wherever the screen says
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.login_value("coin"), 1000)
        entry = self.the_mine()
        self.assertEqual((entry["iso_x"], entry["iso_y"], entry["level"]), ("-38", "51", "0"))
        self.assertEqual(entry["dataid"], item["data"]["dataid"])
        again = self.buy()
        self.assertEqual((again["status"], again["errorCode"]), (0, placement.CODE_ONE_ONLY))
        self.assertEqual(self.login_value("coin"), 1000)

    def test_buying_is_refused_below_level_24_or_without_the_coins(self):
        for values, code in (({"level": 23}, placement.CODE_LOCKED), ({"coin": 4999}, placement.CODE_NO_COINS)):
            with self.subTest(values=values):
                self.set_login(level=24, coin=6000)
                self.set_login(**values)
                item = self.buy()
                self.assertEqual((item["status"], item["errorCode"]), (0, code))
                _, loadgame = self.stored()
                self.assertFalse(any(b["itemid"] == "230025" for b in loadgame["buildings"]))

    def test_digging_uses_a_tool_and_finds_the_same_ore_for_the_same_dig(self):
        dataid = self.built_mine()
        self.set_count(PICK, 2)
        item = self.dig(dataid)
        self.assertEqual(item["status"], 1, item)
        ores = list(item["data"]["itemids"].values())
        self.assertEqual(len(ores), 1)
        self.assertIn(int(ores[0]), (COAL, IRON, GOLD))
        self.assertEqual(self.count(PICK), 1)
        self.assertEqual(self.the_mine()["work_info"].split(":")[0], ores[0])
        # the draw depends on the farm, the mine and the dig number only
        pairs, draws = mine.finds(farm_rules.load(), PICK)
        self.assertEqual(draws, 1)
        blast = self.dig(dataid, POWDER, use_cash=True)  # bought: 6 cash
        self.assertEqual(blast["status"], 1, blast)
        self.assertEqual(len(blast["data"]["itemids"]), 2)
        self.assertEqual(self.login_value("points"), 14)

    def test_digging_refusals(self):
        dataid = self.built_mine()
        self.set_count(PICK, 0)
        cases = [
            ("no tool and no cash offered", PICK, False, mine.CODE_NO_TOOL),
            ("not a tool of the mine", 100010, False, mine.CODE_NOT_TOOL),
            ("a data id that is no mine", PICK, True, mine.CODE_NO_MINE),
        ]
        for name, tool, use_cash, code in cases:
            with self.subTest(name):
                item = self.dig(dataid + (1 if code == mine.CODE_NO_MINE else 0), tool, use_cash)
                self.assertEqual((item["status"], item["errorCode"]), (0, code))
        self.set_login(points=5)
        item = self.dig(dataid, POWDER, use_cash=True)
        self.assertEqual((item["status"], item["errorCode"]), (0, mine.CODE_NO_CASH))
        self.assertEqual(self.the_mine().get("work_info", ""), "")

    def test_an_unbuilt_mine_does_not_dig(self):
        dataid = int(self.buy()["data"]["dataid"])
        self.set_count(PICK, 1)
        item = self.dig(dataid)
        self.assertEqual((item["status"], item["errorCode"]), (0, mine.CODE_NO_MINE))
        self.assertEqual(self.count(PICK), 1)

    def test_six_ores_waiting_still_dig_seven_do_not(self):
        dataid = self.built_mine()
        self.set_count(PICK, 9)
        for _ in range(6):
            self.assertEqual(self.dig(dataid)["status"], 1)
        self.assertEqual(self.dig(dataid)["status"], 1)  # the seventh joins six
        item = self.dig(dataid)
        self.assertEqual((item["status"], item["errorCode"]), (0, mine.CODE_RIPE_FULL))
        self.assertEqual(self.count(PICK), 2)

    def test_collecting_pays_items_or_cash_and_experience_once(self):
        dataid = self.built_mine()
        now = self.now

        def put(work):
            def change(_, loadgame):
                for b in loadgame["buildings"]:
                    if b["itemid"] == "230025":
                        b["work_info"] = work
            self._update(change)
        put("%d:%d,%d:%d" % (GEM, now, COAL, now))
        exp = self.login_value("exp")
        cash = self.login_value("points")
        gem = self.harvest(dataid, GEM)
        self.assertEqual(gem["status"], 1, gem)
        self.assertEqual(self.login_value("points"), cash + 2)  # the gem's "number"
        self.assertEqual(self.login_value("exp"), exp + 10)
        coal = self.harvest(dataid, COAL)
        self.assertEqual(coal["status"], 1, coal)
        self.assertEqual(self.count(COAL), 1)
        again = self.harvest(dataid, COAL)
        self.assertEqual((again["status"], again["errorCode"]), (0, mine.CODE_NO_ORE))
        # a full material storage keeps the ore on the mine
        put("%d:%d" % (IRON, now))
        self.set_login(material_max=0)
        full = self.harvest(dataid, IRON)
        self.assertEqual((full["status"], full["errorCode"]), (0, mine.CODE_STORAGE_FULL))
        self.assertEqual(self.the_mine()["work_info"], "%d:%d" % (IRON, now))


class WellTest(FarmCase):
    def setUp(self):
        super().setUp()
        self.set_login(level=19, coin=1000, points=50)
        for item in (BRICK, TAPE, HINGE):
            self.set_count(item, 5)

    def well(self, action, **params):
        return self.run_cmd("WishingWellCmd", [("action", action)] + list(params.items()))

    def stored_well(self):
        _, loadgame = self.stored()
        return loadgame.get("wishingWell")

    def opened(self):
        item = self.well("open", useCash=0, s_points=0)
        self.assertEqual(item["status"], 1, item)
        return int(item["data"]["ret"]["dataid"])

    def test_the_load_game_answer_carries_the_settings(self):
        reply = self.call([("LoadGame", [])], gameuid=self.me["gameuid"],
                          authcode=int(self.me["authcode"]), now=self.now + 1)
        settings = reply["response"][0]["data"]["wishingWellCfg"]
        row = wishwell.config(farm_rules.load())
        for key in ("openItems", "wishingItems", "wishingTimes", "gridPoints", "cdTime",
                    "upgradeCoin"):
            self.assertEqual(settings[key], row[key])

    def test_opening_takes_the_materials_and_answers_the_well(self):
        dataid = self.opened()
        well = self.stored_well()
        self.assertEqual((well["level"], well["grids"], well["dataid"]), ("1", "1", str(dataid)))
        self.assertEqual((well["iso_x"], well["iso_y"]), ("-59", "43"))
        self.assertEqual([self.count(i) for i in (BRICK, TAPE, HINGE)], [0, 0, 0])
        again = self.well("open")
        self.assertEqual((again["status"], again["errorCode"]), (0, wishwell.CODE_OPEN))

    def test_opening_refusals_and_missing_materials_bought_with_cash(self):
        self.set_login(level=18)
        item = self.well("open")
        self.assertEqual((item["status"], item["errorCode"]), (0, wishwell.CODE_LOCKED))
        self.set_login(level=19)
        self.set_count(HINGE, 3)  # two missing, 2 cash each
        for params, code in (({"useCash": 0}, wishwell.CODE_NO_MATERIAL), ({"useCash": 1, "s_points": 3}, wishwell.CODE_NO_CASH)):
            with self.subTest(params=params):
                item = self.well("open", **params)
                self.assertEqual((item["status"], item["errorCode"]), (0, code))
                self.assertIsNone(self.stored_well())
        item = self.well("open", useCash=1, s_points=4)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.login_value("points"), 46)

    def test_wishes_run_by_the_star_level_and_are_collected_once(self):
        dataid = self.opened()
        self.assertEqual(self.well("buyGrids", useCash=1, s_points=10, dataid=dataid)["status"], 1)
        item = self.well("start", items="%d,%d,," % (WHEAT, SUGAR), s_coin=150, level=99,
                         dataid=dataid)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.login_value("coin"), 850)
        end = int(item["data"]["end"])
        self.assertAlmostEqual(end, self.server.clock.now() + 3600, delta=2)
        self.assertEqual(self.stored_well()["work_info"],
                         "%d:10:%d,%d:3:%d,," % (WHEAT, end, SUGAR, end))
        self.assertEqual(item["data"]["ret"]["level"], "1")
        # not yet finished
        early = self.well("harvest", itemId=WHEAT, itemCount=10, dataid=dataid)
        self.assertEqual((early["status"], early["errorCode"]), (0, wishwell.CODE_NO_WISH))
        self.advance(3600)
        wrong = self.well("harvest", itemId=WHEAT, itemCount=11, dataid=dataid)
        self.assertEqual((wrong["status"], wrong["errorCode"]), (0, wishwell.CODE_NO_WISH))
        wheat = self.count(WHEAT)
        item = self.well("harvest", itemId=WHEAT, itemCount=10, dataid=dataid)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.count(WHEAT), wheat + 10)
        again = self.well("harvest", itemId=WHEAT, itemCount=10, dataid=dataid)
        self.assertEqual((again["status"], again["errorCode"]), (0, wishwell.CODE_NO_WISH))
        self.assertEqual(self.stored_well()["work_info"], ",,,,%d:3:0" % SUGAR)

    def test_the_star_level_rises_with_the_coins_spent_and_shortens_wishes(self):
        row = wishwell.config(farm_rules.load())
        self.assertEqual([wishwell.wish_seconds(row, lv) for lv in (1, 5, 7)], [3600, 1200, 1200])
        # the stars need the running sums of "upgradeCoin": 500, 2000, 5000, 11000
        self.assertEqual([wishwell.star_level(row, c) for c in (0, 499, 500, 1999, 2000, 6000, 11000,
                                                                 99999)],
                         [1, 1, 2, 2, 3, 4, 5, 5])
        dataid = self.opened()
        self.set_login(coin=5000)
        for _ in range(2):
            item = self.well("start", items="%d,,," % MILK, s_coin=150, dataid=dataid)
            self.assertEqual(item["status"], 1, item)
            self.advance(3600)
            self.well("harvest", itemId=MILK, itemCount=2, dataid=dataid)
        for _ in range(2):
            self.assertEqual(self.well("start", items="%d,,," % MILK, s_coin=150,
                                       dataid=dataid)["status"], 1)
            self.advance(4000)
            self.well("harvest", itemId=MILK, itemCount=2, dataid=dataid)
        self.assertEqual(self.stored_well()["level"], "2")  # 600 coins spent
        item = self.well("start", items="%d,,," % MILK, s_coin=150, dataid=dataid)
        self.assertAlmostEqual(int(item["data"]["end"]), self.server.clock.now() + 3000, delta=2)

    def test_wish_refusals(self):
        dataid = self.opened()
        cases = [
            ("not wishable", "100705,,,", 100, wishwell.CODE_BAD_WISH),
            ("a slot not bought", ",%d,," % WHEAT, 50, wishwell.CODE_BAD_WISH),
            ("three fields", "%d,," % WHEAT, 50, wishwell.CODE_BAD_WISH),
            ("an offer below the price", "%d,,," % WHEAT, 49, wishwell.CODE_NO_COINS),
            ("another well", "%d,,," % WHEAT, 50, wishwell.CODE_NO_WELL),
        ]
        for name, items, coin, code in cases:
            with self.subTest(name):
                item = self.well("start", items=items, s_coin=coin,
                                 dataid=dataid + (1 if code == wishwell.CODE_NO_WELL else 0))
                self.assertEqual((item["status"], item["errorCode"]), (0, code))
        self.assertEqual(self.login_value("coin"), 1000)
        self.assertEqual(self.well("start", items="%d,,," % WHEAT, s_coin=50,
                                   dataid=dataid)["status"], 1)
        taken = self.well("start", items="%d,,," % WHEAT, s_coin=50, dataid=dataid)
        self.assertEqual((taken["status"], taken["errorCode"]), (0, wishwell.CODE_BAD_WISH))

    def test_speed_up_charges_the_time_left_and_finishes_the_wish(self):
        dataid = self.opened()
        self.well("start", items="%d,,," % WHEAT, s_coin=50, dataid=dataid)
        self.advance(600)  # 3000 s left: 10 cash at 300 s a cash
        for params, code in (({"itemindex": 1}, wishwell.CODE_NO_WISH), ({"itemId": SUGAR}, wishwell.CODE_NO_WISH),
                             ({"s_points": 9}, wishwell.CODE_NO_CASH), ({"useVipCard": 1}, wishwell.CODE_NO_VIP)):
            with self.subTest(params=params):
                args = dict(useCash=1, s_points=10, itemId=WHEAT, itemindex=0, dataid=dataid)
                args.update(params)
                item = self.well("speedUp", **args)
                self.assertEqual((item["status"], item["errorCode"]), (0, code))
        self.assertEqual(self.login_value("points"), 50)
        item = self.well("speedUp", useCash=1, s_points=12, itemId=WHEAT, itemindex=0,
                         dataid=dataid)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.login_value("points"), 40)
        self.assertEqual(self.stored_well()["work_info"], ",,,,%d:10:0" % WHEAT)

    def test_a_vip_card_speeds_a_wish_up_for_free(self):
        dataid = self.opened()
        self.well("start", items="%d,,," % WHEAT, s_coin=50, dataid=dataid)
        self.advance(600)
        end = str(self.server.clock.now() + 86400)
        self._update(lambda _, loadgame: loadgame.update({"vip_card": {"end_time": end}}))
        item = self.well("speedUp", useCash=1, s_points=10, itemId=WHEAT, itemindex=0,
                         dataid=dataid, useVipCard=1)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(item["data"]["s_points"], "0")
        self.assertEqual(self.login_value("points"), 50)
        _, loadgame = self.stored()
        self.assertEqual(loadgame["vip_card"]["func_info"], "8|1")

    def test_slots_are_sold_at_their_prices_up_to_four(self):
        dataid = self.opened()
        self.set_login(points=100)
        low = self.well("buyGrids", useCash=1, s_points=9, dataid=dataid)
        self.assertEqual((low["status"], low["errorCode"]), (0, wishwell.CODE_NO_CASH))
        for price in (10, 20, 30):
            item = self.well("buyGrids", useCash=1, s_points=price, dataid=dataid)
            self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.login_value("points"), 40)
        full = self.well("buyGrids", useCash=1, s_points=99, dataid=dataid)
        self.assertEqual((full["status"], full["errorCode"]), (0, wishwell.CODE_MAX_GRIDS))
        self.assertEqual(self.stored_well()["grids"], "4")

    def test_a_closed_well_answers_nothing_but_open(self):
        for action in ("start", "speedUp", "harvest", "buyGrids"):
            with self.subTest(action):
                item = self.well(action, dataid=0)
                self.assertEqual((item["status"], item["errorCode"]), (0, wishwell.CODE_NO_WELL))

    def test_a_replayed_start_is_applied_once(self):
        dataid = self.opened()
        self.now += 1
        body = [("WishingWellCmd", [("action", "start"), ("items", "%d,,," % WHEAT),
                                    ("s_coin", 50), ("dataid", dataid)])]
        first = self.call(body, gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]),
                          now=self.now)
        second = self.call(body, gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]),
                           now=self.now)
        self.assertEqual(first["response"][0]["status"], 1)
        self.assertEqual(second, first)
        self.assertEqual(self.login_value("coin"), 950)


class PlayerControlTest(FarmCase):
    def control(self, body):
        import http.client
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        conn.request("POST", "/control/player", body=json.dumps(body),
                     headers={"Content-Type": "application/json"})
        resp = conn.getresponse()
        data = resp.read()
        conn.close()
        return resp.status, data

    def test_sets_level_and_money_fields_only(self):
        gameuid = int(self.me["gameuid"])
        for body in ({"gameuid": gameuid, "login": {"authcode": "1"}},
                     {"gameuid": gameuid, "login": {"level": "-3"}},
                     {"gameuid": gameuid, "login": {}},
                     {"gameuid": 999999, "login": {"level": "24"}}):
            with self.subTest(body=body):
                self.assertEqual(self.control(body)[0], 400)
        status, _ = self.control({"gameuid": gameuid, "login": {"level": "24", "coin": "9000"}})
        self.assertEqual(status, 200)
        self.assertEqual((self.login_value("level"), self.login_value("coin")), (24, 9000))

    def test_a_level_set_alone_keeps_the_experience_inside_it(self):
        from farmsrv import rules as rules_mod
        from farmsrv.commands.hud import level_exp_range
        rules = rules_mod.load()
        gameuid = int(self.me["gameuid"])
        lv20, lv21 = level_exp_range(20, rules), level_exp_range(21, rules)
        self.assertLess(lv20[0], lv20[1])
        self.assertEqual(lv20[1], lv21[0])
        # (login sent, experience stored afterwards)
        cases = [({"level": "20"}, lv20[0]),                      # from a low experience up
                 ({"level": "20", "exp": "7"}, 7),                 # an explicit experience stands
                 ({"exp": str(lv20[0] + 5)}, lv20[0] + 5),
                 ({"level": "20"}, lv20[0] + 5),                   # already inside: kept
                 ({"level": "2"}, 6),                              # down: the level's first
                 ({"level": "0"}, 6)]                              # no real level: kept
        for login, exp in cases:
            with self.subTest(login=login):
                self.assertEqual(self.control({"gameuid": gameuid, "login": login})[0], 200)
                self.assertEqual(self.login_value("exp"), exp)

    def test_sets_package_counts_of_configured_items(self):
        gameuid = int(self.me["gameuid"])
        for package in ({"abc": "2"}, {str(WHEAT): "-1"}, {"999999999": "1"}, [WHEAT]):
            with self.subTest(package=package):
                self.assertEqual(self.control({"gameuid": gameuid, "package": package})[0], 400)
        status, data = self.control({"gameuid": gameuid, "package": {str(WHEAT): "7"}})
        self.assertEqual((status, json.loads(data)["package"]), (200, {str(WHEAT): "7"}))
        status, data = self.control({"gameuid": gameuid, "package": {str(WHEAT): 0}})
        self.assertEqual(json.loads(data)["package"], {str(WHEAT): "0"})
        self.assertNotIn(str(WHEAT), [i["id"] for i in
                                      self.stored()[1]["package"]["item"]])


if __name__ == "__main__":
    unittest.main()
