"""The command registry: declared parameters, check and apply, refusals,
rollback, against a real server."""

import json
import os
import sqlite3
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import farmserver as fs  # noqa: E402
from farmsrv import commands  # noqa: E402
from farmsrv.commands import Command, Param, Refuse, command  # noqa: E402
from test_farmserver import SALT, ServerCase  # noqa: E402


@command("TestTyped", params={"n": Param(int, min=1, max=5), "name": str,
                              "flag": Param(bool, required=False, default=False),
                              "pick": Param(str, required=False, default="a",
                                            choices=("a", "b"))})
class TestTyped(Command):
    def apply(self, state, params, rules, now):
        return dict(params)


@command("TestSpend", params={"coins": int})
class TestSpend(Command):
    """Spends coins; refused in check when too few, and in apply (after the
    change) when asked to spend 13."""

    def check(self, state, params, rules):
        if int(state.player["login"]["coin"]) < params["coins"]:
            return (9100, "not enough coins")

    def apply(self, state, params, rules, now):
        state.player["login"]["coin"] = str(int(state.player["login"]["coin"]) -
                                            params["coins"])
        if params["coins"] == 13:
            raise Refuse(9101, "unlucky")
        if params["coins"] == 14:
            raise RuntimeError("a bug in the handler")
        return {"coin": state.player["login"]["coin"]}


@command("TestSneakyCheck")
class TestSneakyCheck(Command):
    def check(self, state, params, rules):
        state.player["login"]["coin"] = "999999"

    def apply(self, state, params, rules, now):
        return {}


class RegistryTest(ServerCase):
    def session_call(self, cmds):
        return self.call(cmds, gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]))

    def setUp(self):
        super().setUp()
        self.start()
        self.me, _ = self.login()

    def coins(self):
        db = sqlite3.connect(os.path.join(self.dir.name, fs.DB_FILE_NAME))
        login = json.loads(db.execute("SELECT login FROM players").fetchone()[0])
        db.close()
        return int(login["coin"])

    def test_declared_params_are_typed_and_failures_are_items(self):
        cases = [
            ([("n", 3), ("name", "x")], 1, {"n": 3, "name": "x", "flag": False, "pick": "a"}),
            ([("n", "4"), ("name", 12), ("flag", True), ("pick", "b")], 1,
             {"n": 4, "name": "12", "flag": True, "pick": "b"}),
            ([("name", "x")], fs.CODE_BAD_PARAMS, "n is missing"),
            ([("n", "three"), ("name", "x")], fs.CODE_BAD_PARAMS, "n is not an integer"),
            ([("n", 9), ("name", "x")], fs.CODE_BAD_PARAMS, "n is above 5"),
            ([("n", 1), ("name", fs.JsonObject([("a", 1)]))], fs.CODE_BAD_PARAMS,
             "name is not a text"),
            ([("n", 1), ("name", "x"), ("pick", "c")], fs.CODE_BAD_PARAMS, "pick is not one"),
        ]
        for params, want, detail in cases:
            with self.subTest(params=params):
                item = self.session_call([("TestTyped", params)])["response"][0]
                if want == 1:
                    self.assertEqual(item, {"status": 1, "data": detail})
                else:
                    self.assertEqual(item["errorCode"], want)
                    self.assertIn(detail, item["errorMsg"])

    def test_check_refuses_apply_changes_and_a_refusal_in_apply_undoes_its_command(self):
        start = self.coins()
        reply = self.session_call([("TestSpend", [("coins", 100)]),
                                   ("TestSpend", [("coins", 10 ** 9)]),
                                   ("TestSpend", [("coins", 13)]),
                                   ("NoSuchCommand", []),
                                   ("TestSpend", [("coins", 1)])])
        items = reply["response"]
        self.assertEqual([i["status"] for i in items], [1, 0, 0, 0, 1])
        self.assertEqual([i.get("errorCode") for i in items],
                         [None, 9100, 9101, fs.CODE_UNKNOWN_COMMAND, None])
        self.assertEqual(items[4]["data"]["coin"], str(start - 101))
        self.assertEqual(self.coins(), start - 101)

    def test_a_handler_error_rolls_the_whole_request_back_and_is_not_kept(self):
        start = self.coins()
        body = fs.build_envelope(SALT, [("TestSpend", [("coins", 5)]),
                                        ("TestSpend", [("coins", 14)])],
                                 gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]))
        for _ in range(2):
            status, data = self.post(body)
            self.assertEqual(status, 200)
            reply = json.loads(data)
            self.assertEqual([i["errorCode"] for i in reply["response"]],
                             [fs.CODE_SERVER_FAULT] * 2)
            self.assertEqual(self.coins(), start)
        db = sqlite3.connect(os.path.join(self.dir.name, fs.DB_FILE_NAME))
        rows = db.execute("SELECT status, error_code FROM command_log WHERE command = "
                          "'TestSpend'").fetchall()
        db.close()
        # Each run is logged as refused; nothing of the spend survived.
        self.assertEqual(rows, [(0, fs.CODE_SERVER_FAULT)] * 4)

    def test_a_check_that_changes_state_fails_the_request(self):
        start = self.coins()
        reply = self.session_call([("TestSneakyCheck", [])])
        self.assertEqual(reply["response"][0]["errorCode"], fs.CODE_SERVER_FAULT)
        self.assertEqual(self.coins(), start)

    def test_registering_a_name_twice_is_an_error(self):
        with self.assertRaises(ValueError):
            command("TestTyped")(type("Again", (Command,), {}))
        self.assertIn("LoginNew", commands.names())


if __name__ == "__main__":
    unittest.main()
