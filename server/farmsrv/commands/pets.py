"""Pets and their houses: buying a pet into a house, filling a food bowl,
a hungry pet eating from a filled bowl, and collecting a pet's product.

A pet house is a "buildings" entry whose building row has the type
"pethouse"; it holds up to three pets in "pet1" to "pet3", each the text
"itemid:eat time:collect time", and "state" counts its filled bowls. A pet
becomes hungry "grow_second" after its last collection; it then eats from a
filled bowl of a house of the same kind, and its product is ready as soon
as it has eaten (eat time after collect time)."""

from . import Command, Param, Refuse, command
from ..farm import add_to_package as _add, map_object, package_count as _count, to_int as _int

CODE_NO_HOUSE = 9671       # no such pet house
CODE_NOT_ACCEPTED = 9672   # the house takes no pet of that kind
CODE_HOUSE_FULL = 9673     # every pet slot of the house is taken
CODE_PET_LOCKED = 9674     # the pet is above the player's level
CODE_PET_CASH = 9675       # not enough cash for the pet
CODE_PET_COINS = 9676      # not enough coins for the pet
CODE_BOWLS_FULL = 9677     # every pet has a filled bowl already
CODE_NO_FEED = 9678        # no feed in the package
CODE_FEED_CASH = 9679      # not enough cash for the feed
CODE_NO_PET = 9680         # no pet in that slot
CODE_NOT_READY = 9681      # the pet has no product to collect
CODE_BAD_ENTRY = 9682      # a feed or harvest entry is not a pet of the farm

SLOTS = (1, 2, 3)
COIN_ID = 100021
# Most entries one feed or harvest command may carry.
MAX_ENTRIES = 30


def _house(player, dataid, rules):
    return map_object(player, "buildings", dataid, rules, "pethouse")


def _load_house(player, dataid, rules):
    house, row = _house(player, dataid, rules)
    if house is None:
        raise Refuse(CODE_NO_HOUSE, "no such pet house")
    return house, row


def _accepted(row):
    return [_int(v) for v in str(row.get("input_id") or "").replace("|", ",").split(",")
            if v.strip()]


def _slots(row):
    return min(len(SLOTS), max(0, row.int("input_max", len(SLOTS))))


def _pet(house, slot):
    """(item id, eat time, collect time) of the slot, or None."""
    text = str(house.get("pet%d" % slot) or "")
    if not text:
        return None
    parts = (text.split(":") + ["0", "0"])[:3]
    return _int(parts[0]), _int(parts[1]), _int(parts[2])


def _write_pet(house, slot, item_id, eat, collect):
    house["pet%d" % slot] = "%d:%d:%d" % (item_id, eat, collect)


def _pets(house):
    return [slot for slot in SLOTS if _pet(house, slot) is not None]


def _free_slot(house, row):
    for slot in SLOTS[:_slots(row)]:
        if _pet(house, slot) is None:
            return slot
    return None


def _bowls(house):
    return max(0, _int(house.get("state")))


def pet_price(animal_row):
    """(cash, coins) one pet of this kind costs."""
    return max(0, animal_row.int("cash_cost")), max(0, animal_row.int("coin_cost"))


def _level(player):
    return _int(player["login"].get("level"), 1)


def _feed_id(row):
    return _int(row.get("feed_item"))


@command("building/PetAdd", params={
    "itemtype": Param(str, choices=("pethouse",)), "dataid": Param(int),
    "itemid": Param(int, min=1)})
class PetAdd(Command):
    def check(self, state, params, rules):
        house, row = _load_house(state.player, params["dataid"], rules)
        animal_row = rules.row(params["itemid"], "Animal")
        if animal_row is None or animal_row.int("pet") != 1 or \
                animal_row.id not in _accepted(row):
            raise Refuse(CODE_NOT_ACCEPTED, "the house takes no pet of that kind")
        if _free_slot(house, row) is None:
            raise Refuse(CODE_HOUSE_FULL, "the house is full")
        if animal_row.int("unlock_level", 1) > _level(state.player):
            raise Refuse(CODE_PET_LOCKED, "the pet is locked")
        cash, coins = pet_price(animal_row)
        login = state.player["login"]
        if _int(login.get("points")) < cash:
            raise Refuse(CODE_PET_CASH, "not enough cash")
        if _int(login.get("coin")) < coins:
            raise Refuse(CODE_PET_COINS, "not enough coins")

    def apply(self, state, params, rules, now):
        house, row = _load_house(state.player, params["dataid"], rules)
        animal_row = rules.row(params["itemid"], "Animal")
        cash, coins = pet_price(animal_row)
        login = state.player["login"]
        login["points"] = str(_int(login.get("points")) - cash)
        login["coin"] = str(_int(login.get("coin")) - coins)
        slot = _free_slot(house, row)
        # A new pet has eaten and been collected from just now: it is hungry
        # once its first production time has passed.
        _write_pet(house, slot, animal_row.id, now, now)
        return {"dataid": str(params["dataid"]), "slot": str(slot), "pet": house["pet%d" % slot],
                "cash": str(cash), "coin_cost": str(coins), "points": login["points"],
                "coin": login["coin"]}


@command("building/PetFoodAdd", params={"useCash": Param(int, choices=(0, 1)),
                                        "dataid": Param(int)})
