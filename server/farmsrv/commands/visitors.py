"""Farm visitors and the order truck: the order visitor's order is finished
(its item taken from the package, or paid for in cash) or refused, and a new
order follows after five minutes; the truck's delivered reward is collected
once. (The VIP service
building's daily cash is in vip.py, its refusal codes stay here; the gift the
postman brought is collected in letters.py.)

Every amount comes from the player's stored records and the configuration
the game reads (Item rows): the client's words only pick the record."""

from . import Command, Param, Refuse, command, train
from . import orders as truck_orders
from ..farm import to_int as _int

CASH_ITEM = 100020
TRUCK_REWARD_ORDER = 99
ORDER_COOL_SECONDS = 300
# The items a visitor may ask for (the first ones the configuration unlocks
# at the player's level) and how much each pays per unit.
ORDER_COIN_PER_UNIT = 15
ORDER_EXP_PER_UNIT = 2

CODE_NO_ORDER = 9140
CODE_ITEMS_MISSING = 9141
CODE_NOTHING_PENDING = 9142
CODE_NOT_ENOUGH_CASH = 9143
CODE_NOT_VIP = 9144
CODE_ALREADY_USED = 9145


def _pairs(text):
    out = []
    for entry in str(text or "").split(","):
        key, sep, value = entry.partition(":")
        if sep and key:
            out.append((key, _int(value)))
    return out


def _package_items(loadgame):
    package = loadgame.setdefault("package", {})
    if not isinstance(package, dict):
        package = loadgame["package"] = {}
    items = package.setdefault("item", [])
    return items


def _count(loadgame, item_id):
    for entry in _package_items(loadgame):
        if str(entry.get("id")) == str(item_id):
            return _int(entry.get("count"))
    return 0


def _add_item(loadgame, item_id, delta):
    items = _package_items(loadgame)
    for entry in items:
        if str(entry.get("id")) == str(item_id):
            entry["count"] = str(max(0, _int(entry.get("count")) + delta))
            return
    if delta > 0:
        items.append({"id": str(item_id), "count": str(delta)})


def _credit(login, key, amount):
    field = {"coin": "coin", "exp": "exp", "points": "points", "point": "points"}.get(key)
    if field is not None:
        login[field] = str(_int(login.get(field)) + amount)


def _visitor_orders(loadgame):
    orders = loadgame.get("npcOrderlist")
    if not isinstance(orders, list):
        orders = loadgame["npcOrderlist"] = []
    return orders


def _orders_for(loadgame, ordertype):
    """The visitor's orders live in "npcOrderlist" (the truck's are
    orders.py's)."""
    return _visitor_orders(loadgame)


def _find(orders, dataid, ordertype=None):
    for order in orders:
        if _int(order.get("dataid")) == dataid and (
                ordertype is None or _int(order.get("order_type")) == ordertype):
            return order
    return None


def _order_cash(rules, item_id, missing):
    row = rules.row(item_id, "Item")
    per_unit = row.int("cash_cost") if row is not None else 0
    return max(1, per_unit) * missing


def _next_order(state, rules, previous, now):
    """The next visitor order: one of the crops the player has unlocked,
    chosen by the order number; it comes after the cool-down."""
    level = _int(state.player["login"].get("level"), 1)
    crops = [row for row in rules.rows("Item")
             if row.get("type") == "crop" and row.int("unlock_level") <= max(1, level)]
    dataid = _int(previous.get("dataid")) + 1
    crop = crops[dataid % len(crops)].id if crops else 100003
    count = 1 + dataid % 3
    return {
        "gameuid": str(state.player["gameuid"]),
        "dataid": str(dataid),
        "order_type": str(previous.get("order_type", "2")),
        "order_input": "%s:%d" % (crop, count),
        "order_output": "coin:%d,exp:%d" % (ORDER_COIN_PER_UNIT * count, ORDER_EXP_PER_UNIT * count),
        "create_time": str(now),
        "cool_time": str(now + ORDER_COOL_SECONDS),
        "helped": "0",
        "helped_uid": "0",
    }


ORDER_PARAMS = {"ordertype": Param(int, min=0, max=9), "itemindex": Param(int, min=0),
                # The order board's own (truck orders, see orders.py).
                "order_input": truck_orders.TRUCK_PARAMS["order_input"],
                "ore_order_count": truck_orders.TRUCK_PARAMS["ore_order_count"],
                "points_order_count": truck_orders.TRUCK_PARAMS["points_order_count"]}


@command("order/OrderFinish", params=dict(ORDER_PARAMS, use_cash=Param(int, required=False,
                                                                         default=0, min=0, max=1),
                                          friendUid=Param(int, required=False, default=0)))
