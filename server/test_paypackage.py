"""The gift package offer on the server: each reward is one animal of the
package's kind in the player's animal house, with a character the server
draws, while rewards are left and the house has room; the login carries the
offer; the control request starts one."""

import json
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from farmserver import JsonObject  # noqa: E402
from farmsrv.commands import paypackage, zoo  # noqa: E402
from test_zoo import ZooCase  # noqa: E402


def award(dataid):
    return [("action", "getAwardPig"), ("activitykey", "PayPackageActivity"),
            ("activityParams", JsonObject([("ChannelId", "1"), ("dataid", str(dataid))]))]


class PayPackageTest(ZooCase):
    control = True

    def start_offer(self, can):
        body = json.dumps({"gameuid": self.gameuid, "can": can, "seconds": 86400}).encode()
        status, data = self.post(body, path="/control/paypackage",
                                 headers={"Content-Type": "application/json"})
        self.assertEqual(status, 200, data)
        return json.loads(data)

    def test_a_reward_is_an_animal_of_the_package_in_the_house(self):
        offer = self.start_offer(2)
        self.assertEqual(offer["can"], "2")
        self.me, _ = self.login(now=self.now + 1)
        self.assertEqual(self.me["PayPackageActivityData"]["can"], "2")
        before = len(self.animals())
        item = self.run_cmd("other/ActivityBase", award(self.dataid()))
        self.assertEqual(item["status"], 1, item)
        data = item["data"]
        self.assertEqual((data["can"], data["itemid"]), ("1", str(paypackage.ANIMAL)))
        self.assertIn(int(data["character"]), range(1, 6))
        animals = self.animals()
        self.assertEqual(len(animals), before + 1)
        self.assertEqual((animals[-1][0], animals[-1][5]),
                         (paypackage.ANIMAL, int(data["character"])))
        self.assertEqual(data["record"], zoo.record(animals[-1]))

    def test_refusals_take_nothing(self):
        item = self.run_cmd("other/ActivityBase", award(self.dataid()))
        self.assertEqual((item["status"], item["errorCode"]), (0, paypackage.CODE_NO_OFFER))
        self.start_offer(1)
        wrong = self.run_cmd("other/ActivityBase", award(self.dataid() + 999))
        self.assertEqual((wrong["status"], wrong["errorCode"]), (0, zoo.CODE_NO_HOUSE))
        house = self.house()
        full = [self.grown() for _ in range(zoo.capacity(house) + zoo.REWARD_ROOM + 1)]
        self.put(full)
        item = self.run_cmd("other/ActivityBase", award(self.dataid()))
        self.assertEqual((item["status"], item["errorCode"]), (0, zoo.CODE_FULL))
        login, _ = self.stored()
        self.assertEqual(login["PayPackageActivityData"]["can"], "1")
        self.put(full[:-1])  # a reward goes beyond the capacity
        self.assertEqual(self.run_cmd("other/ActivityBase", award(self.dataid()))["status"], 1)
        again = self.run_cmd("other/ActivityBase", award(self.dataid()))
        self.assertEqual((again["status"], again["errorCode"]), (0, paypackage.CODE_NO_OFFER))
        self.assertEqual(len(self.animals()), len(full))

    def test_the_control_request_checks_its_figures(self):
        for body in ({"gameuid": self.gameuid, "can": -1, "seconds": 10},
                     {"gameuid": self.gameuid, "can": 1, "seconds": 0},
                     {"gameuid": 999999, "can": 1, "seconds": 10}):
            with self.subTest(body=body):
                status, _ = self.post(json.dumps(body).encode(), path="/control/paypackage",
                                      headers={"Content-Type": "application/json"})
                self.assertEqual(status, 400)


if __name__ == "__main__":
    unittest.main()
