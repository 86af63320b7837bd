"""Pastures and their animals: adding a bought animal, feeding (food from
the package or bought for cash), production on the game clock, the owner's
harvest, a visiting friend's steal and finishing a production for cash.

A pasture is an entry of the farm's "pasture" list; its "feed_info" lists
its animals in order, each "itemid:feed time" (0 hungry), with ":1" added
while a friend has stolen the animal's product.

The animal house's animals are bought, harvested and sped up through the
same commands with "itemtype" "zoo"; zoo.py holds those rules."""

import math

from . import Command, Param, Refuse, command, guard, zoo
from ..farm import map_object, storage_total
from ..protocol import CODE_BAD_PARAMS
from .crops import _add, _count, _int, _level, _pay_speed_up

CODE_NO_PASTURE = 9521     # no such pasture
CODE_NO_ANIMAL = 9522      # no animal at that index
CODE_WRONG_KIND = 9523     # the pasture houses another kind
CODE_FULL = 9524           # the pasture holds its most animals
CODE_LOCKED = 9525         # above the player's level
CODE_NO_COINS = 9526       # not enough coins
CODE_NOT_HUNGRY = 9527     # the animal is fed already
CODE_NO_FOOD = 9528        # no food in the package
CODE_NO_CASH = 9529        # not enough cash
CODE_NOT_READY = 9530      # the animal is still producing or hungry
CODE_STORAGE_FULL = 9531   # the material storage cannot take the product
CODE_TAKEN = 9532          # stolen from already
CODE_NO_ENERGY = 9533      # no visit energy left
CODE_NO_FRIEND = 9534      # no such farm, or the player's own
CODE_PRICE = 9535          # the offered price is below the clock's
CODE_NOT_PRODUCING = 9536  # nothing to finish

THIEF_LEVEL = 5
GUIDE_CHICK = 10002
GUIDE_SECONDS = 20
# A sped-up production ends this long before the moment of the speed-up.
SPEED_UP_BACK = 20


def _pasture(player, dataid, rules):
    return map_object(player, "pasture", dataid, rules, "pasture")


def _kind(row):
    first = str(row.get("input_id") or "").replace("|", ",").split(",")[0]
    return _int(first)


def _animals(pasture):
    text = str(pasture.get("feed_info") or "")
    return [entry.split(":") for entry in text.split(",")] if text else []


def _write(pasture, animals):
    pasture["feed_info"] = ",".join(":".join(parts) for parts in animals)


def _animal(pasture, index):
    animals = _animals(pasture)
    if not 0 <= index < len(animals):
        raise Refuse(CODE_NO_ANIMAL, "no animal at that index")
    return animals


def _feed_time(parts):
    return _int(parts[1]) if len(parts) > 1 else 0


def _stolen(parts):
    return len(parts) > 2 and parts[2] == "1"


def _grow(player, animal_row):
    if _int(player["loadgame"].get("useGuide1")) != 0 and animal_row.id == GUIDE_CHICK:
        return GUIDE_SECONDS
    return animal_row.int("grow_second")


def _output(animal_row):
    parts = str(animal_row.get("output") or "").replace("|", ",").replace(":", ",").split(",")
    return _int(parts[0]), (_int(parts[1]) if len(parts) > 1 else 1)


def _material_total(player, rules):
    return storage_total(player, rules, "material")


def _storage(player, rules, count):
    if _material_total(player, rules) + count > _int(player["login"].get("material_max")):
        raise Refuse(CODE_STORAGE_FULL, "the material storage is full")


def animal_price(player, animal_row):
    """The coin price of one more animal of this kind: the row's price, or
    the step of its "step_by" (level, owned, price) the player has reached."""
    price = animal_row.int("coin_cost")
    owned = 0
    for pasture in player["loadgame"].get("pasture", []):
        owned += sum(1 for parts in _animals(pasture) if _int(parts[0]) == animal_row.id)
    steps = [_int(v) for v in str(animal_row.get("step_by") or "").split(",") if v.strip()]
    level = _level(player)
    for i in range(0, len(steps) - 2, 3):
        if steps[i] > level or steps[i + 1] > owned:
            break
        price = steps[i + 2]
    return price


def _friend(state, gameuid):
    if str(gameuid) == str(state.player["gameuid"]):
        raise Refuse(CODE_NO_FRIEND, "that is the player's own farm")
    friend = state.store.player_by_gameuid(gameuid)
    if friend is None:
        raise Refuse(CODE_NO_FRIEND, "no such farm")
    return friend


def _load(player, params, rules):
    pasture, row = _pasture(player, params["dataid"], rules)
    if pasture is None:
        raise Refuse(CODE_NO_PASTURE, "no such pasture")
    animals = _animal(pasture, params["itemindex"])
    animal_row = rules.row(_kind(row), "Animal")
    if animal_row is None or animal_row.id != params["itemid"]:
        raise Refuse(CODE_WRONG_KIND, "the pasture houses another kind")
    return pasture, animals, animal_row


