"""Server-wide activities: the double rewards on visitor and truck orders
(while one runs, the orders the game is shown carry the doubled coins, and
for the truck the doubled experience, and the server pays those),
the train-order, contribution and animal-mate events with their rankings,
and the invitation event.

The activities and their rewards are `server/activities.json`; its
"schedule" starts runs when the server first runs, POST /control/activity
starts and ends others (`control`). A run has a start, an end and an award
end (the end plus the activity's "awardSeconds"); the latest run of an
activity that has started is its current one. The login's "openparams"
names what runs (`openparams`).

Progress is kept per run and player (table "activity_progress"): the score
(train orders finished, items contributed, matings), the claimed tiers, the
all-players and rank rewards taken. Every claim is checked against the
configuration and the stored progress and recorded in the request's
transaction before it pays, so a claim sent twice pays once.

"other/ActivityBase" with the "activitykey" of an event (hud.py hands it
over) takes the actions:
- "getUserActivityData": {"data": {key: event}} (nothing inside "data" when
  the activity never ran);
- "getRankLists": {"data": {"totalPoints", "rankList", "myRankInfo"}};
- "getSelfAward" ("activityParams" {"key": tier}): a reached tier's reward;
- "getAllAward": the all-players reward, once the players' total reached
  the goal, for a player who took part;
- "getRankAward" ("activityParams" {"rank"}): after the run, the reward of
  the player's place;
- "ContributeItem" ("activityParams" {"num"}): gives that many of the
  event's item while the contribution runs; pays the reward per item.
"other/FacebookFeedActivity" takes "getUserActivityData", "sendRequest"
("uidList": social ids of the player's network friends joined by ",") and
"getAward" ("key": a tier of invited friends who came to play).
"""

import json
import os
import re

from . import Command, Param, Refuse, command
from ..farm import add_to_package, package_count, to_int as _int
from .. import social

CODE_NOT_RUNNING = 9930        # the activity is not running (or its claims are over)
CODE_NO_TIER = 9931            # no such reward tier
CODE_NOT_REACHED = 9932        # the tier, goal or place is not reached
CODE_CLAIMED = 9933            # that reward was claimed already
CODE_NOT_OVER = 9934           # rank rewards wait for the end of the run
CODE_NO_ITEMS = 9935           # not enough of the event's item in the package
CODE_NOT_FRIENDS = 9936        # an invited id is not a friend on the network
CODE_BAD_ACTION = 9937         # that action does not belong to that activity

CONFIG_PATH = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__)))), "activities.json")

EVENTS = ("TrainOrderActivity", "ContributeActivity", "AnimalMateActivity")
DOUBLES = ("NPCOrderDoubleActivity", "orderCarDoubleReward")
INVITE = "FacebookFeedActivity"
SALE = "SuperPigActivity"       # the limited-time animal sale (limitsale.py)
KEYS = EVENTS + DOUBLES + (INVITE, SALE)
ACTIONS = ("getUserActivityData", "getRankLists", "getSelfAward", "getAllAward",
           "getRankAward", "ContributeItem")
CASH, COINS, EXP = 100020, 100021, 100022
MOST_ROWS = 100
MOST_CONTRIBUTED = 9999
MOST_INVITED = 50
_SNS_ID = re.compile(r"[0-9]{1,19}")
_config = None


def config():
    """The activities' settings, read once and checked."""
    global _config
    if _config is None:
        with open(CONFIG_PATH, encoding="utf-8") as f:
            loaded = json.load(f)
        activities = loaded.get("activities", {})
        for key in activities:
            if key not in KEYS:
                raise ValueError("activities.json: unknown activity %s" % key)
        for entry in loaded.get("schedule", []):
            if entry.get("key") not in activities:
                raise ValueError("activities.json: schedule names no activity")
        _config = loaded
    return _config


def settings(key):
    return config()["activities"].get(key, {})


def check_rewards(rules):
    """Every reward of the configuration names an item the game knows; the
    names of those that do not."""
    wrong = []
    for key, cfg in config()["activities"].items():
        texts = list(cfg.get("awardSelf", {}).values()) + list(cfg.get("awardRank", {}).values())
        texts += list(cfg.get("awardDef", {}).values())
        if cfg.get("awardAll"):
            texts.append(cfg["awardAll"])
        for text in texts:
            parsed = reward_items(text)
            if parsed is None or any(item not in (CASH, COINS, EXP) and
                                     rules.row(item, "Item") is None for item, _ in parsed):
                wrong.append("%s %s" % (key, text))
    return wrong


