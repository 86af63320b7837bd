"""The zoo: the animal house (item 220051) and its breedable animals.

The farm's house is the first entry of the load-game list "zoos"; it stands
at its fixed place (13, 81) and comes to a farm when the farm loads at the
house row's "unlock_level". Its "level" is the storage level (room for
level x 3 + 6 animals). Its "feed_info" lists the animals in order, each
"itemid:feed:collect:caress:mate:character:mateState":

- feed, collect: game times of the last meal and the last harvest; an
  animal is grown once it has a collect time, it has a product while its
  collect time is set and before its feed time, and it is hungry when
  neither a product nor a waiting time ("grow_second" from the last harvest,
  or from the feed time before the first one) is left;
- caress: pettings, up to the row's "care_value";
- mate: matings since the last bath; from "care_value" on the animal is
  dirty and must bathe before it mates again;
- character: its temperament, 1 to 5;
- mateState: 0 free, 1 waiting in the mate house, 2 mating as the asking
  animal, 3 mating as the partner.

An animal is addressed by "itemindex" (its position in the list) and
"itemid", which must agree. The house entry also keeps the breeding's
result until the young are collected: "children" (the two young's item ids,
"a:b", drawn here), "get_twin" (2 when the second young comes too) and
"friend" ("gameuid:itemid" of a friend's animal that took part).

In a mating with a friend's animal ("animal2" with "fgameuid") the player's
own animal ("animal1") is the one that changes: petted anew, one more
mating, mating state 2; the friend's animal is only read.

"building/PastureAdd", "building/PastureHarvest" and
"building/PastureSpeedUp" reach the house through the pasture commands
(their "itemtype" "zoo"); the rest is "ZooCmd" with an "action". Other
modules add actions with `zoo_action`."""

import math
import random

from . import _MISSING, Command, Param, ParamError, Refuse, command
from ..farm import (add_to_package, map_object, next_dataid, package_count, storage_room,
                    to_int as _int)
from ..protocol import CODE_BAD_PARAMS, JsonObject

CODE_NO_HOUSE = 9901         # no animal house with that data id
CODE_NO_ANIMAL = 9902        # no animal at that index, or of another kind
CODE_WRONG_KIND = 9903       # the house does not take that animal
CODE_LOCKED = 9904           # above the player's level, or not sold
CODE_FULL = 9905             # the house has no room
CODE_NO_COINS = 9906         # not enough coins
CODE_NO_CASH = 9907          # not enough cash
CODE_NO_MATERIAL = 9908      # a material is missing and cannot be bought
CODE_CARESSED = 9909         # petted fully already
CODE_NO_ENERGY = 9910        # not enough visit energy
CODE_NOT_HUNGRY = 9911       # the animal is not hungry
CODE_NO_FOOD = 9912          # no food in the package (or none for sale)
CODE_NOT_READY = 9913        # no product to collect
CODE_STORAGE_FULL = 9914     # the material storage cannot take the product
CODE_PRICE = 9915            # the offered price is below the server's
CODE_BUSY = 9916             # the animal is in the mate house or mating
CODE_NOT_FOR_SALE = 9917     # the kind is never sold
CODE_CLEAN = 9918            # the animal is clean already
CODE_NOT_IN_MATE_HOUSE = 9919  # the animal is not in the mate house
CODE_CANNOT_MATE = 9920      # not grown, not petted fully, not free or another breed
CODE_DIRTY = 9921            # an own animal must bathe first
CODE_NEWBORN_WAITING = 9922  # the young of the last mating are not collected
CODE_NO_NEWBORN = 9923       # no young wait
CODE_NO_FRIEND = 9924        # no such farm, or the player's own
CODE_NO_RATE_ITEMS = 9925    # the raised chances need more rate items
CODE_BAD_RATE = 9926         # a raised chance the pair's rates do not allow
CODE_TOP_LEVEL = 9927        # the house has no next storage level
CODE_NO_TWIN = 9928          # the second young is not offered

HOUSE = 220051
HOUSE_X, HOUSE_Y = 13, 81
MOST_ANIMALS = 33            # the house never takes an animal beyond this many
REWARD_ROOM = 9              # a reward's animal may fill the house this far past its
                             # capacity (the game's house-full rule counts so)
CARESS_ENERGY = 2            # visit energy of one petting
BATH_CASH = 5                # a friend's dirty animal's bath before a mating
RATE_ITEM = 100042           # one more step of an offspring's chance
RATE_STEPS = 12              # steps of a whole chance
RATE_TOP = 8                 # a raised chance stops at this many steps
SPEED_UP_BACK = 20           # a sped-up wait ends this long before the speed-up
FREE_SPEED_UP = 10           # the rest of a wait under this many seconds is free

