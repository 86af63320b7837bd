"""Decorations and obstacles: putting a decoration back into storage and
clearing an obstacle with its tool.

A decoration is a "buildings" entry whose building row has the type
"decoration"; put back, it leaves the farm for the list "decorationStore"
(its item id and data id), from where it can be placed again. The winnower
cannot be put back.

Obstacles are the configuration's placement rows ("PlayerGarbageItem");
"garbages" lists the data ids of those cleared (a dictionary of texts, as
the game reads it). Clearing one takes its tool (the first id of the
obstacle row's "input_id") from the package, pays the experience of its
"clean_output" and needs level 5."""

import re

from . import Command, Param, Refuse, command
from ..farm import add_to_package as add, map_object, package_count as count, to_int as _int

CODE_NO_DECORATION = 9401   # no such decoration on the farm
CODE_NOT_STORABLE = 9402    # this decoration cannot be put back
CODE_NO_OBSTACLE = 9403     # no such obstacle, or cleared already
CODE_LOW_LEVEL = 9404       # below the level that clears obstacles
CODE_NO_TOOL = 9405         # the tool is not in the package
CODE_WRONG_KIND = 9406      # item or type does not match the obstacle

WINNOWER = 230093
OBSTACLE_LEVEL = 5
OBSTACLE_TYPES = ("garbage", "bad_workshop")


def level(player):
    return _int(player["login"].get("level"), 1)


def first_input(row):
    """The first number of a row's "input_id" (split like the game splits
    lists), 0 for none."""
    parts = [p for p in re.split(r"[ ,:_|]", row.get("input_id") or "") if p]
    return _int(parts[0]) if parts else 0


def cleared(player):
    """The data ids of the cleared obstacles and patches, as ints."""
    value = player["loadgame"].get("garbages")
    if isinstance(value, dict):
        return {_int(v, -1) for v in value.values()}
    if isinstance(value, list):
        return {_int(v, -1) for v in value}
    return set()


def mark_cleared(player, dataid):
    ids = sorted(cleared(player) | {int(dataid)})
    player["loadgame"]["garbages"] = {str(i): str(d) for i, d in enumerate(ids)}


def placement(rules, dataid):
    """The placement row of a data id and its obstacle row."""
    for row in rules.rows("PlayerGarbageItem"):
        if row.int("dataid", -1) == dataid:
            return row, rules.row(row.get("itemid"), "Garbage")
    return None, None


def exp_of(row):
    text = row.get("clean_output") or ""
    _, sep, rest = text.partition(":")
    return _int(rest if sep else text)


def _decoration(player, dataid, rules):
    return map_object(player, "buildings", dataid, rules, "decoration")


@command("building/DecorationRecover", params={
    "itemtype": Param(str, max_length=32), "dataid": Param(int)})
class DecorationRecover(Command):
    def check(self, state, params, rules):
        entity, row = _decoration(state.player, params["dataid"], rules)
        if entity is None or params["itemtype"] != row.get("type"):
            raise Refuse(CODE_NO_DECORATION, "no such decoration")
        if row.id == WINNOWER:
            raise Refuse(CODE_NOT_STORABLE, "the winnower stays on the farm")

    def apply(self, state, params, rules, now):
        entity, row = _decoration(state.player, params["dataid"], rules)
        loadgame = state.player["loadgame"]
        loadgame["buildings"] = [b for b in loadgame["buildings"] if b is not entity]
        loadgame.setdefault("decorationStore", []).append(
            {"itemid": str(row.id), "dataid": str(params["dataid"])})
        return {"dataid": str(params["dataid"])}


@command("building/GarbageTreeDestroy", params={
    "useCash": Param(int, min=0, max=1), "dataid": Param(int),
    "itemtype": Param(str, max_length=32), "itemid": Param(int)})
class GarbageTreeDestroy(Command):
    def check(self, state, params, rules):
        place, row = placement(rules, params["dataid"])
        if (place is None or row is None or row.get("type") not in OBSTACLE_TYPES
                or params["dataid"] in cleared(state.player)):
            raise Refuse(CODE_NO_OBSTACLE, "no such obstacle")
        if params["itemid"] != row.id or params["itemtype"] != row.get("type"):
            raise Refuse(CODE_WRONG_KIND, "not this obstacle")
        if level(state.player) < OBSTACLE_LEVEL:
            raise Refuse(CODE_LOW_LEVEL, "obstacles open at level %d" % OBSTACLE_LEVEL)
        # A tool bought through the shortage warning is in the package by
        # now as well: either way one is used up.
        if count(state.player, first_input(row)) < 1:
            raise Refuse(CODE_NO_TOOL, "the tool is not in the package")

    def apply(self, state, params, rules, now):
        _, row = placement(rules, params["dataid"])
        add(state.player, first_input(row), -1)
        exp = exp_of(row)
        login = state.player["login"]
        login["exp"] = str(_int(login.get("exp")) + exp)
        mark_cleared(state.player, params["dataid"])
        return {"dataid": str(params["dataid"]), "exp": str(exp), "tool": str(first_input(row)),
                "count": str(count(state.player, first_input(row)))}
