"""Paid offers: the growth fund. The fund is bought once through the store
(product "cash_6", a `RechargePackage` row of kind "fund", credited by the
store's verified payment report, store.py); afterwards each of its rows pays
its reward once when the player has reached the row's level
("other/ActivityBase" "GrownFundActivity" "getGrownAward", hud.py hands it
here).

The load-game "GFActivity": {"conf": {"<level>": "<item id>:<count>", ...},
"buylv": "<player level when bought, 0 = not bought>", "get": "Lv:10Lv:20..."
(the claimed rows)}. Claims are read back as whole levels, so "Lv:10" never
counts as level 1."""

import re

from . import Refuse
from ..farm import add_to_package, to_int as _int

CODE_FUND_NOT_BOUGHT = 9271   # the growth fund is not bought
CODE_NO_FUND_ROW = 9272       # the fund has no row at that level
CODE_FUND_LEVEL = 9273        # the player has not reached the row's level
CODE_FUND_CLAIMED = 9274      # the row was claimed
CODE_FUND_BOUGHT = 9275       # the fund is bought already

CASH_ITEM = "100020"
# The fund's rows: level -> (item id, count).
FUND_ROWS = ((10, CASH_ITEM, 30), (20, CASH_ITEM, 50), (25, CASH_ITEM, 80), (30, CASH_ITEM, 120))


def default_fund():
    return {"conf": {str(level): "%s:%d" % (item, count) for level, item, count in FUND_ROWS},
            "buylv": "0", "get": ""}


def fund_of(player):
    """The player's fund record, made when missing."""
    loadgame = player["loadgame"]
    fund = loadgame.get("GFActivity")
    if not isinstance(fund, dict) or not isinstance(fund.get("conf"), dict):
        fund = loadgame["GFActivity"] = default_fund()
    return fund


def fund_view(loadgame):
    """The fund as the load-game answer shows it (the default when none)."""
    fund = loadgame.get("GFActivity")
    return fund if isinstance(fund, dict) and isinstance(fund.get("conf"), dict) \
        else default_fund()


def claimed_levels(fund):
    return {int(level) for level in re.findall(r"Lv:(\d+)", str(fund.get("get", "")))}


def is_bought(player):
    fund = player["loadgame"].get("GFActivity")
    return isinstance(fund, dict) and _int(fund.get("buylv")) != 0


def check_buy(player):
    if is_bought(player):
        raise Refuse(CODE_FUND_BOUGHT, "the growth fund is bought already")


def buy_fund(player):
    """The store's payment for the fund arrived: the fund is bought at the
    player's level."""
    check_buy(player)
    fund = fund_of(player)
    fund["buylv"] = str(max(1, _int(player["login"].get("level"), 1)))
    return fund


def _row(fund, level):
    text = fund.get("conf", {}).get(str(level))
    if not isinstance(text, str) or ":" not in text:
        return None
    item, _, count = text.partition(":")
    return item, _int(count)


def _claim_level(params):
    activity = params.get("activityParams")
    return _int(activity.get("lv"), -1) if isinstance(activity, dict) else -1


def check_claim(state, params, rules):
    player = state.player
    fund = player["loadgame"].get("GFActivity")
    if not is_bought(player):
        raise Refuse(CODE_FUND_NOT_BOUGHT, "the growth fund is not bought")
    level = _claim_level(params)
    if _row(fund, level) is None:
        raise Refuse(CODE_NO_FUND_ROW, "the fund has no row at that level")
    if _int(player["login"].get("level"), 1) < level:
        raise Refuse(CODE_FUND_LEVEL, "the row's level is not reached")
    if level in claimed_levels(fund):
        raise Refuse(CODE_FUND_CLAIMED, "the row was claimed")


def apply_claim(state, params, rules, now):
    player = state.player
    fund = fund_of(player)
    level = _claim_level(params)
    item, count = _row(fund, level)
    if item == CASH_ITEM:
        player["login"]["points"] = str(_int(player["login"].get("points")) + count)
    else:
        add_to_package(player, item, count)
    fund["get"] = str(fund.get("get", "")) + "Lv:%d" % level
    return {"GFActivity": fund, "points": player["login"].get("points", "0")}
