"""Pests: a harvest may come with a random reward, which the client shows as
a pest on the harvested object; hitting the pest away claims the reward
("reward/GetRandomReward"). The server decides the reward at the harvest
and keeps it pending in the farm until it is claimed, so a reward is paid
once and only when it was given.

Whether a harvest brings a pest is drawn from a generator seeded by the
farm, the object and its harvest count: the same harvest always gives the
same answer (tests rely on it)."""

import random

from . import Command, Param, Refuse, command
from ..farm import add_to_package as _add_to_package, to_int as _int

CODE_NO_REWARD = 9481   # no such reward pending

# Pests come only to farms above this level.
PEST_LEVEL = 5
# One harvest in four brings a pest.
CHANCE = 0.25
# What a pest may bring: (item id, count); tickets go to the package.
REWARDS = ((100026, 1), (100027, 1))
# Rewards a farm keeps pending at most (older ones lapse).
MAX_PENDING = 6


def _pending(player):
    # Kept with the farm's stored data (the client ignores the key).
    loadgame = player["loadgame"]
    pending = loadgame.setdefault("randRewards", [])
    if not isinstance(pending, list):
        pending = []
        loadgame["randRewards"] = pending
    return pending


def random_reward(player, dataid, harvests):
    """The random reward of one harvest ({"item_id", "num"}) or None; a reward
    given is kept pending until claimed."""
    if _int(player["login"].get("level"), 1) <= PEST_LEVEL:
        return None
    draw = random.Random("%s:%s:%s" % (player.get("gameuid"), dataid, harvests))
    if draw.random() >= CHANCE:
        return None
    item_id, num = REWARDS[draw.randrange(len(REWARDS))]
    pending = _pending(player)
    pending.append({"item_id": str(item_id), "num": str(num)})
    del pending[:-MAX_PENDING]
    return {"item_id": str(item_id), "num": str(num)}


@command("reward/GetRandomReward", params={
    "itemid": Param(int, min=1),
    "guideKey": Param(str, required=False, default="", max_length=64)})
class GetRandomReward(Command):
    def _find(self, state, params):
        pending = state.player["loadgame"].get("randRewards")
        for index, reward in enumerate(pending if isinstance(pending, list) else []):
            if _int(reward.get("item_id")) == params["itemid"]:
                return index
        return None

    def check(self, state, params, rules):
        if self._find(state, params) is None:
            raise Refuse(CODE_NO_REWARD, "no such reward pending")

    def apply(self, state, params, rules, now):
        pending = _pending(state.player)
        reward = pending.pop(self._find(state, params))
        count = _add_to_package(state.player, reward["item_id"], _int(reward["num"]))
        return {"itemid": reward["item_id"], "num": reward["num"], "count": str(count)}
