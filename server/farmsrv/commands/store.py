"""The stores: store logins and the session checks of the store channels,
pay orders, and the payment report ("UpayCmd") that credits a purchase.

The local store of the game asks for a store token for the installation's
device id ("StoreLoginCmd"); the store channels' session commands turn a
valid token back into that id. A purchase is an order made here from the
configuration's recharge packages (the price and what it gives come from
the configuration, never from the client); the payment report must carry the
sign md5(gameuid + tradeId + amount + pay key), name an open order of the
player with that amount, and is credited once. Every refusal says why in the
server's log; order ids and tokens are not written there.
"""

import hashlib
import hmac
import secrets
import sys

from . import Command, Param, Refuse, command, offers, vip
from .recharge import first_recharge_reward

CODE_BAD_TOKEN = 9201
CODE_UNKNOWN_PRODUCT = 9202
CODE_BAD_SIGN = 9203
CODE_UNKNOWN_ORDER = 9204
CODE_ORDER_PAID = 9205
CODE_WRONG_AMOUNT = 9206

TOKEN_SECONDS = 3600
PACKAGE_TAG = "RechargePackage"

_TOKEN = Param(str, max_length=128)


def log(text):
    sys.stderr.write("farmserver: %s\n" % text)
    sys.stderr.flush()


def refuse(name, code, why, gameuid=None):
    """Refuses the command `name` with `code`, saying why in the log."""
    who = "player %s" % gameuid if gameuid is not None else "a store login"
    log("%s refused for %s: %s" % (name, who, why))
    raise Refuse(code, why)


def pay_sign_key(salt):
    """The card-payment sign key: derived from the salt of the key file the
    game reads too, so no key is written anywhere."""
    return hashlib.md5(("channel-pay:" + salt).encode("utf-8")).hexdigest()


def upay_sign(salt, gameuid, trade_id, amount):
    text = str(gameuid) + trade_id + amount + pay_sign_key(salt)
    return hashlib.md5(text.encode("utf-8")).hexdigest()


def _tables(db):
    db.execute("""CREATE TABLE IF NOT EXISTS store_tokens (
                    token TEXT PRIMARY KEY,
                    device_id TEXT NOT NULL,
                    created INTEGER NOT NULL)""")
    db.execute("""CREATE TABLE IF NOT EXISTS store_orders (
                    trade_id TEXT PRIMARY KEY,
                    gameuid INTEGER NOT NULL,
                    goods_id TEXT NOT NULL,
                    kind TEXT NOT NULL,
                    amount INTEGER NOT NULL,
                    price INTEGER NOT NULL,
                    state TEXT NOT NULL,
                    created INTEGER NOT NULL,
                    paid INTEGER)""")


# -- the configuration's packages ------------------------------------------------

def packages(rules):
    return [p for p in rules.rows(PACKAGE_TAG)
            if p.get("product_id") and p.get("kind") in ("coin", "cash", "fund", "vip")
            and p.int("amount") > 0]


def package_by_goods(rules, goods_id):
    for p in packages(rules):
        if p.get("product_id") == goods_id:
            return p
    return None


def package_by_kind_amount(rules, kind, amount):
    order_kind = {"coin": "coin", "points": "cash"}.get(kind)
    for p in packages(rules):
        if p.get("kind") == order_kind and p.int("amount") == amount:
            return p
    return None


def credit_kind(package_kind):
    """What a package credits: coins, cash ("points"), or the growth fund."""
    return {"coin": "coin", "fund": "fund", "vip": "vip"}.get(package_kind, "points")


