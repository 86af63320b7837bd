"""The gift package offer ("other/ActivityBase" "PayPackageActivity", hud.py
hands it here): while it runs the player collects its rewards, zoo animals
of kind 10051, one at a time into the animal house.

The offer is the login's "PayPackageActivityData" {"starttime", "endtime",
"can"} (seconds of server time; "can" the rewards left). A developer or a
test starts one with POST /control/paypackage (`start`). "getAwardPig"
{"ChannelId", "dataid"} takes one reward: the house must be the player's and
have room before anything is taken; the server draws the animal's character
itself and answers the new animal's record with the rewards left. Like
every reward, the animal may go up to `zoo.REWARD_ROOM` beyond the
house's capacity."""

import random

from . import Refuse
from . import zoo
from ..farm import to_int as _int

CODE_NO_OFFER = 9292         # no offer, or no reward left
CODE_NO_ANIMAL_ROW = 9293    # the configuration has no such animal for the house

KEY = "PayPackageActivity"
DATA = "PayPackageActivityData"
ANIMAL = 10051
def offer(player):
    data = player["login"].get(DATA)
    return data if isinstance(data, dict) else None


def start(player, can, seconds, now):
    """Starts (or restarts) the offer: `can` rewards, `seconds` long."""
    player["login"][DATA] = {"starttime": str(now), "endtime": str(now + seconds),
                             "can": str(can)}
    return player["login"][DATA]


def _dataid(params):
    activity = params.get("activityParams")
    return _int(activity.get("dataid"), -1) if isinstance(activity, dict) else -1


def check_award(state, params, rules):
    player = state.player
    data = offer(player)
    if data is None or _int(data.get("can")) <= 0:
        raise Refuse(CODE_NO_OFFER, "no reward of the gift package is left")
    house, house_row = zoo.house_by_dataid(player, _dataid(params), rules)
    row = zoo.animal_row(rules, ANIMAL)
    if row is None or ANIMAL not in zoo._accepted(house_row):
        raise Refuse(CODE_NO_ANIMAL_ROW, "the house does not take the package's animal")
    if zoo.room_left(house, reward=True) <= 0:
        raise Refuse(zoo.CODE_FULL, "the house is full")


def apply_award(state, params, rules, now):
    player = state.player
    house, _ = zoo.house_by_dataid(player, _dataid(params), rules)
    data = offer(player)
    character = random.randint(1, 5)
    index, text = zoo.add_animal(house, ANIMAL, character, now)
    data["can"] = str(_int(data.get("can")) - 1)
    return {"can": data["can"], "dataid": str(_dataid(params)), "itemid": str(ANIMAL),
            "itemindex": str(index), "character": str(character), "record": text}
