"""Market stalls: "order/TradeCmd" with its actions.

A farm's stalls are the load-game record "tradelist": the stalls keyed "0",
"1", ... (each {"gameuid", "dataid", "itemid", "itemcnt", "price",
"create_time", "frienduid", "finish_time", "putAdTime", "cell_type"}, the
data id being the stall's position), beside "ad_cdstart" (the start of the
advert cool-down) and "point_time" (adverts paid for during the cool-down
and not used yet). Every farm has four ordinary stalls; up to seven more are
bought with cash and up to four open as the player's friends grow.

Goods leave the seller's package when listed and reach the buyer's package
when bought, the coins going to the buyer's purse at once and into the
seller's stall, which the seller collects ("getTradeReward"); both players
are saved in the request's transaction. The first buyer of an offer wins.
Prices are checked against the item's "maxsell_coin", never taken as they
come. An offer left on sale for an hour is bought by the non-player buyer
(3006) when its farm loads: its data id joins the load-game record
"npcBuyState" {"list": "id,id"} until the owner collects it."""

from . import Command, Param, Refuse, command
from ..farm import add_to_package, package_count, storage_room, to_int

CODE_NO_STALL = 9861       # no stall at that position
CODE_STALL_BUSY = 9862     # the stall holds an offer (or unsold coins)
CODE_BAD_ITEM = 9863       # not an item that can be sold at a stall
CODE_BAD_COUNT = 9864      # count outside 1..10
CODE_BAD_PRICE = 9865      # price outside 1..the item's highest price
CODE_NO_GOODS = 9866       # the package does not hold the goods
CODE_NO_CASH = 9867        # not enough cash
CODE_NO_ADVERT = 9868      # an advert during the cool-down that was not paid, or one running
CODE_NOT_ON_SALE = 9869    # the stall holds no unsold offer
CODE_OFFER_CHANGED = 9870  # the offer is not the one the client names
CODE_SOLD = 9871           # somebody bought the offer first
CODE_NOT_FRIEND = 9872     # the seller is no friend (or the player's own farm)
CODE_NO_COINS = 9873       # not enough coins
CODE_NO_ROOM = 9874        # the buyer's storage cannot take the goods
CODE_LEVEL = 9875          # the buyer's level is below the item's
CODE_NOT_SOLD = 9876       # nothing to collect at the stall
CODE_NO_CELL = 9877        # no locked stall is left to buy
CODE_CELL_PRICE = 9878     # the client's price of the locked stall is not the server's
CODE_NO_COOL_DOWN = 9879   # a paid advert while adverts are free
CODE_FEW_FRIENDS = 9880    # not enough friends for the stalls asked

NPC_BUYER = 3006
NPC_WAIT = 3600            # seconds an offer waits before the non-player buyer takes it
BASE_STALLS = 4
MOST_ITEMS = 10
AD_RUNS = 10800
AD_COOL_DOWN = 300
AD_PRICE = 1
CANCEL_PRICE = 1
CELL_PRICES = (5, 10, 50, 100, 200, 400, 600)
FRIEND_STEPS = (3, 5, 8, 16)
FIELDS = ("gameuid", "dataid", "itemid", "itemcnt", "price", "create_time", "frienduid",
          "finish_time", "putAdTime", "cell_type")


def _record(gameuid, dataid, cell_type=0):
    rec = {key: "0" for key in FIELDS}
    rec.update({"gameuid": str(gameuid), "dataid": str(dataid), "cell_type": str(cell_type)})
    return rec


def stalls_of(loadgame, gameuid):
    """The farm's stall record, with the four ordinary stalls made when
    missing (changes `loadgame`)."""
    trade = loadgame.get("tradelist")
    if not isinstance(trade, dict):
        trade = {}
        loadgame["tradelist"] = trade
    trade.setdefault("ad_cdstart", "0")
    trade.setdefault("point_time", "0")
    for i in range(BASE_STALLS):
        if not isinstance(trade.get(str(i)), dict):
            # A new stall takes its position as data id, or one above every
            # stall's when that is taken (a stall is named by it in the
            # commands).
            used = [to_int(stall.get("dataid")) for stall in _stall_list(trade)]
            trade[str(i)] = _record(gameuid, i if i not in used else max(used) + 1)
    return trade