class OrderFinish(Command):
    """The visitor's order is delivered: its item leaves the package (what
    is missing is paid in cash when use_cash is 1), the reward is paid and
    the next order is answered. Truck orders are orders.py's."""

    def check(self, state, params, rules):
        if params["ordertype"] == train.TRAIN_ORDER_TYPE:
            return  # the train's rules check on its clock
        if truck_orders.is_truck(params):
            return truck_orders.check_finish(state, params, rules)
        loadgame = state.player["loadgame"]
        if params["itemindex"] == TRUCK_REWARD_ORDER:
            raise Refuse(CODE_NO_ORDER, "no such order")
        order = _find(_orders_for(loadgame, params["ordertype"]), params["itemindex"],
                      params["ordertype"])
        if order is None:
            raise Refuse(CODE_NO_ORDER, "no such order")
        for item_id, need in _pairs(order.get("order_input"))[:1]:
            missing = max(0, need - _count(loadgame, item_id))
            if missing and not params["use_cash"]:
                raise Refuse(CODE_ITEMS_MISSING, "the package lacks the ordered items")
            if missing and _int(state.player["login"].get("points")) < _order_cash(rules, item_id,
                                                                                   missing):
                raise Refuse(CODE_NOT_ENOUGH_CASH, "not enough cash for the missing items")

    def apply(self, state, params, rules, now):
        if params["ordertype"] == train.TRAIN_ORDER_TYPE:
            return train.load(state, params, rules, now)
        if truck_orders.is_truck(params):
            return truck_orders.apply_finish(state, params, rules, now)
        loadgame, login = state.player["loadgame"], state.player["login"]
        orders = _orders_for(loadgame, params["ordertype"])
        order = _find(orders, params["itemindex"], params["ordertype"])
        if _int(order.get("cool_time")) > now:
            raise Refuse(CODE_NO_ORDER, "the order is still cooling down")
        for item_id, need in _pairs(order.get("order_input"))[:1]:
            have = _count(loadgame, item_id)
            missing = max(0, need - have)
            if missing:
                _credit(login, "points", -_order_cash(rules, item_id, missing))
            _add_item(loadgame, item_id, -min(need, have))
        nxt = _next_order(state, rules, order, now)
        # the coins are doubled while the visitors' double-reward activity runs
        from . import activities
        db, key = state.store.db, activities.VISITOR_DOUBLE
        for name, value in _pairs(activities.paid_output(db, key, order, now)):
            _credit(login, name, value)
        orders[orders.index(order)] = nxt
        return activities.shown_order(db, key, nxt, now)


@command("order/OrderDelete", params=dict(ORDER_PARAMS, userDelete=Param(
    int, required=False, default=0, min=0, max=1)))
class OrderDelete(Command):
    """An order is refused: the next order follows the cool-down. The train's
    orders (ordertype 4) are given up by the train's rules."""

    def check(self, state, params, rules):
        if truck_orders.is_truck(params):
            return truck_orders.check_delete(state, params, rules)
        if params["ordertype"] == train.TRAIN_ORDER_TYPE:
            return train.check_give_up(state, params)
        if params["itemindex"] == TRUCK_REWARD_ORDER or _find(
                _orders_for(state.player["loadgame"], params["ordertype"]), params["itemindex"],
                params["ordertype"]) is None:
            raise Refuse(CODE_NO_ORDER, "no such order")

    def apply(self, state, params, rules, now):
        if truck_orders.is_truck(params):
            return truck_orders.apply_delete(state, params, rules, now)
        if params["ordertype"] == train.TRAIN_ORDER_TYPE:
            return train.give_up(state, params, rules, now)
        orders = _orders_for(state.player["loadgame"], params["ordertype"])
        order = _find(orders, params["itemindex"], params["ordertype"])
        nxt = _next_order(state, rules, order, now)
        orders[orders.index(order)] = nxt
        from . import activities
        return activities.shown_order(state.store.db, activities.VISITOR_DOUBLE, nxt, now)


@command("order/OrderGetReward", params={"ordertype": Param(int, choices=(
                                             1, train.TRAIN_ORDER_TYPE)),
                                         "useBuff": Param(int, required=False, default=0),
                                         "guideKey1": Param(str, required=False, default="",
                                                            max_length=64)})
class OrderGetReward(Command):
    """The truck's delivered order (data id 99 in the truck order list) pays
    its reward once."""

    def _pending(self, state):
        orders = state.player["loadgame"].get("orderlist")
        if not isinstance(orders, list):
            return None, None
        for order in orders:
            if _int(order.get("dataid")) == TRUCK_REWARD_ORDER and order.get("order_output"):
                return orders, order
        return orders, None

    def check(self, state, params, rules):
        if params["ordertype"] == train.TRAIN_ORDER_TYPE:
            return  # the train's rules check on its clock
        if self._pending(state)[1] is None:
            raise Refuse(CODE_NOTHING_PENDING, "the truck carries no reward")

    def apply(self, state, params, rules, now):
        if params["ordertype"] == train.TRAIN_ORDER_TYPE:
            return train.send_off(state, params, rules, now)
        orders, order = self._pending(state)
        reward = {}
        for key, value in _pairs(order.get("order_output")):
            if key in ("coin", "exp", "points"):
                _credit(state.player["login"], key, value)
            elif rules.row(key, "Item") is not None:
                _add_item(state.player["loadgame"], key, value)
            reward[key] = str(value)
        orders.remove(order)
        return {"credited": reward}
