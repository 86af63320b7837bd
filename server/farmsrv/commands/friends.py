"""Neighbours and friend lists: a few neighbour farms made from the seed
description's "neighbours" (each a user id, a name, a level and the objects
of its farm beside the seed farm's plots), the friend list every player sees,
a farm's friend counts, the recommended players and a visit to a farm.

The neighbours are ordinary players of the store, made the first time any of
these commands runs, and friends of every player; other players are friends
once the store keeps their friendship (`FarmStore.befriend`). Friends can take
from their crops as from any farm."""

from .. import social
from . import Command, Param, Refuse, command
from .guard import RECORD as GUARD_RECORD, friend_record as _guard_record
from .session import WORLD_KEYS

CODE_NO_FARM = 9541        # no such farm, or the player's own
CODE_BAD_IDS = 9542        # an add-all list that is not game user ids
CODE_TOO_MANY = 9543       # an add-all list longer than the friend list's room
CODE_NOT_SIGNED_IN = 9544  # binding without being logged in to the social network
CODE_NOT_YOUR_ACCOUNT = 9545  # binding an account the player is not logged in with

# Game friends plus life friends a player may have (the neighbours are not
# counted: they are everyone's).
FRIEND_LIMIT = 50
# Recommended players answered at most.
RECOMMEND_COUNT = 20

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
            # A seed may give its neighbours a farm of their own
            # ("neighbourLoadgame"), smaller than the players' one.
            player = store.create_player(uid, now, store.seed.get("neighbourLoadgame"))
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


def _friend_points(player):
    from .envelopes import friend_points
    return friend_points(player)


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
        # A player bound to the social network sees its friends there who
        # play (with their account ids) on the social tab.
        social_friends = {}
        if state.player["login"].get("facebookId"):
            for snsid, _, friend in social.playing_friends(state.store, state.player["gameuid"]):
                player = state.store.player_by_gameuid(friend)
                if player is not None:
                    entry = record(player)
                    entry["facebookId"] = snsid
                    social_friends[str(friend)] = entry
        return {"lifefriendlist": {}, "gamefriendlist": friends, "gcfriendlist": {},
                "fbfriendlist": social_friends, "followerlist": waiting["followers"],
                "friendApplylist": waiting["friendApply"],
                "followerCount": str(len(waiting["followers"])),
                "rewardCount": str(_friend_points(state.player))}


@command("GetFriendCount", params={"fgameuid": Param(int, min=1)})
class GetFriendCount(Command):
    def check(self, state, params, rules):
        if state.store.player_by_gameuid(params["fgameuid"]) is None:
            raise Refuse(CODE_NO_FARM, "no such farm")

    def apply(self, state, params, rules, now):
        mates = friends_of(state.store, params["fgameuid"], now)
        target = state.store.player_by_gameuid(params["fgameuid"])
        following = target["loadgame"].get("followers", {})
        count = str(len(following)) if isinstance(following, dict) else "0"
        # The profile's header adds the game, game-centre, social and
        # life friends; this server's friends are all game friends.
        return {"gameuid": str(params["fgameuid"]), "friendCount": str(len(mates)),
                "followerCount": count, "gamefriendcount": str(len(mates)),
                "gcfriendcount": "0", "fbfriendcount": "0", "lifefriendcount": "0",
                "followercount": count}


def own_friend_count(store, gameuid):
    return len(store.friend_gameuids(gameuid))


def friend_info(player):
    """The record of a new friend the add-friend answer carries."""
    login = player["login"]
    return {"gameuid": str(player["gameuid"]), "level": str(login.get("level", "1")),
            "displayname": str(login.get("displayname", "")),
            "isvip": str(login.get("isvip", "0")),
            "facebookId": str(login.get("facebookId", "")),
            "user_album": player["loadgame"].get("user_album", {})}


