"""Crop plots: planting a seed from the package, growth on the game clock,
the owner's harvest (2 units less one for every friend who took), a friend's
take (1 unit for 1 visit energy, once per crop) and finishing a crop for cash.

A plot is a "buildings" entry of the farm whose building row has the type
"farmland"; "plant_id" holds the seed ("0" when empty), "plant_time" the
game time it was planted and "state" how many times friends took from it."""

import math

from . import Command, Param, Refuse, command, guard
from .pests import random_reward
from ..farm import (add_to_package as _add, map_object, package_count as _count,
                    storage_total, to_int as _int)

CODE_NO_PLOT = 9301        # no such plot on the farm
CODE_NOT_SEED = 9302       # not a seed of this plot's kind
CODE_LOCKED = 9303         # above the player's level
CODE_NO_SEED = 9304        # none of that seed in the package
CODE_NOT_EMPTY = 9305      # the plot is planted already
CODE_NOT_RIPE = 9306       # empty or still growing
CODE_STORAGE_FULL = 9307   # the crop storage cannot take the yield
CODE_TAKEN = 9308          # a friend took from this crop already
CODE_NO_ENERGY = 9309      # no visit energy left
CODE_NO_FRIEND = 9310      # no such farm, or the player's own
CODE_NO_CASH = 9311        # not enough cash for the speed-up
CODE_PRICE = 9312          # the speed-up price does not match the clock

FULL_YIELD = 2
THIEF_LEVEL = 5
# The client's price leaves the last seconds free.
SPEED_UP_GRACE = 5


def _pay_speed_up(login, price, offered, code_price, code_no_cash):
    """Takes a speed-up's price in cash from the login. The screen priced it a
    moment ago and the price only falls with time, so the offer may be above
    the price but never below; refused with `code_price` when it is, with
    `code_no_cash` when the player has less cash."""
    if offered < price:
        raise Refuse(code_price, "the price is %d" % price)
    cash = _int(login.get("points"))
    if cash < price:
        raise Refuse(code_no_cash, "not enough cash")
    login["points"] = str(cash - price)


def _plot(player, dataid, rules):
    return map_object(player, "buildings", dataid, rules, "farmland")[0]


def _crop_total(player, rules):
    return storage_total(player, rules, "crop")


def _seed(plot, rules):
    if _int(plot.get("plant_id")) <= 0:
        return None
    row = rules.row(plot.get("plant_id"), "Item")
    return row if row is not None and row.get("data_type") == "seed" else None


def _left(plot, rules, now):
    """Seconds the crop still grows (0 when ripe); None for an empty plot."""
    seed = _seed(plot, rules)
    if seed is None:
        return None
    grow = rules.grow_seconds(seed.id) or 0
    return max(0, _int(plot.get("plant_time")) + grow - now)


def _check_storage(player, rules, count):
    most = _int(player["login"].get("seed_max"))
    if _crop_total(player, rules) + count > most:
        raise Refuse(CODE_STORAGE_FULL, "the crop storage is full")


def _level(player):
    return _int(player["login"].get("level"), 1)


def _empty(plot):
    plot["plant_id"] = "0"
    plot["plant_time"] = "0"
    plot["state"] = "0"


@command("building/FarmlandPlant", params={
    "itemid": Param(int, min=1), "userCash": Param(int, required=False, default=0, min=0),
    "itemtype": Param(str, choices=("farmland",)), "dataid": Param(int),
    "guideKey1": Param(str, required=False, default="", max_length=64)})
class FarmlandPlant(Command):
    def check(self, state, params, rules):
        plot = _plot(state.player, params["dataid"], rules)
        if plot is None:
            raise Refuse(CODE_NO_PLOT, "no such plot")
        seed = rules.row(params["itemid"], "Item")
        if (seed is None or seed.get("data_type") != "seed"
                or str(seed.get("map_item_id")) != str(plot.get("itemid"))):
            raise Refuse(CODE_NOT_SEED, "not a seed of this plot")
        if seed.int("unlock_level", 1) > _level(state.player):
            raise Refuse(CODE_LOCKED, "the seed is locked")
        if _int(plot.get("plant_id")) > 0:
            raise Refuse(CODE_NOT_EMPTY, "the plot is planted")
        if _count(state.player, seed.id) < 1:
            raise Refuse(CODE_NO_SEED, "no seed in the package")

    def apply(self, state, params, rules, now):
        plot = _plot(state.player, params["dataid"], rules)
        left = _add(state.player, params["itemid"], -1)
        plot["plant_id"] = str(params["itemid"])
        plot["plant_time"] = str(now)
        plot["state"] = "0"
        return {"dataid": str(params["dataid"]), "plant_id": plot["plant_id"],
                "plant_time": plot["plant_time"], "count": str(left)}


@command("building/FarmlandHarvest", params={
    "packageStr": Param(str, required=False, default=""),
    "itemtype": Param(str, choices=("farmland",)), "dataid": Param(int),
    "state": Param(int, min=0, max=FULL_YIELD),
    "guideKey1": Param(str, required=False, default="", max_length=64)})
