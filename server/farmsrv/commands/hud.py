"""Levels and achievements: the server raises the player's level when the
experience has reached the level's threshold and credits each level's
rewards once; it pays an achievement's stage once, when the stage's
threshold is reached. The thresholds and rewards are those of the
configuration the game reads (Level and Achievement rows)."""

import re

from . import (Command, Param, Refuse, activities, command, guard, limitsale, offers, paypackage,
               sevenday, shop, tenday, train, windmill_help)
from . import orders as truck_orders
from . import tutorial
from ..protocol import CODE_BAD_PARAMS
from ..farm import to_int as _int

EXP_CAP = 5924371
LEVEL_CAP = 65
# Experience that ends levels 0 and 1 (the game's first bar).
FIRST_LEVEL_EXP = 6
CASH_ITEM = 100020
COIN_ITEM = 100021
CHARM_ACHIEVEMENT = 40031

CODE_NO_LEVEL_UP = 9120
CODE_NO_ACHIEVEMENT = 9130
CODE_STAGE_NOT_NEXT = 9131
CODE_STAGE_NOT_REACHED = 9132

_SPLIT = re.compile(r"[ ,:_|]+")


def _pairs(text):
    tokens = [t for t in _SPLIT.split(str(text or "")) if t]
    return [(tokens[i], _int(tokens[i + 1])) for i in range(0, len(tokens) - 1, 2)]


def top_level(rules):
    """The highest level a player reaches: the cap, or the configuration's
    highest Level row when the table ends below it."""
    return min(LEVEL_CAP, rules.max_level())


def _reaches_next_level(level, exp, rules):
    """The game's rule: levels 0 and 1 end at 6 experience, level L at its
    row's cumulative "levelupexpC". Nothing follows the top level."""
    if level >= top_level(rules):
        return False
    if level <= 1:
        return exp >= FIRST_LEVEL_EXP
    row = rules.level_row(level)
    previous = rules.level_row(level - 1)
    if row is None or previous is None or rules.level_row(level + 1) is None:
        return False
    return exp >= row.int("levelupexpC")


def level_exp_range(level, rules):
    """(first, end) experience of a level: a player of that level has at
    least `first` and less than `end` (end is None at the top level)."""
    first = 0
    if level >= 3:
        row = rules.level_row(level - 1)
        first = row.int("levelupexpC") if row is not None else 0
    elif level == 2:
        first = FIRST_LEVEL_EXP
    if level >= top_level(rules):
        return first, None
    if level <= 1:
        return first, FIRST_LEVEL_EXP
    row = rules.level_row(level)
    return first, (row.int("levelupexpC") if row is not None else None)


def fit_exp_to_level(login, rules):
    """Keeps a login's experience inside its level's range (a level set by a
    developer's control request): out of range it becomes the level's first
    experience."""
    level = _int(login.get("level"), 1)
    if level < 1:
        # Not a level a player reaches: a test's way to make every level
        # check refuse; the experience stays as it was.
        return
    exp = _int(login.get("exp"))
    first, end = level_exp_range(level, rules)
    if exp < first or (end is not None and exp >= end):
        login["exp"] = str(first)


def _add_package_item(loadgame, item_id, count):
    package = loadgame.setdefault("package", {})
    if not isinstance(package, dict):
        package = loadgame["package"] = {}
    items = package.setdefault("item", [])
    for entry in items:
        if str(entry.get("id")) == str(item_id):
            entry["count"] = str(_int(entry.get("count")) + count)
            return
    items.append({"id": str(item_id), "count": str(count)})


