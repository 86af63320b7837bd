"""VIP cards and the VIP functions.

A player's VIP state is the load-game record "vip_card": "end_time" (the
game time the VIP time ends), "func_info" (the day's uses of each VIP
function, "id|uses|id|uses"), "box_data" (the box rewards), "buy_history"
(cards bought, "card|count|..."), "level" and "exp" (the VIP level the box
openings raise) and "day" (the game day the uses count for). The settings
come from the configuration the game reads ("VipConfig", "VipCard"); the
load-game answer hands them to the game as "vip_cfg".

"VipCardCmd" actions: "buyCard" sells a cash-priced card (days added to the
VIP time), "openBox" opens the day's VIP boxes (the reward of the day's
slot, whatever the client names), "getPoints" pays the VIP service
building's daily cash. Cards with a store price are sold by the store
(store.py): a "vip" package whose amount is the card id, credited by the
verified payment report (`grant_card`). Other
modules ask `func_available` / `use_func` before granting a VIP function
(free speed-ups, shorter waits).
"""

from . import Command, Param, Refuse, command
from .chest import credit
from .visitors import CODE_ALREADY_USED, CODE_NOT_VIP
from ..farm import to_int as _int

CODE_BOXES_USED = 9683
CODE_NO_CASH = 9684
CODE_PRICE = 9685
CODE_NO_BOX = 9686
CODE_NO_CARD = 9687
CODE_STORE_CARD = 9688
CODE_CARD_LIMIT = 9689
CODE_NO_ACTION = 9690
CODE_NOT_STORE_CARD = 9751  # a store order or payment for a card the store does not sell

CONFIG_TAG = "VipConfig"
CARD_TAG = "VipCard"
RECORD = "vip_card"
LOG = "vipBoxLog"
LOG_KEEP = 20
LIST_KEEP = 30
DAY = 86400

# VIP functions the server grants.
FN_FREE_SPEEDUP = 1
FN_DAILY_CASH = 2
FN_BOX = 3
FN_TRUCK_WAIT = 5
FN_TRAIN_HELP = 6
FN_WELL_SPEEDUP = 8

# What a player's own box opening is listed as.
OWN_OPENING = "7"


def config(rules):
    rows = rules.rows(CONFIG_TAG)
    return rows[0] if rows else None


def _bars(text):
    return [p for p in str(text or "").split("|") if p != ""]


def _pairs(text):
    parts = _bars(text)
    return [(_int(parts[i]), _int(parts[i + 1])) for i in range(0, len(parts) - 1, 2)]


def _pair_text(pairs):
    return "|".join("%d|%d" % (k, v) for k, v in pairs)


def func_max(rules, func_id):
    row = config(rules)
    for fid, most in _pairs(row.get("func_info") if row is not None else ""):
        if fid == func_id:
            return most
    return 0


def cards(rules):
    """{card id: row} of the cards on sale."""
    return {int(row.id): row for row in rules.rows(CARD_TAG)}


