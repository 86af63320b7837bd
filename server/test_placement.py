"""Buying, moving and turning map objects, and the neighbour farms, against
a real server."""

import json
import os
import sqlite3
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import farmserver as fs  # noqa: E402
from farmsrv import rules as rules_module  # noqa: E402
from farmsrv.commands import friends, placement  # noqa: E402
from test_farmserver import PlayerCase  # noqa: E402

FENCE = 290001       # 1x1 decoration, 20 coins, level 1
GNOME = 290005       # 1x1 decoration, level 5
ROSE_ARCH = 290009   # 2x1 decoration, 8 cash
BAKERY = 230012      # 3x3 workshop, 150 coins
PLOT = 220001        # 2x2 crop plot, 10 coins + 5 per plot owned, then price steps
SEED_PLOT = (20, 20)  # the seed farm's first plot, 2x2


class PlacementCase(PlayerCase):
    def entry(self, dataid):
        _, loadgame = self.stored()
        return next((b for b in loadgame["buildings"] if b["dataid"] == str(dataid)), None)

    def buy(self, itemid=FENCE, x=0, y=0, itemtype="decoration", buytype=0, dataid=-1):
        return self.run_cmd("building/Buy", [
            ("itemid", itemid), ("s_coin", 0), ("itemtype", itemtype), ("iso_x", x),
            ("iso_y", y), ("buytype", buytype), ("dataid", dataid)])

    def move(self, dataid, x, y, itemid=FENCE, itemtype="decoration"):
        return self.run_cmd("building/Move", [
            ("itemid", itemid), ("itemtype", itemtype), ("iso_x", x), ("iso_y", y),
            ("dataid", dataid)])


