"""The travelling peddler: a paid farm service from level 14. The load-game
record "express" holds the service ("serviceTime", when it ends; "perUseTime",
the last purchase or refusal; "selectItem", the offers of the last search
keyed "0", "1", "2"; "finalItem", the bought item waiting to be collected).

"ExpressCommand" does one thing per "method":
- "doActivate": the first day of service, free (once per farm);
- "doSearch" {"itemId"}: the peddler looks for an item the player may wish
  for (an Item row of type "crop" or "machine", unlocked at the player's
  level, "peddlerChoose" not "0") and brings three offers. The offers are the
  server's: counts and coin prices drawn from the item's row ("maxsell_coin",
  or "sell_coin") with a generator seeded by the farm, the item and the game
  day, so a wish made twice on one day brings the same offers;
- "doBuy" {"itemIndex" 1-3}: buys that offer for its coins; the item waits
  in "finalItem" and the peddler rests for REST seconds;
- "doHarvest": the waiting item goes into the package (its barn must have
  room);
- "doNochoose": all offers refused; the peddler rests;
- "doBuyTime" {"timeId" 1-3, "useVipCard"}: service days for cash, counted
  from now. The price is the server's: the VIP price (VIP function 9 of
  the configuration) for a player whose VIP card runs, sale or not (the
  client's "useVipCard" is not trusted); else the sale price of
  "expressPrice" while the login's "openparams" name a running
  "expressActivity" (a sale price of 1 stands for no sale); else the base
  price.
Every reply carries the record as "express" and the player's "coin" and
"points"."""

import math
import random

from . import Command, Param, Refuse, command
from ..farm import add_to_package, storage_room, to_int

CODE_LEVEL = 9881           # below level 14
CODE_ACTIVE = 9882          # the service was already activated
CODE_NO_SERVICE = 9883      # no service, or its time is over
CODE_BUSY = 9884            # offers or a bought item are pending, or the peddler rests
CODE_NOT_WISHED = 9885      # the item is not one the peddler looks for
CODE_NO_OFFER = 9886        # no offer at that index
CODE_NO_COINS = 9887        # not enough coins for the offer
CODE_NOTHING = 9888         # no bought item to collect
CODE_FULL = 9889            # the barn has no room for the bought item
CODE_NO_CASH = 9890         # not enough cash for the service days

LEVEL = 14
DAY = 86400
REST = 7200
# Service days on offer: (days, base cash price), offer 1 to 3.
DAY_OFFERS = ((1, 15), (5, 60), (10, 100))
# The VIP function whose value prices the days of a VIP player.
VIP_FUNC = 9
# Offer counts (each plus 0-2 drawn) and their mark-up on the unit price.
OFFER_COUNTS = (3, 6, 10)
OFFER_MARKUP = (1.3, 1.2, 1.1)
METHODS = ("doActivate", "doSearch", "doBuy", "doHarvest", "doNochoose", "doBuyTime")


def record(player):
    """The farm's peddler record, or None."""
    express = player["loadgame"].get("express")
    return express if isinstance(express, dict) and "serviceTime" in express else None


def _offers(express):
    offers = express.get("selectItem")
    if isinstance(offers, dict):
        return [offers[k] for k in sorted(offers, key=lambda k: to_int(k))
                if isinstance(offers[k], dict)]
    if isinstance(offers, list):
        return [o for o in offers if isinstance(o, dict)]
    return []


def _final(express):
    final = express.get("finalItem")
    return final if isinstance(final, dict) and final else None


def wishable(rules, item_id, level):
    row = rules.row(item_id, "Item")
    return (row is not None and row.get("type") in ("crop", "machine")
            and row.int("unlock_level", 1) <= level and row.get("peddlerChoose") != "0")


