"""Placing map objects: buying one from the shop (or putting a stored
decoration back on the map), moving one and turning one.

The farm's objects are its "buildings" entries. An entry whose building row
is a decoration with "state" "1", or a crop plot with "movingstate" "0", is
in storage and takes no room on the map. Every other entry covers the cells
of its footprint: "iso_x"/"iso_y" as origin and the row's "grid" size,
exchanged while "direction" is "1". The rules of where an object may stand
are the ones the game applies while dragging."""

from . import Command, Param, Refuse, command, train
from .shop import draw_special_tree, special_trees
from .decorations import cleared
from .mine import MINE, MINE_X, MINE_Y
from .wishwell import WELL, WELL_X, WELL_Y
from ..farm import add_to_package, next_dataid, package_count, sale_price, to_int as _int

CODE_NO_ROW = 9421         # not a building the shop sells
CODE_LOCKED = 9422         # above the player's level
CODE_NO_COINS = 9423       # not enough coins
CODE_NO_CASH = 9424        # not enough cash
CODE_NO_MATERIAL = 9425    # a material of the price is missing
CODE_BAD_PLACE = 9426      # off the map or in the reserved band
CODE_OVERLAP = 9427        # another object stands there
CODE_NO_OBJECT = 9428      # no such object on the farm
CODE_NOT_STORED = 9429     # no such decoration in storage
CODE_BAD_ID = 9430         # a new object must come with data id -1 (or 0)
CODE_ONE_ONLY = 9431       # the farm has its mine already
CODE_FIXED = 9432          # the object stands at its fixed place
CODE_NO_TURN = 9433        # a joining decoration does not turn

# The farm land objects may stand on, and the band kept free for the road.
MIN_X, MAX_X, MIN_Y, MAX_Y = -31, 54, -33, 150
BAND_X = (28, 56)
BAND_Y = (25, 31)
DEEP_ROW = 70
DEEP_ITEM = 231000

# Buildings the game stands at their row's "iso_pos" on every farm: the
# village's service buildings, the animal zone, the fish ponds (locked or
# open) and the expansion arches (locked or unlocked).
SERVICE_BUILDINGS = (200006, 200001, 200005, 200002, 200003, 200004, 200007, 200008, 200010,
                     200011, 200012, 200014, 200017, 200019, 200020, 200021, 200036)
ANIMAL_ZONE = (200022, 200023, 200025, 200026, 200027, 200028, 200029, 200030, 200031,
               200032, 200033, 200034, 200035)
PONDS = (280011, 280012, 280013, 280014)
ARCHES = (240005, 240006, 240007)
FIXED_ROWS = SERVICE_BUILDINGS + ANIMAL_ZONE + PONDS + ARCHES
# Where the game shows the mine, the train and the well before they are
# built or opened.
LOCKED_MINE = (MINE, -40, 52)
# The kinds of objects a player may move and turn, but for the mine, the
# train and the arches, which keep their places.
MOVABLE_TYPES = ("farmland", "pasture", "workshop", "fruit", "decoration")
FIXED_ITEMS = (MINE, train.TRAIN_ID) + ARCHES
# The level from which the farmer sees the event trees on the farm (below
# it the game shows none, and none takes room).
EVENT_TREE_LEVEL = 16


def _buildings(player):
    entries = player["loadgame"].get("buildings")
    if not isinstance(entries, list):
        entries = []
        player["loadgame"]["buildings"] = entries
    return entries


def _find(player, dataid):
    for entry in _buildings(player):
        if str(entry.get("dataid")) == str(dataid):
            return entry
    return None


def stored(entry, rules):
    row = rules.row(entry.get("itemid"), "Building")
    if row is None:
        return False
    if row.get("type") == "decoration":
        return str(entry.get("state")) == "1"
    if row.get("type") == "farmland":
        return str(entry.get("movingstate", "1")) == "0"
    return False


def footprint(itemid, direction, rules):
    size = rules.footprint(itemid) or (1, 1)
    w, h = size
    if str(direction) == "1":
        w, h = h, w
    return w, h


def in_band(x, y):
    return BAND_X[0] <= x <= BAND_X[1] and BAND_Y[0] <= y <= BAND_Y[1]


