"""The shop's purchases that place nothing: goods bought into the package
("BuyItemCommand"), coins bought with cash when a price is short
("BuySouceByCash" "lackCoinBuy"), and the package offers of the shop's
offer tab ("other/ActivityBase" "PackageBuyActivity", handed over by the
level module's handler of that command). Also the draw of the special-tree
offers, which "building/Buy" places: the offer names the trees it can give
("outputTree"), the server draws which one the player gets.

Every price is the configuration's: the counts the client names are what it
buys, never what it pays; the reply carries the figures the client takes
over its own (cash and coins after the purchase, what was charged)."""

import random

from . import Command, Param, Refuse, command, newspaper, recharge
from ..farm import add_to_package, package_count, to_int as _int
from ..rules import pairs

CODE_NOT_FOR_SALE = 9561   # no price in the configuration, or not a good
CODE_LOCKED = 9562         # above the player's level
CODE_NO_CASH = 9563        # not enough cash
CODE_NO_COINS = 9564       # not enough coins
CODE_BAD_AMOUNT = 9565     # a count outside 1..MAX_COUNT, or nothing named
CODE_NO_OFFER = 9566       # the package offer is not open to the player
CODE_BOUGHT = 9567         # the package offer was bought already

MAX_COUNT = 9999           # units of one good in one purchase
MAX_COINS = 10000000       # coins bought in one purchase
COIN_ITEM = 100021
OFFER_TAB = 6


def _level(player):
    return _int(player["login"].get("level"), 1)


def _good(rules, item_id, player):
    row = rules.row(item_id, "Item")
    if row is None:
        raise Refuse(CODE_NOT_FOR_SALE, "not a good")
    if row.int("unlock_level", 1) > _level(player):
        raise Refuse(CODE_LOCKED, "the good is locked")
    return row


def _lines(params):
    """[(item id, count)] the command names: the "items" object, or
    "itemId" with "itemAccount"."""
    lines = []
    items = params.get("items")
    if isinstance(items, dict):
        for key, value in items.items():
            item_id, count = _int(key, -1), _int(value, -1)
            if item_id <= 0 or not 1 <= count <= MAX_COUNT:
                raise Refuse(CODE_BAD_AMOUNT, "a count outside the allowed range")
            lines.append((item_id, count))
    elif params.get("itemId"):
        if not 1 <= params["itemAccount"] <= MAX_COUNT:
            raise Refuse(CODE_BAD_AMOUNT, "a count outside the allowed range")
        lines.append((params["itemId"], params["itemAccount"]))
    if not lines:
        raise Refuse(CODE_BAD_AMOUNT, "nothing to buy")
    return lines


def goods_price(rules, player, lines, cash_only):
    """(cash, coins) the goods cost: a good with a cash price is paid in
    cash, else in coins at its coin price; `cash_only` (the material offer)
    sells only goods with a cash price."""
    cash = coins = 0
    for item_id, count in lines:
        row = _good(rules, item_id, player)
        if row.int("cash_cost", 0) >= 1:
            cash += row.int("cash_cost") * count
        elif not cash_only and row.int("coin_cost", 0) >= 1:
            coins += row.int("coin_cost") * count
        else:
            raise Refuse(CODE_NOT_FOR_SALE, "the good has no price")
    return cash, coins


def _purses(login):
    return {"points": login.get("points", "0"), "coin": login.get("coin", "0")}


@command("BuyItemCommand", params={
    "items": Param(dict, required=False),
    "itemId": Param(int, required=False, default=0, min=0),
    "itemAccount": Param(int, required=False, default=0)})
class BuyItemCommand(Command):
    """Goods into the package. The "items" object is the shortfall of a
    material price, bought with cash; "itemId" and "itemAccount" buy one good
    at its own price (cash when it has one, else coins)."""

    def _price(self, state, params, rules):
        lines = _lines(params)
        return lines, goods_price(rules, state.player, lines,
                                  cash_only=isinstance(params.get("items"), dict))

    def check(self, state, params, rules):
        if newspaper.is_deal(rules, params.get("itemId")):
            return  # the deal's rules run with the clock, in apply
        _, (cash, coins) = self._price(state, params, rules)
        login = state.player["login"]
        if _int(login.get("points")) < cash:
            raise Refuse(CODE_NO_CASH, "not enough cash")
        if _int(login.get("coin")) < coins:
            raise Refuse(CODE_NO_COINS, "not enough coins")

    def apply(self, state, params, rules, now):
        if newspaper.is_deal(rules, params.get("itemId")):
            return newspaper.buy_deal(state, params, rules, now)
        lines, (cash, coins) = self._price(state, params, rules)
        login = state.player["login"]
        login["points"] = str(_int(login.get("points")) - cash)
        login["coin"] = str(_int(login.get("coin")) - coins)
        counts = {}
        for item_id, count in lines:
            counts[str(item_id)] = str(add_to_package(state.player, item_id, count))
        reply = _purses(login)
        reply.update({"items": counts, "cost": {"points": str(cash), "coin": str(coins)}})
        return reply


