"""The shown world: "LoadWorld" answers the player's own farm as it is stored
now, with the guide values and without the rest of the load-game record."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import farmserver as fs  # noqa: E402
from test_crops import CARROT, EMPTY, CropCase  # noqa: E402


class LoadWorldTest(CropCase):
    def load_world(self):
        return self.run_cmd("LoadWorld", [])

    def test_the_stored_world_with_the_guide_values_only(self):
        item = self.load_world()
        self.assertEqual(item["status"], 1)
        world = item["data"]
        for key in ("buildings", "garbages", "activityGarbages", "useGuide1", "guideInfo",
                    "guideInfo1"):
            self.assertIn(key, world)
        for key in ("package", "mailbox", "orderlist", "LoginSevenDayActivity"):
            self.assertNotIn(key, world)
        _, stored = self.stored()
        self.assertEqual(world["buildings"], stored["buildings"])

    def test_a_planted_plot_comes_back_planted_with_its_planting_time(self):
        self.assertEqual(self.plant(EMPTY, CARROT)["status"], 1)
        plot = next(b for b in self.load_world()["data"]["buildings"]
                    if b["dataid"] == str(EMPTY))
        self.assertEqual(plot["plant_id"], str(CARROT))
        planted = int(plot["plant_time"])
        # Going home later gives the same plot: the time stays the planting time.
        self.advance(3600)
        again = next(b for b in self.load_world()["data"]["buildings"]
                     if b["dataid"] == str(EMPTY))
        self.assertEqual(int(again["plant_time"]), planted)

    def test_without_a_session_the_client_is_sent_to_log_in_again(self):
        reply = self.call([("LoadWorld", [])], gameuid=self.me["gameuid"],
                          authcode=int(self.me["authcode"]) + 1, now=self.now + 1)
        self.assertEqual(reply["errorCode"], fs.CODE_RELOGIN)
        self.assertNotIn("response", reply)


if __name__ == "__main__":
    unittest.main()