ITEM, FEED, COLLECT, CARESS, MATE, CHARACTER, MATE_STATE = range(7)


# -- the house and its animals ------------------------------------------------

def houses(player):
    entries = player["loadgame"].get("zoos")
    return entries if isinstance(entries, list) else []


def own_house(player, rules):
    """The farm's animal house entry and its building row, or (None, None)."""
    for entry in houses(player):
        if isinstance(entry, dict):
            row = rules.row(entry.get("itemid"), "Building")
            if row is not None and row.get("type") == "zoo":
                return entry, row
    return None, None


def house_by_dataid(player, dataid, rules):
    entry, row = map_object(player, "zoos", dataid, rules, "zoo")
    if entry is None:
        raise Refuse(CODE_NO_HOUSE, "no animal house with that data id")
    return entry, row


def ensure_house(player, rules):
    """Puts the animal house on a farm of the house's level that has none (at
    its fixed place, storage level 1, empty); True when it did."""
    row = rules.row(HOUSE, "Building")
    level = _int(player["login"].get("level"), 1)
    if row is None or level < row.int("unlock_level", 1) or own_house(player, rules)[0]:
        return False
    entries = player["loadgame"].get("zoos")
    if not isinstance(entries, list):
        entries = []
        player["loadgame"]["zoos"] = entries
    entries.insert(0, {"dataid": str(next_dataid(player)), "itemid": str(HOUSE),
                       "iso_x": str(HOUSE_X), "iso_y": str(HOUSE_Y), "direction": "0",
                       "state": "1", "level": "1", "feed_info": "", "reserve1": "",
                       "reserve2": "", "friend": "", "children": "", "get_twin": "0"})
    return True


def capacity(house):
    return 3 * max(1, _int(house.get("level"), 1)) + 6


def read_animals(house):
    text = str(house.get("feed_info") or "")
    animals = []
    for entry in text.split(",") if text else []:
        parts = entry.split(":")
        animals.append([_int(p) for p in (parts + ["0"] * 7)[:7]])
    return animals


def write_animals(house, animals):
    house["feed_info"] = ",".join(":".join(str(v) for v in a) for a in animals)


def room_left(house, reward=False):
    """How many more animals the house takes: up to its capacity, or for a
    reward `REWARD_ROOM` past it; never beyond MOST_ANIMALS."""
    limit = capacity(house) + (REWARD_ROOM + 1 if reward else 0)
    return min(limit, MOST_ANIMALS) - len(read_animals(house))


def add_animal(house, item_id, character, now):
    """A new young animal in the house: its index and its record text."""
    animals = read_animals(house)
    animals.append([item_id, now, 0, 0, 0, character, 0])
    write_animals(house, animals)
    return len(animals) - 1, record(animals[-1])


def record(animal):
    return ":".join(str(v) for v in animal)


def animal_row(rules, item_id):
    return rules.row(item_id, "Animal")


def grow(row):
    return row.int("grow_second")


def waiting(animal, row, now):
    """Seconds left before the animal is hungry again (0 when none)."""
    base = animal[COLLECT] if animal[COLLECT] > 0 else animal[FEED]
    return max(0, base + grow(row) - now)


def has_product(animal):
    return animal[COLLECT] != 0 and animal[COLLECT] < animal[FEED]


def grown(animal):
    return animal[COLLECT] > 0


def caressed(animal, row):
    return animal[CARESS] >= row.int("care_value")


def dirty(animal, row):
    return animal[MATE] >= row.int("care_value")


def mate_ready(animal, row):
    """Grown and petted fully: an animal that may mate (its state aside)."""
    return grown(animal) and caressed(animal, row)


def _animal(house, index, item_id, rules):
    animals = read_animals(house)
    if not 0 <= index < len(animals) or animals[index][ITEM] != item_id:
        raise Refuse(CODE_NO_ANIMAL, "no such animal in the house")
    row = animal_row(rules, item_id)
    if row is None:
        raise Refuse(CODE_NO_ANIMAL, "not an animal")
    return animals, animals[index], row


def load(player, params, rules):
    """(house, its animals, the addressed animal, its row) of the request's
    "dataid", "itemindex" and "itemid"."""
    house, _ = house_by_dataid(player, params["dataid"], rules)
    animals, animal, row = _animal(house, params["itemindex"], params["itemid"], rules)
    return house, animals, animal, row


