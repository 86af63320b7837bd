"""Workshops against a real server: construction and its speed-up, the
production queue on the game clock, the harvest, the product speed-up and
bought queue slots."""

import json
import os
import sqlite3
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import farmserver as fs  # noqa: E402
from farmsrv.commands import workshops as ws  # noqa: E402
from test_farmserver import NOW, PlayerCase, SALT  # noqa: E402

MILL = 4            # the seed farm's sugar mill (230013), built, 3 slots, lv 1
SUGAR = 334005      # 120 s, needs 1 sugarcane, speed_cash 1, output_exp 1
SYRUP = 335002      # the mill's product from level 6
SUGARCANE = 100705  # 10 in the seed package, cash_cost 1
COOKIE = 320003     # the bakery's product


class WorkshopCase(PlayerCase):
    control = True

    def edit(self, change):
        """Runs change(login, loadgame) on the stored player."""
        login, loadgame = self.stored()
        change(login, loadgame)
        db = sqlite3.connect(os.path.join(self.dir.name, fs.DB_FILE_NAME))
        db.execute("UPDATE players SET login = ?, loadgame = ? WHERE gameuid = ?",
                   (json.dumps(login), json.dumps(loadgame), int(self.me["gameuid"])))
        db.commit()
        db.close()

    def mill(self):
        _, loadgame = self.stored()
        return next(b for b in loadgame["buildings"] if b["dataid"] == str(MILL))

    def set_mill(self, **fields):
        def change(_, loadgame):
            entry = next(b for b in loadgame["buildings"] if b["dataid"] == str(MILL))
            entry.update({k: str(v) for k, v in fields.items()})
        self.edit(change)

    def set_login(self, **fields):
        self.edit(lambda login, _: login.update({k: str(v) for k, v in fields.items()}))

    def count(self, item_id):
        _, loadgame = self.stored()
        for item in loadgame["package"]["item"]:
            if item["id"] == str(item_id):
                return int(item["count"])
        return 0

    def cash(self):
        return int(self.stored()[0]["points"])

    def add(self, item=SUGAR, use_cash=0, dataid=MILL):
        return self.run_cmd("building/WorkshopAdd", [
            ("packageStr", ""), ("useCash", use_cash), ("itemid", item), ("upgradestr", ""),
            ("itemtype", "workshop"), ("dataid", dataid)])

    def harvest(self, index=0, item=SUGAR):
        return self.run_cmd("building/WorkshopHarvest", [
            ("packageStr", ""), ("itemid", str(item)), ("itemindex", index), ("dataid", MILL),
            ("itemtype", "workshop")])

    def speed_up(self, cash, index=0, item=SUGAR):
        return self.run_cmd("building/WorkshopSpeedUp", [
            ("speed_cash", cash), ("cashCost", cash), ("itemid", str(item)), ("itemindex", index),
            ("dataid", MILL), ("itemtype", "workshop")])

    def build(self, action, cash=0):
        return self.run_cmd("building/WorkshopBuild", [
            ("speed_cash", cash), ("action", action), ("itemtype", "workshop"),
            ("dataid", MILL)])

    def refused(self, item, code):
        self.assertEqual((item["status"], item.get("errorCode")), (0, code), item)


