"""Pets against a real server: buying a pet into its house, filling a bowl
with feed or cash, a hungry pet eating from a filled bowl on the game clock,
and collecting its product; each refusal, and a replayed body applied once.
The rows are those of the configuration document the game reads."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from farmsrv.commands import pets as pt  # noqa: E402
from farmsrv.protocol import JsonObject  # noqa: E402
from farmsrv import rules as farm_rules  # noqa: E402
from test_farmserver import PlayerCase  # noqa: E402

HOUSE_ID = 260001   # pet house: pets 10013-10019, at most 3, feed 340010
HOUSE = 90          # the data id the tests give their house
OTHER_HOUSE = 91
KITTEN = 10013      # 10 cash, level 6, 3600 s, output 20 coins, 3 exp
PUPPY = 10014
PIG = 10012         # a pasture animal, no pet
FEED = 340010


class PetCase(PlayerCase):
    control = True

    def setUp(self):
        super().setUp()
        self.edit(login={"level": "12", "points": "100", "coin": "1000"})
        self.set_houses({"dataid": str(HOUSE), "itemid": str(HOUSE_ID), "iso_x": "30",
                         "iso_y": "80", "state": "0"})

    def set_houses(self, *houses):
        _, loadgame = self.stored()
        kept = [b for b in loadgame.get("buildings", [])
                if b.get("itemid") != str(HOUSE_ID)]
        self.edit(loadgame={"buildings": kept + list(houses)})

    def house(self, dataid=HOUSE):
        _, loadgame = self.stored()
        return next(b for b in loadgame["buildings"] if b["dataid"] == str(dataid))

    def set_house(self, dataid=HOUSE, **fields):
        _, loadgame = self.stored()
        for b in loadgame["buildings"]:
            if b["dataid"] == str(dataid):
                b.update({k: str(v) for k, v in fields.items()})
        self.edit(loadgame={"buildings": loadgame["buildings"]})

    def set_feed(self, count):
        _, loadgame = self.stored()
        items = [i for i in loadgame["package"]["item"] if i["id"] != str(FEED)]
        if count:
            items.append({"id": str(FEED), "count": str(count)})
        package = dict(loadgame["package"], item=items)
        self.edit(loadgame={"package": package})

    def feed_count(self):
        _, loadgame = self.stored()
        return next((int(i["count"]) for i in loadgame["package"]["item"]
                     if i["id"] == str(FEED)), 0)

    def wallet(self):
        login, _ = self.stored()
        return int(login["points"]), int(login["coin"]), int(login.get("exp", 0))

    def server_now(self):
        return int(self.server.clock.now())

    def refused(self, item, code):
        self.assertEqual((item["status"], item.get("errorCode")), (0, code), item)

    def add_pet(self, item=KITTEN, dataid=HOUSE):
        return self.run_cmd("building/PetAdd", [("itemtype", "pethouse"), ("dataid", dataid),
                                                ("itemid", item)])

    def fill(self, use_cash=0, dataid=HOUSE):
        return self.run_cmd("building/PetFoodAdd", [("useCash", use_cash), ("dataid", dataid)])

    def feed(self, *entries):
        return self.run_cmd("building/PetFeed", [("feed_pets", [
            JsonObject([("dataid", d), ("pet_index", i), ("target_id", t)])
            for d, i, t in entries])])

    def harvest(self, *entries):
        return self.run_cmd("building/PetHarvest", [("harvest_pets", [
            JsonObject([("dataid", d), ("pet_index", i)]) for d, i in entries])])


class ConfigurationTest(unittest.TestCase):
    """The rows the pet rules and the game share."""

    def test_the_pet_house_names_its_pets_its_feed_and_three_bowls(self):
        rules = farm_rules.load()
        row = rules.row(HOUSE_ID, "Building")
        self.assertEqual(row.get("type"), "pethouse")
        self.assertEqual(pt._slots(row), 3)
        feed = rules.row(row.get("feed_item"), "Item")
        self.assertIsNotNone(feed)
        self.assertGreater(feed.int("cash_cost"), 0)
        for pet in pt._accepted(row):
            animal = rules.row(pet, "Animal")
            self.assertEqual(animal.int("pet"), 1, pet)
            self.assertEqual(animal.int("map_item_id"), HOUSE_ID, pet)
            self.assertGreater(animal.int("grow_second"), 0, pet)
        # four numbers place the picture, two more each bowl
        self.assertEqual(len(row.get("assetposinfo").split(",")), 4 + 2 * 3)


class PetAddTest(PetCase):
    def test_a_pet_takes_the_first_free_slot_and_is_paid(self):
        item = self.add_pet()
        self.assertEqual(item["status"], 1, item)
        now = self.server_now()
        self.assertEqual(item["data"]["slot"], "1")
        self.assertEqual(item["data"]["pet"], "%d:%d:%d" % (KITTEN, now, now))
        self.assertEqual((item["data"]["cash"], item["data"]["coin_cost"]), ("10", "0"))
        self.assertEqual(self.wallet()[:2], (90, 1000))
        self.assertEqual(self.house()["pet1"], item["data"]["pet"])
        # a freed slot is taken before a later one
        self.set_house(pet1="", pet2="%d:1:1" % PUPPY)
        self.assertEqual(self.add_pet()["data"]["slot"], "1")
        self.assertEqual(self.add_pet()["data"]["slot"], "3")

    def test_refusals(self):
        full = {"pet1": "%d:1:1" % KITTEN, "pet2": "%d:1:1" % KITTEN, "pet3": "%d:1:1" % KITTEN}
        cases = [
            ("no such house", {}, lambda: self.add_pet(dataid=77), pt.CODE_NO_HOUSE),
            ("a pasture animal", {}, lambda: self.add_pet(item=PIG), pt.CODE_NOT_ACCEPTED),
            ("no animal", {}, lambda: self.add_pet(item=99999), pt.CODE_NOT_ACCEPTED),
            ("full", {"house": full}, lambda: self.add_pet(), pt.CODE_HOUSE_FULL),
            ("locked", {"level": "5"}, lambda: self.add_pet(), pt.CODE_PET_LOCKED),
            ("cash", {"points": "9"}, lambda: self.add_pet(), pt.CODE_PET_CASH),
        ]
        for name, setup, call, code in cases:
            with self.subTest(name):
                self.edit(login={"level": setup.get("level", "12"),
                                 "points": setup.get("points", "100")})
                self.set_house(**dict({"pet1": "", "pet2": "", "pet3": ""}, **setup.get("house", {})))
                before = self.wallet()
                self.refused(call(), code)
                self.assertEqual(self.wallet(), before)

    def test_a_replayed_purchase_is_paid_once(self):
        body = [("building/PetAdd", [("itemtype", "pethouse"), ("dataid", HOUSE),
                                     ("itemid", KITTEN)])]
        first = self.call(body, gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]),
                          now=self.now + 5)
        again = self.call(body, gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]),
                          now=self.now + 5)
        self.assertEqual(first["response"], again["response"])
        self.assertEqual(self.wallet()[0], 90)
        self.assertEqual(self.house().get("pet2", ""), "")


class BowlTest(PetCase):
    def setUp(self):
        super().setUp()
        self.set_house(pet1="%d:1:1" % KITTEN, pet2="%d:1:1" % PUPPY)

    def test_feed_from_the_package_fills_one_bowl_per_pet(self):
        self.set_feed(3)
        item = self.fill()
        self.assertEqual(item["status"], 1, item)
        self.assertEqual((item["data"]["state"], item["data"]["cost"]), ("1", "0"))
        self.assertEqual((self.feed_count(), self.house()["state"]), (2, "1"))
        self.assertEqual(self.fill()["data"]["state"], "2")
        # two pets, two filled bowls: a third is refused and keeps the feed
        self.refused(self.fill(), pt.CODE_BOWLS_FULL)
        self.assertEqual(self.feed_count(), 1)

    def test_feed_bought_with_cash_costs_the_feed_price(self):
        price = farm_rules.load().row(FEED, "Item").int("cash_cost")
        self.set_feed(0)
        self.refused(self.fill(), pt.CODE_NO_FEED)
        item = self.fill(use_cash=1)
        self.assertEqual(item["data"]["cost"], str(price))
        self.assertEqual(self.wallet()[0], 100 - price)
        self.edit(login={"points": str(price - 1)})
        self.refused(self.fill(use_cash=1), pt.CODE_FEED_CASH)
        self.assertEqual(self.house()["state"], "1")


class FeedAndHarvestTest(PetCase):
    def setUp(self):
        super().setUp()
        now = self.server_now()
        self.grow = farm_rules.load().row(KITTEN, "Animal").int("grow_second")
        self.set_house(pet1="%d:%d:%d" % (KITTEN, now, now), state=1)

    def test_a_hungry_pet_eats_from_a_filled_bowl_and_gives_its_product_once(self):
        # not hungry before its production time has passed
        item = self.feed((HOUSE, 1, HOUSE))
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(item["data"]["fed"], [])
        self.assertEqual(len(item["data"]["refused"]), 1)
        self.refused(self.harvest((HOUSE, 1)), pt.CODE_NOT_READY)
        self.advance(self.grow)
        item = self.feed((HOUSE, 1, HOUSE))
        eat = self.server_now()
        self.assertEqual([f["pet_index"] for f in item["data"]["fed"]], ["1"])
        self.assertEqual(self.house()["state"], "0")
        self.assertTrue(self.house()["pet1"].startswith("%d:%d:" % (KITTEN, eat)))
        # fed already: not again
        self.assertEqual(self.feed((HOUSE, 1, HOUSE))["data"]["fed"], [])

        points, coin, exp = self.wallet()
        item = self.harvest((HOUSE, 1))
        self.assertEqual(item["status"], 1, item)
        now = self.server_now()
        data = item["data"]["data"]
        self.assertEqual(list(data["rand_reward"].values()),
                         [{"item_id": str(pt.COIN_ID), "num": "20"}])
        self.assertEqual(list(data["harvest_result"].values()),
                         [{"dataid": str(HOUSE), "pet_index": "1",
                           "pet_status": "%d:%d:%d" % (KITTEN, eat, now)}])
        self.assertEqual(self.wallet(), (points, coin + 20, exp + 3))
        self.refused(self.harvest((HOUSE, 1)), pt.CODE_NOT_READY)

    def test_an_empty_bowl_feeds_nobody(self):
        self.set_house(state=0)
        self.advance(self.grow)
        item = self.feed((HOUSE, 1, HOUSE))
        self.assertEqual(item["data"]["fed"], [])
        self.assertEqual(self.house()["pet1"].split(":")[1], self.house()["pet1"].split(":")[2])

    def test_a_pet_eats_at_another_house_of_its_kind_but_not_elsewhere(self):
        self.set_houses(self.house(), {"dataid": str(OTHER_HOUSE), "itemid": str(HOUSE_ID),
                                       "iso_x": "40", "iso_y": "80", "state": "1"})
        self.set_house(state=0)
        self.advance(self.grow)
        item = self.feed((HOUSE, 1, OTHER_HOUSE))
        self.assertEqual(len(item["data"]["fed"]), 1)
        self.assertEqual(self.house(OTHER_HOUSE)["state"], "0")
        # a target that is no pet house refuses the whole command
        self.refused(self.feed((HOUSE, 1, 4)), pt.CODE_BAD_ENTRY)
        self.refused(self.feed((HOUSE, 2, HOUSE)), pt.CODE_NO_PET)
        self.refused(self.harvest((77, 1)), pt.CODE_NO_PET)
        self.refused(self.harvest(), pt.CODE_BAD_ENTRY)


if __name__ == "__main__":
    unittest.main()