def price_text(hundredths):
    return "%d.%02d" % (hundredths // 100, hundredths % 100)


# -- tokens --------------------------------------------------------------------

def device_of_token(store, token, now):
    _tables(store.db)
    row = store.db.execute("SELECT device_id, created FROM store_tokens WHERE token = ?",
                           (token,)).fetchone()
    if row is None or now - row[1] > TOKEN_SECONDS:
        return None
    return row[0]


@command("StoreLoginCmd", params={"deviceId": Param(str, max_length=128)}, needs_login=False)
class StoreLoginCmd(Command):
    """The local store's login: a store token for the installation."""

    secret_params = ()

    def check(self, state, params, rules):
        if not params["deviceId"].strip():
            refuse(self.name, CODE_BAD_TOKEN, "no device id")

    def apply(self, state, params, rules, now):
        _tables(state.store.db)
        # Expired tokens go as new ones come, so requests without a login
        # cannot make the table grow without bound.
        state.store.db.execute("DELETE FROM store_tokens WHERE created < ?",
                               (now - TOKEN_SECONDS,))
        token = secrets.token_hex(16)
        state.store.db.execute("INSERT INTO store_tokens (token, device_id, created) "
                               "VALUES (?, ?, ?)", (token, params["deviceId"], now))
        return {"token": token}


class SessionCommand(Command):
    """A store channel's session check: the store token to the store user id."""

    token_param = "access_token"
    uid_key = "uid"
    secret_params = ("access_token", "token", "session")

    def device(self, state, params, now):
        device = device_of_token(state.store, params[self.token_param], now)
        if device is None:
            refuse(self.name, CODE_BAD_TOKEN, "unknown or expired store token")
        return device

    def check(self, state, params, rules):
        return None

    def apply(self, state, params, rules, now):
        return {self.uid_key: self.device(state, params, now)}


@command("FernickSessionCmd", params={"token": _TOKEN, "realm": Param(str, max_length=64)},
         needs_login=False)
class FernickSessionCmd(SessionCommand):
    token_param = "token"


@command("SavaneSessionCmd", params={"sava_uid": Param(str, max_length=128), "session": _TOKEN},
         needs_login=False)
class SavaneSessionCmd(SessionCommand):
    """Answers "code" 1 when the session belongs to the named store user."""

    token_param = "session"

    def apply(self, state, params, rules, now):
        device = device_of_token(state.store, params["session"], now)
        if device is None or device != params["sava_uid"]:
            log("SavaneSessionCmd: the session does not belong to the store user")
            return {"code": "0"}
        return {"code": "1"}


@command("zandraSessionCmd", params={"access_token": _TOKEN}, needs_login=False)
class ZandraSessionCmd(SessionCommand):
    pass


@command("PellowSessionCmd", params={"access_token": _TOKEN}, needs_login=False)
class PellowSessionCmd(SessionCommand):
    pass


@command("BreloSessionCmd", params={"access_token": _TOKEN}, needs_login=False)
class BreloSessionCmd(SessionCommand):
    uid_key = "u"


@command("tobbinSessionCmd", params={"access_token": _TOKEN}, needs_login=False)
class TobbinSessionCmd(SessionCommand):
    pass


@command("grindelSessionCmd", params={"access_token": _TOKEN, "uin": Param(str, max_length=128)},
         needs_login=False)
class GrindelSessionCmd(SessionCommand):
    def apply(self, state, params, rules, now):
        device = self.device(state, params, now)
        if device != params["uin"]:
            refuse(self.name, CODE_BAD_TOKEN, "the token belongs to another store user")
        return {"uid": device}


# -- orders --------------------------------------------------------------------

def new_order(state, package, now):
    _tables(state.store.db)
    trade_id = "T" + secrets.token_hex(10)
    state.store.db.execute(
        "INSERT INTO store_orders (trade_id, gameuid, goods_id, kind, amount, price, state, "
        "created) VALUES (?, ?, ?, ?, ?, ?, 'open', ?)",
        (trade_id, state.player["gameuid"], package.get("product_id"), package.get("kind"),
         package.int("amount"), package.int("price"), now))
    return trade_id


def order_of(state, trade_id):
    _tables(state.store.db)
    row = state.store.db.execute(
        "SELECT goods_id, kind, amount, price, state FROM store_orders "
        "WHERE trade_id = ? AND gameuid = ?", (trade_id, state.player["gameuid"])).fetchone()
    if row is None:
        return None
    return {"goods_id": row[0], "kind": row[1], "amount": row[2], "price": row[3],
            "state": row[4]}


def order_reply(trade_id, package_or_order):
    if isinstance(package_or_order, dict) and "goods_id" in package_or_order:
        goods, kind = package_or_order["goods_id"], package_or_order["kind"]
        amount, price = package_or_order["amount"], package_or_order["price"]
    else:
        goods, kind = package_or_order.get("product_id"), package_or_order.get("kind")
        amount, price = package_or_order.int("amount"), package_or_order.int("price")
    return {"tradeId": trade_id, "goodsId": goods, "kind": credit_kind(kind),
            "amount": str(amount), "price": price_text(price)}


class OrderCommand(Command):
    def package(self, state, params, rules):
        package = package_by_goods(rules, params["goodsId"])
        if package is None:
            refuse(self.name, CODE_UNKNOWN_PRODUCT, "unknown product %s" % params["goodsId"][:64],
                   state.player["gameuid"])
        return package

    def check(self, state, params, rules):
        self.package(state, params, rules)


@command("StoreOrderCmd", params={"goodsId": Param(str, required=False, default="", max_length=64),
                                  "kind": Param(str, required=False, default="", max_length=16),
                                  "amount": Param(int, required=False, default=0),
                                  "tradeId": Param(str, required=False, default="",
                                                   max_length=64)})
class StoreOrderCmd(OrderCommand):
    """The local store's order for a purchase: by product id, or by kind and
    amount; with a trade id, the open order a channel's order command made."""

    secret_params = ("tradeId",)

    def check(self, state, params, rules):
        gameuid = state.player["gameuid"]
        if params["tradeId"]:
            order = order_of(state, params["tradeId"])
            if order is None:
                refuse(self.name, CODE_UNKNOWN_ORDER, "unknown order", gameuid)
            if order["state"] != "open":
                refuse(self.name, CODE_ORDER_PAID, "order already paid", gameuid)
            return None
        if params["goodsId"]:
            package = package_by_goods(rules, params["goodsId"])
        else:
            package = package_by_kind_amount(rules, params["kind"], params["amount"])
        if package is None:
            refuse(self.name, CODE_UNKNOWN_PRODUCT, "unknown product %s" %
                   (params["goodsId"][:64] or "%s:%d" % (params["kind"], params["amount"])),
                   gameuid)
        if package.get("kind") == "fund":
            offers.check_buy(state.player)  # the growth fund is bought once
        if package.get("kind") == "vip":
            vip.check_store_card(state.player, rules, package.int("amount"))
        return None

    def apply(self, state, params, rules, now):
        if params["tradeId"]:
            return order_reply(params["tradeId"], order_of(state, params["tradeId"]))
        if params["goodsId"]:
            package = package_by_goods(rules, params["goodsId"])
        else:
            package = package_by_kind_amount(rules, params["kind"], params["amount"])
        return order_reply(new_order(state, package, now), package)


@command("PellowOrderCmd", params={"goodsId": Param(str, max_length=64)})
class PellowOrderCmd(OrderCommand):
    def apply(self, state, params, rules, now):
        package = self.package(state, params, rules)
        trade_id = new_order(state, package, now)
        signature = hashlib.md5(("pellow:" + trade_id + ":" + package.get("product_id"))
                                .encode("utf-8")).hexdigest()
        return {"respCode": "200", "pellowSignature": signature, "pellowOrder": trade_id}


@command("BreloOrderCmd", params={"goodsId": Param(str, max_length=64)})
class BreloOrderCmd(OrderCommand):
    def apply(self, state, params, rules, now):
        package = self.package(state, params, rules)
        trade_id = new_order(state, package, now)
        return {"status": "200010000", "out_order_no": trade_id,
                "api_key": secrets.token_hex(8), "submit_time": str(now)}


@command("StoreOrderStateCmd", params={"tradeId": Param(str, max_length=64)})
class StoreOrderStateCmd(Command):
    """Looks an order of the player up: whether it is paid, and the player's
    cash and coins now. The client asks when the answer to its payment
    report was lost, to learn whether the report ran."""

    secret_params = ("tradeId",)

    def check(self, state, params, rules):
        if order_of(state, params["tradeId"]) is None:
            refuse(self.name, CODE_UNKNOWN_ORDER, "unknown order", state.player["gameuid"])
        return None

    def apply(self, state, params, rules, now):
        order = order_of(state, params["tradeId"])
        login = state.player["login"]
        return {"state": order["state"], "kind": credit_kind(order["kind"]),
                "amount": str(order["amount"]), "goodsId": order["goods_id"],
                "coin": str(login.get("coin", "0")), "points": str(login.get("points", "0"))}


# -- the payment report ----------------------------------------------------------

@command("UpayCmd", params={"tradeId": Param(str, max_length=64),
                            "points": Param(str, max_length=12),
                            "sign": Param(str, max_length=64)})
class UpayCmd(Command):
    """Credits a paid order once: the sign, the order and its amount must
    agree, and the package must still be on sale at the order's price."""

    secret_params = ("tradeId", "sign")

    def check(self, state, params, rules):
        gameuid = state.player["gameuid"]
        salt = getattr(state.store, "salt", None)
        if not salt:
            refuse(self.name, CODE_BAD_SIGN, "the server has no pay key", gameuid)
        expected = upay_sign(salt, gameuid, params["tradeId"], params["points"])
        if not hmac.compare_digest(expected, params["sign"].lower()):
            refuse(self.name, CODE_BAD_SIGN, "wrong sign", gameuid)
        order = order_of(state, params["tradeId"])
        if order is None:
            refuse(self.name, CODE_UNKNOWN_ORDER, "unknown order", gameuid)
        if order["state"] != "open":
            refuse(self.name, CODE_ORDER_PAID, "order already paid (replayed order id)", gameuid)
        if params["points"] != str(order["amount"]):
            refuse(self.name, CODE_WRONG_AMOUNT, "amount %s differs from the order's" %
                   params["points"][:12], gameuid)
        package = package_by_goods(rules, order["goods_id"])
        if package is None or package.int("price") != order["price"]:
            refuse(self.name, CODE_UNKNOWN_PRODUCT, "product %s is not on sale at the order's price"
                   % order["goods_id"], gameuid)
        if order["kind"] == "fund":
            offers.check_buy(state.player)
        if order["kind"] == "vip":
            vip.check_store_card(state.player, rules, order["amount"])
        return None

    def apply(self, state, params, rules, now):
        order = order_of(state, params["tradeId"])
        state.store.db.execute("UPDATE store_orders SET state = 'paid', paid = ? "
                               "WHERE trade_id = ?", (now, params["tradeId"]))
        kind = credit_kind(order["kind"])
        login = state.player["login"]
        extra = {}
        if kind == "fund":
            offers.buy_fund(state.player)
        elif kind == "vip":
            # a store-priced VIP card: its days, answered as the VIP record
            extra[vip.RECORD] = vip.answer_record(
                vip.grant_card(state.player, rules, order["amount"], now))
        else:
            login[kind] = str(int(login.get(kind, "0") or 0) + order["amount"])
        log("UpayCmd credited %d %s to player %s (%s)" % (order["amount"], kind,
                                                         state.player["gameuid"],
                                                         order["goods_id"]))
        bonus = first_recharge_reward(login, rules, kind, order["amount"], now)
        return dict(extra, kind=kind, credited=str(order["amount"]), goodsId=order["goods_id"],
                    firstRecharge=str(bonus), coin=str(login.get("coin", "0")),
                    points=str(login.get("points", "0")))


# -- the live store's login service ------------------------------------------------

def quellan_login(store, body, now):
    """POST "tokenKey=<token>" to "/latest/sns/quellan/login.php": the store
    user id of a valid store token as {"data": {"guid": id}}."""
    from urllib.parse import parse_qs
    try:
        form = parse_qs(body.decode("utf-8"), keep_blank_values=True)
    except UnicodeDecodeError:
        form = {}
    token = (form.get("tokenKey") or [""])[0]
    with store.transaction():
        device = device_of_token(store, token, now) if token else None
    if device is None:
        log("quellan login refused: unknown or expired store token")
        return {"errorCode": CODE_BAD_TOKEN, "errorMsg": "unknown or expired store token"}
    return {"data": {"guid": device}}
