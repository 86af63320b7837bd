"""The gift box and the slot machine: the monthly sign-in calendar, reward
codes and the lottery wheel.

Sign-in. The calendar follows the game clock's day (UTC): the record
"signInDays" of the farm keeps the month it counts for ("YYYY-MM"), the days
signed, the days made up and whether the monthly award was taken; a new
month starts it empty. "other/SignInActivity" "signIn" signs today (once),
"remedySign" makes up a missed day of this month for 2 cash (once a day),
"getAward" pays the monthly award when every day of the month is signed or
made up (once a month). A day pays one of its item; the items come from the
configuration the game reads ("SignInReward"; day 0 is the monthly award).
The load-game answer hands the game the calendar as "SignInActivity".

Reward codes. The server keeps the codes (eleven capitals or digits) with
their rewards ("points:50,100024:2"); a control request makes them. A player
redeems a code once; "reward/GetCDKeyRewardCmd" answers "code" 1 and the
rewards, 2 for a code the server does not know and 3 for one the player has
used (the game shows its failure message for both). A text that is not a
code's form is refused.

Lottery. The server decides every spin: the farm's "lotteryData" holds a
queue of wheel records (twelve cells from the configuration's
"LotteryPrize" rows, the stop cell drawn by weight, an extra prize shown
beside the wheel). "LotteryCmd" with "useCash" pays a spin (0 with a VIP
use of function 7, 2 with a ticket, 1 with 2 cash) and arms it; with
"rewardItem" and "rewardIndex" it claims the armed spin's prize, which must
be the stop cell of the queue's first record, pays it, drops the record and
answers the record it adds ("wheels"). "getLotteryData" hands the record.
"""

import calendar
import json
import random
import re
import secrets
import time

from . import Command, Param, Refuse, command, vip
from .chest import credit
from ..farm import package_items, to_int as _int

CODE_NOT_TODAY = 9970
CODE_SIGNED = 9971
CODE_NOT_MISSED = 9972
CODE_NO_CASH = 9973
CODE_MONTH_OPEN = 9974
CODE_AWARD_TAKEN = 9975
CODE_BAD_CODE = 9976
CODE_NOT_ARMED = 9977
CODE_ARMED = 9978
CODE_NOT_THE_PRIZE = 9979

SIGN_TAG = "SignInReward"
PRIZE_TAG = "LotteryPrize"
SIGN_RECORD = "signInDays"
LOTTERY = "lotteryData"
USED_CODES = "rewardCodesUsed"
REMEDY_PRICE = 2
SPIN_PRICE = 2
TICKET = 100024
LOTTERY_VIP_FUNC = 7
QUEUE = 3
WINS_KEEP = 10
CODE_FORM = re.compile(r"[A-Z0-9]{11}")
CODE_KEY = "rewardcode:"
WINS_KEY = "lottery_wins"

CODE_OK, CODE_UNKNOWN, CODE_USED = 1, 2, 3


# -- sign-in -------------------------------------------------------------------

def _today(now):
    t = time.gmtime(now)
    return t.tm_year, t.tm_mon, t.tm_mday, calendar.monthrange(t.tm_year, t.tm_mon)[1]


def _days(rules):
    """{day: (item, count)} of the configuration; day 0 the monthly award."""
    out = {}
    for row in rules.rows(SIGN_TAG):
        out[row.int("day")] = (row.int("item"), row.int("count", 1))
    return out


def sign_record(player, now):
    """The farm's calendar of this month (a new month starts empty)."""
    year, month, _, _ = _today(now)
    key = "%04d-%02d" % (year, month)
    loadgame = player["loadgame"]
    rec = loadgame.get(SIGN_RECORD)
    if not isinstance(rec, dict) or rec.get("month") != key:
        rec = {"month": key, "signed": [], "remedied": [], "award": ""}
        loadgame[SIGN_RECORD] = rec
    return rec


def _day_list(days):
    return ",".join(str(d) for d in days)


def sign_view(player, rules, now):
    """The "SignInActivity" entry of the load-game answer."""
    rec = sign_record(player, now)
    _, month, day, month_days = _today(now)
    days = _days(rules)
    award_def = {}
    for d in range(1, 32):
        item, count = days.get(d, (0, 0))
        award_def[str(d)] = "%d:%d" % (item, count)
    award = days.get(0, (0, 0))
    return {"nowMonth": str(month), "nowDate": str(day), "monthDays": str(month_days),
            "sign_list": _day_list(rec["signed"]), "remedy_list": _day_list(rec["remedied"]),
            "award_get": rec.get("award", ""), "sign_month": rec["month"],
            "itemDef": {"0": "%d:%d" % award}, "awardDef": award_def,
            "remedyDef": {"price": str(REMEDY_PRICE)}}


