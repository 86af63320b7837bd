"""Store logins, session checks, pay orders and the payment report, against a
real server: each command's allowed path, each refusal (with its reason in
the server's log), and a replayed body or order id credited once."""

import contextlib
import hashlib
import io
import json
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from farmsrv.commands import store  # noqa: E402
from test_farmserver import SALT, ServerCase  # noqa: E402
import farmserver as fs  # noqa: E402


def md5(text):
    return hashlib.md5(text.encode("utf-8")).hexdigest()


class StoreCase(ServerCase):
    def setUp(self):
        super().setUp()
        self.start()
        login, _ = self.login()
        self.gameuid = int(login["gameuid"])
        self.authcode = int(login["authcode"])
        self.cash = int(login["points"])
        self.coins = int(login["coin"])

    def run_cmd(self, name, params, logged=None, **kw):
        """One command's reply item; `logged` collects the server's log."""
        if "gameuid" not in kw:
            kw.update(gameuid=self.gameuid, authcode=self.authcode)
        err = io.StringIO()
        with contextlib.redirect_stderr(err):
            reply = self.call([(name, params)], **kw)
        if logged is not None:
            logged.append(err.getvalue())
        return reply["response"][0]

    def order(self, goods):
        item = self.run_cmd("StoreOrderCmd", [("goodsId", goods)])
        self.assertEqual(item["status"], 1, item)
        return item["data"]

    def sign(self, trade_id, amount, gameuid=None):
        key = md5("channel-pay:" + SALT)
        return md5(str(gameuid or self.gameuid) + trade_id + amount + key)

    def upay(self, trade_id, amount, sign=None, logged=None):
        return self.run_cmd("UpayCmd", [("tradeId", trade_id), ("points", amount),
                                        ("sign", sign or self.sign(trade_id, amount))], logged)

    def balances(self):
        reply = self.call([("LoginNew", [("deviceId", "d1")])], uid="dev:player1")
        login = reply["response"][0]["data"]["login"]
        self.authcode = int(login["authcode"])
        return int(login["points"]), int(login["coin"])