@command("user/LevelUp", params={"level": Param(int, min=0, max=LEVEL_CAP)})
class LevelUpCmd(Command):
    """Raises the level as far as the experience goes. "level" is the level
    the game shows; a request for a level the player has already left is
    refused, so a repeated request credits nothing twice."""

    def check(self, state, params, rules):
        login = state.player["login"]
        level = _int(login.get("level"), 1)
        exp = _int(login.get("exp"))
        if params["level"] != level:
            raise Refuse(CODE_NO_LEVEL_UP, "the level has changed")
        if exp <= EXP_CAP and not _reaches_next_level(level, exp, rules):
            raise Refuse(CODE_NO_LEVEL_UP, "the experience does not reach the next level")

    def apply(self, state, params, rules, now):
        login = state.player["login"]
        loadgame = state.player.setdefault("loadgame", {})
        level = _int(login.get("level"), 1)
        exp = _int(login.get("exp"))
        coin = _int(login.get("coin"))
        points = _int(login.get("points"))
        reached = []
        items = {}
        if exp > EXP_CAP:
            exp, level = EXP_CAP, top_level(rules)
        while _reaches_next_level(level, exp, rules):
            level += 1
            reached.append(level)
            row = rules.level_row(level)
            for item_id, count in _pairs(row.get("reward")) + _pairs(row.get("rewardItem")):
                if count <= 0:
                    continue
                if _int(item_id) == CASH_ITEM:
                    points += count
                elif _int(item_id) == COIN_ITEM:
                    coin += count
                else:
                    item = rules.row(item_id)
                    if item is not None and item.get("data_type") in ("material", "seed"):
                        _add_package_item(loadgame, item.id, count)
                        items[str(item.id)] = str(_int(items.get(str(item.id))) + count)
        login.update(level=str(level), exp=str(exp), coin=str(coin), points=str(points))
        return {"level": str(level), "exp": str(exp), "coin": str(coin), "points": str(points),
                "levels": [str(n) for n in reached], "items": items}


def _stage_flags(status):
    return [f for f in str(status or "").split(",") if f]


@command("achievement/AchievementReward",
         params={"itemindex": Param(int, min=1), "statusindex": Param(int, min=0, max=2)})
class AchievementRewardCmd(Command):
    """Pays stage "statusindex" of achievement "itemindex": it must be the
    next stage not yet collected, and the achievement's value (its score,
    the charm for the charm achievement) must have reached its threshold."""

    def _record(self, state, achievement_id):
        records = state.player.get("loadgame", {}).get("achievementlist", [])
        if isinstance(records, dict):
            records = list(records.values())
        for record in records:
            if isinstance(record, dict) and _int(record.get("dataid")) == achievement_id:
                return record
        return None

    def check(self, state, params, rules):
        row = rules.row(params["itemindex"], "Achievement")
        record = self._record(state, params["itemindex"])
        if row is None or record is None:
            raise Refuse(CODE_NO_ACHIEVEMENT, "no such achievement")
        stage = params["statusindex"]
        thresholds = [_int(t) for t in re.split(r"[,|]", str(row.get("stages", ""))) if t.strip()]
        collected = _stage_flags(record.get("status")).count("1")
        if stage != collected or stage >= len(thresholds):
            raise Refuse(CODE_STAGE_NOT_NEXT, "the stage is not the next one to collect")
        if params["itemindex"] == CHARM_ACHIEVEMENT:
            value = _int(state.player["login"].get("charmValue"))
        else:
            value = _int(record.get("score"))
        if value < thresholds[stage]:
            raise Refuse(CODE_STAGE_NOT_REACHED, "the stage's threshold is not reached")

    def apply(self, state, params, rules, now):
        row = rules.row(params["itemindex"], "Achievement")
        record = self._record(state, params["itemindex"])
        login = state.player["login"]
        sets = str(row.get("rewards", "")).split(";")
        stage = params["statusindex"]
        paid = {}
        if stage < len(sets):
            for pair in sets[stage].split(","):
                key, _, value = pair.partition(":")
                key = key.strip()
                if key == "exp":
                    login["exp"] = str(min(EXP_CAP, _int(login.get("exp")) + _int(value)))
                elif key == "points":
                    login["points"] = str(_int(login.get("points")) + _int(value))
                elif key == "coin":
                    login["coin"] = str(_int(login.get("coin")) + _int(value))
                else:
                    continue
                paid[key] = str(_int(value))
        record["status"] = ",".join(_stage_flags(record.get("status")) + ["1"])
        return {"status": record["status"], "exp": login.get("exp", "0"),
                "points": login.get("points", "0"), "coin": login.get("coin", "0"),
                "reward": paid}


# What a new level opens asks the server for data other features own (truck
# and train orders, the lottery, the growth fund; the merchants' tasks are
# merchants.py's). The
# answers are what the player's record holds; nothing is made up or credited
# here, and a level the player has not reached is refused.

CODE_LEVEL_NOT_REACHED = 9121


def _level(state):
    return _int(state.player["login"].get("level"), 1)


def _loadgame(state):
    loadgame = state.player.get("loadgame")
    return loadgame if isinstance(loadgame, dict) else {}