def _points(player):
    return _int(player["login"].get("points"))


def _pay_cash(player, price, offered=None):
    if offered is not None and offered < price:
        raise Refuse(CODE_PRICE, "the price is %d" % price)
    if _points(player) < price:
        raise Refuse(CODE_NO_CASH, "not enough cash")
    player["login"]["points"] = str(_points(player) - price)


def _random(player, now, what):
    return random.Random("zoo:%s:%s:%s" % (player["gameuid"], now, what))


# -- buying an animal into the house -------------------------------------------

def _owned(player, rules, item_id):
    house, _ = own_house(player, rules)
    return sum(1 for a in read_animals(house) if a[ITEM] == item_id) if house else 0


def price(player, rules, row):
    """(coins, cash, [(material, count)]) of one more animal of the row, as
    the shop shows it: its coins plus "coin_add" per one owned, then its
    "step_by" steps (level, owned, price), and its "cash_cost"; or its
    "ticket_cost" materials instead."""
    tickets = [(int(a), int(b)) for a, _, b in
               (p.partition(":") for p in str(row.get("ticket_cost") or "").split(","))
               if a.strip().isdigit() and b.strip().isdigit()]
    if tickets:
        return 0, 0, tickets
    owned = _owned(player, rules, row.id)
    coins = row.int("coin_cost") + max(0, row.int("coin_add") * owned)
    steps = [_int(v) for v in str(row.get("step_by") or "").split(",") if v.strip()]
    level = _int(player["login"].get("level"), 1)
    for i in range(0, len(steps) - 2, 3):
        if steps[i] > level or steps[i + 1] > owned:
            break
        coins = steps[i + 2]
    return max(0, coins), max(0, row.int("cash_cost")), []


def _accepted(house_row):
    return [_int(v) for v in str(house_row.get("input_id") or "").replace("|", ",").split(",")
            if v.strip()]


def check_add(state, params, rules):
    player = state.player
    house, house_row = house_by_dataid(player, params["dataid"], rules)
    if not 1 <= params["character"] <= 5:
        return (CODE_BAD_PARAMS, "character is not 1 to 5")
    row = animal_row(rules, params["itemid"])
    if row is None or row.id not in _accepted(house_row):
        raise Refuse(CODE_WRONG_KIND, "the house does not take that animal")
    if row.int("in_store", 0) < 0 or row.int("unlock_level", 1) > _int(
            player["login"].get("level"), 1):
        raise Refuse(CODE_LOCKED, "the animal is not for sale to the player")
    if room_left(house) <= 0:
        raise Refuse(CODE_FULL, "the house is full")
    coins, cash, materials = price(player, rules, row)
    if _int(player["login"].get("coin")) < coins:
        raise Refuse(CODE_NO_COINS, "not enough coins")
    if _points(player) < cash:
        raise Refuse(CODE_NO_CASH, "not enough cash")
    for item, count in materials:
        if package_count(player, item) < count:
            raise Refuse(CODE_NO_MATERIAL, "a material is missing")
    return None


def apply_add(state, params, rules, now):
    player = state.player
    house, _ = house_by_dataid(player, params["dataid"], rules)
    row = animal_row(rules, params["itemid"])
    coins, cash, materials = price(player, rules, row)
    login = player["login"]
    login["coin"] = str(_int(login.get("coin")) - coins)
    login["points"] = str(_points(player) - cash)
    for item, count in materials:
        add_to_package(player, item, -count)
    animals = read_animals(house)
    animals.append([row.id, now, 0, 0, 0, params["character"], 0])
    write_animals(house, animals)
    return {"dataid": str(params["dataid"]), "itemindex": str(len(animals) - 1),
            "record": record(animals[-1]), "coin": login["coin"], "points": login["points"],
            "s_coin": str(coins), "s_points": str(cash)}


# -- harvest and speed-up (through the pasture commands) -----------------------

def check_harvest(state, params, rules):
    _, _, animal, row = load(state.player, params, rules)
    if not has_product(animal):
        raise Refuse(CODE_NOT_READY, "no product to collect")
    product = _product(row)
    if product and not storage_room(state.player, rules, product, 1):
        raise Refuse(CODE_STORAGE_FULL, "the material storage is full")
    return None


def _product(row):
    first = str(row.get("output") or "").split(",")[0].split("|")[0]
    return _int(first.split(":")[0])