class OrderAndPayTest(StoreCase):
    def test_order_names_price_and_amount_from_the_configuration(self):
        cases = [("cash_1", "points", "60", "0.99"), ("coin_2", "coin", "5000", "6.00"),
                 ("cash_3", "points", "700", "19.99")]
        for goods, kind, amount, price in cases:
            data = self.order(goods)
            self.assertEqual((data["kind"], data["amount"], data["price"], data["goodsId"]),
                             (kind, amount, price, goods))
            self.assertTrue(data["tradeId"].startswith("T"))
        by_kind = self.run_cmd("StoreOrderCmd", [("kind", "coin"), ("amount", "5000")])
        self.assertEqual(by_kind["data"]["goodsId"], "coin_2")

    def test_paid_order_credits_the_order_once(self):
        data = self.order("cash_1")
        item = self.upay(data["tradeId"], "60")
        self.assertEqual(item["status"], 1, item)
        self.assertEqual((item["data"]["kind"], item["data"]["credited"]), ("points", "60"))
        self.assertEqual(int(item["data"]["points"]), self.cash + 60)
        coin = self.order("coin_2")
        item = self.upay(coin["tradeId"], "5000")
        self.assertEqual((item["data"]["kind"], item["data"]["credited"]), ("coin", "5000"))
        self.assertEqual(self.balances(), (self.cash + 60, self.coins + 5000))

    def test_forged_and_failed_orders_credit_nothing_and_say_why(self):
        data = self.order("cash_2")
        other = self.order("cash_1")
        cases = [
            ("wrong sign", data["tradeId"], "320", "0" * 32, store.CODE_BAD_SIGN),
            ("sign of another player", data["tradeId"], "320",
             self.sign(data["tradeId"], "320", gameuid=self.gameuid + 1), store.CODE_BAD_SIGN),
            ("unknown order", "Tdoesnotexist", "320", None, store.CODE_UNKNOWN_ORDER),
            ("amount differs", other["tradeId"], "320", None, store.CODE_WRONG_AMOUNT),
        ]
        for why, trade, amount, sign, code in cases:
            logged = []
            item = self.upay(trade, amount, sign, logged)
            self.assertEqual((item["status"], item["errorCode"]), (0, code), why)
            self.assertIn("UpayCmd refused for player %d" % self.gameuid, logged[0], why)
            self.assertNotIn(trade, logged[0], "order ids stay out of the log")
        self.assertEqual(self.balances(), (self.cash, self.coins))

    def test_replayed_order_id_is_refused_and_replayed_body_answered_once(self):
        data = self.order("cash_1")
        body = fs.build_envelope(SALT, [("UpayCmd", [("tradeId", data["tradeId"]),
                                                     ("points", "60"),
                                                     ("sign", self.sign(data["tradeId"], "60"))])],
                                 gameuid=self.gameuid, authcode=self.authcode)
        first = json.loads(self.post(body)[1])
        again = json.loads(self.post(body)[1])
        self.assertEqual(first, again)
        # The same order id in a new envelope (another time, so no replay).
        logged = []
        item = self.run_cmd("UpayCmd", [("tradeId", data["tradeId"]), ("points", "60"),
                                        ("sign", self.sign(data["tradeId"], "60"))], logged,
                            gameuid=self.gameuid, authcode=self.authcode, now=int(time.time()) + 5)
        self.assertEqual(item["errorCode"], store.CODE_ORDER_PAID)
        self.assertIn("order already paid", logged[0])
        self.assertEqual(self.balances(), (self.cash + 60, self.coins))

    def test_unknown_product_makes_no_order(self):
        for params in ([("goodsId", "gem_5")], [("kind", "coin"), ("amount", "4")]):
            logged = []
            item = self.run_cmd("StoreOrderCmd", params, logged)
            self.assertEqual(item["errorCode"], store.CODE_UNKNOWN_PRODUCT)
            self.assertIn("unknown product", logged[0])
        for name in ("PellowOrderCmd", "BreloOrderCmd"):
            item = self.run_cmd(name, [("goodsId", "gem_5")])
            self.assertEqual(item["errorCode"], store.CODE_UNKNOWN_PRODUCT)

    def test_order_commands_make_payable_orders(self):
        brelo = self.run_cmd("BreloOrderCmd", [("goodsId", "coin_2")])["data"]
        self.assertEqual(brelo["status"], "200010000")
        self.assertTrue(brelo["api_key"] and brelo["submit_time"])
        pellow = self.run_cmd("PellowOrderCmd", [("goodsId", "cash_1")])["data"]
        self.assertEqual(pellow["respCode"], "200")
        self.assertTrue(pellow["pellowSignature"])
        # The local store looks the order up and pays it.
        looked = self.run_cmd("StoreOrderCmd", [("tradeId", brelo["out_order_no"])])["data"]
        self.assertEqual((looked["kind"], looked["amount"]), ("coin", "5000"))
        self.assertEqual(self.upay(brelo["out_order_no"], "5000")["status"], 1)
        self.assertEqual(self.upay(pellow["pellowOrder"], "60")["status"], 1)
        refused = self.run_cmd("StoreOrderCmd", [("tradeId", brelo["out_order_no"])],
                               gameuid=self.gameuid, authcode=self.authcode,
                               now=int(time.time()) + 5)
        self.assertEqual(refused["errorCode"], store.CODE_ORDER_PAID)
        self.assertEqual(self.balances(), (self.cash + 60, self.coins + 5000))

    def test_order_state_tells_a_paid_order_from_an_open_one(self):
        data = self.order("cash_1")

        sent = [0]

        def state(trade, **kw):
            # A new envelope each time: an identical one gets the kept answer.
            sent[0] += 1
            kw.setdefault("now", int(time.time()) + sent[0])
            return self.run_cmd("StoreOrderStateCmd", [("tradeId", trade)], **kw)

        item = state(data["tradeId"])
        self.assertEqual(item["data"], {"state": "open", "kind": "points", "amount": "60",
                                        "goodsId": "cash_1", "coin": str(self.coins),
                                        "points": str(self.cash)})
        self.upay(data["tradeId"], "60")
        item = state(data["tradeId"])
        self.assertEqual((item["data"]["state"], item["data"]["points"], item["data"]["coin"]),
                         ("paid", str(self.cash + 60), str(self.coins)))
        # Looking up credits nothing.
        state(data["tradeId"])
        self.assertEqual(self.balances(), (self.cash + 60, self.coins))
        logged = []
        item = self.run_cmd("StoreOrderStateCmd", [("tradeId", "Tnothing")], logged)
        self.assertEqual(item["errorCode"], store.CODE_UNKNOWN_ORDER)
        self.assertIn("StoreOrderStateCmd refused for player %d: unknown order" % self.gameuid,
                      logged[0])
        login, _ = self.login(uid="dev:player2")
        item = state(data["tradeId"], gameuid=int(login["gameuid"]),
                     authcode=int(login["authcode"]))
        self.assertEqual(item["errorCode"], store.CODE_UNKNOWN_ORDER, "another player's order")

    def test_orders_of_another_player_are_unknown(self):
        data = self.order("cash_1")
        login, _ = self.login(uid="dev:player2")
        item = self.run_cmd("UpayCmd", [("tradeId", data["tradeId"]), ("points", "60"),
                                        ("sign", self.sign(data["tradeId"], "60",
                                                           int(login["gameuid"])))],
                            gameuid=int(login["gameuid"]), authcode=int(login["authcode"]))
        self.assertEqual(item["errorCode"], store.CODE_UNKNOWN_ORDER)


