"""Treasure chests: the load-game record "boxData" holds the player's chest
on the own farm ("item", "free") and the one the player finds on the friends'
farms ("fitem", "ffree"). A chest is "id:count,id:count,id:count,k": three
possible rewards and the index k (0 to 2) of the one it holds; "0" is no
chest. "free" 0 means that opening it costs 3 cash.

"reward/RewardBoxCmd" opens a chest ("open") or throws it away ("clear");
with "fgameuid" it is the chest on that friend's farm. The server keeps the
chest's content: the reward paid is the stored one whatever "rewardItem" and
"rewardIndex" the client names, and a paid chest costs its cash whatever
"useCash" says (a paid chest opened without it is refused). The reply
carries what was paid and charged, for the client to take over its own.

New chests are drawn from the configuration's "ChestReward" rows when the
own farm loads: a slot emptied on an earlier game day gets a new chest,
from a generator seeded by the farm, the slot and the day."""

import random

from . import Command, Param, Refuse, command
from ..farm import add_to_package, to_int as _int
from ..rules import pairs

CODE_NO_CHEST = 9781       # no chest in that slot
CODE_NO_CASH = 9782        # a paid chest and too little cash
CODE_MUST_PAY = 9783       # a paid chest opened as a free one
CODE_NO_FARM = 9784        # "fgameuid" names no other farm

CHEST_PRICE = 3
DAY = 86400
CASH, COINS, EXP = 100020, 100021, 100022
# Chest goods: shown among the rewards, never credited.
CHEST_GOODS = 100023
# The slot's record keys: (chest, free flag, farm kind of the ChestReward row).
SLOTS = {"own": ("item", "free"), "friend": ("fitem", "ffree")}
# The load-game record of the game day each slot was last emptied on.
EMPTIED_KEY = "chestEmptied"


def box(player):
    """The farm's chest record (made when missing)."""
    loadgame = player["loadgame"]
    record = loadgame.get("boxData")
    if not isinstance(record, dict):
        record = {"item": "0", "free": "1", "fitem": "0", "ffree": "1"}
        loadgame["boxData"] = record
    return record


def parse(text):
    """(candidates [(id, count)] x 3, k) of a chest text, or None."""
    parts = str(text or "").split(",")
    if len(parts) != 4 or not parts[3].strip().isdigit():
        return None
    candidates = pairs(",".join(parts[:3]))
    k = int(parts[3])
    if len(candidates) != 3 or not 0 <= k <= 2:
        return None
    if any(item_id <= 0 or count <= 0 for item_id, count in candidates):
        return None
    return candidates, k


def chest_row(rules, farm):
    for row in rules.rows("ChestReward"):
        if row.get("farm") == farm:
            return row
    return None


def draw_chest(rules, farm, seed):
    """(chest text, free flag) of a new chest of that farm kind, or None when
    the configuration has no usable row."""
    row = chest_row(rules, farm)
    pool = [p for p in pairs(row.get("rewards")) if p[0] > 0 and p[1] > 0] if row else []
    if len(pool) < 3:
        return None
    draw = random.Random(seed)
    candidates = draw.sample(pool, 3)
    k = draw.randrange(3)
    paid = draw.randrange(100) < row.int("paid_percent", 0)
    text = ",".join("%d:%d" % c for c in candidates) + ",%d" % k
    return text, "0" if paid else "1"


def refill_on_load(player, rules, now):
    """Puts a new chest into each slot emptied on an earlier game day. A slot
    seen empty for the first time counts as emptied today."""
    record = box(player)
    day = int(now) // DAY
    emptied = player["loadgame"].setdefault(EMPTIED_KEY, {})
    for farm, (item_key, free_key) in SLOTS.items():
        if parse(record.get(item_key)) is not None:
            continue
        if item_key not in emptied:
            emptied[item_key] = str(day)
            continue
        if _int(emptied[item_key], day) >= day:
            continue
        drawn = draw_chest(rules, farm, "%s:%s:%d" % (player.get("gameuid"), item_key, day))
        if drawn is not None:
            record[item_key], record[free_key] = drawn
            del emptied[item_key]


def _empty(player, item_key, now):
    box(player)[item_key] = "0"
    player["loadgame"].setdefault(EMPTIED_KEY, {})[item_key] = str(int(now) // DAY)


def _slot(state, params):
    """(chest key, free key) the command works on; refuses a friend's id
    that names no other farm."""
    fgameuid = params["fgameuid"]
    if fgameuid == 0:
        return SLOTS["own"]
    if fgameuid == state.player["gameuid"] or state.store.player_by_gameuid(fgameuid) is None:
        raise Refuse(CODE_NO_FARM, "no friend's farm %d" % fgameuid)
    return SLOTS["friend"]


def _chest(state, params):
    item_key, free_key = _slot(state, params)
    record = box(state.player)
    chest = parse(record.get(item_key))
    if chest is None:
        raise Refuse(CODE_NO_CHEST, "no chest in %s" % item_key)
    paid = str(record.get(free_key, "1")).strip() == "0"
    return item_key, chest, paid


def credit(player, item_id, count):
    """Pays one reward: cash, coins, experience or package goods."""
    login = player["login"]
    if item_id == CASH:
        login["points"] = str(_int(login.get("points")) + count)
    elif item_id == COINS:
        login["coin"] = str(_int(login.get("coin")) + count)
    elif item_id == EXP:
        login["exp"] = str(_int(login.get("exp")) + count)
    elif item_id != CHEST_GOODS:
        add_to_package(player, item_id, count)


@command("reward/RewardBoxCmd", params={
    "action": Param(str, choices=("open", "clear")),
    "rewardItem": Param(str, required=False, default="", max_length=64),
    "fgameuid": Param(int, required=False, default=0, min=0),
    "rewardIndex": Param(str, required=False, default="", max_length=16),
    "useCash": Param(int, required=False, default=0, choices=(0, 1))})
class RewardBoxCmd(Command):
    def check(self, state, params, rules):
        _, _, paid = _chest(state, params)
        if params["action"] != "open" or not paid:
            return
        if params["useCash"] != 1:
            raise Refuse(CODE_MUST_PAY, "the chest costs cash")
        if _int(state.player["login"].get("points")) < CHEST_PRICE:
            raise Refuse(CODE_NO_CASH, "not enough cash")

    def apply(self, state, params, rules, now):
        item_key, (candidates, k), paid = _chest(state, params)
        player = state.player
        _empty(player, item_key, now)
        if params["action"] == "clear":
            return {}
        login = player["login"]
        cost = CHEST_PRICE if paid else 0
        login["points"] = str(_int(login.get("points")) - cost)
        item_id, count = candidates[k]
        credit(player, item_id, count)
        return {"rewardIndex": str(k), "rewardItem": "%d:%d" % (item_id, count),
                "cost": str(cost), "points": login.get("points", "0"),
                "coin": login.get("coin", "0"), "exp": login.get("exp", "0")}
