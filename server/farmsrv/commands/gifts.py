"""Free gifts, gift requests, building gifts and gear requests between
friends.

A player's gift records live in the load-game value "gifts" in the shape the
game reads: "giftList" (the item ids that can be asked for or sent),
"giftRecive" (gifts friends sent, waiting to be accepted), "giftRequest"
(friends asking the player for an item), "giftSendUids" and
"giftRequestUids" (user ids the player sent to or asked within the last day),
"giftSelf" {"acceptTime"} and "albumPlayers" (the friends those records
name). A gift record is {"date", "time", "itemId", "gameuid" (the friend),
"uid"}; "date" is the second it was sent and names it.

Accepting a gift starts a wait of 12 hours (43200 s) on the server clock
before the next one can be accepted; 2 cash buy the wait off. An accepted
gift gives the item and 1 charm. Sending and granting are free.

Building gifts ("conGift": records {"dataid", "itemid", "fgameuid",
"date"}) are taken into the decoration storage with charm of a fifth of the
building's cash price. Gear requests ("gearData": "send", "request" and "get",
each a list of [friend game id, time]) are answered by "GearCmd": a granted
request becomes a gear waiting in the friend's "get", collected into the
package. Everything that moves from one farm to another is written to both
farms in the one request transaction."""

from .charm import add_charm
from . import Command, Param, Refuse, command
from ..farm import add_to_package, package_count, to_int as _int
from .friends import are_friends, record as friend_record

CODE_NOT_GIFTABLE = 9211     # the item cannot be asked for or sent
CODE_NOT_FRIEND = 9212       # the other player is not a friend (or unknown)
CODE_ASKED_TODAY = 9213      # sent to or asked that friend within the last day
CODE_NO_GIFT = 9214          # no such gift or request in the mailbox
CODE_WAIT_RUNS = 9215        # the 12-hour wait after the last accepted gift runs
CODE_NO_WAIT = 9216          # no wait to buy off
CODE_NO_CASH = 9217          # not enough cash
CODE_NO_BUILDING_GIFT = 9218  # no such building gift
CODE_GEAR_LIMIT = 9219       # 15 gear requests within the last day
CODE_NO_GEAR = 9220          # no such gear request or gear

GIFT_WAIT = 43200
SPEED_UP_CASH = 2
DAY = 86400
GEAR = 100041
GEAR_DAILY_LIMIT = 15
CHARM_PER_GIFT = 1
# What friends give each other: the building materials and the expansion
# tools.
GIFT_ITEMS = (100004, 100005, 100006, 100007, 100008, 100009, 100031, 100032, 100033)


def giftable(rules, item_id):
    return item_id in GIFT_ITEMS and rules.row(item_id, "Item") is not None


def _list(value):
    return value if isinstance(value, list) else []


def gifts_of(player):
    """The player's "gifts" value, made with its lists when missing."""
    gifts = player["loadgame"].get("gifts")
    if not isinstance(gifts, dict):
        gifts = {}
        player["loadgame"]["gifts"] = gifts
    for key in ("giftRecive", "giftRequest", "giftSendUids", "giftRequestUids"):
        if not isinstance(gifts.get(key), list):
            gifts[key] = []
    if not isinstance(gifts.get("giftSelf"), dict):
        gifts["giftSelf"] = {"acceptTime": "0"}
    gifts["giftList"] = [str(i) for i in GIFT_ITEMS]
    # The sends and asks of the last day, [uid, time], behind the uid lists.
    for key in ("sent", "asked"):
        if not isinstance(gifts.get(key), list):
            gifts[key] = []
    return gifts


def accept_time(player):
    return _int(gifts_of(player)["giftSelf"].get("acceptTime"))


def wait_runs(player, now):
    """The 12-hour wait runs while acceptTime + 43200 - now is above 0."""
    return accept_time(player) + GIFT_WAIT - now > 0


def refresh(store, player, now):
    """Drops the sends and asks older than a day, writes the uid lists the
    game reads and the album players the records name."""
    gifts = gifts_of(player)
    for key, uids in (("sent", "giftSendUids"), ("asked", "giftRequestUids")):
        gifts[key] = [e for e in gifts[key]
                      if isinstance(e, list) and len(e) == 2 and now - _int(e[1]) < DAY]
        gifts[uids] = [str(e[0]) for e in gifts[key]]
    album = {}
    ids = [r.get("gameuid") for key in ("giftRecive", "giftRequest") for r in gifts[key]
           if isinstance(r, dict)]
    for gameuid in ids:
        other = store.player_by_gameuid(_int(gameuid))
        if other is not None:
            album[str(other["gameuid"])] = friend_record(other)
    gifts["albumPlayers"] = album
    conGift = player["loadgame"].get("conGift")
    if isinstance(conGift, dict):
        conGift.pop("albumPlayers", None)
    gear = gear_of(player)
    gear_album = {}
    for key in ("request", "get"):
        for entry in gear[key]:
            other = store.player_by_gameuid(_int(entry[0]))
            if other is not None:
                gear_album[str(other["gameuid"])] = friend_record(other)
    player["loadgame"]["gearAlbum"] = gear_album


