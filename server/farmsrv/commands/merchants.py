"""The travelling merchant's daily missions, from level 6. The load-game
record "merchants" holds the day's board: three rounds "11", "12", "13"
({"str_a": three task texts joined by ",", each "mission id:count done:
waiting until:completed flag:reward id:reward count"; "refreshtime": the
round reward "item id:count"; "finishtimes": 1 once the round reward was
claimed}), the buff "20" ({"buffid", "buffexpiretime"}), the exchange
"itemconfig" (id -> price in suns, entries 0-2 the buffs 1-3, then items) and
"day", the game day the board was drawn for.

"DailyMission" does one thing per "action":
- "getUserActivityData": the board; a new game day draws a new one (tasks
  from the configuration's Mission rows, with a generator seeded by the farm
  and the day);
- "completeDailyMissionByNode" {"dataid", "index", "missionid"}: a task of
  the current round is done; the server pays the task's reward from its own
  record (suns, item 100038; visit energy for 100034; package item 100020
  for 100020) and 10 exp. The client's "award" is not read;
- "NowMissionSpeedUp" {"dataid", "index", "missionid"}: ends a task's
  waiting time for 1 cash (at most 2400 s left) or 3, by the server's clock;
- "delNowMission" {"dataid", "index", "missionid"}: gives an open task up;
  another mission takes its place after WAIT seconds;
- "completeDailyMissionThree" {"dataid"}: claims the current round's reward
  once its three tasks are done (coins for 100021, visit energy for 100034,
  point vouchers 100024 for 100020, the package item otherwise);
- "exchangeBuff" {"buffid" 1-3}: a buff of BUFF_SECONDS for its price in
  suns, when none runs;
- "exchangeItem" {"itemid"}: an exchange item (entries 3-8) for its price in
  suns, into the package.
Every answer but "getUserActivityData" also carries the player's figures
after the command ("suns", "points", "coin", "exp", "visitEnerge"), which
the client takes over its own. Rewards and prices are the server's; the client's "award", "cost" and
"refreshtime" are not used. The tasks' progress is counted by the client:
the server takes a completion of a task of the current round once."""

import random

from . import Command, Param, Refuse, command
from ..farm import add_to_package, package_count, to_int

CODE_LEVEL = 9891           # below level 6
CODE_NO_TASK = 9892         # no such task in the current round
CODE_DONE = 9893            # the task or round reward was taken before
CODE_WAITING = 9894         # the task waits / does not wait
CODE_NO_CASH = 9895         # not enough cash for the speed-up
CODE_NOT_DONE = 9896        # the round's tasks are not all done
CODE_NO_SUNS = 9897         # not enough suns
CODE_NO_ENTRY = 9898        # no such exchange entry
CODE_BUFF_RUNS = 9899       # a buff runs already

LEVEL = 6
DAY = 86400
WAIT = 3600
BUFF_SECONDS = 3600
SUN = 100038
VISIT_ENERGY = 100034
CASH_ITEM = 100020
COIN_ITEM = 100021
VOUCHER_ITEM = 100024
TASK_EXP = 10
ROUNDS = ("11", "12", "13")
# The round rewards, round 1 to 3.
ROUND_REWARDS = ("100021:300", "100034:5", "100020:2")
# The exchange: buffs 1-3, then items, with their prices in suns.
EXCHANGE = (("1", 20), ("2", 20), ("3", 30), ("100024", 10), ("100026", 15), ("100027", 25))
ACTIONS = ("getUserActivityData", "completeDailyMissionByNode", "NowMissionSpeedUp",
           "delNowMission", "completeDailyMissionThree", "exchangeBuff", "exchangeItem")


def _level(player):
    return to_int(player["login"].get("level"), 1)


def _tasks(round_record):
    """The round's tasks as lists of six texts."""
    out = []
    for text in str(round_record.get("str_a", "")).split(","):
        fields = text.split(":")
        if len(fields) == 6:
            out.append(fields)
    return out


def _set_tasks(round_record, tasks):
    round_record["str_a"] = ",".join(":".join(t) for t in tasks)


def _mission_ids(rules):
    return [row.id for row in rules.rows("Mission") if row.id > 0]