def record(player, rules, now):
    """The player's VIP record as of `now` (a copy; the day's uses start
    over on a new game day)."""
    stored = player["loadgame"].get(RECORD)
    rec = dict(stored) if isinstance(stored, dict) else {}
    row = config(rules)
    rec.setdefault("end_time", "0")
    rec.setdefault("buy_history", "")
    rec.setdefault("level", "0")
    rec.setdefault("exp", "0")
    if not rec.get("box_data"):
        rec["box_data"] = str(row.get("box_data", "")) if row is not None else ""
    if _int(rec.get("day"), -1) != now // DAY:
        rec["func_info"] = ""
        rec["day"] = str(now // DAY)
    rec.setdefault("func_info", "")
    return rec


def save(player, rec):
    player["loadgame"][RECORD] = rec


def is_vip(player, rules, now):
    return _int(record(player, rules, now).get("end_time")) > now


def used(rec, func_id):
    return dict(_pairs(rec.get("func_info"))).get(func_id, 0)


def _count_one(text, key):
    pairs = _pairs(text)
    for i, (k, v) in enumerate(pairs):
        if k == key:
            pairs[i] = (k, v + 1)
            return _pair_text(pairs)
    return _pair_text(pairs + [(key, 1)])


def func_available(player, rules, now, func_id):
    """A VIP whose card lists the function with uses left today."""
    rec = record(player, rules, now)
    return _int(rec.get("end_time")) > now and used(rec, func_id) < func_max(rules, func_id)


def use_func(player, rules, now, func_id):
    """Counts one use of a function (`func_available` was asked)."""
    rec = record(player, rules, now)
    rec["func_info"] = _count_one(rec.get("func_info"), func_id)
    save(player, rec)


def vip_value(player, rules, now, func_id):
    """The function's daily figure (a wait cut, extra requests) for a VIP;
    0 for anyone else."""
    return func_max(rules, func_id) if is_vip(player, rules, now) else 0


def sync_on_load(player, rules, now):
    """The login's VIP flag follows the card once the player has one."""
    if isinstance(player["loadgame"].get(RECORD), dict):
        player["login"]["isvip"] = "1" if is_vip(player, rules, now) else "0"


def grant_card(player, rules, card_id, now):
    """Adds a bought card's days to the VIP time (or from now) and counts
    the purchase; the new record."""
    card = cards(rules)[card_id]
    rec = record(player, rules, now)
    start = max(_int(rec.get("end_time")), now)
    rec["end_time"] = str(start + card.int("days") * DAY)
    rec["buy_history"] = _count_one(rec.get("buy_history"), card_id)
    save(player, rec)
    player["login"]["isvip"] = "1"
    return rec


def check_store_card(player, rules, card_id):
    """Refuses a store order or payment report for a card that is not a
    store-priced card of the configuration, or whose purchase limit the
    player reached."""
    card = cards(rules).get(card_id)
    if card is None or card.int("dollar_tier") < 1:
        raise Refuse(CODE_NOT_STORE_CARD, "%s is no card of the store" % card_id)
    limit = card.int("max_buy")
    bought = dict(_pairs((player["loadgame"].get(RECORD) or {}).get("buy_history")))
    if limit >= 1 and bought.get(card_id, 0) >= limit:
        raise Refuse(CODE_CARD_LIMIT, "the card's purchase limit is reached")


def answer_record(rec):
    return {k: str(rec.get(k, "")) for k in ("end_time", "func_info", "box_data",
                                            "buy_history", "level", "exp")}


def _known_friends(store, player):
    """The player's friends that exist already: the neighbours are made by
    the friend commands, never by a login."""
    found, seen = [], {int(player["gameuid"])}
    for neighbour in store.seed.get("neighbours", []):
        other = store.player_by_uid(str(neighbour.get("uid", ""))) if neighbour.get("uid") else None
        if other is not None and int(other["gameuid"]) not in seen:
            seen.add(int(other["gameuid"]))
            found.append(other)
    for gameuid in store.friend_gameuids(int(player["gameuid"])):
        other = store.player_by_gameuid(gameuid) if gameuid not in seen else None
        if other is not None:
            seen.add(gameuid)
            found.append(other)
    return found


def _openings(store, player, now):
    rows = []
    others = _known_friends(store, player) if store is not None else []
    for who in [player] + others:
        for entry in who["loadgame"].get(LOG) or []:
            if isinstance(entry, dict):
                rows.append((_int(entry.get("time")), int(who["gameuid"]), entry))
    rows.sort(key=lambda r: -r[0])
    return rows[:LIST_KEEP]


def settings(store, player, rules, now):
    """The "vip_cfg" of the load-game answer."""
    row = config(rules)
    if row is None:
        return {}
    card_texts = {}
    for card_id, card in cards(rules).items():
        card_texts[str(card_id)] = "|".join(str(card.int(k)) for k in (
            "days", "raw_price", "price", "reserved", "max_buy", "dollar_tier"))
    friends, ids = [], []
    for _, gameuid, entry in _openings(store, player, now):
        friends += [str(entry.get(k, "")).replace("|", " ") for k in
                    ("kind", "name", "itemId", "count")]
        ids.append(str(gameuid))
    return {"cards": card_texts, "func_info": str(row.get("func_info", "")),
            "lv_cfg": str(row.get("lv_cfg", "")), "box_exp": str(row.int("box_exp")),
            "box_price": str(row.int("box_price")), "friends": "|".join(friends),
            "ids": "|".join(ids)}


def with_vip(answer, store, player, rules, now):
    """Adds "vip_card" and "vip_cfg" to a load-game answer."""
    if config(rules) is None:
        return answer
    answer[RECORD] = answer_record(record(player, rules, now))
    answer["vip_cfg"] = settings(store, player, rules, now)
    return answer


def _max_exp(lv_cfg, level):
    steps = [_int(v) for v in _bars(lv_cfg)]
    if not steps:
        return 0
    return steps[min(max(level, 0), len(steps) - 1)]


@command("VipCardCmd", params={
    "action": Param(str, choices=("getPoints", "openBox", "buyCard")),
    "reward": Param(str, required=False, default="", max_length=64),
    "cash": Param(int, required=False, default=0, min=0),
    "rewardIdx": Param(int, required=False, default=0),
    "cardId": Param(int, required=False, default=0)})
class VipCardCmd(Command):
    """The VIP card's actions; every figure comes from the configuration and
    the player's record."""

    def check(self, state, params, rules):
        getattr(self, "_check_" + params["action"])(state.player, params, rules)

    def apply(self, state, params, rules, now):
        return getattr(self, "_" + params["action"])(state, params, rules, now)

    # -- checks (what needs the game clock is refused in apply)

    def _check_getPoints(self, player, params, rules):
        if config(rules) is None:
            raise Refuse(CODE_NO_ACTION, "this game has no VIP")

    def _check_openBox(self, player, params, rules):
        row = config(rules)
        if row is None:
            raise Refuse(CODE_NO_ACTION, "this game has no VIP")
        if not _pairs(row.get("box_data")):
            raise Refuse(CODE_NO_BOX, "no box rewards")
        price = row.int("box_price")
        if params["cash"] < price:
            raise Refuse(CODE_PRICE, "the price is %d" % price)
        if _int(player["login"].get("points")) < price:
            raise Refuse(CODE_NO_CASH, "not enough cash")

    def _check_buyCard(self, player, params, rules):
        card = cards(rules).get(params["cardId"])
        if card is None:
            raise Refuse(CODE_NO_CARD, "no such card")
        if card.int("dollar_tier") > 0:
            raise Refuse(CODE_STORE_CARD, "this card is sold in the store only")
        price = card.int("price")
        if params["cash"] < price:
            raise Refuse(CODE_PRICE, "the price is %d" % price)
        limit = card.int("max_buy")
        bought = dict(_pairs((player["loadgame"].get(RECORD) or {}).get("buy_history")))
        if limit >= 1 and bought.get(params["cardId"], 0) >= limit:
            raise Refuse(CODE_CARD_LIMIT, "the card's purchase limit is reached")
        if _int(player["login"].get("points")) < price:
            raise Refuse(CODE_NO_CASH, "not enough cash")

    # -- actions

    def _getPoints(self, state, params, rules, now):
        player = state.player
        if not is_vip(player, rules, now):
            raise Refuse(CODE_NOT_VIP, "not a VIP")
        # Once a day; the function's figure is the cash it pays.
        if used(record(player, rules, now), FN_DAILY_CASH) >= 1:
            raise Refuse(CODE_ALREADY_USED, "the daily points were taken")
        amount = func_max(rules, FN_DAILY_CASH)
        use_func(player, rules, now, FN_DAILY_CASH)
        login = player["login"]
        login["points"] = str(_int(login.get("points")) + amount)
        return {"points": login["points"], "credited": str(amount)}

    def _openBox(self, state, params, rules, now):
        player = state.player
        row = config(rules)
        rec = record(player, rules, now)
        if _int(rec.get("end_time")) <= now:
            raise Refuse(CODE_NOT_VIP, "not a VIP")
        opened = used(rec, FN_BOX)
        if opened >= func_max(rules, FN_BOX):
            raise Refuse(CODE_BOXES_USED, "today's boxes are opened")
        rewards = _pairs(rec.get("box_data")) or _pairs(row.get("box_data"))
        if not rewards:
            raise Refuse(CODE_NO_BOX, "no box rewards")
        price = row.int("box_price")
        login = player["login"]
        login["points"] = str(_int(login.get("points")) - price)
        slot = opened % len(rewards)
        item_id, count = rewards[slot]
        credit(player, item_id, count)
        rec["func_info"] = _count_one(rec.get("func_info"), FN_BOX)
        level, exp = _int(rec.get("level")), _int(rec.get("exp"))
        gained = row.int("box_exp")
        # Without level thresholds the experience only grows (as the game
        # reckons it).
        if not _bars(row.get("lv_cfg")) or exp + gained < _max_exp(row.get("lv_cfg"), level):
            exp += gained
        else:
            level, exp = level + 1, gained
        rec["level"], rec["exp"] = str(level), str(exp)
        save(player, rec)
        name = str(login.get("displayname") or "")
        if not name or name.lower() == "null":
            name = str(player["gameuid"])
        log = [e for e in player["loadgame"].get(LOG) or [] if isinstance(e, dict)]
        log.insert(0, {"kind": OWN_OPENING, "name": name, "itemId": str(item_id),
                       "count": str(count), "time": str(now)})
        player["loadgame"][LOG] = log[:LOG_KEEP]
        return {RECORD: answer_record(rec), "reward": "%d:%d" % (item_id, count),
                "rewardIdx": str(opened), "cost": str(price), "points": login["points"],
                "coin": str(login.get("coin", "0")), "exp": str(login.get("exp", "0"))}

    def _buyCard(self, state, params, rules, now):
        player = state.player
        card = cards(rules)[params["cardId"]]
        price = card.int("price")
        login = player["login"]
        login["points"] = str(_int(login.get("points")) - price)
        rec = grant_card(player, rules, params["cardId"], now)
        return {RECORD: answer_record(rec), "cost": str(price), "points": login["points"]}