def apply_harvest(state, params, rules, now):
    player = state.player
    house, animals, animal, row = load(player, params, rules)
    if waiting(animal, row, now) > 0:
        raise Refuse(CODE_NOT_READY, "the product is not ready yet")
    login = player["login"]
    data = {"dataid": str(params["dataid"]), "itemindex": str(params["itemindex"])}
    product = _product(row)
    if product:
        data["itemid"] = str(product)
        data["count"] = str(add_to_package(player, product, 1))
    login["exp"] = str(_int(login.get("exp")) + max(0, row.int("output_exp")))
    login["coin"] = str(_int(login.get("coin")) + max(0, row.int("output_coin")))
    animal[COLLECT] = now
    write_animals(house, animals)
    data.update({"exp": login["exp"], "coin": login["coin"], "record": record(animal)})
    return data


def speed_price(animal, row, now):
    """The cash the rest of the wait costs at `now`: nothing under 10 s,
    else the row's "speed_cash" for the share of "grow_second" left."""
    left = waiting(animal, row, now)
    if left < FREE_SPEED_UP or grow(row) <= 0:
        return 0
    return int(math.ceil(row.int("speed_cash") * left / grow(row)))


def check_speed_up(state, params, rules):
    load(state.player, params, rules)
    return None


def apply_speed_up(state, params, rules, now):
    player = state.player
    house, animals, animal, row = load(player, params, rules)
    data = {"dataid": str(params["dataid"]), "itemindex": str(params["itemindex"])}
    if waiting(animal, row, now) <= 0:
        data.update({"speed_cash": "0", "points": str(_points(player)), "record": record(animal)})
        return data
    cost = speed_price(animal, row, now)
    _pay_cash(player, cost, params["speed_cash"])
    target = now - grow(row) - SPEED_UP_BACK
    if animal[COLLECT] >= 1:
        shift = animal[COLLECT] - target
        animal[COLLECT] = target
        animal[FEED] -= shift
    else:
        animal[FEED] = target
    write_animals(house, animals)
    data.update({"speed_cash": str(cost), "points": str(_points(player)),
                 "record": record(animal)})
    return data


# -- "ZooCmd" --------------------------------------------------------------------

_ACTIONS = {}


def zoo_action(name, params=None):
    """Class decorator: the class handles the "ZooCmd" action `name`, with
    its own parameters (read like a command's)."""

    def register(cls):
        if name in _ACTIONS:
            raise ValueError("zoo action %s is registered twice" % name)
        _ACTIONS[name] = (cls(), {k: v if isinstance(v, Param) else Param(v)
                                  for k, v in (params or {}).items()})
        return cls

    return register


@command("ZooCmd", params={"action": Param(str, max_length=32)})
class ZooCmd(Command):
    def read_params(self, raw):
        values = super().read_params(raw)
        entry = _ACTIONS.get(values["action"])
        if entry is None:
            raise ParamError("action %s is not known" % values["action"])
        for key, param in entry[1].items():
            value = raw.get(key, _MISSING) if isinstance(raw, JsonObject) else _MISSING
            values[key] = param.read(key, value)
        return values

    def check(self, state, params, rules):
        return _ACTIONS[params["action"]][0].check(state, params, rules)

    def apply(self, state, params, rules, now):
        return _ACTIONS[params["action"]][0].apply(state, params, rules, now)


ANIMAL = {"itemindex": Param(int, min=0), "itemid": Param(int, min=1), "dataid": Param(int),
          "itemtype": Param(str, required=False, default="zoo", choices=("zoo",)),
          "guideKey1": Param(str, required=False, default="", max_length=64)}


@zoo_action("doCaress", ANIMAL)
class Caress:
    def check(self, state, params, rules):
        _, _, animal, row = load(state.player, params, rules)
        if caressed(animal, row):
            raise Refuse(CODE_CARESSED, "petted fully already")
        if _int(state.player["login"].get("visit_energy")) < CARESS_ENERGY:
            raise Refuse(CODE_NO_ENERGY, "not enough visit energy")

    def apply(self, state, params, rules, now):
        house, animals, animal, _ = load(state.player, params, rules)
        login = state.player["login"]
        login["visit_energy"] = str(_int(login.get("visit_energy")) - CARESS_ENERGY)
        animal[CARESS] += 1
        write_animals(house, animals)
        return {"visit_energy": login["visit_energy"], "s_energy": str(CARESS_ENERGY),
                "record": record(animal)}


def _food(row, rules):
    food = _int(str(row.get("input_id") or "").split(",")[0])
    return food, rules.row(food, "Item")


