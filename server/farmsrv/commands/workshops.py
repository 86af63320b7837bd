"""Workshops: construction on the game clock (finished by the player's tap,
or early for cash), the production queue, products ripening one after the
other, the harvest of the oldest ripe product, the cash speed-up of the
product being made and extra queue slots bought for cash.

A workshop is a "buildings" entry whose building row has the type
"workshop". "level" is 0 until the construction is completed, "lv" the
upgrade level (1 to 5), "grids" the number of production slots and
"work_info" the work list "itemid:start,itemid:start,...": every product
made or being made and not yet harvested, in the order it was added. A
product ends "second_to_output" x the workshop's time factor after its start;
the next one starts when the one before it ends (or when it is added, if the
workshop stood idle). Products that have ended are ripe; they always form
the front of the list.

A product is addressed by "itemindex", its position in the work list when
the command is sent, together with its item id; both must agree.

Stars: "lv" is also the workshop's star count, up to 5. Every workshop of an
item id shares it (the star is bought for the item id), so all of them rise
together. The next star costs the entry of the row's "gear_cost" at the
current count, in gears (item 100041); with "useCash" the gears that are
missing are paid at 5 cash each and the gears held are used as well."""

import math
import re

from . import Command, Param, Refuse, command
from ..farm import (add_to_package as _add, map_object, package_count as _count,
                    storage_total, to_int as _int)

CODE_NO_WORKSHOP = 9461    # no such workshop on the farm
CODE_NOT_PRODUCT = 9462    # not a product of this workshop
CODE_LOCKED = 9463         # the product is above the player's level
CODE_QUEUE_FULL = 9464     # every production slot is taken
CODE_RIPE_FULL = 9465      # too many ripe products wait for the harvest
CODE_NO_MATERIAL = 9466    # the package lacks materials (and no cash was offered)
CODE_NO_CASH = 9467        # not enough cash
CODE_NOT_RIPE = 9468       # that product is not ripe, or not there
CODE_STORAGE_FULL = 9469   # the material storage cannot take the product
CODE_NOT_BUILT = 9470      # still under construction, or completed already
CODE_PRICE = 9471          # the offered price is below the price at the clock
CODE_NOT_MAKING = 9472     # that product is not the one being made
CODE_MAX_GRIDS = 9473      # the queue has all its slots
CODE_NO_VIP = 9474         # no free VIP speed-up for this player
CODE_NO_GEARS = 9475       # the package lacks gears for the next star (and no cash was offered)
CODE_TOP_STAR = 9476       # no further star: five already, or no gear price for the next

MINE = 230025
RIPE_LIMIT = 7
MAX_GRIDS = 9
# The screen's speed-up price leaves the last seconds free.
SPEED_UP_GRACE = 5
# While the newbie guide runs, its product is made in 20 seconds.
GUIDE_PRODUCT = 334005
GUIDE_SECONDS = 20
LEVEL_RATES = {230012: (0.95, 0.9, 0.85, 0.8, 0.75), 230033: (0.95, 0.9, 0.85, 0.8, 0.75),
               280001: (0.95, 0.9, 0.85, 0.8, 0.75)}


def _workshop(player, dataid, rules):
    return map_object(player, "buildings", dataid, rules, "workshop")


class Pace:
    """How fast a workshop makes its products: the time factor of its
    upgrade level, and whether the farm's newbie guide is running (the
    guide's product then takes its own short time)."""

    def __init__(self, rate, guide):
        self.rate = rate
        self.guide = guide


def _rate(entity, row, player):
    """The pace of the workshop. (A merchant's buff is not known here; the
    products take their plain times.)"""
    lv = _int(entity.get("lv"), 1)
    rates = LEVEL_RATES.get(row.id)
    if rates is not None:
        rate = rates[lv - 1] if 1 <= lv <= 5 else 1.0
    else:
        rate = {3: 0.85, 4: 0.8}.get(lv, 1.0)
    return Pace(rate, _int(player["loadgame"].get("useGuide1")) != 0)


