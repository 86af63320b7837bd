"""The train: its repair through "building/Buy" and the giving up of its
orders through "order/OrderDelete", against a real server with a movable
game clock."""

import json
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from farmsrv import rules as rules_module  # noqa: E402
from farmsrv.commands import placement, train  # noqa: E402
import farmserver as fs  # noqa: E402
from test_farmserver import SALT, PlayerCase  # noqa: E402

TRAIN = 230037


class TrainCase(PlayerCase):
    control = True
    step = 10  # a new envelope each time (identical ones are replays)

    def clock(self):
        return self.server.clock.now()

    def repair(self, x=20, y=-43):
        # What the train sends: no "buytype".
        return self.run_cmd("building/Buy", [("itemid", str(TRAIN)), ("itemtype", "workshop"),
                                             ("iso_x", x), ("iso_y", y), ("dataid", 0)])

    def train_entry(self):
        return next((b for b in self.player()["loadgame"]["buildings"]
                     if b["itemid"] == str(TRAIN)), None)

    def give_up(self, user=0):
        return self.run_cmd("order/OrderDelete", [
            ("ordertype", 4), ("itemindex", 0), ("order_input", ""), ("ore_order_count", 0),
            ("userDelete", user)])


class RepairTest(TrainCase):
    def test_refusals_take_nothing(self):
        cases = [  # level, coins, spot, code
            (17, 16000, (20, -43), placement.CODE_LOCKED),   # the train opens at 18
            (18, 15999, (20, -43), placement.CODE_NO_COINS),   # one coin short
            (18, 16000, (16, -43), train.CODE_TRAIN_SPOT),   # not the locked train's spot
            (18, 16000, (10, 10), train.CODE_TRAIN_SPOT),
        ]
        for level, coins, spot, code in cases:
            with self.subTest(level=level, coins=coins, spot=spot):
                self.edit(login={"level": str(level), "coin": str(coins)})
                item = self.repair(*spot)
                self.assertEqual((item["status"], item["errorCode"]), (0, code), item)
                self.assertEqual(self.player()["login"]["coin"], str(coins))
                self.assertIsNone(self.train_entry())

    def test_repair_pays_the_row_price_once_and_builds(self):
        self.edit(login={"level": "18", "coin": "20000", "points": "7"})
        item = self.repair()
        self.assertEqual(item["status"], 1, item)
        data = item["data"]
        self.assertEqual(self.player()["login"]["coin"], "4000")
        self.assertEqual(self.player()["login"]["points"], "7")
        entry = self.train_entry()
        self.assertEqual((entry["dataid"], entry["iso_x"], entry["iso_y"], entry["level"]),
                         (data["dataid"], "20", "-43", "0"))
        self.assertEqual(int(data["place_time"]), int(entry["place_time"]))
        # One train a farm.
        item = self.repair()
        self.assertEqual((item["status"], item["errorCode"]), (0, train.CODE_TRAIN_OWNED))
        self.assertEqual(self.player()["login"]["coin"], "4000")
        # Built like any workshop: completed once its build time is over.
        build = [("speed_cash", 0), ("action", "buildLevelUp"), ("itemtype", "workshop"),
                 ("dataid", int(data["dataid"]))]
        item = self.run_cmd("building/WorkshopBuild", build)
        self.assertEqual(item["status"], 0, item)
        self.server.clock.advance(60)
        item = self.run_cmd("building/WorkshopBuild", build)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.train_entry()["level"], "1")