def place_allowed(itemid, x, y, w, h):
    """The map-bounds and reserved-band rules of one footprint."""
    if in_band(x, y) or in_band(x + w, y + h):
        return False
    if BAND_X[0] <= x <= BAND_X[1] and y <= BAND_Y[0] and y + h >= BAND_Y[1]:
        return False
    if y + h >= DEEP_ROW and int(itemid) != DEEP_ITEM:
        return False
    return (MIN_X <= x <= MAX_X and MIN_Y <= y < MAX_Y
            and MIN_X <= x + w <= MAX_X and MIN_Y <= y + h < MAX_Y)


def iso_pos(row):
    """The (x, y) of a row's "iso_pos" ("x_y"), or None."""
    parts = str(row.get("iso_pos") or "").split("_")
    if len(parts) < 2 or not all(p.strip().lstrip("-").isdigit() for p in parts[:2]):
        return None
    return int(parts[0]), int(parts[1])


def _grid(row):
    cells = [_int(v, 1) for v in str(row.get("grid") or "1,1").split(",")[:2]]
    return (cells + [1, 1])[0], (cells + [1, 1])[1]


def occupancy(player, rules):
    """Every footprint standing on the farm, as (x, y, w, h, what): what is
    the building entry for the farm's own objects (buildings, pastures, the
    animal house, the wishing well), a text for the others. The same objects
    the game keeps on its map: the placed objects (not those in storage), the
    event trees still standing (from the level the farmer sees them), the
    obstacles and locked land patches not cleared yet, the fixed buildings of
    every farm and the mine, the train and the well at their places while
    they are not built."""
    loadgame = player["loadgame"]
    for entry in _buildings(player):
        if not stored(entry, rules):
            w, h = footprint(entry.get("itemid"), entry.get("direction"), rules)
            yield _int(entry.get("iso_x")), _int(entry.get("iso_y")), w, h, entry
    pastures = loadgame.get("pasture")
    for entry in pastures if isinstance(pastures, list) else []:
        if isinstance(entry, dict):
            w, h = footprint(entry.get("itemid"), entry.get("direction"), rules)
            yield _int(entry.get("iso_x")), _int(entry.get("iso_y")), w, h, entry
    zoos = loadgame.get("zoos")
    for entry in zoos if isinstance(zoos, list) else []:
        # The animal house stands in the animal zone below the village.
        if isinstance(entry, dict):
            w, h = footprint(entry.get("itemid"), entry.get("direction"), rules)
            yield _int(entry.get("iso_x")), _int(entry.get("iso_y")), w, h, entry
    well = loadgame.get("wishingWell")
    if isinstance(well, dict) and _int(well.get("level")) > 0:
        w, h = footprint(WELL, "0", rules)
        yield _int(well.get("iso_x")), _int(well.get("iso_y")), w, h, well
    else:
        w, h = footprint(WELL, "0", rules)
        yield WELL_X, WELL_Y, w, h, "well"
    if _int(player["login"].get("level"), 1) >= EVENT_TREE_LEVEL:
        standing = {str(e.get("dataid")) for e in loadgame.get("activityGarbages") or []
                    if isinstance(e, dict)}
        for place in rules.rows("PlayerActivityGarbageItem"):
            row = rules.row(place.get("itemid"), "ActivityGarbage")
            if row is not None and str(place.get("dataid")) in standing:
                w, h = _grid(row)
                yield (place.int("iso_x"), place.int("iso_y"), w, h,
                       "event tree %s" % place.get("dataid"))
    gone = cleared(player)
    for place in rules.rows("PlayerGarbageItem"):
        row = rules.row(place.get("itemid"), "Garbage")
        if row is not None and place.int("dataid", -1) not in gone:
            w, h = _grid(row)
            yield place.int("iso_x"), place.int("iso_y"), w, h, "obstacle %s" % place.get("dataid")
    for item in FIXED_ROWS:
        row = rules.row(item, "Building")
        spot = iso_pos(row) if row is not None else None
        if spot is not None:
            w, h = _grid(row)
            yield spot[0], spot[1], w, h, "fixed %d" % item
    if not owned(player, MINE):
        w, h = footprint(MINE, "0", rules)
        yield LOCKED_MINE[1], LOCKED_MINE[2], w, h, "mine"
    if not owned(player, train.TRAIN_ID):
        w, h = footprint(train.TRAIN_ID, "0", rules)
        yield train.TRAIN_SPOT[0], train.TRAIN_SPOT[1], w, h, "train"