@zoo_action("doProduce", dict(ANIMAL, use_cash=Param(int, choices=(0, 1))))
class Produce:
    def check(self, state, params, rules):
        _, _, animal, row = load(state.player, params, rules)
        if has_product(animal):
            raise Refuse(CODE_NOT_HUNGRY, "the animal has a product")
        food, food_row = _food(row, rules)
        if params["use_cash"] == 0 and (food <= 0 or package_count(state.player, food) < 1):
            raise Refuse(CODE_NO_FOOD, "no food in the package")
        if params["use_cash"] == 1:
            cost = food_row.int("cash_cost") if food_row is not None else 0
            if cost <= 0:
                raise Refuse(CODE_NO_FOOD, "the food is not for sale")
            if _points(state.player) < cost:
                raise Refuse(CODE_NO_CASH, "not enough cash")

    def apply(self, state, params, rules, now):
        player = state.player
        house, animals, animal, row = load(player, params, rules)
        if waiting(animal, row, now) > 0:
            raise Refuse(CODE_NOT_HUNGRY, "the animal is not hungry yet")
        food, food_row = _food(row, rules)
        paid = 0
        if params["use_cash"] == 0:
            add_to_package(player, food, -1)
        else:
            paid = food_row.int("cash_cost")
            _pay_cash(player, paid)
        animal[FEED] = now
        if animal[COLLECT] <= 0:
            animal[COLLECT] = now - grow(row)
        write_animals(house, animals)
        return {"dataid": str(params["dataid"]), "itemindex": str(params["itemindex"]),
                "count": str(package_count(player, food)), "points": str(_points(player)),
                "s_points": str(paid), "record": record(animal)}


@zoo_action("doSale", ANIMAL)
class Sale:
    def check(self, state, params, rules):
        _, _, animal, row = load(state.player, params, rules)
        if row.int("mate_level") < 0:
            raise Refuse(CODE_NOT_FOR_SALE, "the kind is never sold")
        if animal[MATE_STATE] != 0:
            raise Refuse(CODE_BUSY, "the animal is in the mate house")

    def apply(self, state, params, rules, now):
        house, animals, _, row = load(state.player, params, rules)
        login = state.player["login"]
        login["coin"] = str(_int(login.get("coin")) + max(0, row.int("sell_cost")))
        del animals[params["itemindex"]]
        write_animals(house, animals)
        return {"coin": login["coin"], "s_coin": str(max(0, row.int("sell_cost")))}


@zoo_action("takeBathe", ANIMAL)
class Bath:
    def check(self, state, params, rules):
        _, _, animal, row = load(state.player, params, rules)
        if not dirty(animal, row):
            raise Refuse(CODE_CLEAN, "the animal is clean")

    def apply(self, state, params, rules, now):
        house, animals, animal, _ = load(state.player, params, rules)
        animal[MATE] = 0
        write_animals(house, animals)
        return {"record": record(animal)}


@zoo_action("moveOut", ANIMAL)
class MoveOut:
    def check(self, state, params, rules):
        _, _, animal, _ = load(state.player, params, rules)
        if animal[MATE_STATE] == 0:
            raise Refuse(CODE_NOT_IN_MATE_HOUSE, "the animal is not in the mate house")

    def apply(self, state, params, rules, now):
        house, animals, animal, _ = load(state.player, params, rules)
        animal[MATE_STATE] = 0
        write_animals(house, animals)
        return {"record": record(animal)}


@zoo_action("moveIn", ANIMAL)
class MoveIn:
    def check(self, state, params, rules):
        _, animals, animal, row = load(state.player, params, rules)
        if animal[MATE_STATE] != 0:
            raise Refuse(CODE_BUSY, "the animal is in the mate house")
        if not mate_ready(animal, row):
            raise Refuse(CODE_CANNOT_MATE, "the animal is not ready to mate")
        if any(a[MATE_STATE] == 1 for a in animals):
            raise Refuse(CODE_BUSY, "another animal waits in the mate house")

    def apply(self, state, params, rules, now):
        house, animals, animal, _ = load(state.player, params, rules)
        animal[MATE_STATE] = 1
        write_animals(house, animals)
        return {"record": record(animal)}


# -- breeding -------------------------------------------------------------------

def rate_row(rules, a, b):
    """The AnimalRate row of a pair of kinds (key "small:large"; the first
    row of a key), or None."""
    key = "%d:%d" % (min(a, b), max(a, b))
    for row in rules.rows("AnimalRate"):
        if row.get("key") == key:
            return row
    return None


def offspring(rate):
    """[(item id, base steps)] of a rate row's "output" (at most six; an
    entry without steps counts none)."""
    out = []
    for entry in str(rate.get("output") or "").split("|")[:6] if rate is not None else []:
        kind, _, steps = entry.partition(":")
        if kind.strip().isdigit():
            out.append((int(kind), _int(steps)))
    return out