def recommended(store, gameuid, now):
    """Players who are not friends yet (nor neighbours), the last to log in
    first, at most RECOMMEND_COUNT."""
    skip = {int(gameuid)} | set(store.friend_gameuids(gameuid))
    skip |= {int(p["gameuid"]) for p in neighbours(store, now)}
    rows = store.db.execute("SELECT gameuid FROM players ORDER BY gameuid DESC").fetchall()
    players = [store.player_by_gameuid(r[0]) for r in rows if r[0] not in skip]
    players.sort(key=lambda p: -int(p["login"].get("lastlogintime", 0) or 0))
    return players[:RECOMMEND_COUNT]


@command("relation/AddFriendActivity", params={
    "action": Param(str, choices=("getUserActivityData", "addAll")),
    "fgameuids": Param(list, required=False, default=[])})
class AddFriendActivity(Command):
    """"getUserActivityData": the recommended players, keyed by game user id.
    "addAll": befriends the listed players (decimal texts) that exist, are
    not the player and not friends yet, as far as the friend list has room;
    answers the ones made friends."""

    def check(self, state, params, rules):
        if params["action"] != "addAll":
            return None
        ids = params["fgameuids"]
        if not ids or not all(isinstance(i, str) and i.isdigit() and len(i) <= 18 for i in ids):
            raise Refuse(CODE_BAD_IDS, "fgameuids is a list of game user ids")
        room = FRIEND_LIMIT - own_friend_count(state.store, state.player["gameuid"])
        if len(set(ids)) > max(room, 0):
            raise Refuse(CODE_TOO_MANY, "the friend list has room for %d more" % max(room, 0))
        return None

    def apply(self, state, params, rules, now):
        store, me = state.store, state.player["gameuid"]
        if params["action"] != "addAll":
            return {str(p["gameuid"]): record(p) for p in recommended(store, me, now)}
        added = []
        for text in dict.fromkeys(params["fgameuids"]):
            other = store.player_by_gameuid(int(text))
            if other is None or int(text) == int(me) or are_friends(store, me, int(text), now):
                continue
            store.befriend(me, int(text), now)
            added.append(text)
        return {"added": added}


@command("user/BindFacebookID", params={"fbUid": Param(str, max_length=32)})
class BindFacebookID(Command):
    """Binds the social-network account the player is logged in with to the
    game account. The id alone proves nothing: only the account the social
    service has the player logged in with now is bound (9544 when not logged
    in, 9545 for another id). Answers code 1 (bound now) or 2 (bound
    before), with the game user id."""

    def check(self, state, params, rules):
        store, me = state.store, state.player["gameuid"]
        if not social.is_logged_in(store, me):
            raise Refuse(CODE_NOT_SIGNED_IN, "not logged in to the social network")
        if not social.bound_account_check(store, me, params["fbUid"]):
            raise Refuse(CODE_NOT_YOUR_ACCOUNT, "not the account the player is logged in with")

    def apply(self, state, params, rules, now):
        login = state.player["login"]
        code = 2 if login.get("facebookId") == params["fbUid"] else 1
        login["facebookId"] = params["fbUid"]
        return {"code": code, "gameuid": str(state.player["gameuid"])}


@command("relation/AddFacebookCenterFriend", params={
    "self": Param(dict, required=False, default={}),
    "f_list": Param(list, required=False, default=[])})
class AddFacebookCenterFriend(Command):
    """The playing friends a social login found: the server keeps them from
    the social service itself (the list sent is not trusted); answers the
    game user ids of the listed ones that are the account's friends."""

    def apply(self, state, params, rules, now):
        store, me = state.store, state.player["gameuid"]
        if not social.is_logged_in(store, me):
            return {"friends": []}
        known = {f[0]: f[2] for f in social.playing_friends(store, me)}
        listed = [e.get("id") for e in params["f_list"] if isinstance(e, dict)]
        return {"friends": [str(known[i]) for i in listed if i in known]}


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
