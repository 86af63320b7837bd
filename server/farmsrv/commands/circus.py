"""The circus (building 200017): the animal boxes and the treasure-box game.

Its state is the load-game entry "circusData":

- "buyNum": animal boxes opened in the current cycle of six (0-5); the box
  after the fifth is free, and the sixth opening starts a new cycle;
- "boxDetail": the treasure-box game: "" for none, "start" for a game paid
  for with no box open, else the opened boxes' entries in box order,
  "item id:count" each, or "monkey" for the box the monkey came out of (the
  last entry);
- "lastOpenType": 10 + the box the server picked after the monkey, "1"
  otherwise;
- "freeUsed": "1" once the first box free at level 6 was taken.

"CircusCmd" with an "action":

- "buy" {"dataid", "character", "boxType", ["useGuide" "1"]}: one animal of
  the box type's "CircusBox" row, drawn here, into the animal house with that
  data id; the house must have room before anything is paid. The box is free
  when "buyNum" is 5, or once at levels below 7 when the game says so
  ("useGuide"); otherwise it costs the row's price in cash.
- "startOpenBox" {"openType"}: a new game for the "CircusTreasure" price.
- "openOneBox" {"index", ["reset" 1]}: opens the next box (its reward drawn
  here; from the second box on it may hold the monkey); with "reset" 1 it
  opens the monkey's box again for (entries + 2) cash and never gives the
  monkey twice.
- "randomAward": after the monkey, picks one of the rewards opened before.
- "getBoxAward" {"getType", "dataid", ...}: pays the game's rewards (after
  the monkey only the picked one) from the server's own record, whatever the
  game names in "rewardList"; animals go into the animal house, which must
  have room for all of them first. The game ends.

The draws, the prices and the rewards come from the configuration the game
reads; replies carry the player's cash ("points") and the game's record."""

import random

from . import Command, Param, Refuse, command
from ..farm import add_to_package, map_object, to_int as _int
from ..protocol import CODE_BAD_PARAMS
from . import zoo


CIRCUS_LEVEL = 6          # the circus building shows from this level
GUIDE_FREE_BELOW = 7      # the first box is free below this level
TREASURE_LEVEL = 15       # the treasure boxes open at this level
FREE_AT = 5               # the box after this many in a cycle is free
CYCLE = 6                 # boxes in a cycle
BOXES = 5                 # boxes of a treasure game
MONKEY = "monkey"
CASH, COINS, EXP = 100020, 100021, 100022

CODE_NO_BOX = 9980         # no such animal box
CODE_NO_HOUSE = 9981       # no animal house with that data id
CODE_HOUSE_FULL = 9982     # the animal house has no room for the animal(s)
CODE_NO_CASH = 9983        # not enough cash
CODE_LOCKED = 9984         # below the level of the game
CODE_GAME_RUNNING = 9985   # a treasure game is under way
CODE_NO_GAME = 9986        # no treasure game, or not this step of it
CODE_WRONG_BOX = 9987      # not the box that may be opened now
CODE_NO_MONKEY = 9988      # the step needs the monkey (or is barred by it)
CODE_NO_REWARD = 9989      # nothing to collect


# -- the record ------------------------------------------------------------------

def record(player):
    data = player["loadgame"].get("circusData")
    if not isinstance(data, dict):
        data = {}
        player["loadgame"]["circusData"] = data
    for key, value in (("buyNum", "0"), ("boxDetail", ""), ("lastOpenType", "1")):
        data.setdefault(key, value)
    return data


def entries(data):
    detail = str(data.get("boxDetail") or "")
    if detail == "" or "start" in detail:
        return []
    return detail.split(",")


def started(data):
    return "start" in str(data.get("boxDetail") or "")


def has_monkey(data):
    return MONKEY in str(data.get("boxDetail") or "")


def picked_box(data):
    """The box the server picked after the monkey, 0 when none."""
    value = _int(data.get("lastOpenType"), 1)
    return value % 10 if value >= 10 else 0


def _level(player):
    return _int(player["login"].get("level"), 1)


def _points(player):
    return _int(player["login"].get("points"))


def _pay(player, price):
    if _points(player) < price:
        raise Refuse(CODE_NO_CASH, "not enough cash")
    player["login"]["points"] = str(_points(player) - price)


def _random(player, now, what):
    return random.Random("circus:%s:%s:%s" % (player["gameuid"], now, what))


def _weighted(pairs, rng):
    total = sum(w for _, w in pairs)
    if total <= 0:
        return None
    pick = rng.randrange(total)
    for value, weight in pairs:
        if pick < weight:
            return value
        pick -= weight
    return None


def box_row(rules, box_type):
    for row in rules.rows("CircusBox"):
        if row.int("box") == box_type:
            return row
    return None


def treasure_row(rules):
    rows = list(rules.rows("CircusTreasure"))
    return rows[0] if rows else None