class ConstructionTest(WorkshopCase):
    def setUp(self):
        super().setUp()
        # placed 10 s ago; the mill takes 60 s
        self.set_mill(level=0, place_time=self.server.clock.now() - 10, grids=0)

    def test_completion_waits_for_the_clock_and_credits_once(self):
        exp = int(self.stored()[0]["exp"])
        self.refused(self.build("buildLevelUp"), ws.CODE_NOT_BUILT)
        self.refused(self.add(), ws.CODE_NOT_BUILT)
        self.advance(60)
        item = self.build("buildLevelUp")
        self.assertEqual(item["status"], 1, item)
        self.assertEqual((self.mill()["level"], self.mill()["grids"]), ("1", "3"))
        self.assertEqual(int(self.stored()[0]["exp"]), exp + 5)
        self.refused(self.build("buildLevelUp"), ws.CODE_NOT_BUILT)
        self.assertEqual(int(self.stored()[0]["exp"]), exp + 5)

    def test_speed_up_charges_the_price_of_the_time_left(self):
        # about 48 s of 60 left, speed_cash 1: ceil(1 x 43 / 60) = 1
        cash = self.cash()
        self.refused(self.build("buildSpeedUp", cash=0), ws.CODE_PRICE)
        item = self.build("buildSpeedUp", cash=3)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(item["data"]["speed_cash"], "1")
        self.assertEqual(self.cash(), cash - 1)
        self.assertEqual(self.build("buildLevelUp")["status"], 1)

    def test_speed_up_without_the_cash_is_refused(self):
        self.set_login(points=0)
        self.refused(self.build("buildSpeedUp", cash=5), ws.CODE_NO_CASH)
        self.assertEqual(self.mill()["level"], "0")
        self.refused(self.build("buildLevelUp"), ws.CODE_NOT_BUILT)


class QueueTest(WorkshopCase):
    def test_products_chain_on_the_clock_and_take_their_materials(self):
        starts = []
        for _ in range(3):
            item = self.add()
            self.assertEqual(item["status"], 1, item)
            starts.append(int(item["data"]["start"]))
        self.assertEqual(starts[1] - starts[0], 120)
        self.assertEqual(starts[2] - starts[1], 120)
        self.assertEqual(self.count(SUGARCANE), 7)
        self.refused(self.add(), ws.CODE_QUEUE_FULL)
        self.assertEqual(self.count(SUGARCANE), 7)
        work = ws.parse_work(self.mill()["work_info"])
        self.assertEqual([i for i, _ in work], [SUGAR] * 3)

    def test_refusals_change_nothing(self):
        cases = [
            ("another workshop's product", dict(item=COOKIE), ws.CODE_NOT_PRODUCT),
            ("above the player's level", dict(item=SYRUP), ws.CODE_LOCKED),
            ("no such workshop", dict(dataid=99), ws.CODE_NO_WORKSHOP),
            ("a crop plot is no workshop", dict(dataid=1), ws.CODE_NO_WORKSHOP),
        ]
        for name, kw, code in cases:
            with self.subTest(name):
                self.refused(self.add(**kw), code)
        self.assertEqual(self.count(SUGARCANE), 10)
        self.assertEqual(self.mill()["work_info"], "")

    def test_missing_materials_are_bought_only_when_offered(self):
        def empty_cane(_, loadgame):
            for item in loadgame["package"]["item"]:
                if item["id"] == str(SUGARCANE):
                    item["count"] = "0"
        self.edit(empty_cane)
        cash = self.cash()
        self.refused(self.add(), ws.CODE_NO_MATERIAL)
        item = self.add(use_cash=1)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.cash(), cash - 1)
        self.assertEqual(self.count(SUGARCANE), 0)
        self.set_login(points=0)
        self.refused(self.add(use_cash=1), ws.CODE_NO_CASH)

    def test_seven_ripe_products_stop_the_queue_six_do_not(self):
        start = self.server.clock.now() - 10000
        six = ",".join("%d:%d" % (SUGAR, start + 120 * i) for i in range(6))
        self.set_mill(work_info=six)
        self.assertEqual(self.add()["status"], 1)
        self.advance(121)
        self.refused(self.add(), ws.CODE_RIPE_FULL)

    def test_a_replayed_body_adds_once(self):
        body = fs.build_envelope(SALT, [("building/WorkshopAdd", [
            ("packageStr", ""), ("useCash", 0), ("itemid", SUGAR), ("upgradestr", ""),
            ("itemtype", "workshop"), ("dataid", MILL)])],
            gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]), now=NOW + 1)
        self.assertEqual(self.post(body), self.post(body))
        self.assertEqual(self.count(SUGARCANE), 9)
        self.assertEqual(len(ws.parse_work(self.mill()["work_info"])), 1)