def _draw_board(player, rules, now):
    day = now // DAY
    rng = random.Random("%s:merchants:%d" % (player.get("gameuid"), day))
    ids = _mission_ids(rules)
    board = {"day": str(day)}
    for n, key in enumerate(ROUNDS):
        picked = rng.sample(ids, min(3, len(ids)))
        tasks = [[str(m), "0", "0", "0", str(SUN), str(2 + n + rng.randint(0, 2))] for m in picked]
        record = {"refreshtime": ROUND_REWARDS[n], "finishtimes": "0"}
        _set_tasks(record, tasks)
        board[key] = record
    board["20"] = {"buffid": "0", "buffexpiretime": "0"}
    board["itemconfig"] = {key: str(price) for key, price in EXCHANGE}
    return board


def board(player, rules, now):
    """The player's board of today, drawn when missing or of another day."""
    loadgame = player["loadgame"]
    current = loadgame.get("merchants")
    if not isinstance(current, dict) or to_int(current.get("day"), -1) != now // DAY:
        buff = current.get("20") if isinstance(current, dict) else None
        current = _draw_board(player, rules, now)
        # A buff bought yesterday runs its hour out.
        if isinstance(buff, dict) and to_int(buff.get("buffexpiretime")) > now:
            current["20"] = buff
        loadgame["merchants"] = current
    return current


def open_params(player, params):
    """The login's "openparams" with "DailyMission:1" from level 6, which
    puts the merchant's tool shed on the farm (its board's way in)."""
    entries = [e for e in str(params or "").split(",") if e and e.split(":")[0] != "DailyMission"]
    if _level(player) >= LEVEL:
        entries.append("DailyMission:1")
    return ",".join(entries)


def current_round(merchants):
    """The key of the first round whose reward is not claimed (the last
    round when all are)."""
    for key in ROUNDS:
        if to_int(merchants.get(key, {}).get("finishtimes")) < 1:
            return key
    return ROUNDS[-1]


def _reply(merchants):
    return {k: v for k, v in merchants.items() if k != "day"}


def figures(player):
    """The player's figures after a command, which the client takes over its
    own: suns held, cash, coins, exp and visit energy."""
    login = player["login"]
    return {"suns": str(package_count(player, SUN)), "points": str(to_int(login.get("points"))),
            "coin": str(to_int(login.get("coin"))), "exp": str(to_int(login.get("exp"))),
            "visitEnerge": str(to_int(login.get("visit_energy")))}


def _credit(player, item_id, count, sun_default):
    """Pays `count` of the reward `item_id`."""
    login = player["login"]
    if item_id == VISIT_ENERGY:
        login["visit_energy"] = str(to_int(login.get("visit_energy")) + count)
    elif item_id == COIN_ITEM:
        login["coin"] = str(to_int(login.get("coin")) + count)
    elif item_id == CASH_ITEM:
        add_to_package(player, CASH_ITEM, count)
    else:
        add_to_package(player, SUN if sun_default else item_id, count)


@command("DailyMission", params={
    "action": Param(str, choices=ACTIONS),
    "dataid": Param(int, required=False, default=0),
    "index": Param(int, required=False, default=-1),
    "missionid": Param(str, required=False, default="", max_length=12),
    "award": Param(str, required=False, default="", max_length=64),
    "cost": Param(str, required=False, default="", max_length=12),
    "refreshtime": Param(str, required=False, default="", max_length=12),
    "buffid": Param(int, required=False, default=0),
    "itemid": Param(str, required=False, default="", max_length=12)})