def raised_steps(text, slots):
    """The raised chances of the "addRate" text ("id:n|id:n") as {id: n},
    each an offspring of the pair raised no further than RATE_TOP steps."""
    base = dict(slots)
    raised = {}
    for entry in str(text or "").split("|"):
        if not entry.strip():
            continue
        kind, sep, steps = entry.partition(":")
        if not sep or not kind.strip().isdigit() or not steps.strip().isdigit():
            raise Refuse(CODE_BAD_RATE, "a raised chance is malformed")
        kind, steps = int(kind), int(steps)
        if kind not in base or kind in raised:
            raise Refuse(CODE_BAD_RATE, "%d is no offspring of the pair" % kind)
        if steps < 1 or base[kind] + steps > max(RATE_TOP, base[kind]) or base[kind] >= RATE_TOP:
            raise Refuse(CODE_BAD_RATE, "the chance of %d cannot rise that far" % kind)
        raised[kind] = steps
    return raised


def draw_young(rng, slots, raised, parents):
    """One young: an offspring of the pair with a chance of its steps in
    RATE_STEPS; when none is drawn, the kind of one of the parents."""
    roll = rng.randrange(RATE_STEPS)
    for kind, steps in slots:
        steps += raised.get(kind, 0)
        if roll < steps:
            return kind
        roll -= steps
    return parents[rng.randrange(len(parents))]


def _object(params, name):
    obj = params[name]
    try:
        return {k: _int(obj[k]) for k in ("dataid", "itemindex", "itemid")}, _int(
            obj.get("fgameuid"))
    except (KeyError, TypeError, AttributeError):
        raise Refuse(CODE_BAD_PARAMS, "%s needs dataid, itemindex and itemid" % name)


class Mating:
    """One "doMate" request read against the farms: the player's own
    animals in it, the friend's animal (if any) and the pair's rates."""

    def __init__(self, state, params, rules):
        player = state.player
        self.house, _ = own_house(player, rules)
        if self.house is None:
            raise Refuse(CODE_NO_HOUSE, "the farm has no animal house")
        if str(self.house.get("children") or ""):
            raise Refuse(CODE_NEWBORN_WAITING, "the young of the last mating wait")
        first, _ = _object(params, "animal1")
        second, second_owner = _object(params, "animal2")
        if params["dataid"] != _int(self.house.get("dataid")) or \
                first["dataid"] != _int(self.house.get("dataid")):
            raise Refuse(CODE_NO_HOUSE, "the mating is not in the player's house")
        self.animals, mine, mine_row = _animal(self.house, first["itemindex"], first["itemid"],
                                               rules)
        friend_uid = params["fgameuid"]
        self.friend = None
        if friend_uid == 0:
            if second["dataid"] != first["dataid"] or second["itemindex"] == first["itemindex"]:
                raise Refuse(CODE_NO_ANIMAL, "the partner is not another animal of the house")
            _, _, other_row = _animal(self.house, second["itemindex"], second["itemid"], rules)
            other = self.animals[second["itemindex"]]
            # The asking animal may wait in the mate house; its partner is free.
            if mine[MATE_STATE] not in (0, 1) or other[MATE_STATE] != 0:
                raise Refuse(CODE_BUSY, "an animal is mating already")
            self.own = [(first["itemindex"], mine, mine_row), (second["itemindex"], other,
                                                                 other_row)]
            self.friend_animal = None
        else:
            if second_owner not in (0, friend_uid) or friend_uid == _int(player["gameuid"]):
                raise Refuse(CODE_NO_FRIEND, "the partner's farm is not a friend's")
            self.friend = state.store.player_by_gameuid(friend_uid)
            if self.friend is None:
                raise Refuse(CODE_NO_FRIEND, "no such farm")
            friend_house, _ = house_by_dataid(self.friend, second["dataid"], rules)
            _, other, other_row = _animal(friend_house, second["itemindex"], second["itemid"],
                                          rules)
            if mine[MATE_STATE] not in (0, 1) or other[MATE_STATE] not in (0, 1):
                raise Refuse(CODE_BUSY, "an animal is mating already")
            self.own = [(first["itemindex"], mine, mine_row)]
            self.friend_animal = (other, other_row)
        rows = [r for _, _, r in self.own] + ([other_row] if self.friend_animal else [])
        if len({r.get("breed") for r in rows}) != 1:
            raise Refuse(CODE_CANNOT_MATE, "the animals are of two breeds")
        if not all(mate_ready(a, r) for _, a, r in self.own) or not mate_ready(other, other_row):
            raise Refuse(CODE_CANNOT_MATE, "an animal is not ready to mate")
        if any(dirty(a, r) for _, a, r in self.own):
            raise Refuse(CODE_DIRTY, "an own animal must bathe first")
        self.bath = bool(self.friend_animal and dirty(*self.friend_animal))
        if self.bath and params["takeBathe"] != 1:
            raise Refuse(CODE_DIRTY, "the friend's animal must bathe first")
        if len(self.animals) >= min(capacity(self.house), MOST_ANIMALS):
            raise Refuse(CODE_FULL, "the house has no room for young")
        self.parents = [mine[ITEM], other[ITEM]]
        self.rate = rate_row(rules, mine[ITEM], other[ITEM])
        self.slots = offspring(self.rate)
        self.raised = raised_steps(params["addRate"], self.slots)
        self.items = sum(self.raised.values())
        if package_count(player, RATE_ITEM) < self.items:
            raise Refuse(CODE_NO_RATE_ITEMS, "not enough rate items")
        twin = 0
        if params["getTwin"] == 2 and _int(player["loadgame"].get("useGuide1")) == 0:
            twin = max(0, self.rate.int("speed_cash")) if self.rate is not None else 0
        self.cost = twin + (BATH_CASH if self.bath else 0)
        if params["s_points"] < self.cost:
            raise Refuse(CODE_PRICE, "the price is %d" % self.cost)
        if _points(player) < self.cost:
            raise Refuse(CODE_NO_CASH, "not enough cash")
        self.friend_uid = friend_uid