class HarvestTest(WorkshopCase):
    def test_harvest_takes_the_oldest_ripe_product_once(self):
        self.add()
        self.add()
        self.refused(self.harvest(0), ws.CODE_NOT_RIPE)
        self.advance(125)
        exp = int(self.stored()[0]["exp"])
        self.refused(self.harvest(1), ws.CODE_NOT_RIPE)     # still being made
        self.refused(self.harvest(0, item=SYRUP), ws.CODE_NOT_RIPE)
        item = self.harvest(0)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual((item["data"]["doubleReward"], item["data"]["hasGear"]), ("0", "0"))
        self.assertEqual(self.count(SUGAR), 1)
        self.assertEqual(int(self.stored()[0]["exp"]), exp + 1)
        self.assertEqual(len(ws.parse_work(self.mill()["work_info"])), 1)
        self.refused(self.harvest(0), ws.CODE_NOT_RIPE)      # the second is not ripe yet
        self.advance(120)
        self.assertEqual(self.harvest(0)["status"], 1)
        self.assertEqual(self.count(SUGAR), 2)

    def test_storage_limit(self):
        # 98 materials + 1 fits in 100; 100 do not
        for stored, status in ((98, 1), (100, 0)):
            with self.subTest(stored=stored):
                def fill(_, loadgame, n=stored):
                    items = [i for i in loadgame["package"]["item"] if i["id"] != "100042"]
                    items.append({"id": "100042", "count": str(n)})
                    loadgame["package"]["item"] = items
                self.edit(fill)
                self.set_mill(work_info="%d:%d" % (SUGAR, self.server.clock.now() - 500))
                item = self.harvest(0)
                self.assertEqual(item["status"], status, item)
                if not status:
                    self.assertEqual(item["errorCode"], ws.CODE_STORAGE_FULL)


    def test_the_material_barn_holds_what_the_game_keeps_in_it(self):
        # The barn counts every item but crops, tickets, gear and fish: 100
        # bolts (type "machine") fill it, 100 sugarcane or nets do not.
        for filler, kind, status in ((390001, "machine", 0), (100036, "card", 0),
                                     (100705, "crop", 1), (350001, "gear", 1),
                                     (100026, "ticket", 1), (360001, "fish", 1)):
            with self.subTest(kind):
                def fill(_, loadgame, item=filler):
                    loadgame["package"]["item"] = [{"id": str(item), "count": "100"}]
                self.edit(fill)
                self.set_mill(work_info="%d:%d" % (SUGAR, self.server.clock.now() - 500))
                item = self.harvest(0)
                self.assertEqual(item["status"], status, item)


class GuideTest(WorkshopCase):
    """While the newbie guide runs, sugar takes 20 seconds, whatever the
    client says; after the guide its own time."""

    def test_the_guide_product_ripens_in_twenty_seconds(self):
        for guide, ripe_after in (("1", 20), ("0", 120)):
            with self.subTest(guide=guide):
                self.edit(lambda _, loadgame, g=guide: loadgame.update(useGuide1=g))
                self.set_mill(work_info="")
                self.assertEqual(self.add()["status"], 1)
                start = ws.parse_work(self.mill()["work_info"])[0][1]
                self.advance(start + ripe_after - 1 - self.server.clock.now())
                self.refused(self.harvest(0), ws.CODE_NOT_RIPE)
                self.advance(1)
                self.assertEqual(self.harvest(0)["status"], 1)

    def test_the_products_behind_it_and_the_speed_up_follow_the_guide_time(self):
        self.edit(lambda _, loadgame: loadgame.update(useGuide1="1"))
        self.set_mill(work_info="")
        self.assertEqual(self.add()["status"], 1)
        self.assertEqual(self.add()["status"], 1)
        work = ws.parse_work(self.mill()["work_info"])
        self.assertEqual(work[1][1] - work[0][1], 20)
        # 10 s left: finished now, the second starts now and takes 20 s
        self.advance(work[0][1] + 10 - self.server.clock.now())
        item = self.speed_up(cash=5)
        self.assertEqual(item["status"], 1, item)
        self.advance(19)
        self.assertEqual(self.harvest(0)["status"], 1)
        self.refused(self.harvest(0), ws.CODE_NOT_RIPE)
        self.advance(2)
        self.assertEqual(self.harvest(0)["status"], 1)


