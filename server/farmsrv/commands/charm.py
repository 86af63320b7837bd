"""The charm ranking: players ranked by the charm they gained in the current
week of the server's clock.

Every gain of charm goes through `add_charm`, which raises the player's
"charmValue" and the week's tally (table "charm_week": one row per player
and week). A week runs from Monday 00:00 UTC to the next; its end is the
"weekEnd" of "getUserActivityData". The last week's places 1 to 100 (with
at least one charm) may claim the reward of their tier once
("getRankAward"); the tiers are `AWARD_CONFIG`, sent to the game in the
load-game "CharmRank" so the game shows the same rewards the server pays.

"CharmRank" actions:
- "getRankListsWeek", "getLastRankListsWeek" ("start", "end"): every
  player with charm in that week, best first;
- "getRankListsFriend": the player and the friends, best first;
- "getRankListsNearBy" ("loc", "start", "end"): the players with a stored
  location, best first, each with its "distance" in metres;
- "getUserActivityData": "user" {"award", "weekEnd"} and "myRankInfo"
  {"last", "week"};
- "getRankAward" ("rank", "dataid", "award"): pays last week's reward.

Every answer stands in a "data" inside the command's data, as the game reads
it.

A list's rows are {"rank", "nickName", "gameuid", "score", "level",
"isvip"[, "distance"]} in "rankList" (keyed "0", "1", ...), the listed
players' records in "albumPlayers" (keyed by game id)."""

from ..protocol import CODE_BAD_PARAMS
from . import Command, Param, Refuse, command
from ..farm import add_to_package, to_int as _int
from .location import _table as _location_table, distance_m, parse_location
from . import zoo

CODE_NOTHING_TO_CLAIM = 9231   # no reward waits from last week (not placed, or no charm)
CODE_CLAIMED = 9232            # last week's reward was claimed already
CODE_WRONG_RANK = 9233         # the claimed rank is not the player's place last week
CODE_WRONG_AWARD = 9234        # the claimed items are not the reward of that place
CODE_NO_LOCATION = 9235        # no longer sent: without a location the nearby list is empty

WEEK_SECONDS = 7 * 86400
WEEK_ORIGIN = 4 * 86400        # Monday 1970-01-05 00:00 UTC
AWARD_PLACES = 100
MOST_ROWS = 200                # a list never holds more rows than this

CASH, COINS, EXP = 100020, 100021, 100022

# Rank key -> reward: "item" ("id:count,..."), optionally "animal" (ids). A
# key covers the places above the previous key up to its own value.
AWARD_CONFIG = (
    ("1", {"item": "100020:50,100030:3", "animal": "10027"}),
    ("5", {"item": "100020:30,100028:3"}),
    ("10", {"item": "100020:20,100027:2"}),
    ("20", {"item": "100021:5000,100026:2"}),
    ("50", {"item": "100021:3000"}),
    ("100", {"item": "100021:1000"}),
)


def week_of(now):
    return (int(now) - WEEK_ORIGIN) // WEEK_SECONDS


def week_end(now):
    return WEEK_ORIGIN + (week_of(now) + 1) * WEEK_SECONDS


def _tables(db):
    db.execute("CREATE TABLE IF NOT EXISTS charm_week ("
               "gameuid INTEGER NOT NULL, week INTEGER NOT NULL, score INTEGER NOT NULL, "
               "PRIMARY KEY (gameuid, week))")
    db.execute("CREATE TABLE IF NOT EXISTS charm_claims ("
               "gameuid INTEGER NOT NULL, week INTEGER NOT NULL, at INTEGER NOT NULL, "
               "PRIMARY KEY (gameuid, week))")


def show_charm(record):
    """The game reads a player's charm from "socialxpbad" (its "charmValue"
    is replaced on reading): a player record going to the game carries the
    server's "charmValue" there too. Returns the record."""
    record["socialxpbad"] = str(max(0, _int(record.get("charmValue"))))
    return record


def add_charm(state, amount, now, player=None):
    """Gives `player` (the command's player) `amount` charm: its
    "charmValue" and this week's tally; the new charm value (text)."""
    player = player or state.player
    login = player["login"]
    login["charmValue"] = str(_int(login.get("charmValue")) + amount)
    show_charm(login)
    if amount > 0:
        db = state.store.db
        _tables(db)
        db.execute("INSERT INTO charm_week (gameuid, week, score) VALUES (?, ?, ?) "
                   "ON CONFLICT (gameuid, week) DO UPDATE SET score = score + excluded.score",
                   (int(player["gameuid"]), week_of(now), int(amount)))
    return login["charmValue"]


def award_config():
    """The load-game "CharmRank" dictionary."""
    return {"awardConfig": {key: dict(reward) for key, reward in AWARD_CONFIG}}


