"""Truck orders: the slots of the order board (data ids 1 to 9 in the
load-game record's "orderlist"; data id 99 there is the reward the truck
carries until it is collected).

Orders are made here from the configuration the game reads: the Item rows
with an "order_weight" (how often the item is asked for) and an
"order_coin" (the coins one unit pays), unlocked at the player's level. The
draw is seeded by the farm, the game day, the slot and a running number, so
a farm's orders of a day are reproducible.

A delivery ("order/OrderFinish") takes every asked item from the package the
server keeps (what is missing is paid in cash at the items' "cash_cost" when
use_cash is 1), parks the reward on the truck and answers the slot's next
order at once. A deleted order ("order/OrderDelete") leaves its slot empty
for REFILL_WAIT seconds of the server clock; "order/OrderAddNew" fills it
after that, "order/OrderSpeedUp" fills it earlier for
ceil(rest / SPEED_UP_STEP) cash (at least 1).

The truck's commands carry "ore_order_count" (the order board always sends
it) and name a slot 1 to 9; the visitor's orders and the train's share the
command names and are told apart so (see visitors.py and hud.py)."""

import math
import random

from . import Param, Refuse, command, Command, train
from ..farm import add_to_package, package_count, to_int as _int
from ..protocol import CODE_BAD_PARAMS

TRUCK_LEVEL = 4
MAX_SLOTS = 9
REWARD_SLOT = 99
REFILL_WAIT = 900
SPEED_UP_STEP = 300
# Kinds of truck order this server makes: 1 (a neighbour's order, shown with
# the visitor kind in "helped_uid") and, from POINTS_LEVEL, 5 (the banker's,
# which also pays one cash).
NEIGHBOUR_ORDER = 1
POINTS_ORDER = 5
POINTS_LEVEL = 10
POINTS_CHANCE = 8  # one order in this many
NEIGHBOUR_KINDS = (1, 2, 3, 4, 5, 6)
EXP_PER_COINS = 5  # one experience per this many coins (at least 1)

CODE_NO_SLOT = 9801          # no such truck order slot
CODE_SLOT_WAITING = 9802     # the slot waits for its next order
CODE_ITEMS_MISSING = 9803    # the package lacks the asked items
CODE_NOT_ENOUGH_CASH = 9804  # the cash does not cover the missing items or the speed-up
CODE_NOT_WAITING = 9805      # the slot holds an order (nothing to refill)
CODE_WAIT_NOT_OVER = 9806    # the refill wait is not over
CODE_TRUCK_FULL = 9807       # the truck still carries a reward
CODE_LEVEL = 9808            # truck orders open at TRUCK_LEVEL

TRUCK_PARAMS = {
    "ordertype": Param(int, min=1, max=7),
    "itemindex": Param(int, min=0),
    "order_input": Param(str, required=False, default="", max_length=2048),
    "ore_order_count": Param(int, required=False, min=0, max=MAX_SLOTS),
    "points_order_count": Param(int, required=False, min=0, max=MAX_SLOTS),
}


def is_truck(params):
    """The truck's commands carry the order board's counts and name a slot
    (the train's give-up carries the counts too, for slot 0)."""
    return (params.get("ore_order_count") is not None
            and 1 <= (params.get("itemindex") or 0) <= MAX_SLOTS)


def pairs(text):
    """The "id:count" (or "key:value") pairs of an order text; pieces
    without ":" are skipped."""
    out = []
    for piece in str(text or "").split(","):
        key, sep, value = piece.partition(":")
        if sep and key:
            out.append((key, _int(value)))
    return out


def _level(player):
    return _int(player["login"].get("level"), 1)


