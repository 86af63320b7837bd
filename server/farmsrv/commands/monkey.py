"""The monkey thief: a monkey may sit on one of the player's workshops (the
load-game record "monkey": {"dataid": the building, "time": when it came}).
"MonkeyCommand" gets rid of it, either driven off by hand ("driven", 2 visit
energy) or caught ("arrest", one catching net 350001 from the package, or the
net's "cash_cost" in cash with "userCash" 1). Either way the server draws the
monkey's reward and pays it at once; the record goes, so a monkey pays once.

The reward is drawn from a generator seeded by the farm, the building and the
monkey's arrival time: the same monkey always brings the same reward (tests
rely on it).

A monkey comes by itself when the player's farm loads: once per game day
the farm draws, from a generator seeded by the farm and the day, whether a
monkey visits and on which built workshop it sits. `put_monkey` lets one
come at once (the developer's control request "/control/monkey")."""

import random

from . import Command, Param, Refuse, command
from ..farm import add_to_package as _add_to_package, package_count as _package_count
from ..farm import to_int as _int

CODE_NO_MONKEY = 9621       # no monkey on that building
CODE_NO_ENERGY = 9622       # fewer than 2 visit energy
CODE_NO_NET = 9623          # no catching net and no cash paid
CODE_NO_CASH = 9624         # not enough cash for the net
CODE_NO_BUILDING = 9625     # (control) no building the monkey can sit on

DRIVE_ENERGY = 2
# The chance of a monkey's visit per game day, and the load-game key of the
# last day drawn.
VISIT_CHANCE = 0.25
DAY = 86400
DRAWN_KEY = "monkeyDrawn"
NET = 350001
# What a monkey may bring: (type, value); an item is "id:count".
REWARDS = (("coin", "50"), ("coin", "100"), ("points", "1"), ("points", "2"),
           ("item", "100026:1"), ("item", "100705:2"))


def record(player):
    """The farm's monkey record, or None."""
    monkey = player["loadgame"].get("monkey")
    return monkey if isinstance(monkey, dict) and "dataid" in monkey else None


def _buildings(player):
    buildings = player["loadgame"].get("buildings")
    return [b for b in buildings if isinstance(b, dict)] if isinstance(buildings, list) else []


def seats(player, rules):
    """The data ids (texts) of the buildings a monkey may sit on: built
    workshops."""
    out = []
    for building in _buildings(player):
        row = rules.row(_int(building.get("itemid")), "Building")
        if row is not None and row.get("type") == "workshop" and _int(building.get("level")) >= 1:
            out.append(str(building.get("dataid")))
    return out


def put_monkey(player, rules, now, dataid=None):
    """Puts a monkey on `dataid` (a built workshop of the farm), or on one
    drawn from them; the record, or Refuse."""
    choices = seats(player, rules)
    if dataid is not None:
        dataid = str(dataid)
        if dataid not in choices:
            raise Refuse(CODE_NO_BUILDING, "no workshop %s to sit on" % dataid)
    elif choices:
        dataid = random.Random("%s:%s" % (player.get("gameuid"), now)).choice(choices)
    else:
        raise Refuse(CODE_NO_BUILDING, "no workshop to sit on")
    monkey = {"dataid": dataid, "time": str(now)}
    player["loadgame"]["monkey"] = monkey
    return monkey


def visit_on_load(player, rules, now):
    """Draws the day's visit when the farm loads: at most one draw per game
    day, none while a monkey sits on the farm; the record of a monkey that
    came, or None."""
    loadgame = player["loadgame"]
    day = int(now) // DAY
    if record(player) is not None or _int(loadgame.get(DRAWN_KEY), -1) == day:
        return None
    loadgame[DRAWN_KEY] = str(day)
    choices = seats(player, rules)
    draw = random.Random("%s:day:%d" % (player.get("gameuid"), day))
    if not choices or draw.random() >= VISIT_CHANCE:
        return None
    return put_monkey(player, rules, now, draw.choice(choices))


def draw_reward(player, monkey):
    """The reward of this monkey: {"type", and "items", "points" or "coin"}."""
    seed = "%s:%s:%s" % (player.get("gameuid"), monkey.get("dataid"), monkey.get("time"))
    kind, value = random.Random(seed).choice(REWARDS)
    return {"type": kind, {"item": "items"}.get(kind, kind): value}


def pay(player, reward):
    login = player["login"]
    if reward["type"] == "item":
        item_id, count = reward["items"].split(":")
        _add_to_package(player, item_id, int(count))
    elif reward["type"] == "points":
        login["points"] = str(_int(login.get("points")) + int(reward["points"]))
    elif reward["type"] == "coin":
        login["coin"] = str(_int(login.get("coin")) + int(reward["coin"]))


@command("MonkeyCommand", params={
    "action": Param(str, choices=("arrest", "driven")),
    "dataid": Param(int),
    "userCash": Param(int, required=False, default=0, choices=(0, 1))})
class MonkeyCommand(Command):
    def check(self, state, params, rules):
        player = state.player
        monkey = record(player)
        if monkey is None or _int(monkey.get("dataid"), -1) != params["dataid"]:
            raise Refuse(CODE_NO_MONKEY, "no monkey on building %d" % params["dataid"])
        login = player["login"]
        if params["action"] == "driven":
            if _int(login.get("visit_energy")) < DRIVE_ENERGY:
                raise Refuse(CODE_NO_ENERGY, "not enough visit energy")
        elif params["userCash"] == 1:
            price = rules.cash_cost(NET)
            if not price or price <= 0:
                raise Refuse(CODE_NO_NET, "the net cannot be bought")
            if _int(login.get("points")) < price:
                raise Refuse(CODE_NO_CASH, "not enough cash")
        elif _package_count(player, NET) < 1:
            raise Refuse(CODE_NO_NET, "no catching net")

    def apply(self, state, params, rules, now):
        player = state.player
        login = player["login"]
        if params["action"] == "driven":
            login["visit_energy"] = str(_int(login.get("visit_energy")) - DRIVE_ENERGY)
        elif params["userCash"] == 1:
            login["points"] = str(_int(login.get("points")) - rules.cash_cost(NET))
        else:
            _add_to_package(player, NET, -1)
        reward = draw_reward(player, record(player))
        pay(player, reward)
        del player["loadgame"]["monkey"]
        return {"rewards": reward}
