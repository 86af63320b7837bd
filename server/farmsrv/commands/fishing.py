"""Fishponds: "FishCmd" with the actions "unlock", "calmDown" and "goFishing".

The farm keeps its open ponds in the load-game value "fishpond", a text of
"id:time" entries joined by ",": the pond's building id and the game time at
which its current cool-down began. A pond rests for its row's "cd_time"
after every catch.

- "unlock" opens a pond for its row's "coin_cost" coins once the player has
  reached its "unlock_level"; it starts without a cool-down.
- "calmDown" ends a cool-down for ceil(speed_cash x (left - 5) / cd_time)
  cash at the game clock (the client's "cost_p" may be higher, never lower).
- "goFishing" takes one bait of the pond ("bid", an item whose "map_item_id"
  is the pond) from the package and puts the caught fish into it. The server
  draws the species itself from the configuration (the client's "fid" is
  not taken): the pond's fish ("input_id") with a rate for the bait
  ("bait_rate", pairs of bait id and rate), highest "sort_on" first, each
  winning with chance (rate + 19) %. The draw is seeded by the farm, the pond
  and the game time, so a catch is repeatable in tests. No winner still
  uses the bait and starts the cool-down.
"""

import math
import random

from . import Command, Param, Refuse, command
from ..farm import add_to_package, package_count, to_int

CODE_NO_POND = 9851      # not a fishpond
CODE_LOCKED = 9852       # the pond is not open
CODE_OPEN = 9853         # the pond is open already
CODE_LOW_LEVEL = 9854    # below the pond's level
CODE_NO_COINS = 9855     # not enough coins
CODE_NOT_COOLING = 9856  # nothing to calm down
CODE_PRICE = 9857        # the offered price is below the clock's
CODE_NO_CASH = 9858      # not enough cash
CODE_COOLING = 9859      # the pond is still resting
CODE_NO_BAIT = 9860      # not a bait of this pond, or none in the package

POND_IDS = (280011, 280012, 280013, 280014)


def parse_ponds(text):
    """The open ponds of a "fishpond" text as [(id, time)]; entries without
    an id and a time, or for ids that are no pond, are dropped."""
    ponds = []
    for entry in str(text or "").split(","):
        parts = entry.split(":")
        if len(parts) != 2:
            continue
        pond, start = to_int(parts[0], None), to_int(parts[1], None)
        if pond in POND_IDS and start is not None and pond not in dict(ponds):
            ponds.append((pond, start))
    return ponds


def format_ponds(ponds):
    return ",".join("%d:%d" % (pond, start) for pond, start in ponds)


def _ponds(player):
    return parse_ponds(player["loadgame"].get("fishpond", ""))


def _set_start(player, pond, start):
    ponds = [(p, t) for p, t in _ponds(player) if p != pond]
    ponds.append((pond, start))
    ponds.sort(key=lambda entry: POND_IDS.index(entry[0]))
    player["loadgame"]["fishpond"] = format_ponds(ponds)


def _pond_row(rules, pond):
    row = rules.row(pond, "Building")
    if pond not in POND_IDS or row is None or row.get("type") != "fish":
        raise Refuse(CODE_NO_POND, "not a fishpond")
    return row


def _open_start(player, pond):
    start = dict(_ponds(player)).get(pond)
    if start is None:
        raise Refuse(CODE_LOCKED, "the pond is not open")
    return start


def calm_price(row, start, now):
    """Cash that ends the cool-down at `now` (0 once it is over)."""
    cd = row.int("cd_time")
    left = start + cd - now
    if cd <= 0 or left <= 0:
        return 0
    return max(0, int(math.ceil(row.int("speed_cash") * (left - 5) / float(cd))))


def bait_rates(rules, fish_row):
    """{bait id: rate} of a fish row's "bait_rate" pairs."""
    values = [v for v in str(fish_row.get("bait_rate", "")).replace(":", ",").split(",") if v.strip()]
    rates = {}
    for i in range(0, len(values) - 1, 2):
        bait, rate = to_int(values[i], None), to_int(values[i + 1], None)
        if bait is not None and rate is not None:
            rates.setdefault(bait, rate)
    return rates


