"""Neighbours and friend lists: a few neighbour farms made from the seed
description's "neighbours" (each a user id, a name, a level and the objects
of its farm beside the seed farm's plots), the friend list every player sees,
a farm's friend counts, the recommended players and a visit to a farm.

The neighbours are ordinary players of the store, made the first time any of
these commands runs, and friends of every player; other players are friends
once the store keeps their friendship (`FarmStore.befriend`). Friends can take
from their crops as from any farm."""

from . import Command, Param, Refuse, command
from .guard import RECORD as GUARD_RECORD, friend_record as _guard_record
from .session import WORLD_KEYS

CODE_NO_FARM = 9541        # no such farm, or the player's own

# What a friend-list record carries of a player's login values.
RECORD_KEYS = ("gameuid", "uid", "level", "exp", "displayname", "isvip", "viplevel",
               "photourl", "sex", "charmValue", "lastlogintime")
# The extra values of a visited farm the game reads beside the world.
VISIT_KEYS = ("collectionInfo", "user_album", "tradelist", "trainOrderlist", "zooPlayers",
              "friendAntiStealTime")


def neighbours(store, now):
    """The neighbour players, made from the seed description when missing,
    in the description's order."""
    result = []
    for neighbour in store.seed.get("neighbours", []):
        uid = str(neighbour.get("uid", ""))
        if not uid:
            continue
        player = store.player_by_uid(uid)
        if player is None:
            player = store.create_player(uid, now)
            login = player["login"]
            for key in ("displayname", "level", "exp", "coin", "sex", "isvip"):
                if key in neighbour:
                    login[key] = str(neighbour[key])
            buildings = player["loadgame"].setdefault("buildings", [])
            next_id = 1 + max([int(b.get("dataid", 0)) for b in buildings] + [0])
            for itemid, x, y in _objects(neighbour):
                buildings.append({
                    "dataid": str(next_id), "itemid": str(itemid),
                    "gameuid": str(player["gameuid"]), "iso_x": str(x), "iso_y": str(y),
                    "state": "0", "direction": "0", "movingstate": "1",
                    "place_time": str(now), "plant_id": "0", "plant_time": "0",
                    "harvest_time": "0", "harvest_cnt": "0", "level": "1", "lv": "1",
                    "reserve1": "", "reserve2": ""})
                next_id += 1
            store.save_player(player)
        result.append(player)
    return result


def friends_of(store, gameuid, now):
    """A player's friends: the neighbours, then the players the store keeps
    as their friends (in the order they became friends), never the player."""
    gameuid = int(gameuid)
    result, seen = [], {gameuid}
    for player in neighbours(store, now):
        if int(player["gameuid"]) not in seen:
            seen.add(int(player["gameuid"]))
            result.append(player)
    for friend in store.friend_gameuids(gameuid):
        if friend not in seen:
            player = store.player_by_gameuid(friend)
            if player is not None:
                seen.add(friend)
                result.append(player)
    return result


def are_friends(store, a, b, now):
    """Whether two different players are friends (a neighbour is everyone's)."""
    a, b = int(a), int(b)
    if a == b:
        return False
    if b in store.friend_gameuids(a):
        return True
    return any(int(p["gameuid"]) in (a, b) for p in neighbours(store, now))


def _objects(neighbour):
    """The (item id, x, y) of a neighbour's objects: the listed ones, then
    the rows of "rows" ({"itemid", "x", "y", "count", "step"}: a line of
    copies along x)."""
    for entry in neighbour.get("objects", []):
        yield int(entry[0]), int(entry[1]), int(entry[2])
    for line in neighbour.get("rows", []):
        step = int(line.get("step", 1))
        for i in range(int(line.get("count", 0))):
            yield int(line["itemid"]), int(line["x"]) + i * step, int(line["y"])


def record(player):
    login = player["login"]
    rec = {key: str(login.get(key, "")) for key in RECORD_KEYS if key in login}
    rec["gameuid"] = str(player["gameuid"])
    rec["uid"] = str(player["uid"])
    return rec


@command("GetFriendList")
class GetFriendList(Command):
    """The neighbours and the player's own friends are their game friends."""

    def apply(self, state, params, rules, now):
        friends = {}
        for player in friends_of(state.store, state.player["gameuid"], now):
            friends[str(player["gameuid"])] = record(player)
        loadgame = state.player["loadgame"]
        waiting = {}
        for key, time_key in (("followers", "followTime"), ("friendApply", "friendAddTime")):
            waiting[key] = {}
            entries = loadgame.get(key)
            for gameuid, since in (entries.items() if isinstance(entries, dict) else []):
                player = state.store.player_by_gameuid(int(gameuid))
                if player is not None:
                    waiting[key][str(gameuid)] = dict(record(player), **{time_key: str(since)})
        return {"lifefriendlist": {}, "gamefriendlist": friends, "gcfriendlist": {},
                "fbfriendlist": {}, "followerlist": waiting["followers"],
                "friendApplylist": waiting["friendApply"],
                "followerCount": str(len(waiting["followers"])), "rewardCount": "0"}


@command("GetFriendCount", params={"fgameuid": Param(int, min=1)})
class GetFriendCount(Command):
    def check(self, state, params, rules):
        if state.store.player_by_gameuid(params["fgameuid"]) is None:
            raise Refuse(CODE_NO_FARM, "no such farm")

    def apply(self, state, params, rules, now):
        mates = friends_of(state.store, params["fgameuid"], now)
        return {"gameuid": str(params["fgameuid"]), "friendCount": str(len(mates)),
                "followerCount": "0"}


@command("relation/AddFriendActivity", params={
    "action": Param(str, choices=("getUserActivityData",))})
class AddFriendActivity(Command):
    """The recommended players: the neighbours, keyed by game user id."""

    def apply(self, state, params, rules, now):
        return {str(p["gameuid"]): record(p) for p in neighbours(state.store, now)
                if p["gameuid"] != state.player["gameuid"]}


@command("GetFriendInfo", params={"fgameuid": Param(int, min=1),
                                  "fuid": Param(str, required=False, default="",
                                                max_length=128)})
class GetFriendInfo(Command):
    """Another player's farm: the login values, the world and the extras the
    visit shows. The farm is found by its game user id; the player's own farm
    is not a visit."""

    def _friend(self, state, params, now=None):
        if now is not None:
            neighbours(state.store, now)
        if params["fgameuid"] == state.player["gameuid"]:
            raise Refuse(CODE_NO_FARM, "the player's own farm")
        friend = state.store.player_by_gameuid(params["fgameuid"])
        if friend is None:
            raise Refuse(CODE_NO_FARM, "no such farm")
        return friend

    def check(self, state, params, rules):
        # Neighbours are made on first use, which is a change: the check
        # only refuses the player's own farm and unknown ids that are not
        # neighbours to be.
        if params["fgameuid"] == state.player["gameuid"]:
            raise Refuse(CODE_NO_FARM, "the player's own farm")

    def apply(self, state, params, rules, now):
        friend = self._friend(state, params, now)
        data = dict(record(friend))
        data.update({k: v for k, v in friend["login"].items() if k not in ("authcode",)})
        data["gameuid"] = str(friend["gameuid"])
        loadgame = friend["loadgame"]
        for key in WORLD_KEYS + VISIT_KEYS:
            if key in loadgame:
                data[key] = loadgame[key]
        data[GUARD_RECORD] = _guard_record(loadgame)
        from .market import visit_stalls  # the market needs this module's friendships
        data["tradelist"] = visit_stalls(loadgame, friend["gameuid"])
        data["isVip"] = str(friend["login"].get("isvip", "0"))
        return data