@command("order/GetOrderDataCmd", params={"action": Param(str, choices=("truck",)),
                                          "level": Param(int, min=1, max=LEVEL_CAP)})
class GetOrderDataCmd(Command):
    """The truck orders of the player's record, for a level reached."""

    def check(self, state, params, rules):
        if params["level"] > _level(state):
            raise Refuse(CODE_LEVEL_NOT_REACHED, "the level is not reached")

    def apply(self, state, params, rules, now):
        truck_orders.ensure_orders(state.player, rules, now)
        found = _loadgame(state).get("orderlist")
        if isinstance(found, list):
            found = {str(i): order for i, order in enumerate(found)}
        answer = {"orderlist": found if isinstance(found, dict) else {}}
        return activities.with_doubled_orders(answer, state.store.db, now)


@command("other/ActivityBase", params={
    "activitykey": Param(str, choices=("GrownFundActivity", "PackageBuyActivity",
                                       "AntiStealActivity", tenday.KEY, paypackage.KEY,
                                       sevenday.KEY, limitsale.KEY, windmill_help.KEY)
                 + activities.EVENTS),
    "action": Param(str, choices=("getUserActivityData", "buyPackage", "buyAntiStealTime",
                                  "getGrownAward", "buyItemByDay", "getAwardByKey",
                                  "getAwardPig", sevenday.ACTION) + activities.ACTIONS[1:] +
                    limitsale.ACTIONS),
    # An object for every action but the limited sale's data request, which
    # sends the game's channel id as a text.
    "activityParams": Param(object, required=False)})
class ActivityBaseCmd(Command):
    """The growth fund of the player's record (a row's reward, "getGrownAward",
    is the offers module's); the shop's package offers
    ("PackageBuyActivity" "buyPackage") are the shop module's, guard time
    ("AntiStealActivity" "buyAntiStealTime") the guard module's, the ten-day
    offer ("BuyTenDay") the tenday module's, the gift package's animals
    ("PayPackageActivity" "getAwardPig") the paypackage module's, the
    seven-day login reward ("LoginSevenDayActivity") the sevenday module's,
    the windmill help's record ("BigPinwheel") the windmill_help module's."""

    def _seven(self, params):
        return params["activitykey"] == sevenday.KEY

    def _paypackage(self, params):
        award = params["activitykey"] == paypackage.KEY
        if award != (params["action"] == "getAwardPig"):
            raise Refuse(paypackage.CODE_NO_OFFER, "no such activity action")
        return award

    def _tenday(self, params):
        tenday_key = params["activitykey"] == tenday.KEY
        if not tenday_key and params["action"] in ("buyItemByDay", "getAwardByKey"):
            raise Refuse(tenday.CODE_NO_BOX, "no such activity action")
        return tenday_key

    def _package(self, params):
        package = params["activitykey"] == "PackageBuyActivity"
        if package != (params["action"] == "buyPackage"):
            raise Refuse(shop.CODE_NO_OFFER, "no such activity action")
        return package

    def _guard(self, params):
        bought = params["activitykey"] == "AntiStealActivity"
        if bought != (params["action"] == "buyAntiStealTime"):
            raise Refuse(guard.CODE_NO_PACKAGE, "no such activity action")
        return bought

    def _fund_claim(self, params):
        claim = params["action"] == "getGrownAward"
        if claim and params["activitykey"] != "GrownFundActivity":
            raise Refuse(offers.CODE_NO_FUND_ROW, "no such activity action")
        return claim

    def _event(self, params):
        event = params["activitykey"] in activities.EVENTS
        if not event and params["action"] in activities.ACTIONS[1:]:
            raise Refuse(activities.CODE_BAD_ACTION, "no such activity action")
        return event

    def _sale(self, params):
        sale = params["activitykey"] == limitsale.KEY
        if sale != (params["action"] in limitsale.ACTIONS):
            raise Refuse(limitsale.CODE_NOT_ON_SALE, "no such activity action")
        return sale

    def _windmill(self, params):
        windmill = params["activitykey"] == windmill_help.KEY
        if windmill and params["action"] != "getUserActivityData":
            raise Refuse(windmill_help.CODE_NO_ACTION, "no such windmill action")
        return windmill

    def check(self, state, params, rules):
        if self._windmill(params):
            return
        # The sale's refusals depend on the game clock: limitsale raises
        # them in apply, before it pays.
        if self._sale(params):
            return
        if self._seven(params):
            sevenday.check_claim(state, params, rules)
            return
        if self._paypackage(params):
            paypackage.check_award(state, params, rules)
            return
        if self._tenday(params):
            if params["action"] == "getAwardByKey":
                tenday.check_award(state, params)
            elif params["action"] != "buyItemByDay" and params["action"] != "getUserActivityData":
                raise Refuse(tenday.CODE_NO_BOX, "no such activity action")
            return
        # The events' refusals depend on the game clock and the stored
        # progress: activities.handle raises them in apply.
        if self._event(params):
            return
        if self._fund_claim(params):
            offers.check_claim(state, params, rules)
        elif self._guard(params):
            guard.check_purchase(state, params, rules)
        elif self._package(params):
            shop.check_package(state, params, rules)

    def apply(self, state, params, rules, now):
        if self._sale(params):
            return limitsale.handle(state, params, rules, now)
        if self._windmill(params):
            return {windmill_help.KEY: windmill_help.view(state.store, state.player, now)}
        if self._seven(params):
            return sevenday.apply_claim(state, params, rules, now)
        if self._paypackage(params):
            return paypackage.apply_award(state, params, rules, now)
        if self._tenday(params):
            if params["action"] == "buyItemByDay":
                return tenday.apply_buy(state, params, now)
            if params["action"] == "getAwardByKey":
                return tenday.apply_award(state, params, now)
            return {"data": {tenday.KEY: tenday.offer_view(state, now)}}
        if self._event(params):
            return activities.handle(state, params, rules, now)
        if self._fund_claim(params):
            return offers.apply_claim(state, params, rules, now)
        if self._guard(params):
            return guard.apply_purchase(state, params, rules, now)
        if self._package(params):
            return shop.apply_package(state, params, rules, now)
        fund = _loadgame(state).get("GFActivity")
        if not isinstance(fund, dict):
            return {}
        return {"GrownFundActivity": {"data": {"GFActivity": fund}}}


