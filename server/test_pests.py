"""Pests against a real server: a harvest above level 5 may bring a random
reward, kept pending until the pest is hit away; claiming pays it once."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from farmsrv.commands import pests  # noqa: E402
from test_crops import CARROT, EMPTY, CropCase  # noqa: E402


class PestTest(CropCase):
    def harvest_until_pest(self, tries=40):
        """Plants and harvests until a harvest brings a pest; its reward."""
        for _ in range(tries):
            self.assertEqual(self.plant()["status"], 1)
            self.advance(60)
            item = self.harvest(EMPTY)
            self.assertEqual(item["status"], 1, item)
            if "randReward" in item["data"]:
                return item["data"]["randReward"]
            self.refill_seeds()
        self.fail("no harvest brought a pest")

    def refill_seeds(self):
        _, loadgame = self.stored()
        self.set_package(CARROT, 9)

    def set_package(self, item_id, count):
        import json
        import sqlite3
        import farmserver as fs
        db = sqlite3.connect(os.path.join(self.dir.name, fs.DB_FILE_NAME))
        loadgame = json.loads(db.execute("SELECT loadgame FROM players WHERE gameuid = ?",
                                         (int(self.me["gameuid"]),)).fetchone()[0])
        items = loadgame["package"]["item"]
        for item in items:
            if item["id"] == str(item_id):
                item["count"] = str(count)
                break
        else:
            items.append({"id": str(item_id), "count": str(count)})
        db.execute("UPDATE players SET loadgame = ? WHERE gameuid = ?",
                   (json.dumps(loadgame), int(self.me["gameuid"])))
        db.commit()
        db.close()

    def claim(self, item_id, guide=""):
        params = [("itemid", item_id)]
        if guide:
            params.append(("guideKey", guide))
        return self.run_cmd("reward/GetRandomReward", params)

    def test_no_pest_at_level_five_or_below(self):
        self.set_level(5)
        for _ in range(12):
            self.assertEqual(self.plant()["status"], 1)
            self.advance(60)
            item = self.harvest(EMPTY)
            self.assertNotIn("randReward", item["data"])
            self.refill_seeds()

    def test_a_pest_reward_is_paid_once_when_claimed(self):
        self.set_level(6)
        reward = self.harvest_until_pest()
        item_id, num = int(reward["item_id"]), int(reward["num"])
        self.assertIn((item_id, num), pests.REWARDS)
        before = self.count(item_id)
        claimed = self.claim(item_id, "farmlandAnimalClicked")
        self.assertEqual(claimed["status"], 1, claimed)
        self.assertEqual(self.count(item_id), before + num)
        again = self.claim(item_id)
        self.assertEqual((again["status"], again.get("errorCode")), (0, pests.CODE_NO_REWARD))
        self.assertEqual(self.count(item_id), before + num)

    def test_a_reward_never_given_is_refused(self):
        self.set_level(6)
        item = self.claim(100026)
        self.assertEqual((item["status"], item.get("errorCode")), (0, pests.CODE_NO_REWARD))

    def test_the_same_harvest_draws_the_same_answer(self):
        player = {"gameuid": 7, "login": {"level": "9"}, "loadgame": {}}
        answers = [pests.random_reward(player, 3, n) for n in range(40)]
        player2 = {"gameuid": 7, "login": {"level": "9"}, "loadgame": {}}
        self.assertEqual(answers, [pests.random_reward(player2, 3, n) for n in range(40)])
        self.assertTrue(any(answers) and not all(answers))
        # at most a few rewards wait at once
        self.assertLessEqual(len(player["loadgame"]["randRewards"]), pests.MAX_PENDING)


if __name__ == "__main__":
    unittest.main()
