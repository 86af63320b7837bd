"""The newbie tutorial's farm, its progress kept from "guideKey1", and its
ending."""

import unittest

from farmsrv import rules as rules_module
from farmsrv.commands import tutorial, zoo
from farmsrv.farm import package_count
from farmsrv.protocol import JsonObject
from test_farmserver import NOW, PlayerCase, SALT
import farmserver as fs

RULES = rules_module.load()


class TutorialCase(PlayerCase):
    """`me` is a new player of a server with the newbie tutorial on."""

    def setUp(self):
        super(PlayerCase, self).setUp()
        self.server = self.start(control=self.control, newbie_tutorial=True)
        self.me, self.reply = self.login()
        self.gameuid = int(self.me["gameuid"])
        self.now = NOW

    def loadgame(self):
        return self.stored()[1]

    def plots(self):
        return [b for b in self.loadgame()["buildings"] if b["itemid"] == "220001"]

    def harvest(self, dataid, key="FarmlandHarvest320001"):
        params = [("packageStr", ""), ("itemtype", "farmland"), ("dataid", dataid), ("state", 0)]
        if key is not None:
            params.append(("guideKey1", key))
        return self.run_cmd("building/FarmlandHarvest", params)


class NewPlayerFarm(TutorialCase):
    def test_new_player_starts_the_tutorial_on_its_farm(self):
        loadgame = self.reply["response"][0]["data"]["loadgame"]
        self.assertEqual(loadgame["useGuide1"], "1")
        self.assertEqual(loadgame["guideInfo1"], "")
        self.assertEqual(loadgame["guideInfo"], "")
        self.assertEqual(self.me["level"], "1")
        self.assertEqual(self.me["isnew"], "1")
        plots = self.plots()
        self.assertEqual(len(plots), 6)
        self.assertTrue(all(p["plant_id"] == "320001" for p in plots))
        self.assertEqual(len({p["dataid"] for p in plots}), 6)
        house = loadgame["zoos"][0]
        self.assertTrue(house["feed_info"].startswith("10010:"))
        # The chickens' food for the feeding step.
        food = RULES.row(10002, "Animal").int("input_id")
        self.assertEqual(package_count({"loadgame": loadgame}, food), 3)

    def test_a_known_player_keeps_its_farm(self):
        self.edit(loadgame={"useGuide1": "0"})
        again, reply = self.login(now=NOW + 100)
        self.assertEqual(again["isnew"], "0")
        self.assertEqual(reply["response"][0]["data"]["loadgame"]["useGuide1"], "0")

    def test_a_server_without_the_tutorial_gives_the_seed_farm(self):
        self.start()
        login, reply = self.login(uid="dev:other")
        self.assertEqual(reply["response"][0]["data"]["loadgame"]["useGuide1"], "0")


class EnergyBar(TutorialCase):
    control = True

    def test_the_energy_bar_starts_full_for_the_farms_level(self):
        # The seed farm's energy belongs to a higher level: a level-1 player
        # has a full bar of level 1 (the HUD's 8), not more.
        most = 8
        self.assertEqual(self.me["visit_energy"], str(most))
        self.assertEqual(self.stored()[0]["visit_energy"], str(most))
        # Hours later a refresh keeps it at the level's maximum.
        self.advance(10 * 1800)
        reply = self.run_cmd("EnergyCmd", [("action", "refresh")])
        self.assertEqual(reply["data"]["newEnergy"], str(most))
        # Spent below it, it comes back up to that maximum and no further.
        self.edit(login={"visit_energy": "3", "energyTime": str(self.now)})
        self.advance(20 * 1800)
        reply = self.run_cmd("EnergyCmd", [("action", "refresh")])
        self.assertEqual(reply["data"]["newEnergy"], str(most))


class Progress(TutorialCase):
    def test_each_accepted_command_counts_its_trigger_up_to_the_steps_count(self):
        for plot in self.plots():
            self.assertEqual(self.harvest(int(plot["dataid"]))["status"], 1)
        self.assertEqual(self.loadgame()["guideInfo1"], "FarmlandHarvest320001:6")
        # Past the step's count nothing more is kept.
        self.assertFalse(tutorial.count_guide_key(self.player(), "FarmlandHarvest320001"))
        login, reply = self.login(now=NOW + 100)
        self.assertEqual(reply["response"][0]["data"]["loadgame"]["guideInfo1"],
                         "FarmlandHarvest320001:6")

    def test_refused_unknown_and_replayed_commands_count_nothing(self):
        self.assertEqual(self.harvest(999999)["status"], 0)           # no such plot
        dataid = int(self.plots()[0]["dataid"])
        self.assertEqual(self.harvest(dataid, key="AnyText")["status"], 1)
        self.assertEqual(self.loadgame()["guideInfo1"], "")
        dataid = int(self.plots()[1]["dataid"])
        body = fs.build_envelope(SALT, [("building/FarmlandHarvest", [
            ("packageStr", ""), ("itemtype", "farmland"), ("dataid", dataid), ("state", 0),
            ("guideKey1", "FarmlandHarvest320001")])], gameuid=self.me["gameuid"],
            authcode=int(self.me["authcode"]), now=self.now + 5)
        self.post(body)
        self.post(body)
        self.assertEqual(self.loadgame()["guideInfo1"], "FarmlandHarvest320001:1")

    def test_nothing_is_kept_once_the_tutorial_is_over(self):
        self.edit(loadgame={"useGuide1": "0"})
        self.assertEqual(self.harvest(int(self.plots()[0]["dataid"]))["status"], 1)
        self.assertEqual(self.loadgame()["guideInfo1"], "")

    def test_stored_progress_with_foreign_entries_is_read_safely(self):
        self.edit(loadgame={"guideInfo1": "junk,ZooCare:9,:3,Buy10002:2,Nothing:4"})
        self.assertEqual(tutorial.progress(self.player()), {"ZooCare": 1, "Buy10002": 2})
        self.assertTrue(tutorial.count_guide_key(self.player(), "Buy10002"))