def _seconds(rules, item_id, pace):
    if pace.guide and int(item_id) == GUIDE_PRODUCT:
        return GUIDE_SECONDS
    return int(pace.rate * (rules.production_seconds(item_id) or 0))


def parse_work(text):
    """[(item id, start)] of a work list; malformed entries are left out."""
    out = []
    for part in str(text or "").split(","):
        key, sep, value = part.partition(":")
        if sep and key.strip().isdigit() and value.strip().lstrip("-").isdigit():
            out.append((int(key), int(value)))
    return out


def _write_work(entity, work):
    entity["work_info"] = ",".join("%d:%d" % pair for pair in work)


def _split(work, rules, rate, now):
    """(ripe count, [(item id, start, end)]) of the work list at `now`."""
    timed = []
    for item_id, start in work:
        timed.append((item_id, start, start + _seconds(rules, item_id, rate)))
    ripe = 0
    while ripe < len(timed) and timed[ripe][2] <= now:
        ripe += 1
    return ripe, timed


def _rechain(work, first, start, rules, rate):
    """The products from position `first` on start one after the other from
    `start`."""
    out = list(work[:first])
    for item_id, _ in work[first:]:
        out.append((item_id, start))
        start += _seconds(rules, item_id, rate)
    return out


def _material_total(player, rules):
    return storage_total(player, rules, "material")


def inputs(row):
    """[(id, count)] of an item row's "input_id" (pairs separated by "," or
    "|")."""
    text = str(row.get("input_id", "")).replace("|", ",")
    out = []
    for part in text.split(","):
        key, sep, value = part.partition(":")
        if sep and key.strip().isdigit() and value.strip().isdigit():
            out.append((int(key), int(value)))
    return out


def _cash(player):
    return _int(player["login"].get("points"))


def _pay(player, price):
    if _cash(player) < price:
        raise Refuse(CODE_NO_CASH, "not enough cash")
    player["login"]["points"] = str(_cash(player) - price)


def _level(player):
    return _int(player["login"].get("level"), 1)


def _speed_price(speed_cash, left, total):
    if left <= 0 or total <= 0:
        return 0
    return max(0, math.ceil(speed_cash * (left - SPEED_UP_GRACE) / total))


def grid_price(entity, row):
    """The cash of the next production slot: 6 for the first beyond the
    row's "input_max", 3 more for each further one."""
    extra = max(0, _int(entity.get("grids")) - row.int("input_max", 3))
    return extra * 3 + 6


def _built(entity):
    return _int(entity.get("level")) != 0


def _require_built(entity):
    if entity is None:
        raise Refuse(CODE_NO_WORKSHOP, "no such workshop")
    if not _built(entity):
        raise Refuse(CODE_NOT_BUILT, "the workshop is not built")


WORKSHOP_PARAMS = {"itemtype": Param(str, max_length=32), "dataid": Param(int),
                   "useBuff": Param(int, required=False, default=0),
                   "guideKey1": Param(str, required=False, default="", max_length=64)}


@command("building/WorkshopBuild", params=dict(WORKSHOP_PARAMS, **{
    "speed_cash": Param(int, required=False, default=0, min=0),
    "action": Param(str, choices=("buildLevelUp", "buildSpeedUp"))}))