def reward_of(rank):
    """The tier reward covering `rank`, or None."""
    for key, reward in AWARD_CONFIG:
        if _int(key) >= rank >= 1:
            return reward
    return None


def _scores(db, week):
    """{gameuid: score} of every player with charm in that week."""
    _tables(db)
    return {g: s for g, s in db.execute(
        "SELECT gameuid, score FROM charm_week WHERE week = ? AND score > 0", (week,))}


def _ordered(scores, gameuids):
    """The game ids ordered best first (ties: the lower game id first)."""
    return sorted(gameuids, key=lambda g: (-scores.get(g, 0), g))


def _place(db, week, gameuid):
    """(place, score) of a player in a week's overall list; place 0 when the
    player gained no charm that week."""
    scores = _scores(db, week)
    if gameuid not in scores:
        return 0, 0
    better = sum(1 for g, s in scores.items() if (-s, g) < (-scores[gameuid], gameuid))
    return better + 1, scores[gameuid]


def _row(player, rank, score):
    login = player["login"]
    return {"rank": str(rank), "nickName": str(login.get("displayname", "") or ""),
            "gameuid": str(player["gameuid"]), "score": str(score),
            "level": str(login.get("level", "1")), "isvip": str(_int(login.get("isvip")))}


def _list_reply(rows, players):
    from .friends import record as _friend_record  # friends reaches the session, which reads here
    return {"rankList": {str(i): row for i, row in enumerate(rows)},
            "albumPlayers": {str(p["gameuid"]): _friend_record(p) for p in players}}


def _overall(state, week, start, end):
    scores = _scores(state.store.db, week)
    rows, players = [], []
    for index, gameuid in enumerate(_ordered(scores, scores)):
        if index < start:
            continue
        if index > end:
            break
        player = state.store.player_by_gameuid(gameuid)
        if player is not None:
            rows.append(_row(player, index + 1, scores[gameuid]))
            players.append(player)
    return _list_reply(rows, players)


def _friends(state, now):
    from .friends import friends_of
    me = state.player
    everyone = {int(me["gameuid"]): me}
    for friend in friends_of(state.store, me["gameuid"], now):
        everyone[int(friend["gameuid"])] = friend
    scores = _scores(state.store.db, week_of(now))
    order = _ordered(scores, everyone)[:MOST_ROWS]
    rows = [_row(everyone[g], i + 1, scores.get(g, 0)) for i, g in enumerate(order)]
    return _list_reply(rows, [everyone[g] for g in order])


def _nearby(state, params, now):
    db = state.store.db
    _location_table(db)
    me = int(state.player["gameuid"])
    here = parse_location(params["loc"]) if params["loc"] else None
    if here is not None:
        db.execute("INSERT OR REPLACE INTO locations (gameuid, lat, lon, at) VALUES (?, ?, ?, ?)",
                   (me, here[0], here[1], now))
    else:
        stored = db.execute("SELECT lat, lon FROM locations WHERE gameuid = ?", (me,)).fetchone()
        if stored is None:
            # A player who shares no location has no one near: an empty
            # list, not a refusal (the game reloads the farm on a refusal).
            return _list_reply([], [])
        here = stored
    located = {g: (lat, lon) for g, lat, lon in db.execute(
        "SELECT gameuid, lat, lon FROM locations")}
    scores = _scores(db, week_of(now))
    rows, players = [], []
    for index, gameuid in enumerate(_ordered(scores, located)):
        if index < params["start"]:
            continue
        if index > params["end"]:
            break
        player = state.store.player_by_gameuid(gameuid)
        if player is None:
            continue
        row = _row(player, index + 1, scores.get(gameuid, 0))
        row["distance"] = str(int(distance_m(here, located[gameuid])))
        rows.append(row)
        players.append(player)
    return _list_reply(rows, players)


def _award_state(db, gameuid, now):
    """1 when last week's reward waits, 2 when it was claimed, else 0; and
    last week's (place, score)."""
    last = week_of(now) - 1
    place, score = _place(db, last, gameuid)
    claimed = db.execute("SELECT 1 FROM charm_claims WHERE gameuid = ? AND week = ?",
                         (gameuid, last)).fetchone() is not None
    if claimed:
        return 2, place, score
    if 1 <= place <= AWARD_PLACES and score >= 1:
        return 1, place, score
    return 0, place, score


def _user_data(state, now):
    db = state.store.db
    _tables(db)
    me = int(state.player["gameuid"])
    award, last_place, last_score = _award_state(db, me, now)
    place, score = _place(db, week_of(now), me)
    mine = {"week": _row(state.player, place, score)}
    if last_place > 0:
        mine["last"] = _row(state.player, last_place, last_score)
    return {"user": {"award": str(award), "weekEnd": str(week_end(now))}, "myRankInfo": mine}