def overlaps(player, rules, x, y, w, h, skip=None):
    """The first footprint (other than the entry `skip`'s) meeting the
    rectangle, or None."""
    for ex, ey, ew, eh, what in occupancy(player, rules):
        if what is skip:
            continue
        if x < ex + ew and ex < x + w and y < ey + eh and ey < y + h:
            return what
    return None


def check_spot(player, rules, itemid, x, y, w, h, skip=None):
    if not place_allowed(itemid, x, y, w, h):
        raise Refuse(CODE_BAD_PLACE, "the object cannot stand there")
    if overlaps(player, rules, x, y, w, h, skip) is not None:
        raise Refuse(CODE_OVERLAP, "another object stands there")


def owned(player, itemid):
    return sum(1 for e in _buildings(player) if str(e.get("itemid")) == str(itemid))


def coin_price(player, row):
    """The coins of one more copy: the row's price, its per-copy addition,
    then its price steps (level, copies owned, price) as the shop shows."""
    count = owned(player, row.id)
    price = row.int("coin_cost", 0) + max(0, row.int("coin_add", 0) * count)
    steps = [_int(v) for v in str(row.get("step_by", "")).split(",") if v.strip()]
    level = _int(player["login"].get("level"), 1)
    for i in range(0, len(steps) - 2, 3):
        if steps[i] > level or steps[i + 1] > count:
            break
        price = steps[i + 2]
    return max(0, price)


def materials(row):
    """The (item id, count) pairs of a material price, [] for a money price."""
    pairs = []
    for part in str(row.get("ticket_cost", "")).split(","):
        if ":" in part:
            item, count = part.split(":", 1)
            if _int(item) > 0 and _int(count) > 0:
                pairs.append((_int(item), _int(count)))
    return pairs


def _price(player, row, on_sale=True):
    """(coins, cash, materials) one more copy costs. A cash price is the
    sale price while the player's sale list holds the item (not for the
    offers that give a special tree: they keep their own price)."""
    mats = materials(row)
    if mats:
        return 0, 0, mats
    cash = max(0, row.int("cash_cost", 0))
    sale = sale_price(player, row.id) if on_sale else None
    return coin_price(player, row), cash if sale is None else sale, []


@command("building/Buy", params={
    "magicFruitId": Param(int, required=False, default=0, min=0),
    "itemid": Param(int, min=1),
    "s_coin": Param(int, required=False, default=0),
    "itemtype": Param(str, max_length=32),
    "iso_x": int, "iso_y": int,
    "buytype": Param(int, required=False, default=0, choices=(0, 1)),
    "dataid": Param(int, required=False, default=-1),
    "guideKey1": Param(str, required=False, default="", max_length=64)})