def gear_of(player):
    """The player's "gearData" value with its three lists."""
    gear = player["loadgame"].get("gearData")
    if not isinstance(gear, dict):
        gear = {}
        player["loadgame"]["gearData"] = gear
    for key in ("send", "request", "get"):
        gear[key] = [e for e in _list(gear.get(key)) if isinstance(e, list) and len(e) == 2]
    return gear


def _gift_record(sender, item_id, now):
    return {"date": str(now), "time": str(now), "itemId": str(item_id),
            "gameuid": str(sender["gameuid"]), "uid": str(sender["uid"]),
            "displayname": str(sender["login"].get("displayname", ""))}


def _find(records, date, item_id, gameuid):
    for index, rec in enumerate(records):
        if (isinstance(rec, dict) and str(rec.get("date")) == str(date)
                and _int(rec.get("itemId")) == item_id and _int(rec.get("gameuid")) == gameuid):
            return index
    return -1


def _friend(state, gameuid, now):
    """The friend with that game id, refused when unknown or not a friend."""
    other = state.store.player_by_gameuid(gameuid)
    if other is None or not are_friends(state.store, state.player["gameuid"], gameuid, now):
        raise Refuse(CODE_NOT_FRIEND, "%s is not a friend" % gameuid)
    return other


def _targets(state, params, now):
    """The friends a request or send names: the game ids when given, else the
    user ids; each must be a friend, named once."""
    if params["gameuidList"]:
        found = [state.store.player_by_gameuid(_int(g, -1)) for g in params["gameuidList"]]
    else:
        found = [state.store.player_by_uid(str(u)) for u in params["uidList"] if str(u)]
    result, seen = [], set()
    for other in found:
        if other is None:
            raise Refuse(CODE_NOT_FRIEND, "no such player")
        _friend(state, other["gameuid"], now)
        if other["gameuid"] not in seen:
            seen.add(other["gameuid"])
            result.append(other)
    if not result:
        raise Refuse(CODE_NOT_FRIEND, "no friend named")
    return result


def _record_id(params):
    uids = params["uidList"]
    return _int(uids[0], -1) if len(uids) == 1 else -1


@command("GiftCmd", params={
    "action": Param(str, choices=("request", "send", "accept", "deleteRecive", "deleteRequest",
                                  "agreeRequest", "speedUp")),
    "itemId": Param(int, required=False, default=0),
    "uidList": Param(list, required=False, default=[]),
    "gameuidList": Param(list, required=False, default=[]),
    "date": Param(str, required=False, default="", max_length=20)})
class GiftCmd(Command):
    def check(self, state, params, rules):
        # The friendship and record checks need the clock: they run in
        # apply, whose refusal undoes the command alone.
        action = params["action"]
        if action in ("request", "send") and not giftable(rules, params["itemId"]):
            raise Refuse(CODE_NOT_GIFTABLE, "item %s cannot be given" % params["itemId"])

    def apply(self, state, params, rules, now):
        player, store = state.player, state.store
        gifts = gifts_of(player)
        refresh(store, player, now)
        action = params["action"]
        if action in ("request", "send"):
            targets = _targets(state, params, now)
            mine = "asked" if action == "request" else "sent"
            done = {str(e[0]) for e in gifts[mine]}
            for other in targets:
                if str(other["uid"]) in done:
                    raise Refuse(CODE_ASKED_TODAY, "%s was %s today" % (other["uid"], mine))
            for other in targets:
                theirs = gifts_of(other)
                key = "giftRequest" if action == "request" else "giftRecive"
                theirs[key].append(_gift_record(player, params["itemId"], now))
                gifts[mine].append([str(other["uid"]), str(now)])
                refresh(store, other, now)
                store.save_player(other)
        elif action == "speedUp":
            if not wait_runs(player, now) or not gifts["giftRecive"]:
                raise Refuse(CODE_NO_WAIT, "no wait to buy off")
            points = _int(player["login"].get("points"))
            if points < SPEED_UP_CASH:
                raise Refuse(CODE_NO_CASH, "not enough cash")
            player["login"]["points"] = str(points - SPEED_UP_CASH)
            gifts["giftSelf"]["acceptTime"] = str(now - GIFT_WAIT)
        else:
            key = "giftRequest" if action in ("deleteRequest", "agreeRequest") else "giftRecive"
            index = _find(gifts[key], params["date"], params["itemId"], _record_id(params))
            if index < 0:
                raise Refuse(CODE_NO_GIFT, "no such gift record")
            rec = gifts[key][index]
            if action == "accept":
                if wait_runs(player, now):
                    raise Refuse(CODE_WAIT_RUNS, "the wait after the last gift runs")
                gifts["giftSelf"]["acceptTime"] = str(now)
                if rules.row(params["itemId"], "Item") is not None:
                    add_to_package(player, params["itemId"], 1)
                add_charm(state, CHARM_PER_GIFT, now, player)
            elif action == "agreeRequest":
                other = _friend(state, _int(rec.get("gameuid")), now)
                gifts_of(other)["giftRecive"].append(_gift_record(player, params["itemId"], now))
                refresh(store, other, now)
                store.save_player(other)
            del gifts[key][index]
        refresh(store, player, now)
        login = player["login"]
        return {"action": action, "acceptTime": gifts["giftSelf"]["acceptTime"],
                "points": str(login.get("points", "0")),
                "charmValue": str(login.get("charmValue", "0")),
                "itemId": str(params["itemId"]),
                "count": str(package_count(player, params["itemId"]))}