def reward_items(text):
    """[(item, count)] of an "item:count" text ("," between several); None
    when malformed."""
    out = []
    for entry in (e for e in str(text).split(",") if e.strip()):
        item, sep, count = entry.partition(":")
        if not sep or not item.strip().isdigit() or not count.strip().isdigit():
            return None
        out.append((int(item), int(count)))
    return out


# -- runs ------------------------------------------------------------------

def _tables(db):
    db.execute("CREATE TABLE IF NOT EXISTS activity_runs ("
               "id INTEGER PRIMARY KEY, key TEXT NOT NULL, start INTEGER NOT NULL, "
               "end INTEGER NOT NULL, award_end INTEGER NOT NULL)")
    db.execute("CREATE TABLE IF NOT EXISTS activity_meta (name TEXT PRIMARY KEY, value TEXT)")
    db.execute("CREATE TABLE IF NOT EXISTS activity_progress ("
               "run INTEGER NOT NULL, gameuid INTEGER NOT NULL, score INTEGER NOT NULL DEFAULT 0, "
               "claimed TEXT NOT NULL DEFAULT '', all_taken INTEGER NOT NULL DEFAULT 0, "
               "rank_taken INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (run, gameuid))")
    db.execute("CREATE TABLE IF NOT EXISTS activity_invites ("
               "run INTEGER NOT NULL, gameuid INTEGER NOT NULL, snsid TEXT NOT NULL, "
               "at INTEGER NOT NULL, PRIMARY KEY (run, gameuid, snsid))")


def _ensure(db, now):
    """The tables, and the configuration's schedule once per server data."""
    _tables(db)
    if db.execute("SELECT 1 FROM activity_meta WHERE name = 'scheduled'").fetchone() is None:
        for entry in config().get("schedule", []):
            add_run(db, entry["key"], now + _int(entry.get("start")),
                    now + _int(entry.get("end"), _int(settings(entry["key"]).get("seconds"))))
        db.execute("INSERT INTO activity_meta (name, value) VALUES ('scheduled', ?)", (str(now),))


def add_run(db, key, start, end):
    award_end = end + _int(settings(key).get("awardSeconds"))
    cur = db.execute("INSERT INTO activity_runs (key, start, end, award_end) VALUES (?, ?, ?, ?)",
                     (key, int(start), int(end), int(award_end)))
    return cur.lastrowid


def current_run(db, key, now):
    """(id, start, end, award_end) of the latest run that has started; None."""
    _ensure(db, now)
    return db.execute("SELECT id, start, end, award_end FROM activity_runs WHERE key = ? AND "
                      "start <= ? ORDER BY start DESC, id DESC LIMIT 1", (key, now)).fetchone()


def control(store, command, now):
    """POST /control/activity {"key", "action": "start" | "end" | "score",
    "seconds"?, "gameuid"?, "score"?}: starts a run now (for "seconds", by
    default the activity's), ends the current run now (its claims stay open
    for "awardSeconds"), or adds to a player's score in the current run. GET
    (None) tells what it takes."""
    if command is None:
        return {"takes": ["key", "action", "seconds", "gameuid", "score"], "keys": list(KEYS)}
    key = command.get("key")
    action = command.get("action")
    if key not in KEYS:
        raise ValueError("key is one of %s" % ", ".join(KEYS))
    with store.transaction():
        db = store.db
        run = current_run(db, key, now)
        if action == "start":
            seconds = command.get("seconds", _int(settings(key).get("seconds"), 86400))
            if not isinstance(seconds, int) or isinstance(seconds, bool) or not 0 < seconds <= 10 ** 8:
                raise ValueError("seconds is a whole number from 1 to 100000000")
            run_id = add_run(db, key, now, now + seconds)
        elif action == "end":
            if run is None or run[2] <= now:
                raise ValueError("the activity is not running")
            db.execute("UPDATE activity_runs SET end = ?, award_end = ? WHERE id = ?",
                       (now, now + _int(settings(key).get("awardSeconds")), run[0]))
            run_id = run[0]
        elif action == "score":
            amount = command.get("score")
            if not isinstance(amount, int) or isinstance(amount, bool) or not 0 < amount <= 10 ** 6:
                raise ValueError("score is a whole number from 1 to 1000000")
            if store.player_by_gameuid(command.get("gameuid")) is None:
                raise ValueError("no such player")
            if run is None or run[2] <= now:
                raise ValueError("the activity is not running")
            _add_score(db, run[0], int(command["gameuid"]), amount)
            run_id = run[0]
        else:
            raise ValueError("action is start, end or score")
        start, end, award_end = db.execute(
            "SELECT start, end, award_end FROM activity_runs WHERE id = ?", (run_id,)).fetchone()
    return {"key": key, "run": run_id, "start": start, "endTime": end, "awardEndTime": award_end}