class GiveUpTest(TrainCase):
    def built_train(self, start, boxes=None):
        buildings = self.player()["loadgame"]["buildings"] + [{
            "dataid": "90", "itemid": str(TRAIN), "iso_x": "20", "iso_y": "-43", "level": "1",
            "lv": "1", "state": "0", "direction": "0", "movingstate": "1", "place_time": "1"}]
        if boxes is None:
            boxes = {"0": {"dataid": "1001", "order_type": "4", "order_input": "100003:2",
                           "order_output": "coin:40,exp:6", "helped": "0", "helped_uid": "0"}}
        self.edit(loadgame={"buildings": buildings, "trainOrderlist": boxes,
                            "trainOrderReward": "coin:100", "trainOrderStart": str(start)})

    def test_the_window_decides_the_automatic_give_up(self):
        start = self.clock()
        self.built_train(start)
        self.server.clock.advance(train.ORDER_WINDOW - 30)
        item = self.give_up()
        self.assertEqual((item["status"], item["errorCode"]), (0, train.CODE_WINDOW_OPEN), item)
        self.assertEqual(self.player()["loadgame"]["trainOrderStart"], str(start))
        self.server.clock.advance(30)
        item = self.give_up()
        self.assertEqual(item["status"], 1, item)
        now = self.clock()
        data = item["data"]["data"]
        stored = self.player()["loadgame"]
        # The next train: new boxes, a new reward, away until its start.
        self.assertEqual(data["trainOrderlist"], stored["trainOrderlist"])
        self.assertEqual(len(data["trainOrderlist"]), train.BOXES)
        self.assertTrue(all(box["order_output"] and box["order_type"] == "4"
                            for box in data["trainOrderlist"].values()))
        self.assertEqual(data["trainOrderlist"]["0"]["dataid"], "1001")
        self.assertEqual(data["trainOrderReward"], stored["trainOrderReward"])
        self.assertAlmostEqual(int(data["trainOrderStart"]), now + train.TRAIN_AWAY_SECONDS,
                               delta=5)
        self.assertEqual(stored["trainOrderStart"], data["trainOrderStart"])
        # Away now: nothing to give up until it is back.
        item = self.give_up()
        self.assertEqual((item["status"], item["errorCode"]), (0, train.CODE_TRAIN_AWAY), item)

    def test_refusals(self):
        start = self.clock() - train.ORDER_WINDOW
        item = self.give_up()  # no train
        self.assertEqual((item["status"], item["errorCode"]), (0, train.CODE_NO_TRAIN), item)
        self.built_train(start, boxes={})
        item = self.give_up()
        self.assertEqual((item["status"], item["errorCode"]), (0, train.CODE_NO_TRAIN_ORDERS))
        # The player gives up only while nothing is loaded, and before the
        # window is over too.
        self.built_train(self.clock(), boxes={
            "0": {"dataid": "1001", "order_output": ""},
            "1": {"dataid": "1002", "order_output": "coin:5"}})
        item = self.give_up(user=1)
        self.assertEqual((item["status"], item["errorCode"]), (0, train.CODE_BOX_LOADED))
        self.built_train(self.clock())
        self.assertEqual(self.give_up(user=1)["status"], 1)

    def test_the_visitor_orders_are_untouched(self):
        self.built_train(self.clock() - train.ORDER_WINDOW)
        before = self.player()["loadgame"]["npcOrderlist"]
        self.assertEqual(self.give_up()["status"], 1)
        self.assertEqual(self.player()["loadgame"]["npcOrderlist"], before)


class FirstTrainTest(TrainCase):
    def test_level_18_brings_the_first_train_once(self):
        self.edit(login={"level": "18"})
        item = self.run_cmd("order/OrderAddNew", [("ordertype", 4)])
        self.assertEqual(item["status"], 1, item)
        data = item["data"]["data"]
        self.assertEqual(len(data["trainOrderlist"]), train.BOXES)
        self.assertAlmostEqual(int(data["trainOrderStart"]), self.clock(), delta=5)
        stored = self.player()["loadgame"]
        self.assertEqual(stored["trainOrderStart"], data["trainOrderStart"])
        # Asked again: the same train.
        self.server.clock.advance(100)
        again = self.run_cmd("order/OrderAddNew", [("ordertype", 4)])["data"]["data"]
        self.assertEqual(again, data)


