"""The ten-day discount offer ("other/ActivityBase" "BuyTenDay", hud.py hands
it here): one bundle of two goods a day at a reduced cash price, ten
purchase days, a cash box after the third and after the tenth.

The server keeps the offer per player in the load-game record "BuyTenDay":
{"buyday": "<days bought, 0-10>", "lastbuy": "<server day of the last
purchase>", "hasaward": "<3 or 10 once that box is collected, else ''>"}.
It charges the day's price itself, pays both goods, and draws each box's
cash itself: the client's "add" is never credited (it opens the box with
"getAwardByKey" and shows the amount of the reply).

Protocol quirk kept as the client speaks it: a purchase names the day
*after* the one it buys ("day" = days bought before + 2)."""

import random

from . import Refuse
from .chest import CASH, COINS, credit
from ..farm import to_int as _int

CODE_BOUGHT_TODAY = 9207     # a day of the offer was bought today already
CODE_OFFER_DONE = 9208       # all ten days are bought
CODE_WRONG_DAY = 9209        # the purchase names another day than the next
CODE_NO_CASH = 9210          # not enough cash for the day's price
CODE_NO_BOX = 9291           # no box is ready to open (wrong stage or collected)

KEY = "BuyTenDay"
DAY = 86400
ENERGY = 100034
# The offer's days: (first good, count, second good, count, price, former price).
DAYS = (
    (COINS, 500, ENERGY, 10, 3, 10),
    (100024, 1, COINS, 800, 5, 15),
    (100041, 1, ENERGY, 20, 6, 18),
    (COINS, 1500, 100024, 2, 8, 25),
    (ENERGY, 30, 100041, 2, 8, 25),
    (100016, 3, COINS, 2000, 10, 30),
    (100007, 5, 100024, 3, 10, 30),
    (100041, 3, ENERGY, 40, 12, 36),
    (COINS, 3000, 100016, 5, 12, 40),
    (100024, 5, 100041, 5, 15, 50),
)
# Box stage -> (least, most) cash in its box.
BOXES = {3: (5, 20), 10: (20, 50)}


def _view(player):
    """The record without making one (checks may not change the player)."""
    record = player["loadgame"].get(KEY)
    return record if isinstance(record, dict) else {}


def record_of(player):
    loadgame = player["loadgame"]
    record = loadgame.get(KEY)
    if not isinstance(record, dict):
        record = loadgame[KEY] = {"buyday": "0", "lastbuy": "-1", "hasaward": ""}
    return record


def _bought_today(record, now):
    return _int(record.get("lastbuy"), -1) == now // DAY


def item_config():
    return {str(day): {"item": "%d:%d:%d:%d" % row[:4], "price": str(row[4]),
                       "oPrice": str(row[5])}
            for day, row in enumerate(DAYS, start=1)}


def is_open(player):
    """Whether the offer has days to buy or a box to collect."""
    record = _view(player)
    return _int(record.get("buyday")) < len(DAYS) or str(record.get("hasaward", "")) != "10"


def _buyers(db):
    db.execute("CREATE TABLE IF NOT EXISTS tenday_buyers (gameuid INTEGER PRIMARY KEY)")
    return db


def offer_view(state, now):
    """The offer as the client reads it; "number" is how many players took
    part (bought at least one day)."""
    record = _view(state.player)
    taken = _buyers(state.store.db).execute("SELECT COUNT(*) FROM tenday_buyers").fetchone()[0]
    return {"itemconfig": item_config(), "buyday": str(_int(record.get("buyday"))),
            "isbuy": "1" if _bought_today(record, now) else "0",
            "hasaward": str(record.get("hasaward", "")), "number": str(taken)}


def _params(params):
    activity = params.get("activityParams")
    return activity if isinstance(activity, dict) else {}


def check_buy(state, params, now):
    """Run from apply: whether a day was bought today needs the clock."""
    player = state.player
    record = _view(player)
    bought = _int(record.get("buyday"))
    if bought >= len(DAYS):
        raise Refuse(CODE_OFFER_DONE, "all ten days are bought")
    if _bought_today(record, now):
        raise Refuse(CODE_BOUGHT_TODAY, "a day was bought today already")
    if _int(_params(params).get("day"), -1) != bought + 2:
        raise Refuse(CODE_WRONG_DAY, "the purchase names another day")
    if _int(player["login"].get("points")) < DAYS[bought][4]:
        raise Refuse(CODE_NO_CASH, "not enough cash")


def apply_buy(state, params, now):
    check_buy(state, params, now)
    player = state.player
    record = record_of(player)
    bought = _int(record.get("buyday"))
    first, first_count, second, second_count, price, _ = DAYS[bought]
    login = player["login"]
    login["points"] = str(_int(login.get("points")) - price)
    for item, count in ((first, first_count), (second, second_count)):
        if item == ENERGY:
            login["visit_energy"] = str(_int(login.get("visit_energy")) + count)
        else:
            credit(player, item, count)
    record["buyday"] = str(bought + 1)
    record["lastbuy"] = str(now // DAY)
    _buyers(state.store.db).execute("INSERT OR IGNORE INTO tenday_buyers (gameuid) VALUES (?)",
                                    (int(player["gameuid"]),))
    return {"cost": str(price), "buyday": record["buyday"], "points": login.get("points", "0"),
            "coin": login.get("coin", "0"), "visitEnerge": login.get("visit_energy", "0")}


def check_award(state, params):
    record = _view(state.player)
    stage = _int(_params(params).get("key"), -1)
    if stage not in BOXES or _int(record.get("buyday")) != stage \
            or str(record.get("hasaward", "")) == str(stage):
        raise Refuse(CODE_NO_BOX, "no box is ready")


def apply_award(state, params, now):
    player = state.player
    record = record_of(player)
    stage = _int(_params(params).get("key"))
    least, most = BOXES[stage]
    amount = random.randint(least, most)
    credit(player, CASH, amount)
    record["hasaward"] = str(stage)
    return {"key": str(stage), "add": str(amount), "points": player["login"].get("points", "0")}