def coin_offer_cash(coins, cash_to_coin):
    """Cash for `coins` at `cash_to_coin` coins a cash: the nearest whole
    number (halves up), never below 1."""
    rate = max(1, cash_to_coin)
    return max(1, (2 * coins + rate) // (2 * rate))


@command("BuySouceByCash", params={"source": dict})
class BuySourceByCash(Command):
    """Coins bought with cash when a price is short ("lackCoinBuy"): the
    client names how many coins; the cash they cost follows from the
    "cashtocoin" rate of the player's level. A coin package of the recharge
    dialog ("coin") is the recharge module's."""

    def _offer(self, state, params, rules):
        source = params["source"]
        if source.get("type") != "lackCoinBuy":
            raise Refuse(CODE_NOT_FOR_SALE, "not a coin offer of the shop")
        coins = _int(source.get("num"), -1)
        if not 1 <= coins <= MAX_COINS:
            raise Refuse(CODE_BAD_AMOUNT, "a coin count outside the allowed range")
        row = rules.level_row(_level(state.player))
        rate = row.int("cashtocoin", 0) if row is not None else 0
        if rate < 1:
            raise Refuse(CODE_NOT_FOR_SALE, "no coin rate at this level")
        return coins, coin_offer_cash(coins, rate)

    def check(self, state, params, rules):
        if params["source"].get("type") == "coin":
            recharge.check_coin_package(state.player["login"], rules, params["source"])
            return
        _, cash = self._offer(state, params, rules)
        if _int(state.player["login"].get("points")) < cash:
            raise Refuse(CODE_NO_CASH, "not enough cash")

    def apply(self, state, params, rules, now):
        if params["source"].get("type") == "coin":
            return recharge.buy_coin_package(state.player["login"], rules, params["source"])
        coins, cash = self._offer(state, params, rules)
        login = state.player["login"]
        login["points"] = str(_int(login.get("points")) - cash)
        login["coin"] = str(_int(login.get("coin")) + coins)
        reply = _purses(login)
        reply["cost"] = str(cash)
        return reply


# -- package offers (run by "other/ActivityBase") ---------------------------

def _offers(player):
    record = player["loadgame"].get("PackageBuy")
    items = record.get("item") if isinstance(record, dict) else None
    return items if isinstance(items, dict) else None


def offer_price(row):
    """The cash a package offer costs: its package price, else its cash price."""
    price = row.int("disCash_cost", 0)
    return price if price >= 1 else max(0, row.int("cash_cost", 0))


def offer_content(row):
    """(item id, count, coins) of an offer's "sellinfo": the first pair is
    the good, a second pair's count is a number of coins."""
    content = pairs(row.get("sellinfo"))
    if not content or content[0][1] < 1:
        return None
    coins = content[1][1] if len(content) > 1 and content[1][1] > 0 else 0
    return content[0][0], content[0][1], coins


def _package_offer(state, params, rules):
    player = state.player
    activity = params.get("activityParams")
    packid = _int(activity.get("packid"), -1) if isinstance(activity, dict) else -1
    row = rules.row(packid)
    offers = _offers(player)
    if (row is None or row.get("type") != "specialsell" or row.int("in_store", -1) != OFFER_TAB
            or offers is None or str(packid) not in offers or offer_content(row) is None
            or offer_price(row) < 1):
        raise Refuse(CODE_NO_OFFER, "no such package offer")
    if str(offers[str(packid)]) == "1":
        raise Refuse(CODE_BOUGHT, "the package offer was bought")
    if row.int("unlock_level", 1) > _level(player):
        raise Refuse(CODE_LOCKED, "the package offer is locked")
    return row, offers


def check_package(state, params, rules):
    row, _ = _package_offer(state, params, rules)
    if _int(state.player["login"].get("points")) < offer_price(row):
        raise Refuse(CODE_NO_CASH, "not enough cash")


def apply_package(state, params, rules, now):
    row, offers = _package_offer(state, params, rules)
    player = state.player
    login = player["login"]
    price = offer_price(row)
    item_id, count, coins = offer_content(row)
    login["points"] = str(_int(login.get("points")) - price)
    if item_id == COIN_ITEM:
        login["coin"] = str(_int(login.get("coin")) + count)
    else:
        add_to_package(player, item_id, count)
    login["coin"] = str(_int(login.get("coin")) + coins)
    offers[str(row.id)] = "1"
    reply = _purses(login)
    reply.update({"packid": str(row.id), "cost": str(price),
                  "items": {str(item_id): str(package_count(player, item_id))},
                  "shopBuyNum": str(sum(1 for v in offers.values() if str(v) == "1"))})
    return reply


# -- special-tree offers (placed by "building/Buy" with "magicFruitId") ------

def special_trees(offer):
    """The tree ids a special-tree offer can give, in order; [] when the row
    is no such offer."""
    if offer is None or offer.int("isspecialFruit", 0) != 1:
        return []
    return [_int(t) for t in str(offer.get("outputTree") or "").split(",") if _int(t) > 0]


def tree_weights(player):
    """The farm's special-tree weights (load-game "treeRate", percentages in
    order), or None when the farm has none."""
    rates = player["loadgame"].get("treeRate")
    if isinstance(rates, dict):
        return [_int(v) for v in rates.values()]
    if isinstance(rates, list):
        return [_int(v) for v in rates]
    return None


def tree_position(weights, r):
    """The position a draw `r` (0 to 99) gives: each weight in order is taken
    from r, and the first position where r falls below 1 wins; past the last
    weight, the position after it; without weights, the first."""
    if weights is None:
        return 0
    for position, weight in enumerate(weights):
        r -= weight
        if r < 1:
            return position
    return len(weights)


def draw_special_tree(player, offer, dataid):
    """The tree the offer gives the farm's object `dataid`: drawn here, by a
    generator seeded by the farm and the object, with the farm's weights; a
    position past the list gives its last tree."""
    trees = special_trees(offer)
    r = random.Random("special-tree:%s:%s" % (player.get("gameuid"), dataid)).randrange(100)
    return trees[min(tree_position(tree_weights(player), r), len(trees) - 1)]