@command("building/PastureAdd", params={
    "itemid": Param(int, min=1), "upgradestr": Param(str, required=False, default=""),
    "itemtype": Param(str, choices=("pasture", "zoo")), "dataid": Param(int),
    # A pasture's purchase names the price it showed; the animal house's
    # names the new animal's temperament instead.
    "s_coin": Param(int, required=False, default=-1, min=0),
    "character": Param(int, required=False, default=0),
    "guideKey1": Param(str, required=False, default="", max_length=64),
    "newbieGuide": Param(str, required=False, default="", max_length=64)})
class PastureAdd(Command):
    def check(self, state, params, rules):
        if params["itemtype"] == "zoo":
            return zoo.check_add(state, params, rules)
        if params["s_coin"] < 0:
            return (CODE_BAD_PARAMS, "s_coin is missing")
        pasture, row = _pasture(state.player, params["dataid"], rules)
        if pasture is None:
            raise Refuse(CODE_NO_PASTURE, "no such pasture")
        animal_row = rules.row(params["itemid"], "Animal")
        if animal_row is None or animal_row.id != _kind(row):
            raise Refuse(CODE_WRONG_KIND, "the pasture houses another kind")
        if len(_animals(pasture)) >= row.int("input_max"):
            raise Refuse(CODE_FULL, "the pasture is full")
        if animal_row.int("unlock_level", 1) > _level(state.player):
            raise Refuse(CODE_LOCKED, "the animal is locked")
        price = animal_price(state.player, animal_row)
        if _int(state.player["login"].get("coin")) < price:
            raise Refuse(CODE_NO_COINS, "not enough coins")

    def apply(self, state, params, rules, now):
        if params["itemtype"] == "zoo":
            return zoo.apply_add(state, params, rules, now)
        pasture, _ = _pasture(state.player, params["dataid"], rules)
        animal_row = rules.row(params["itemid"], "Animal")
        price = animal_price(state.player, animal_row)
        login = state.player["login"]
        login["coin"] = str(_int(login.get("coin")) - price)
        animals = _animals(pasture)
        animals.append([str(animal_row.id), "0"])
        _write(pasture, animals)
        return {"dataid": str(params["dataid"]), "feed_info": pasture["feed_info"],
                "coin": login["coin"], "s_coin": str(price)}


ANIMAL_PARAMS = {"packageStr": Param(str, required=False, default=""),
                 "itemid": Param(int, min=1), "itemindex": Param(int, min=0),
                 "dataid": Param(int), "itemtype": Param(str, choices=("pasture",))}


@command("building/PastureFeed", params=dict(
    ANIMAL_PARAMS, userCash=Param(int, choices=(0, 1)),
    guideKey1=Param(str, required=False, default="", max_length=64)))
class PastureFeed(Command):
    def check(self, state, params, rules):
        _, animals, animal_row = _load(state.player, params, rules)
        if _feed_time(animals[params["itemindex"]]) != 0:
            raise Refuse(CODE_NOT_HUNGRY, "the animal is fed")
        food = animal_row.int("input_id")
        if params["userCash"] == 0 and _count(state.player, food) < 1:
            raise Refuse(CODE_NO_FOOD, "no food in the package")
        if params["userCash"] == 1:
            food_row = rules.row(food, "Item")
            price = max(0, food_row.int("cash_cost")) if food_row else 0
            if _int(state.player["login"].get("points")) < price:
                raise Refuse(CODE_NO_CASH, "not enough cash")

    def apply(self, state, params, rules, now):
        pasture, animals, animal_row = _load(state.player, params, rules)
        food = animal_row.int("input_id")
        login = state.player["login"]
        if params["userCash"] == 0:
            _add(state.player, food, -1)
        else:
            food_row = rules.row(food, "Item")
            price = max(0, food_row.int("cash_cost")) if food_row else 0
            login["points"] = str(_int(login.get("points")) - price)
        animals[params["itemindex"]] = [str(animal_row.id), str(now)]
        _write(pasture, animals)
        return {"dataid": str(params["dataid"]), "itemindex": str(params["itemindex"]),
                "feed_time": str(now), "count": str(_count(state.player, food)),
                "points": login.get("points", "0")}


@command("building/PastureHarvest", params=dict(
    ANIMAL_PARAMS, itemtype=Param(str, choices=("pasture", "zoo")),
    state=Param(int, required=False, default=1),
    newbieCdTime=Param(int, required=False, default=0),
    guideKey1=Param(str, required=False, default="", max_length=64)))
