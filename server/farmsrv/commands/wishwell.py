"""The wishing well: one building (240004) a farm opens once from level 19
with materials (cash for the missing ones), then wishes in: each wish of a
wishable item runs a time set by the well's star level and then waits in the
well until it is collected. All of it goes through "WishingWellCmd", whose
"action" picks "open", "start", "speedUp", "harvest", "buyGrids" or
"levelUp" (the next star bought with cash).

The settings come from the configuration's "WishingWell" row (the load-game
answer hands them to the game as "wishingWellCfg"): "openItems"
(id:count), "wishingItems" (id:count:coin cost), "wishingTimes" (seconds per
star level 1 to 5, the fifth for higher stars), "gridPoints" (cash of slot
0, 1, ...), "cdTime" (seconds of wish time one cash buys) and "upgradeCoin"
(entry i: the coins that star i+1 needs beyond star i; the well gains a
star when its coins spent on wishes reach the running sum).

The well is the load-game entry "wishingWell". Its "work_info" holds four
slot fields ("itemid:count:end", empty for a free slot) followed by the
finished wishes ("itemid:count:0"), oldest first: the game reads the first
four fields as wishes running and the rest as finished. A wish whose end has
come moves behind the slots the next time the well is asked."""

import math

from . import Command, Param, Refuse, command
from ..farm import (add_to_package as _add, next_dataid, package_count as _count,
                    storage_room, to_int as _int)
from ..rules import pairs

WELL = 240004
WELL_X, WELL_Y = -59, 43
OPEN_LEVEL = 19
SLOTS = 4
RIPE_LIMIT = 12

CODE_NO_WELL = 9721        # the well is not open (or has another data id)
CODE_OPEN = 9722           # the well is open already
CODE_LOCKED = 9723         # below the well's level
CODE_NO_MATERIAL = 9724    # materials are missing and no cash was offered for them
CODE_NO_CASH = 9725        # not enough cash, or the offer is below the price
CODE_NO_COINS = 9726       # not enough coins, or the offer is below the price
CODE_BAD_WISH = 9727       # not a wishable item, a slot not owned or taken
CODE_RIPE_FULL = 9728      # the finished wishes fill the well
CODE_NO_WISH = 9729        # no such wish (running, or finished)
CODE_STORAGE_FULL = 9730   # the storage cannot take the wished items
CODE_MAX_GRIDS = 9731      # every slot is bought
CODE_NO_VIP = 9732         # no free speed-up for this player
CODE_MAX_LEVEL = 9733      # the well has all five stars

MAX_LEVEL = 5
# Cash for finishing a star: 30 for every 10,000 coins still missing, up.
UPGRADE_CASH, UPGRADE_COINS = 30, 10000


def config(rules):
    """The well's configuration row, or None."""
    for row in rules.rows("WishingWell"):
        if row.int("building") == WELL:
            return row
    return None


def settings(rules):
    """The settings dictionary the load-game answer carries."""
    row = config(rules)
    keys = ("openItems", "wishingItems", "wishingTimes", "gridPoints", "cdTime", "upgradeCoin")
    return {k: str(row.get(k, "")) if row is not None else "" for k in keys}


def _numbers(row, key):
    return [_int(v) for v in str(row.get(key, "")).split(",") if v.strip()]


def _wishable(row):
    """{item id: (count, coin cost)}."""
    out = {}
    for part in str(row.get("wishingItems", "")).split(","):
        fields = part.split(":")
        if len(fields) == 3 and all(f.strip().lstrip("-").isdigit() for f in fields):
            out[int(fields[0])] = (max(1, int(fields[1])), max(0, int(fields[2])))
    return out


def wish_seconds(row, level):
    times = _numbers(row, "wishingTimes")
    if not times:
        return 0
    return times[max(0, min(level - 1, 4, len(times) - 1))]


def level_need(row, level):
    """Coins spent on wishes that take the well from `level` to the next
    star: the sum of the first min(level, 4) "upgradeCoin" entries."""
    if level < 1:
        return 0
    return sum(_numbers(row, "upgradeCoin")[:min(level, MAX_LEVEL - 1)])


def star_level(row, cost_coin):
    """1 plus the stars whose running sum of "upgradeCoin" the coins spent
    on wishes reached (at most 5)."""
    level = 1
    while level < MAX_LEVEL and level_need(row, level) > 0 and cost_coin >= level_need(row, level):
        level += 1
    return level


def upgrade_price(row, level, cost_coin):
    """Cash that finishes the star of a well at `level` with `cost_coin`
    spent; never below 0 (coins spent beyond the need cost nothing)."""
    missing = max(0, level_need(row, level) - cost_coin)
    return (missing * UPGRADE_CASH + UPGRADE_COINS - 1) // UPGRADE_COINS