class DailyMissionCmd(Command):
    """The merchant's board (module doc). Below level 6 the board is not
    drawn: "getUserActivityData" answers what the record holds, every other
    action is refused."""

    def check(self, state, params, rules):
        if params["action"] != "getUserActivityData" and _level(state.player) < LEVEL:
            raise Refuse(CODE_LEVEL, "the merchant comes from level %d" % LEVEL)

    def apply(self, state, params, rules, now):
        player = state.player
        action = params["action"]
        if action == "getUserActivityData":
            if _level(player) < LEVEL:
                merchants = player["loadgame"].get("merchants")
                return _reply(merchants) if isinstance(merchants, dict) else {}
            return _reply(board(player, rules, now))
        merchants = board(player, rules, now)
        reply = getattr(self, "_" + action)(player, merchants, params, now, rules)
        reply.update(figures(player))
        return reply

    def _task(self, merchants, params):
        key = current_round(merchants)
        if str(params["dataid"]) != key:
            raise Refuse(CODE_NO_TASK, "round %s is not the current one" % params["dataid"])
        tasks = _tasks(merchants[key])
        index = params["index"]
        if not 0 <= index < len(tasks) or tasks[index][0] != params["missionid"]:
            raise Refuse(CODE_NO_TASK, "no such task")
        return merchants[key], tasks, tasks[index]

    def _completeDailyMissionByNode(self, player, merchants, params, now, rules):
        record, tasks, task = self._task(merchants, params)
        if task[3] == "1":
            raise Refuse(CODE_DONE, "the task was completed before")
        if to_int(task[2]) > now:
            raise Refuse(CODE_WAITING, "the task is still waiting")
        task[3] = "1"
        _set_tasks(record, tasks)
        _credit(player, to_int(task[4]), to_int(task[5]), sun_default=True)
        login = player["login"]
        login["exp"] = str(to_int(login.get("exp")) + TASK_EXP)
        return _reply(merchants)

    def _NowMissionSpeedUp(self, player, merchants, params, now, rules):
        record, tasks, task = self._task(merchants, params)
        left = to_int(task[2]) - now
        if left <= 0:
            raise Refuse(CODE_WAITING, "the task does not wait")
        cost = 1 if left <= 2400 else 3
        login = player["login"]
        if to_int(login.get("points")) < cost:
            raise Refuse(CODE_NO_CASH, "not enough cash for the speed-up")
        login["points"] = str(to_int(login.get("points")) - cost)
        task[2] = "0"
        _set_tasks(record, tasks)
        reply = _reply(merchants)
        reply["cost"] = str(cost)
        return reply

    def _delNowMission(self, player, merchants, params, now, rules):
        record, tasks, task = self._task(merchants, params)
        if task[3] == "1":
            raise Refuse(CODE_DONE, "a completed task stays")
        if to_int(task[2]) > now:
            raise Refuse(CODE_WAITING, "the task is waiting already")
        taken = {t[0] for t in tasks}
        rng = random.Random("%s:%s:%d" % (player.get("gameuid"), task[0], now))
        choices = [str(m) for m in sorted(_mission_ids(rules))
                   if str(m) not in taken] or [task[0]]
        task[0] = rng.choice(choices)
        task[1] = "0"
        task[2] = str(now + WAIT)
        _set_tasks(record, tasks)
        return _reply(merchants)

    def _completeDailyMissionThree(self, player, merchants, params, now, rules):
        key = current_round(merchants)
        record = merchants[key]
        if str(params["dataid"]) != key:
            raise Refuse(CODE_NO_TASK, "round %s is not the current one" % params["dataid"])
        if to_int(record.get("finishtimes")) >= 1:
            raise Refuse(CODE_DONE, "the round reward was taken before")
        tasks = _tasks(record)
        if len(tasks) < 3 or any(t[3] != "1" for t in tasks):
            raise Refuse(CODE_NOT_DONE, "the round's tasks are not all done")
        item_id, _, count = str(record.get("refreshtime", "")).partition(":")
        item_id = to_int(item_id)
        # A round reward of 100020 is paid as point vouchers (100024), as the
        # board shows and credits it.
        if item_id == CASH_ITEM:
            item_id = VOUCHER_ITEM
        _credit(player, item_id, to_int(count), sun_default=False)
        record["finishtimes"] = "1"
        return _reply(merchants)

    def _pay_suns(self, player, price):
        if package_count(player, SUN) < price:
            raise Refuse(CODE_NO_SUNS, "not enough suns")
        add_to_package(player, SUN, -price)

    def _exchangeBuff(self, player, merchants, params, now, rules):
        entries = list(merchants.get("itemconfig", {}).items())
        buff = params["buffid"]
        if not 1 <= buff <= min(3, len(entries)):
            raise Refuse(CODE_NO_ENTRY, "no buff %d" % buff)
        record = merchants.setdefault("20", {"buffid": "0", "buffexpiretime": "0"})
        if to_int(record.get("buffid")) != 0 and to_int(record.get("buffexpiretime")) > now:
            raise Refuse(CODE_BUFF_RUNS, "a buff runs already")
        self._pay_suns(player, to_int(entries[buff - 1][1]))
        record["buffid"] = str(buff)
        record["buffexpiretime"] = str(now + BUFF_SECONDS)
        return _reply(merchants)

    def _exchangeItem(self, player, merchants, params, now, rules):
        entries = list(merchants.get("itemconfig", {}).items())[3:]
        price = next((to_int(p) for key, p in entries if key == params["itemid"]), None)
        if price is None:
            raise Refuse(CODE_NO_ENTRY, "no exchange item %r" % params["itemid"])
        self._pay_suns(player, price)
        add_to_package(player, params["itemid"], 1)
        return _reply(merchants)