def openparams(db, stored, now):
    """The login's "openparams": the player's own entries without the
    activities' keys, then what runs now. The events and the invitation say
    1 while running or while their rewards can be claimed; the double
    rewards give their end (also after it, so the game switches them off);
    the limited sale gives "LimitActivity" with its end while it runs."""
    kept = [p for p in str(stored or "").split(",")
            if p.strip() and p.split(":", 1)[0].strip() not in KEYS + ("LimitActivity",)]
    for key in KEYS:
        run = current_run(db, key, now)
        if run is None:
            continue
        if key == SALE:
            # The limited sale: its end while it runs (the HUD's countdown).
            if now < run[2]:
                kept.append("LimitActivity:%d" % run[2])
        elif key in DOUBLES:
            kept.append("%s:%d" % (key, run[2]))
        elif now < (run[2] if key == INVITE else run[3]):
            kept.append("%s:1" % key)
    return ",".join(kept)


# -- double rewards -------------------------------------------------------------

# What each double-reward activity doubles while it runs: the visitor
# orders' coins; the truck orders' coins and experience. The game splits
# what it is shown into the reward and an equal bonus, so the orders it is
# shown carry the doubled figures and the server pays those.
DOUBLED = {"NPCOrderDoubleActivity": ("coin",), "orderCarDoubleReward": ("coin", "exp")}
VISITOR_DOUBLE, TRUCK_DOUBLE = DOUBLES
# The truck's carried reward (data id 99) keeps the figures of its delivery.
_CARRIED = "99"


def double_runs(db, key, now):
    """Whether the double-reward activity `key` runs at `now`."""
    run = current_run(db, key, now)
    return run is not None and run[1] <= now < run[2]


def doubled_output(text, keys):
    """An order's "order_output" ("key:value" joined by ",") with the values
    of `keys` doubled."""
    pieces = []
    for piece in str(text or "").split(","):
        key, sep, value = piece.partition(":")
        if sep and key.strip() in keys and value.strip().isdigit():
            piece = "%s:%d" % (key, 2 * int(value))
        pieces.append(piece)
    return ",".join(pieces)


def paid_output(db, key, order, now):
    """The "order_output" an order pays now: doubled while `key` runs."""
    text = order.get("order_output", "") if isinstance(order, dict) else ""
    return doubled_output(text, DOUBLED[key]) if double_runs(db, key, now) else text


def shown_order(db, key, order, now):
    """A copy of an order as the game is shown it now (see DOUBLED)."""
    if not isinstance(order, dict) or str(order.get("dataid")) == _CARRIED:
        return order
    shown = dict(order)
    if "order_output" in shown:
        shown["order_output"] = paid_output(db, key, order, now)
    return shown


def with_doubled_orders(answer, db, now):
    """The load answer with its visitor and truck orders as they are shown
    while a double-reward activity runs (the stored orders are untouched)."""
    for list_key, key in (("npcOrderlist", VISITOR_DOUBLE), ("orderlist", TRUCK_DOUBLE)):
        entries = answer.get(list_key)
        if not double_runs(db, key, now):
            continue
        if isinstance(entries, list):
            answer[list_key] = [shown_order(db, key, e, now) for e in entries]
        elif isinstance(entries, dict):
            answer[list_key] = {k: shown_order(db, key, e, now) for k, e in entries.items()}
    return answer


# -- progress -----------------------------------------------------------------

def _progress(db, run, gameuid):
    row = db.execute("SELECT score, claimed, all_taken, rank_taken FROM activity_progress "
                     "WHERE run = ? AND gameuid = ?", (run, gameuid)).fetchone()
    if row is None:
        return {"score": 0, "claimed": [], "all_taken": 0, "rank_taken": 0}
    return {"score": row[0], "claimed": [c for c in row[1].split(",") if c],
            "all_taken": row[2], "rank_taken": row[3]}