def _pay_day(player, rules, day):
    item, _ = _days(rules).get(day, (0, 0))
    if item and rules.row(item, "Item") is not None:
        credit(player, item, 1)


def _credit_any(player, rules, item, count):
    """Cash, coins, package goods, or a stored decoration for a Building row."""
    if rules.row(item, "Item") is None and rules.row(item, "Building") is not None:
        stored = player["loadgame"].setdefault("storedDecorations", [])
        stored.append({"id": str(item), "count": str(count)})
        return
    credit(player, item, count)


def _figures(player):
    login = player["login"]
    return {"points": str(_int(login.get("points"))), "coin": str(_int(login.get("coin")))}


@command("other/SignInActivity", params={
    "action": Param(str, choices=("signIn", "remedySign", "getAward")),
    "nowdate": Param(str, required=False, default="", max_length=2),
    "day": Param(int, required=False, default=0, min=0, max=31),
    "key": Param(str, required=False, default="", choices=("", "all"))})
class SignInActivity(Command):
    # The day is judged in apply, on the command's own clock.
    def apply(self, state, params, rules, now):
        player = state.player
        rec = sign_record(player, now)
        _, _, today, month_days = _today(now)
        signed = set(rec["signed"]) | set(rec["remedied"])
        action = params["action"]
        if action == "signIn":
            if params["nowdate"] != str(today):
                raise Refuse(CODE_NOT_TODAY, "the calendar is on another day")
            if today in signed:
                raise Refuse(CODE_SIGNED, "today is signed")
            rec["signed"].append(today)
            _pay_day(player, rules, today)
        elif action == "remedySign":
            day = params["day"]
            if not 1 <= day < today:
                raise Refuse(CODE_NOT_MISSED, "only a past day of this month is made up")
            if day in signed:
                raise Refuse(CODE_SIGNED, "the day is signed")
            login = player["login"]
            if _int(login.get("points")) < REMEDY_PRICE:
                raise Refuse(CODE_NO_CASH, "not enough cash")
            login["points"] = str(_int(login.get("points")) - REMEDY_PRICE)
            rec["remedied"].append(day)
            _pay_day(player, rules, day)
        else:
            if params["key"] != "all":
                raise Refuse(CODE_MONTH_OPEN, "the award is the month's")
            if rec.get("award"):
                raise Refuse(CODE_AWARD_TAKEN, "the award is taken")
            if len(signed) < month_days:
                raise Refuse(CODE_MONTH_OPEN, "days of the month are not signed")
            rec["award"] = "all"
            item, count = _days(rules).get(0, (0, 0))
            if item:
                _credit_any(player, rules, item, count)
        answer = _figures(player)
        answer["SignInActivity"] = sign_view(player, rules, now)
        return answer


# -- reward codes -----------------------------------------------------------------

def _reward_entries(text):
    out = []
    for entry in str(text or "").split(","):
        name, _, count = entry.partition(":")
        out.append((name, _int(count)))
    return out


def check_rewards(rules, text):
    """ValueError unless `text` is "name:count" entries the game can credit."""
    entries = _reward_entries(text)
    if not text or not entries:
        raise ValueError("rewards are name:count entries")
    for name, count in entries:
        if count < 1 or count > 100000:
            raise ValueError("a count is 1 to 100000")
        if name in ("points", "coins"):
            continue
        if not name.isdigit() or (rules.row(int(name), "Item") is None
                                  and rules.row(int(name), "Building") is None):
            raise ValueError("%s is no item of the configuration" % name)


def make_code(store, rules, code, rewards):
    """Keeps a reward code (made when `code` is empty); the code."""
    check_rewards(rules, rewards)
    if code:
        code = str(code).upper()
        if not CODE_FORM.fullmatch(code):
            raise ValueError("a code is eleven capitals or digits")
    else:
        alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789"
        code = "".join(secrets.choice(alphabet) for _ in range(11))
    with store.transaction():
        store.db.execute("INSERT OR REPLACE INTO server_state (key, value) VALUES (?, ?)",
                         (CODE_KEY + code, json.dumps({"rewards": rewards})))
    return code