def candidates(rules, pond_row, bait):
    """[(fish id, rate)] of the pond's fish that take the bait, highest
    "sort_on" first (equal ones in the pond's order)."""
    found = []
    for fish_id in [to_int(v, None) for v in str(pond_row.get("input_id", "")).split(",")]:
        fish = rules.row(fish_id, "Item") if fish_id is not None else None
        if fish is None:
            continue
        rate = bait_rates(rules, fish).get(bait)
        if rate is not None:
            found.append((fish_id, rate, fish.int("sort_on")))
    found.sort(key=lambda c: -c[2])
    return [(fish_id, rate) for fish_id, rate, _ in found]


def draw_fish(rules, pond_row, bait, draw):
    """The caught species, or None: each candidate in turn wins with chance
    (rate + 19) %."""
    for fish_id, rate in candidates(rules, pond_row, bait):
        if draw.randrange(100) + 1 < rate + 20:
            return fish_id
    return None


@command("FishCmd", params={
    "action": Param(str, choices=("unlock", "calmDown", "goFishing")),
    "tid": Param(int, min=1),
    "cost_p": Param(int, required=False, default=0, min=0),
    "fid": Param(str, required=False, default="", max_length=16),
    "bid": Param(int, required=False, default=0, min=0)})
class FishCmd(Command):
    def check(self, state, params, rules):
        player, pond = state.player, params["tid"]
        row = _pond_row(rules, pond)
        login = player["login"]
        action = params["action"]
        if action == "unlock":
            if pond in dict(_ponds(player)):
                raise Refuse(CODE_OPEN, "the pond is open already")
            if to_int(login.get("level"), 1) < row.int("unlock_level", 1):
                raise Refuse(CODE_LOW_LEVEL, "below the pond's level")
            if to_int(login.get("coin")) < row.int("coin_cost"):
                raise Refuse(CODE_NO_COINS, "not enough coins")
            return None
        _open_start(player, pond)
        if action == "goFishing":
            bait = rules.row(params["bid"], "Item")
            if bait is None or bait.int("map_item_id", -1) != pond:
                raise Refuse(CODE_NO_BAIT, "not a bait of this pond")
            if to_int(login.get("level"), 1) < bait.int("unlock_level", 1):
                raise Refuse(CODE_LOW_LEVEL, "below the bait's level")
            if package_count(player, params["bid"]) < 1:
                raise Refuse(CODE_NO_BAIT, "no bait in the package")
        return None

    def apply(self, state, params, rules, now):
        player, pond = state.player, params["tid"]
        row = _pond_row(rules, pond)
        login = player["login"]
        action = params["action"]
        if action == "unlock":
            login["coin"] = str(to_int(login.get("coin")) - row.int("coin_cost"))
            _set_start(player, pond, now - row.int("cd_time"))
            return {"tid": str(pond), "coin": login["coin"],
                    "fishpond": player["loadgame"]["fishpond"]}
        start = _open_start(player, pond)
        if action == "calmDown":
            if start + row.int("cd_time") <= now:
                raise Refuse(CODE_NOT_COOLING, "the pond is not resting")
            price = calm_price(row, start, now)
            if params["cost_p"] < price:
                raise Refuse(CODE_PRICE, "the price is %d" % price)
            cash = to_int(login.get("points"))
            if cash < price:
                raise Refuse(CODE_NO_CASH, "not enough cash")
            login["points"] = str(cash - price)
            _set_start(player, pond, now - row.int("cd_time"))
            return {"tid": str(pond), "cost_p": str(price), "points": login["points"],
                    "fishpond": player["loadgame"]["fishpond"]}
        # goFishing
        if start + row.int("cd_time") > now:
            raise Refuse(CODE_COOLING, "the pond is still resting")
        bait = params["bid"]
        left = add_to_package(player, bait, -1)
        draw = random.Random("%s:%d:%d" % (player.get("gameuid"), pond, now))
        fish = draw_fish(rules, row, bait, draw)
        data = {"tid": str(pond), "bid": str(bait), "baitCount": str(left), "fid": "", "count": "0"}
        if fish is not None:
            data["fid"] = str(fish)
            data["count"] = str(add_to_package(player, fish, 1))
        _set_start(player, pond, now)
        data["fishpond"] = player["loadgame"]["fishpond"]
        return data