# -- the stored well -------------------------------------------------------------


def _read(well):
    """(slots, ripe): four [id, count, end] or None, and [[id, count], ...]."""
    fields = str(well.get("work_info", "")).split(",")
    slots = [None] * SLOTS
    ripe = []
    for i, field in enumerate(fields):
        parts = field.split(":")
        if len(parts) != 3 or not all(p.strip().lstrip("-").isdigit() for p in parts):
            continue
        wish = [int(parts[0]), int(parts[1]), int(parts[2])]
        if i < SLOTS:
            slots[i] = wish
        else:
            ripe.append(wish[:2])
    return slots, ripe


def _write(well, slots, ripe):
    fields = ["%d:%d:%d" % tuple(w) if w else "" for w in slots]
    fields += ["%d:%d:0" % (w[0], w[1]) for w in ripe]
    well["work_info"] = ",".join(fields)


def _mature(well, now):
    """Moves the wishes whose end has come behind the slots (in order of their
    ends); (slots, ripe)."""
    slots, ripe = _read(well)
    done = sorted((w[2], i) for i, w in enumerate(slots) if w and w[2] <= now)
    for _, i in done:
        ripe.append(slots[i][:2])
        slots[i] = None
    _write(well, slots, ripe)
    return slots, ripe


def _well(player):
    well = player["loadgame"].get("wishingWell")
    return well if isinstance(well, dict) and _int(well.get("level")) > 0 else None


def _open_well(player, params):
    well = _well(player)
    if well is None or _int(well.get("dataid")) != params["dataid"]:
        raise Refuse(CODE_NO_WELL, "the well is not open")
    return well


def _pay_cash(login, price, offered):
    if offered < price:
        raise Refuse(CODE_NO_CASH, "the price is %d" % price)
    if _int(login.get("points")) < price:
        raise Refuse(CODE_NO_CASH, "not enough cash")
    login["points"] = str(_int(login.get("points")) - price)


def _ret(well):
    return {"dataid": str(well["dataid"]), "grids": str(well["grids"]),
            "level": str(well["level"]), "cost_coin": str(well.get("cost_coin", "0"))}


@command("WishingWellCmd", params={
    "action": Param(str, choices=("open", "start", "speedUp", "harvest", "buyGrids",
                                  "levelUp")),
    "useCash": Param(int, required=False, default=0, min=0, max=1),
    "s_points": Param(int, required=False, default=0, min=0),
    "s_coin": Param(int, required=False, default=0, min=0),
    "items": Param(str, required=False, default="", max_length=200),
    "level": Param(int, required=False, default=0),
    "dataid": Param(int, required=False, default=0),
    "itemId": Param(int, required=False, default=0),
    "itemindex": Param(int, required=False, default=-1),
    "itemCount": Param(int, required=False, default=0),
    "useVipCard": Param(int, required=False, default=0)})