class VipCardStoreTest(StoreCase):
    """Store-priced VIP cards: sold only through the store, their days given
    by the verified payment report, once; cash cards and a reached limit
    are not ordered."""

    def vip_end(self):
        login, reply = self.login(now=int(time.time()) + 7)
        self.authcode = int(login["authcode"])
        return int(reply["response"][0]["data"]["loadgame"]["vip_card"]["end_time"])

    def test_a_paid_store_card_adds_its_days_once(self):
        data = self.order("vip_951006")
        self.assertEqual((data["kind"], data["amount"], data["price"]), ("vip", "951006", "9.99"))
        item = self.upay(data["tradeId"], "951006")
        self.assertEqual(item["status"], 1, item)
        end = int(item["data"]["vip_card"]["end_time"])
        self.assertGreaterEqual(end - int(time.time()), 30 * 86400 - 60)
        self.assertIn("951006|1", item["data"]["vip_card"]["buy_history"])
        self.assertEqual(int(item["data"]["points"]), self.cash)  # no cash credited
        # the same report in a new envelope (not a replay of the body)
        again = self.run_cmd("UpayCmd", [("tradeId", data["tradeId"]), ("points", "951006"),
                                         ("sign", self.sign(data["tradeId"], "951006"))],
                             gameuid=self.gameuid, authcode=self.authcode,
                             now=int(time.time()) + 3)
        self.assertEqual((again["status"], again["errorCode"]), (0, store.CODE_ORDER_PAID))
        self.assertEqual(self.vip_end(), end)
        # a second card runs on from the end of the first
        year = self.order("vip_951007")
        item = self.upay(year["tradeId"], "951007")
        self.assertEqual(int(item["data"]["vip_card"]["end_time"]), end + 365 * 86400)

    def test_wrong_reports_and_cards_the_store_does_not_sell_give_no_days(self):
        data = self.order("vip_951006")
        before = self.vip_end()
        item = self.upay(data["tradeId"], "951006", sign="0" * 32)
        self.assertEqual((item["status"], item["errorCode"]), (0, store.CODE_BAD_SIGN))
        item = self.upay(data["tradeId"], "951007")
        self.assertEqual((item["status"], item["errorCode"]), (0, store.CODE_WRONG_AMOUNT))
        self.assertEqual(self.vip_end(), before)
        # a cash card is no store product; an unknown one neither
        for goods in ("vip_951002", "vip_1"):
            item = self.run_cmd("StoreOrderCmd", [("goodsId", goods)])
            self.assertEqual((item["status"], item["errorCode"]),
                             (0, store.CODE_UNKNOWN_PRODUCT), goods)


