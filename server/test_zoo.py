"""The zoo against a real server: the animal house coming to a farm, buying
animals into it, petting, feeding, collecting, speeding up, selling,
bathing, the mate house, mating (the server draws the young) and the
young's collection, and the house's storage levels. Every figure comes from
the configuration the game reads."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from farmsrv import rules as rules_mod  # noqa: E402
from farmsrv.commands import placement, zoo  # noqa: E402
from farmsrv.farm import next_dataid  # noqa: E402
from farmsrv.protocol import CODE_BAD_PARAMS, JsonObject  # noqa: E402
from test_crops import CropCase  # noqa: E402

RULES = rules_mod.load()
PIG = 10020        # grade 1 pig, sold from level 13
PIG2 = 10024       # grade 2 pig: its twin is offered
PIG3 = 10028       # grade 3 pig, never sold
RABBIT = 10021
COW = 10001        # a pasture animal
FENCE_DECO = 290001  # a 1x1 decoration of level 1
FOOD = int(RULES.row(PIG, "Animal").get("input_id"))
GROW = RULES.row(PIG, "Animal").int("grow_second")
CARE = RULES.row(PIG, "Animal").int("care_value")


def row(item):
    return RULES.row(item, "Animal")


class ZooCase(CropCase):
    """A farm at level 20 with its animal house (loaded once), coins, cash
    and visit energy."""

    def setUp(self):
        super().setUp()
        self.edit(login={"level": "20", "coin": "50000", "points": "100",
                         "visit_energy": "10", "material_max": "200"})
        self.load()

    def load(self):
        item = self.run_cmd("LoadGame", [])
        self.assertEqual(item["status"], 1, item)
        return item["data"]

    def clock(self):
        return self.server.clock.now()

    def house(self, gameuid=None):
        _, loadgame = self.stored(gameuid)
        return loadgame["zoos"][0]

    def animals(self):
        return zoo.read_animals(self.house())

    def put(self, animals, **house_values):
        house = dict(self.house(), **house_values)
        house["feed_info"] = ",".join(":".join(str(v) for v in a) for a in animals)
        self.edit(loadgame={"zoos": [house]})

    def grown(self, item=PIG, caress=None, mate=0, state=0, character=2):
        """A grown, hungry animal petted fully (or `caress` times)."""
        long_ago = self.clock() - 2 * GROW
        return [item, long_ago, long_ago, CARE if caress is None else caress, mate, character,
                state]

    def dataid(self):
        return int(self.house()["dataid"])

    def buy(self, item=PIG, character=3, dataid=None):
        return self.run_cmd("building/PastureAdd", [
            ("itemtype", "zoo"), ("dataid", dataid or self.dataid()), ("itemid", item),
            ("character", character)])

    def act(self, action, index=0, item=PIG, extra=()):
        return self.run_cmd("ZooCmd", [("itemindex", index), ("itemtype", "zoo"),
                                       ("itemid", item), ("dataid", self.dataid()),
                                       ("action", action)] + list(extra))

    def produce(self, index=0, item=PIG, cash=0):
        return self.run_cmd("ZooCmd", [("dataid", self.dataid()), ("itemindex", index),
                                       ("itemid", item), ("use_cash", cash),
                                       ("action", "doProduce")])

    def collect(self, index=0, item=PIG):
        return self.run_cmd("building/PastureHarvest", [
            ("itemindex", index), ("itemtype", "zoo"), ("itemid", item),
            ("dataid", self.dataid())])

    def speed_up(self, price, index=0, item=PIG):
        return self.run_cmd("building/PastureSpeedUp", [
            ("itemindex", index), ("itemtype", "zoo"), ("itemid", item),
            ("dataid", self.dataid()), ("speed_cash", price), ("cashCost", price)])

    def login_values(self):
        login, _ = self.stored()
        return {k: int(login.get(k, 0)) for k in ("coin", "points", "exp", "visit_energy")}

    def refused(self, item, code):
        self.assertEqual((item["status"], item.get("errorCode")), (0, code), item)


class HouseTest(ZooCase):
    def test_the_house_comes_at_its_level_once_and_takes_a_data_id(self):
        house_row = RULES.row(zoo.HOUSE, "Building")
        house = self.house()
        self.assertEqual((house["itemid"], house["iso_x"], house["iso_y"], house["level"]),
                         (str(zoo.HOUSE), "13", "81", "1"))
        # One above the seed farm's objects; the next object takes the next.
        self.assertEqual(house["dataid"], "5")
        self.assertEqual(next_dataid(self.player()), 6)
        data = self.load()
        self.assertEqual(len(data["zoos"]), 1)
        self.assertEqual(data["zoos"][0]["children"], "")
        self.assertEqual(data["zooUpdate"], {str(r.int("level")): r.get("materials")
                                             for r in RULES.rows("ZooLevel")})
        # A farm below the house's level has none.
        other, _ = self.login(uid="dev:player2")
        self.assertLess(int(other["level"]), house_row.int("unlock_level"))
        _, loadgame = self.stored(other["gameuid"])
        self.assertEqual(loadgame["zoos"], [])

    def test_a_bought_animal_is_charged_and_joins_the_house_hungry_later(self):
        before = self.login_values()
        item = self.buy(character=4)
        self.assertEqual(item["status"], 1, item)
        now = self.clock()
        self.assertEqual(self.login_values()["coin"], before["coin"] - row(PIG).int("coin_cost"))
        self.assertEqual(item["data"]["itemindex"], "0")
        animal = self.animals()[0]
        self.assertEqual([animal[zoo.ITEM], animal[zoo.COLLECT], animal[zoo.CARESS],
                          animal[zoo.MATE], animal[zoo.CHARACTER], animal[zoo.MATE_STATE]],
                         [PIG, 0, 0, 0, 4, 0])
        self.assertLessEqual(abs(animal[zoo.FEED] - now), 2)
        self.assertEqual(item["data"]["record"], ":".join(map(str, animal)))
        # Young and not hungry until its first wait is over.
        self.edit(loadgame={"package": {"item": [{"id": str(FOOD), "count": "1"}]}})
        self.refused(self.produce(), zoo.CODE_NOT_HUNGRY)
        self.advance(GROW + 2)
        self.assertEqual(self.produce()["status"], 1)

    def test_purchase_refusals_change_nothing(self):
        self.put([self.grown()] * 8)
        before = self.login_values()
        cases = [
            ("a pasture animal", dict(item=COW), zoo.CODE_WRONG_KIND),
            ("never sold", dict(item=PIG3), zoo.CODE_LOCKED),
            ("no such house", dict(dataid=99), zoo.CODE_NO_HOUSE),
            ("no temperament", dict(character=0), 9002),
            ("temperament out of range", dict(character=6), 9002),
        ]
        for name, kw, code in cases:
            with self.subTest(name):
                self.refused(self.buy(**kw), code)
        self.edit(login={"level": "12"})
        self.refused(self.buy(), zoo.CODE_LOCKED)
        self.edit(login={"level": "20", "coin": str(row(PIG).int("coin_cost") - 1)})
        self.refused(self.buy(), zoo.CODE_NO_COINS)
        self.edit(login={"coin": "50000"})
        self.assertEqual(self.buy()["status"], 1)
        # Level 1 holds 9 animals.
        self.refused(self.buy(), zoo.CODE_FULL)
        self.assertEqual(len(self.animals()), 9)
        self.assertEqual(self.login_values()["coin"],
                         before["coin"] + 50000 - 50000 - row(PIG).int("coin_cost"))


class ZoneLayoutTest(ZooCase):
    """The animal zone's fixed pieces and the animal house below the village:
    apart from each other and from everything else a fresh farm holds (only
    the laps toy floats inside its pool), and never a place for the
    player's objects."""

    TOY, POOL = 200035, 200033

    def zone(self):
        """(x, y, w, h, what) of every zone piece and the animal house."""
        pieces = []
        for item in placement.ANIMAL_ZONE:
            row = RULES.row(item, "Building")
            x, y = placement.iso_pos(row)
            w, h = placement.footprint(item, "0", RULES)
            pieces.append((x, y, w, h, item))
        w, h = placement.footprint(zoo.HOUSE, "0", RULES)
        house = self.house()
        pieces.append((int(house["iso_x"]), int(house["iso_y"]), w, h, zoo.HOUSE))
        return pieces

    @staticmethod
    def meet(a, b):
        return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]

    def test_the_zone_overlaps_nothing_but_the_toy_in_its_pool(self):
        player = {"login": self.stored()[0], "loadgame": self.stored()[1]}
        zone = self.zone()
        def in_zone(what):
            if isinstance(what, dict):
                return str(what.get("itemid")) == str(zoo.HOUSE)
            return what.startswith("fixed ") and int(what.split()[1]) in placement.ANIMAL_ZONE
        others = [o for o in placement.occupancy(player, RULES) if not in_zone(o[4])]
        self.assertTrue(others)
        for piece in zone:
            for other in others:
                with self.subTest(piece=piece[4], other=str(other[4])[:40]):
                    self.assertFalse(self.meet(piece, other))
            for other in zone:
                if other is piece or {piece[4], other[4]} == {self.TOY, self.POOL}:
                    continue
                with self.subTest(piece=piece[4], other=other[4]):
                    self.assertFalse(self.meet(piece, other))
        pool = next(p for p in zone if p[4] == self.POOL)
        toy = next(p for p in zone if p[4] == self.TOY)
        self.assertEqual(toy[:2], pool[:2])  # the toy starts on the pool's corner
        self.assertTrue(self.meet(toy, pool))

    def test_players_cannot_place_anything_on_the_zone(self):
        before = self.stored()
        for x, y, w, h, item in self.zone():
            for cx, cy in ((x, y), (x + w - 1, y + h - 1), (x + w // 2, y + h // 2)):
                for obj in (FENCE_DECO, placement.DEEP_ITEM):
                    with self.subTest(piece=item, cell=(cx, cy), obj=obj):
                        reply = self.run_cmd("building/Buy", [
                            ("itemid", obj), ("s_coin", 0), ("itemtype", "decoration"),
                            ("iso_x", cx), ("iso_y", cy), ("buytype", 0), ("dataid", -1)])
                        self.assertEqual(reply["status"], 0, reply)
                        self.assertIn(reply.get("errorCode"),
                                      (placement.CODE_OVERLAP, placement.CODE_BAD_PLACE))
        self.assertEqual(self.stored(), before)
        # A fence beside the zone is taken: the refusals above are the zone's.
        reply = self.run_cmd("building/Buy", [
            ("itemid", placement.DEEP_ITEM), ("s_coin", 0), ("itemtype", "decoration"),
            ("iso_x", 9), ("iso_y", 100), ("buytype", 0), ("dataid", -1)])
        self.assertEqual(reply["status"], 1, reply)


class CareTest(ZooCase):
    def test_petting_costs_energy_up_to_the_care_value(self):
        self.put([self.grown(caress=CARE - 1)])
        item = self.act("doCaress")
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.login_values()["visit_energy"], 10 - zoo.CARESS_ENERGY)
        # The reply names what the petting cost: the screen takes it over its own.
        self.assertEqual(item["data"]["s_energy"], str(zoo.CARESS_ENERGY))
        self.assertEqual(self.animals()[0][zoo.CARESS], CARE)
        self.refused(self.act("doCaress"), zoo.CODE_CARESSED)
        self.put([self.grown(caress=0)])
        self.edit(login={"visit_energy": str(zoo.CARESS_ENERGY - 1)})
        self.refused(self.act("doCaress"), zoo.CODE_NO_ENERGY)
        # Index and kind must agree.
        self.edit(login={"visit_energy": "10"})
        self.refused(self.act("doCaress", item=RABBIT), zoo.CODE_NO_ANIMAL)
        self.refused(self.act("doCaress", index=1), zoo.CODE_NO_ANIMAL)
        self.assertEqual(self.animals()[0][zoo.CARESS], 0)

    def test_a_replayed_petting_counts_once(self):
        self.put([self.grown(caress=0)])
        commands = [("ZooCmd", [("itemindex", 0), ("itemtype", "zoo"), ("itemid", PIG),
                                ("dataid", self.dataid()), ("action", "doCaress")])]
        for _ in range(2):
            reply = self.call(commands, gameuid=self.me["gameuid"],
                              authcode=int(self.me["authcode"]), now=self.now + 5)
            self.assertEqual(reply["response"][0]["status"], 1)
        self.assertEqual(self.animals()[0][zoo.CARESS], 1)

    def test_feeding_collecting_and_the_next_wait(self):
        self.edit(loadgame={"package": {"item": [{"id": str(FOOD), "count": "2"}]}})
        young = [PIG, self.clock() - GROW - 5, 0, 0, 0, 1, 0]
        self.put([young])
        before = self.login_values()
        self.refused(self.collect(), zoo.CODE_NOT_READY)
        item = self.produce()
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.count(FOOD), 1)
        self.assertEqual(item["data"]["s_points"], "0")
        fed = self.animals()[0]
        # The first meal makes it grown; its product is ready at once.
        self.assertTrue(zoo.grown(fed) and zoo.has_product(fed))
        self.refused(self.produce(), zoo.CODE_NOT_HUNGRY)
        product = zoo._product(row(PIG))
        had = self.count(product)
        item = self.collect()
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.count(product), had + 1)
        after = self.login_values()
        self.assertEqual(after["exp"], before["exp"] + row(PIG).int("output_exp"))
        self.assertEqual(after["coin"], before["coin"] + row(PIG).int("output_coin"))
        self.refused(self.collect(), zoo.CODE_NOT_READY)
        # A new wait of "grow_second" starts at the harvest.
        self.refused(self.produce(), zoo.CODE_NOT_HUNGRY)
        self.advance(GROW + 2)
        self.assertEqual(self.produce()["status"], 1)
        self.assertEqual(self.count(FOOD), 0)

    def test_feeding_with_cash_and_without_food(self):
        self.edit(loadgame={"package": {"item": []}})
        self.put([self.grown()])
        self.refused(self.produce(), zoo.CODE_NO_FOOD)
        price = RULES.row(FOOD, "Item").int("cash_cost")
        self.edit(login={"points": str(price - 1)})
        self.refused(self.produce(cash=1), zoo.CODE_NO_CASH)
        self.edit(login={"points": str(price)})
        item = self.produce(cash=1)
        self.assertEqual(item["status"], 1)
        self.assertEqual(self.login_values()["points"], 0)
        self.assertEqual(item["data"]["s_points"], str(price))

    def test_a_product_is_ready_once_the_wait_since_the_last_harvest_is_over(self):
        now = self.clock()
        self.put([[PIG, now - 10, now - GROW + 100, CARE, 0, 1, 0]])
        self.refused(self.collect(), zoo.CODE_NOT_READY)
        self.advance(101)
        self.assertEqual(self.collect()["status"], 1)

    def test_a_full_storage_keeps_the_product(self):
        long_ago = self.clock() - 2 * GROW
        self.put([[PIG, long_ago + 10, long_ago, CARE, 0, 1, 0]])
        self.edit(login={"material_max": "0"})
        self.refused(self.collect(), zoo.CODE_STORAGE_FULL)
        self.assertTrue(zoo.has_product(self.animals()[0]))

    def test_speeding_up_the_wait_at_the_clock_price(self):
        now = self.clock()
        self.put([[PIG, now - 100, now - 100, CARE, 0, 1, 0]])
        animal = self.animals()[0]
        price = zoo.speed_price(animal, row(PIG), self.clock())
        self.assertGreater(price, 0)
        self.refused(self.speed_up(price - 1), zoo.CODE_PRICE)
        self.edit(login={"points": str(price - 1)})
        self.refused(self.speed_up(price + 5), zoo.CODE_NO_CASH)
        self.edit(login={"points": "100"})
        item = self.speed_up(price + 5)
        self.assertEqual(item["status"], 1, item)
        charged = int(item["data"]["speed_cash"])
        self.assertIn(charged, (price, price - 1))   # the price falls with the clock
        self.assertEqual(self.login_values()["points"], 100 - charged)
        self.assertEqual(zoo.waiting(self.animals()[0], row(PIG), self.clock()), 0)
        self.edit(loadgame={"package": {"item": [{"id": str(FOOD), "count": "1"}]}})
        self.assertEqual(self.produce()["status"], 1)

    def test_speed_up_price_table(self):
        r = row(PIG)
        cases = [(0, 0), (9, 0), (10, -(-r.int("speed_cash") * 10 // GROW)),
                 (GROW, r.int("speed_cash")), (GROW // 2, -(-r.int("speed_cash") // 2))]
        for left, price in cases:
            with self.subTest(left=left):
                animal = [PIG, 0, 100000 - GROW + left, CARE, 0, 1, 0]
                self.assertEqual(zoo.speed_price(animal, r, 100000), price)

    def test_selling_pays_and_shifts_the_indexes(self):
        self.put([self.grown(PIG), self.grown(RABBIT), self.grown(PIG2, state=1)])
        before = self.login_values()
        self.refused(self.act("doSale", index=2, item=PIG2), zoo.CODE_BUSY)
        item = self.act("doSale", index=0)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.login_values()["coin"], before["coin"] + row(PIG).int("sell_cost"))
        self.assertEqual([a[zoo.ITEM] for a in self.animals()], [RABBIT, PIG2])
        self.assertEqual(self.act("doSale", index=0, item=RABBIT)["status"], 1)

    def test_bathing_cleans_a_dirty_animal_only(self):
        self.put([self.grown(mate=CARE), self.grown(mate=CARE - 1)])
        self.assertEqual(self.act("takeBathe")["status"], 1)
        self.assertEqual(self.animals()[0][zoo.MATE], 0)
        self.refused(self.act("takeBathe", index=1), zoo.CODE_CLEAN)

    def test_the_mate_house_takes_one_ready_animal(self):
        self.put([self.grown(PIG), self.grown(PIG2), self.grown(RABBIT, caress=0),
                  [PIG, self.clock(), 0, CARE, 0, 1, 0]])
        self.refused(self.act("moveOut"), zoo.CODE_NOT_IN_MATE_HOUSE)
        self.refused(self.act("moveIn", index=2, item=RABBIT), zoo.CODE_CANNOT_MATE)
        self.refused(self.act("moveIn", index=3), zoo.CODE_CANNOT_MATE)   # still young
        self.assertEqual(self.act("moveIn")["status"], 1)
        self.refused(self.act("moveIn"), zoo.CODE_BUSY)
        self.refused(self.act("moveIn", index=1, item=PIG2), zoo.CODE_BUSY)
        self.assertEqual(self.act("moveOut")["status"], 1)
        self.assertEqual(self.act("moveIn", index=1, item=PIG2)["status"], 1)
        self.assertEqual([a[zoo.MATE_STATE] for a in self.animals()], [0, 1, 0, 0])


class MateCase(ZooCase):
    def mate(self, first=0, second=1, items=(PIG, PIG2), twin=0, add_rate="", points=0,
             bath=0, friend=None):
        house = self.dataid()
        one = [("dataid", house), ("itemindex", first), ("itemid", items[0])]
        if friend is None:
            two = [("dataid", house), ("itemindex", second), ("itemid", items[1])]
        else:
            two = [("dataid", friend["house"]), ("itemindex", second), ("itemid", items[1]),
                   ("fgameuid", friend["gameuid"])]
        return self.run_cmd("ZooCmd", [
            ("animal1", JsonObject(one)), ("animal2", JsonObject(two)), ("action", "doMate"), ("takeBathe", bath),
            ("useCash", 0), ("addRate", add_rate), ("getTwin", twin), ("s_points", points),
            ("dataid", house), ("fgameuid", friend["gameuid"] if friend else 0)])

    def born(self, twin=0):
        return self.run_cmd("ZooCmd", [("action", "doBorn"), ("getTwin", twin),
                                       ("dataid", self.dataid())])


class MateTest(MateCase):
    def test_a_mating_of_two_own_animals(self):
        self.put([self.grown(PIG, state=1), self.grown(PIG2)])
        before = self.login_values()
        item = self.mate()
        self.assertEqual(item["status"], 1, item)
        first, second = self.animals()
        self.assertEqual([first[zoo.CARESS], first[zoo.MATE], first[zoo.MATE_STATE]], [0, 1, 2])
        self.assertEqual([second[zoo.CARESS], second[zoo.MATE], second[zoo.MATE_STATE]],
                         [0, 0, 3])
        house = self.house()
        young = [int(v) for v in house["children"].split(":")]
        self.assertEqual(item["data"]["children"], house["children"])
        kinds = {k for k, _ in zoo.offspring(zoo.rate_row(RULES, PIG, PIG2))} | {PIG, PIG2}
        self.assertEqual(len(young), 2)
        self.assertTrue(set(young) <= kinds, young)
        self.assertEqual((house["get_twin"], house["friend"]), ("0", ""))
        self.assertEqual(self.login_values()["points"], before["points"])
        self.refused(self.mate(), zoo.CODE_NEWBORN_WAITING)

    def test_mating_refusals_change_nothing(self):
        ready = [self.grown(PIG), self.grown(PIG2), self.grown(RABBIT),
                 self.grown(PIG, caress=0), self.grown(PIG, mate=CARE),
                 [PIG, self.clock(), 0, CARE, 0, 1, 0], self.grown(PIG, state=3)]
        self.put(ready)
        cases = [
            ("another breed", dict(second=2, items=(PIG, RABBIT)), zoo.CODE_CANNOT_MATE),
            ("not petted fully", dict(second=3, items=(PIG, PIG)), zoo.CODE_CANNOT_MATE),
            ("young", dict(second=5, items=(PIG, PIG)), zoo.CODE_CANNOT_MATE),
            ("dirty", dict(second=4, items=(PIG, PIG)), zoo.CODE_DIRTY),
            ("itself", dict(second=0, items=(PIG, PIG)), zoo.CODE_NO_ANIMAL),
            ("partner mating", dict(second=6, items=(PIG, PIG)), zoo.CODE_BUSY),
            ("kind of the index", dict(items=(PIG, PIG)), zoo.CODE_NO_ANIMAL),
            ("no such friend", dict(friend={"house": 5, "gameuid": 987654}), zoo.CODE_NO_FRIEND),
            ("twins not paid", dict(twin=2), zoo.CODE_PRICE),
            ("no offspring of the pair", dict(add_rate="%d:1" % RABBIT), zoo.CODE_BAD_RATE),
            ("no rate items", dict(add_rate="%d:1" % PIG), zoo.CODE_NO_RATE_ITEMS),
        ]
        for name, kw, code in cases:
            with self.subTest(name):
                self.refused(self.mate(**kw), code)
        self.assertEqual(self.animals(), zoo.read_animals(dict(feed_info=",".join(
            ":".join(map(str, a)) for a in ready))))
        self.assertEqual(self.house()["children"], "")

    def test_raised_chances_use_rate_items_and_twins_cost_the_rate_price(self):
        self.put([self.grown(PIG), self.grown(PIG2)])
        rate = zoo.rate_row(RULES, PIG, PIG2)
        slots = zoo.offspring(rate)
        raise_kind, base = slots[-1]
        self.edit(loadgame={"package": {"item": [{"id": str(zoo.RATE_ITEM), "count": "3"}]}},
                  login={"points": "100"})
        too_far = "%d:%d" % (raise_kind, zoo.RATE_TOP - base + 1)
        self.refused(self.mate(add_rate=too_far), zoo.CODE_BAD_RATE)
        twin_price = rate.int("speed_cash")
        self.refused(self.mate(twin=2, points=twin_price - 1, add_rate="%d:2" % raise_kind),
                     zoo.CODE_PRICE)
        item = self.mate(twin=2, points=twin_price + 3, add_rate="%d:2" % raise_kind)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.count(zoo.RATE_ITEM), 1)
        self.assertEqual(self.login_values()["points"], 100 - twin_price)
        self.assertEqual(self.house()["get_twin"], "2")

    def test_twins_are_free_while_the_newbie_guide_runs(self):
        self.put([self.grown(PIG), self.grown(PIG2)])
        self.edit(loadgame={"useGuide1": "1"}, login={"points": "0"})
        item = self.mate(twin=2, points=0)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.house()["get_twin"], "2")

    def test_the_young_are_drawn_from_the_steps(self):
        class Rolls:
            def __init__(self, rolls):
                self.rolls = list(rolls)

            def randrange(self, n):
                return self.rolls.pop(0) % n

        slots = [(1, 3), (2, 3), (3, 2), (4, 1)]
        raised = {3: 2}
        expected = [1] * 3 + [2] * 3 + [3] * 4 + [4]
        for roll, kind in enumerate(expected):
            with self.subTest(roll=roll):
                self.assertEqual(zoo.draw_young(Rolls([roll]), slots, raised, [7, 8]), kind)
        # Past every offspring's steps: a parent's kind.
        self.assertEqual(zoo.draw_young(Rolls([11, 1]), slots, raised, [7, 8]), 8)
        self.assertEqual(zoo.draw_young(Rolls([0, 0]), [], {}, [7, 8]), 7)

    def test_collecting_one_young(self):
        self.put([self.grown(PIG, state=2), self.grown(PIG2, state=3)],
                 children="%d:%d" % (PIG2, PIG), get_twin="0")
        before = self.login_values()
        self.refused(self.born(twin=2), zoo.CODE_NO_TWIN)   # a grade 1 second young
        item = self.born()
        self.assertEqual(item["status"], 1, item)
        animals = self.animals()
        self.assertEqual([a[zoo.ITEM] for a in animals], [PIG, PIG2, PIG2])
        self.assertEqual([a[zoo.MATE_STATE] for a in animals], [0, 0, 0])
        self.assertIn(animals[2][zoo.CHARACTER], range(1, 6))
        self.assertEqual(animals[2][zoo.COLLECT], 0)
        self.assertEqual((self.house()["children"], self.house()["get_twin"]), ("", "0"))
        self.assertEqual(self.login_values()["points"], before["points"])
        self.refused(self.born(), zoo.CODE_NO_NEWBORN)

    def test_buying_the_twin_at_collection(self):
        self.put([self.grown(PIG), self.grown(PIG2)], children="%d:%d" % (PIG, PIG2),
                 get_twin="0")
        price = row(PIG2).int("cash_out")
        self.edit(login={"points": str(price - 1)})
        self.refused(self.born(twin=2), zoo.CODE_NO_CASH)
        self.edit(login={"points": str(price)})
        item = self.born(twin=2)
        self.assertEqual(item["status"], 1, item)
        young = self.animals()[2:]
        self.assertEqual([a[zoo.ITEM] for a in young], [PIG, PIG2])
        self.assertEqual(young[0][zoo.CHARACTER], young[1][zoo.CHARACTER])
        self.assertEqual(self.login_values()["points"], 0)

    def test_twins_paid_at_mating_come_free_and_a_full_house_waits(self):
        self.put([self.grown(PIG)] * 9, children="%d:%d" % (PIG, PIG), get_twin="2")
        self.refused(self.born(), zoo.CODE_FULL)
        self.assertEqual(self.house()["children"], "%d:%d" % (PIG, PIG))
        self.put([self.grown(PIG)] * 8)
        self.edit(login={"points": "0"})
        self.assertEqual(self.born()["status"], 1)
        self.assertEqual(len(self.animals()), 10)


class FriendFarmCase(MateCase):
    """Another farm whose house holds a dirty animal waiting in its mate
    house."""

    def setUp(self):
        super().setUp()
        self.friend, _ = self.login(uid="dev:friend")
        store = self.server.store
        with store.lock:
            other = store.player_by_gameuid(int(self.friend["gameuid"]))
            other["login"]["level"] = "20"
            zoo.ensure_house(other, RULES)
            house = other["loadgame"]["zoos"][0]
            zoo.write_animals(house, [self.grown(PIG2, mate=CARE, state=1)])
            store.save_player(other)
        self.their = {"house": int(house["dataid"]), "gameuid": int(self.friend["gameuid"])}


class FriendMateTest(FriendFarmCase):

    def test_a_friends_dirty_animal_needs_the_paid_bath(self):
        self.put([self.grown(PIG)])
        self.edit(login={"points": "20"})
        self.refused(self.mate(second=0, friend=self.their), zoo.CODE_DIRTY)
        self.refused(self.mate(second=0, friend=self.their, bath=1, points=4), zoo.CODE_PRICE)
        item = self.mate(second=0, friend=self.their, bath=1, points=zoo.BATH_CASH)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.login_values()["points"], 20 - zoo.BATH_CASH)
        mine = self.animals()[0]
        self.assertEqual([mine[zoo.CARESS], mine[zoo.MATE], mine[zoo.MATE_STATE]], [0, 1, 2])
        self.assertEqual(self.house()["friend"], "%s:%d" % (self.friend["gameuid"], PIG2))
        # The friend's animal stays as it was.
        theirs = zoo.read_animals(self.house(self.friend["gameuid"]))[0]
        self.assertEqual(theirs, self.grown(PIG2, mate=CARE, state=1)[:1] + theirs[1:])
        self.assertEqual(theirs[zoo.MATE_STATE], 1)
        self.assertEqual(theirs[zoo.MATE], CARE)

    def test_the_friends_animal_must_exist_and_be_of_the_breed(self):
        self.put([self.grown(PIG), self.grown(RABBIT)])
        self.refused(self.mate(second=1, friend=self.their), zoo.CODE_NO_ANIMAL)
        self.refused(self.mate(first=1, second=0, items=(RABBIT, PIG2), friend=self.their,
                               bath=1, points=5), zoo.CODE_CANNOT_MATE)
        mine = dict(self.their, gameuid=self.gameuid)
        self.refused(self.mate(second=0, friend=mine), zoo.CODE_NO_FRIEND)


