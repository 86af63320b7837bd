"""The guard dog: guard time bought with cash in one of the packages below,
kept on the game clock; while it runs, visiting friends take nothing from the
farm.

The farm keeps its guard as the load-game record "friendAntiStealTime"
({"int_a": end time}). The load-game answer carries it with the packages
("antiStealConfig", in this order) and "antiStealEnable" "1"; a visit answer
carries the visited farm's end time without the packages.

"other/ActivityBase" "AntiStealActivity" "buyAntiStealTime" names the package
by its price ("activityParams" {"buyshift": price}); the server charges its
own price for that package and adds its hours to the guard (from now when no
guard runs, else from the guard's end, so that no paid time is lost).
"""

from ..farm import to_int as _int
from . import Refuse

CODE_NO_PACKAGE = 9761     # no package at that price
CODE_NO_CASH = 9762        # not enough cash
CODE_GUARDED = 9763        # the farm's guard keeps the visitor away

RECORD = "friendAntiStealTime"

# (package key, cash price, guard hours); the prices name the packages, so no
# two are the same.
PACKAGES = (("1", 5, 8), ("2", 12, 24), ("3", 30, 72), ("4", 60, 168))


def package_by_price(price):
    """(key, price, hours) of the package at that price, or None."""
    for package in PACKAGES:
        if package[1] == price:
            return package
    return None


def end_time(loadgame):
    """The game time at which the farm's guard ends (0: never bought)."""
    record = loadgame.get(RECORD) if isinstance(loadgame, dict) else None
    return max(0, _int(record.get("int_a"))) if isinstance(record, dict) else 0


def guarded(player, now):
    """True while the farm's guard runs at `now`."""
    return now < end_time(player.get("loadgame"))


def refuse_if_guarded(friend, now):
    """Refuses a visitor's take from `friend`'s farm while its guard runs."""
    if guarded(friend, now):
        raise Refuse(CODE_GUARDED, "the farm's guard dog keeps visitors away")


def own_record(loadgame):
    """The record of the load-game answer: the packages, the end, enabled."""
    config = {key: {"time": "%d:%d" % (price, hours)} for key, price, hours in PACKAGES}
    return {"antiStealConfig": config, "int_a": str(end_time(loadgame)), "antiStealEnable": "1"}


def friend_record(loadgame):
    """The record of a visit answer: the visited farm's end, enabled."""
    return {"int_a": str(end_time(loadgame)), "antiStealEnable": "1"}


def _package(params):
    activity = params.get("activityParams")
    price = _int(activity.get("buyshift"), -1) if isinstance(activity, dict) else -1
    package = package_by_price(price)
    if package is None:
        raise Refuse(CODE_NO_PACKAGE, "no guard package at that price")
    return package


def check_purchase(state, params, rules):
    _, price, _ = _package(params)
    if _int(state.player["login"].get("points")) < price:
        raise Refuse(CODE_NO_CASH, "not enough cash")


def apply_purchase(state, params, rules, now):
    key, price, hours = _package(params)
    player = state.player
    login = player["login"]
    login["points"] = str(_int(login.get("points")) - price)
    end = max(now, end_time(player["loadgame"])) + hours * 3600
    player["loadgame"][RECORD] = {"int_a": str(end)}
    return {"package": key, "cost": str(price), "points": login["points"],
            "int_a": str(end)}