class OrdersOnLoadTest(TrainCase):
    """A farm that passed level 18 without the level-up's request gets its
    first train when it loads; a lower farm, or one with orders, is left as
    it is."""

    def load(self):
        item = self.run_cmd("LoadGame", [])
        self.assertEqual(item["status"], 1, item)
        return item["data"]

    def test_a_farm_past_18_without_orders_gets_its_first_train_on_load(self):
        cases = [  # level, whether the load makes the first train
            ("17", False),
            ("18", True),
            ("24", True),
        ]
        for level, made in cases:
            with self.subTest(level=level):
                self.edit(login={"level": level},
                          loadgame={"trainOrderlist": {}, "trainOrderStart": "0",
                                    "trainOrderReward": ""})
                answer = self.load()
                stored = self.player()["loadgame"]
                self.assertEqual(len(stored.get("trainOrderlist") or {}),
                                 train.BOXES if made else 0)
                if made:
                    # Taking cargo from now, and answered with the load.
                    self.assertAlmostEqual(int(stored["trainOrderStart"]), self.clock(),
                                           delta=5)
                    self.assertEqual(answer["trainOrderlist"], stored["trainOrderlist"])
                    self.assertEqual(answer["trainOrderStart"], stored["trainOrderStart"])
                    self.assertTrue(stored["trainOrderReward"].startswith("coin:"))

    def test_a_farm_with_orders_keeps_them(self):
        self.edit(login={"level": "20"})
        first = self.load()
        self.assertEqual(len(first["trainOrderlist"]), train.BOXES)
        serial = self.player()["loadgame"]["trainSerial"]
        # Loaded again later: the same train, not a new one.
        self.advance(600)
        again = self.load()
        self.assertEqual(again["trainOrderlist"], first["trainOrderlist"])
        self.assertEqual(again["trainOrderStart"], first["trainOrderStart"])
        self.assertEqual(self.player()["loadgame"]["trainSerial"], serial)


class StationPlaceTest(TrainCase):
    def test_the_station_row_stands_behind_the_train_clear_of_it(self):
        # The row the game reads for the station, as the server reads it:
        # right behind the train's spot (the far side of the track from the
        # farm), along the train where it waits and where it works, on none
        # of its cells; the server keeps its footprint there.
        rules = rules_module.load()
        row = rules.row(200007, "Building")
        x, y = placement.iso_pos(row)
        w, h = rules.footprint(200007)
        tw, th = rules.footprint(TRAIN)
        self.assertEqual((tw, th), (17, 5))
        tx, ty = train.TRAIN_SPOT
        self.assertEqual(y + h, ty)
        for left in (tx, tx - 4):  # waiting (20) and working (16)
            with self.subTest(train_x=left):
                self.assertGreaterEqual(x, left)
                self.assertLessEqual(x + w, left + tw)
        self.assertIn((x, y, w, h), [(ex, ey, ew, eh) for ex, ey, ew, eh, _ in
                                     placement.occupancy(self.player(), rules)])
        self.assertFalse(x < tx + tw and tx < x + w and y < ty + th and ty < y + h)


class CargoCase(TrainCase):
    """A farm with its working train standing at the station."""

    def setUp(self):
        super().setUp()
        self.rules = rules_module.load()
        self.edit(login={"level": "18", "coin": "100", "exp": "0", "points": "20"})
        buildings = self.player()["loadgame"]["buildings"] + [{
            "dataid": "90", "itemid": str(TRAIN), "iso_x": "20", "iso_y": "-43", "level": "1",
            "lv": "1", "state": "0", "direction": "0", "movingstate": "1", "place_time": "1"}]
        self.edit(loadgame={"buildings": buildings, "package": {"item": []}})
        self.assertEqual(self.run_cmd("order/OrderAddNew", [("ordertype", 4)])["status"], 1)

    def boxes(self, who=None):
        player = self.server.store.player_by_gameuid(who or self.gameuid)
        return player["loadgame"]["trainOrderlist"]

    def set_box(self, index, order_input, order_output="coin:30,exp:3", **extra):
        boxes = self.boxes()
        boxes[str(index)].update(order_input=order_input, order_output=order_output, **extra)
        self.edit(loadgame={"trainOrderlist": boxes})

    def hold(self, **counts):
        self.edit(loadgame={"package": {"item": [
            {"id": item[1:], "count": str(n)} for item, n in counts.items()]}})

    def count(self, item_id, who=None):
        player = self.server.store.player_by_gameuid(who or self.gameuid)
        for entry in player["loadgame"]["package"]["item"]:
            if entry["id"] == str(item_id):
                return int(entry["count"])
        return 0

    def load(self, dataid, use_cash=0, who=None, friend=0):
        params = [("ordertype", 4), ("itemindex", dataid), ("use_cash", use_cash)]
        if friend:
            params.append(("friendUid", friend))
        return self.run_cmd("order/OrderFinish", params, who=who)

    def purse(self):
        login = self.player()["login"]
        return int(login["coin"]), int(login["exp"]), int(login["points"])