class BuildingBuy(Command):
    """A new object from the shop (buytype 0, data id -1) at the configuration's
    price, or a stored decoration or crop plot put back (buytype 1 with its
    data id). Answers the object's data id and placing time."""

    def _row(self, params, rules):
        row = rules.row(params["itemid"], "Building")
        if row is None or row.get("type") != params["itemtype"]:
            raise Refuse(CODE_NO_ROW, "not a building of that kind")
        return row

    @staticmethod
    def _offer(params, rules, row):
        """The special-tree offer a purchase names with "magicFruitId" (None
        without one): the tree the client shows must be one the offer gives,
        and the offer is what the shop sells and prices."""
        if params["magicFruitId"] == 0 or params["buytype"] == 1:
            return None
        offer = rules.row(params["magicFruitId"], "Building")
        if row.id not in special_trees(offer):
            raise Refuse(CODE_NO_ROW, "not a tree of that special-tree offer")
        return offer

    def check(self, state, params, rules):
        player = state.player
        row = self._row(params, rules)
        w, h = footprint(row.id, "0", rules)
        if params["buytype"] == 1:
            entry = _find(player, params["dataid"])
            if (entry is None or str(entry.get("itemid")) != str(row.id)
                    or not stored(entry, rules)):
                raise Refuse(CODE_NOT_STORED, "no such object in storage")
            w, h = footprint(row.id, entry.get("direction"), rules)
            check_spot(player, rules, row.id, params["iso_x"], params["iso_y"], w, h)
            return
        if row.id in ARCHES:
            self._check_arch(player, row, params)
            return
        if row.id == MINE and owned(player, MINE):
            raise Refuse(CODE_ONE_ONLY, "the farm has a mine")
        if params["dataid"] not in (-1, 0):
            raise Refuse(CODE_BAD_ID, "a new object gets its data id from the server")
        # A special tree is sold, locked and priced as the offer that gives
        # it; which tree the player gets is drawn on apply.
        offer = self._offer(params, rules, row)
        sold = row if offer is None else offer
        if offer is not None and any(footprint(tree, "0", rules) != (w, h)
                                     for tree in special_trees(offer)):
            raise Refuse(CODE_NO_ROW, "the offer's trees differ in size")
        if sold.int("in_store", -1) < 0:
            raise Refuse(CODE_NO_ROW, "the shop does not sell it")
        if sold.int("unlock_level", 1) > _int(player["login"].get("level"), 1):
            raise Refuse(CODE_LOCKED, "the object is locked")
        if train.is_train(row):
            train.check_repair(player, params["iso_x"], params["iso_y"])
        coins, cash, mats = _price(player, sold, on_sale=offer is None)
        if _int(player["login"].get("coin")) < coins:
            raise Refuse(CODE_NO_COINS, "not enough coins")
        if _int(player["login"].get("points")) < cash:
            raise Refuse(CODE_NO_CASH, "not enough cash")
        for item, count in mats:
            if package_count(player, item) < count:
                raise Refuse(CODE_NO_MATERIAL, "a material is missing")
        if train.is_train(row):
            return  # its own spot, checked above
        if row.id == MINE:
            return  # at its fixed place, outside the free map
        check_spot(player, rules, row.id, params["iso_x"], params["iso_y"], w, h)

    @staticmethod
    def _check_arch(player, row, params):
        """An arch is unlocked where it stands, once, for its cash."""
        if owned(player, row.id):
            raise Refuse(CODE_ONE_ONLY, "the arch is unlocked")
        if (params["iso_x"], params["iso_y"]) != iso_pos(row):
            raise Refuse(CODE_BAD_PLACE, "the arch stands at its place")
        if row.int("unlock_level", 1) > _int(player["login"].get("level"), 1):
            raise Refuse(CODE_LOCKED, "the arch is locked")
        if _int(player["login"].get("points")) < max(0, row.int("cash_cost", 0)):
            raise Refuse(CODE_NO_CASH, "not enough cash")

    def apply(self, state, params, rules, now):
        player = state.player
        row = self._row(params, rules)
        login = player["login"]
        if params["buytype"] == 1:
            entry = _find(player, params["dataid"])
            entry["iso_x"] = str(params["iso_x"])
            entry["iso_y"] = str(params["iso_y"])
            if row.get("type") == "farmland":
                entry["movingstate"] = "1"
            else:
                entry["state"] = "0"
            return {"dataid": str(entry["dataid"]), "place_time": str(entry.get("place_time", now)),
                    "coin": login.get("coin", "0"), "points": login.get("points", "0")}
        offer = self._offer(params, rules, row)
        coins, cash, mats = _price(player, row if offer is None else offer, on_sale=offer is None)
        if row.id in ARCHES:
            coins, cash, mats = 0, max(0, row.int("cash_cost", 0)), []
        login["coin"] = str(_int(login.get("coin")) - coins)
        login["points"] = str(_int(login.get("points")) - cash)
        for item, count in mats:
            add_to_package(player, item, -count)  # checked: the package holds them
        dataid = next_dataid(player)
        if offer is not None:
            # The client's tree is a preview: the server's draw is placed.
            row = rules.row(draw_special_tree(player, offer, dataid), "Building")
        x, y = (MINE_X, MINE_Y) if row.id == MINE else (params["iso_x"], params["iso_y"])
        entry = {"dataid": str(dataid), "itemid": str(row.id), "gameuid": str(player["gameuid"]),
                 "iso_x": str(x), "iso_y": str(y),
                 "state": "0", "direction": "0", "movingstate": "1",
                 "place_time": str(now), "plant_id": "0", "plant_time": "0",
                 "harvest_time": "0", "harvest_cnt": "0", "level": "0" if row.get(
                     "type") == "workshop" else "1", "lv": "1", "reserve1": "", "reserve2": ""}
        if row.get("type") == "workshop":
            entry["grids"] = str(row.int("input_max", 0))
        if row.get("type") == "pasture":
            # Pastures are kept in their own list, where the animals' commands
            # look for them.
            entry["feed_info"] = ""
            if not isinstance(player["loadgame"].get("pasture"), list):
                player["loadgame"]["pasture"] = []
            player["loadgame"]["pasture"].append(entry)
        else:
            _buildings(player).append(entry)
        reply = {"dataid": str(dataid), "place_time": str(now), "coin": login["coin"],
                 "points": login["points"]}
        if row.id in ARCHES:
            reply["cash_cost"] = str(cash)
        if offer is not None:
            reply["itemid"] = str(row.id)
        return reply