def code_rewards(store, code):
    row = store.db.execute("SELECT value FROM server_state WHERE key = ?",
                           (CODE_KEY + code,)).fetchone()
    if row is None:
        return None
    try:
        return json.loads(row[0]).get("rewards")
    except (ValueError, AttributeError):
        return None


def handle_control(server, command):
    """POST {"rewards", "code"?}: keeps a reward code; GET tells what it takes."""
    if command is None:
        return {"takes": ["rewards", "code"]}
    code = make_code(server.store, server.rules, command.get("code") or "",
                     str(command.get("rewards") or ""))
    return {"code": code}


@command("reward/GetCDKeyRewardCmd", params={"reward_key": Param(str, max_length=64)})
class GetCDKeyRewardCmd(Command):
    def check(self, state, params, rules):
        if not CODE_FORM.fullmatch(params["reward_key"]):
            raise Refuse(CODE_BAD_CODE, "a code is eleven capitals or digits")

    def apply(self, state, params, rules, now):
        code = params["reward_key"]
        rewards = code_rewards(state.store, code)
        if rewards is None:
            return {"code": CODE_UNKNOWN}
        player = state.player
        used = player["loadgame"].setdefault(USED_CODES, [])
        if code in used:
            return {"code": CODE_USED}
        used.append(code)
        for name, count in _reward_entries(rewards):
            if name == "points":
                credit(player, 100020, count)
            elif name == "coins":
                credit(player, 100021, count)
            elif name.isdigit():
                _credit_any(player, rules, int(name), count)
        answer = {"code": CODE_OK, "rewards": rewards}
        answer.update(_figures(player))
        return answer


# -- lottery ----------------------------------------------------------------------

def _prizes(rules):
    return [(row.int("item"), row.int("count"), max(0, row.int("weight")))
            for row in rules.rows(PRIZE_TAG)][:12]


def new_wheel(rules, rng=random):
    """One wheel record: twelve cells, the stop cell drawn by weight, an
    extra prize (one of the cells)."""
    prizes = _prizes(rules)
    if len(prizes) < 12:
        return None
    cells = ["%d:%d" % (item, count) for item, count, _ in prizes]
    total = sum(w for _, _, w in prizes) or 12
    pick = rng.randrange(total)
    stop = 0
    for i, (_, _, w) in enumerate(prizes):
        if pick < (w if total else 1):
            stop = i
            break
        pick -= w
    extra = cells[rng.randrange(12)]
    return ",".join(cells + [str(stop), extra])


def _next_wheel(player, rec, rules):
    """The farm's next wheel record. The draws follow the farm's own count of
    wheels (the game is told each stop cell in advance anyway), so that a
    farm's answers can be made again."""
    drawn = _int(rec.get("drawn"))
    rec["drawn"] = str(drawn + 1)
    return new_wheel(rules, random.Random("%s:%d" % (player.get("gameuid"), drawn)))


def lottery_record(player, rules):
    """The farm's lottery: {"freeTimes", "queue", "drawn"}; the queue filled up."""
    loadgame = player["loadgame"]
    rec = loadgame.get(LOTTERY)
    if not isinstance(rec, dict) or not isinstance(rec.get("queue"), list):
        rec = {"freeTimes": "0", "queue": []}
        loadgame[LOTTERY] = rec
    while len(rec["queue"]) < QUEUE:
        wheel = _next_wheel(player, rec, rules)
        if wheel is None:
            break
        rec["queue"].append(wheel)
    return rec


def _wins(store):
    row = store.db.execute("SELECT value FROM server_state WHERE key = ?",
                           (WINS_KEY,)).fetchone()
    try:
        wins = json.loads(row[0]) if row else []
    except ValueError:
        wins = []
    return wins if isinstance(wins, list) else []


def lottery_view(store, player, rules):
    """The "lotteryData" of the load-game answer."""
    rec = lottery_record(player, rules)
    prizes = sorted(_prizes(rules), key=lambda p: p[2])[:3]
    wins = _wins(store) or ["0:TillKeep:100021:1000"]
    return {"freeTimes": str(_int(rec.get("freeTimes"))),
            "wheels": {str(i): w for i, w in enumerate(rec["queue"])},
            "roundReward": ",".join("%d:%d" % (item, count) for item, count, _ in prizes),
            "publicInfo": ",".join(wins)}