class WorkshopBuild(Command):
    def check(self, state, params, rules):
        entity, _ = _workshop(state.player, params["dataid"], rules)
        if entity is None:
            raise Refuse(CODE_NO_WORKSHOP, "no such workshop")
        if _built(entity):
            raise Refuse(CODE_NOT_BUILT, "the workshop is built already")

    def apply(self, state, params, rules, now):
        entity, row = _workshop(state.player, params["dataid"], rules)
        build = row.int("build_time")
        left = _int(entity.get("place_time")) + build - now
        login = state.player["login"]
        if params["action"] == "buildSpeedUp":
            if left <= 0:
                # Over meanwhile: nothing to pay.
                return {"dataid": str(params["dataid"]), "speed_cash": "0",
                        "place_time": entity.get("place_time")}
            price = _speed_price(row.int("speed_cash"), left, build)
            if params["speed_cash"] < price:
                raise Refuse(CODE_PRICE, "the price is %d" % price)
            _pay(state.player, price)
            entity["place_time"] = str(_int(entity.get("place_time")) - build - 3600)
            return {"dataid": str(params["dataid"]), "speed_cash": str(price),
                    "points": login["points"], "place_time": entity["place_time"]}
        if left > 0:
            raise Refuse(CODE_NOT_BUILT, "the construction is not over")
        entity["level"] = "1"
        if _int(entity.get("lv")) < 1:
            entity["lv"] = "1"
        if _int(entity.get("grids")) < 1:
            entity["grids"] = str(max(1, row.int("input_max", 3)))
        login["exp"] = str(_int(login.get("exp")) + max(0, row.int("output_exp")))
        return {"dataid": str(params["dataid"]), "level": "1", "grids": entity["grids"],
                "exp": login["exp"]}


@command("building/WorkshopAdd", params=dict(WORKSHOP_PARAMS, **{
    "packageStr": Param(str, required=False, default=""),
    "useCash": Param(int, required=False, default=0, min=0, max=1),
    "itemid": Param(int, min=1), "upgradestr": Param(str, required=False, default="")}))
class WorkshopAdd(Command):
    def check(self, state, params, rules):
        entity, row = _workshop(state.player, params["dataid"], rules)
        _require_built(entity)
        product = rules.row(params["itemid"], "Item")
        if product is None or str(product.get("map_item_id")) != str(row.id):
            raise Refuse(CODE_NOT_PRODUCT, "not a product of this workshop")
        if product.int("unlock_level", 1) > _level(state.player):
            raise Refuse(CODE_LOCKED, "the product is locked")

    def apply(self, state, params, rules, now):
        player = state.player
        entity, row = _workshop(player, params["dataid"], rules)
        rate = _rate(entity, row, player)
        work = parse_work(entity.get("work_info"))
        ripe, timed = _split(work, rules, rate, now)
        if ripe >= RIPE_LIMIT:
            raise Refuse(CODE_RIPE_FULL, "the ripe products wait for the harvest")
        if row.id != MINE and len(timed) - ripe >= _int(entity.get("grids")):
            raise Refuse(CODE_QUEUE_FULL, "the queue is full")
        product = rules.row(params["itemid"], "Item")
        missing_cash = 0
        for item_id, need in inputs(product):
            have = _count(player, item_id)
            if have >= need:
                continue
            if not params["useCash"]:
                raise Refuse(CODE_NO_MATERIAL, "materials are missing")
            material = rules.row(item_id, "Item")
            price = material.int("cash_cost", -1) if material is not None else -1
            if price <= 0:
                raise Refuse(CODE_NO_MATERIAL, "item %d cannot be bought" % item_id)
            missing_cash += (need - have) * price
        if missing_cash:
            _pay(player, missing_cash)
        for item_id, need in inputs(product):
            _add(player, item_id, -min(need, _count(player, item_id)))
        start = timed[-1][2] if timed and timed[-1][2] > now else now
        work.append((params["itemid"], start))
        _write_work(entity, work)
        return {"dataid": str(params["dataid"]), "itemid": str(params["itemid"]),
                "itemindex": len(work) - 1, "start": str(start),
                "work_info": entity["work_info"], "points": player["login"].get("points"),
                "cash_cost": str(missing_cash)}


def _addressed(entity, params):
    work = parse_work(entity.get("work_info"))
    index = params["itemindex"]
    if not 0 <= index < len(work) or work[index][0] != params["itemid"]:
        raise Refuse(CODE_NOT_RIPE, "no such product in the work list")
    return work, index