def _save(db, run, gameuid, progress):
    db.execute("INSERT INTO activity_progress (run, gameuid, score, claimed, all_taken, rank_taken) "
               "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (run, gameuid) DO UPDATE SET "
               "score = excluded.score, claimed = excluded.claimed, "
               "all_taken = excluded.all_taken, rank_taken = excluded.rank_taken",
               (run, gameuid, progress["score"], ",".join(progress["claimed"]),
                progress["all_taken"], progress["rank_taken"]))


def _add_score(db, run, gameuid, amount):
    progress = _progress(db, run, gameuid)
    progress["score"] += amount
    _save(db, run, gameuid, progress)


def add_score(state, key, amount, now):
    """Counts `amount` for the command's player in the running event `key`
    (a finished train order, a mating); nothing when it does not run."""
    db = state.store.db
    run = current_run(db, key, now)
    if run is not None and now < run[2] and amount > 0:
        _add_score(db, run[0], int(state.player["gameuid"]), amount)


def _standings(db, run):
    """[(gameuid, score)] best first (ties: the lower game id first); only
    players who scored."""
    return [(g, s) for g, s in db.execute(
        "SELECT gameuid, score FROM activity_progress WHERE run = ? AND score > 0 "
        "ORDER BY score DESC, gameuid ASC", (run,))]


def _place(standings, gameuid):
    for index, (g, _) in enumerate(standings):
        if g == gameuid:
            return index + 1
    return 0


def _row(player, rank, score):
    login = player["login"] if player else {}
    return {"rank": str(rank), "nickName": str(login.get("displayname", "") or ""),
            "gameuid": str(player["gameuid"]) if player else "0", "score": str(score),
            "level": str(login.get("level", "1")), "isvip": str(_int(login.get("isvip")))}


def _ranking(state, run):
    """"rankList", "myRankInfo", "totalPoints" and the listed players."""
    db = state.store.db
    standings = _standings(db, run)
    me = int(state.player["gameuid"])
    rows, players = {}, {}
    for index, (gameuid, score) in enumerate(standings[:MOST_ROWS]):
        player = state.store.player_by_gameuid(gameuid)
        if player is None:
            continue
        rows[str(len(rows))] = _row(player, index + 1, score)
        players[str(gameuid)] = player
    score = _progress(db, run, me)["score"]
    total = sum(s for _, s in standings)
    return {"rankList": rows, "myRankInfo": _row(state.player, _place(standings, me), score),
            "totalPoints": str(total)}, players


def _bracket_reward(cfg, place):
    """The "awardRank" reward of the first bracket at or above the place."""
    if place < 1:
        return None
    for bound, reward in cfg.get("awardRank", {}).items():
        if _int(bound) >= place:
            return reward
    return None


def _event(state, key, run, now):
    db = state.store.db
    cfg = settings(key)
    me = int(state.player["gameuid"])
    progress = _progress(db, run[0], me)
    ranking, players = _ranking(state, run[0])
    event = {"endTime": str(run[2]), "awardEndTime": str(run[3]),
             "awardRank": dict(cfg.get("awardRank", {})),
             "rankListAll": {"myRankInfo": ranking["myRankInfo"], "rankList": ranking["rankList"]},
             "userRankAward": str(progress["rank_taken"])}
    if key == "AnimalMateActivity":
        from .friends import record as _friend_record
        event["albumPlayers"] = {g: _friend_record(p) for g, p in players.items()}
        return event
    # The player's place and the reward of its bracket ("" without one), so
    # that the game knows after the run what the place pays without asking
    # for the ranking first.
    place = _int(ranking["myRankInfo"]["rank"])
    event["rankAward"] = str(_bracket_reward(cfg, place) or "")
    claimed = list(progress["claimed"])
    if key == "ContributeActivity":
        # A leading "0" marks a player who took part (the game reads a text
        # other than "" and "0" as having contributed).
        claimed = (["0"] + claimed + (["0"] if not claimed else [])) if progress["score"] > 0 \
            else ["0"]
        event.update({"activityItem": str(cfg.get("activityItem", 0)),
                      "activityItemAwardId": str(cfg.get("activityItemAwardId", 0)),
                      "activityItemAwardNum": str(cfg.get("activityItemAwardNum", 0))})
    event.update({"awardSelf": dict(cfg.get("awardSelf", {})), "userAward": ",".join(claimed),
                  "awardAll": str(cfg.get("awardAll", "")),
                  "awardAllLimit": str(cfg.get("awardAllLimit", 0)),
                  "totalPoints": ranking["totalPoints"], "userNum": str(progress["score"]),
                  "userAwardAll": str(progress["all_taken"])})
    return event