def slot_count(level):
    """Three slots at TRUCK_LEVEL, one more every two levels, nine at most."""
    if level < TRUCK_LEVEL:
        return 0
    return min(MAX_SLOTS, 3 + (level - TRUCK_LEVEL) // 2)


def orders(player):
    loadgame = player["loadgame"]
    found = loadgame.get("orderlist")
    if isinstance(found, dict):
        found = [found[k] for k in sorted(found, key=_int)]
    if not isinstance(found, list):
        found = []
    loadgame["orderlist"] = found
    return found


def slot(player, dataid):
    if dataid == REWARD_SLOT:
        return None
    for entry in orders(player):
        if isinstance(entry, dict) and _int(entry.get("dataid")) == dataid:
            return entry
    return None


def carried_reward(player):
    for entry in orders(player):
        if (isinstance(entry, dict) and _int(entry.get("dataid")) == REWARD_SLOT
                and entry.get("order_output")):
            return entry
    return None


def candidates(rules, level):
    """(item id, weight, coins per unit) of the items an order may ask for."""
    out = []
    for row in rules.rows("Item"):
        weight, coins = row.int("order_weight"), row.int("order_coin")
        if weight > 0 and coins > 0 and row.int("unlock_level") <= level:
            out.append((row.id, weight, coins))
    return out


def _rng(player, dataid, now):
    loadgame = player["loadgame"]
    serial = _int(loadgame.get("orderSerial")) + 1
    loadgame["orderSerial"] = str(serial)
    return random.Random("%s/%d/%d/%d" % (player["gameuid"], now // 86400, dataid, serial))


def make_order(player, rules, dataid, now):
    """A new order for the slot, drawn from the configuration."""
    level = _level(player)
    rng = _rng(player, dataid, now)
    pool = candidates(rules, level)
    kinds = min(len(pool), 1 + level // 10, 3)
    asked = []
    while len(asked) < kinds:
        total = sum(w for _, w, _ in pool)
        pick = rng.uniform(0, total)
        for entry in pool:
            pick -= entry[1]
            if pick <= 0:
                break
        pool = [e for e in pool if e is not entry]
        asked.append((entry[0], rng.randint(1, 2 + level // 8), entry[2]))
    coin = sum(count * coins for _, count, coins in asked)
    output = "coin:%d,exp:%d" % (coin, max(1, coin // EXP_PER_COINS))
    kind = NEIGHBOUR_ORDER
    if level >= POINTS_LEVEL and rng.randrange(POINTS_CHANCE) == 0:
        kind = POINTS_ORDER
        output += ",points:1"
    return {
        "gameuid": str(player["gameuid"]), "dataid": str(dataid), "order_type": str(kind),
        "order_input": ",".join("%s:%d" % (item, count) for item, count, _ in asked),
        "order_output": output, "create_time": str(now), "cool_time": "0", "helped": "0",
        "helped_uid": str(rng.choice(NEIGHBOUR_KINDS) if kind == NEIGHBOUR_ORDER else 0),
    }


def _sort(player):
    orders(player).sort(key=lambda e: (_int(e.get("dataid")) == REWARD_SLOT,
                                       _int(e.get("dataid"))))


def ensure_orders(player, rules, now):
    """Fills the slots the player's level opens that the record lacks."""
    have = {_int(e.get("dataid")) for e in orders(player) if isinstance(e, dict)}
    made = False
    for dataid in range(1, slot_count(_level(player)) + 1):
        if dataid not in have:
            orders(player).append(make_order(player, rules, dataid, now))
            made = True
    if made:
        _sort(player)


def _replace(player, rules, entry, now):
    nxt = make_order(player, rules, _int(entry.get("dataid")), now)
    entry.clear()
    entry.update(nxt)
    return nxt


def _paid(state, entry, now):
    from . import activities
    return activities.paid_output(state.store.db, activities.TRUCK_DOUBLE, entry, now)


def _shown(state, entry, now):
    """A copy of a slot's order as the game is shown it."""
    from . import activities
    return dict(activities.shown_order(state.store.db, activities.TRUCK_DOUBLE, entry, now))


def _waiting(entry):
    return not entry.get("order_input")


def _item_cash(rules, item_id):
    row = rules.row(item_id, "Item")
    return max(1, row.int("cash_cost")) if row is not None else 1


def _need(entry):
    need = {}
    for item_id, count in pairs(entry.get("order_input")):
        need[item_id] = need.get(item_id, 0) + max(0, count)
    return need


def _missing_cash(player, rules, entry):
    return sum(_item_cash(rules, item_id) * max(0, count - package_count(player, item_id))
               for item_id, count in _need(entry).items())


def _existing(player, params):
    if _level(player) < TRUCK_LEVEL:
        raise Refuse(CODE_LEVEL, "truck orders open at level %d" % TRUCK_LEVEL)
    entry = slot(player, params["itemindex"])
    if entry is None:
        raise Refuse(CODE_NO_SLOT, "no such truck order")
    return entry


def check_finish(state, params, rules):
    player = state.player
    entry = _existing(player, params)
    if _waiting(entry):
        raise Refuse(CODE_SLOT_WAITING, "the slot waits for its next order")
    if carried_reward(player) is not None:
        raise Refuse(CODE_TRUCK_FULL, "the truck still carries a reward")
    lacking = any(package_count(player, i) < c for i, c in _need(entry).items())
    if lacking and params.get("use_cash") != 1:
        raise Refuse(CODE_ITEMS_MISSING, "the package lacks the ordered items")
    if lacking and _int(player["login"].get("points")) < _missing_cash(player, rules, entry):
        raise Refuse(CODE_NOT_ENOUGH_CASH, "not enough cash for the missing items")


def apply_finish(state, params, rules, now):
    player = state.player
    entry = slot(player, params["itemindex"])
    cash = _missing_cash(player, rules, entry)
    if cash:
        player["login"]["points"] = str(_int(player["login"].get("points")) - cash)
    for item_id, count in _need(entry).items():
        add_to_package(player, item_id, -count)
    # The truck carries what the order pays now (doubled while the truck's
    # double-reward activity runs), collected as it was delivered.
    orders(player).append({"dataid": str(REWARD_SLOT), "order_type": entry.get("order_type", "1"),
                           "order_output": _paid(state, entry, now)})
    nxt = _replace(player, rules, entry, now)
    _sort(player)
    answer = _shown(state, nxt, now)
    answer["points"] = player["login"].get("points", "0")
    answer["cash_paid"] = str(cash)
    return answer


def check_delete(state, params, rules):
    entry = _existing(state.player, params)
    if _waiting(entry):
        raise Refuse(CODE_SLOT_WAITING, "the slot waits for its next order")


def apply_delete(state, params, rules, now):
    entry = slot(state.player, params["itemindex"])
    entry["order_input"] = ""
    entry["order_output"] = ""
    entry["cool_time"] = str(now + refill_wait(state.player, rules, now))
    return {"dataid": entry["dataid"], "cool_time": entry["cool_time"]}


def refill_wait(player, rules, now):
    """The wait of an emptied slot: a VIP card's truck function takes that
    many minutes off (the card decides, not the client's "useVipCard")."""
    from . import vip
    return max(0, REFILL_WAIT - 60 * vip.vip_value(player, rules, now, vip.FN_TRUCK_WAIT))


def speed_up_price(cool_time, now):
    return max(1, int(math.ceil((cool_time - now) / float(SPEED_UP_STEP))))


def _check_waiting(state, params):
    entry = _existing(state.player, params)
    if not _waiting(entry):
        raise Refuse(CODE_NOT_WAITING, "the slot holds an order")
    return entry


@command("order/OrderSpeedUp", params=dict(TRUCK_PARAMS, itemindex=Param(int, required=False,
                                                                          default=0, min=0)))
class OrderSpeedUp(Command):
    """Ends a truck slot's refill wait for cash; the new order is answered.
    The away train's bring-back (order type 4) is the train's."""

    def check(self, state, params, rules):
        if params["ordertype"] == train.TRAIN_ORDER_TYPE:
            return  # the train's rules check on its clock
        if not is_truck(params):
            raise Refuse(CODE_BAD_PARAMS, "not a truck order")
        _check_waiting(state, params)

    def apply(self, state, params, rules, now):
        if params["ordertype"] == train.TRAIN_ORDER_TYPE:
            return train.speed_up(state, params, rules, now)
        entry = slot(state.player, params["itemindex"])
        price = speed_up_price(_int(entry.get("cool_time")), now)
        login = state.player["login"]
        if _int(login.get("points")) < price:
            raise Refuse(CODE_NOT_ENOUGH_CASH, "not enough cash to speed up")
        login["points"] = str(_int(login.get("points")) - price)
        answer = _shown(state, _replace(state.player, rules, entry, now), now)
        answer["cost"] = str(price)
        answer["points"] = login["points"]
        return answer


def check_add_new(state, params, rules):
    _check_waiting(state, params)


def apply_add_new(state, params, rules, now):
    entry = slot(state.player, params["itemindex"])
    if _int(entry.get("cool_time")) > now:
        raise Refuse(CODE_WAIT_NOT_OVER, "the refill wait is not over")
    return _shown(state, _replace(state.player, rules, entry, now), now)
