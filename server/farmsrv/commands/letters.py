"""Thank-you letters: a player thanks the friend who loaded a box of their
train with a letter; the friend collects up to five letters a day from the
mailbox (at most 40 held); letters buy one of four gift boxes (missing
letters paid with 3 cash each); the box's gift waits in the gift building
until it is collected once.

The player's letters are the login value "giftCard"; what the game reads at
load is the load-game "giftCardInfo":

    {"giftInfo": {"<time sent>": {"0": "<friend's gameuid>", ...}, ...},
     "getInfo":  {"YYYYMMDD": "<letters collected that day>"},
     "gift":     {"<reward kind or item id>": "<amount>"}}   # pending, or absent

Every amount comes from the stored records and the gift table here; the
client's "count", "reward" and "useCash" only say what it expects."""

import random
import time

from . import Command, Param, Refuse, command
from .friends import are_friends
from ..farm import add_to_package, next_dataid, to_int as _int

CODE_NOT_FRIEND = 9251       # the other player is no friend
CODE_NOT_HELPED = 9252       # no train box of the player that this friend loaded
CODE_NO_LETTER = 9253        # no such letter waits
CODE_DAY_FULL = 9254         # five letters were collected today
CODE_GIFT_WAITS = 9255       # a gift waits in the gift building already
CODE_TOO_FEW_LETTERS = 9256  # too few letters and no cash offered
CODE_NOT_ENOUGH_CASH = 9257  # not enough cash for the missing letters
CODE_NO_GIFT = 9258          # no gift waits
CODE_BAD_FRIEND_ID = 9259    # the friend's id is not a number

MAX_LETTERS = 40
LETTERS_PER_DAY = 5
CASH_PER_LETTER = 3

# The four boxes by gift index: letters needed and the two gifts a box may
# hold (one of them is drawn); "points" is cash.
GIFTS = {
    1: (5, (("230104", 1), ("points", 1))),
    2: (10, (("230071", 1), ("points", 3))),
    3: (20, (("230070", 1), ("points", 5))),
    4: (30, (("230105", 1), ("points", 10))),
}


def info(player):
    """The player's letter record, made when missing."""
    loadgame = player["loadgame"]
    record = loadgame.get("giftCardInfo")
    if not isinstance(record, dict):
        record = loadgame["giftCardInfo"] = {}
    for key in ("giftInfo", "getInfo"):
        if not isinstance(record.get(key), dict):
            record[key] = {}
    return record


def pending_gift(player):
    record = player["loadgame"].get("giftCardInfo")
    gift = record.get("gift") if isinstance(record, dict) else None
    return gift if isinstance(gift, dict) and gift else None


def letters(player):
    return _int(player["login"].get("giftCard"))


def _set_letters(player, count):
    player["login"]["giftCard"] = str(max(0, min(MAX_LETTERS, count)))


def day_text(now):
    return time.strftime("%Y%m%d", time.gmtime(now))


def collected_today(player, now):
    record = player["loadgame"].get("giftCardInfo")
    counts = record.get("getInfo") if isinstance(record, dict) else None
    return _int(counts.get(day_text(now))) if isinstance(counts, dict) else 0


def _find_letter(player, sent, fgameuid):
    """(outer key, inner key) of a letter from `fgameuid` sent at `sent`."""
    record = player["loadgame"].get("giftCardInfo")
    letters_by_time = record.get("giftInfo") if isinstance(record, dict) else None
    inner = letters_by_time.get(str(sent)) if isinstance(letters_by_time, dict) else None
    if isinstance(inner, dict):
        for key, value in inner.items():
            if _int(value) == fgameuid:
                return str(sent), key
    return None


def _friend_id(text):
    value = _int(text, -1)
    if value <= 0 or str(value) != str(text).strip():
        raise Refuse(CODE_BAD_FRIEND_ID, "the friend's id is not a number")
    return value


def _helped_box(player, dataid, fgameuid):
    orders = player["loadgame"].get("trainOrderlist")
    boxes = orders.values() if isinstance(orders, dict) else orders if isinstance(
        orders, list) else []
    for box in boxes:
        if (isinstance(box, dict) and _int(box.get("dataid")) == dataid
                and _int(box.get("helped_uid")) == fgameuid):
            return box
    return None


def _credit(player, rules, kind, amount):
    """Gives the player one gift: cash, coins or experience into the purse,
    a decoration into storage, any other item into the package."""
    login = player["login"]
    field = {"points": "points", "coin": "coin", "exp": "exp"}.get(kind)
    if field is not None:
        login[field] = str(_int(login.get(field)) + amount)
        return
    row = rules.row(kind, "Building")
    if row is not None and row.get("type") == "decoration":
        buildings = player["loadgame"].setdefault("buildings", [])
        for _ in range(amount):
            buildings.append({"dataid": str(next_dataid(player)), "itemid": str(row.id),
                              "gameuid": str(player["gameuid"]), "iso_x": "0", "iso_y": "0",
                              "state": "1", "direction": "0", "movingstate": "1",
                              "level": "1", "lv": "1"})
        return
    add_to_package(player, kind, amount)


ACTIONS = ("sendLetter", "collectCard", "exchangeGift", "getGift")