class LevelTest(ZooCase):
    def test_a_level_up_takes_materials_and_cash_for_the_missing(self):
        materials = zoo.level_materials(RULES, 1)
        have = {materials[0]: 5, materials[1]: 1}
        self.edit(loadgame={"package": {"item": [{"id": str(k), "count": str(v)}
                                                 for k, v in have.items()]}},
                  login={"points": "50"})
        price = RULES.row(materials[1], "Item").int("cash_cost")   # one of the second missing
        levelup = lambda points: self.run_cmd("ZooCmd", [  # noqa: E731
            ("action", "levelUp"), ("dataid", self.dataid()), ("points", points)])
        self.refused(levelup(price - 1), zoo.CODE_PRICE)
        item = levelup(price)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.house()["level"], "2")
        self.assertEqual((self.count(materials[0]), self.count(materials[1])), (3, 0))
        self.assertEqual(self.login_values()["points"], 50 - price)
        # The house now holds 12.
        self.put([self.grown()] * 11)
        self.assertEqual(self.buy()["status"], 1)
        self.refused(self.buy(), zoo.CODE_FULL)

    def test_the_top_level_has_no_next(self):
        top = 1 + max(r.int("level") for r in RULES.rows("ZooLevel"))
        self.put([], level=str(top))
        self.refused(self.run_cmd("ZooCmd", [("action", "levelUp"), ("dataid", self.dataid()),
                                             ("points", 999)]), zoo.CODE_TOP_LEVEL)

    def test_an_unknown_action_is_a_parameter_failure(self):
        item = self.run_cmd("ZooCmd", [("action", "doDance"), ("dataid", self.dataid())])
        self.refused(item, 9002)


