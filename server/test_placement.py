"""Buying, moving and turning map objects, and the neighbour farms, against
a real server."""

import json
import os
import sqlite3
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import farmserver as fs  # noqa: E402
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
        self.assertEqual(len(recommended["data"]), 3)

    def test_visits_refused(self):
        own = self.run_cmd("GetFriendInfo", [("fgameuid", int(self.me["gameuid"])),
                                             ("fuid", "")])
        self.assertEqual(own.get("errorCode"), friends.CODE_NO_FARM)
        unknown = self.run_cmd("GetFriendInfo", [("fgameuid", 999999), ("fuid", "")])
        self.assertEqual(unknown.get("errorCode"), friends.CODE_NO_FARM)


if __name__ == "__main__":
    unittest.main()