class SessionTest(StoreCase):
    def token(self, device="dev-device-1"):
        item = self.run_cmd("StoreLoginCmd", [("deviceId", device)], gameuid="", authcode=0)
        self.assertEqual(item["status"], 1, item)
        return item["data"]["token"]

    def test_session_commands_answer_the_store_user_of_a_token(self):
        token = self.token()
        cases = [("FernickSessionCmd", [("token", token), ("realm", "local")], "uid"),
                 ("zandraSessionCmd", [("access_token", token)], "uid"),
                 ("PellowSessionCmd", [("access_token", token)], "uid"),
                 ("BreloSessionCmd", [("access_token", token)], "u"),
                 ("tobbinSessionCmd", [("access_token", token)], "uid"),
                 ("grindelSessionCmd", [("access_token", token), ("uin", "dev-device-1")], "uid")]
        for name, params, key in cases:
            item = self.run_cmd(name, params, gameuid="", authcode=0)
            self.assertEqual(item["data"], {key: "dev-device-1"}, name)
            forged = [(k, "f" * 32 if v == token else v) for k, v in params]
            logged = []
            item = self.run_cmd(name, forged, logged, gameuid="", authcode=0)
            self.assertEqual(item["errorCode"], store.CODE_BAD_TOKEN, name)
            self.assertIn("unknown or expired store token", logged[0])
            self.assertNotIn("f" * 32, logged[0])

    def test_sava_answers_a_code_and_grindel_checks_the_user(self):
        token = self.token()
        ok = self.run_cmd("SavaneSessionCmd", [("sava_uid", "dev-device-1"), ("session", token)],
                          gameuid="", authcode=0)
        self.assertEqual(ok["data"], {"code": "1"})
        other = self.run_cmd("SavaneSessionCmd", [("sava_uid", "someone"), ("session", token)],
                             gameuid="", authcode=0)
        self.assertEqual(other["data"], {"code": "0"})
        item = self.run_cmd("grindelSessionCmd", [("access_token", token), ("uin", "someone")],
                            gameuid="", authcode=0)
        self.assertEqual(item["errorCode"], store.CODE_BAD_TOKEN)

    def test_expired_tokens_are_deleted_as_new_ones_come(self):
        db = self.servers[0][0].store.db
        store._tables(db)
        now = self.servers[0][0].clock.now()
        db.execute("INSERT INTO store_tokens (token, device_id, created) VALUES (?, ?, ?)",
                   ("old", "dev-device-1", now - store.TOKEN_SECONDS - 1))
        db.execute("INSERT INTO store_tokens (token, device_id, created) VALUES (?, ?, ?)",
                   ("recent", "dev-device-1", now - store.TOKEN_SECONDS + 60))
        db.commit()
        for n in range(3):
            self.token("dev-device-%d" % n)
        tokens = [row[0] for row in db.execute("SELECT token FROM store_tokens")]
        self.assertNotIn("old", tokens)
        self.assertIn("recent", tokens)
        self.assertEqual(len(tokens), 4)

    def test_live_store_login_service(self):
        token = self.token("dev-device-9")
        status, body = self.post(("tokenKey=" + token).encode(), "/latest/sns/quellan/login.php")
        self.assertEqual((status, json.loads(body)), (200, {"data": {"guid": "dev-device-9"}}))
        err = io.StringIO()
        with contextlib.redirect_stderr(err):
            status, body = self.post(b"tokenKey=nope", "/latest/sns/quellan/login.php")
        self.assertNotIn("guid", json.loads(body).get("data", {}))
        self.assertIn("unknown or expired store token", err.getvalue())

    def test_tokens_and_order_keys_stay_out_of_the_command_log(self):
        token = self.token()
        self.run_cmd("BreloSessionCmd", [("access_token", token)], gameuid="", authcode=0)
        data = self.order("cash_1")
        self.upay(data["tradeId"], "60")
        rows = self.servers[0][0].store.db.execute(
            "SELECT command, params FROM command_log").fetchall()
        logged = "\n".join(params for _, params in rows)
        self.assertIn("BreloSessionCmd", [name for name, _ in rows])
        self.assertNotIn(token, logged)
        self.assertNotIn(data["tradeId"], logged)
        self.assertNotIn(self.sign(data["tradeId"], "60"), logged)

    def test_payment_report_needs_a_session(self):
        item = self.call([("UpayCmd", [("tradeId", "T1"), ("points", "60"), ("sign", "x")])])
        self.assertEqual(item["errorCode"], 29)


if __name__ == "__main__":
    unittest.main()
