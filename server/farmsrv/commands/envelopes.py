"""The reward envelopes: the god reward, the add-friend points and the gears
that arrived while the player was away.

- The god reward is a message with one item reward that the server puts into
  a player's login value "godReward" ({"title", "message", "reward" "id:count",
  "reward_key", "fb_feed"?}). "reward/GetRewardCmd" {"reward_key"} pays the
  item the server stored (never one the client names) and clears the reward;
  a second claim finds nothing waiting.
- Add-friend points: every friend application the other player accepts gives
  the applicant `ACCEPT_POINTS` cash, kept in the load-game value
  "friendAcceptReward" and reported by the friend list as "rewardCount".
  "relation/GetAcceptLifeFriendsReward" pays them into the player's cash once.
- Gears: gears given to a player by the server go into the package at once
  and are counted in the load-game value "gearCnt"; the login reports the
  count once (the envelope only shows the gears arriving) and resets it.
"""

from . import Command, Param, Refuse, command
from .chest import credit
from ..farm import add_to_package, to_int as _int

CODE_NO_GOD_REWARD = 9415     # no god reward waits, or it has another key
CODE_BAD_GOD_REWARD = 9416    # the waiting god reward names no item the game knows
CODE_NO_FRIEND_POINTS = 9417  # no add-friend points wait

GOD_REWARD = "godReward"
FRIEND_POINTS = "friendAcceptReward"
GEAR_COUNT = "gearCnt"
GEAR = 100041
ACCEPT_POINTS = 1


def _reward_entry(text, rules):
    """(item id, count) of a reward text "id:count" naming an item or
    building the configuration knows, with a count of at least 1; else None."""
    parts = str(text or "").split(":")
    if len(parts) != 2 or not parts[0].isdigit() or not parts[1].isdigit():
        return None
    item, count = int(parts[0]), int(parts[1])
    if count < 1:
        return None
    if rules.row(item, "Item") is None and rules.row(item, "Building") is None:
        return None
    return item, count


def _pay(player, rules, item, count):
    """Cash, coins, experience or package goods; a building goes into the
    decoration storage."""
    if rules.row(item, "Item") is None:
        stored = player["loadgame"].setdefault("storedDecorations", [])
        stored.append({"id": str(item), "count": str(count)})
        return
    credit(player, item, count)


def _figures(player):
    login = player["login"]
    return {"points": str(_int(login.get("points"))), "coin": str(_int(login.get("coin"))),
            "exp": str(_int(login.get("exp")))}


def set_god_reward(player, rules, title, message, reward, key, now, fb_feed=None):
    """Puts a god reward into a player's login data (the server's side of
    handing one out); refuses a reward the configuration does not know."""
    if _reward_entry(reward, rules) is None or not key:
        raise ValueError("a god reward is a known item id and a count, with a key")
    value = {"title": str(title), "message": str(message), "reward": str(reward),
             "reward_key": str(key), "create_time": str(now)}
    if isinstance(fb_feed, dict):
        value["fb_feed"] = {k: str(v) for k, v in fb_feed.items()
                            if k in ("title", "description", "imgurl")}
    player["login"][GOD_REWARD] = value


def add_friend_points(player, points=ACCEPT_POINTS):
    loadgame = player["loadgame"]
    loadgame[FRIEND_POINTS] = str(_int(loadgame.get(FRIEND_POINTS)) + points)


def friend_points(player):
    return max(0, _int(player["loadgame"].get(FRIEND_POINTS)))


def queue_params(player, openparams):
    """The login's "openparams" with "GetAddFriendPoint:1" while add-friend
    points wait (the greeting's envelope step looks for it)."""
    entries = [e for e in str(openparams or "").split(",")
               if e and e.split(":")[0] != "GetAddFriendPoint"]
    if friend_points(player) >= 1:
        entries.append("GetAddFriendPoint:1")
    return ",".join(entries)


def give_gears(player, count):
    """Gears the server gives: into the package now, counted for the envelope."""
    add_to_package(player, GEAR, count)
    loadgame = player["loadgame"]
    loadgame[GEAR_COUNT] = str(_int(loadgame.get(GEAR_COUNT)) + count)


def report_gears_once(player, answer):
    """The load-game answer carries the gears that arrived; the stored count
    is reset so that the next login does not show them again."""
    answer[GEAR_COUNT] = str(max(0, _int(player["loadgame"].get(GEAR_COUNT))))
    player["loadgame"][GEAR_COUNT] = "0"


@command("reward/GetRewardCmd", params={"reward_key": Param(str, max_length=64)})
class GetRewardCmd(Command):
    def check(self, state, params, rules):
        waiting = state.player["login"].get(GOD_REWARD)
        if not isinstance(waiting, dict) or not params["reward_key"] or \
                str(waiting.get("reward_key")) != params["reward_key"]:
            raise Refuse(CODE_NO_GOD_REWARD, "no such god reward waits")
        if _reward_entry(waiting.get("reward"), rules) is None:
            raise Refuse(CODE_BAD_GOD_REWARD, "the god reward names no known item")

    def apply(self, state, params, rules, now):
        player = state.player
        item, count = _reward_entry(player["login"][GOD_REWARD]["reward"], rules)
        _pay(player, rules, item, count)
        del player["login"][GOD_REWARD]
        answer = {"reward": "%d:%d" % (item, count)}
        answer.update(_figures(player))
        return answer


@command("relation/GetAcceptLifeFriendsReward")
class GetAcceptLifeFriendsReward(Command):
    def check(self, state, params, rules):
        if friend_points(state.player) < 1:
            raise Refuse(CODE_NO_FRIEND_POINTS, "no add-friend points wait")

    def apply(self, state, params, rules, now):
        player = state.player
        points = friend_points(player)
        login = player["login"]
        login["points"] = str(_int(login.get("points")) + points)
        player["loadgame"][FRIEND_POINTS] = "0"
        return {"rewardCount": "0", "paid": str(points), "points": login["points"]}


def handle_control(server, command):
    """POST {"gameuid", "godReward"?: {"title", "message", "reward", "reward_key",
    "fb_feed"?}, "friendPoints"?: n, "gears"?: n}: hands a player a god reward,
    add-friend points or gears. GET names the fields."""
    if command is None:
        return {"takes": ["gameuid", "godReward", "friendPoints", "gears"]}
    store = server.store
    with store.transaction():
        player = store.player_by_gameuid(command.get("gameuid"))
        if player is None:
            raise ValueError("no such player")
        god = command.get("godReward")
        if god is not None:
            if not isinstance(god, dict):
                raise ValueError("godReward is an object")
            set_god_reward(player, server.rules, god.get("title", ""), god.get("message", ""),
                           god.get("reward", ""), god.get("reward_key", ""),
                           server.clock.now(), god.get("fb_feed"))
        for key, give in (("friendPoints", add_friend_points), ("gears", give_gears)):
            value = command.get(key)
            if value is None:
                continue
            if not isinstance(value, int) or isinstance(value, bool) or not 1 <= value <= 9999:
                raise ValueError("%s is a whole number from 1 to 9999" % key)
            give(player, value)
        store.save_player(player)
        return {"godReward": player["login"].get(GOD_REWARD),
                "friendPoints": str(friend_points(player)),
                "gearCnt": str(_int(player["loadgame"].get(GEAR_COUNT)))}
