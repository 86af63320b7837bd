"""The train (building 230037): its repair and the giving up of its orders.

The locked train stands beside the map at grid (20, -43); repairing it is a
"building/Buy" of row 230037 at exactly that spot, once per farm (the spot
lies outside the map, so the usual placement rules do not apply to it).

A built train takes cargo from "trainOrderStart" for 54000 s; before that
start it is away. "order/OrderDelete" with ordertype 4 gives the train's
orders up: automatically ("userDelete" 0) once the loading window is over,
or by the player ("userDelete" 1) while nothing is loaded. The train leaves
empty and the next one, with new boxes and a new reward, starts
TRAIN_AWAY_SECONDS later. The first orders come with "order/OrderAddNew" at level 18
when the record has none, or when a farm of level 18 or more that has none loads
(it reached the level without that request). Orders live in the load-game record as
"trainOrderlist" (boxes keyed "0", "1", ...; data ids from 1001),
"trainOrderReward" and "trainOrderStart"."""

import random
from types import SimpleNamespace

from . import Command, Param, Refuse, command
from ..farm import to_int as _int

TRAIN_ID = 230037
TRAIN_SPOT = (20, -43)
TRAIN_ORDER_TYPE = 4
FIRST_TRAIN_LEVEL = 18
ORDER_WINDOW = 54000
TRAIN_AWAY_SECONDS = 3600
BOXES = 9
FIRST_BOX_ID = 1001
MIN_COUNT, MAX_COUNT = 2, 6
DAY = 86400
TICKETS = (100026, 100027, 100028, 100030)
SPEED_UP_CASH = 5
HELPER_SCORE = 2
MAX_SCORE = 30
RANK_ROWS = 100

CODE_TRAIN_SPOT = 9155      # not the locked train's spot
CODE_TRAIN_OWNED = 9156     # the farm already has its train
CODE_NO_TRAIN = 9150        # no built train on the farm
CODE_NO_TRAIN_ORDERS = 9151  # no train orders to give up
CODE_TRAIN_AWAY = 9152      # the train is not at the station
CODE_WINDOW_OPEN = 9153     # the loading window is not over
CODE_BOX_LOADED = 9154      # a box is loaded: the player cannot give up
CODE_WINDOW_OVER = 9157     # the loading window is over: the train takes nothing
CODE_NO_BOX = 9158          # no such box on the train
CODE_BOX_CLOSED = 9159      # the box is loaded already
CODE_GOODS_MISSING = 9160   # the package lacks the box's items
CODE_NO_CASH_PRICE = 9161   # the missing items have no cash price
CODE_CASH_SHORT = 9162      # not enough cash for the missing items
CODE_NO_HELP_ASKED = 9163   # a friend loads only a box the owner asked help for
CODE_NO_FRIEND_FARM = 9164  # no such farm to help, or the player's own
CODE_NOT_FULL = 9165        # a box is still open: the train cannot go
CODE_TRAIN_HERE = 9166      # the train is at the station: nothing to bring back
CODE_HELP_USED = 9167       # no help requests left on this train
CODE_NO_RANK_REWARD = 9168  # no ranking reward waits


def is_train(row):
    return row is not None and int(row.id) == TRAIN_ID


def check_repair(player, x, y):
    """The train's purchase: only at its spot and only once."""
    if (x, y) != TRAIN_SPOT:
        raise Refuse(CODE_TRAIN_SPOT, "the train stands at its station only")
    for entry in player["loadgame"].get("buildings") or []:
        if _int(entry.get("itemid")) == TRAIN_ID:
            raise Refuse(CODE_TRAIN_OWNED, "the farm has its train")


def _built_train(loadgame):
    for entry in loadgame.get("buildings") or []:
        if _int(entry.get("itemid")) == TRAIN_ID and _int(entry.get("level")) >= 1:
            return entry
    return None


def _boxes(loadgame):
    orders = loadgame.get("trainOrderlist")
    if isinstance(orders, dict):
        return list(orders.values())
    if isinstance(orders, list):
        return list(orders)
    return []