@command("building/WorkshopHarvest", params=dict(WORKSHOP_PARAMS, **{
    "packageStr": Param(str, required=False, default=""), "itemid": Param(int, min=1),
    "itemindex": Param(int, min=0), "newbieCdTime": Param(int, required=False, default=0)}))
class WorkshopHarvest(Command):
    def check(self, state, params, rules):
        entity, _ = _workshop(state.player, params["dataid"], rules)
        _require_built(entity)
        _addressed(entity, params)

    def apply(self, state, params, rules, now):
        player = state.player
        entity, row = _workshop(player, params["dataid"], rules)
        work, index = _addressed(entity, params)
        ripe, _ = _split(work, rules, _rate(entity, row, player), now)
        if index >= ripe:
            raise Refuse(CODE_NOT_RIPE, "the product is not ripe")
        product = rules.row(params["itemid"], "Item")
        yield_count = max(1, product.int("make_num_onetime", 1))
        if _material_total(player, rules) + yield_count > _int(player["login"].get(
                "material_max")):
            raise Refuse(CODE_STORAGE_FULL, "the material storage is full")
        del work[index]
        _write_work(entity, work)
        count = _add(player, params["itemid"], yield_count)
        login = player["login"]
        login["exp"] = str(_int(login.get("exp")) + max(0, product.int("output_exp")))
        return {"dataid": str(params["dataid"]), "itemid": str(params["itemid"]),
                "num": str(yield_count), "count": str(count), "exp": login["exp"],
                "work_info": entity["work_info"], "doubleReward": "0", "hasGear": "0"}


@command("building/WorkshopSpeedUp", params=dict(WORKSHOP_PARAMS, **{
    "speed_cash": Param(int, min=0), "cashCost": Param(int, required=False, default=0, min=0),
    "itemid": Param(int, min=1), "itemindex": Param(int, min=0),
    "useVipCard": Param(int, required=False, default=0)}))
class WorkshopSpeedUp(Command):
    def check(self, state, params, rules):
        entity, _ = _workshop(state.player, params["dataid"], rules)
        _require_built(entity)
        _addressed(entity, params)
        # A free speed-up is a VIP card's: apply checks the card on the game
        # clock; a client's claim is not taken on trust.

    def apply(self, state, params, rules, now):
        player = state.player
        entity, row = _workshop(player, params["dataid"], rules)
        work, index = _addressed(entity, params)
        rate = _rate(entity, row, player)
        ripe, timed = _split(work, rules, rate, now)
        if index < ripe:
            # Ripe meanwhile: nothing to finish and nothing to pay.
            return {"dataid": str(params["dataid"]), "speed_cash": "0",
                    "work_info": entity["work_info"]}
        if index != ripe:
            raise Refuse(CODE_NOT_MAKING, "that product is not being made")
        total = rules.production_seconds(params["itemid"]) or 0
        if rate.guide and params["itemid"] == GUIDE_PRODUCT:
            total = GUIDE_SECONDS
        product = rules.row(params["itemid"], "Item")
        price = _speed_price(product.int("speed_cash"), timed[index][2] - now, total)
        if params["useVipCard"]:
            from . import vip
            if not vip.func_available(player, rules, now, vip.FN_FREE_SPEEDUP):
                raise Refuse(CODE_NO_VIP, "no free speed-up left on the VIP card")
            vip.use_func(player, rules, now, vip.FN_FREE_SPEEDUP)
            price = 0
        if params["speed_cash"] < price:
            raise Refuse(CODE_PRICE, "the price is %d" % price)
        _pay(player, price)
        # The product ends now; everything behind it moves up to start now.
        work[index] = (work[index][0], now - _seconds(rules, work[index][0], rate))
        work = _rechain(work, index + 1, now, rules, rate)
        _write_work(entity, work)
        return {"dataid": str(params["dataid"]), "speed_cash": str(price),
                "points": player["login"]["points"], "work_info": entity["work_info"]}