class FarmlandHarvest(Command):
    def check(self, state, params, rules):
        plot = _plot(state.player, params["dataid"], rules)
        if plot is None:
            raise Refuse(CODE_NO_PLOT, "no such plot")
        if _seed(plot, rules) is None:
            raise Refuse(CODE_NOT_RIPE, "the plot is empty")
        taken = min(FULL_YIELD, _int(plot.get("state")))
        _check_storage(state.player, rules, FULL_YIELD - taken)

    def apply(self, state, params, rules, now):
        plot = _plot(state.player, params["dataid"], rules)
        # Ripeness goes by the game clock, which only apply is given.
        if _left(plot, rules, now) != 0:
            raise Refuse(CODE_NOT_RIPE, "the crop is not ripe")
        seed = _seed(plot, rules)
        taken = min(FULL_YIELD, _int(plot.get("state")))
        # A friend took after the player's screen last saw the crop: the
        # player gets one crop fewer than the screen counted.
        thief = 1 if taken > params["state"] else 0
        count = _add(state.player, seed.id, FULL_YIELD - taken)
        login = state.player["login"]
        # The game gives the crop's experience once more when a friend took
        # unseen: the screen credits it with the "beTheif" answer, so the
        # two keep the same total (it is not a second harvest).
        exp = seed.int("output_exp") * (1 + thief)
        login["exp"] = str(_int(login.get("exp")) + exp)
        plot["harvest_time"] = str(now)
        plot["harvest_cnt"] = str(_int(plot.get("harvest_cnt")) + 1)
        _empty(plot)
        reply = {"dataid": str(params["dataid"]), "itemid": str(seed.id),
                 "num": str(FULL_YIELD - taken), "count": str(count), "exp": login["exp"],
                 "beTheif": thief}
        pest = random_reward(state.player, params["dataid"], plot["harvest_cnt"])
        if pest is not None:
            reply["randReward"] = pest
        return reply


@command("building/FarmlandFriendHarvest", params={
    "packageStr": Param(str, required=False, default=""), "itemid": Param(int, min=1),
    "itemtype": Param(str, choices=("farmland",)), "itemindex": Param(int, required=False,
                                                                     default=1),
    "dataid": Param(int), "friendGameUid": Param(int, min=1)})
class FarmlandFriendHarvest(Command):
    def _friend(self, state, params):
        if str(params["friendGameUid"]) == str(state.player["gameuid"]):
            raise Refuse(CODE_NO_FRIEND, "that is the player's own farm")
        friend = state.store.player_by_gameuid(params["friendGameUid"])
        if friend is None:
            raise Refuse(CODE_NO_FRIEND, "no such farm")
        return friend

    def _plot(self, friend, params, rules, now=None):
        plot = _plot(friend, params["dataid"], rules)
        if plot is None:
            raise Refuse(CODE_NO_PLOT, "no such plot")
        seed = _seed(plot, rules)
        if seed is None or seed.id != params["itemid"]:
            raise Refuse(CODE_NOT_RIPE, "no such crop")
        if now is not None and _left(plot, rules, now) != 0:
            raise Refuse(CODE_NOT_RIPE, "the crop is not ripe")
        if _int(plot.get("state")) >= 1:
            raise Refuse(CODE_TAKEN, "taken from already")
        return plot, seed

    def check(self, state, params, rules):
        friend = self._friend(state, params)
        _, seed = self._plot(friend, params, rules)
        level = _level(state.player)
        if level < THIEF_LEVEL or seed.int("unlock_level", 1) > level:
            raise Refuse(CODE_LOCKED, "the player's level is too low")
        if _int(state.player["login"].get("visit_energy")) <= 0:
            raise Refuse(CODE_NO_ENERGY, "no visit energy")
        _check_storage(state.player, rules, 1)

    def apply(self, state, params, rules, now):
        friend = self._friend(state, params)
        guard.refuse_if_guarded(friend, now)
        plot, seed = self._plot(friend, params, rules, now)
        plot["state"] = str(_int(plot.get("state")) + 1)
        state.store.save_player(friend)
        login = state.player["login"]
        login["visit_energy"] = str(_int(login.get("visit_energy")) - 1)
        count = _add(state.player, seed.id, 1)
        return {"dataid": str(params["dataid"]), "itemid": str(seed.id), "num": "1",
                "count": str(count), "visit_energy": login["visit_energy"]}


def _price(plot, rules, now):
    """The cash the crop's remaining time costs at `now` (0 when ripe or
    nearly so)."""
    seed = _seed(plot, rules)
    left = _left(plot, rules, now)
    total = rules.grow_seconds(seed.id) or 0
    if not left or total <= 0:
        return 0
    return max(0, math.ceil(seed.int("speed_cash") * (left - SPEED_UP_GRACE) / total))


@command("building/FarmlandSpeedUp", params={
    "itemtype": Param(str, choices=("farmland",)), "speed_cash": Param(int, min=0),
    "dataid": Param(int)})
class FarmlandSpeedUp(Command):
    def check(self, state, params, rules):
        plot = _plot(state.player, params["dataid"], rules)
        if plot is None or _seed(plot, rules) is None:
            raise Refuse(CODE_NO_PLOT, "no crop on such a plot")

    def apply(self, state, params, rules, now):
        plot = _plot(state.player, params["dataid"], rules)
        if _left(plot, rules, now) == 0:
            # Ripe meanwhile: nothing to finish and nothing to pay.
            return {"dataid": str(params["dataid"]), "speed_cash": "0"}
        price = _price(plot, rules, now)
        login = state.player["login"]
        _pay_speed_up(login, price, params["speed_cash"], CODE_PRICE, CODE_NO_CASH)
        seed = _seed(plot, rules)
        plot["plant_time"] = str(now - (rules.grow_seconds(seed.id) or 0) - 20)
        return {"dataid": str(params["dataid"]), "speed_cash": str(price),
                "points": login["points"], "plant_time": plot["plant_time"]}