@command("GeneratorNewData", params={"type": Param(str, choices=("order",)),
                                     "needData": Param(int, min=0, max=10),
                                     "isInit": Param(int, min=0, max=1)})
class GeneratorNewDataCmd(Command):
    """The first truck orders at level 4: the slots the record lacks are
    filled (orders.py); the request is refused before level 4."""

    def check(self, state, params, rules):
        if _level(state) < 4:
            raise Refuse(CODE_LEVEL_NOT_REACHED, "the truck orders open at level 4")

    def apply(self, state, params, rules, now):
        truck_orders.ensure_orders(state.player, rules, now)
        return {}


@command("order/OrderAddNew", params=dict(truck_orders.TRUCK_PARAMS, ordertype=Param(int, min=1, max=7),
                                          itemindex=Param(int, required=False, default=0,
                                                          min=0),
                                          isInit=Param(int, required=False, default=0)))
class OrderAddNewCmd(Command):
    """A truck slot's next order after its refill wait (orders.py); the
    train's orders (ordertype 4 without the truck's counts) at level 18, as
    the player's record holds them (the first ones are made when it holds
    none)."""

    def check(self, state, params, rules):
        if params["isInit"] == tutorial.ENDING:
            if not tutorial.running(state.player):
                raise Refuse(tutorial.CODE_TUTORIAL_NOT_RUNNING, "the newbie tutorial is not running")
            return
        if truck_orders.is_truck(params):
            return truck_orders.check_add_new(state, params, rules)
        if params["ordertype"] != train.TRAIN_ORDER_TYPE:
            raise Refuse(CODE_BAD_PARAMS, "not a train order")
        if _level(state) < 18:
            raise Refuse(CODE_LEVEL_NOT_REACHED, "the train opens at level 18")

    def apply(self, state, params, rules, now):
        if params["isInit"] == tutorial.ENDING:
            tutorial.end_tutorial(state.player)
            return {}
        if truck_orders.is_truck(params):
            return truck_orders.apply_add_new(state, params, rules, now)
        train.first_train(state, rules, now)
        loadgame = _loadgame(state)
        orders = loadgame.get("trainOrderlist")
        if not isinstance(orders, dict):
            return {}
        return {"data": {"trainOrderlist": orders,
                         "trainOrderReward": str(loadgame.get("trainOrderReward", "")),
                         "trainOrderStart": str(_int(loadgame.get("trainOrderStart")))}}