class PastureHarvest(Command):
    def check(self, state, params, rules):
        if params["itemtype"] == "zoo":
            return zoo.check_harvest(state, params, rules)
        _, animals, animal_row = _load(state.player, params, rules)
        if _feed_time(animals[params["itemindex"]]) == 0:
            raise Refuse(CODE_NOT_READY, "the animal is hungry")
        _, count = _output(animal_row)
        _storage(state.player, rules, count)

    def apply(self, state, params, rules, now):
        if params["itemtype"] == "zoo":
            return zoo.apply_harvest(state, params, rules, now)
        pasture, animals, animal_row = _load(state.player, params, rules)
        parts = animals[params["itemindex"]]
        # The guide's short production is the server's rule, not the
        # screen's: "newbieCdTime" is not taken.
        if now < _feed_time(parts) + _grow(state.player, animal_row):
            raise Refuse(CODE_NOT_READY, "the animal is still producing")
        product, count = _output(animal_row)
        stolen = _stolen(parts)
        login = state.player["login"]
        if not stolen:
            _add(state.player, product, count)
        login["exp"] = str(_int(login.get("exp")) + animal_row.int("output_exp"))
        animals[params["itemindex"]] = [str(animal_row.id), "0"]
        _write(pasture, animals)
        return {"dataid": str(params["dataid"]), "itemid": str(animal_row.id),
                "beTheif": "1" if stolen else "0", "count": str(_count(state.player, product)),
                "exp": login["exp"], "easteractreward": ""}


@command("building/PastureFriendHarvest", params=dict(
    ANIMAL_PARAMS, friendGameUid=Param(int, min=1)))
class PastureFriendHarvest(Command):
    def _load(self, state, params, rules):
        friend = _friend(state, params["friendGameUid"])
        pasture, animals, animal_row = _load(friend, params, rules)
        parts = animals[params["itemindex"]]
        if _feed_time(parts) == 0:
            raise Refuse(CODE_NOT_READY, "the animal is hungry")
        if _stolen(parts):
            raise Refuse(CODE_TAKEN, "stolen from already")
        return friend, pasture, animals, animal_row

    def check(self, state, params, rules):
        self._load(state, params, rules)
        if _level(state.player) < THIEF_LEVEL:
            raise Refuse(CODE_LOCKED, "the player's level is too low")
        if _int(state.player["login"].get("visit_energy")) <= 0:
            raise Refuse(CODE_NO_ENERGY, "no visit energy")
        _storage(state.player, rules, 1)

    def apply(self, state, params, rules, now):
        friend, pasture, animals, animal_row = self._load(state, params, rules)
        guard.refuse_if_guarded(friend, now)
        parts = animals[params["itemindex"]]
        if now < _feed_time(parts) + _grow(friend, animal_row):
            raise Refuse(CODE_NOT_READY, "the animal is still producing")
        animals[params["itemindex"]] = [parts[0], parts[1], "1"]
        _write(pasture, animals)
        state.store.save_player(friend)
        login = state.player["login"]
        login["visit_energy"] = str(_int(login.get("visit_energy")) - 1)
        product, _ = _output(animal_row)
        count = _add(state.player, product, 1)
        return {"dataid": str(params["dataid"]), "itemid": str(product), "num": "1",
                "count": str(count), "visit_energy": login["visit_energy"]}


def speed_price(player, parts, animal_row, now):
    """The cash the rest of a production costs at `now` (0 under 10 s)."""
    grow = _grow(player, animal_row)
    left = _feed_time(parts) + grow - now
    if left < 10 or grow <= 0:
        return 0
    return int(math.ceil(left / grow * animal_row.int("speed_cash")))


@command("building/PastureSpeedUp", params={
    "speed_cash": Param(int, min=0), "cashCost": Param(int, min=0),
    "itemid": Param(int, min=1), "itemindex": Param(int, min=0), "dataid": Param(int),
    "itemtype": Param(str, choices=("pasture", "zoo")),
    "guideKey1": Param(str, required=False, default="", max_length=64)})
class PastureSpeedUp(Command):
    def check(self, state, params, rules):
        if params["itemtype"] == "zoo":
            return zoo.check_speed_up(state, params, rules)
        _, animals, _ = _load(state.player, params, rules)
        if _feed_time(animals[params["itemindex"]]) == 0:
            raise Refuse(CODE_NOT_PRODUCING, "the animal is hungry")

    def apply(self, state, params, rules, now):
        if params["itemtype"] == "zoo":
            return zoo.apply_speed_up(state, params, rules, now)
        pasture, animals, animal_row = _load(state.player, params, rules)
        parts = animals[params["itemindex"]]
        grow = _grow(state.player, animal_row)
        if now >= _feed_time(parts) + grow:
            return {"dataid": str(params["dataid"]), "speed_cash": "0"}
        price = speed_price(state.player, parts, animal_row, now)
        login = state.player["login"]
        _pay_speed_up(login, price, params["speed_cash"], CODE_PRICE, CODE_NO_CASH)
        animals[params["itemindex"]] = [parts[0], str(now - grow - SPEED_UP_BACK)] + parts[2:]
        _write(pasture, animals)
        return {"dataid": str(params["dataid"]), "speed_cash": str(price),
                "points": login["points"]}