class Ending(TutorialCase):
    def end(self):
        return self.run_cmd("order/OrderAddNew", [("isInit", 2), ("ordertype", 2),
                                                   ("itemindex", 10)])

    def test_the_ending_closes_the_tutorial_once(self):
        self.assertEqual(self.end()["status"], 1)
        self.assertEqual(self.loadgame()["useGuide1"], "0")
        item = self.end()
        self.assertEqual(item["status"], 0)
        self.assertEqual(item["errorCode"], tutorial.CODE_TUTORIAL_NOT_RUNNING)
        self.assertEqual(self.loadgame()["useGuide1"], "0")


class TutorialAnimals(TutorialCase):
    """The animals the tutorial's steps name are the configuration's: its zoo
    animal takes a caress, its coop is sold at the level the tutorial has,
    and its chicks go in that coop."""

    def test_the_zoo_animal_takes_the_caress_of_its_step(self):
        house = self.loadgame()["zoos"][0]
        reply = self.run_cmd("ZooCmd", [
            ("itemindex", 0), ("itemtype", "zoo"), ("itemid", tutorial.TUTORIAL_ANIMAL),
            ("dataid", int(house["dataid"])), ("action", "doCaress"), ("guideKey1", "ZooCare")])
        self.assertEqual(reply["status"], 1, reply)
        self.assertEqual(tutorial.progress(self.player()), {"ZooCare": 1})
        # That one caress fills its bar: the mating comes next.
        animal = zoo.read_animals(self.loadgame()["zoos"][0])[0]
        self.assertTrue(zoo.caressed(animal, zoo.animal_row(RULES, tutorial.TUTORIAL_ANIMAL)))

    def test_the_zoo_animal_mates_with_its_partner_once_caressed(self):
        def mate():
            dataid = int(self.loadgame()["zoos"][0]["dataid"])
            animal = [("dataid", dataid), ("itemindex", 0), ("itemid", tutorial.TUTORIAL_ANIMAL)]
            partner = [("dataid", dataid), ("itemindex", 1), ("itemid", tutorial.TUTORIAL_ANIMAL)]
            return self.run_cmd("ZooCmd", [
                ("action", "doMate"), ("dataid", dataid), ("animal1", JsonObject(animal)),
                ("animal2", JsonObject(partner)), ("getTwin", 2),
                ("guideKey1", "ZooMate")])
        animals = zoo.read_animals(self.loadgame()["zoos"][0])
        self.assertEqual([a[0] for a in animals], [tutorial.TUTORIAL_ANIMAL] * 2)
        self.assertEqual(mate()["status"], 0, "the tutorial's animal is one caress short")
        house = self.loadgame()["zoos"][0]
        self.assertEqual(self.run_cmd("ZooCmd", [
            ("itemindex", 0), ("itemtype", "zoo"), ("itemid", tutorial.TUTORIAL_ANIMAL),
            ("dataid", int(house["dataid"])), ("action", "doCaress")])["status"], 1)
        reply = mate()
        self.assertEqual(reply["status"], 1, reply)
        # Twins are free during the tutorial.
        self.assertEqual(reply["data"]["s_points"], "0")
        self.assertEqual(tutorial.progress(self.player()), {"ZooMate": 1})

    def test_the_coop_and_its_chicks_are_bought_at_the_tutorials_level(self):
        self.edit(login={"level": "2", "coin": "5000"})
        bought = self.run_cmd("building/Buy", [
            ("itemid", 220007), ("s_coin", 0), ("itemtype", "pasture"), ("iso_x", 20),
            ("iso_y", 34), ("buytype", 0), ("guideKey1", "Buy220007")])
        self.assertEqual(bought["status"], 1, bought)
        coop = int(bought["data"]["dataid"])

        def add(item):
            return self.run_cmd("building/PastureAdd", [
                ("itemid", item), ("upgradestr", ""), ("itemtype", "pasture"), ("dataid", coop),
                ("s_coin", 150), ("guideKey1", "Buy10002"), ("newbieGuide", "Buy10002")])
        self.assertEqual(add(10001)["status"], 0, "a cow does not go in the chicken coop")
        coins = int(self.stored()[0]["coin"])
        for n in range(1, 4):
            reply = add(10002)
            self.assertEqual(reply["status"], 1, reply)
            # Each chick at the price of the level's step.
            self.assertEqual(int(self.stored()[0]["coin"]), coins - 150 * n)
        self.assertEqual(tutorial.progress(self.player()), {"Buy220007": 1, "Buy10002": 3})
        pasture = next(p for key in ("pasture", "buildings") for p in self.loadgame().get(key, [])
                       if str(p.get("dataid")) == str(coop))
        self.assertEqual([a.split(":")[0] for a in pasture["feed_info"].split(",")], ["10002"] * 3)
        # Each chick is fed from the package, which the new farm filled for
        # the feeding step, down to none left.
        food = RULES.row(10002, "Animal").int("input_id")

        def feed(index):
            return self.run_cmd("building/PastureFeed", [
                ("packageStr", ""), ("itemid", 10002), ("itemindex", index), ("dataid", coop),
                ("itemtype", "pasture"), ("userCash", 0), ("guideKey1", "Feed10002")])
        for index in range(3):
            self.assertEqual(feed(index)["status"], 1)
        self.assertEqual(tutorial.progress(self.player())["Feed10002"], 3)
        self.assertEqual(package_count(self.player(), food), 0)


if __name__ == "__main__":
    unittest.main()
