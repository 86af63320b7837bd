"""The windmill's friend help ("BigPinwheel"): players who are friends on the
game and on the social network send each other help through the windmill
(item 230093) and collect the helps sent to them, up to a daily limit that
grows with the windmill's level.

The farm keeps the record "BigPinwheel" in its load-game data:
  "tint_a"      helps collected today (the game clock's day, "day")
  "dailyLimit"  most helps collected a day, by level (5, 10, 15, 20, 30)
  "endTime"     end of the current run (every 30 days of the game clock)
  "tint_b"      level - 1 (levels 1 to 5)
  "sendList"    {friend's game id: time from which help may be sent again}
  "str_d"       {n: social id} of the player's invited friends (the app
                requests the player sent to friends who do not play)
  "sendItem"    the item a collected help pays ("100020", cash)
  "str_a"       game id of the player who helped repair the windmill, "" before
  "receiveList" {sender's game id: {"status": 1 waiting / 2 collected,
                 "time": until when it may be collected (0 once collected),
                 "facebookId": the sender's social id}}

"BigPinwheel" {"action": ...}:
  "sendall" {"fgameuidlist": {game id: anything}}: help to each friend who
      plays and is a social-network friend, each once per 86400 s, while the
      run lasts (or to a friend whose "reserve2" is above 246); the sender is
      the session's player whatever the values say.
  "receive" {"fgameuidlist": [game ids]}: collects those waiting helps, each
      once, within the daily limit; pays one send item each.
  "help" {"askgameuid": a game id}: asks one player to repair the windmill;
      answers "code" 3 when the windmill was repaired already, 2 when that
      player helped someone today, 0 when granted (2 axes and 2 saws).
  "lvup" {"lv": the level before}: raises the level for the cash, the
      materials 100007-100009 and the invited friends of the level.
"other/ActivityBase" "BigPinwheel" "getUserActivityData" answers {"BigPinwheel":
record} (hud.py hands it over)."""

from . import Command, Param, Refuse, command
from .. import social
from ..farm import add_to_package, package_count, to_int as _int

KEY = "BigPinwheel"
WINDMILL = 230093
DAY = 86400
SEND_WAIT = 86400
# How long a sent help waits to be collected.
RECEIVE_WAIT = 86400
RUN = 30 * DAY
CASH_ITEM = 100020
SEND_ITEM = str(CASH_ITEM)
MAX_LEVEL = 5
ALWAYS_SENDS = 246
MATERIALS = (100007, 100008, 100009)
# Per level 1..4: cash, invited friends in total, units of each material.
LEVEL_UP = {1: (25, 1, 1), 2: (100, 2, 2), 3: (200, 4, 5), 4: (400, 7, 8)}
DAILY_LIMIT = {1: 5, 2: 10, 3: 15, 4: 20, 5: 30}
HELP_REWARD = ((100010, 2), (100011, 2))
HELP_REPAIRED = 3
HELP_BUSY = 2
HELP_GRANTED = 0

CODE_NO_ACTION = 9407
CODE_NOT_FRIEND = 9408
CODE_SEND_WAIT = 9409
CODE_RUN_OVER = 9410
CODE_NOTHING_WAITING = 9411
CODE_DAILY_LIMIT = 9412
CODE_NO_PLAYER = 9413
CODE_LEVEL_UP = 9414


def day_stamp(now):
    return int(now) // DAY