@command("ThanksLetterCmd", params={
    "action": Param(str, choices=ACTIONS),
    "count": Param(int, required=False, default=0),
    "fgameuid": Param(str, required=False, default="", max_length=20),
    "dataid": Param(int, required=False, default=0),
    "time": Param(int, required=False, default=0),
    "useCash": Param(int, required=False, default=0, min=0, max=1),
    "giftIndex": Param(int, required=False, default=0),
    "reward": Param(str, required=False, default="", max_length=64)})
class ThanksLetterCmd(Command):
    def check(self, state, params, rules):
        return getattr(self, "_check_" + params["action"])(state, params, rules)

    def apply(self, state, params, rules, now):
        return getattr(self, "_apply_" + params["action"])(state, params, rules, now)

    # -- a letter to the friend who loaded a train box --------------------------------

    def _check_sendLetter(self, state, params, rules):
        fgameuid = _friend_id(params["fgameuid"])
        if _helped_box(state.player, params["dataid"], fgameuid) is None:
            raise Refuse(CODE_NOT_HELPED, "no box of the train that this friend loaded")

    def _apply_sendLetter(self, state, params, rules, now):
        fgameuid = _friend_id(params["fgameuid"])
        me = state.player
        if not are_friends(state.store, me["gameuid"], fgameuid, now):
            raise Refuse(CODE_NOT_FRIEND, "the player is no friend")
        friend = state.store.player_by_gameuid(fgameuid)
        if friend is None:
            raise Refuse(CODE_NOT_FRIEND, "no such player")
        _helped_box(me, params["dataid"], fgameuid)["helped_uid"] = "0"
        inbox = info(friend)["giftInfo"]
        sent = inbox.setdefault(str(now), {})
        index = 0
        while str(index) in sent:
            index += 1
        sent[str(index)] = str(me["gameuid"])
        state.store.save_player(friend)
        return {"fgameuid": str(fgameuid), "time": str(now)}

    # -- collecting a letter from the mailbox ------------------------------------------

    def _check_collectCard(self, state, params, rules):
        fgameuid = _friend_id(params["fgameuid"])
        if _find_letter(state.player, params["time"], fgameuid) is None:
            raise Refuse(CODE_NO_LETTER, "no such letter")

    def _apply_collectCard(self, state, params, rules, now):
        me = state.player
        if collected_today(me, now) >= LETTERS_PER_DAY:  # the day is the game clock's
            raise Refuse(CODE_DAY_FULL, "five letters were collected today")
        outer, inner = _find_letter(me, params["time"], _friend_id(params["fgameuid"]))
        record = info(me)
        del record["giftInfo"][outer][inner]
        if not record["giftInfo"][outer]:
            del record["giftInfo"][outer]
        today = day_text(now)
        record["getInfo"][today] = str(_int(record["getInfo"].get(today)) + 1)
        _set_letters(me, letters(me) + 1)
        return {"giftCard": me["login"]["giftCard"], "getInfo": record["getInfo"]}

    # -- letters for a gift box ---------------------------------------------------------

    def _check_exchangeGift(self, state, params, rules):
        me = state.player
        if params["giftIndex"] not in GIFTS:
            raise Refuse(CODE_NO_GIFT, "no such gift box")
        if pending_gift(me) is not None:
            raise Refuse(CODE_GIFT_WAITS, "a gift waits in the gift building")
        need, _ = GIFTS[params["giftIndex"]]
        missing = max(0, need - letters(me))
        if missing and not params["useCash"]:
            raise Refuse(CODE_TOO_FEW_LETTERS, "too few letters")
        if _int(me["login"].get("points")) < missing * CASH_PER_LETTER:
            raise Refuse(CODE_NOT_ENOUGH_CASH, "not enough cash for the missing letters")

    def _apply_exchangeGift(self, state, params, rules, now):
        me = state.player
        need, choices = GIFTS[params["giftIndex"]]
        have = letters(me)
        missing = max(0, need - have)
        if missing:
            me["login"]["points"] = str(_int(me["login"].get("points"))
                                        - missing * CASH_PER_LETTER)
        _set_letters(me, have - min(have, need))
        # The box holds one of its two gifts, drawn here.
        draw = random.Random("%s:%s:%s" % (me["gameuid"], now, params["giftIndex"]))
        kind, amount = choices[draw.randrange(len(choices))]
        gift = {kind: str(amount)}
        info(me)["gift"] = gift
        return {"gift": gift, "giftCard": me["login"]["giftCard"],
                "points": me["login"]["points"]}

    # -- the waiting gift collected -----------------------------------------------------

    def _check_getGift(self, state, params, rules):
        if pending_gift(state.player) is None:
            raise Refuse(CODE_NO_GIFT, "no gift waits")

    def _apply_getGift(self, state, params, rules, now):
        me = state.player
        gift = pending_gift(me)
        info(me).pop("gift", None)
        for kind, amount in gift.items():
            _credit(me, rules, str(kind), max(0, _int(amount)))
        return {"gift": gift, "points": me["login"].get("points", "0"),
                "coin": me["login"].get("coin", "0"), "exp": me["login"].get("exp", "0")}
