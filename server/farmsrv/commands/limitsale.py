"""The limited-time animal sale ("other/ActivityBase" with the activitykey
"SuperPigActivity"; hud.py hands it here). A run of the activity is started
like the other activities (`server/activities.json`, POST
/control/activity); while it runs the login's "openparams" carry
"LimitActivity:<end>" (activities.openparams).

- "getUserDailyMission" (its "activityParams" is the game's channel id and
  changes nothing): {"data": {"endtime", "number_config", "id": "a,b",
  "cost": {id: cash}, "remain": {id: stock left}, "timerefresh", "days"}}
  ("number_config" is the sale's advertised world-wide number and "days"
  the run's length in whole days, rounded up: the dialog's footer shows
  both); {} while no sale runs.
- "buySuperPig" ("activityParams" {"dataid", "itemid"}): one animal of the
  sale into the player's animal house. The sale must run, the animal be one
  of it with stock left, the player hold the server's price in cash and the
  house be the player's, take the animal and have room (as for a reward);
  everything is checked before anything is paid. The server draws the
  animal's character and answers {"data": {"points", "itemid", "dataid",
  "itemindex", "character", "record", "remain"}}.

The stock is shared by all players of the server: each run counts what was
sold (table "limit_sale_sold")."""

import random

from . import Refuse
from . import activities, zoo
from ..farm import to_int as _int

CODE_NOT_RUNNING = 9631      # no sale runs
CODE_NOT_ON_SALE = 9632      # that animal is not sold in this sale
CODE_SOLD_OUT = 9633         # no stock of that animal is left
CODE_CASH = 9634             # not enough cash for the price
CODE_NOT_ACCEPTED = 9635     # the house does not take that animal

KEY = "SuperPigActivity"
ACTIONS = ("getUserDailyMission", "buySuperPig")


def _tables(db):
    db.execute("CREATE TABLE IF NOT EXISTS limit_sale_sold (run INTEGER NOT NULL, "
               "itemid INTEGER NOT NULL, sold INTEGER NOT NULL DEFAULT 0, "
               "PRIMARY KEY (run, itemid))")


def animals():
    """[(item id, price, stock)] of the sale in the configuration's order."""
    out = []
    for item, cfg in activities.settings(KEY).get("animals", {}).items():
        out.append((_int(item), _int(cfg.get("cost")), _int(cfg.get("stock"))))
    return out


def _running(db, now):
    run = activities.current_run(db, KEY, now)
    return run if run is not None and now < run[2] else None


def _sold(db, run, item):
    _tables(db)
    row = db.execute("SELECT sold FROM limit_sale_sold WHERE run = ? AND itemid = ?",
                     (run, item)).fetchone()
    return row[0] if row else 0


def _remain(db, run):
    return {str(item): str(max(0, stock - _sold(db, run, item))) for item, _, stock in animals()}


def offer(state, now):
    db = state.store.db
    run = _running(db, now)
    if run is None:
        return {}
    cfg = activities.settings(KEY)
    sale = animals()
    return {"data": {"endtime": str(run[2]), "number_config": str(cfg.get("number_config", "")),
                     "id": ",".join(str(item) for item, _, _ in sale),
                     "cost": {str(item): str(cost) for item, cost, _ in sale},
                     "remain": _remain(db, run[0]),
                     "timerefresh": str(max(1, _int(cfg.get("timerefresh"), 60))),
                     "days": str(max(1, -(-(run[2] - run[1]) // 86400)))}}


def _purchase(params):
    extra = params.get("activityParams")
    extra = extra if isinstance(extra, dict) else {}
    return _int(extra.get("dataid"), -1), _int(extra.get("itemid"), -1)


def check_buy(state, params, rules, now):
    """The purchase's animal row, price, house and run; refuses before
    anything is paid."""
    player = state.player
    db = state.store.db
    run = _running(db, now)
    if run is None:
        raise Refuse(CODE_NOT_RUNNING, "no limited sale runs")
    dataid, item = _purchase(params)
    found = [entry for entry in animals() if entry[0] == item]
    row = zoo.animal_row(rules, item)
    if not found or row is None:
        raise Refuse(CODE_NOT_ON_SALE, "that animal is not on sale")
    _, price, stock = found[0]
    if stock - _sold(db, run[0], item) <= 0:
        raise Refuse(CODE_SOLD_OUT, "that animal is sold out")
    if _int(player["login"].get("points")) < price:
        raise Refuse(CODE_CASH, "not enough cash")
    house, house_row = zoo.house_by_dataid(player, dataid, rules)
    if item not in zoo._accepted(house_row):
        raise Refuse(CODE_NOT_ACCEPTED, "the house does not take that animal")
    if zoo.room_left(house, reward=True) <= 0:
        raise Refuse(zoo.CODE_FULL, "the house is full")
    return run, price, house, dataid, item


def buy(state, params, rules, now):
    run, price, house, dataid, item = check_buy(state, params, rules, now)
    db = state.store.db
    login = state.player["login"]
    login["points"] = str(_int(login.get("points")) - price)
    db.execute("INSERT INTO limit_sale_sold (run, itemid, sold) VALUES (?, ?, 1) "
               "ON CONFLICT (run, itemid) DO UPDATE SET sold = sold + 1", (run[0], item))
    character = random.randint(1, 5)
    index, text = zoo.add_animal(house, item, character, now)
    return {"data": {"points": login["points"], "itemid": str(item), "dataid": str(dataid),
                     "itemindex": str(index), "character": str(character), "record": text,
                     "remain": _remain(db, run[0])}}


def handle(state, params, rules, now):
    if params["action"] == "getUserDailyMission":
        return offer(state, now)
    return buy(state, params, rules, now)