class PetFoodAdd(Command):
    def check(self, state, params, rules):
        house, row = _load_house(state.player, params["dataid"], rules)
        if _bowls(house) >= len(_pets(house)):
            raise Refuse(CODE_BOWLS_FULL, "every pet has a filled bowl")
        feed = _feed_id(row)
        if params["useCash"] == 0:
            if _count(state.player, feed) < 1:
                raise Refuse(CODE_NO_FEED, "no feed in the package")
        else:
            feed_row = rules.row(feed, "Item")
            price = max(0, feed_row.int("cash_cost")) if feed_row else 0
            if _int(state.player["login"].get("points")) < price:
                raise Refuse(CODE_FEED_CASH, "not enough cash")

    def apply(self, state, params, rules, now):
        house, row = _load_house(state.player, params["dataid"], rules)
        feed = _feed_id(row)
        login = state.player["login"]
        cost = 0
        if params["useCash"] == 0:
            _add(state.player, feed, -1)
        else:
            feed_row = rules.row(feed, "Item")
            cost = max(0, feed_row.int("cash_cost")) if feed_row else 0
            login["points"] = str(_int(login.get("points")) - cost)
        house["state"] = str(_bowls(house) + 1)
        return {"dataid": str(params["dataid"]), "state": house["state"], "cost": str(cost),
                "count": str(_count(state.player, feed)), "points": login.get("points", "0")}


def _entries(params, name):
    entries = params[name]
    if len(entries) > MAX_ENTRIES:
        raise Refuse(CODE_BAD_ENTRY, "too many entries")
    for entry in entries:
        if not isinstance(entry, dict):
            raise Refuse(CODE_BAD_ENTRY, "an entry is not an object")
    return entries


def _entry_pet(player, entry, rules):
    """(house, row, slot, (item, eat, collect), animal row) of an entry."""
    house, row = _house(player, entry.get("dataid"), rules)
    slot = _int(entry.get("pet_index"), -1)
    pet = _pet(house, slot) if house is not None and slot in SLOTS else None
    animal_row = rules.row(pet[0], "Animal") if pet is not None else None
    if animal_row is None:
        raise Refuse(CODE_NO_PET, "no pet in that slot")
    return house, row, slot, pet, animal_row


def _hungry(pet, animal_row, now):
    _, eat, collect = pet
    return eat <= collect and now >= collect + animal_row.int("grow_second")


@command("building/PetFeed", params={"feed_pets": Param(list)})
class PetFeed(Command):
    """Each hungry pet eats from a filled bowl of the target house (a house
    of the same kind). Entries whose pet is not hungry or whose bowls are
    all empty are answered in "refused" and change nothing."""

    def check(self, state, params, rules):
        for entry in _entries(params, "feed_pets"):
            _, row, _, _, _ = _entry_pet(state.player, entry, rules)
            target, target_row = _house(state.player, entry.get("target_id"), rules)
            if target is None or target_row.id != row.id:
                raise Refuse(CODE_BAD_ENTRY, "the target is no house of that kind")

    def apply(self, state, params, rules, now):
        fed, refused = [], []
        for entry in _entries(params, "feed_pets"):
            house, _, slot, pet, animal_row = _entry_pet(state.player, entry, rules)
            target, _ = _house(state.player, entry.get("target_id"), rules)
            key = {"dataid": str(entry.get("dataid")), "pet_index": str(slot),
                   "target_id": str(entry.get("target_id"))}
            if not _hungry(pet, animal_row, now) or _bowls(target) < 1:
                refused.append(key)
                continue
            target["state"] = str(_bowls(target) - 1)
            _write_pet(house, slot, pet[0], now, pet[2])
            fed.append(dict(key, pet_status=house["pet%d" % slot]))
        return {"fed": fed, "refused": refused}


def _output(animal_row):
    text = str(animal_row.get("output") or "").replace("|", ",").split(",")[0]
    parts = text.split(":")
    return _int(parts[0]), (_int(parts[1]) if len(parts) > 1 else 0)


@command("building/PetHarvest", params={"harvest_pets": Param(list)})
class PetHarvest(Command):
    """Collects the product of every pet that has eaten since its last
    collection: its experience and its "output" (coins or an item)."""

    def check(self, state, params, rules):
        entries = _entries(params, "harvest_pets")
        if not entries:
            raise Refuse(CODE_BAD_ENTRY, "no pet named")
        for entry in entries:
            _, _, _, pet, _ = _entry_pet(state.player, entry, rules)
            if pet[1] <= pet[2]:
                raise Refuse(CODE_NOT_READY, "the pet has no product")

    def apply(self, state, params, rules, now):
        login = state.player["login"]
        rewards, results = {}, {}
        exp = 0
        for n, entry in enumerate(_entries(params, "harvest_pets")):
            house, _, slot, pet, animal_row = _entry_pet(state.player, entry, rules)
            exp += max(0, animal_row.int("output_exp"))
            item, count = _output(animal_row)
            if item and count > 0:
                if item == COIN_ID:
                    login["coin"] = str(_int(login.get("coin")) + count)
                else:
                    _add(state.player, item, count)
                rewards[str(n)] = {"item_id": str(item), "num": str(count)}
            _write_pet(house, slot, pet[0], pet[1], now)
            results[str(n)] = {"dataid": str(entry.get("dataid")), "pet_index": str(slot),
                               "pet_status": house["pet%d" % slot]}
        login["exp"] = str(_int(login.get("exp")) + exp)
        return {"data": {"rand_reward": rewards, "harvest_result": results},
                "exp": login["exp"], "gain_exp": str(exp), "coin": login.get("coin", "0")}
