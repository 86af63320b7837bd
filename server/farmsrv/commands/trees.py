"""Fruit trees: fruit ripening on the game clock, the owner's picks (one
fruit a command), a visiting friend's steal (one fruit a tree and cycle, one
visit energy), finishing a cycle for cash, withering after the ninth and the
thirteenth fruit, asking friends for a revival, a friend's revival, the
owner's acceptance and felling a withered tree with its destroy item.

A tree is a "buildings" entry whose building row has the type "fruit".
"plant_time" starts the current cycle, "harvest_cnt" counts the fruit picked
over the tree's life, "harvest_state" marks the slots of the cycle ("1"
picked by the owner, "2" stolen by a friend), "state" counts the cycle's
steals, "helped_state" is 0 nothing asked, 1 revival asked, 2 revived by a
friend ("helped_uid"), 3 revived."""

import math

from . import Command, Param, Refuse, command, guard
from .charm import add_charm
from ..farm import map_object
from .crops import _add, _count, _crop_total, _int, _level, _pay_speed_up

CODE_NO_TREE = 9441        # no such tree
CODE_NOT_RIPE = 9442       # the tree bears no ripe fruit
CODE_NO_FRUIT = 9443       # no fruit hangs in that slot
CODE_STORAGE_FULL = 9444   # the crop storage cannot take the fruit
CODE_TAKEN = 9445          # the visitor stole from this tree already
CODE_NO_ENERGY = 9446      # no visit energy left
CODE_NO_FRIEND = 9447      # no such farm, or the player's own
CODE_LOCKED = 9448         # the player's level is too low
CODE_NO_CASH = 9449        # not enough cash
CODE_PRICE = 9450          # the offered price is below the clock's
CODE_NOT_WITHERED = 9451   # the tree is alive
CODE_HELP_STATE = 9452     # the revival is not at that step
CODE_NO_ITEM = 9453        # no destroy item in the package

STAGES = (2, 5, 9, 13)
THIEF_LEVEL = 5
SPECIAL_LEVEL = 15
# A sped-up cycle ends this long before the moment of the speed-up.
SPEED_UP_BACK = 120


def _tree(player, dataid, rules):
    return map_object(player, "buildings", dataid, rules, "fruit")


def _stage(tree):
    picked = _int(tree.get("harvest_cnt"))
    for position, end in enumerate(STAGES, start=1):
        if end > picked:
            return position
    return len(STAGES) + 1


def _fruit_count(tree):
    """Fruit of the current cycle."""
    stage = _stage(tree)
    if stage == 1:
        return STAGES[0]
    if stage <= len(STAGES):
        return STAGES[stage - 1] - STAGES[stage - 2]
    return 0


def withered(tree):
    stage = _stage(tree)
    return stage == 5 or (stage == 4 and _int(tree.get("helped_state")) != 3)


def _cycle(row):
    return row.int("second_to_output")


def ripe(tree, row, now):
    start = _int(tree.get("plant_time"))
    return start != 0 and now - start - _cycle(row) >= 1 and not withered(tree)


def _marks(tree):
    marks = [m for m in str(tree.get("harvest_state") or "").split(",")]
    return [m if m in ("0", "1", "2") else "0" for m in marks if m != ""]


def _set_mark(tree, slot, mark):
    marks = _marks(tree)
    while len(marks) <= slot:
        marks.append("0")
    marks[slot] = mark
    tree["harvest_state"] = ",".join(marks)


def _slot_open(tree, slot):
    marks = _marks(tree)
    return 0 <= slot < _fruit_count(tree) and (slot >= len(marks) or marks[slot] != "1")


def _end_cycle_if_done(tree, now, fruit):
    """Starts the next cycle once all `fruit` of this one are picked."""
    marks = _marks(tree)
    if len(marks) >= fruit and all(m == "1" for m in marks[:fruit]):
        tree["plant_time"] = str(now)
        tree["harvest_state"] = ""
        tree["state"] = "0"
        return True
    return False


def _output(row):
    return _int(row.get("output_id") or row.get("harvestid"))


def _friend(state, gameuid):
    if str(gameuid) == str(state.player["gameuid"]):
        raise Refuse(CODE_NO_FRIEND, "that is the player's own farm")
    friend = state.store.player_by_gameuid(gameuid)
    if friend is None:
        raise Refuse(CODE_NO_FRIEND, "no such farm")
    return friend


def _storage(player, rules, count):
    if _crop_total(player, rules) + count > _int(player["login"].get("seed_max")):
        raise Refuse(CODE_STORAGE_FULL, "the crop storage is full")


TREE_PARAMS = {"itemtype": Param(str, choices=("fruit",)), "dataid": Param(int)}


@command("building/FruitHarvest", params=dict(
    TREE_PARAMS, packageStr=Param(str, required=False, default=""), itemindex=Param(int, min=0)))