def _stall_list(trade):
    """The stall records in position order."""
    result, i = [], 0
    while isinstance(trade.get(str(i)), dict):
        result.append(trade[str(i)])
        i += 1
    return result


def _npc_ids(loadgame):
    state = loadgame.get("npcBuyState")
    text = state.get("list", "") if isinstance(state, dict) else ""
    return [piece for piece in str(text).split(",") if piece]


def _set_npc_ids(loadgame, ids):
    loadgame["npcBuyState"] = {"list": ",".join(ids)}


def _on_sale(stall):
    return to_int(stall.get("itemid")) > 0 and to_int(stall.get("itemcnt")) > 0


def _sold(stall, npc_ids):
    return _on_sale(stall) and (to_int(stall.get("frienduid")) != 0
                                or str(stall.get("dataid")) in npc_ids)


def npc_buys_on_load(player, now):
    """Offers on sale for NPC_WAIT seconds are bought by the non-player buyer."""
    loadgame = player["loadgame"]
    trade = stalls_of(loadgame, player["gameuid"])
    ids = _npc_ids(loadgame)
    for stall in _stall_list(trade):
        if (_on_sale(stall) and not _sold(stall, ids)
                and now - to_int(stall.get("create_time")) >= NPC_WAIT):
            ids.append(str(stall.get("dataid")))
    _set_npc_ids(loadgame, ids)


def visit_stalls(loadgame, gameuid):
    """A visited farm's stalls as a visitor sees them: the offers the
    non-player buyer took are shown sold to it."""
    trade = {k: (dict(v) if isinstance(v, dict) else v)
             for k, v in (loadgame.get("tradelist") or {}).items()}
    trade = stalls_of({"tradelist": trade}, gameuid)
    ids = _npc_ids(loadgame)
    for stall in _stall_list(trade):
        if _on_sale(stall) and to_int(stall.get("frienduid")) == 0 and str(stall["dataid"]) in ids:
            stall["frienduid"] = str(NPC_BUYER)
    return trade


def _stall(trade, dataid):
    stall = trade.get(str(dataid)) if dataid >= 0 else None
    if not isinstance(stall, dict):
        raise Refuse(CODE_NO_STALL, "no stall at %d" % dataid)
    return stall


def _item_row(rules, itemid):
    row = rules.row(itemid, "Item")
    if row is None or row.float("maxsell_coin") < 1 or row.get("type") in ("currency",):
        raise Refuse(CODE_BAD_ITEM, "item %s is not sold at stalls" % itemid)
    return row


def highest_price(row, count):
    """The most coins an offer of `count` may ask: the whole part of the
    item's "maxsell_coin" times the count."""
    return int(row.float("maxsell_coin")) * count


def _same_offer(stall, params):
    if (to_int(stall.get("itemid")) != params["itemid"]
            or to_int(stall.get("itemcnt")) != params["itemcnt"]
            or to_int(stall.get("price")) != params["price"]):
        raise Refuse(CODE_OFFER_CHANGED, "the stall holds another offer")


def _cool_down_runs(trade, now):
    return to_int(trade.get("ad_cdstart")) + AD_COOL_DOWN - now >= 1


def _pay(login, key, amount, code, what):
    have = to_int(login.get(key))
    if have < amount:
        raise Refuse(code, "not enough " + what)
    login[key] = str(have - amount)


def _fb_cells(trade):
    return sum(1 for stall in _stall_list(trade) if to_int(stall.get("cell_type")) == 1)


def _bought_cells(trade):
    return len(_stall_list(trade)) - BASE_STALLS - _fb_cells(trade)


OFFER = {"dataid": Param(int, required=False, default=-1),
         "itemid": Param(int, required=False, default=0),
         "itemcnt": Param(int, required=False, default=0),
         "price": Param(int, required=False, default=0)}


@command("order/TradeCmd", params=dict(OFFER, **{
    "action": Param(str, choices=("sendTrade", "buyTradeAd", "put2Ads", "cancelTrade",
                                  "doTrade", "getTradeReward", "buyTradeCell",
                                  "buyFbTradeCell")),
    "putAd": Param(int, required=False, default=0, choices=(0, 1)),
    "frienduid": Param(int, required=False, default=0),
    "isAdCell": Param(int, required=False, default=0),
    "cashCost": Param(int, required=False, default=0),
    "fbBoxCount": Param(int, required=False, default=0)}))
