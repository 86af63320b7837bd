"""The jigsaw (building 200036, and the circus hub's third entry).

Each animal of the configuration's "JigsawPage" rows has a page of 36
squares (six rows of six). The player's marker walks from square to square,
each step spending a play time (or 1 cash when none is left); every square
reached is unlocked, squares can be bought, and a page with all 36 unlocked
gives its animal into the animal house.

The server keeps the game in the load-game entry "jigsawState" (never
answered as it is):

- "record": the player's figures ("rewardnumber" culture points,
  "havetimes", "nexttime" the game time of the next refill);
- "pages": per animal id the page's progress ("nowstep", "unlockstep",
  "getaward", "int_a" replay flag, "passed" 1 once the page was finished).

The load-game answer carries "JigsawPuzzle" {"record", "canPlay"} built from
it. "JigsawPuzzle" with an "action":

- "refreshTimes", "getUserActivityData": {"data": {"record", "canPlay"}};
- "startGame" {"itemid"}: the page's squares ("config") and progress
  ("user");
- "walkTo" {"itemid", "pieceid", ["useCash" 1]}: one step from the marker's
  square ("pieceid" must be it); the server draws the square reached among
  its neighbours and the reward of the arrival, and credits both the reward
  and the square's experience and culture points. The game's own "topiece"
  and "award" are not trusted;
- "buyPieceByMoney" {"itemid", "pieceid", ["useAward"]}: one locked square
  for its price in cash, or for one exchange of culture points;
- "buyAllPieceByMoney" {"itemid"}: every locked square, for the price the
  server computes (the game's "ids" and "needpoints" are not trusted);
- "reset" {"itemid"}: a finished page whose animal was received starts
  again for a tenth of square 2's "c" in cash;
- "getFinalAnimal" {"itemid", "dataid"}: the finished page's animal into the
  animal house with that data id, refused before anything changes when the
  house has no room.

Each answer carries the page's "user" and the player's "record", "points",
"coin" and "exp", which the game takes over its own guesses."""

import math
import random

from . import Command, Param, Refuse, command
from ..farm import add_to_package, map_object, to_int as _int
from . import zoo

SQUARES = 36
COLUMNS = 6
CASH, COINS, EXP = 100020, 100021, 100022
TUTORIAL_ANIMAL = 10049    # the tutorial page: its first steps are free
TUTORIAL_FREE_UNLOCKED = 3  # ... while at most this many squares are unlocked
STATE = "jigsawState"

CODE_LOCKED = 9990        # below the jigsaw's level
CODE_NO_PAGE = 9991       # no such animal page
CODE_WRONG_SQUARE = 9992  # not the marker's square, or no such square
CODE_NO_CASH = 9993       # not enough cash
CODE_NO_POINTS = 9994     # not enough culture points for an exchange
CODE_UNLOCKED = 9995      # the square is unlocked already
CODE_FINISHED = 9996      # the page is finished: no step or purchase
CODE_NOT_FINISHED = 9997  # the page is not finished, or its animal not received
CODE_RECEIVED = 9998      # the page's animal was received already
CODE_NO_ROOM = 9999       # no animal house with that data id, or no room in it


# -- the configuration -----------------------------------------------------------

def rule(rules):
    rows = rules.rows("JigsawRule")
    return rows[0] if rows else None


def _rule_int(rules, key, default):
    row = rule(rules)
    return row.int(key, default) if row is not None else default


def most_times(rules):
    return _rule_int(rules, "times", 5)


def refresh_seconds(rules):
    return max(1, _rule_int(rules, "refresh", 3600))


def exchange(rules):
    return max(1, _rule_int(rules, "exchange", 500))


def pages(rules):
    """The page rows in paging order."""
    return sorted(rules.rows("JigsawPage"), key=lambda r: (r.int("page"), r.id))


def page_row(rules, animal):
    for row in pages(rules):
        if row.int("animal") == animal:
            return row
    return None


def squares(rules):
    """The square rows by square number (1-36)."""
    return {r.int("square"): r for r in rules.rows("JigsawSquare")
            if 1 <= r.int("square") <= SQUARES}