class FruitHarvest(Command):
    def check(self, state, params, rules):
        tree, _ = _tree(state.player, params["dataid"], rules)
        if tree is None:
            raise Refuse(CODE_NO_TREE, "no such tree")
        if not _slot_open(tree, params["itemindex"]):
            raise Refuse(CODE_NO_FRUIT, "no fruit in that slot")
        _storage(state.player, rules, 1)

    def apply(self, state, params, rules, now):
        tree, row = _tree(state.player, params["dataid"], rules)
        if not ripe(tree, row, now):
            raise Refuse(CODE_NOT_RIPE, "the fruit is not ripe")
        slot = params["itemindex"]
        marks = _marks(tree)
        stolen = slot < len(marks) and marks[slot] == "2"
        output = _output(row)
        count = _count(state.player, output)
        login = state.player["login"]
        if not stolen:
            count = _add(state.player, output, 1)
            login["exp"] = str(_int(login.get("exp")) + row.int("output_exp"))
        fruit = _fruit_count(tree)
        _set_mark(tree, slot, "1")
        tree["harvest_cnt"] = str(_int(tree.get("harvest_cnt")) + 1)
        tree["harvest_time"] = str(now)
        _end_cycle_if_done(tree, now, fruit)
        reply = {"dataid": str(params["dataid"]), "itemid": str(output), "count": str(count),
                 "exp": login["exp"], "beThief": "1" if stolen else "0",
                 "harvest_cnt": tree["harvest_cnt"], "plant_time": tree["plant_time"]}
        return reply


@command("building/FruitFriendHarvest", params=dict(
    TREE_PARAMS, packageStr=Param(str, required=False, default=""), itemindex=Param(int, min=0),
    friendGameUid=Param(int, min=1)))
class FruitFriendHarvest(Command):
    def _tree(self, state, params, rules):
        friend = _friend(state, params["friendGameUid"])
        tree, row = _tree(friend, params["dataid"], rules)
        if tree is None:
            raise Refuse(CODE_NO_TREE, "no such tree")
        marks = _marks(tree)
        slot = params["itemindex"]
        if not (0 <= slot < _fruit_count(tree)) or (slot < len(marks) and marks[slot] != "0"):
            raise Refuse(CODE_NO_FRUIT, "no fruit in that slot")
        if _int(tree.get("state")) >= 1:
            raise Refuse(CODE_TAKEN, "stolen from already")
        return friend, tree, row

    def check(self, state, params, rules):
        _, _, row = self._tree(state, params, rules)
        level = _level(state.player)
        if level < THIEF_LEVEL or (row.get("specialuid") and level < SPECIAL_LEVEL):
            raise Refuse(CODE_LOCKED, "the player's level is too low")
        if _int(state.player["login"].get("visit_energy")) <= 0:
            raise Refuse(CODE_NO_ENERGY, "no visit energy")
        _storage(state.player, rules, 1)

    def apply(self, state, params, rules, now):
        friend, tree, row = self._tree(state, params, rules)
        guard.refuse_if_guarded(friend, now)
        if not ripe(tree, row, now):
            raise Refuse(CODE_NOT_RIPE, "the fruit is not ripe")
        _set_mark(tree, params["itemindex"], "2")
        tree["state"] = str(_int(tree.get("state")) + 1)
        state.store.save_player(friend)
        login = state.player["login"]
        login["visit_energy"] = str(_int(login.get("visit_energy")) - 1)
        count = _add(state.player, _output(row), 1)
        return {"dataid": str(params["dataid"]), "itemid": str(_output(row)), "num": "1",
                "count": str(count), "visit_energy": login["visit_energy"]}


def speed_price(tree, row, now):
    """The cash the rest of the cycle costs at `now`."""
    left = _int(tree.get("plant_time")) + _cycle(row) - now
    if left <= 0 or _cycle(row) <= 0:
        return 0
    return max(0, math.ceil(row.int("speed_cash") * left / _cycle(row)))


@command("building/FruitSpeedUp", params=dict(TREE_PARAMS, speed_cash=Param(int, min=0)))
class FruitSpeedUp(Command):
    def check(self, state, params, rules):
        tree, _ = _tree(state.player, params["dataid"], rules)
        if tree is None:
            raise Refuse(CODE_NO_TREE, "no such tree")
        if withered(tree):
            raise Refuse(CODE_NOT_RIPE, "a withered tree bears nothing")

    def apply(self, state, params, rules, now):
        tree, row = _tree(state.player, params["dataid"], rules)
        if ripe(tree, row, now):
            return {"dataid": str(params["dataid"]), "speed_cash": "0"}
        price = speed_price(tree, row, now)
        login = state.player["login"]
        _pay_speed_up(login, price, params["speed_cash"], CODE_PRICE, CODE_NO_CASH)
        tree["plant_time"] = str(now - _cycle(row) - SPEED_UP_BACK)
        return {"dataid": str(params["dataid"]), "speed_cash": str(price),
                "points": login["points"], "plant_time": tree["plant_time"]}