def pay(state, text):
    """Credits a reward text; the figures the reply carries."""
    login = state.player["login"]
    package = {}
    for item, count in reward_items(text) or []:
        if item == CASH:
            login["points"] = str(_int(login.get("points")) + count)
        elif item == COINS:
            login["coin"] = str(_int(login.get("coin")) + count)
        elif item == EXP:
            login["exp"] = str(_int(login.get("exp")) + count)
        else:
            package[str(item)] = str(add_to_package(state.player, item, count))
    return {"points": login.get("points", "0"), "coin": login.get("coin", "0"),
            "exp": login.get("exp", "0"), "package": package, "reward": text}


def _running_for_claims(run, now):
    if run is None or now >= run[3]:
        raise Refuse(CODE_NOT_RUNNING, "the activity is not running")


def _activity_param(params, name):
    extra = params.get("activityParams")
    value = extra.get(name) if isinstance(extra, dict) else None
    if isinstance(value, bool) or not isinstance(value, (str, int)) or \
            not str(value).strip().isdigit() or len(str(value).strip()) > 9:
        raise Refuse(CODE_NO_TIER, "activityParams %s is a whole number" % name)
    return str(value).strip()


def handle(state, params, rules, now):
    """An "other/ActivityBase" action of an event (hud.py hands it over)."""
    key, action = params["activitykey"], params["action"]
    db = state.store.db
    run = current_run(db, key, now)
    me = int(state.player["gameuid"])
    if action == "getUserActivityData":
        return {"data": {key: _event(state, key, run, now)} if run is not None else {}}
    if action == "getRankLists":
        if run is None:
            return {"data": {}}
        ranking, _ = _ranking(state, run[0])
        return {"data": ranking}
    _running_for_claims(run, now)
    cfg = settings(key)
    progress = _progress(db, run[0], me)
    if action == "getSelfAward":
        if key == "AnimalMateActivity":
            raise Refuse(CODE_BAD_ACTION, "the animal-mate event has no tiers")
        tier = _activity_param(params, "key")
        reward = cfg.get("awardSelf", {}).get(tier)
        if reward is None:
            raise Refuse(CODE_NO_TIER, "no such tier")
        if tier in progress["claimed"]:
            raise Refuse(CODE_CLAIMED, "that tier was claimed already")
        if progress["score"] < _int(tier):
            raise Refuse(CODE_NOT_REACHED, "the tier is not reached")
        progress["claimed"].append(tier)
    elif action == "getAllAward":
        if key == "AnimalMateActivity" or not cfg.get("awardAll"):
            raise Refuse(CODE_BAD_ACTION, "the activity has no all-players reward")
        if progress["all_taken"]:
            raise Refuse(CODE_CLAIMED, "the all-players reward was claimed already")
        tiers = list(cfg.get("awardSelf", {}))
        first = _int(tiers[0]) if tiers else 0
        total = sum(s for _, s in _standings(db, run[0]))
        if progress["score"] < max(1, first) or total < _int(cfg.get("awardAllLimit")):
            raise Refuse(CODE_NOT_REACHED, "the goal is not reached")
        reward = cfg["awardAll"]
        progress["all_taken"] = 1
    elif action == "getRankAward":
        if now < run[2]:
            raise Refuse(CODE_NOT_OVER, "the run is not over")
        if progress["rank_taken"]:
            raise Refuse(CODE_CLAIMED, "the rank reward was claimed already")
        rank = _int(_activity_param(params, "rank"))
        place = _place(_standings(db, run[0]), me)
        reward = _bracket_reward(cfg, place)
        if place == 0 or rank != place or reward is None:
            raise Refuse(CODE_NOT_REACHED, "that place is not the player's, or has no reward")
        progress["rank_taken"] = 1
    elif action == "ContributeItem":
        if key != "ContributeActivity":
            raise Refuse(CODE_BAD_ACTION, "only the contribution takes items")
        if now >= run[2]:
            raise Refuse(CODE_NOT_RUNNING, "the contribution is over")
        num = _int(_activity_param(params, "num"))
        item = _int(cfg.get("activityItem"))
        if not 1 <= num <= MOST_CONTRIBUTED or package_count(state.player, item) < num:
            raise Refuse(CODE_NO_ITEMS, "not enough of the event's item")
        add_to_package(state.player, item, -num)
        progress["score"] += num
        reward = "%d:%d" % (_int(cfg.get("activityItemAwardId")),
                            _int(cfg.get("activityItemAwardNum")) * num)
    else:
        raise Refuse(CODE_BAD_ACTION, "no such action")
    _save(db, run[0], me, progress)
    reply = pay(state, reward)
    reply["userNum"] = str(progress["score"])
    if action == "ContributeItem":
        # The figures the client takes: what is left of the event's item and
        # the players' total after this contribution.
        reply["package"][str(item)] = str(package_count(state.player, item))
        reply["totalPoints"] = str(sum(s for _, s in _standings(db, run[0])))
    return reply


