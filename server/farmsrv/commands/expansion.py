"""Land expansion and storage: buying a locked land patch and raising the
capacity of a barn.

A patch is a placement row ("PlayerGarbageItem") whose obstacle row has the
type "LockedSpace"; its "input_id" is the price: three materials with their
counts, then "coin" and the coins ("100007:2,100008:2,100009:2,coin:500").
It can be bought from level 18, unless its placement is locked ("is_lock"
1), and only when one of its sides touches farm land (a cell no locked
patch covers). A bought patch is listed with the cleared obstacles.

A barn's capacity ("seed_max" for the seed barn, type "crop";
"material_max" for the material barn, type "machine") rises by 25 per
step up to 750. A step takes max / 25 of each of three materials (100004
to 100006 for seeds, 100007 to 100009 for materials); the missing ones are
paid in cash at their item row's "cash_cost" (the client's price may be
higher, never lower). The answer's "data" is the next step's requirement;
"cost" is the cash charged and "used" what was taken of each material."""

from . import Command, Param, Refuse, command
from .decorations import add, cleared, count, level, mark_cleared, placement
from ..farm import to_int as _int

CODE_NO_PATCH = 9501        # no such patch, or bought already
CODE_PATCH_LOCKED = 9502    # the patch cannot be bought yet
CODE_LOW_LEVEL = 9503       # below the expansion level
CODE_NOT_ADJACENT = 9504    # the patch does not touch farm land
CODE_SHORT = 9505           # materials or coins missing
CODE_FULL = 9506            # the storage is at its largest
CODE_NO_CASH = 9507         # not enough cash for the missing materials
CODE_PRICE = 9508           # the client's price is below the server's
CODE_WRONG_KIND = 9509      # item or type does not match

EXPAND_LEVEL = 18
# The farm land, ends included.
LAND_X = (-31, 54)
LAND_Y = (-33, 150)
STEP = 25
MOST = 750
STORAGE = {"crop": ("seed_max", "seedMaterial", (100004, 100005, 100006)),
           "machine": ("material_max", "freightMaterial", (100007, 100008, 100009))}


def price(row):
    """[(material id, count)] and the coins of a patch row's "input_id"."""
    parts = [p.strip() for p in (row.get("input_id") or "").replace("|", ",").split(",") if p.strip()]
    materials, coins = [], 0
    for part in parts:
        key, _, value = part.partition(":")
        if key == "coin":
            coins = _int(value)
        elif key.isdigit():
            materials.append((int(key), _int(value)))
    return materials, coins


def _rect(place, row):
    w, _, h = (row.get("grid") or "1,1").partition(",")
    return place.int("iso_x"), place.int("iso_y"), _int(w, 1), _int(h, 1)


def _covered(rules, player, x, y):
    """Is the cell under a patch that is not bought yet?"""
    gone = cleared(player)
    for place in rules.rows("PlayerGarbageItem"):
        row = rules.row(place.get("itemid"), "Garbage")
        if row is None or row.get("type") != "LockedSpace" or place.int("dataid") in gone:
            continue
        px, py, w, h = _rect(place, row)
        if px <= x < px + w and py <= y < py + h:
            return True
    return False


def farm_land(x, y):
    """Is the cell inside the farm land rectangle (patches aside)?"""
    return LAND_X[0] <= x <= LAND_X[1] and LAND_Y[0] <= y <= LAND_Y[1]


def _touches_farm(rules, player, place, row):
    x, y, w, h = _rect(place, row)
    sides = [(x + i, y - 1) for i in range(w)] + [(x + i, y + h) for i in range(w)]
    sides += [(x - 1, y + j) for j in range(h)] + [(x + w, y + j) for j in range(h)]
    return any(farm_land(cx, cy) and not _covered(rules, player, cx, cy) for cx, cy in sides)


@command("building/GarbageLockedSpaceDestroy", params={
    "itemid": Param(int), "itemtype": Param(str, max_length=32), "dataid": Param(int)})
