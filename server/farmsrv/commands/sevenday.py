"""The seven-day login reward: one day claimed per calendar day of the game
clock, in order; days 1 to 6 pay a fixed item or cash, day 7 the herding
dog. The farm keeps the record "LoginSevenDayActivity" {"lastday": the day
stamp of the last claim, "today": the current day stamp, "get": days claimed
0..7}; a day stamp is the number of whole UTC days of the game clock. The
herding dog lives on the farm while "get" is 7 (the load-game places it).

"other/ActivityBase" "LoginSevenDayActivity" "LoginSevenDayAward"
{"day": 1..7} is handed over by hud.py."""

from . import Refuse
from ..farm import add_to_package, to_int as _int

KEY = "LoginSevenDayActivity"
ACTION = "LoginSevenDayAward"
DAY = 86400
CASH_ITEM = 100020
MIN_LEVEL = 6
# (item id, count) of days 1 to 6, as the client's dialog shows them.
REWARDS = ((100011, 1), (100010, 2), (100016, 1), (100012, 2), (100013, 1), (CASH_ITEM, 2))

CODE_CLAIMED_TODAY = 9940
CODE_WRONG_DAY = 9941
CODE_ALL_CLAIMED = 9942
CODE_LEVEL = 9943
CODE_NO_ACTION = 9944


def day_stamp(now):
    return int(now) // DAY


def record(player):
    """The farm's record (made when missing)."""
    loadgame = player["loadgame"]
    found = loadgame.get(KEY)
    if not isinstance(found, dict):
        found = {"lastday": "0", "today": "0", "get": "0"}
        loadgame[KEY] = found
    return found


def stamp_today(player, now):
    """Brings the record's "today" to the game clock's day; at every login
    and load."""
    record(player)["today"] = str(day_stamp(now))


def _day(params):
    extra = params.get("activityParams")
    day = extra.get("day") if isinstance(extra, dict) else None
    if isinstance(day, bool) or not isinstance(day, (int, str)) or _int(day, -1) not in range(1, 8):
        raise Refuse(CODE_WRONG_DAY, "the day is 1 to 7")
    return _int(day)


def check_claim(state, params, rules):
    if params["action"] != ACTION:
        raise Refuse(CODE_NO_ACTION, "no such seven-day action")
    day = _day(params)
    if _int(state.player["login"].get("level"), 1) < MIN_LEVEL:
        raise Refuse(CODE_LEVEL, "the seven-day reward opens at level %d" % MIN_LEVEL)
    found = state.player["loadgame"].get(KEY)
    got = _int(found.get("get")) if isinstance(found, dict) else 0
    if got >= 7:
        raise Refuse(CODE_ALL_CLAIMED, "all seven days are claimed")
    if day != got + 1:
        raise Refuse(CODE_WRONG_DAY, "day %d is due" % (got + 1))


def apply_claim(state, params, rules, now):
    player = state.player
    day = _day(params)
    found = record(player)
    # The clock's day is known here only.
    if _int(found.get("lastday"), -1) == day_stamp(now):
        raise Refuse(CODE_CLAIMED_TODAY, "today's day is claimed")
    found["lastday"] = str(day_stamp(now))
    found["today"] = str(day_stamp(now))
    found["get"] = str(day)
    answer = {KEY: dict(found)}
    if day <= len(REWARDS):
        item, count = REWARDS[day - 1]
        row = rules.row(item, "Item")
        # An item the configuration does not know pays nothing.
        if row is not None:
            if item == CASH_ITEM:
                login = player["login"]
                login["points"] = str(_int(login.get("points")) + count)
            else:
                answer["package"] = {str(item): str(add_to_package(player, item, count))}
    answer["points"] = str(player["login"].get("points", "0"))
    return answer