def box_animals(row):
    out = []
    for part in str(row.get("animals") or "").split(","):
        item, _, weight = part.partition(":")
        if item.strip().isdigit() and weight.strip().isdigit():
            out.append((int(item), int(weight)))
    return out


def treasure_rewards(row):
    out = []
    for part in str(row.get("rewards") or "").split(","):
        bits = part.split(":")
        if len(bits) == 3 and all(b.strip().isdigit() for b in bits):
            out.append(("%d:%d" % (int(bits[0]), int(bits[1])), int(bits[2])))
    return out


def _room(player, rules, dataid, reward=False):
    """The house with that data id and how many more animals it takes: up
    to its room, or for an animal box `zoo.REWARD_ROOM` past it (as the game's
    house-full notice counts)."""
    house, _ = map_object(player, "zoos", dataid, rules, "zoo")
    if house is None:
        raise Refuse(CODE_NO_HOUSE, "no animal house with that data id")
    return house, zoo.room_left(house, reward)


def _reply(player, data):
    return {"buyNum": str(data["buyNum"]), "boxDetail": str(data["boxDetail"]),
            "lastOpenType": str(data["lastOpenType"]), "points": player["login"].get("points", "0"),
            "coin": player["login"].get("coin", "0")}


# -- the actions -----------------------------------------------------------------

class Buy:
    @staticmethod
    def free(player, data, params):
        if _int(data.get("buyNum")) == FREE_AT:
            return True
        return (params["useGuide"] == "1" and _level(player) < GUIDE_FREE_BELOW
                and str(data.get("freeUsed", "0")) != "1")

    def check(self, state, params, rules):
        player = state.player
        if _level(player) < CIRCUS_LEVEL:
            raise Refuse(CODE_LOCKED, "the circus opens at level %d" % CIRCUS_LEVEL)
        if not 1 <= params["character"] <= 5:
            return (CODE_BAD_PARAMS, "character is not 1 to 5")
        row = box_row(rules, params["boxType"])
        if row is None or not box_animals(row):
            raise Refuse(CODE_NO_BOX, "no such animal box")
        _, room = _room(player, rules, params["dataid"], reward=True)
        if room < 1:
            raise Refuse(CODE_HOUSE_FULL, "the animal house is full")
        data = player["loadgame"].get("circusData")
        if not self.free(player, data if isinstance(data, dict) else {}, params) and \
                _points(player) < row.int("price"):
            raise Refuse(CODE_NO_CASH, "not enough cash")
        return None

    def apply(self, state, params, rules, now):
        player = state.player
        data = record(player)
        row = box_row(rules, params["boxType"])
        house, _ = _room(player, rules, params["dataid"])
        free = self.free(player, data, params)
        price = 0 if free else row.int("price")
        _pay(player, price)
        if free and _int(data.get("buyNum")) != FREE_AT:
            data["freeUsed"] = "1"
        animal = _weighted(box_animals(row), _random(player, now, "box%d" % params["boxType"]))
        index, text = zoo.add_animal(house, animal, params["character"], now)
        count = _int(data.get("buyNum")) + 1
        data["buyNum"] = str(0 if count >= CYCLE else count)
        reply = _reply(player, data)
        reply.update({"itemId": str(animal), "dataid": str(house["dataid"]),
                      "itemindex": str(index), "record": text, "cost": str(price)})
        return reply


class StartOpenBox:
    def check(self, state, params, rules):
        player = state.player
        if _level(player) < TREASURE_LEVEL:
            raise Refuse(CODE_LOCKED, "the treasure boxes open at level %d" % TREASURE_LEVEL)
        row = treasure_row(rules)
        if row is None or not treasure_rewards(row):
            raise Refuse(CODE_NO_GAME, "this game has no treasure boxes")
        data = player["loadgame"].get("circusData") or {}
        if started(data) or entries(data):
            raise Refuse(CODE_GAME_RUNNING, "a treasure game is under way")
        if _points(player) < row.int("price"):
            raise Refuse(CODE_NO_CASH, "not enough cash")
        return None

    def apply(self, state, params, rules, now):
        player = state.player
        data = record(player)
        price = treasure_row(rules).int("price")
        _pay(player, price)
        data["boxDetail"] = "start"
        data["lastOpenType"] = "1"
        return dict(_reply(player, data), cost=str(price))