def _movable(entry, rules):
    row = rules.row(entry.get("itemid"), "Building")
    if (row is None or row.get("type") not in MOVABLE_TYPES
            or _int(entry.get("itemid")) in FIXED_ITEMS):
        raise Refuse(CODE_FIXED, "the object keeps its place")


@command("building/Move", params={
    "itemid": Param(int, min=1), "itemtype": Param(str, max_length=32),
    "iso_x": int, "iso_y": int, "dataid": Param(int, min=1)})
class BuildingMove(Command):
    def _entry(self, state, params, rules):
        entry = _find(state.player, params["dataid"])
        if entry is None or str(entry.get("itemid")) != str(params["itemid"]) or stored(
                entry, rules):
            raise Refuse(CODE_NO_OBJECT, "no such object on the farm")
        return entry

    def check(self, state, params, rules):
        entry = self._entry(state, params, rules)
        _movable(entry, rules)
        w, h = footprint(entry.get("itemid"), entry.get("direction"), rules)
        check_spot(state.player, rules, params["itemid"], params["iso_x"], params["iso_y"], w, h,
                   skip=entry)

    def apply(self, state, params, rules, now):
        entry = self._entry(state, params, rules)
        entry["iso_x"] = str(params["iso_x"])
        entry["iso_y"] = str(params["iso_y"])
        return {"dataid": str(entry["dataid"]), "iso_x": entry["iso_x"], "iso_y": entry["iso_y"]}


@command("building/Rotate", params={
    "itemtype": Param(str, max_length=32), "dataid": Param(int, min=1),
    "dir": Param(str, choices=("0", "1"))})
class BuildingRotate(Command):
    def _entry(self, state, params, rules):
        entry = _find(state.player, params["dataid"])
        row = rules.row(entry.get("itemid"), "Building") if entry is not None else None
        if row is None or row.get("type") != params["itemtype"] or stored(entry, rules):
            raise Refuse(CODE_NO_OBJECT, "no such object on the farm")
        return entry

    def check(self, state, params, rules):
        entry = self._entry(state, params, rules)
        _movable(entry, rules)
        row = rules.row(entry.get("itemid"), "Building")
        if row.int("can_link", 0) == 1:
            raise Refuse(CODE_NO_TURN, "a joining decoration does not turn")
        w, h = footprint(entry.get("itemid"), params["dir"], rules)
        if (w, h) == footprint(entry.get("itemid"), entry.get("direction"), rules):
            # The footprint stays as it is (a square object, or the same
            # direction again): the turn takes no new tile, so the place is
            # not judged again; an object standing where newer rules would
            # no longer allow it still turns.
            return
        check_spot(state.player, rules, entry.get("itemid"), _int(entry.get("iso_x")),
                   _int(entry.get("iso_y")), w, h, skip=entry)

    def apply(self, state, params, rules, now):
        entry = self._entry(state, params, rules)
        entry["direction"] = params["dir"]
        return {"dataid": str(entry["dataid"]), "direction": entry["direction"]}
