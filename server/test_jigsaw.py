"""The jigsaw against a real server: the load-game record and its refreshes,
a page's start, steps (the square and the reward drawn here, play times,
the paid step, the free tutorial steps), the purchases of one square (cash
or culture points) and of all, the replay and the final animal into the
animal house (refused before anything changes when the house is full).
Figures come from the configuration the game reads."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from farmsrv import rules as rules_mod  # noqa: E402
from farmsrv.commands import jigsaw, zoo  # noqa: E402
from test_zoo import ZooCase  # noqa: E402

RULES = rules_mod.load()
PAGES = [r.int("animal") for r in jigsaw.pages(RULES)]
TUTORIAL = jigsaw.TUTORIAL_ANIMAL
# The first page whose steps are never free.
FIRST = next(a for a in PAGES if a != TUTORIAL)
SQUARES = jigsaw.squares(RULES)
TIMES = jigsaw.most_times(RULES)
REFRESH = jigsaw.refresh_seconds(RULES)


class JigsawCase(ZooCase):
    control = True

    def setUp(self):
        super().setUp()
        self.edit(login={"points": "1000", "coin": "100", "exp": "0"})

    def refused(self, item, code):
        self.assertEqual(item["status"], 0, item)
        self.assertEqual(item["errorCode"], code, item)

    def ok(self, item):
        self.assertEqual(item["status"], 1, item)
        return item["data"]

    def jig(self, action, **params):
        return self.run_cmd("JigsawPuzzle", [("action", action)] + list(params.items()))

    def state(self):
        return self.stored()[1][jigsaw.STATE]

    def page(self, animal=FIRST):
        return self.state()["pages"][str(animal)]

    def set_page(self, animal=FIRST, **values):
        data = self.state()
        page = data["pages"].setdefault(str(animal), {})
        page.update(values)
        self.edit(loadgame={jigsaw.STATE: data})

    def set_record(self, **values):
        data = self.state()
        data["record"].update(values)
        self.edit(loadgame={jigsaw.STATE: data})

    def cash(self):
        return int(self.stored()[0]["points"])

    def start_page(self, animal=FIRST):
        return self.ok(self.jig("startGame", itemid=str(animal)))


class RecordTest(JigsawCase):
    def test_the_load_answers_the_record_and_the_pages_and_hides_the_servers_own(self):
        data = self.load()
        self.assertNotIn(jigsaw.STATE, data)
        record = data["JigsawPuzzle"]["record"]
        self.assertEqual(record["havetimes"], str(TIMES))
        self.assertEqual(record["allTimes"], str(TIMES))
        self.assertEqual(record["numberExchange"], str(jigsaw.exchange(RULES)))
        self.assertGreater(int(record["nexttime"]), self.clock())
        self.assertEqual(data["JigsawPuzzle"]["canPlay"],
                         "|".join("%d|0" % a for a in PAGES))

    def test_play_times_fill_up_once_the_refresh_moment_passed(self):
        self.start_page()
        self.set_record(havetimes=1, nexttime=self.clock() + 100)
        before = self.ok(self.jig("refreshTimes"))["data"]["record"]
        self.assertEqual(before["havetimes"], "1")
        self.advance(101)
        after = self.ok(self.jig("getUserActivityData"))["data"]
        self.assertEqual(after["record"]["havetimes"], str(TIMES))
        self.assertGreater(int(after["record"]["nexttime"]), self.clock())
        self.assertIn("canPlay", after)

    def test_below_the_level_and_unknown_pages_are_refused(self):
        self.refused(self.jig("startGame", itemid="99999"), jigsaw.CODE_NO_PAGE)
        self.edit(login={"level": "9"})
        self.refused(self.jig("startGame", itemid=str(FIRST)), jigsaw.CODE_LOCKED)


class StartTest(JigsawCase):
    def test_a_new_page_starts_on_square_one_with_its_36_rows(self):
        data = self.start_page()
        self.assertEqual(sorted(data["config"], key=int), [str(n) for n in range(1, 37)])
        self.assertEqual(data["config"]["2"]["c"], SQUARES[2].get("c"))
        user = data["user"]
        self.assertEqual((user["nowstep"], user["unlockstep"], user["getaward"], user["int_a"]),
                         ("1", "1", "0", "0"))
        self.assertEqual(user["itemid"], str(FIRST))


class StepTest(JigsawCase):
    def test_the_server_draws_a_neighbour_uses_a_play_time_and_credits_the_arrival(self):
        self.start_page()
        data = self.ok(self.jig("walkTo", itemid=str(FIRST), pieceid=1, topiece=36,
                                award="100020:999"))
        target = int(data["topiece"])
        self.assertIn(target, (2, 7), "the game's own target is not trusted")
        self.assertEqual(data["user"]["nowstep"], str(target))
        self.assertEqual(data["user"]["unlockstep"], "1,%d" % target)
        self.assertEqual(data["record"]["havetimes"], str(TIMES - 1))
        # A step from a full stock starts the refresh clock.
        self.assertEqual(int(data["record"]["nexttime"]), self.clock() + REFRESH)
        self.assertEqual(data["record"]["rewardnumber"], str(SQUARES[target].int("t")))
        item, count = (int(v) for v in data["award"].split(":"))
        self.assertIn((item, count), [(i, c) for i, c, _ in
                                      jigsaw.triples(SQUARES[target].get("rp1"))])
        exp = SQUARES[target].int("exp") + (count if item == jigsaw.EXP else 0)
        self.assertEqual(data["exp"], str(exp))
        self.assertEqual(self.cash(), 1000 + (count if item == jigsaw.CASH else 0))

    def test_a_step_onto_an_unlocked_square_draws_from_the_second_list(self):
        self.start_page()
        self.set_page(unlockstep=",".join(str(n) for n in range(1, 20)), nowstep=8)
        data = self.ok(self.jig("walkTo", itemid=str(FIRST), pieceid=8))
        target = int(data["topiece"])
        self.assertIn(target, jigsaw.neighbours(8))
        item, count = (int(v) for v in data["award"].split(":"))
        self.assertIn((item, count), [(i, c) for i, c, _ in
                                      jigsaw.triples(SQUARES[target].get("rp2"))])
        self.assertEqual(len(data["user"]["unlockstep"].split(",")), 19)

    def test_without_play_times_a_step_costs_one_cash_and_without_cash_it_is_refused(self):
        self.start_page()
        self.set_record(havetimes=0, nexttime=self.clock() + 1000)
        data = self.ok(self.jig("walkTo", itemid=str(FIRST), pieceid=1, useCash=1))
        self.assertEqual(data["cost"], "1")
        self.assertEqual(data["record"]["havetimes"], "0")
        self.edit(login={"points": "0"})
        before = self.page()
        self.refused(self.jig("walkTo", itemid=str(FIRST), pieceid=int(data["topiece"]),
                              useCash=1), jigsaw.CODE_NO_CASH)
        self.assertEqual(self.page(), before)

    def test_a_step_from_another_square_or_on_a_finished_page_is_refused(self):
        self.start_page()
        self.refused(self.jig("walkTo", itemid=str(FIRST), pieceid=5), jigsaw.CODE_WRONG_SQUARE)
        self.set_page(unlockstep=",".join(str(n) for n in range(1, 37)))
        self.refused(self.jig("walkTo", itemid=str(FIRST), pieceid=1), jigsaw.CODE_FINISHED)

    def test_the_tutorial_pages_first_steps_are_free(self):
        # The free steps belong to the tutorial animal's page, while it was
        # never finished and at most three squares are unlocked.
        page = {"nowstep": 1, "unlockstep": "1,2", "getaward": 0, "int_a": 0, "passed": 0}
        tutorial = _FakeRow(jigsaw.TUTORIAL_ANIMAL)
        self.assertTrue(jigsaw._free_step(tutorial, page, 3))
        self.assertFalse(jigsaw._free_step(tutorial, page, 4))
        self.assertFalse(jigsaw._free_step(_FakeRow(FIRST), page, 2))
        self.assertFalse(jigsaw._free_step(tutorial, dict(page, passed=1), 2))

    def test_a_replayed_step_is_applied_once(self):
        self.start_page()
        self.now += 1
        body = [("JigsawPuzzle", [("action", "walkTo"), ("itemid", str(FIRST)), ("pieceid", 1)])]
        first = self.call(body, gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]),
                          now=self.now)
        again = self.call(body, gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]),
                          now=self.now)
        self.assertEqual(first["response"], again["response"])
        self.assertEqual(self.state()["record"]["havetimes"], TIMES - 1)
        self.assertEqual(len(self.page()["unlockstep"].split(",")), 2)


class _FakeRow:
    def __init__(self, animal):
        self.animal = animal

    def int(self, key, default=0):
        return self.animal if key == "animal" else default


class PurchaseTest(JigsawCase):
    def test_one_square_for_its_price_or_for_culture_points(self):
        self.start_page()
        data = self.ok(self.jig("buyPieceByMoney", itemid=str(FIRST), pieceid=20))
        self.assertEqual(data["cost"], str(SQUARES[20].int("p")))
        self.assertEqual(self.cash(), 1000 - SQUARES[20].int("p"))
        self.assertEqual(data["user"]["unlockstep"], "1,20")
        self.set_record(rewardnumber=jigsaw.exchange(RULES) + 30)
        data = self.ok(self.jig("buyPieceByMoney", itemid=str(FIRST), pieceid=21,
                                useAward=jigsaw.exchange(RULES)))
        self.assertEqual(data["cost"], "0")
        self.assertEqual(data["record"]["rewardnumber"], "30")
        self.assertEqual(self.cash(), 1000 - SQUARES[20].int("p"))

    def test_refusals_leave_the_page_and_the_cash(self):
        self.start_page()
        cases = [("unlocked square", dict(pieceid=1), jigsaw.CODE_UNLOCKED, {}),
                 ("no such square", dict(pieceid=37), jigsaw.CODE_WRONG_SQUARE, {}),
                 ("no cash", dict(pieceid=20), jigsaw.CODE_NO_CASH, {"points": "1"}),
                 ("no points", dict(pieceid=20, useAward=500), jigsaw.CODE_NO_POINTS, {})]
        for name, params, code, login in cases:
            with self.subTest(name):
                self.edit(login=dict({"points": "1000"}, **login))
                before = (self.page(), self.cash())
                self.refused(self.jig("buyPieceByMoney", itemid=str(FIRST), **params), code)
                self.assertEqual((self.page(), self.cash()), before)

    def test_buying_all_charges_the_servers_price_whatever_the_game_says(self):
        self.start_page()
        self.set_page(unlockstep="1,2,8")
        locked = [s for s in range(1, 37) if s not in (1, 2, 8)]
        price = jigsaw.buy_all_price([SQUARES[s].int("p") for s in locked])
        data = self.ok(self.jig("buyAllPieceByMoney", itemid=str(FIRST), ids="3", needpoints=1))
        self.assertEqual(data["cost"], str(price))
        self.assertEqual(self.cash(), 1000 - price)
        self.assertEqual(data["user"]["unlockstep"], ",".join(str(n) for n in range(1, 37)))
        self.refused(self.jig("buyAllPieceByMoney", itemid=str(FIRST)), jigsaw.CODE_FINISHED)

    def test_buy_all_price_examples(self):
        self.assertEqual(jigsaw.buy_all_price([2] * 35), 207)
        self.assertEqual(jigsaw.buy_all_price([5]), 6)

    def test_buying_all_without_the_cash_is_refused(self):
        self.start_page()
        self.edit(login={"points": "10"})
        self.refused(self.jig("buyAllPieceByMoney", itemid=str(FIRST)), jigsaw.CODE_NO_CASH)
        self.assertEqual(self.page()["unlockstep"], "1")


class FinalAnimalTest(JigsawCase):
    def finish(self):
        self.start_page()
        self.set_page(unlockstep=",".join(str(n) for n in range(1, 37)))

    def test_a_finished_page_gives_its_animal_once_and_then_replays_for_a_price(self):
        self.put([])
        self.refused(self.jig("getFinalAnimal", itemid=str(FIRST), dataid=str(self.dataid())),
                     jigsaw.CODE_NOT_FINISHED)
        self.finish()
        data = self.ok(self.jig("getFinalAnimal", itemid=str(FIRST), dataid=str(self.dataid())))
        self.assertEqual(data["user"]["getaward"], "1")
        self.assertIn("%d|1" % FIRST, data["canPlay"])
        animals = self.animals()
        self.assertEqual([a[zoo.ITEM] for a in animals], [FIRST])
        self.refused(self.jig("getFinalAnimal", itemid=str(FIRST), dataid=str(self.dataid())),
                     jigsaw.CODE_RECEIVED)
        price = jigsaw.replay_price(RULES)
        self.assertEqual(price, SQUARES[2].int("c") // 10)
        data = self.ok(self.jig("reset", itemid=str(FIRST)))
        self.assertEqual(self.cash(), 1000 - price)
        user = data["user"]
        self.assertEqual((user["nowstep"], user["unlockstep"], user["getaward"], user["int_a"]),
                         ("1", "1", "0", "1"))
        # After a replay a first arrival draws from the second list.
        step = self.ok(self.jig("walkTo", itemid=str(FIRST), pieceid=1))
        target = int(step["topiece"])
        item, count = (int(v) for v in step["award"].split(":"))
        self.assertIn((item, count), [(i, c) for i, c, _ in
                                      jigsaw.triples(SQUARES[target].get("rp2"))])

    def test_a_replay_needs_the_animal_received(self):
        self.finish()
        self.refused(self.jig("reset", itemid=str(FIRST)), jigsaw.CODE_NOT_FINISHED)

    def test_a_full_house_is_refused_before_anything_changes(self):
        self.finish()
        capacity = zoo.capacity(self.house())
        # capacity + 9 animals still take one more; capacity + 10 do not.
        self.put([self.grown()] * (capacity + 10))
        before = self.page()
        self.refused(self.jig("getFinalAnimal", itemid=str(FIRST), dataid=str(self.dataid())),
                     jigsaw.CODE_NO_ROOM)
        self.assertEqual(self.page(), before)
        self.refused(self.jig("getFinalAnimal", itemid=str(FIRST), dataid="424242"),
                     jigsaw.CODE_NO_ROOM)
        self.put([self.grown()] * (capacity + 9))
        self.ok(self.jig("getFinalAnimal", itemid=str(FIRST), dataid=str(self.dataid())))
        self.assertEqual(len(self.animals()), capacity + 10)

    def test_a_replayed_receive_adds_one_animal(self):
        self.put([])
        self.finish()
        self.now += 1
        body = [("JigsawPuzzle", [("action", "getFinalAnimal"), ("itemid", str(FIRST)),
                                  ("dataid", str(self.dataid()))])]
        for _ in range(2):
            reply = self.call(body, gameuid=self.me["gameuid"],
                              authcode=int(self.me["authcode"]), now=self.now)
            self.assertEqual(reply["response"][0]["status"], 1)
        self.assertEqual(len(self.animals()), 1)


class TutorialPageTest(JigsawCase):
    def test_the_configuration_opens_with_the_tutorial_page_and_knows_its_animal(self):
        self.assertEqual(PAGES[0], TUTORIAL)
        self.assertIsNotNone(zoo.animal_row(RULES, TUTORIAL), "its animal has a row")
        self.assertIn(TUTORIAL, zoo._accepted(RULES.row(zoo.HOUSE, "Building")),
                      "the animal house takes it")

    def test_the_tutorial_page_plays_to_its_animal(self):
        self.put([])
        self.start_page(TUTORIAL)
        # The first steps are free while at most three squares are unlocked.
        steps = 0
        while len(jigsaw.unlocked(self.page(TUTORIAL))) < 3:
            at = self.page(TUTORIAL)["nowstep"]
            data = self.ok(self.jig("walkTo", itemid=str(TUTORIAL), pieceid=at))
            self.assertEqual(data["record"]["havetimes"], str(TIMES), "a free step")
            steps += 1
            self.assertLess(steps, 500)  # a bound on the random walk, not a rule
        # The fourth square costs a play time like any page.
        while len(jigsaw.unlocked(self.page(TUTORIAL))) < 4:
            at = self.page(TUTORIAL)["nowstep"]
            data = self.ok(self.jig("walkTo", itemid=str(TUTORIAL), pieceid=at))
        self.assertLess(int(data["record"]["havetimes"]), TIMES)
        cash = self.cash()
        self.ok(self.jig("buyAllPieceByMoney", itemid=str(TUTORIAL)))
        self.assertLess(self.cash(), cash)
        data = self.ok(self.jig("getFinalAnimal", itemid=str(TUTORIAL),
                                dataid=str(self.dataid())))
        self.assertEqual(data["animal"].split(":")[0], str(TUTORIAL))
        self.assertEqual([a[zoo.ITEM] for a in self.animals()], [TUTORIAL])
        self.assertTrue(data["canPlay"].startswith("%d|1" % TUTORIAL))
        # Finished once: its steps are never free again.
        self.assertEqual(self.page(TUTORIAL)["passed"], 1)


class RewardDrawTest(unittest.TestCase):
    def test_weights_and_incomplete_triples(self):
        import random
        rng = random.Random(1)
        self.assertEqual(jigsaw.triples("1|2|3|4|5"), [(1, 2, 3)])
        self.assertIsNone(jigsaw.draw_reward("100021|10|0", rng))
        self.assertIsNone(jigsaw.draw_reward("", rng))
        draws = {jigsaw.draw_reward("100021|10|0|100022|5|1", rng) for _ in range(50)}
        self.assertEqual(draws, {(100022, 5)}, "a weight of 0 never wins")

    def test_neighbours(self):
        for square, expected in [(1, [7, 2]), (6, [12, 5]), (15, [9, 21, 14, 16]),
                                 (36, [30, 35])]:
            self.assertEqual(jigsaw.neighbours(square), expected)


if __name__ == "__main__":
    unittest.main()