def make_offers(player, rules, item_id, now):
    """The three offers for the item on this game day: [{"id", "cnt", "price"}]."""
    row = rules.row(item_id, "Item")
    unit = row.float("maxsell_coin") or float(row.int("sell_coin")) or 1.0
    rng = random.Random("%s:%s:%d" % (player.get("gameuid"), item_id, now // DAY))
    offers = []
    for count, markup in zip(OFFER_COUNTS, OFFER_MARKUP):
        cnt = count + rng.randint(0, 2)
        offers.append({"id": str(item_id), "cnt": str(cnt),
                       "price": str(max(1, math.ceil(cnt * unit * markup)))})
    return offers


def _vip_price(player, rules, now, offer):
    """The VIP price of offer 1-3, or None when the player is no VIP: with
    f the configuration's figure of VIP function 9 and q = f // 10, offer 1
    costs q x 1.5 (truncated), offer 2 6 x q and offer 3 10 x q."""
    from . import vip
    if not vip.is_vip(player, rules, now):
        return None
    q = vip.func_max(rules, VIP_FUNC) // 10
    return (int(q * 1.5), 6 * q, 10 * q)[offer - 1]


def _sale_price(player, now, offer):
    """The sale price of offer 1-3 while the peddler's sale runs, or None."""
    params = str(player["login"].get("openparams", ""))
    end = None
    for pair in params.split(","):
        key, _, value = pair.partition(":")
        if key.strip() == "expressActivity":
            end = to_int(value)
    if end is None or end - now < 1:
        return None
    prices = player["loadgame"].get("expressPrice")
    if isinstance(prices, dict):
        prices = [prices[k] for k in sorted(prices, key=lambda k: to_int(k))]
    if not isinstance(prices, list) or len(prices) < offer:
        return None
    price = to_int(prices[offer - 1], 0)
    return price if price > 1 else None


def day_price(player, rules, now, offer):
    """What offer 1-3 of service days costs the player now, in cash: for a
    VIP the VIP price (sale or not); for anyone else the sale price while
    the sale runs (a sale price of 1 is no sale), else the base price."""
    vip = _vip_price(player, rules, now, offer)
    if vip is not None:
        return vip
    sale = _sale_price(player, now, offer)
    return sale if sale is not None else DAY_OFFERS[offer - 1][1]


def _reply(state):
    login = state.player["login"]
    express = record(state.player)
    return {"express": express if express is not None else {},
            "coin": str(login.get("coin", "0")), "points": str(login.get("points", "0"))}


@command("ExpressCommand", params={
    "method": Param(str, choices=METHODS),
    "itemId": Param(str, required=False, default="", max_length=12),
    "itemIndex": Param(int, required=False, default=0),
    "timeId": Param(int, required=False, default=0),
    "useVipCard": Param(int, required=False, default=0)})
class ExpressCommand(Command):
    """The peddler's service; the server decides and pays (module doc)."""

    def check(self, state, params, rules):
        player = state.player
        if to_int(player["login"].get("level"), 1) < LEVEL:
            raise Refuse(CODE_LEVEL, "the peddler comes from level %d" % LEVEL)
        method = params["method"]
        express = record(player)
        if method == "doActivate":
            if express is not None:
                raise Refuse(CODE_ACTIVE, "the peddler's service was activated before")
            return
        if express is None:
            raise Refuse(CODE_NO_SERVICE, "the peddler's service is not active")
        getattr(self, "_check_" + method)(state, params, rules, express)

    def _check_doSearch(self, state, params, rules, express):
        level = to_int(state.player["login"].get("level"), 1)
        if not wishable(rules, params["itemId"], level):
            raise Refuse(CODE_NOT_WISHED, "the peddler does not look for %r" % params["itemId"])

    def _check_doBuy(self, state, params, rules, express):
        offers = _offers(express)
        index = params["itemIndex"]
        if not 1 <= index <= len(offers):
            raise Refuse(CODE_NO_OFFER, "no offer %d" % index)
        if to_int(state.player["login"].get("coin")) < to_int(offers[index - 1].get("price")):
            raise Refuse(CODE_NO_COINS, "not enough coins for the offer")

    def _check_doHarvest(self, state, params, rules, express):
        final = _final(express)
        if final is None:
            raise Refuse(CODE_NOTHING, "nothing to collect")
        for item_id, count in final.items():
            if not storage_room(state.player, rules, item_id, to_int(count)):
                raise Refuse(CODE_FULL, "no room for the bought item")

    def _check_doNochoose(self, state, params, rules, express):
        if not _offers(express):
            raise Refuse(CODE_NO_OFFER, "no offers to refuse")

    def _check_doBuyTime(self, state, params, rules, express):
        if not 1 <= params["timeId"] <= len(DAY_OFFERS):
            raise Refuse(CODE_NO_OFFER, "no service offer %d" % params["timeId"])

    def apply(self, state, params, rules, now):
        player = state.player
        method = params["method"]
        express = record(player)
        if method == "doActivate":
            player["loadgame"]["express"] = {"perUseTime": "0", "serviceTime": str(now + DAY),
                                             "finalItem": {}, "selectItem": {}}
            return _reply(state)
        if method == "doSearch":
            if to_int(express.get("serviceTime")) <= now:
                raise Refuse(CODE_NO_SERVICE, "the peddler's service time is over")
            if (_offers(express) or _final(express) is not None
                    or to_int(express.get("perUseTime")) + REST > now):
                raise Refuse(CODE_BUSY, "the peddler is not free")
            offers = make_offers(player, rules, params["itemId"], now)
            express["selectItem"] = {str(i): o for i, o in enumerate(offers)}
            reply = _reply(state)
            reply["selectItem"] = express["selectItem"]
            return reply
        if method == "doBuy":
            offer = _offers(express)[params["itemIndex"] - 1]
            login = player["login"]
            login["coin"] = str(to_int(login.get("coin")) - to_int(offer.get("price")))
            express["finalItem"] = {str(offer.get("id")): str(offer.get("cnt"))}
            express["selectItem"] = {}
            express["perUseTime"] = str(now)
            reply = _reply(state)
            reply["code"] = 1
            return reply
        if method == "doHarvest":
            for item_id, count in _final(express).items():
                add_to_package(player, item_id, to_int(count))
            express["finalItem"] = {}
            return _reply(state)
        if method == "doNochoose":
            express["selectItem"] = {}
            express["finalItem"] = {}
            express["perUseTime"] = str(now)
            return _reply(state)
        # doBuyTime
        offer = params["timeId"]
        price = day_price(player, rules, now, offer)
        login = player["login"]
        if to_int(login.get("points")) < price:
            raise Refuse(CODE_NO_CASH, "not enough cash for the service days")
        login["points"] = str(to_int(login.get("points")) - price)
        express["perUseTime"] = "0"
        express["serviceTime"] = str(now + DAY_OFFERS[offer - 1][0] * DAY)
        express["finalItem"] = {}
        express["selectItem"] = {}
        reply = _reply(state)
        reply["cost"] = str(price)
        return reply