def check_give_up(state, params):
    loadgame = state.player["loadgame"]
    if _built_train(loadgame) is None:
        raise Refuse(CODE_NO_TRAIN, "the farm has no working train")
    if _int(loadgame.get("trainOrderStart")) <= 0 or not _boxes(loadgame):
        raise Refuse(CODE_NO_TRAIN_ORDERS, "no train orders")
    if params.get("userDelete") == 1 and any(
            isinstance(box, dict) and not box.get("order_output") for box in _boxes(loadgame)):
        raise Refuse(CODE_BOX_LOADED, "a box is loaded")


def _cargo_rows(rules, level):
    return [row for row in rules.rows("Item")
            if row.int("order_weight") > 0 and row.int("unlock_level", 1) <= max(1, level)]


def _next_train(state, rules, now):
    """The next train's boxes and its reward, drawn for this farm, this game
    day and this train; the record's train serial moves on."""
    loadgame = state.player["loadgame"]
    serial = _int(loadgame.get("trainSerial")) + 1
    loadgame["trainSerial"] = str(serial)
    gameuid = _int(state.player["gameuid"])
    rng = random.Random("train:%d:%d:%d" % (gameuid, now // DAY, serial))
    level = _int(state.player["login"].get("level"), 1)
    rows = _cargo_rows(rules, level)
    boxes = {}
    coins = exp = 0
    for i in range(BOXES):
        if rows:
            row = rng.choices(rows, weights=[r.int("order_weight") for r in rows])[0]
            item, per_unit = row.id, max(1, row.int("order_coin"))
        else:
            item, per_unit = 100003, 3
        count = rng.randint(MIN_COUNT, MAX_COUNT)
        box_coin, box_exp = per_unit * count, max(1, per_unit * count // 10)
        coins += box_coin
        exp += box_exp
        boxes[str(i)] = {
            "gameuid": str(gameuid), "dataid": str(FIRST_BOX_ID + i),
            "order_type": str(TRAIN_ORDER_TYPE), "order_input": "%s:%d" % (item, count),
            "order_output": "coin:%d,exp:%d" % (box_coin, box_exp),
            "create_time": str(now), "cool_time": "0", "helped": "0", "helped_uid": "0"}
    reward = "coin:%d,exp:%d" % (coins // 2, exp)
    ticket = rng.choice(TICKETS)
    if rules.row(ticket, "Item") is not None:
        reward += ",item:%d" % ticket
    return boxes, reward


def _new_train(state, rules, now, start):
    loadgame = state.player["loadgame"]
    boxes, reward = _next_train(state, rules, now)
    loadgame["trainOrderlist"] = boxes
    loadgame["trainOrderReward"] = reward
    loadgame["trainOrderStart"] = str(start)
    return {"trainOrderlist": boxes, "trainOrderReward": reward, "trainOrderStart": str(start)}


def first_train(state, rules, now):
    """The farm's first train orders, when its record has none: the train
    takes cargo from now."""
    loadgame = state.player["loadgame"]
    if _boxes(loadgame) and _int(loadgame.get("trainOrderStart")) > 0:
        return
    _new_train(state, rules, now, now)


def orders_on_load(player, rules, now):
    """The first train of a farm that passed level 18 without the level-up's
    "order/OrderAddNew" (raised by other means, or loaded from an older
    record): made when the farm loads, so the station, the train and the
    ranking have orders to show."""
    if _int(player["login"].get("level"), 1) < FIRST_TRAIN_LEVEL:
        return
    first_train(SimpleNamespace(player=player), rules, now)


def give_up(state, params, rules, now):
    """Gives the train's orders up and answers the next train."""
    loadgame = state.player["loadgame"]
    start = _int(loadgame.get("trainOrderStart"))
    if now < start:
        raise Refuse(CODE_TRAIN_AWAY, "the train is away")
    if params.get("userDelete") != 1 and now < start + ORDER_WINDOW:
        raise Refuse(CODE_WINDOW_OPEN, "the train still takes cargo")
    return {"data": _new_train(state, rules, now, now + TRAIN_AWAY_SECONDS)}


# -- the package and purses ---------------------------------------------------------

def _package_items(loadgame):
    package = loadgame.get("package")
    if not isinstance(package, dict):
        package = loadgame["package"] = {}
    items = package.get("item")
    if not isinstance(items, list):
        items = package["item"] = []
    return items


def _count(loadgame, item_id):
    for entry in _package_items(loadgame):
        if _int(entry.get("id")) == _int(item_id):
            return _int(entry.get("count"))
    return 0


def _add_item(loadgame, item_id, delta):
    items = _package_items(loadgame)
    for entry in items:
        if _int(entry.get("id")) == _int(item_id):
            entry["count"] = str(max(0, _int(entry.get("count")) + delta))
            return
    if delta > 0:
        items.append({"id": str(item_id), "count": str(delta)})


def _pairs(text):
    out = []
    for entry in str(text or "").split(","):
        key, sep, value = entry.partition(":")
        if sep and key:
            out.append((key, value))
    return out


def _credit(player, rules, reward):
    """Pays a reward string: coins, experience and cash to the purse, "item"
    (one of it) and item ids to the package."""
    login, loadgame = player["login"], player["loadgame"]
    paid = {}
    for key, value in _pairs(reward):
        field = {"coin": "coin", "exp": "exp", "points": "points"}.get(key)
        if field is not None:
            login[field] = str(_int(login.get(field)) + _int(value))
        elif key == "item" and rules.row(value, "Item") is not None:
            _add_item(loadgame, value, 1)
        elif rules.row(key, "Item") is not None:
            _add_item(loadgame, key, _int(value))
        else:
            continue
        paid[key] = value
    return paid


def _cargo(box):
    item, sep, need = str(box.get("order_input", "")).partition(":")
    return _int(item), _int(need) if sep else 0


def _window_open(loadgame, now):
    start = _int(loadgame.get("trainOrderStart"))
    if start <= 0 or now < start:
        raise Refuse(CODE_TRAIN_AWAY, "the train is away")
    if now >= start + ORDER_WINDOW:
        raise Refuse(CODE_WINDOW_OVER, "the train's loading window is over")


def _box(loadgame, dataid):
    for box in _boxes(loadgame):
        if isinstance(box, dict) and _int(box.get("dataid")) == dataid:
            return box
    raise Refuse(CODE_NO_BOX, "no such box")


def _trunc_div(a, b):
    q = abs(a) // b
    return q if a >= 0 else -q


def completion_score(start, now):
    """The score of a full train sent off at `now`: 15, one for every whole
    hour left of the loading window and one for a part hour of at least a
    minute; at most 30."""
    left = start + ORDER_WINDOW - now
    hours = _trunc_div(left, 3600)
    minutes_total = _trunc_div(left, 60)
    minutes = minutes_total - 60 * _trunc_div(minutes_total, 60)
    return min(MAX_SCORE, hours + 15 + (1 if minutes > 0 else 0))


def _add_score(player, score):
    loadgame = player["loadgame"]
    loadgame["trainScore"] = str(_int(loadgame.get("trainScore")) + score)


# -- loading a box ------------------------------------------------------------------

def _farm_of_load(state, params):
    """The farm whose box is loaded: the player's own, or the friend's named
    by "friendUid"."""
    friend_uid = params.get("friendUid") or 0
    if not friend_uid:
        return state.player, False
    if friend_uid == _int(state.player["gameuid"]):
        raise Refuse(CODE_NO_FRIEND_FARM, "the player's own farm")
    friend = state.store.player_by_gameuid(friend_uid)
    if friend is None:
        raise Refuse(CODE_NO_FRIEND_FARM, "no such farm")
    return friend, True


def check_load(state, params, rules, now):
    """What a load needs; returns (farm, helping, box, item, need, have, cash)."""
    farm, helping = _farm_of_load(state, params)
    loadgame = farm["loadgame"]
    if _built_train(loadgame) is None:
        raise Refuse(CODE_NO_TRAIN, "the farm has no working train")
    _window_open(loadgame, now)
    box = _box(loadgame, params["itemindex"])
    if not box.get("order_output"):
        raise Refuse(CODE_BOX_CLOSED, "the box is loaded")
    if helping and _int(box.get("helped")) != 1:
        raise Refuse(CODE_NO_HELP_ASKED, "the owner asked no help for this box")
    item, need = _cargo(box)
    have = _count(state.player["loadgame"], item)
    cash = 0
    if have < need:
        if not params.get("use_cash"):
            raise Refuse(CODE_GOODS_MISSING, "the package lacks the box's items")
        row = rules.row(item, "Item")
        price = row.int("cash_cost") if row is not None else 0
        if price <= 0:
            raise Refuse(CODE_NO_CASH_PRICE, "the missing items have no cash price")
        cash = price * (need - have)
        if _int(state.player["login"].get("points")) < cash:
            raise Refuse(CODE_CASH_SHORT, "not enough cash for the missing items")
    return farm, helping, box, item, need, have, cash


def load(state, params, rules, now):
    """Loads a box: the items (what is held of them, the rest in cash) leave
    the loader's package and the loader is paid the box's reward."""
    farm, helping, box, item, need, have, cash = check_load(state, params, rules, now)
    me = state.player
    _add_item(me["loadgame"], item, -min(need, have))
    if cash:
        me["login"]["points"] = str(_int(me["login"].get("points")) - cash)
    paid = _credit(me, rules, box.get("order_output"))
    box["order_output"] = ""
    if helping:
        box["helped_uid"] = str(me["gameuid"])
        _add_score(me, HELPER_SCORE)
        state.store.save_player(farm)
    return {"data": {"code": "0", "dataid": str(params["itemindex"]), "paid": paid,
                     "cash": str(cash)}}


# -- asking friends for help ----------------------------------------------------------

def help_limit(player, rules, now):
    """Three help requests a train, and a VIP card's extra ones."""
    from . import vip
    return 3 + vip.vip_value(player, rules, now, vip.FN_TRAIN_HELP)


def mark(state, params, rules, now):
    """The owner asks friends to load an open box."""
    loadgame = state.player["loadgame"]
    if _built_train(loadgame) is None:
        raise Refuse(CODE_NO_TRAIN, "the farm has no working train")
    _window_open(loadgame, now)
    box = _box(loadgame, params["itemindex"])
    if not box.get("order_output"):
        raise Refuse(CODE_BOX_CLOSED, "the box is loaded")
    if _int(box.get("helped")) == 1:
        return {}
    marked = sum(1 for b in _boxes(loadgame) if isinstance(b, dict) and _int(b.get("helped")) == 1)
    if marked >= help_limit(state.player, rules, now):
        raise Refuse(CODE_HELP_USED, "no help requests left")
    box["helped"] = "1"
    return {}


# -- sending the full train off -------------------------------------------------------

def check_send_off(state, now):
    loadgame = state.player["loadgame"]
    if _built_train(loadgame) is None:
        raise Refuse(CODE_NO_TRAIN, "the farm has no working train")
    if not _boxes(loadgame):
        raise Refuse(CODE_NO_TRAIN_ORDERS, "no train orders")
    _window_open(loadgame, now)
    if any(not isinstance(box, dict) or box.get("order_output") for box in _boxes(loadgame)):
        raise Refuse(CODE_NOT_FULL, "a box is still open")


def send_off(state, params, rules, now):
    """The full train leaves: its reward and its completion score are paid,
    and the next train answers, away until its start."""
    check_send_off(state, now)
    loadgame = state.player["loadgame"]
    score = completion_score(_int(loadgame.get("trainOrderStart")), now)
    paid = _credit(state.player, rules, loadgame.get("trainOrderReward"))
    _add_score(state.player, score)
    # A full train counts 1 in a running train-order event.
    from .activities import add_score as _activity_score
    _activity_score(state, "TrainOrderActivity", 1, now)
    nxt = _new_train(state, rules, now, now + TRAIN_AWAY_SECONDS)
    return {"data": {"Train": nxt, "trainScore": str(score), "paid": paid,
                     "totalScore": loadgame["trainScore"]}}


# -- bringing an away train back ----------------------------------------------------

def speed_up(state, params, rules, now):
    loadgame = state.player["loadgame"]
    if _built_train(loadgame) is None:
        raise Refuse(CODE_NO_TRAIN, "the farm has no working train")
    start = _int(loadgame.get("trainOrderStart"))
    if start <= 0 or not _boxes(loadgame):
        raise Refuse(CODE_NO_TRAIN_ORDERS, "no train orders")
    if now >= start:
        raise Refuse(CODE_TRAIN_HERE, "the train is at the station")
    login = state.player["login"]
    if _int(login.get("points")) < SPEED_UP_CASH:
        raise Refuse(CODE_CASH_SHORT, "not enough cash")
    login["points"] = str(_int(login.get("points")) - SPEED_UP_CASH)
    loadgame["trainOrderStart"] = str(now)
    return {"data": {"trainOrderStart": str(now), "points": login["points"]}}


# "order/OrderSpeedUp" with order type 4 (the away train comes back at once
# for SPEED_UP_CASH cash) is registered with the truck's in orders.py and
# comes to speed_up().


@command("order/OrderMark", params={"ordertype": Param(int, choices=(TRAIN_ORDER_TYPE,)),
                                    "itemindex": Param(int, min=0),
                                    "useVipCard": Param(int, required=False, default=0)})
class TrainMark(Command):
    """The owner asks friends to load a box (3 requests a train, and the
    extra ones of a VIP card)."""

    def apply(self, state, params, rules, now):
        return mark(state, params, rules, now)


# -- the ranking -------------------------------------------------------------------------

def _rank_row(player, rank):
    login, loadgame = player["login"], player["loadgame"]
    return {"gameuid": str(player["gameuid"]),
            "nickName": str(login.get("displayname") or player["uid"]),
            "rank": str(rank), "lastRank": str(_int(loadgame.get("trainLastRank"), rank)),
            "score": str(_int(loadgame.get("trainScore"))),
            "level": str(_int(login.get("level"), 1))}


def _ranked_players(store):
    rows = store.db.execute("SELECT gameuid FROM players").fetchall()
    players = [store.player_by_gameuid(row[0]) for row in rows]
    players = [p for p in players if p is not None]
    players.sort(key=lambda p: (-_int(p["loadgame"].get("trainScore")), int(p["gameuid"])))
    return players


def ranking(state, params, rules, now):
    """The server's players by train score (ties by the older account): the
    first RANK_ROWS, the player's own row, the friends' rows, and the player
    again when beyond the list."""
    from .friends import neighbours  # the friends every player sees
    players = _ranked_players(state.store)
    ranks = {int(p["gameuid"]): i + 1 for i, p in enumerate(players)}
    me = int(state.player["gameuid"])
    mine = _rank_row(state.player, ranks.get(me, len(players) + 1))
    mine["score"] = str(_int(state.player["loadgame"].get("trainScore")))
    reward = _int(state.player["loadgame"].get("trainRankReward"))
    mine["rewardPoints"] = str(reward)
    mine["rewardTime"] = "1" if reward > 0 else "0"
    rank_list = {str(i): _rank_row(p, i + 1) for i, p in enumerate(players[:RANK_ROWS])}
    friends = [p for p in neighbours(state.store, now) if int(p["gameuid"]) != me]
    friend_list = {str(i): _rank_row(p, ranks.get(int(p["gameuid"]), len(players) + 1))
                   for i, p in enumerate(friends)}
    beyond = {"0": dict(mine)} if ranks.get(me, len(players) + 1) > RANK_ROWS else {}
    return {"data": {"myRankInfo": mine, "frankList": friend_list, "rankList": rank_list,
                     "beyondList": beyond}}


@command("order/OrderTrainRank")
class TrainRank(Command):
    def apply(self, state, params, rules, now):
        return ranking(state, params, rules, now)


@command("order/OrderTrainReward")
class TrainRankReward(Command):
    """The ranking's cash reward ("trainRankReward" of the record), paid
    once."""

    def check(self, state, params, rules):
        if _int(state.player["loadgame"].get("trainRankReward")) <= 0:
            raise Refuse(CODE_NO_RANK_REWARD, "no ranking reward waits")

    def apply(self, state, params, rules, now):
        loadgame, login = state.player["loadgame"], state.player["login"]
        points = _int(loadgame.get("trainRankReward"))
        loadgame["trainRankReward"] = "0"
        login["points"] = str(_int(login.get("points")) + points)
        return {"data": {"points": str(points)}}