def triples(text):
    """A reward list "item|count|weight|..." as (item, count, weight); an
    incomplete last triple is left out."""
    values = str(text or "").split("|")
    out = []
    for k in range(len(values) // 3):
        item, count, weight = (_int(v) for v in values[3 * k:3 * k + 3])
        out.append((item, count, max(0, weight)))
    return out


def draw_reward(text, rng):
    """One (item, count) drawn by weight; None for a list without weight."""
    entries = triples(text)
    total = sum(w for _, _, w in entries)
    if total <= 0:
        return None
    pick = rng.randrange(total)
    for item, count, weight in entries:
        if pick < weight:
            return item, count
        pick -= weight
    return None


def neighbours(square):
    """The squares a step from `square` may reach: up, down, left, right."""
    out = []
    if square > COLUMNS:
        out.append(square - COLUMNS)
    if square + COLUMNS <= SQUARES:
        out.append(square + COLUMNS)
    if (square - 1) % COLUMNS != 0:
        out.append(square - 1)
    if square % COLUMNS != 0:
        out.append(square + 1)
    return out


def buy_all_price(prices):
    """The price of buying the given squares at once: their sum and a
    surcharge of ceil(count x sum / 18)."""
    total = sum(prices)
    return total + (-(-(len(prices) * total) // 18))


# -- the record ------------------------------------------------------------------

def state(player, rules, now):
    data = player["loadgame"].get(STATE)
    if not isinstance(data, dict):
        data = {}
        player["loadgame"][STATE] = data
    record = data.get("record")
    if not isinstance(record, dict):
        record = {"rewardnumber": 0, "havetimes": most_times(rules),
                  "nexttime": now + refresh_seconds(rules)}
        data["record"] = record
    if not isinstance(data.get("pages"), dict):
        data["pages"] = {}
    _refill(record, rules, now)
    return data


def _refill(record, rules, now):
    """Past the refill moment the play times are full again, and the next
    moment is a refresh period after now."""
    if now >= _int(record.get("nexttime")):
        if _int(record.get("havetimes")) < most_times(rules):
            record["havetimes"] = most_times(rules)
        record["nexttime"] = now + refresh_seconds(rules)


def unlocked(page):
    return {_int(p) for p in str(page.get("unlockstep") or "").split(",") if p.strip()}


def _write_unlocked(page, numbers):
    page["unlockstep"] = ",".join(str(n) for n in sorted(numbers))


def page_of(data, animal):
    pages_ = data["pages"]
    page = pages_.get(str(animal))
    if not isinstance(page, dict):
        page = {"nowstep": 1, "unlockstep": "1", "getaward": 0, "int_a": 0, "passed": 0}
        pages_[str(animal)] = page
    return page


def can_play(data, rules):
    out = []
    for row in pages(rules):
        page = data["pages"].get(str(row.int("animal")))
        done = isinstance(page, dict) and _int(page.get("passed")) > 0
        out += [str(row.int("animal")), "1" if done else "0"]
    return "|".join(out)


def record_view(data, rules):
    record = data["record"]
    return {"rewardnumber": str(_int(record.get("rewardnumber"))),
            "havetimes": str(_int(record.get("havetimes"))),
            "nexttime": str(_int(record.get("nexttime"))),
            "needtime": str(refresh_seconds(rules)),
            "allTimes": str(most_times(rules)),
            "numberExchange": str(exchange(rules)),
            "refreshSeconds": str(refresh_seconds(rules))}


def view(player, rules, now):
    """The load-game entry "JigsawPuzzle"."""
    data = state(player, rules, now)
    return {"record": record_view(data, rules), "canPlay": can_play(data, rules)}


def with_jigsaw(answer, player, rules, now):
    """The load-game answer with "JigsawPuzzle" and without the server's own
    record."""
    answer = dict(answer)
    answer.pop(STATE, None)
    answer["JigsawPuzzle"] = view(player, rules, now)
    return answer


def user_view(page, row):
    return {"nowstep": str(_int(page.get("nowstep"), 1)), "itemid": str(row.int("animal")),
            "unlockstep": str(page.get("unlockstep") or ""),
            "a_character": str(row.int("character")), "getaward": str(_int(page.get("getaward"))),
            "xiyou": str(row.get("xiyou") or ""), "int_a": str(_int(page.get("int_a"))),
            "passed": str(_int(page.get("passed")))}


def _points(player):
    return _int(player["login"].get("points"))


def _pay(player, price):
    if _points(player) < price:
        raise Refuse(CODE_NO_CASH, "not enough cash")
    player["login"]["points"] = str(_points(player) - price)


def _credit(player, item, count):
    login = player["login"]
    if count <= 0:
        return
    if item == CASH:
        login["points"] = str(_points(player) + count)
    elif item == COINS:
        login["coin"] = str(_int(login.get("coin")) + count)
    elif item == EXP:
        login["exp"] = str(_int(login.get("exp")) + count)
    elif item > 0:
        add_to_package(player, item, count)


def _reply(player, data, rules, page=None, row=None):
    login = player["login"]
    out = {"record": record_view(data, rules), "canPlay": can_play(data, rules),
           "points": str(_points(player)), "coin": str(_int(login.get("coin"))),
           "exp": str(_int(login.get("exp")))}
    if page is not None:
        out["user"] = user_view(page, row)
    return out


# -- the actions -----------------------------------------------------------------

class Action:
    needs_page = True

    def page(self, state_, params, rules):
        player = state_.player
        if _int(player["login"].get("level"), 1) < _rule_int(rules, "level", 10):
            raise Refuse(CODE_LOCKED, "the jigsaw opens at level %d" % _rule_int(rules, "level", 10))
        if not self.needs_page:
            return None
        row = page_row(rules, _int(params["itemid"], -1))
        if row is None or len(squares(rules)) != SQUARES:
            raise Refuse(CODE_NO_PAGE, "no such animal page")
        return row

    def check(self, state_, params, rules):
        self.page(state_, params, rules)
        return None

    def allowed(self, player, data, page, row, params, rules):
        """Raises Refuse when the action may not run; called by apply before
        it changes anything (a refusal there undoes the command alone)."""
        return None

    def begin(self, state_, params, rules, now):
        """The page row, the player's jigsaw state and the page, checked."""
        row = self.page(state_, params, rules)
        data = state(state_.player, rules, now)
        page = page_of(data, row.int("animal"))
        self.allowed(state_.player, data, page, row, params, rules)
        return row, data, page


class Refresh(Action):
    needs_page = False

    def apply(self, state_, params, rules, now):
        self.page(state_, params, rules)
        data = state(state_.player, rules, now)
        return {"data": {"record": record_view(data, rules), "canPlay": can_play(data, rules)}}


class StartGame(Action):
    def apply(self, state_, params, rules, now):
        row, data, page = self.begin(state_, params, rules, now)
        config = {str(n): {k: str(r.get(k) or "") for k in ("c", "p", "rp1", "rp2", "exp", "t")}
                  for n, r in squares(rules).items()}
        reply = _reply(state_.player, data, rules, page, row)
        reply["config"] = config
        return reply


def _free_step(row, page, unlocked_after):
    return (row.int("animal") == TUTORIAL_ANIMAL and _int(page.get("passed")) == 0
            and unlocked_after <= TUTORIAL_FREE_UNLOCKED)


class WalkTo(Action):
    def allowed(self, player, data, page, row, params, rules):
        if len(unlocked(page)) >= SQUARES:
            raise Refuse(CODE_FINISHED, "the page is finished")
        if params["pieceid"] != _int(page.get("nowstep"), 1):
            raise Refuse(CODE_WRONG_SQUARE, "the marker is not on that square")
        if (_int(data["record"].get("havetimes")) < 1 and not _free_step(row, page, len(unlocked(page)))
                and _points(player) < 1):
            raise Refuse(CODE_NO_CASH, "no play time and no cash")
        return None

    def apply(self, state_, params, rules, now):
        player = state_.player
        row, data, page = self.begin(state_, params, rules, now)
        record = data["record"]
        rng = random.Random("jigsaw:%s:%s:%s:%s" % (player["gameuid"], now, row.int("animal"),
                                                    page.get("unlockstep")))
        start = _int(page.get("nowstep"), 1)
        target = rng.choice(neighbours(start))
        done = unlocked(page)
        free_before = _free_step(row, page, len(done))
        first = target not in done and _int(page.get("int_a")) <= 0
        square = squares(rules)[target]
        reward = draw_reward(square.get("rp1") if first else square.get("rp2"), rng)
        done.add(target)
        times = _int(record.get("havetimes"))
        if times >= most_times(rules):
            record["nexttime"] = now + refresh_seconds(rules)
        paid = 0
        if times >= 1:
            # A play time is used unless the tutorial step is still free with
            # the reached square counted.
            if not _free_step(row, page, len(done)):
                record["havetimes"] = times - 1
        elif not free_before:
            _pay(player, 1)
            paid = 1
        _write_unlocked(page, done)
        page["nowstep"] = target
        record["rewardnumber"] = _int(record.get("rewardnumber")) + square.int("t")
        _credit(player, EXP, square.int("exp"))
        if reward is not None:
            _credit(player, reward[0], reward[1])
        out = _reply(player, data, rules, page, row)
        out.update({"pieceid": str(start), "topiece": str(target), "cost": str(paid),
                    "award": "%d:%d" % reward if reward is not None else ""})
        return out


class BuyPiece(Action):
    def allowed(self, player, data, page, row, params, rules):
        square = params["pieceid"]
        if not 1 <= square <= SQUARES:
            raise Refuse(CODE_WRONG_SQUARE, "no such square")
        if square in unlocked(page):
            raise Refuse(CODE_UNLOCKED, "the square is unlocked already")
        if params["useAward"]:
            if _int(data["record"].get("rewardnumber")) < exchange(rules):
                raise Refuse(CODE_NO_POINTS, "not enough culture points")
        elif _points(player) < squares(rules)[square].int("p"):
            raise Refuse(CODE_NO_CASH, "not enough cash")
        return None

    def apply(self, state_, params, rules, now):
        player = state_.player
        row, data, page = self.begin(state_, params, rules, now)
        paid = 0
        if params["useAward"]:
            record = data["record"]
            record["rewardnumber"] = _int(record.get("rewardnumber")) - exchange(rules)
        else:
            paid = squares(rules)[params["pieceid"]].int("p")
            _pay(player, paid)
        done = unlocked(page)
        done.add(params["pieceid"])
        _write_unlocked(page, done)
        return dict(_reply(player, data, rules, page, row), cost=str(paid))


def _locked_prices(page, rules):
    done = unlocked(page)
    table = squares(rules)
    return [table[s].int("p") for s in range(1, SQUARES + 1) if s not in done]


class BuyAll(Action):
    def allowed(self, player, data, page, row, params, rules):
        prices = _locked_prices(page, rules)
        if not prices:
            raise Refuse(CODE_FINISHED, "every square is unlocked")
        if _points(player) < buy_all_price(prices):
            raise Refuse(CODE_NO_CASH, "not enough cash")
        return None

    def apply(self, state_, params, rules, now):
        player = state_.player
        row, data, page = self.begin(state_, params, rules, now)
        price = buy_all_price(_locked_prices(page, rules))
        _pay(player, price)
        _write_unlocked(page, range(1, SQUARES + 1))
        return dict(_reply(player, data, rules, page, row), cost=str(price))


def replay_price(rules):
    square = squares(rules).get(2)
    return square.int("c") // 10 if square is not None else 0


class Reset(Action):
    def allowed(self, player, data, page, row, params, rules):
        if len(unlocked(page)) < SQUARES or _int(page.get("getaward")) != 1:
            raise Refuse(CODE_NOT_FINISHED, "the page's animal was not received")
        if _points(player) < replay_price(rules):
            raise Refuse(CODE_NO_CASH, "not enough cash")
        return None

    def apply(self, state_, params, rules, now):
        player = state_.player
        row, data, page = self.begin(state_, params, rules, now)
        price = replay_price(rules)
        _pay(player, price)
        page.update({"nowstep": 1, "unlockstep": "1", "getaward": 0, "int_a": 1})
        return dict(_reply(player, data, rules, page, row), cost=str(price))


class FinalAnimal(Action):
    def allowed(self, player, data, page, row, params, rules):
        if len(unlocked(page)) < SQUARES:
            raise Refuse(CODE_NOT_FINISHED, "the page is not finished")
        if _int(page.get("getaward")) == 1:
            raise Refuse(CODE_RECEIVED, "the animal was received already")
        house, _ = map_object(player, "zoos", params["dataid"], rules, "zoo")
        if house is None or zoo.room_left(house, reward=True) < 1:
            raise Refuse(CODE_NO_ROOM, "the animal house has no room")
        return None

    def apply(self, state_, params, rules, now):
        player = state_.player
        row, data, page = self.begin(state_, params, rules, now)
        house, _ = map_object(player, "zoos", params["dataid"], rules, "zoo")
        index, text = zoo.add_animal(house, row.int("animal"), row.int("character"), now)
        page["getaward"] = 1
        page["passed"] = 1
        out = _reply(player, data, rules, page, row)
        out.update({"dataid": str(house["dataid"]), "itemindex": str(index), "animal": text})
        return out


_ACTIONS = {"refreshTimes": Refresh(), "getUserActivityData": Refresh(),
            "startGame": StartGame(), "walkTo": WalkTo(), "buyPieceByMoney": BuyPiece(),
            "buyAllPieceByMoney": BuyAll(), "reset": Reset(), "getFinalAnimal": FinalAnimal()}


@command("JigsawPuzzle", params={
    "action": Param(str, choices=tuple(_ACTIONS)),
    "itemid": Param(str, required=False, default="", max_length=12),
    "pieceid": Param(int, required=False, default=0),
    "topiece": Param(int, required=False, default=0),
    "award": Param(str, required=False, default="", max_length=40),
    "useCash": Param(int, required=False, default=0, choices=(0, 1)),
    "useAward": Param(int, required=False, default=0, min=0),
    "ids": Param(str, required=False, default="", max_length=200),
    "needpoints": Param(int, required=False, default=0),
    "dataid": Param(int, required=False, default=0)})
class JigsawPuzzle(Command):
    def check(self, state_, params, rules):
        return _ACTIONS[params["action"]].check(state_, params, rules)

    def apply(self, state_, params, rules, now):
        return _ACTIONS[params["action"]].apply(state_, params, rules, now)