class TradeCmd(Command):
    """Every action checks and changes in apply: a refusal raised there
    undoes the command (also a seller saved on the way)."""

    def apply(self, state, params, rules, now):
        seller = self._seller(state, params)
        data = self._run(state.store, state.player, seller, params, rules, now)
        if seller is not None:
            state.store.save_player(seller)
        return data

    @staticmethod
    def _seller(state, params):
        if params["action"] != "doTrade":
            return None
        if params["frienduid"] == to_int(state.player["gameuid"]):
            raise Refuse(CODE_NOT_FRIEND, "the player's own stall")
        seller = state.store.player_by_gameuid(params["frienduid"])
        if seller is None:
            raise Refuse(CODE_NOT_FRIEND, "no such farm")
        return seller

    def _run(self, store, player, seller, params, rules, now):
        action = params["action"]
        loadgame, login = player["loadgame"], player["login"]
        trade = stalls_of(loadgame, player["gameuid"])
        if action == "buyTradeAd":
            if not _cool_down_runs(trade, now):
                raise Refuse(CODE_NO_COOL_DOWN, "adverts are free now")
            _pay(login, "points", AD_PRICE, CODE_NO_CASH, "cash")
            trade["point_time"] = str(to_int(trade.get("point_time")) + 1)
            return {"points": login["points"], "point_time": trade["point_time"]}
        if action == "sendTrade":
            return self._send(player, trade, params, rules, now)
        if action == "put2Ads":
            stall = _stall(trade, params["dataid"])
            self._unsold(stall, loadgame)
            _same_offer(stall, params)
            if to_int(stall.get("putAdTime")) + AD_RUNS - now >= 1:
                raise Refuse(CODE_NO_ADVERT, "the offer's advert still runs")
            if params["putAd"]:
                self._advertise(trade, now, restart=False)
            stall.update({"create_time": str(now),
                          "putAdTime": str(now) if params["putAd"] else "0"})
            return {"stall": dict(stall), "ad_cdstart": trade["ad_cdstart"],
                    "point_time": trade["point_time"]}
        if action == "cancelTrade":
            stall = _stall(trade, params["dataid"])
            self._unsold(stall, loadgame)
            _same_offer(stall, params)
            _pay(login, "points", CANCEL_PRICE, CODE_NO_CASH, "cash")
            add_to_package(player, params["itemid"], params["itemcnt"])
            trade[str(params["dataid"])] = _record(player["gameuid"], params["dataid"],
                                                   to_int(stall.get("cell_type")))
            return {"points": login["points"], "itemid": str(params["itemid"]),
                    "count": str(package_count(player, params["itemid"]))}
        if action == "doTrade":
            return self._buy(store, player, seller, params, rules, now)
        if action == "getTradeReward":
            stall = _stall(trade, params["dataid"])
            ids = _npc_ids(loadgame)
            if not _sold(stall, ids):
                raise Refuse(CODE_NOT_SOLD, "nothing to collect")
            _same_offer(stall, params)
            price = to_int(stall.get("price"))
            login["coin"] = str(to_int(login.get("coin")) + price)
            if str(params["dataid"]) in ids:
                ids.remove(str(params["dataid"]))
                _set_npc_ids(loadgame, ids)
            trade[str(params["dataid"])] = _record(player["gameuid"], params["dataid"],
                                                   to_int(stall.get("cell_type")))
            return {"coin": login["coin"], "price": str(price)}
        if action == "buyTradeCell":
            bought = _bought_cells(trade)
            if bought >= len(CELL_PRICES):
                raise Refuse(CODE_NO_CELL, "no locked stall is left")
            price = CELL_PRICES[bought]
            if params["cashCost"] != price:
                raise Refuse(CODE_CELL_PRICE, "the stall costs %d cash" % price)
            _pay(login, "points", price, CODE_NO_CASH, "cash")
            position = len(_stall_list(trade))
            trade[str(position)] = _record(player["gameuid"], position)
            return {"points": login["points"], "dataid": str(position)}
        # buyFbTradeCell
        opened, count = _fb_cells(trade), params["fbBoxCount"]
        if count < 1 or opened + count > len(FRIEND_STEPS):
            raise Refuse(CODE_NO_CELL, "no such friend stalls")
        friends = len(store.friend_gameuids(player["gameuid"]))
        if friends < sum(FRIEND_STEPS[:opened + count]):
            raise Refuse(CODE_FEW_FRIENDS, "not enough friends")
        first = len(_stall_list(trade))
        for position in range(first, first + count):
            trade[str(position)] = _record(player["gameuid"], position, cell_type=1)
        return {"fbBoxCount": str(count)}

    @staticmethod
    def _unsold(stall, loadgame):
        if not _on_sale(stall):
            raise Refuse(CODE_NOT_ON_SALE, "the stall holds no offer")
        if _sold(stall, _npc_ids(loadgame)):
            raise Refuse(CODE_SOLD, "the offer is sold")

    @staticmethod
    def _advertise(trade, now, restart):
        """An advert: free outside the cool-down (which then restarts), else
        it uses a paid one. `restart` restarts the cool-down also then."""
        if _cool_down_runs(trade, now):
            points = to_int(trade.get("point_time"))
            if points < 1:
                raise Refuse(CODE_NO_ADVERT, "an advert during the cool-down is paid")
            trade["point_time"] = str(points - 1)
            if restart:
                trade["ad_cdstart"] = str(now)
        else:
            trade["ad_cdstart"] = str(now)

    def _send(self, player, trade, params, rules, now):
        stall = _stall(trade, params["dataid"])
        if _on_sale(stall):
            raise Refuse(CODE_STALL_BUSY, "the stall holds an offer")
        row = _item_row(rules, params["itemid"])
        if not 1 <= params["itemcnt"] <= MOST_ITEMS:
            raise Refuse(CODE_BAD_COUNT, "1 to %d items a stall" % MOST_ITEMS)
        if not 1 <= params["price"] <= max(1, highest_price(row, params["itemcnt"])):
            raise Refuse(CODE_BAD_PRICE, "the price is out of the item's range")
        if package_count(player, params["itemid"]) < params["itemcnt"]:
            raise Refuse(CODE_NO_GOODS, "the package does not hold the goods")
        if params["putAd"]:
            self._advertise(trade, now, restart=True)
        add_to_package(player, params["itemid"], -params["itemcnt"])
        stall.update({"itemid": str(params["itemid"]), "itemcnt": str(params["itemcnt"]),
                      "price": str(params["price"]), "create_time": str(now),
                      "frienduid": "0", "finish_time": "0",
                      "putAdTime": str(now) if params["putAd"] else "0"})
        return {"stall": dict(stall), "ad_cdstart": trade["ad_cdstart"],
                "point_time": trade["point_time"],
                "count": str(package_count(player, params["itemid"]))}

    def _buy(self, store, player, seller, params, rules, now):
        from .friends import are_friends  # friends -> session -> market at import
        if not are_friends(store, player["gameuid"], seller["gameuid"], now):
            raise Refuse(CODE_NOT_FRIEND, "the seller is no friend")
        trade = stalls_of(seller["loadgame"], seller["gameuid"])
        stall = _stall(trade, params["dataid"])
        if not _on_sale(stall):
            raise Refuse(CODE_NOT_ON_SALE, "the stall holds no offer")
        if _sold(stall, _npc_ids(seller["loadgame"])):
            raise Refuse(CODE_SOLD, "the offer was bought first")
        _same_offer(stall, params)
        row = rules.row(params["itemid"], "Item")
        if row is None:
            raise Refuse(CODE_BAD_ITEM, "no such item")
        login = player["login"]
        if to_int(login.get("level")) < row.int("unlock_level", 1):
            raise Refuse(CODE_LEVEL, "the item needs a higher level")
        if not storage_room(player, rules, params["itemid"], params["itemcnt"]):
            raise Refuse(CODE_NO_ROOM, "the storage is full")
        _pay(login, "coin", params["price"], CODE_NO_COINS, "coins")
        add_to_package(player, params["itemid"], params["itemcnt"])
        stall.update({"frienduid": str(player["gameuid"]), "finish_time": str(now)})
        return {"price": str(params["price"]), "itemid": str(params["itemid"]),
                "itemcnt": str(params["itemcnt"]), "coin": login["coin"]}