# -- invitations --------------------------------------------------------------

def _invites(db, run, gameuid):
    return [(s, at) for s, at in db.execute(
        "SELECT snsid, at FROM activity_invites WHERE run = ? AND gameuid = ? ORDER BY at, snsid",
        (run, gameuid))]


def _successes(state, run, gameuid):
    """The invited ids whose players logged in after the invitation."""
    out = []
    for snsid, at in _invites(state.store.db, run, gameuid):
        number = _int(snsid)
        if not social.PLAYER_BASE <= number < social.OTHER_BASE:
            continue
        player = state.store.player_by_gameuid(number - social.PLAYER_BASE)
        if player is not None and _int(player["login"].get("lastlogintime")) > at:
            out.append(snsid)
    return out


def invite(state, params, rules, now):
    """An "other/FacebookFeedActivity" action."""
    db = state.store.db
    run = current_run(db, INVITE, now)
    me = int(state.player["gameuid"])
    action = params["action"]
    if action == "getUserActivityData":
        if run is None:
            return {"data": {"code": 0}}
        cfg = settings(INVITE)
        progress = _progress(db, run[0], me)
        day = now - now % 86400
        today = [s for s, at in _invites(db, run[0], me) if at >= day]
        return {"data": {"code": 1, "endTime": str(run[2]),
                         "awardDef": dict(cfg.get("awardDef", {})),
                         "getAward": {str(i): t for i, t in enumerate(progress["claimed"])},
                         "successList": {str(i): s for i, s in
                                         enumerate(_successes(state, run[0], me))},
                         "sendToday": ",".join(today)}}
    if run is None or now >= run[2]:
        raise Refuse(CODE_NOT_RUNNING, "the invitation event is not running")
    if action == "sendRequest":
        ids = [i.strip() for i in params["uidList"].split(",") if i.strip()]
        if not ids or len(ids) > MOST_INVITED or not all(_SNS_ID.fullmatch(i) for i in ids):
            raise Refuse(CODE_NOT_FRIENDS, "uidList holds 1 to 50 social ids")
        friends = {str(f) for f in social.friend_snsids(state.store, me)}
        if any(i not in friends for i in ids):
            raise Refuse(CODE_NOT_FRIENDS, "only friends on the network are invited")
        for snsid in ids:
            db.execute("INSERT OR IGNORE INTO activity_invites (run, gameuid, snsid, at) "
                       "VALUES (?, ?, ?, ?)", (run[0], me, snsid, now))
        return {"sent": str(len(ids))}
    # getAward
    tier = str(params["key"])
    cfg = settings(INVITE)
    reward = cfg.get("awardDef", {}).get(tier)
    progress = _progress(db, run[0], me)
    if reward is None:
        raise Refuse(CODE_NO_TIER, "no such tier")
    if tier in progress["claimed"]:
        raise Refuse(CODE_CLAIMED, "that tier was claimed already")
    if len(_successes(state, run[0], me)) < _int(tier):
        raise Refuse(CODE_NOT_REACHED, "not enough invited friends came")
    progress["claimed"].append(tier)
    _save(db, run[0], me, progress)
    return pay(state, reward)



@command("other/FacebookFeedActivity", params={
    "action": Param(str, choices=("getUserActivityData", "sendRequest", "getAward")),
    "uidList": Param(str, required=False, default="", max_length=2048),
    "key": Param(int, required=False, default=0, min=0, max=10 ** 6)})
class FacebookFeedActivityCmd(Command):
    """The invitation event (see `invite`)."""

    def apply(self, state, params, rules, now):
        return invite(state, params, rules, now)