@command("ConGiftCmd", params={"action": Param(str, choices=("get", "send")),
                               "dataid": Param(str, required=False, default="", max_length=20),
                               "itemid": Param(int, min=1),
                               "fgameuid": Param(int, min=1),
                               "s_points": Param(int, required=False, default=0),
                               "msg": Param(str, required=False, default="", max_length=200),
                               "isPrivate": Param(int, required=False, default=0, min=0, max=1)})
class ConGiftCmd(Command):
    """"get" accepts a building gift; "send" buys a decoration for a friend
    (commands/congift.py)."""

    def _find(self, player, params):
        conGift = player["loadgame"].get("conGift")
        for key, rec in (conGift.items() if isinstance(conGift, dict) else []):
            if (isinstance(rec, dict) and str(rec.get("dataid")) == params["dataid"]
                    and _int(rec.get("itemid")) == params["itemid"]
                    and _int(rec.get("fgameuid")) == params["fgameuid"]):
                return key
        return None

    def check(self, state, params, rules):
        if params["action"] == "send":
            return  # checked with the clock in apply
        if self._find(state.player, params) is None:
            raise Refuse(CODE_NO_BUILDING_GIFT, "no such building gift")
        if rules.row(params["itemid"], "Building") is None:
            raise Refuse(CODE_NO_BUILDING_GIFT, "not a building")

    def apply(self, state, params, rules, now):
        if params["action"] == "send":
            from . import congift
            return congift.send(state, params, rules, now)
        player = state.player
        del player["loadgame"]["conGift"][self._find(player, params)]
        row = rules.row(params["itemid"], "Building")
        # The stored copy gets a data id of this farm: the sender's is theirs.
        from ..farm import next_dataid
        stored = player["loadgame"].setdefault("decorationStore", [])
        taken = [_int(e.get("dataid")) for e in stored if isinstance(e, dict)]
        dataid = max([next_dataid(player)] + [t + 1 for t in taken])
        stored.append({"itemid": str(row.id), "dataid": str(dataid)})
        charm = max(0, row.int("cash_cost", 0)) // 5
        return {"itemid": str(row.id), "dataid": str(dataid), "charm": str(charm),
                "charmValue": add_charm(state, charm, now, player)}


@command("GearCmd", params={"action": Param(str, choices=("send", "ignore", "agree", "get")),
                            "fgameuid": Param(str, max_length=2000),
                            "timestamp": Param(int, required=False, default=-1)})
class GearCmd(Command):
    """"send" asks friends (game ids joined by ",") for a gear and answers the
    player's gear data; "ignore" drops a friend's request or a gear waiting
    to be collected, "agree" grants a request (the gear waits in the friend's
    mailbox), "get" collects a waiting gear into the package."""

    def apply(self, state, params, rules, now):
        player, store = state.player, state.store
        gear = gear_of(player)
        action = params["action"]
        if action == "send":
            ids = [_int(g, -1) for g in params["fgameuid"].split(",") if g.strip()]
            recent = [e for e in gear["send"] if now - _int(e[1]) < DAY]
            if not ids:
                raise Refuse(CODE_NOT_FRIEND, "no friend named")
            if len(recent) + len(set(ids)) > GEAR_DAILY_LIMIT:
                raise Refuse(CODE_GEAR_LIMIT, "15 gear requests a day")
            asked = {_int(e[0]) for e in recent}
            for gameuid in dict.fromkeys(ids):
                if gameuid in asked:
                    raise Refuse(CODE_ASKED_TODAY, "%s was asked today" % gameuid)
                other = _friend(state, gameuid, now)
                gear_of(other)["request"].append([str(player["gameuid"]), str(now)])
                refresh(store, other, now)
                store.save_player(other)
                recent.append([str(gameuid), str(now)])
            gear["send"] = recent
        else:
            fgameuid = _int(params["fgameuid"], -1)
            where = ("request", "get") if action == "ignore" else (
                ("request",) if action == "agree" else ("get",))
            found = None
            for key in where:
                for index, entry in enumerate(gear[key]):
                    if _int(entry[0]) == fgameuid and _int(entry[1]) == params["timestamp"]:
                        found = (key, index)
                        break
                if found:
                    break
            if found is None:
                raise Refuse(CODE_NO_GEAR, "no such gear request")
            if action == "agree":
                other = _friend(state, fgameuid, now)
                gear_of(other)["get"].append([str(player["gameuid"]), str(now)])
                refresh(store, other, now)
                store.save_player(other)
            elif action == "get":
                add_to_package(player, GEAR, 1)
            del gear[found[0]][found[1]]
        refresh(store, player, now)
        return {"send": gear["send"], "request": gear["request"], "get": gear["get"],
                "count": str(package_count(player, GEAR))}