class GarbageLockedSpaceDestroy(Command):
    def check(self, state, params, rules):
        place, row = placement(rules, params["dataid"])
        if (place is None or row is None or row.get("type") != "LockedSpace"
                or params["dataid"] in cleared(state.player)):
            raise Refuse(CODE_NO_PATCH, "no such patch")
        if params["itemid"] != row.id or params["itemtype"] != row.get("type"):
            raise Refuse(CODE_WRONG_KIND, "not this patch")
        if place.int("is_lock") == 1:
            raise Refuse(CODE_PATCH_LOCKED, "the patch is locked")
        if level(state.player) < EXPAND_LEVEL:
            raise Refuse(CODE_LOW_LEVEL, "expansion opens at level %d" % EXPAND_LEVEL)
        if not _touches_farm(rules, state.player, place, row):
            raise Refuse(CODE_NOT_ADJACENT, "the patch does not touch the farm")
        materials, coins = price(row)
        if any(count(state.player, item) < need for item, need in materials):
            raise Refuse(CODE_SHORT, "materials missing")
        if _int(state.player["login"].get("coin")) < coins:
            raise Refuse(CODE_SHORT, "coins missing")

    def apply(self, state, params, rules, now):
        _, row = placement(rules, params["dataid"])
        materials, coins = price(row)
        for item, need in materials:
            add(state.player, item, -need)
        login = state.player["login"]
        login["coin"] = str(_int(login.get("coin")) - coins)
        mark_cleared(state.player, params["dataid"])
        # "cost": the coins taken, which the client takes over its own.
        return {"dataid": str(params["dataid"]), "coin": login["coin"], "cost": str(coins)}


def requirement(capacity, materials):
    """The next step's requirement text, "" at the largest storage."""
    if capacity + STEP > MOST:
        return ""
    k = capacity // STEP
    return ",".join("%d:%d" % (item, k) for item in materials)


def storage_cost(rules, player, capacity, materials):
    """[(id, used from the package)] and the cash for the missing ones; None
    when a missing material has no cash price."""
    k = capacity // STEP
    used, cash = [], 0
    for item in materials:
        have = count(player, item)
        missing = max(0, k - have)
        if missing:
            row = rules.row(item, "Item")
            each = row.int("cash_cost", 0) if row is not None else 0
            if each <= 0:
                return None, None
            cash += each * missing
        used.append((item, min(have, k)))
    return used, cash


@command("building/StorageUpgrade", params={
    "itemArr": Param(list, required=False, default=[]),
    "type": Param(str, choices=tuple(STORAGE)), "points": Param(int, min=0)})
class StorageUpgrade(Command):
    def check(self, state, params, rules):
        key, _, materials = STORAGE[params["type"]]
        capacity = _int(state.player["login"].get(key))
        if capacity + STEP > MOST:
            raise Refuse(CODE_FULL, "the storage is at its largest")
        used, cash = storage_cost(rules, state.player, capacity, materials)
        if used is None:
            raise Refuse(CODE_SHORT, "materials missing")
        if params["points"] < cash:
            raise Refuse(CODE_PRICE, "the price is %d" % cash)
        if _int(state.player["login"].get("points")) < cash:
            raise Refuse(CODE_NO_CASH, "not enough cash")

    def apply(self, state, params, rules, now):
        key, text_key, materials = STORAGE[params["type"]]
        login = state.player["login"]
        capacity = _int(login.get(key))
        used, cash = storage_cost(rules, state.player, capacity, materials)
        for item, n in used:
            add(state.player, item, -n)
        login["points"] = str(_int(login.get("points")) - cash)
        login[key] = str(capacity + STEP)
        login[text_key] = requirement(capacity + STEP, materials)
        # The game's protocol layer hands on dictionaries only: the text goes
        # under "data" inside one. "cost" (the cash charged), "used" (the
        # count of each material taken) and the new capacity are the figures
        # the client takes over its own.
        return {"data": login[text_key], "cost": str(cash), key: login[key],
                "used": {str(item): str(n) for item, n in used}}