class OpenOneBox:
    def check(self, state, params, rules):
        player = state.player
        data = player["loadgame"].get("circusData") or {}
        opened = entries(data)
        if not started(data) and not opened:
            raise Refuse(CODE_NO_GAME, "no treasure game")
        if params["reset"]:
            if not has_monkey(data) or picked_box(data):
                raise Refuse(CODE_NO_MONKEY, "no monkey to pay for")
            if params["index"] != len(opened):
                raise Refuse(CODE_WRONG_BOX, "not the monkey's box")
            if _points(player) < len(opened) + 2:
                raise Refuse(CODE_NO_CASH, "not enough cash")
            return None
        if has_monkey(data):
            raise Refuse(CODE_NO_MONKEY, "the monkey stopped the game")
        if len(opened) >= BOXES:
            raise Refuse(CODE_NO_GAME, "every box is open")
        if params["index"] != len(opened) + 1:
            raise Refuse(CODE_WRONG_BOX, "box %d opens next" % (len(opened) + 1))
        return None

    def apply(self, state, params, rules, now):
        player = state.player
        data = record(player)
        opened = entries(data)
        row = treasure_row(rules)
        rng = _random(player, now, "treasure%d" % params["index"])
        price = len(opened) + 2 if params["reset"] else 0
        if params["reset"]:
            _pay(player, price)
            opened[-1] = _weighted(treasure_rewards(row), rng)
        else:
            monkey = len(opened) >= 1 and rng.randrange(100) < row.int("monkey_percent")
            opened.append(MONKEY if monkey else _weighted(treasure_rewards(row), rng))
        data["boxDetail"] = ",".join(opened)
        data["lastOpenType"] = str(params["index"])
        return dict(_reply(player, data), cost=str(price))


class RandomAward:
    def check(self, state, params, rules):
        data = state.player["loadgame"].get("circusData") or {}
        if not has_monkey(data) or picked_box(data):
            raise Refuse(CODE_NO_MONKEY, "no monkey to pick a reward for")
        return None

    def apply(self, state, params, rules, now):
        player = state.player
        data = record(player)
        rewards = len(entries(data)) - 1
        box = _random(player, now, "pick").randrange(rewards) + 1
        data["lastOpenType"] = str(10 + box)
        return _reply(player, data)


def collected(data):
    """The entries the game's collection pays: after the monkey the picked
    one alone."""
    opened = entries(data)
    if has_monkey(data):
        box = picked_box(data)
        return [opened[box - 1]] if 1 <= box < len(opened) else []
    return opened


def _split(entry):
    item, _, count = entry.partition(":")
    return _int(item), _int(count)


class GetBoxAward:
    def check(self, state, params, rules):
        player = state.player
        data = player["loadgame"].get("circusData") or {}
        paid = collected(data)
        if not paid:
            raise Refuse(CODE_NO_REWARD, "nothing to collect")
        animals = sum(1 for e in paid if zoo.animal_row(rules, _split(e)[0]) is not None)
        if animals:
            _, room = _room(player, rules, params["dataid"])
            if room < animals:
                raise Refuse(CODE_HOUSE_FULL, "the animal house has no room")
        return None

    def apply(self, state, params, rules, now):
        player = state.player
        data = record(player)
        paid = collected(data)
        login = player["login"]
        added = []
        for n, entry in enumerate(paid):
            item, count = _split(entry)
            if zoo.animal_row(rules, item) is not None:
                house, _ = _room(player, rules, params["dataid"])
                character = _random(player, now, "character%d" % n).randint(1, 5)
                added.append(zoo.add_animal(house, item, character, now)[1])
            elif item == CASH:
                login["points"] = str(_points(player) + count)
            elif item == COINS:
                login["coin"] = str(_int(login.get("coin")) + count)
            elif item == EXP:
                login["exp"] = str(_int(login.get("exp")) + count)
            elif item > 0 and count > 0:
                add_to_package(player, item, count)
        data["boxDetail"] = ""
        data["lastOpenType"] = "1"
        reply = _reply(player, data)
        reply.update({"rewards": ",".join(paid), "animals": ",".join(added),
                      "exp": login.get("exp", "0")})
        return reply


_ACTIONS = {"buy": Buy(), "startOpenBox": StartOpenBox(), "openOneBox": OpenOneBox(),
            "randomAward": RandomAward(), "getBoxAward": GetBoxAward()}


@command("CircusCmd", params={
    "action": Param(str, choices=tuple(_ACTIONS)),
    "dataid": Param(int, required=False, default=0),
    "character": Param(int, required=False, default=1),
    "boxType": Param(int, required=False, default=0),
    "useGuide": Param(str, required=False, default="", max_length=4),
    "openType": Param(int, required=False, default=1),
    "index": Param(int, required=False, default=0),
    "reset": Param(int, required=False, default=0, choices=(0, 1)),
    "getType": Param(int, required=False, default=1),
    "monkey": Param(int, required=False, default=0, choices=(0, 1)),
    "rewardList": Param(object, required=False, default="")})
class CircusCmd(Command):
    def check(self, state, params, rules):
        return _ACTIONS[params["action"]].check(state, params, rules)

    def apply(self, state, params, rules, now):
        return _ACTIONS[params["action"]].apply(state, params, rules, now)