class SpeedUpTest(WorkshopCase):
    def test_pays_the_time_left_and_starts_the_rest_now(self):
        for _ in range(3):
            self.add()
        self.advance(30)
        cash = self.cash()
        # 90 - 2 s left of 120, speed_cash 1: ceil(83 / 120) = 1
        self.refused(self.speed_up(0), ws.CODE_PRICE)
        self.refused(self.speed_up(5, index=1), ws.CODE_NOT_MAKING)
        before = self.server.clock.now()
        item = self.speed_up(1)
        after = self.server.clock.now()
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.cash(), cash - 1)
        work = ws.parse_work(self.mill()["work_info"])
        starts = [s for _, s in work][1:]
        # the real clock may tick between the command and these reads
        self.assertIn(starts[0], range(before, after + 1))
        self.assertEqual(starts[1], starts[0] + 120)
        self.assertEqual(self.harvest(0)["status"], 1)
        self.advance(121)
        self.assertEqual(self.harvest(0)["status"], 1)

    def test_a_claimed_free_speed_up_is_refused(self):
        self.add()
        cash = self.cash()
        item = self.run_cmd("building/WorkshopSpeedUp", [
            ("speed_cash", 0), ("cashCost", 0), ("itemid", str(SUGAR)), ("itemindex", 0),
            ("dataid", MILL), ("itemtype", "workshop"), ("useVipCard", 1)])
        self.refused(item, ws.CODE_NO_VIP)
        self.assertEqual(self.cash(), cash)

    def test_without_the_cash_nothing_changes(self):
        self.add()
        before = self.mill()["work_info"]
        self.set_login(points=0)
        self.refused(self.speed_up(1), ws.CODE_NO_CASH)
        self.assertEqual(self.mill()["work_info"], before)

    def test_a_product_ripe_meanwhile_is_not_charged(self):
        self.add()
        self.advance(130)
        cash = self.cash()
        item = self.speed_up(1)
        self.assertEqual((item["status"], item["data"]["speed_cash"]), (1, "0"))
        self.assertEqual(self.cash(), cash)


class GridTest(WorkshopCase):
    def test_slots_cost_six_then_three_more_up_to_nine(self):
        self.set_login(points=1000)
        prices = []
        for _ in range(6):
            item = self.run_cmd("building/WorkshopBuyGrids", [("itemtype", "workshop"),
                                                              ("dataid", MILL)])
            self.assertEqual(item["status"], 1, item)
            prices.append(int(item["data"]["cash_cost"]))
        self.assertEqual(prices, [6, 9, 12, 15, 18, 21])
        self.assertEqual(self.mill()["grids"], "9")
        item = self.run_cmd("building/WorkshopBuyGrids", [("itemtype", "workshop"),
                                                          ("dataid", MILL)])
        self.refused(item, ws.CODE_MAX_GRIDS)

    def test_fewer_slots_than_the_row_still_cost_six(self):
        self.set_mill(grids=1)
        self.set_login(points=6)
        item = self.run_cmd("building/WorkshopBuyGrids", [("itemtype", "workshop"),
                                                          ("dataid", MILL)])
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.cash(), 0)
        item = self.run_cmd("building/WorkshopBuyGrids", [("itemtype", "workshop"),
                                                          ("dataid", MILL)])
        self.refused(item, ws.CODE_NO_CASH)


if __name__ == "__main__":
    unittest.main()