class CargoRulesTest(CargoCase):
    def test_boxes_come_from_the_order_rows_of_the_configuration(self):
        boxes = self.boxes()
        self.assertEqual(len(boxes), train.BOXES)
        coins = exp = 0
        for key, box in boxes.items():
            item, need = (int(v) for v in box["order_input"].split(":"))
            row = self.rules.row(item, "Item")
            self.assertIsNotNone(row, box)
            self.assertGreater(row.int("order_weight"), 0)
            self.assertLessEqual(row.int("unlock_level", 1), 18)
            self.assertTrue(train.MIN_COUNT <= need <= train.MAX_COUNT)
            pay = row.int("order_coin") * need
            self.assertEqual(box["order_output"], "coin:%d,exp:%d" % (pay, max(1, pay // 10)))
            self.assertEqual(box["dataid"], str(1001 + int(key)))
            coins += pay
            exp += max(1, pay // 10)
        reward = self.player()["loadgame"]["trainOrderReward"]
        self.assertTrue(reward.startswith("coin:%d,exp:%d,item:" % (coins // 2, exp)), reward)
        self.assertIn(int(reward.rsplit(":", 1)[1]), train.TICKETS)

    def test_the_draw_is_seeded_by_farm_day_and_train(self):
        state = type("S", (), {})()

        def draw(gameuid, now, fresh=True):
            if fresh:
                state.player = {"gameuid": gameuid, "login": {"level": "18"}, "loadgame": {}}
            boxes, reward = train._next_train(state, self.rules, now)
            return [b["order_input"] for b in boxes.values()], reward

        day = 86400 * 100
        first = draw(100005, day + 5)
        self.assertEqual(draw(100005, day + 80000), first)  # the same day
        self.assertNotEqual(draw(100005, day + 86400), first)  # the next day
        draw(100005, day + 5)
        self.assertNotEqual(draw(100005, day + 5, fresh=False), first)  # the next train
        self.assertNotEqual(draw(100006, day + 5), first)  # another farm

    def test_completion_score(self):
        cases = [  # seconds left of the window, score
            (5 * 3600 + 30 * 60, 21), (15 * 3600, 30), (15 * 3600 - 1, 30), (59, 15), (0, 15),
            (-2 * 3600, 13), (60, 16), (3600, 16), (-90 * 60, 14)]
        for left, score in cases:
            with self.subTest(left=left):
                self.assertEqual(train.completion_score(1000, 1000 + train.ORDER_WINDOW - left),
                                 score)


class LoadTest(CargoCase):
    def test_a_load_takes_the_items_and_pays_the_box(self):
        self.set_box(0, "100003:4", "coin:30,exp:3")
        self.hold(i100003=6)
        item = self.load(1001)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(item["data"]["data"]["dataid"], "1001")
        self.assertEqual(item["data"]["data"]["code"], "0")
        self.assertEqual(self.count(100003), 2)
        self.assertEqual(self.purse(), (130, 3, 20))
        self.assertEqual(self.boxes()["0"]["order_output"], "")
        # Once only.
        item = self.load(1001)
        self.assertEqual((item["status"], item["errorCode"]), (0, train.CODE_BOX_CLOSED))
        self.assertEqual((self.count(100003), self.purse()), (2, (130, 3, 20)))

    def test_refusals_take_nothing(self):
        # 100705 has a cash price of 1; 100003 has none.
        self.set_box(0, "100003:4")
        self.set_box(1, "100705:10")
        cases = [  # what is held, cash, box, use_cash, clock shift, code
            ({"i100003": 3}, 20, 1001, 0, 0, train.CODE_GOODS_MISSING),
            ({}, 20, 1001, 1, 0, train.CODE_NO_CASH_PRICE),
            ({"i100705": 4}, 5, 1002, 1, 0, train.CODE_CASH_SHORT),
            ({"i100003": 9}, 20, 1000, 0, 0, train.CODE_NO_BOX),
            ({"i100003": 9}, 20, 1001 + train.BOXES, 0, 0, train.CODE_NO_BOX),
            ({"i100003": 9}, 20, 1001, 0, train.ORDER_WINDOW, train.CODE_WINDOW_OVER),
        ]
        start = self.player()["loadgame"]["trainOrderStart"]
        for held, cash, dataid, use_cash, shift, code in cases:
            with self.subTest(held=held, dataid=dataid, use_cash=use_cash, shift=shift):
                self.hold(**held)
                self.edit(login={"points": str(cash)},
                          loadgame={"trainOrderStart": str(int(start) - shift)})
                before = self.player()
                item = self.load(dataid, use_cash)
                self.assertEqual((item["status"], item["errorCode"]), (0, code), item)
                after = self.player()
                self.assertEqual(after["login"], before["login"])
                self.assertEqual(after["loadgame"], before["loadgame"])
        # Away: no start yet.
        self.hold(i100003=9)
        self.edit(loadgame={"trainOrderStart": str(self.clock() + 100)})
        item = self.load(1001)
        self.assertEqual((item["status"], item["errorCode"]), (0, train.CODE_TRAIN_AWAY))

    def test_a_cash_load_takes_the_stock_and_charges_the_missing_part(self):
        self.set_box(1, "100705:10", "coin:40,exp:4")
        row = self.rules.row(100705, "Item")
        self.hold(i100705=4)
        self.edit(login={"points": "20"})
        item = self.load(1002, use_cash=1)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.count(100705), 0)
        cash = 6 * row.int("cash_cost")
        self.assertEqual(item["data"]["data"]["cash"], str(cash))
        self.assertEqual(self.purse(), (140, 4, 20 - cash))

    def test_a_friend_loads_only_a_box_asked_for(self):
        helper, _ = self.login(uid="dev:helper")
        helper_uid = int(helper["gameuid"])
        self.set_box(0, "100003:2", "coin:30,exp:3")
        self.set_box(1, "100003:2", "coin:30,exp:3")
        self.assertEqual(self.run_cmd("order/OrderMark", [("ordertype", 4), ("itemindex", 1002)])
                         ["status"], 1)
        self.assertEqual(self.boxes()["1"]["helped"], "1")
        store = self.server.store
        with store.lock:
            p = store.player_by_gameuid(helper_uid)
            p["loadgame"]["package"] = {"item": [{"id": "100003", "count": "5"}]}
            p["login"]["coin"] = "0"
            store.save_player(p)
        item = self.load(1001, who=helper, friend=self.gameuid)
        self.assertEqual((item["status"], item["errorCode"]), (0, train.CODE_NO_HELP_ASKED))
        item = self.load(1002, who=helper, friend=helper_uid)
        self.assertEqual((item["status"], item["errorCode"]), (0, train.CODE_NO_FRIEND_FARM))
        item = self.load(1002, who=helper, friend=self.gameuid)
        self.assertEqual(item["status"], 1, item)
        box = self.boxes()["1"]
        self.assertEqual((box["order_output"], box["helped_uid"]), ("", str(helper_uid)))
        self.assertEqual(self.count(100003, who=helper_uid), 3)
        p = store.player_by_gameuid(helper_uid)
        self.assertEqual((p["login"]["coin"], p["loadgame"]["trainScore"]),
                         ("30", str(train.HELPER_SCORE)))
        self.assertEqual(self.purse()[0], 100)  # the owner is paid nothing for it

    def test_help_requests_are_limited(self):
        for dataid in (1001, 1002, 1003):
            self.assertEqual(self.run_cmd("order/OrderMark", [("ordertype", 4),
                                                              ("itemindex", dataid)])["status"], 1)
        item = self.run_cmd("order/OrderMark", [("ordertype", 4), ("itemindex", 1004)])
        self.assertEqual((item["status"], item["errorCode"]), (0, train.CODE_HELP_USED))
        # The login's VIP flag alone gives nothing; the VIP card gives two more.
        self.edit(login={"isvip": "1"})
        item = self.run_cmd("order/OrderMark", [("ordertype", 4), ("itemindex", 1004)])
        self.assertEqual((item["status"], item["errorCode"]), (0, train.CODE_HELP_USED))
        self.edit(loadgame={"vip_card": {"end_time": str(self.server.clock.now() + 86400)}})
        self.assertEqual(self.run_cmd("order/OrderMark", [("ordertype", 4),
                                                          ("itemindex", 1004)])["status"], 1)


class SendOffTest(CargoCase):
    def fill(self):
        boxes = self.boxes()
        for box in boxes.values():
            box["order_output"] = ""
        self.edit(loadgame={"trainOrderlist": boxes, "trainOrderReward": "coin:50,exp:7,item:100026"})

    def test_only_a_full_train_leaves(self):
        item = self.run_cmd("order/OrderGetReward", [("ordertype", 4)])
        self.assertEqual((item["status"], item["errorCode"]), (0, train.CODE_NOT_FULL))

    def test_the_full_train_pays_scores_and_the_next_one_is_away(self):
        self.fill()
        start = self.clock() - (train.ORDER_WINDOW - (5 * 3600 + 30 * 60 + 20))
        self.edit(loadgame={"trainOrderStart": str(start)})
        before = self.boxes()
        item = self.run_cmd("order/OrderGetReward", [("ordertype", 4)])
        self.assertEqual(item["status"], 1, item)
        data = item["data"]["data"]
        self.assertEqual(data["trainScore"], "21")
        self.assertEqual(self.purse(), (150, 7, 20))
        self.assertEqual(self.count(100026), 1)
        stored = self.player()["loadgame"]
        self.assertEqual(stored["trainScore"], "21")
        self.assertEqual(data["Train"]["trainOrderlist"], stored["trainOrderlist"])
        self.assertNotEqual(stored["trainOrderlist"], before)
        self.assertTrue(all(b["order_output"] for b in stored["trainOrderlist"].values()))
        self.assertAlmostEqual(int(data["Train"]["trainOrderStart"]),
                               self.clock() + train.TRAIN_AWAY_SECONDS, delta=5)
        # Away: nothing loads or leaves until it is back.
        item = self.load(1001)
        self.assertEqual((item["status"], item["errorCode"]), (0, train.CODE_TRAIN_AWAY))

    def test_a_full_train_counts_once_for_the_player_and_all_players_in_the_event(self):
        from farmsrv.commands import activities
        other, _ = self.login(uid="dev:other")
        store = self.server.store
        with store.transaction():
            run = activities.add_run(store.db, "TrainOrderActivity", self.clock() - 60,
                                     self.clock() + 3600)
            activities._add_score(store.db, run, int(other["gameuid"]), 4)
        self.fill()
        self.now += self.step
        body = fs.build_envelope(SALT, [("order/OrderGetReward", [("ordertype", 4)])],
                                 gameuid=self.gameuid, authcode=int(self.me["authcode"]),
                                 now=self.now)
        for _ in range(2):  # the second is a replay of the first
            status, data = self.post(body)
            self.assertEqual(status, 200, data)
            self.assertEqual(json.loads(data)["response"][0]["status"], 1, data)
        item = self.run_cmd("other/ActivityBase", [("activitykey", "TrainOrderActivity"),
                                                   ("action", "getRankLists")])
        data = item["data"]["data"]
        self.assertEqual((data["myRankInfo"]["score"], data["totalPoints"]), ("1", "5"))
        # No event running: a full train counts nowhere.
        with store.transaction():
            store.db.execute("UPDATE activity_runs SET end = ? WHERE id = ?",
                             (self.clock() - 1, run))
        self.edit(loadgame={"trainOrderStart": str(self.clock() - 60)})
        self.fill()
        self.assertEqual(self.run_cmd("order/OrderGetReward", [("ordertype", 4)])["status"], 1)
        item = self.run_cmd("other/ActivityBase", [("activitykey", "TrainOrderActivity"),
                                                   ("action", "getRankLists")])
        self.assertEqual(item["data"]["data"]["totalPoints"], "5")

    def test_speed_up_brings_the_away_train_back_for_five_cash(self):
        item = self.run_cmd("order/OrderSpeedUp", [("ordertype", 4)])
        self.assertEqual((item["status"], item["errorCode"]), (0, train.CODE_TRAIN_HERE))
        self.edit(login={"points": "4"},
                  loadgame={"trainOrderStart": str(self.clock() + 3000)})
        item = self.run_cmd("order/OrderSpeedUp", [("ordertype", 4)])
        self.assertEqual((item["status"], item["errorCode"]), (0, train.CODE_CASH_SHORT))
        self.edit(login={"points": "5"})
        item = self.run_cmd("order/OrderSpeedUp", [("ordertype", 4)])
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.player()["login"]["points"], "0")
        self.assertAlmostEqual(int(self.player()["loadgame"]["trainOrderStart"]), self.clock(),
                               delta=5)


class RankingTest(CargoCase):
    def test_players_ranked_by_train_score(self):
        other, _ = self.login(uid="dev:other")
        store = self.server.store
        with store.lock:
            p = store.player_by_gameuid(int(other["gameuid"]))
            p["loadgame"]["trainScore"] = "40"
            store.save_player(p)
        self.edit(loadgame={"trainScore": "25"})
        item = self.run_cmd("order/OrderTrainRank", [])
        self.assertEqual(item["status"], 1, item)
        data = item["data"]["data"]
        top = [(r["gameuid"], r["rank"], r["score"]) for r in data["rankList"].values()][:2]
        self.assertEqual(top, [(other["gameuid"], "1", "40"), (str(self.gameuid), "2", "25")])
        mine = data["myRankInfo"]
        self.assertEqual((mine["rank"], mine["score"]), ("2", "25"))
        self.assertEqual(data["beyondList"], {})
        self.assertTrue(data["frankList"])
        self.assertNotIn(str(self.gameuid), [r["gameuid"] for r in data["frankList"].values()])

    def test_the_player_beyond_the_first_hundred_comes_again_after_them(self):
        store = self.server.store
        self.edit(loadgame={"trainScore": "5"})

        def add_players(n, first):
            with store.transaction():
                for i in range(n):
                    p = store.create_player("dev:rank%d" % (first + i), self.clock())
                    p["loadgame"]["trainScore"] = "50"
                    store.save_player(p)

        # 99 players ahead: the player is 100th, inside the list.
        add_players(train.RANK_ROWS - 1, 0)
        data = self.run_cmd("order/OrderTrainRank", [])["data"]["data"]
        self.assertEqual(data["myRankInfo"]["rank"], str(train.RANK_ROWS))
        self.assertEqual(len(data["rankList"]), train.RANK_ROWS)
        self.assertEqual(data["rankList"][str(train.RANK_ROWS - 1)]["gameuid"], str(self.gameuid))
        self.assertEqual(data["beyondList"], {})
        # One more ahead: 101st, out of the list and given again beyond it.
        add_players(1, train.RANK_ROWS)
        data = self.run_cmd("order/OrderTrainRank", [])["data"]["data"]
        self.assertEqual(data["myRankInfo"]["rank"], str(train.RANK_ROWS + 1))
        self.assertEqual(len(data["rankList"]), train.RANK_ROWS)
        self.assertNotIn(str(self.gameuid), [r["gameuid"] for r in data["rankList"].values()])
        beyond = list(data["beyondList"].values())
        self.assertEqual([(r["gameuid"], r["rank"], r["score"]) for r in beyond],
                         [(str(self.gameuid), str(train.RANK_ROWS + 1), "5")])

    def test_the_ranking_reward_is_paid_once(self):
        item = self.run_cmd("order/OrderTrainReward", [])
        self.assertEqual((item["status"], item["errorCode"]), (0, train.CODE_NO_RANK_REWARD))
        self.edit(login={"points": "3"}, loadgame={"trainRankReward": "12"})
        mine = self.run_cmd("order/OrderTrainRank", [])["data"]["data"]["myRankInfo"]
        self.assertEqual((mine["rewardPoints"], mine["rewardTime"]), ("12", "1"))
        item = self.run_cmd("order/OrderTrainReward", [])
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(item["data"]["data"]["points"], "12")
        self.assertEqual(self.player()["login"]["points"], "15")
        item = self.run_cmd("order/OrderTrainReward", [])
        self.assertEqual((item["status"], item["errorCode"]), (0, train.CODE_NO_RANK_REWARD))
        self.assertEqual(self.player()["login"]["points"], "15")


if __name__ == "__main__":
    unittest.main()