@zoo_action("doMate", {
    "animal1": dict, "animal2": dict, "takeBathe": Param(int, required=False, default=0),
    "useCash": Param(int, required=False, default=0),
    "addRate": Param(str, required=False, default="", max_length=256),
    "getTwin": Param(int, required=False, default=0, choices=(0, 2)),
    "s_points": Param(int, required=False, default=0, min=0),
    "freeGuide": Param(int, required=False, default=0), "dataid": Param(int),
    "fgameuid": Param(int, required=False, default=0, min=0),
    "guideKey1": Param(str, required=False, default="", max_length=64)})
class Mate:
    def check(self, state, params, rules):
        Mating(state, params, rules)

    def apply(self, state, params, rules, now):
        player = state.player
        m = Mating(state, params, rules)
        _pay_cash(player, m.cost)
        add_to_package(player, RATE_ITEM, -m.items)
        first = m.own[0][1]
        for _, animal, _ in m.own:
            animal[CARESS] = 0
        first[MATE] += 1
        first[MATE_STATE] = 2
        if m.friend is None:
            m.own[1][1][MATE_STATE] = 3
        rng = _random(player, now, "mate")
        young = [draw_young(rng, m.slots, m.raised, m.parents) for _ in range(2)]
        write_animals(m.house, m.animals)
        m.house["children"] = "%d:%d" % tuple(young)
        m.house["get_twin"] = str(params["getTwin"])
        m.house["friend"] = ("%d:%d" % (m.friend_uid, m.parents[1])) if m.friend else ""
        return {"children": m.house["children"], "get_twin": m.house["get_twin"],
                "points": str(_points(player)), "s_points": str(m.cost),
                "count": str(package_count(player, RATE_ITEM)),
                "feed_info": m.house["feed_info"]}


def _second_young(house, rules):
    young = [_int(v) for v in str(house.get("children") or "").split(":")]
    return young, (animal_row(rules, young[1]) if len(young) > 1 else None)


@zoo_action("doBorn", {"getTwin": Param(int, required=False, default=0, choices=(0, 2)),
                       "dataid": Param(int)})
