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
when the record has none. Orders live in the load-game record as
"trainOrderlist" (boxes keyed "0", "1", ...; data ids from 1001),
"trainOrderReward" and "trainOrderStart"."""

from . import Refuse
from ..farm import to_int as _int

TRAIN_ID = 230037
TRAIN_SPOT = (20, -43)
TRAIN_ORDER_TYPE = 4
ORDER_WINDOW = 54000
TRAIN_AWAY_SECONDS = 3600
BOXES = 6
FIRST_BOX_ID = 1001

CODE_TRAIN_SPOT = 9155      # not the locked train's spot
CODE_TRAIN_OWNED = 9156     # the farm already has its train
CODE_NO_TRAIN = 9150        # no built train on the farm
CODE_NO_TRAIN_ORDERS = 9151  # no train orders to give up
CODE_TRAIN_AWAY = 9152      # the train is not at the station
CODE_WINDOW_OPEN = 9153     # the loading window is not over
CODE_BOX_LOADED = 9154      # a box is loaded: the player cannot give up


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


def _next_boxes(state, rules, now):
    level = _int(state.player["login"].get("level"), 1)
    crops = [row for row in rules.rows("Item")
             if row.get("type") == "crop" and row.int("unlock_level") <= max(1, level)]
    boxes = {}
    for i in range(BOXES):
        item = crops[i % len(crops)].id if crops else 100003
        count = 2 + i % 4
        boxes[str(i)] = {
            "gameuid": str(state.player["gameuid"]), "dataid": str(FIRST_BOX_ID + i),
            "order_type": str(TRAIN_ORDER_TYPE), "order_input": "%s:%d" % (item, count),
            "order_output": "coin:%d,exp:%d" % (20 * count, 3 * count),
            "create_time": str(now), "cool_time": "0", "helped": "0", "helped_uid": "0"}
    return boxes


def first_train(state, rules, now):
    """The farm's first train orders, when its record has none: the train
    takes cargo from now."""
    loadgame = state.player["loadgame"]
    if _boxes(loadgame) and _int(loadgame.get("trainOrderStart")) > 0:
        return
    loadgame["trainOrderlist"] = _next_boxes(state, rules, now)
    loadgame["trainOrderReward"] = "coin:%d,exp:%d" % (60 * BOXES, 10 * BOXES)
    loadgame["trainOrderStart"] = str(now)


def give_up(state, params, rules, now):
    """Gives the train's orders up and answers the next train."""
    loadgame = state.player["loadgame"]
    start = _int(loadgame.get("trainOrderStart"))
    if now < start:
        raise Refuse(CODE_TRAIN_AWAY, "the train is away")
    if params.get("userDelete") != 1 and now < start + ORDER_WINDOW:
        raise Refuse(CODE_WINDOW_OPEN, "the train still takes cargo")
    loadgame["trainOrderlist"] = _next_boxes(state, rules, now)
    loadgame["trainOrderReward"] = "coin:%d,exp:%d" % (60 * BOXES, 10 * BOXES)
    loadgame["trainOrderStart"] = str(now + TRAIN_AWAY_SECONDS)
    return {"data": {"trainOrderlist": loadgame["trainOrderlist"],
                     "trainOrderReward": loadgame["trainOrderReward"],
                     "trainOrderStart": loadgame["trainOrderStart"]}}
