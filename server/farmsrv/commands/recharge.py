"""The recharge dialog's side of the server: the shelves it shows
("rechargeCash", "rechargeCoin" of the load-game answer), coins sold for the
game's cash from the coin shelf ("BuySouceByCash" "coin", handed over by the
shop's handler of that command), the energy packs ("EnergyCmd" "buy",
handed over by the energy module) and the first-recharge offer
("payActivityData" of the login answer, its reward paid by the payment
report of the store module).

Every price and amount is the configuration's; what the client names is
only checked against it. Real-money packages are never credited here: only
the store's verified payment report credits them.
"""

from . import Refuse
from ..farm import to_int as _int

CODE_NO_SHELF = 9741       # no coin package for cash in that slot
CODE_WRONG_COUNT = 9742    # the coins named are not the package's
CODE_SHELF_CASH = 9743     # not enough cash for the coin package
CODE_NO_PACK = 9744        # no such energy pack
CODE_PACK_CASH = 9745      # not enough cash for the energy pack

SHELF_TAG = "RechargeShelf"
PACKAGE_TAG = "RechargePackage"
FIRST_TAG = "FirstRecharge"
SLOTS = 6
DAY = 86400

# Energy packs: (cash price, energy), packs 1, 2 and 3.
ENERGY_PACKS = {1: (12, 8), 2: (16, 12), 3: (24, 24)}

# The login keys of the first-recharge offer on the player's record.
FIRST_START = "firstRechargeStart"
FIRST_TAKEN = "firstRechargeTaken"


def _price_text(hundredths):
    return "%d.%02d" % (hundredths // 100, hundredths % 100)


def _package(rules, product_id):
    for row in rules.rows(PACKAGE_TAG):
        if row.get("product_id") == product_id:
            return row
    return None


def _shelf(rules, tab):
    """[(slot, row)] of a tab, by slot."""
    rows = [(row.int("slot", -1), row) for row in rules.rows(SHELF_TAG) if row.get("tab") == tab]
    return sorted((slot, row) for slot, row in rows if 0 <= slot < SLOTS)


def shelf_records(rules, tab):
    """The package records of a tab, in slot order: [price, amount, currency,
    product id, badge]. A store package shows its price in money (currency
    ""), coins for cash show their cash price (currency "cash")."""
    records = []
    for _, row in _shelf(rules, tab):
        product = row.get("product_id")
        if product:
            package = _package(rules, product)
            if package is None:
                continue
            record = [_price_text(package.int("price")), str(package.int("amount")), "", product]
        else:
            record = [str(row.int("price")), str(row.int("amount")), "cash", ""]
        badge = row.get("badge")
        if badge:
            record.append(badge)
        records.append(record)
    return records


def add_shelves(answer, rules):
    answer["rechargeCash"] = shelf_records(rules, "cash")
    answer["rechargeCoin"] = shelf_records(rules, "coin")


# -- coins for cash ----------------------------------------------------------------

def coin_package(rules, source):
    """(coins, cash) of the coin shelf's slot the source names ("id"), a
    package sold for cash whose coins are the source's "num"."""
    slot = _int(source.get("id"), -1)
    row = None
    for s, r in _shelf(rules, "coin"):
        if s == slot and not r.get("product_id"):
            row = r
    if row is None or row.int("amount") < 1 or row.int("price") < 1:
        raise Refuse(CODE_NO_SHELF, "no coin package for cash in that slot")
    if _int(source.get("num"), -1) != row.int("amount"):
        raise Refuse(CODE_WRONG_COUNT, "the coins named are not the package's")
    return row.int("amount"), row.int("price")


def check_coin_package(login, rules, source):
    coins, cash = coin_package(rules, source)
    if _int(login.get("points")) < cash:
        raise Refuse(CODE_SHELF_CASH, "not enough cash for the coin package")


def buy_coin_package(login, rules, source):
    coins, cash = coin_package(rules, source)
    login["points"] = str(_int(login.get("points")) - cash)
    login["coin"] = str(_int(login.get("coin")) + coins)
    return {"points": login["points"], "coin": login["coin"],
            "cost": {"points": str(cash), "coin": str(-coins)}}


# -- energy packs --------------------------------------------------------------------

def energy_pack(energy_id):
    pack = ENERGY_PACKS.get(energy_id)
    if pack is None:
        raise Refuse(CODE_NO_PACK, "no such energy pack")
    return pack


def check_energy_pack(login, energy_id):
    cash, _ = energy_pack(energy_id)
    if _int(login.get("points")) < cash:
        raise Refuse(CODE_PACK_CASH, "not enough cash for the energy pack")


def buy_energy_pack(login, energy_id):
    """Pays the pack and adds its energy (the pack may fill the bar beyond
    the level's maximum)."""
    cash, energy = energy_pack(energy_id)
    old = _int(login.get("visit_energy"))
    login["points"] = str(_int(login.get("points")) - cash)
    login["visit_energy"] = str(old + energy)
    return {"newEnergy": login["visit_energy"], "oldEnergy": str(old),
            "points": login["points"], "coin": str(login.get("coin", "0")),
            "cost": str(cash)}


# -- the first-recharge offer ---------------------------------------------------------

def _first_row(rules):
    rows = [r for r in rules.rows(FIRST_TAG) if r.int("percent") > 0 and r.int("days") > 0]
    return rows[0] if rows else None


def first_recharge_data(login, rules, now):
    """"payActivityData" of the login answer, or None without an offer. The
    offer opens at the row's level and runs from the player's first login at
    that level for the row's days; it is taken once ("joinCount" 1 of
    "canBuyCount" 1)."""
    row = _first_row(rules)
    if row is None or _int(login.get("level"), 1) < row.int("level", 1):
        return None
    if _int(login.get(FIRST_START)) <= 0:
        login[FIRST_START] = str(now)
    start = _int(login.get(FIRST_START))
    return {"productId": "", "price": "", "points": str(row.int("percent")), "payIcon": "",
            "joinCount": "1" if login.get(FIRST_TAKEN) == "1" else "0", "canBuyCount": "1",
            "startTime": str(start), "endTime": str(start + row.int("days") * DAY)}


def first_recharge_reward(login, rules, credited_kind, amount, now):
    """The bonus cash the first paid cash package brings (0 when the offer
    never opened, is over, was taken, or the package is not cash); credits
    it and marks the offer taken."""
    row = _first_row(rules)
    if row is None or credited_kind != "points" or login.get(FIRST_TAKEN) == "1":
        return 0
    start = _int(login.get(FIRST_START))
    if start <= 0 or not start <= now < start + row.int("days") * DAY:
        return 0
    bonus = amount * row.int("percent") // 100
    login["points"] = str(_int(login.get("points")) + bonus)
    login[FIRST_TAKEN] = "1"
    return bonus
