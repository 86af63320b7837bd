"""The newspaper of the news stand: "mailbox/GetMailboxData" answers the
player's newspaper list, drawn by the server from the unsold offers on the
market stalls of the player's friends (advertised offers first), with the
configuration's daily deal as entry "0" while it runs and, while the deal has
no purchase left today, the promotions that page 1 shows as pictures
(`arrange`: where every offer is seen).

The list is kept in the load-game record "newspaper" {"coinTime",
"callTime", "trade", "dealDay", "dealLeft"}. A plain poll draws a new list
once the last one is NEWS_SECONDS old; a paid refresh ("useCoin" 1 or
"useCash" 1) draws one at once, for COIN_PRICE coins at most once a day
(COIN_DAY seconds after the last coin refresh) or CASH_PRICE cash. The reply
carries the player's purses after the payment.

The daily deal is an Item row of type "newsdeal": "sellinfo" names the
goods and how many (at most 9), "disCash_cost" the cash price of the batch,
"number" the purchases a day. Its id on the wire is the goods id plus 100
times the count; "BuyItemCommand" with that id (the shop hands it over)
buys it once per command, with the count, cash and storage room checked
here. Its reply carries the newspaper list again ("mailbox"), placed for
the purchases then left."""

from . import Command, Param, Refuse, command
from .friends import friends_of
from .market import AD_RUNS, _npc_ids, _on_sale, _sold, _stall_list
from ..farm import add_to_package, storage_room, to_int as _int
from ..rules import pairs

CODE_COIN_REFRESH_USED = 9641  # a coin refresh within a day of the last one
CODE_NO_COINS = 9642           # not enough coins for the refresh
CODE_NO_CASH = 9643            # not enough cash for the refresh or the deal
CODE_TWO_PURSES = 9644         # both "useCoin" and "useCash"
CODE_NO_DEAL = 9645            # no deal runs under that id
CODE_DEAL_SOLD_OUT = 9646      # no purchases of the deal left today
CODE_DEAL_COUNT = 9647         # the count is not the deal's
CODE_NO_ROOM = 9648            # the material storage cannot take the goods
CODE_NO_PLAYER = 9650          # the friend named does not exist

COIN_PRICE = 200
CASH_PRICE = 1
COIN_DAY = 86400
NEWS_SECONDS = 300
DAY = 86400
MOST_OFFERS = 15
DEAL_TYPE = "newsdeal"


def record_of(player):
    rec = player["loadgame"].get("newspaper")
    if not isinstance(rec, dict):
        rec = {}
        player["loadgame"]["newspaper"] = rec
    for key in ("coinTime", "callTime"):
        rec.setdefault(key, "0")
    if not isinstance(rec.get("trade"), list):
        rec["trade"] = []
    return rec


# -- the daily deal -------------------------------------------------------------------

def deal_row(rules):
    """The configured deal (the first "newsdeal" Item row with goods), or None."""
    for row in rules.rows("Item"):
        if row.get("type") == DEAL_TYPE and deal_goods(row) is not None:
            return row
    return None


def deal_goods(row):
    """(goods id, count) of a deal row; None when it names none or more than 9."""
    content = pairs(row.get("sellinfo"))
    if not content or not 1 <= content[0][1] <= 9 or content[0][0] // 100 % 10 != 0:
        return None
    return content[0][0], content[0][1]


def deal_id(row):
    goods, count = deal_goods(row)
    return goods + 100 * count


def _deal_left(rec, row, now):
    """Purchases of the deal left today (a new day starts them again)."""
    day = now // DAY
    if _int(rec.get("dealDay"), -1) != day:
        rec["dealDay"] = str(day)
        rec["dealLeft"] = str(max(0, row.int("number", 1)))
    return _int(rec.get("dealLeft"))


def is_deal(rules, item_id):
    row = deal_row(rules)
    return row is not None and deal_id(row) == item_id


def check_deal(state, params, rules, now):
    row = deal_row(rules)
    if row is None or deal_id(row) != params.get("itemId"):
        raise Refuse(CODE_NO_DEAL, "no deal runs under that id")
    goods, count = deal_goods(row)
    if params.get("itemAccount") != count:
        raise Refuse(CODE_DEAL_COUNT, "the count is not the deal's")
    player = state.player
    if _deal_left(dict(record_of(player)), row, now) < 1:
        raise Refuse(CODE_DEAL_SOLD_OUT, "no purchases of the deal left today")
    if _int(player["login"].get("points")) < row.int("disCash_cost", 0):
        raise Refuse(CODE_NO_CASH, "not enough cash")
    if not storage_room(player, rules, goods, count):
        raise Refuse(CODE_NO_ROOM, "the storage cannot take the goods")
    return row


def buy_deal(state, params, rules, now):
    row = check_deal(state, params, rules, now)
    goods, count = deal_goods(row)
    player = state.player
    login = player["login"]
    price = row.int("disCash_cost", 0)
    login["points"] = str(_int(login.get("points")) - price)
    rec = record_of(player)
    left = _deal_left(rec, row, now) - 1
    rec["dealLeft"] = str(left)
    total = add_to_package(player, goods, count)
    return {"points": login.get("points", "0"), "coin": login.get("coin", "0"),
            "items": {str(goods): str(total)}, "cost": {"points": str(price), "coin": "0"},
            "itemcnt": str(left), "mailbox": _reply(state, rules, rec, now)["mailbox"]}