def _items(text):
    """[(id, count)] of an "id:count,..." text; None when malformed."""
    out = []
    for entry in (e for e in text.split(",") if e.strip()):
        item, sep, count = entry.partition(":")
        if not sep or not item.strip().isdigit() or not count.strip().isdigit():
            return None
        out.append((int(item), int(count)))
    return out


def _pay(state, rules, reward, now):
    """Credits the reward's items and puts its first animal into the animal
    house when it has room; the reply's figures."""
    player = state.player
    login = player["login"]
    paid = {}
    for item, count in _items(reward["item"]) or []:
        if item == CASH:
            login["points"] = str(_int(login.get("points")) + count)
        elif item == COINS:
            login["coin"] = str(_int(login.get("coin")) + count)
        elif item == EXP:
            login["exp"] = str(_int(login.get("exp")) + count)
        else:
            paid[str(item)] = str(add_to_package(player, item, count))
    reply = {"points": login.get("points", "0"), "coin": login.get("coin", "0"),
             "exp": login.get("exp", "0"), "package": paid, "animal": "0"}
    animals = [a.split(":")[0] for a in reward.get("animal", "").split(",") if a.strip()]
    house, _ = zoo.own_house(player, rules)
    if animals and house is not None:
        kept = zoo.read_animals(house)
        if len(kept) < min(zoo.capacity(house), zoo.MOST_ANIMALS):
            kept.append([_int(animals[0]), now, 0, 0, 0, 1, 0])
            zoo.write_animals(house, kept)
            reply["animal"] = animals[0]
            reply["dataid"] = str(house.get("dataid"))
            reply["record"] = zoo.record(kept[-1])
    return reply


LIST_RANGE = {"start": Param(int, required=False, default=0, min=0, max=MOST_ROWS),
              "end": Param(int, required=False, default=99, min=0, max=MOST_ROWS - 1)}

ACTIONS = {
    "getRankListsWeek": LIST_RANGE,
    "getLastRankListsWeek": LIST_RANGE,
    "getRankListsFriend": {},
    "getRankListsNearBy": dict(LIST_RANGE, loc=Param(str, required=False, default="",
                                                     max_length=64)),
    "getUserActivityData": {},
    "getRankAward": {"rank": Param(int, min=1, max=AWARD_PLACES),
                     "dataid": Param(int, required=False, default=0, min=0),
                     "award": Param(str, max_length=256)},
}


@command("CharmRank", params={"action": Param(str, choices=tuple(ACTIONS))})
class CharmRank(Command):
    def read_params(self, raw):
        values = super().read_params(raw)
        extra = Command()
        extra.params = ACTIONS[values["action"]]
        values.update(Command.read_params(extra, raw))
        return values

    def check(self, state, params, rules):
        action = params["action"]
        if action == "getRankListsNearBy" and params["loc"] and parse_location(
                params["loc"]) is None:
            return (CODE_BAD_PARAMS, "loc is not a location")
        # The claim's refusals depend on the game clock (which week is the
        # last): apply raises them, which undoes the command.
        return None

    def apply(self, state, params, rules, now):
        # The game reads every answer of the ranking from a "data" inside
        # the command's data.
        return {"data": self._answer(state, params, rules, now)}

    def _answer(self, state, params, rules, now):
        action = params["action"]
        if action == "getRankListsWeek":
            return _overall(state, week_of(now), params["start"], params["end"])
        if action == "getLastRankListsWeek":
            return _overall(state, week_of(now) - 1, params["start"], params["end"])
        if action == "getRankListsFriend":
            return _friends(state, now)
        if action == "getRankListsNearBy":
            return _nearby(state, params, now)
        if action == "getUserActivityData":
            return _user_data(state, now)
        return self._claim(state, params, rules, now)

    def _claim(self, state, params, rules, now):
        db = state.store.db
        _tables(db)
        me = int(state.player["gameuid"])
        award, place, _ = _award_state(db, me, now)
        if award == 2:
            raise Refuse(CODE_CLAIMED, "last week's reward was claimed already")
        if award != 1:
            raise Refuse(CODE_NOTHING_TO_CLAIM, "no reward waits from last week")
        if params["rank"] != place:
            raise Refuse(CODE_WRONG_RANK, "that is not the player's place last week")
        reward = reward_of(place)
        if reward is None or params["award"] != reward["item"]:
            raise Refuse(CODE_WRONG_AWARD, "those are not the reward of that place")
        db.execute("INSERT INTO charm_claims (gameuid, week, at) VALUES (?, ?, ?)",
                   (me, week_of(now) - 1, now))
        reply = _pay(state, rules, reward, now)
        reply["award"] = "2"
        reply["rank"] = str(place)
        return reply