@command("building/WorkshopBuyGrids", params={"itemtype": Param(str, max_length=32),
                                               "dataid": Param(int)})
class WorkshopBuyGrids(Command):
    def check(self, state, params, rules):
        entity, _ = _workshop(state.player, params["dataid"], rules)
        _require_built(entity)
        if _int(entity.get("grids")) >= MAX_GRIDS:
            raise Refuse(CODE_MAX_GRIDS, "the queue has all its slots")

    def apply(self, state, params, rules, now):
        entity, row = _workshop(state.player, params["dataid"], rules)
        price = grid_price(entity, row)
        _pay(state.player, price)
        entity["grids"] = str(_int(entity.get("grids")) + 1)
        return {"dataid": str(params["dataid"]), "grids": entity["grids"],
                "points": state.player["login"]["points"], "cash_cost": str(price)}


GEAR = 100041
GEAR_CASH = 5
MAX_STARS = 5


def gear_costs(row):
    """The gears of each star stage, from the row's "gear_cost" (numbers
    split on any of " ,:_|")."""
    return [_int(v) for v in re.split(r"[ ,:_|]", str(row.get("gear_cost") or "")) if v.strip()]


def gears_for_next(row, stars):
    """Gears the star after `stars` costs; 0 when there is none to buy."""
    costs = gear_costs(row)
    if stars < 0 or stars >= MAX_STARS or stars >= len(costs):
        return 0
    return max(0, costs[stars])


def _stars_of(player, itemid, rules):
    """(every workshop of the item id, whether one of them is built, their
    star count, their row)."""
    row = rules.row(itemid, "Building")
    if row is None or row.get("type") != "workshop":
        return [], False, 0, None
    kind = [e for e in player["loadgame"].get("buildings", [])
            if str(e.get("itemid")) == str(row.id)]
    stars = max([_int(e.get("lv")) for e in kind] + [0])
    return kind, any(_built(e) for e in kind), stars, row


@command("building/WorkshopLevelUp", params={
    "points": Param(int, required=False, default=0, min=0), "itemid": Param(int, min=1),
    "useCash": Param(int, required=False, default=0, min=0, max=1)})
class WorkshopLevelUp(Command):
    """The next star of a workshop kind, for gears or (the missing ones) for
    cash; the client's "points" may be higher than the price, never lower."""

    def _price(self, player, params, rules):
        kind, built, stars, row = _stars_of(player, params["itemid"], rules)
        if not built:
            raise Refuse(CODE_NO_WORKSHOP, "no such workshop built")
        need = gears_for_next(row, stars)
        if need <= 0:
            raise Refuse(CODE_TOP_STAR, "no further star")
        held = _count(player, GEAR)
        missing = max(0, need - held)
        if missing and not params["useCash"]:
            raise Refuse(CODE_NO_GEARS, "%d gears are missing" % missing)
        cash = missing * GEAR_CASH if params["useCash"] else 0
        if params["points"] < cash:
            raise Refuse(CODE_PRICE, "the price is %d" % cash)
        if _cash(player) < cash:
            raise Refuse(CODE_NO_CASH, "not enough cash")
        return kind, stars, min(need, held), cash

    def check(self, state, params, rules):
        self._price(state.player, params, rules)

    def apply(self, state, params, rules, now):
        player = state.player
        kind, stars, gears, cash = self._price(player, params, rules)
        _pay(player, cash)
        left = _add(player, GEAR, -gears) if gears else _count(player, GEAR)
        for entity in kind:
            entity["lv"] = str(stars + 1)
        return {"itemid": str(params["itemid"]), "lv": str(stars + 1), "gears_used": str(gears),
                "gears": str(left), "cash_cost": str(cash), "points": player["login"]["points"]}