# -- the list ---------------------------------------------------------------------------

def _offers(state, now):
    """The unsold stall offers of the player's friends, advertised first,
    newest first; at most MOST_OFFERS."""
    advertised, others = [], []
    for friend in friends_of(state.store, state.player["gameuid"], now):
        loadgame = friend["loadgame"]
        trade = loadgame.get("tradelist")
        if not isinstance(trade, dict):
            continue
        ids = _npc_ids(loadgame)
        login = friend["login"]
        for stall in _stall_list(trade):
            if not _on_sale(stall) or _sold(stall, ids):
                continue
            entry = {"itemid": str(stall.get("itemid")), "price": str(stall.get("price")),
                     "itemcnt": str(stall.get("itemcnt")),
                     "uname": str(login.get("displayname", "")),
                     "gameuid": str(friend["gameuid"]),
                     "socialxpbad": str(login.get("charm", login.get("socialxpbad", "0"))),
                     "dataid": str(stall.get("dataid"))}
            ad = _int(stall.get("putAdTime")) + AD_RUNS - now >= 1
            (advertised if ad else others).append((_int(stall.get("create_time")), entry))
    result = []
    for group in (advertised, others):
        group.sort(key=lambda pair: -pair[0])
        result.extend(entry for _, entry in group)
    return result[:MOST_OFFERS]


def _promotion(name):
    return {"itemid": "0", "price": "0", "itemcnt": "0", "uname": "", "gameuid": "0",
            "promotion": name}


def arrange(head, offers, deal_offered):
    """The list as the newspaper lays it out. Pages hold four entries each,
    and the last page's fourth slot is the refresh panel, so no offer is put
    there (an offer that would stand there waits for the next list).

    While the deal can be bought (`deal_offered`), page 1 shows it (entry 0)
    and three offers in place of the front page: the offers follow the deal
    at once. Otherwise page 1 shows its front page and two promotions where
    entries 0 to 3 would stand: a lone offer goes to entry 2 (the one slot
    of a one-page paper), more offers start at entry 4."""
    if deal_offered:
        entries = [head] + offers
        return entries[:-1] if len(entries) % 4 == 0 else entries
    if len(offers) <= 1:
        return [head, _promotion("swim")] + offers + ([_promotion("market")] if offers else [])
    if len(offers) % 4 == 0:
        offers = offers[:-1]
    return [head, _promotion("swim"), _promotion("market"), _promotion("front")] + offers


def _reply(state, rules, rec, now):
    row = deal_row(rules)
    left = 0
    if row is not None:
        left = _deal_left(rec, row, now)
        head = {"itemid": str(deal_id(row)), "price": str(row.int("disCash_cost", 0)),
                "itemcnt": str(left), "uname": "", "gameuid": "0",
                "endTime": str(DAY - now % DAY)}
    else:
        head = _promotion("front")
    entries = arrange(head, list(rec["trade"]), left > 0)
    trade = {str(i): entry for i, entry in enumerate(entries)}
    login = state.player["login"]
    return {"mailbox": {"coinTime": str(rec["coinTime"]), "callTime": str(rec["callTime"]),
                        "trade": trade, "albumPlayers": {}},
            "points": login.get("points", "0"), "coin": login.get("coin", "0")}


@command("mailbox/GetMailboxData", params={
    "frienduid": Param(int, required=False, default=0),
    "useCoin": Param(int, required=False, default=0, choices=(0, 1)),
    "useCash": Param(int, required=False, default=0, choices=(0, 1))})
class GetMailboxData(Command):
    """The player's newspaper list; a paid refresh draws a new one at once."""

    def check(self, state, params, rules):
        if params["useCoin"] and params["useCash"]:
            raise Refuse(CODE_TWO_PURSES, "one refresh is paid once")
        if params["frienduid"] and state.store.player_by_gameuid(params["frienduid"]) is None:
            raise Refuse(CODE_NO_PLAYER, "no such player")

    def apply(self, state, params, rules, now):
        player = state.player
        login = player["login"]
        rec = record_of(player)
        draw = now - _int(rec["callTime"]) >= NEWS_SECONDS
        if params["useCoin"]:
            if now - _int(rec["coinTime"]) < COIN_DAY:
                raise Refuse(CODE_COIN_REFRESH_USED, "the coin refresh of the day is used")
            if _int(login.get("coin")) < COIN_PRICE:
                raise Refuse(CODE_NO_COINS, "not enough coins")
            login["coin"] = str(_int(login.get("coin")) - COIN_PRICE)
            rec["coinTime"] = str(now)
            draw = True
        elif params["useCash"]:
            if _int(login.get("points")) < CASH_PRICE:
                raise Refuse(CODE_NO_CASH, "not enough cash")
            login["points"] = str(_int(login.get("points")) - CASH_PRICE)
            draw = True
        if draw:
            rec["trade"] = _offers(state, now)
            rec["callTime"] = str(now)
        return _reply(state, rules, rec, now)