def mail_records(loadgame):
    """The load-game "gifts", "conGift" and "gearData" of a farm, made empty
    (with the list of giftable items) where the farm has none yet; the farm
    itself is not changed."""
    gifts = loadgame.get("gifts") if isinstance(loadgame.get("gifts"), dict) else {}
    merged = {"giftRecive": [], "giftRequest": [], "giftSendUids": [], "giftRequestUids": [],
              "giftSelf": {"acceptTime": "0"}}
    merged.update(gifts)
    merged["giftList"] = [str(i) for i in GIFT_ITEMS]
    answer = {"gifts": merged}
    if not isinstance(loadgame.get("conGift"), dict):
        answer["conGift"] = {}
    if not isinstance(loadgame.get("gearData"), dict):
        answer["gearData"] = {"send": [], "request": [], "get": []}
    return answer


MAIL_KINDS = ("gift", "request", "gear", "gearRequest", "conGift", "application", "follower",
              "thief", "letter")


def deliver(store, rules, command, now):
    """Puts one mail of a friend into a player's mailbox (the control request
    /control/mail, a developer's and a test's shortcut for what the friend's
    own game would send): {"gameuid", "from" (the friend's game id), "kind"
    (one of MAIL_KINDS), "itemid" (gifts and requests: a giftable item;
    building gifts: a building), "time" (optional, seconds)}. Answers the
    player's "gifts", "gearData" and "conGift"."""
    from .letters import info as letter_record
    from .mailbox import applications, followers
    kind = command.get("kind")
    if kind not in MAIL_KINDS:
        raise ValueError("kind is one of %s" % ", ".join(MAIL_KINDS))
    player = store.player_by_gameuid(command.get("gameuid"))
    sender = store.player_by_gameuid(command.get("from"))
    if player is None or sender is None or player["gameuid"] == sender["gameuid"]:
        raise ValueError("gameuid and from are two players")
    when = int(command.get("time", now))
    item = _int(command.get("itemid"), 0)
    me = str(sender["gameuid"])
    if kind in ("gift", "request"):
        if not giftable(rules, item):
            raise ValueError("itemid is one of %s" % ", ".join(map(str, GIFT_ITEMS)))
        key = "giftRecive" if kind == "gift" else "giftRequest"
        gifts_of(player)[key].append(_gift_record(sender, item, when))
    elif kind in ("gear", "gearRequest"):
        gear_of(player)["get" if kind == "gear" else "request"].append([me, str(when)])
    elif kind == "conGift":
        if rules.row(item, "Building") is None:
            raise ValueError("itemid is a building")
        conGift = player["loadgame"].get("conGift")
        if not isinstance(conGift, dict):
            conGift = {}
            player["loadgame"]["conGift"] = conGift
        serial = 1 + max([_int(k) for k in conGift] + [0])
        conGift[str(serial)] = {"dataid": str(serial), "itemid": str(item), "fgameuid": me,
                                "date": str(when)}
    elif kind == "application":
        applications(player)[me] = str(when)
    elif kind == "follower":
        followers(player)[me] = str(when)
    elif kind == "letter":
        sent = letter_record(player)["giftInfo"].setdefault(str(when), {})
        sent[str(len(sent))] = me
    else:
        messages = player["loadgame"].get("thiefMessage")
        if not isinstance(messages, dict):
            messages = {}
            player["loadgame"]["thiefMessage"] = messages
        messages[str(len(messages) + 1)] = {"gameuid": me, "time": str(when),
                                            "items": str(command.get("items", "100004:1"))}
    refresh(store, player, now)
    store.save_player(player)
    return {"gifts": gifts_of(player), "gearData": gear_of(player),
            "conGift": player["loadgame"].get("conGift", {})}