@command("building/FruitReqRevive", params=TREE_PARAMS)
class FruitReqRevive(Command):
    def check(self, state, params, rules):
        tree, _ = _tree(state.player, params["dataid"], rules)
        if tree is None:
            raise Refuse(CODE_NO_TREE, "no such tree")
        if not withered(tree):
            raise Refuse(CODE_NOT_WITHERED, "the tree is alive")
        if _int(tree.get("helped_state")) != 0:
            raise Refuse(CODE_HELP_STATE, "a revival was asked already")

    def apply(self, state, params, rules, now):
        tree, _ = _tree(state.player, params["dataid"], rules)
        tree["helped_state"] = "1"
        return {"dataid": str(params["dataid"]), "helped_state": "1"}


@command("building/FruitRevive", params=dict(TREE_PARAMS, frienduid=Param(int, min=1)))
class FruitRevive(Command):
    def _tree(self, state, params, rules):
        friend = _friend(state, params["frienduid"])
        tree, row = _tree(friend, params["dataid"], rules)
        if tree is None:
            raise Refuse(CODE_NO_TREE, "no such tree")
        if not withered(tree):
            raise Refuse(CODE_NOT_WITHERED, "the tree is alive")
        if _int(tree.get("helped_state")) != 1:
            raise Refuse(CODE_HELP_STATE, "no revival was asked")
        return friend, tree, row

    def check(self, state, params, rules):
        _, _, row = self._tree(state, params, rules)
        if row.get("specialuid") and _level(state.player) < SPECIAL_LEVEL:
            raise Refuse(CODE_LOCKED, "the player's level is too low")

    def apply(self, state, params, rules, now):
        friend, tree, row = self._tree(state, params, rules)
        tree["helped_state"] = "2"
        tree["helped_uid"] = str(state.player["gameuid"])
        state.store.save_player(friend)
        login = state.player["login"]
        reply = {"dataid": str(params["dataid"]), "charmValue": add_charm(state, 1, now)}
        if row.get("specialuid"):
            reply["count"] = str(_add(state.player, _output(row), 1))
        return reply


@command("building/FruitAcceptRevive", params=TREE_PARAMS)
class FruitAcceptRevive(Command):
    def check(self, state, params, rules):
        tree, _ = _tree(state.player, params["dataid"], rules)
        if tree is None:
            raise Refuse(CODE_NO_TREE, "no such tree")
        if _int(tree.get("helped_state")) != 2:
            raise Refuse(CODE_HELP_STATE, "no friend revived the tree")

    def apply(self, state, params, rules, now):
        tree, _ = _tree(state.player, params["dataid"], rules)
        tree["helped_state"] = "3"
        tree["plant_time"] = str(now)
        tree["harvest_state"] = "0,0,0,0"
        tree["state"] = "0"
        return {"dataid": str(params["dataid"]), "helped_state": "3",
                "plant_time": tree["plant_time"]}


@command("building/FruitDestroy", params=dict(TREE_PARAMS, useCash=Param(int, choices=(0, 1))))
class FruitDestroy(Command):
    def _item(self, row, rules):
        first = str(row.get("input_id") or "").replace("|", ",").split(",")[0]
        return rules.row(first, "Item")

    def check(self, state, params, rules):
        tree, row = _tree(state.player, params["dataid"], rules)
        if tree is None:
            raise Refuse(CODE_NO_TREE, "no such tree")
        if not withered(tree):
            raise Refuse(CODE_NOT_WITHERED, "the tree is alive")
        item = self._item(row, rules)
        if item is None:
            raise Refuse(CODE_NO_ITEM, "the tree has no destroy item")
        if params["useCash"] == 0 and _count(state.player, item.id) < 1:
            raise Refuse(CODE_NO_ITEM, "no destroy item in the package")
        if params["useCash"] == 1 and _int(state.player["login"].get("points")) < max(
                0, item.int("cash_cost")):
            raise Refuse(CODE_NO_CASH, "not enough cash")

    def apply(self, state, params, rules, now):
        tree, row = _tree(state.player, params["dataid"], rules)
        item = self._item(row, rules)
        login = state.player["login"]
        if params["useCash"] == 0:
            _add(state.player, item.id, -1)
        else:
            login["points"] = str(_int(login.get("points")) - max(0, item.int("cash_cost")))
        login["exp"] = str(_int(login.get("exp")) + max(0, item.int("cash_cost")))
        state.player["loadgame"]["buildings"].remove(tree)
        return {"dataid": str(params["dataid"]), "exp": login["exp"],
                "points": login.get("points", "0")}
