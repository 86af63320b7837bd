"""The mine: a workshop of its own (building 230025) at a fixed place of the
farm, bought once for coins ("building/Buy", in placement.py) and built like
a workshop. Its tools (the row's "input_id") are used up one per excavation
("building/MineExcavation"); what an excavation finds is drawn here from the
tool's "MineTool" row (ore:weight pairs, drawn "count" times) with a
generator seeded by the farm, the mine and the number of excavations, so the
same excavation always finds the same (tests rely on it). The ore waits in
the mine's work list ("ore:time", ripe at once) until "building/MineHarvest"
collects one: an ore whose "make_num_onetime" is 0 pays its "number" in
cash, any other that many into the package; each pays its "output_exp"."""

import random

from . import Command, Param, Refuse, command
from ..farm import add_to_package as _add, package_count as _count, to_int as _int
from .workshops import parse_work, _material_total, _write_work

MINE = 230025
# Where every mine stands (the game moves its mine there whatever it says).
MINE_X, MINE_Y = -38, 51
# An excavation is refused while this many ores wait.
RIPE_LIMIT = 7

CODE_NO_MINE = 9701        # no built mine with that data id
CODE_NOT_TOOL = 9702       # not one of the mine's tools
CODE_RIPE_FULL = 9705      # too many ores wait
CODE_NO_TOOL = 9706        # the package has no such tool (and no cash was offered)
CODE_NO_CASH = 9707        # not enough cash for the tool
CODE_NO_ORE = 9708         # no such ore waits
CODE_STORAGE_FULL = 9709   # the material storage cannot take the ore


def tools(rules):
    """The tool ids of the mine's row, in order."""
    row = rules.row(MINE, "Building")
    text = str(row.get("input_id", "")) if row is not None else ""
    return [_int(v) for v in text.replace("|", ",").split(",") if v.strip().isdigit()]


def finds(rules, tool):
    """([(ore id, weight)], draws) of a tool, or None."""
    for row in rules.rows("MineTool"):
        if row.int("tool") == tool:
            pairs = []
            for part in str(row.get("ores", "")).split(","):
                ore, sep, weight = part.partition(":")
                if sep and ore.strip().isdigit() and weight.strip().isdigit() and int(weight) > 0:
                    pairs.append((int(ore), int(weight)))
            return pairs, max(1, row.int("count", 1))
    return None


def _mine(player, dataid, rules):
    for entity in player["loadgame"].get("buildings", []):
        if str(entity.get("dataid")) == str(dataid) and _int(entity.get("itemid")) == MINE:
            return entity
    return None


def _require_built(player, params, rules):
    entity = _mine(player, params["dataid"], rules)
    if entity is None or _int(entity.get("level")) == 0:
        raise Refuse(CODE_NO_MINE, "no built mine")
    return entity


@command("building/MineExcavation", params={
    "mode": Param(int, min=1), "dataid": Param(int), "itemtype": Param(str, max_length=32),
    "useCash": Param(bool, required=False, default=False)})
class MineExcavation(Command):
    def check(self, state, params, rules):
        entity = _require_built(state.player, params, rules)
        if params["mode"] not in tools(rules) or finds(rules, params["mode"]) is None:
            raise Refuse(CODE_NOT_TOOL, "not a tool of the mine")
        if len(parse_work(entity.get("work_info"))) >= RIPE_LIMIT:
            raise Refuse(CODE_RIPE_FULL, "the ores wait for the harvest")

    def apply(self, state, params, rules, now):
        player = state.player
        entity = _require_built(player, params, rules)
        tool = params["mode"]
        login = player["login"]
        if params["useCash"]:
            row = rules.row(tool, "Item")
            price = row.int("cash_cost", -1) if row is not None else -1
            if price <= 0:
                raise Refuse(CODE_NO_TOOL, "the tool cannot be bought")
            if _int(login.get("points")) < price:
                raise Refuse(CODE_NO_CASH, "not enough cash")
            login["points"] = str(_int(login.get("points")) - price)
        else:
            if _count(player, tool) < 1:
                raise Refuse(CODE_NO_TOOL, "no such tool in the package")
            _add(player, tool, -1)
        pairs, draws = finds(rules, tool)
        digs = _int(entity.get("digs"))
        draw = random.Random("%s:%s:%s" % (player.get("gameuid"), entity.get("dataid"), digs))
        entity["digs"] = str(digs + 1)
        ores = [draw.choices([o for o, _ in pairs], weights=[w for _, w in pairs])[0]
                for _ in range(draws)]
        work = parse_work(entity.get("work_info")) + [(ore, now) for ore in ores]
        _write_work(entity, work)
        return {"dataid": str(params["dataid"]),
                "itemids": {str(i): str(ore) for i, ore in enumerate(ores)},
                "work_info": entity["work_info"], "points": login.get("points", "0"),
                "count": str(_count(player, tool))}


@command("building/MineHarvest", params={
    "packageStr": Param(str, required=False, default=""), "itemid": Param(int, min=1),
    "dataid": Param(int), "itemtype": Param(str, max_length=32)})
class MineHarvest(Command):
    def _index(self, entity, itemid):
        for i, (ore, _) in enumerate(parse_work(entity.get("work_info"))):
            if ore == itemid:
                return i
        return None

    def check(self, state, params, rules):
        entity = _require_built(state.player, params, rules)
        if self._index(entity, params["itemid"]) is None:
            raise Refuse(CODE_NO_ORE, "no such ore waits")

    def apply(self, state, params, rules, now):
        player = state.player
        entity = _require_built(player, params, rules)
        work = parse_work(entity.get("work_info"))
        index = self._index(entity, params["itemid"])
        ore = rules.row(params["itemid"], "Item")
        login = player["login"]
        reply = {"dataid": str(params["dataid"]), "itemid": str(params["itemid"]),
                 "doubleReward": "0", "hasGear": "0"}
        make = ore.int("make_num_onetime", 1) if ore is not None else 1
        if make == 0:
            login["points"] = str(_int(login.get("points")) + max(0, ore.int("number")))
            reply["points"] = login["points"]
        else:
            count = max(1, make)
            if _material_total(player, rules) + count > _int(login.get("material_max")):
                raise Refuse(CODE_STORAGE_FULL, "the material storage is full")
            reply["count"] = str(_add(player, params["itemid"], count))
            reply["num"] = str(count)
        del work[index]
        _write_work(entity, work)
        exp = max(0, ore.int("output_exp")) if ore is not None else 0
        login["exp"] = str(_int(login.get("exp")) + exp)
        reply["exp"] = login["exp"]
        reply["work_info"] = entity["work_info"]
        return reply