class BuyTest(PlacementCase):
    def test_a_purchase_takes_the_price_and_gets_the_next_data_id(self):
        login, _ = self.stored()
        reply = self.buy(x=0, y=0)
        self.assertEqual(reply["status"], 1, reply)
        self.assertEqual(reply["data"]["dataid"], "5")   # the seed farm holds 1 to 4
        after, _ = self.stored()
        self.assertEqual(int(after["coin"]), int(login["coin"]) - 20)
        self.assertEqual(self.entry(5)["iso_x"], "0")
        second = self.buy(x=1, y=0)
        self.assertEqual(second["data"]["dataid"], "6")

    def test_the_price_follows_the_plots_owned_and_the_price_steps(self):
        # three plots owned: 10 + 5 * 3; the first price step needs ten plots
        login, _ = self.stored()
        self.assertEqual(self.buy(PLOT, 0, 0, "farmland")["status"], 1)
        after, _ = self.stored()
        self.assertEqual(int(login["coin"]) - int(after["coin"]), 25)

    def test_cash_items_take_cash(self):
        login, _ = self.stored()
        self.assertEqual(self.buy(ROSE_ARCH, 0, 0)["status"], 1)
        after, _ = self.stored()
        self.assertEqual(int(after["points"]), int(login["points"]) - 8)
        self.assertEqual(after["coin"], login["coin"])

    def test_a_cash_item_on_sale_takes_the_sale_price(self):
        # The sale list prices the arch at 3 instead of its 8; an entry below
        # 1 is no sale.
        for sale, paid in (("3", 3), ("0", 8)):
            with self.subTest(sale=sale):
                self.edit(login={"points": "20"}, loadgame={"saleItems": {str(ROSE_ARCH): sale}})
                reply = self.buy(ROSE_ARCH, 0, 0 if sale == "3" else 3)
                self.assertEqual(reply["status"], 1, reply)
                after, _ = self.stored()
                self.assertEqual(int(after["points"]), 20 - paid)
                self.assertEqual(reply["data"]["points"], after["points"])

    def test_a_sale_price_within_reach_is_sold_a_full_price_out_of_reach_refused(self):
        self.edit(login={"points": "5"}, loadgame={"saleItems": {str(ROSE_ARCH): "4"}})
        self.assertEqual(self.buy(ROSE_ARCH, 0, 0)["status"], 1)
        self.edit(login={"points": "5"}, loadgame={"saleItems": {}})
        reply = self.buy(ROSE_ARCH, 0, 3)
        self.assertEqual(reply["status"], 0, reply)
        self.assertEqual(reply["errorCode"], placement.CODE_NO_CASH)
        self.assertEqual(self.stored()[0]["points"], "5")

    def test_refusals_change_nothing(self):
        cases = [
            ("locked", dict(itemid=GNOME), placement.CODE_LOCKED),
            ("wrong type", dict(itemtype="workshop"), placement.CODE_NO_ROW),
            ("not sold", dict(itemid=230001), placement.CODE_NO_ROW),
            ("guessed id", dict(dataid=7), placement.CODE_BAD_ID),
            ("overlap", dict(x=SEED_PLOT[0] + 1, y=SEED_PLOT[1] + 1), placement.CODE_OVERLAP),
            ("band", dict(x=30, y=27), placement.CODE_BAD_PLACE),
            ("off the map", dict(x=54, y=0), placement.CODE_BAD_PLACE),
            ("too deep", dict(x=0, y=69), placement.CODE_BAD_PLACE),
        ]
        before = self.stored()
        for name, kw, code in cases:
            with self.subTest(name):
                reply = self.buy(**kw)
                self.assertEqual(reply["status"], 0, reply)
                self.assertEqual(reply.get("errorCode"), code)
                self.assertEqual(self.stored(), before)

    def test_not_enough_coins(self):
        for _ in range(60):   # 1200 coins, 20 each
            if self.buy(x=-30 + _ % 20, y=-30 + _ // 20)["status"] != 1:
                break
        reply = self.buy(x=0, y=-10)
        self.assertEqual(reply.get("errorCode"), placement.CODE_NO_COINS)
        login, _ = self.stored()
        self.assertGreaterEqual(int(login["coin"]), 0)

    def test_a_stored_decoration_goes_back_on_the_map_free(self):
        self.assertEqual(self.buy(x=0, y=0)["status"], 1)
        db = sqlite3.connect(os.path.join(self.dir.name, fs.DB_FILE_NAME))
        login, loadgame = self.stored()
        for b in loadgame["buildings"]:
            if b["dataid"] == "5":
                b["state"] = "1"
        db.execute("UPDATE players SET loadgame = ? WHERE gameuid = ?",
                   (json.dumps(loadgame), int(self.me["gameuid"])))
        db.commit()
        db.close()
        # stored: its cell is free for another object
        self.assertEqual(self.buy(x=0, y=0)["status"], 1)
        reply = self.buy(x=5, y=5, buytype=1, dataid=5)
        self.assertEqual(reply["status"], 1, reply)
        self.assertEqual(reply["data"]["dataid"], "5")
        after, _ = self.stored()
        self.assertEqual(int(after["coin"]), int(login["coin"]) - 20)
        self.assertEqual((self.entry(5)["state"], self.entry(5)["iso_x"]), ("0", "5"))
        # a placed object is not in storage any more
        self.assertEqual(self.buy(x=7, y=7, buytype=1, dataid=5).get("errorCode"),
                         placement.CODE_NOT_STORED)


class MoveRotateTest(PlacementCase):
    def test_move_to_a_free_spot_and_refusals(self):
        self.assertEqual(self.buy(x=0, y=0)["status"], 1)
        self.assertEqual(self.move(5, 3, 3)["status"], 1)
        self.assertEqual((self.entry(5)["iso_x"], self.entry(5)["iso_y"]), ("3", "3"))
        # onto its own cells is fine; onto the plot, into the band, another
        # object's id or an unknown one is not
        self.assertEqual(self.move(5, 3, 3)["status"], 1)
        for name, args, code in [
                ("overlap", (5, 21, 21), placement.CODE_OVERLAP),
                ("band", (5, 40, 28), placement.CODE_BAD_PLACE),
                ("wrong item", (1, 0, 0), placement.CODE_NO_OBJECT),
                ("unknown", (99, 0, 0), placement.CODE_NO_OBJECT)]:
            with self.subTest(name):
                self.assertEqual(self.move(*args).get("errorCode"), code)
        self.assertEqual((self.entry(5)["iso_x"], self.entry(5)["iso_y"]), ("3", "3"))

    def test_rotate_swaps_the_footprint(self):
        self.assertEqual(self.buy(ROSE_ARCH, 0, 0)["status"], 1)       # 2x1 at (0,0)
        self.assertEqual(self.buy(x=0, y=1)["status"], 1)              # fence below it
        rotate = lambda d: self.run_cmd("building/Rotate", [  # noqa: E731
            ("itemtype", "decoration"), ("dataid", 5), ("dir", d)])
        # turned it would be 1x2 and cover the fence
        self.assertEqual(rotate("1").get("errorCode"), placement.CODE_OVERLAP)
        self.assertEqual(self.move(6, 5, 5, FENCE)["status"], 1)
        self.assertEqual(rotate("1")["status"], 1)
        self.assertEqual(self.entry(5)["direction"], "1")
        self.assertEqual(rotate("0")["status"], 1)
        self.assertEqual(self.entry(5)["direction"], "0")

    def test_a_square_object_turns_where_it_stands(self):
        # The seed farm's sugar mill (3x3 at (28, 24)) has its far corner on
        # the road's band, where nothing new may stand; a turn keeps its
        # footprint, so it takes no new tile and is allowed.
        rotate = lambda d, dataid=4, itemtype="workshop": self.run_cmd(  # noqa: E731
            "building/Rotate", [("itemtype", itemtype), ("dataid", dataid), ("dir", d)])
        self.assertFalse(placement.place_allowed(230013, 28, 24, 3, 3))
        for d in ("1", "0", "0"):
            with self.subTest(dir=d):
                self.assertEqual(rotate(d)["status"], 1)
                self.assertEqual(self.entry(4)["direction"], d)
        self.assertEqual((self.entry(4)["iso_x"], self.entry(4)["iso_y"]), ("28", "24"))
        # An object whose turn changes its footprint is still judged there:
        # the 2x1 arch at the band's edge would reach into it turned.
        self.assertEqual(self.buy(ROSE_ARCH, 27, 23)["status"], 1)      # (27..28, 23)
        self.assertEqual(rotate("1", 5, "decoration").get("errorCode"),
                         placement.CODE_BAD_PLACE)                      # (27, 23..24)
        self.assertEqual(self.entry(5)["direction"], "0")


class OccupancyTest(PlacementCase):
    """The server keeps the same objects on the map as the game: a purchase
    or a move onto any of them is refused, whatever the client claims."""

    # (what stands there, a cell of it); the far corners check the sizes
    # the configuration gives.
    TAKEN = [
        ("small tree 101, 1x1", 5, 8),
        ("rock 105, 1x1", 25, 6),
        ("boulder 104, 2x2, far corner", 8, 23),
        ("broken workshop 113, 3x3, far corner", 46, 12),
        ("open patch 111, 8x8, far corner", 47, 47),
        ("locked patch 112", 50, 44),
        ("service building 200001, 4x4, far corner", 13, 63),
        ("arch 240005, 2x2, while locked", 31, 47),
        ("fish pond 280011", 36, 44),
    ]
    # Cells right beside those footprints stay free.
    FREE = [("beside the boulder", 9, 23), ("beside the broken workshop", 47, 12),
            ("left of the service building", 9, 63)]

    def test_every_footprint_refuses_a_purchase_and_a_move(self):
        self.assertEqual(self.buy(x=0, y=0)["status"], 1)          # fence 5 to move
        before = self.stored()
        for name, x, y in self.TAKEN:
            with self.subTest(name):
                self.assertEqual(self.buy(x=x, y=y).get("errorCode"), placement.CODE_OVERLAP)
                self.assertEqual(self.move(5, x, y).get("errorCode"), placement.CODE_OVERLAP)
        self.assertEqual(self.stored(), before)
        for name, x, y in self.FREE:
            with self.subTest(name):
                self.assertEqual(self.buy(x=x, y=y)["status"], 1)

    def test_the_merchants_shed_and_the_vip_post_stand_clear(self):
        # Both are tapped on a new farm and on a late one: neither footprint
        # may meet another object's, or taps on one reach the other.
        store = self.server.store
        with store.lock:
            player = store.player_by_gameuid(self.gameuid)
        taken = list(placement.occupancy(player, self.server.rules))
        for item in (200019, 200020):
            with self.subTest(item=item):
                x, y, w, h, _ = next(t for t in taken if t[4] == "fixed %d" % item)
                met = [t[4] for t in taken if t[4] != "fixed %d" % item and
                       x < t[0] + t[2] and t[0] < x + w and y < t[1] + t[3] and t[1] < y + h]
                self.assertEqual(met, [])

    def test_the_footprints_follow_the_configuration(self):
        # Every obstacle and patch the configuration places, at both corners.
        rules = rules_module.load()
        for place in rules.rows("PlayerGarbageItem"):
            row = rules.row(place.get("itemid"), "Garbage")
            w, h = (int(v) for v in row.get("grid").split(","))
            for x, y in ((place.int("iso_x"), place.int("iso_y")),
                         (place.int("iso_x") + w - 1, place.int("iso_y") + h - 1)):
                if placement.place_allowed(FENCE, x, y, 1, 1):
                    with self.subTest(place.get("dataid"), cell=(x, y)):
                        self.assertEqual(self.buy(x=x, y=y).get("errorCode"),
                                         placement.CODE_OVERLAP)

    def test_cleared_obstacles_and_bought_patches_free_their_land(self):
        self.edit(loadgame={"garbages": {"0": "105", "1": "111"}})
        self.assertEqual(self.buy(x=25, y=6)["status"], 1)
        self.assertEqual(self.buy(x=47, y=47)["status"], 1)
        # the locked patch next to it is still there
        self.assertEqual(self.buy(x=48, y=47).get("errorCode"), placement.CODE_OVERLAP)

    def test_event_trees_the_owner_sees_take_their_room(self):
        # Tree 501 (2x2 at 16,34) and tree 503 (3x3 at 26,33), as the event
        # placements put them; the owner sees them from level 16.
        trees = [{"dataid": "501", "helped_state": "0"},
                 {"dataid": "503", "helped_state": "2", "helped_gameuid": "1234"}]
        self.edit(login={"level": "16"}, loadgame={"activityGarbages": trees})
        before = self.stored()
        for name, x, y in [("tree 501, far corner", 17, 35), ("tree 503, far corner", 28, 35)]:
            with self.subTest(name):
                self.assertEqual(self.buy(x=x, y=y).get("errorCode"), placement.CODE_OVERLAP)
        self.assertEqual(self.stored(), before)
        # Beside a tree, and where a tree no longer stands, the land is free.
        self.assertEqual(self.buy(x=18, y=34)["status"], 1)
        self.edit(loadgame={"activityGarbages": trees[1:]})
        self.assertEqual(self.buy(x=17, y=35)["status"], 1)
        # Below level 16 the game shows no event tree: nothing stands there.
        self.edit(login={"level": "15"})
        self.assertEqual(self.buy(x=28, y=35)["status"], 1)

    def test_pastures_and_the_well_take_their_room(self):
        self.edit(loadgame={
            "pasture": [{"dataid": "7", "itemid": "250001", "iso_x": "0", "iso_y": "0",
                         "direction": "0", "feed_info": ""}],
            "wishingWell": {"dataid": "8", "itemid": "240004", "iso_x": "10", "iso_y": "0",
                            "level": "1", "grids": "1"}})
        rules = rules_module.load()
        pw, ph = rules.footprint(250001)
        ww, wh = rules.footprint(240004)
        for name, x, y in [("pasture", pw - 1, ph - 1), ("well", 10 + ww - 1, wh - 1)]:
            with self.subTest(name):
                self.assertEqual(self.buy(x=x, y=y).get("errorCode"), placement.CODE_OVERLAP)
        self.assertEqual(self.buy(x=pw, y=0)["status"], 1)

    def test_fixed_objects_keep_their_place_and_joining_pieces_do_not_turn(self):
        self.edit(login={"level": "30", "coin": "100000", "points": "1000"})
        self.assertEqual(self.buy(230025, 0, 0, "workshop")["status"], 1)   # the mine: 5
        self.assertEqual(self.buy(x=0, y=0)["status"], 1)                     # fence: 6
        mine = self.entry(5)
        rotate = lambda dataid, itemtype: self.run_cmd("building/Rotate", [  # noqa: E731
            ("itemtype", itemtype), ("dataid", dataid), ("dir", "1")])
        self.assertEqual(self.move(5, 0, 5, 230025, "workshop").get("errorCode"),
                         placement.CODE_FIXED)
        self.assertEqual(rotate(5, "workshop").get("errorCode"), placement.CODE_FIXED)
        self.assertEqual(rotate(6, "decoration").get("errorCode"), placement.CODE_NO_TURN)
        self.assertEqual(self.entry(5), mine)
        self.assertEqual(self.entry(6)["direction"], "0")
        # the seed farm's mill still moves
        self.assertEqual(self.move(4, 0, 5, 230013, "workshop")["status"], 1)


class DataIdTest(PlacementCase):
    def test_a_new_object_never_takes_an_id_the_farm_uses(self):
        cases = [
            ("the open well", {"wishingWell": {"dataid": "5", "itemid": "240004",
                                               "iso_x": "-59", "iso_y": "43", "level": "1"}}, 6),
            ("a pasture", {"pasture": [{"dataid": "9", "itemid": "250001", "iso_x": "-20",
                                        "iso_y": "-20", "direction": "0"}]}, 10),
        ]
        x = 0
        for name, loadgame, expected in cases:
            with self.subTest(name):
                self.edit(loadgame=loadgame)
                reply = self.buy(x=x, y=0)
                x += 1
                self.assertEqual(reply["data"]["dataid"], str(expected), reply)
                self.edit(loadgame={"buildings": self.stored()[1]["buildings"][:4]})

    def test_the_well_opened_after_a_purchase_gets_its_own_id(self):
        self.edit(login={"level": "19"},
                  loadgame={"package": {"item": [{"id": str(i), "count": "50"}
                                                 for i in range(100001, 100040)]}})
        self.assertEqual(self.buy(x=0, y=0)["data"]["dataid"], "5")
        well = self.run_cmd("WishingWellCmd", [("action", "open"), ("useCash", 0)])
        self.assertEqual(well["status"], 1, well)
        self.assertEqual(well["data"]["ret"]["dataid"], "6")
        self.assertEqual(self.buy(x=1, y=0)["data"]["dataid"], "7")


class ArchTest(PlacementCase):
    """An expansion arch is unlocked where it stands, once, for cash."""

    def unlock(self, itemid=240005, x=30, y=46):
        # as the game sends it: no data id
        return self.run_cmd("building/Buy", [
            ("itemid", itemid), ("itemtype", "decoration"), ("iso_x", x), ("iso_y", y),
            ("buytype", 0)])

    def test_unlocking_takes_the_cash_and_records_the_arch(self):
        rules = rules_module.load()
        row = rules.row(240005, "Building")
        self.edit(login={"level": row.get("unlock_level"), "points": "50", "coin": "70"})
        reply = self.unlock()
        self.assertEqual(reply["status"], 1, reply)
        login, loadgame = self.stored()
        self.assertEqual((login["points"], login["coin"]),
                         (str(50 - row.int("cash_cost")), "70"))
        arch = next(b for b in loadgame["buildings"] if b["itemid"] == "240005")
        self.assertEqual((arch["dataid"], arch["iso_x"], arch["iso_y"]),
                         (reply["data"]["dataid"], "30", "46"))
        self.assertEqual(reply["data"]["cash_cost"], str(row.int("cash_cost")))
        self.assertEqual(self.unlock().get("errorCode"), placement.CODE_ONE_ONLY)

    def test_refusals_change_nothing(self):
        rules = rules_module.load()
        row = rules.row(240006, "Building")
        level, cash = row.int("unlock_level"), row.int("cash_cost")
        cases = [
            ("below its level", {"level": str(level - 1), "points": str(cash)}, {},
             placement.CODE_LOCKED),
            ("one cash short", {"level": str(level), "points": str(cash - 1)}, {},
             placement.CODE_NO_CASH),
            ("not at its place", {"level": str(level), "points": str(cash)}, {"x": 0, "y": 0},
             placement.CODE_BAD_PLACE),
        ]
        for name, login, where, code in cases:
            with self.subTest(name):
                self.edit(login=login)
                before = self.stored()
                reply = self.unlock(240006, where.get("x", 36), where.get("y", 46))
                self.assertEqual((reply["status"], reply.get("errorCode")), (0, code), reply)
                self.assertEqual(self.stored(), before)
        with self.subTest("exactly the cash"):
            self.assertEqual(self.unlock(240006, 36, 46)["status"], 1)
            self.assertEqual(self.stored()[0]["points"], "0")


class NeighbourTest(PlacementCase):
    def test_friend_list_visit_and_counts(self):
        reply = self.run_cmd("GetFriendList", [])
        self.assertEqual(reply["status"], 1, reply)
        friends_ = reply["data"]["gamefriendlist"]
        self.assertEqual(sorted(f["displayname"] for f in friends_.values()),
                         ["Ada", "Bram", "Cleo"])
        bram = next(f for f in friends_.values() if f["displayname"] == "Bram")
        visit = self.run_cmd("GetFriendInfo", [("fgameuid", int(bram["gameuid"])),
                                               ("fuid", bram["uid"])])
        self.assertEqual(visit["status"], 1, visit)
        data = visit["data"]
        self.assertEqual(data["displayname"], "Bram")
        self.assertEqual(len(data["buildings"]), 4 + 2 + 12)
        self.assertNotIn("authcode", data)
        # the same neighbours the second time, not new ones
        again = self.run_cmd("GetFriendList", [])["data"]["gamefriendlist"]
        self.assertEqual(sorted(again), sorted(friends_))
        counts = self.run_cmd("GetFriendCount", [("fgameuid", int(bram["gameuid"]))])
        self.assertEqual(counts["data"]["friendCount"], "2")
        recommended = self.run_cmd("relation/AddFriendActivity",
                                   [("action", "getUserActivityData")])
        # The neighbours are everyone's friends: no one else to recommend
        # (test_friends_add covers the recommendations).
        self.assertEqual(recommended["data"], {})

    def test_visits_refused(self):
        own = self.run_cmd("GetFriendInfo", [("fgameuid", int(self.me["gameuid"])),
                                             ("fuid", "")])
        self.assertEqual(own.get("errorCode"), friends.CODE_NO_FARM)
        unknown = self.run_cmd("GetFriendInfo", [("fgameuid", 999999), ("fuid", "")])
        self.assertEqual(unknown.get("errorCode"), friends.CODE_NO_FARM)


if __name__ == "__main__":
    unittest.main()