def _plain_name(name):
    return re.sub(r"[^A-Za-z0-9 _.-]", "", str(name or ""))[:24] or "null"


@command("LotteryCmd", params={
    "action": Param(str, required=False, default="", choices=("", "getLotteryData")),
    "useCash": Param(int, required=False, default=-1, choices=(-1, 0, 1, 2)),
    "ticketCnt": Param(int, required=False, default=0, min=0),
    "useVipCard": Param(int, required=False, default=0, choices=(0, 1)),
    "rewardItem": Param(str, required=False, default="", max_length=32),
    "rewardIndex": Param(int, required=False, default=-1, min=-1, max=11)})
class LotteryCmd(Command):
    def apply(self, state, params, rules, now):
        player = state.player
        rec = lottery_record(player, rules)
        if params["action"] == "getLotteryData":
            return {"data": {"lotteryData": lottery_view(state.store, player, rules)}}
        if params["rewardIndex"] >= 0:
            return self._claim(state, rec, params, rules)
        if params["useCash"] >= 0:
            return self._spin(player, rec, params, rules, now)
        raise Refuse(CODE_NOT_ARMED, "neither a spin nor a claim")

    def _spin(self, player, rec, params, rules, now):
        if _int(rec.get("freeTimes")) > 0:
            raise Refuse(CODE_ARMED, "a spin is armed")
        login = player["login"]
        way = params["useCash"]
        if way == 0:
            if params["useVipCard"] != 1 or not vip.func_available(player, rules, now,
                                                                    LOTTERY_VIP_FUNC):
                raise Refuse(CODE_NO_CASH, "no VIP spin left")
            vip.use_func(player, rules, now, LOTTERY_VIP_FUNC)
        elif way == 2:
            if _package_count(player, TICKET) < 1:
                raise Refuse(CODE_NO_CASH, "no ticket")
            credit(player, TICKET, -1)
        else:
            if _int(login.get("points")) < SPIN_PRICE:
                raise Refuse(CODE_NO_CASH, "not enough cash")
            login["points"] = str(_int(login.get("points")) - SPIN_PRICE)
        rec["freeTimes"] = "1"
        answer = _figures(player)
        answer["ticketCnt"] = str(_package_count(player, TICKET))
        return answer

    def _claim(self, state, rec, params, rules):
        player = state.player
        if _int(rec.get("freeTimes")) <= 0:
            raise Refuse(CODE_NOT_ARMED, "no spin is armed")
        if not rec["queue"]:
            raise Refuse(CODE_NOT_THE_PRIZE, "no wheel")
        fields = rec["queue"][0].split(",")
        stop = _int(fields[12], -1)
        if params["rewardIndex"] != stop or params["rewardItem"] != fields[stop]:
            raise Refuse(CODE_NOT_THE_PRIZE, "that is not the wheel's prize")
        item, _, count = fields[stop].partition(":")
        credit(player, _int(item), _int(count))
        rec["freeTimes"] = "0"
        rec["queue"].pop(0)
        added = _next_wheel(player, rec, rules)
        if added is not None:
            rec["queue"].append(added)
        name = _plain_name(player["login"].get("displayname"))
        wins = ["%s:%s:%s:%s" % (player["gameuid"], name, item, count)] + _wins(state.store)
        state.store.db.execute("INSERT OR REPLACE INTO server_state (key, value) VALUES (?, ?)",
                               (WINS_KEY, json.dumps(wins[:WINS_KEEP])))
        answer = {"wheels": {"0": added} if added else {}}
        answer.update(_figures(player))
        answer["ticketCnt"] = str(_package_count(player, TICKET))
        return answer


def _package_count(player, item_id):
    for entry in package_items(player):
        if isinstance(entry, dict) and str(entry.get("id")) == str(item_id):
            return _int(entry.get("count"))
    return 0


def with_giftbox(answer, store, player, rules, now):
    """The load-game answer with the calendar and the lottery as the game
    reads them (the farm's own bookkeeping stays on the server)."""
    answer = dict(answer)
    for key in (SIGN_RECORD, USED_CODES):
        answer.pop(key, None)
    answer["SignInActivity"] = sign_view(player, rules, now)
    answer[LOTTERY] = lottery_view(store, player, rules)
    return answer