def run_end(now):
    return (int(now) // RUN + 1) * RUN


def _dict(value):
    return value if isinstance(value, dict) else {}


def record(player):
    """The farm's record (made when missing)."""
    loadgame = player["loadgame"]
    found = loadgame.get(KEY)
    if not isinstance(found, dict):
        found = {"tint_a": "0", "tint_b": "0", "sendList": {}, "str_d": {}, "sendItem": SEND_ITEM,
                 "str_a": "", "receiveList": {}}
        loadgame[KEY] = found
    for key in ("sendList", "str_d", "receiveList"):
        found[key] = _dict(found.get(key))
    return found


def level_of(found):
    return min(MAX_LEVEL, max(1, _int(found.get("tint_b")) + 1))


def invited(store, player):
    """The social ids the player's account sent an app request to that do not
    play, first request first."""
    account = social.account_of(store, player["gameuid"])
    if account is None:
        return []
    outsiders = {f[0] for f in social.other_friends(store, player["gameuid"])}
    rows = store.db.execute("SELECT receiver FROM sns_requests WHERE sender = ? ORDER BY id",
                            (account[0],)).fetchall()
    return [r for r in dict.fromkeys(row[0] for row in rows) if r in outsiders]


def refresh(store, player, now):
    """Brings the record to the game clock: a new day empties today's count,
    the run's end, the level's daily limit, the invited friends, and drops
    the send times that passed and the helps no longer collectable."""
    found = record(player)
    if _int(found.get("day"), -1) != day_stamp(now):
        found["day"] = str(day_stamp(now))
        found["tint_a"] = "0"
    if not found.get("endFixed"):
        found["endTime"] = str(run_end(now))
    found["dailyLimit"] = str(DAILY_LIMIT[level_of(found)])
    found["tint_b"] = str(level_of(found) - 1)
    found["sendItem"] = str(found.get("sendItem") or SEND_ITEM)
    found["str_d"] = {str(i): snsid for i, snsid in enumerate(invited(store, player))}
    found["sendList"] = {k: v for k, v in found["sendList"].items() if _int(v) > now}
    found["receiveList"] = {
        k: v for k, v in found["receiveList"].items()
        if isinstance(v, dict) and (_int(v.get("status")) == 2 and day_stamp(now) == _int(v.get("day"), -1)
                                    or _int(v.get("status")) == 1 and _int(v.get("time")) > now)}
    return found


def view(store, player, now):
    """The record as the game reads it (refreshed)."""
    found = refresh(store, player, now)
    shown = {k: v for k, v in found.items() if k not in ("day", "endFixed", "helpedDay")}
    shown["receiveList"] = {k: {"status": str(v.get("status")), "time": str(v.get("time")),
                                "facebookId": str(v.get("facebookId", ""))}
                            for k, v in found["receiveList"].items()}
    return shown


def with_pinwheel(answer, store, player, now):
    """The load-game answer with the refreshed record."""
    answer[KEY] = view(store, player, now)
    return answer


def _snsid(store, gameuid):
    account = social.account_of(store, gameuid)
    return account[0] if account is not None else social.player_snsid(gameuid)


def _social_friend(state, gameuid):
    """The player of that game id when a friend who plays and shares the
    social network with the session's player; refused otherwise."""
    friends = {f[2] for f in social.playing_friends(state.store, state.player["gameuid"])}
    other = state.store.player_by_gameuid(gameuid) if gameuid in friends else None
    if other is None or social.account_of(state.store, state.player["gameuid"]) is None:
        raise Refuse(CODE_NOT_FRIEND, "%s is not a friend on the social network" % gameuid)
    return other


def _ids(raw):
    """Game ids named once each, in order; refused when one is no id."""
    result = []
    for value in raw:
        text = str(value)
        if not text.isdigit() or not 0 < len(text) <= 18:
            raise Refuse(CODE_NOT_FRIEND, "%r is not a game id" % (value,))
        if int(text) not in result:
            result.append(int(text))
    if not result:
        raise Refuse(CODE_NOT_FRIEND, "no friend named")
    return result


def _send_all(state, params, now):
    raw = params["fgameuidlist"]
    if not isinstance(raw, dict):
        raise Refuse(CODE_NOT_FRIEND, "fgameuidlist is an object of game ids")
    player, store = state.player, state.store
    mine = refresh(store, player, now)
    targets = [_social_friend(state, g) for g in _ids(list(raw))]
    for other in targets:
        key = str(other["gameuid"])
        if _int(mine["sendList"].get(key)) > now:
            raise Refuse(CODE_SEND_WAIT, "help went to %s less than a day ago" % key)
        if now > _int(mine.get("endTime")) and _int(other["login"].get("reserve2")) <= ALWAYS_SENDS:
            raise Refuse(CODE_RUN_OVER, "the run is over")
    own = _snsid(store, player["gameuid"])
    for other in targets:
        key = str(other["gameuid"])
        mine["sendList"][key] = str(now + SEND_WAIT)
        theirs = refresh(store, other, now)
        theirs["receiveList"][str(player["gameuid"])] = {
            "status": "1", "time": str(now + RECEIVE_WAIT), "facebookId": own}
        store.save_player(other)


def _receive(state, params, now):
    raw = params["fgameuidlist"]
    if not isinstance(raw, list):
        raise Refuse(CODE_NOTHING_WAITING, "fgameuidlist is a list of game ids")
    player = state.player
    mine = refresh(state.store, player, now)
    senders = _ids(raw)
    for sender in senders:
        entry = mine["receiveList"].get(str(sender))
        if not isinstance(entry, dict) or _int(entry.get("status")) != 1 or \
                _int(entry.get("time")) - now < 1:
            raise Refuse(CODE_NOTHING_WAITING, "no help of %s waits" % sender)
    if _int(mine["tint_a"]) + len(senders) > _int(mine["dailyLimit"]):
        raise Refuse(CODE_DAILY_LIMIT, "today's helps are collected")
    for sender in senders:
        mine["receiveList"][str(sender)] = {
            "status": "2", "time": "0", "day": str(day_stamp(now)),
            "facebookId": mine["receiveList"][str(sender)].get("facebookId", "")}
    mine["tint_a"] = str(_int(mine["tint_a"]) + len(senders))
    _pay(player, mine["sendItem"], len(senders))


def _pay(player, item, count):
    if _int(item) == CASH_ITEM:
        player["login"]["points"] = str(_int(player["login"].get("points")) + count)
    else:
        add_to_package(player, _int(item), count)


def _help(state, params, now):
    text = str(params["askgameuid"]).strip()
    player, store = state.player, state.store
    if not text.isdigit() or len(text) > 18:
        raise Refuse(CODE_NO_PLAYER, "askgameuid is a game id")
    asked = int(text)
    if asked == int(player["gameuid"]):
        raise Refuse(CODE_NO_PLAYER, "a player cannot help itself")
    other = store.player_by_gameuid(asked)
    if other is None:
        raise Refuse(CODE_NO_PLAYER, "no player %s" % asked)
    mine = refresh(store, player, now)
    if mine.get("str_a"):
        return HELP_REPAIRED
    theirs = refresh(store, other, now)
    if _int(theirs.get("helpedDay"), -1) == day_stamp(now):
        return HELP_BUSY
    theirs["helpedDay"] = str(day_stamp(now))
    store.save_player(other)
    mine["str_a"] = str(asked)
    for item, count in HELP_REWARD:
        add_to_package(player, item, count)
    return HELP_GRANTED


def _level_up(state, params, rules, now):
    player = state.player
    mine = refresh(state.store, player, now)
    level = level_of(mine)
    if params["lv"] != level:
        raise Refuse(CODE_LEVEL_UP, "the windmill is at level %d" % level)
    if level >= MAX_LEVEL:
        raise Refuse(CODE_LEVEL_UP, "the windmill is at its top level")
    cash, friends, units = LEVEL_UP[level]
    if len(mine["str_d"]) < friends:
        raise Refuse(CODE_LEVEL_UP, "%d invited friends are needed" % friends)
    for item in MATERIALS:
        if rules.row(item, "Item") is None or package_count(player, item) < units:
            raise Refuse(CODE_LEVEL_UP, "%d of item %d are needed" % (units, item))
    if _int(player["login"].get("points")) < cash:
        raise Refuse(CODE_LEVEL_UP, "%d cash is needed" % cash)
    player["login"]["points"] = str(_int(player["login"].get("points")) - cash)
    for item in MATERIALS:
        add_to_package(player, item, -units)
    mine["tint_b"] = str(level)
    mine["dailyLimit"] = str(DAILY_LIMIT[level + 1])


@command(KEY, params={
    "action": Param(str, choices=("sendall", "receive", "help", "lvup")),
    "fgameuidlist": Param(object, required=False, default=None),
    "askgameuid": Param(object, required=False, default=None),
    "lv": Param(int, required=False, default=0)})
class BigPinwheelCmd(Command):
    def check(self, state, params, rules):
        action = params["action"]
        if action in ("sendall", "receive") and params["fgameuidlist"] is None:
            raise Refuse(CODE_NO_ACTION, "%s names the friends in fgameuidlist" % action)
        if action == "help" and params["askgameuid"] is None:
            raise Refuse(CODE_NO_PLAYER, "help names the player in askgameuid")

    def apply(self, state, params, rules, now):
        action = params["action"]
        answer = {}
        if action == "sendall":
            _send_all(state, params, now)
        elif action == "receive":
            _receive(state, params, now)
        elif action == "help":
            answer["code"] = str(_help(state, params, now))
        elif action == "lvup":
            _level_up(state, params, rules, now)
        player = state.player
        answer[KEY] = view(state.store, player, now)
        answer["points"] = str(player["login"].get("points", "0"))
        answer["package"] = {str(i): str(package_count(player, i))
                             for i in MATERIALS + tuple(i for i, _ in HELP_REWARD)}
        return answer


def handle_control(store, command, now):
    """POST /control/windmill {"gameuid", "endTime"?, "received"?, "level"?}:
    fixes a player's run end, today's count or level (for trying the help
    and for the game's tests)."""
    if command is None:
        return {"takes": ["gameuid", "endTime", "received", "level"]}
    with store.transaction():
        player = store.player_by_gameuid(command.get("gameuid"))
        if player is None:
            raise ValueError("no such player")
        found = refresh(store, player, now)
        if "endTime" in command:
            found["endTime"] = str(int(command["endTime"]))
            found["endFixed"] = "1"
        if "received" in command:
            found["tint_a"] = str(int(command["received"]))
        if "level" in command:
            level = int(command["level"])
            if not 1 <= level <= MAX_LEVEL:
                raise ValueError("level is 1 to 5")
            found["tint_b"] = str(level - 1)
            found["dailyLimit"] = str(DAILY_LIMIT[level])
        store.save_player(player)
        return view(store, player, now)