class WishingWellCmd(Command):
    def check(self, state, params, rules):
        if config(rules) is None:
            raise Refuse(CODE_NO_WELL, "this game has no wishing well")
        if params["action"] == "open":
            if _well(state.player) is not None:
                raise Refuse(CODE_OPEN, "the well is open")
            if _int(state.player["login"].get("level"), 1) < OPEN_LEVEL:
                raise Refuse(CODE_LOCKED, "the well opens at level %d" % OPEN_LEVEL)
            return
        _open_well(state.player, params)
        # A free speed-up ("useVipCard") is checked against the VIP card in
        # apply, on the game clock.

    def apply(self, state, params, rules, now):
        row = config(rules)
        return getattr(self, "_" + params["action"])(state.player, params, row, rules, now)

    def _open(self, player, params, row, rules, now):
        login = player["login"]
        price = 0
        take = []
        for item_id, need in pairs(row.get("openItems")):
            have = _count(player, item_id)
            take.append((item_id, min(have, need)))
            if have < need:
                item = rules.row(item_id, "Item")
                cash = item.int("cash_cost", -1) if item is not None else -1
                if not params["useCash"] or cash <= 0:
                    raise Refuse(CODE_NO_MATERIAL, "materials are missing")
                price += (need - have) * cash
        if price:
            _pay_cash(login, price, params["s_points"])
        for item_id, count in take:
            _add(player, item_id, -count)
        well = {"dataid": str(next_dataid(player)), "itemid": str(WELL),
                "iso_x": str(WELL_X), "iso_y": str(WELL_Y), "state": "0", "direction": "0",
                "movingstate": "1", "place_time": str(now), "level": "1", "lv": "1",
                "grids": "1", "cost_coin": "0", "work_info": ",,,"}
        player["loadgame"]["wishingWell"] = well
        return {"ret": _ret(well), "points": login.get("points", "0")}

    def _start(self, player, params, row, rules, now):
        well = _open_well(player, params)
        login = player["login"]
        fields = params["items"].split(",")
        if len(fields) != SLOTS:
            raise Refuse(CODE_BAD_WISH, "four slot fields are expected")
        slots, ripe = _mature(well, now)
        if len(ripe) >= RIPE_LIMIT:
            raise Refuse(CODE_RIPE_FULL, "the well is full")
        wishable = _wishable(row)
        grids = _int(well.get("grids"))
        level = _int(well.get("level"), 1)
        total = 0
        started = []
        for slot, field in enumerate(fields):
            if not field.strip():
                continue
            item_id = _int(field, -1)
            if item_id not in wishable or slot >= grids or slots[slot] is not None:
                raise Refuse(CODE_BAD_WISH, "no wish for %s in slot %d" % (field, slot))
            count, coin = wishable[item_id]
            total += coin
            started.append((slot, item_id, count))
        if not started:
            raise Refuse(CODE_BAD_WISH, "no wish")
        if params["s_coin"] < total:
            raise Refuse(CODE_NO_COINS, "the price is %d" % total)
        if _int(login.get("coin")) < total:
            raise Refuse(CODE_NO_COINS, "not enough coins")
        login["coin"] = str(_int(login.get("coin")) - total)
        end = now + wish_seconds(row, level)
        for slot, item_id, count in started:
            slots[slot] = [item_id, count, end]
        _write(well, slots, ripe)
        well["cost_coin"] = str(_int(well.get("cost_coin")) + total)
        # The star level only ever rises.
        well["level"] = str(max(level, star_level(row, _int(well["cost_coin"]))))
        return {"ret": _ret(well), "coin": login["coin"], "end": str(end)}

    def _speedUp(self, player, params, row, rules, now):
        well = _open_well(player, params)
        slot = params["itemindex"]
        slots, ripe = _read(well)
        if not 0 <= slot < SLOTS or slots[slot] is None or slots[slot][0] != params["itemId"]:
            raise Refuse(CODE_NO_WISH, "no such wish running")
        left = slots[slot][2] - now
        if left <= 0:
            # Over meanwhile: nothing to pay.
            _mature(well, now)
            return {"ret": _ret(well), "s_points": "0"}
        per_cash = max(1, row.int("cdTime", 1))
        price = math.ceil(left / per_cash)
        if params["useVipCard"]:
            from . import vip
            if not vip.func_available(player, rules, now, vip.FN_WELL_SPEEDUP):
                raise Refuse(CODE_NO_VIP, "no free speed-up left on the VIP card")
            vip.use_func(player, rules, now, vip.FN_WELL_SPEEDUP)
            price = 0
        _pay_cash(player["login"], price, params["s_points"])
        slots[slot][2] = now
        _write(well, slots, ripe)
        _mature(well, now)
        return {"ret": _ret(well), "s_points": str(price),
                "points": player["login"]["points"]}

    def _harvest(self, player, params, row, rules, now):
        well = _open_well(player, params)
        slots, ripe = _mature(well, now)
        for i, (item_id, count) in enumerate(ripe):
            if item_id == params["itemId"]:
                break
        else:
            raise Refuse(CODE_NO_WISH, "no such wish finished")
        if params["itemCount"] != count:
            raise Refuse(CODE_NO_WISH, "the wish gave %d" % count)
        if not storage_room(player, rules, item_id, count):
            raise Refuse(CODE_STORAGE_FULL, "the storage is full")
        del ripe[i]
        _write(well, slots, ripe)
        return {"itemId": str(item_id), "itemCount": str(count),
                "count": str(_add(player, item_id, count))}

    def _buyGrids(self, player, params, row, rules, now):
        well = _open_well(player, params)
        grids = _int(well.get("grids"))
        prices = _numbers(row, "gridPoints")
        if grids >= SLOTS or grids >= len(prices):
            raise Refuse(CODE_MAX_GRIDS, "every slot is bought")
        _pay_cash(player["login"], prices[grids], params["s_points"])
        well["grids"] = str(grids + 1)
        return {"ret": _ret(well), "points": player["login"]["points"]}

    def _levelUp(self, player, params, row, rules, now):
        well = _open_well(player, params)
        level = _int(well.get("level"), 1)
        if level >= MAX_LEVEL:
            raise Refuse(CODE_MAX_LEVEL, "the well has all its stars")
        cost = _int(well.get("cost_coin"))
        price = upgrade_price(row, level, cost)
        if price > 0 and not params["useCash"]:
            raise Refuse(CODE_NO_CASH, "the star costs %d cash" % price)
        _pay_cash(player["login"], price, params["s_points"])
        well["cost_coin"] = str(max(cost, level_need(row, level)))
        well["level"] = str(level + 1)
        return {"ret": _ret(well), "s_points": str(price), "points": player["login"]["points"]}