if __name__ == "__main__":
    unittest.main()


class FriendsMateInfoTest(FriendFarmCase):
    def ask(self, fuids):
        return self.run_cmd("ZooCmd", [("fuids", fuids), ("action", "getFriendsMateInfo")])

    def test_other_farms_animals_that_may_mate_are_listed(self):
        store = self.server.store
        with store.lock:
            other = store.player_by_gameuid(self.their["gameuid"])
            house = other["loadgame"]["zoos"][0]
            # Ready and waiting; young; petted too little; mating already.
            zoo.write_animals(house, [self.grown(PIG2, mate=CARE, state=1),
                                      [PIG, self.clock(), 0, 0, 0, 2, 0],
                                      self.grown(PIG, caress=1),
                                      self.grown(PIG, state=2)])
            store.save_player(other)
        self.put([self.grown(PIG)])
        before = self.stored()
        item = self.ask([self.their["gameuid"], self.gameuid, 999999, self.their["gameuid"]])
        self.assertEqual(item["status"], 1, item)
        listed = item["data"]["mateInfoAry"]
        self.assertEqual(list(listed), ["0"])
        self.assertEqual(listed["0"], {
            "feed_info": zoo.record(self.grown(PIG2, mate=CARE, state=1)),
            "itemindex": "0", "gameuid": str(self.their["gameuid"]),
            "dataid": str(self.their["house"])})
        self.assertEqual(self.stored(), before)

    def test_at_most_twenty_farms_are_asked_about(self):
        item = self.ask(list(range(1, 22)))
        self.assertEqual((item["status"], item.get("errorCode")), (0, CODE_BAD_PARAMS), item)
        self.assertEqual(self.ask([])["data"], {"mateInfoAry": {}})
