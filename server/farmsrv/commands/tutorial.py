"""The newbie tutorial's side of the server.

A new player on a server started with the newbie tutorial on
(`--newbie-tutorial`) gets the farm the tutorial walks through: level 1, the
animal house with the tutorial's zoo animal (10010) and its partner, six
crop plots of ripe carrots (crop 320001) and the bakery's spot left free,
the chickens' food for the tutorial's feeding step in the package, with
"useGuide1" 1.

The server keeps the tutorial's progress: a command that completes a
tutorial step names the step's trigger in "guideKey1"; while the tutorial
runs, each accepted command counts one arrival of a known trigger, up to the
step's count, in the load-game value "guideInfo1" ("trigger:count" joined
by ","), from which the game resumes after a restart. Unknown texts and
arrivals past a step's count are not kept. A replayed body is answered from
the replay cache and counts nothing again.

"order/OrderAddNew" with "isInit" 2 is the tutorial's ending: the tutorial
closes ("useGuide1" 0). Refusals: TUTORIAL_NOT_RUNNING when it is not
running.
"""

from ..farm import add_to_package, next_dataid, package_count, to_int as _int
from . import energy, zoo

CODE_TUTORIAL_NOT_RUNNING = 9661   # the tutorial's ending while it is not running

TUTORIAL_ANIMAL = 10010
TUTORIAL_CROP = 320001
TUTORIAL_CHICK = 10002
CROP_PLOT = 220001
PLOTS = 6
ENDING = 2  # "isInit" of the tutorial's closing "order/OrderAddNew"

# The triggers the game's commands carry, with the count that finishes each
# one's step.
GUIDE_TRIGGERS = {
    "ZooCare": 1, "ZooMate": 1,
    "FarmlandHarvest320001": 6, "FarmlandPlant320001": 6,
    "Buy220007": 1, "Buy10002": 3, "Feed10002": 3, "Speed10002": 3, "Harvest10002": 3,
    "Buy230013": 1, "WorkshopBuild230013": 1, "Produce334005": 1, "Buy230012": 1,
    "FirstOrderFinished": 1, "OrderTruckGetReward": 1, "SecondOrderFinished": 1,
}


def running(player):
    return player is not None and _int(player["loadgame"].get("useGuide1")) != 0


def progress(player):
    """The kept counts, in the order the triggers first arrived."""
    counts = {}
    for entry in str(player["loadgame"].get("guideInfo1") or "").split(","):
        trigger, sep, count = entry.partition(":")
        if sep and trigger in GUIDE_TRIGGERS:
            counts[trigger] = max(0, min(_int(count), GUIDE_TRIGGERS[trigger]))
    return counts


def count_guide_key(player, key):
    """One arrival of `key` while the tutorial runs; True when it counted."""
    if not running(player) or key not in GUIDE_TRIGGERS:
        return False
    counts = progress(player)
    if counts.get(key, 0) >= GUIDE_TRIGGERS[key]:
        return False
    counts[key] = counts.get(key, 0) + 1
    player["loadgame"]["guideInfo1"] = ",".join("%s:%d" % kv for kv in counts.items())
    return True


def tutorial_farm(player, rules, now):
    """Turns a freshly made player into the tutorial's new player."""
    login, loadgame = player["login"], player["loadgame"]
    login["level"] = "1"
    login["exp"] = "0"
    loadgame["useGuide1"] = "1"
    loadgame["guideInfo1"] = ""
    loadgame["guideInfo"] = ""
    # A full energy bar of the tutorial's level (the seed farm's energy
    # belongs to a higher level).
    login["visit_energy"] = str(energy.energy_max(rules, 1))
    login["energyTime"] = str(now)
    buildings = [b for b in loadgame.get("buildings", [])
                 if str(b.get("itemid")) != str(CROP_PLOT)]
    loadgame["buildings"] = buildings
    for i in range(PLOTS):
        buildings.append({
            "dataid": str(next_dataid(player)),
            "itemid": str(CROP_PLOT), "iso_x": str(20 + 3 * (i % 3)),
            "iso_y": str(20 + 3 * (i // 3)), "state": "1", "direction": "0",
            "movingstate": "1", "place_time": str(now - 90000),
            "plant_id": str(TUTORIAL_CROP), "plant_time": str(now - 86400),
            "harvest_time": "0", "harvest_cnt": "0", "helped_uid": "", "harvest_state": "",
            "helped_state": "0", "work_info": "", "level": "1", "lv": "1", "reserve1": "",
            "reserve2": "", "gameuid": str(player["gameuid"])})
    # The feeding step feeds each of the tutorial's chickens from the package.
    chick = rules.row(TUTORIAL_CHICK, "Animal")
    food = chick.int("input_id") if chick is not None else 0
    if food > 0:
        missing = GUIDE_TRIGGERS["Feed10002"] - package_count(player, food)
        if missing > 0:
            add_to_package(player, food, missing)
    # The animal house opens with the tutorial whatever its usual level.
    login["level"] = "99"
    zoo.ensure_house(player, rules)
    login["level"] = "1"
    house, _ = zoo.own_house(player, rules)
    if house is not None and not any(a[0] == TUTORIAL_ANIMAL for a in zoo.read_animals(house)):
        index, _ = zoo.add_animal(house, TUTORIAL_ANIMAL, 0, now - 90000)
        # One caress short of a full bar: the tutorial's single caress fills
        # it, and the full bar offers the mating its next steps ask for.
        row = zoo.animal_row(rules, TUTORIAL_ANIMAL)
        animals = zoo.read_animals(house)
        animals[index][zoo.CARESS] = max(0, (row.int("care_value") if row else 1) - 1)
        # Grown: only an adult mates.
        animals[index][zoo.COLLECT] = now - 90000
        zoo.write_animals(house, animals)
        # Its partner for the breeding steps: a grown animal of its breed,
        # petted fully (the breeding dialog lists only such own animals).
        index, _ = zoo.add_animal(house, TUTORIAL_ANIMAL, 0, now - 90000)
        animals = zoo.read_animals(house)
        animals[index][zoo.CARESS] = row.int("care_value") if row else 1
        animals[index][zoo.COLLECT] = now - 90000
        zoo.write_animals(house, animals)


def end_tutorial(player):
    player["loadgame"]["useGuide1"] = "0"
