"""The friend mailbox's answers: thief messages, the charm of pet visits,
friend applications and followers.

A player's friend applications are the load-game value "friendApply" and
their followers "followers", each {friend game id: time}; the friend list
("GetFriendList") shows them as "friendApplylist" and "followerlist".
"relation/AddGameFriendNew" of type "life" applies to be the other player's
friend (or makes the friendship at once when that player applied first);
of type "game" it grants an application, or follows a player who made
none. Its answer's "retCode": 1 following or applied, 2 friends now,
3 refused, 4 the friend list is full, 5 friends already.

The charm of pet visits is counted from the animal house's visit messages
("reserve1": entries "time:friend:..." joined by ","): the friend's
entries give one charm each and are cleared when it is taken."""

from .charm import add_charm
from . import Command, Param, Refuse, command
from ..farm import to_int as _int
from .friends import FRIEND_LIMIT, are_friends, friend_info, own_friend_count
from .zoo import house_by_dataid, zoo_action

CODE_NO_MESSAGE = 9221       # no thief message of that friend
CODE_NO_VISIT = 9222         # no pet visit of that friend in the house
CODE_WRONG_CHARM = 9223      # the charm asked is not what the visits give
CODE_NO_APPLICATION = 9224   # no friend application of that player
CODE_NO_FOLLOWER = 9225      # none of those players follows the player


def _dict(loadgame, key):
    value = loadgame.get(key)
    if not isinstance(value, dict):
        value = {}
        loadgame[key] = value
    return value


def applications(player):
    return _dict(player["loadgame"], "friendApply")


def followers(player):
    return _dict(player["loadgame"], "followers")


@command("user/RemoveThiefMsg", params={"fgameuid": Param(int, min=1)})
class RemoveThiefMsg(Command):
    def _key(self, player, fgameuid):
        messages = player["loadgame"].get("thiefMessage")
        for key, message in (messages.items() if isinstance(messages, dict) else []):
            if isinstance(message, dict) and _int(message.get("gameuid")) == fgameuid:
                return key
        return None

    def check(self, state, params, rules):
        if self._key(state.player, params["fgameuid"]) is None:
            raise Refuse(CODE_NO_MESSAGE, "no thief message of that friend")

    def apply(self, state, params, rules, now):
        del state.player["loadgame"]["thiefMessage"][self._key(state.player, params["fgameuid"])]
        return {"fgameuid": str(params["fgameuid"])}


def _visits(house, fgameuid):
    """The house's visit entries, split into the friend's and the others."""
    entries = [e for e in str(house.get("reserve1") or "").split(",") if e]
    theirs = [e for e in entries if len(e.split(":")) > 1 and _int(e.split(":")[1]) == fgameuid]
    return theirs, [e for e in entries if e not in theirs]


@zoo_action("getCharm", {"charm": Param(int, min=1), "dataid": Param(int),
                         "fgameuid": Param(int, min=1)})
class GetCharm:
    def check(self, state, params, rules):
        house, _ = house_by_dataid(state.player, params["dataid"], rules)
        theirs, _ = _visits(house, params["fgameuid"])
        if not theirs:
            raise Refuse(CODE_NO_VISIT, "no pet visit of that friend")
        if params["charm"] != len(theirs):
            raise Refuse(CODE_WRONG_CHARM, "the visits give %d charm" % len(theirs))

    def apply(self, state, params, rules, now):
        house, _ = house_by_dataid(state.player, params["dataid"], rules)
        theirs, others = _visits(house, params["fgameuid"])
        house["reserve1"] = ",".join(others)
        return {"dataid": str(params["dataid"]), "charm": str(len(theirs)),
                "charmValue": add_charm(state, len(theirs), now)}


@command("relation/RefuseLifeFriend", params={"fgameuid": Param(int, min=1)})
class RefuseLifeFriend(Command):
    def check(self, state, params, rules):
        if str(params["fgameuid"]) not in applications(state.player):
            raise Refuse(CODE_NO_APPLICATION, "no application of that player")

    def apply(self, state, params, rules, now):
        del applications(state.player)[str(params["fgameuid"])]
        return {"fgameuid": str(params["fgameuid"])}


@command("relation/RemoveFollowerList", params={"fgameuids": Param(list)})
class RemoveFollowerList(Command):
    def _ids(self, state, params):
        ids = [str(_int(g, -1)) for g in params["fgameuids"]]
        return [g for g in ids if g in followers(state.player)]

    def check(self, state, params, rules):
        if not self._ids(state, params):
            raise Refuse(CODE_NO_FOLLOWER, "none of them follows the player")

    def apply(self, state, params, rules, now):
        removed = self._ids(state, params)
        for gameuid in removed:
            del followers(state.player)[gameuid]
        return {"fgameuids": removed}


def _reply(code, other=None):
    data = {"retCode": code}
    if other is not None:
        data["friendinfo"] = friend_info(other)
    return data


@command("relation/AddGameFriendNew", params={"type": Param(str, choices=("game", "life")),
                                              "fgameuid": Param(int, min=1)})
class AddGameFriendNew(Command):
    """Answers retCode 3 for an unknown id or the player's own (the game shows
    "addFriendfail"); nothing changes then."""

    def apply(self, state, params, rules, now):
        player, store = state.player, state.store
        other = store.player_by_gameuid(params["fgameuid"])
        if other is None or params["fgameuid"] == player["gameuid"]:
            return _reply(3)
        me, them = str(player["gameuid"]), str(other["gameuid"])
        if are_friends(store, player["gameuid"], other["gameuid"], now):
            applications(player).pop(them, None)
            return _reply(5, other)
        applied = them in applications(player)
        if applied:
            if own_friend_count(store, player["gameuid"]) >= FRIEND_LIMIT:
                return _reply(4)
            store.befriend(player["gameuid"], other["gameuid"], now)
            del applications(player)[them]
            applications(other).pop(me, None)
            followers(player).pop(them, None)
            followers(other).pop(me, None)
            # The applicant earns the add-friend points of an accepted application.
            from .envelopes import add_friend_points
            add_friend_points(other)
            store.save_player(other)
            return _reply(2, other)
        if own_friend_count(store, player["gameuid"]) >= FRIEND_LIMIT:
            return _reply(4)
        if params["type"] == "life":
            applications(other)[me] = str(now)
        else:
            followers(other)[me] = str(now)
        store.save_player(other)
        return _reply(1, other)