class Born:
    def check(self, state, params, rules):
        house, _ = house_by_dataid(state.player, params["dataid"], rules)
        young, second = _second_young(house, rules)
        if len(young) < 2 or any(animal_row(rules, y) is None for y in young):
            raise Refuse(CODE_NO_NEWBORN, "no young wait")
        if room_left(house) <= 0:
            raise Refuse(CODE_FULL, "the house is full")
        if params["getTwin"] == 2 and _int(house.get("get_twin")) == 0:
            if second.int("mate_level") < 2:
                raise Refuse(CODE_NO_TWIN, "the second young is not offered")
            if _points(state.player) < max(0, second.int("cash_out")):
                raise Refuse(CODE_NO_CASH, "not enough cash")

    def apply(self, state, params, rules, now):
        player = state.player
        house, _ = house_by_dataid(player, params["dataid"], rules)
        young, second = _second_young(house, rules)
        twins = _int(house.get("get_twin")) > 0
        if params["getTwin"] == 2 and not twins:
            _pay_cash(player, max(0, second.int("cash_out")))
            twins = True
        character = 1 + _random(player, now, "born").randrange(5)
        animals = read_animals(house)
        for animal in animals:
            if animal[MATE_STATE] in (2, 3):
                animal[MATE_STATE] = 0
        born = young if twins else young[:1]
        for kind in born:
            animals.append([kind, now, 0, 0, 0, character, 0])
        write_animals(house, animals)
        house.update({"children": "", "get_twin": "0", "friend": ""})
        # Each young born counts 1 in a running animal-mate event.
        from .activities import add_score as _activity_score
        _activity_score(state, "AnimalMateActivity", len(born), now)
        return {"young": ",".join(str(k) for k in born), "character": str(character),
                "feed_info": house["feed_info"], "points": str(_points(player))}


# -- the house's storage level ----------------------------------------------------

def level_materials(rules, level):
    """The materials a level-up from `level` takes, or None at the top."""
    for row in rules.rows("ZooLevel"):
        if row.int("level") == level:
            return [_int(v) for v in str(row.get("materials") or "").split(",") if v.strip()]
    return None


def upgrade_settings(rules):
    """"zooUpdate" of the load-game answer: the materials by level."""
    return {str(row.int("level")): str(row.get("materials") or "")
            for row in rules.rows("ZooLevel")}


def _level_cost(player, rules, level):
    materials = level_materials(rules, level)
    if not materials:
        raise Refuse(CODE_TOP_LEVEL, "the house has no next level")
    cost = 0
    for item in materials:
        missing = max(0, level + 1 - package_count(player, item))
        row = rules.row(item, "Item")
        if missing and (row is None or row.int("cash_cost") <= 0):
            raise Refuse(CODE_NO_MATERIAL, "material %d is missing" % item)
        cost += missing * (row.int("cash_cost") if row is not None else 0)
    return materials, cost


@zoo_action("levelUp", {"dataid": Param(int), "points": Param(int, required=False, default=0,
                                                               min=0)})
class LevelUp:
    def check(self, state, params, rules):
        house, _ = house_by_dataid(state.player, params["dataid"], rules)
        _, cost = _level_cost(state.player, rules, max(1, _int(house.get("level"), 1)))
        if params["points"] < cost:
            raise Refuse(CODE_PRICE, "the price is %d" % cost)
        if _points(state.player) < cost:
            raise Refuse(CODE_NO_CASH, "not enough cash")

    def apply(self, state, params, rules, now):
        player = state.player
        house, _ = house_by_dataid(player, params["dataid"], rules)
        level = max(1, _int(house.get("level"), 1))
        materials, cost = _level_cost(player, rules, level)
        _pay_cash(player, cost)
        for item in materials:
            add_to_package(player, item, -(level + 1))
        house["level"] = str(level + 1)
        return {"level": house["level"], "points": str(_points(player)),
                "s_points": str(cost)}


# -- friends' animals for a mating ---------------------------------------------------

MOST_FRIENDS = 20            # farms one request may ask about


@zoo_action("getFriendsMateInfo", {"fuids": Param(list, max_length=MOST_FRIENDS)})
class FriendsMateInfo:
    """The animals of other farms that may mate now (grown, petted fully and
    free or waiting in their mate house), each as its animal text, its
    place in its house, its farm and its house. Ids that are not another
    player's farm are passed over; nothing changes."""

    def check(self, state, params, rules):
        pass

    def apply(self, state, params, rules, now):
        seen = set()
        found = {}
        own = _int(state.player["gameuid"])
        for raw in params["fuids"]:
            uid = raw if isinstance(raw, int) and not isinstance(raw, bool) else _int(raw, -1)
            if uid <= 0 or uid == own or uid in seen:
                continue
            seen.add(uid)
            friend = state.store.player_by_gameuid(uid)
            house = own_house(friend, rules)[0] if friend is not None else None
            if house is None:
                continue
            for index, animal in enumerate(read_animals(house)):
                row = animal_row(rules, animal[ITEM])
                if row is None or animal[MATE_STATE] not in (0, 1) or not mate_ready(animal, row):
                    continue
                found[str(len(found))] = {"feed_info": record(animal), "itemindex": str(index),
                                          "gameuid": str(uid), "dataid": str(house.get("dataid"))}
        return {"mateInfoAry": found}
