"""Event mushroom trees: the owner cuts one with its item (three of the
event's product and the row's experience), asks friends for help, a friend
cuts an asked-for tree with the friend's own item (two charm and one
product) and the owner then collects two products.

The trees stand where the configuration's event placements put them; the
farm's "activityGarbages" list holds the trees still standing, each
{"dataid", "helped_state", "helped_gameuid"}: 0 nothing asked, 1 help asked,
2 cut by the friend "helped_gameuid"."""

from . import Command, Param, Refuse, command
from .charm import add_charm
from .crops import _add, _count, _int, _level

CODE_NO_TREE = 9601        # no such tree on the farm
CODE_HELP_STATE = 9602     # the tree is not at that step
CODE_NO_ITEM = 9603        # no cutting item in the package
CODE_NO_CASH = 9604        # not enough cash for the item
CODE_NO_FRIEND = 9605      # no such farm, the player's own, or the farmer's
CODE_LOCKED = 9606         # below the level that clears debris

LEVEL = 5
NPC_FARM = 3006
OWNER_PRODUCTS = 3
COLLECT_PRODUCTS = 2
HELPER_PRODUCTS = 1
HELPER_CHARM = 2


def _placement(rules, dataid):
    for row in rules.rows("PlayerActivityGarbageItem"):
        if str(row.get("dataid")) == str(dataid):
            return rules.row(row.get("itemid"), "ActivityGarbage")
    return None


def _tree(player, dataid, rules):
    for entry in player["loadgame"].get("activityGarbages", []) or []:
        if isinstance(entry, dict) and str(entry.get("dataid")) == str(dataid):
            row = _placement(rules, dataid)
            if row is not None:
                return entry, row
    return None, None


def _item(row, rules):
    first = str(row.get("input_id") or "").replace("|", ",").split(",")[0]
    return rules.row(first, "Item")


def _pay_item(player, row, rules, use_cash, apply=False):
    item = _item(row, rules)
    if item is None:
        raise Refuse(CODE_NO_ITEM, "the tree has no cutting item")
    login = player["login"]
    if use_cash:
        price = max(0, item.int("cash_cost"))
        if _int(login.get("points")) < price:
            raise Refuse(CODE_NO_CASH, "not enough cash")
        if apply:
            login["points"] = str(_int(login.get("points")) - price)
    else:
        if _count(player, item.id) < 1:
            raise Refuse(CODE_NO_ITEM, "no cutting item in the package")
        if apply:
            _add(player, item.id, -1)


def _experience(row):
    text = str(row.get("clean_output") or "")
    return _int(text.split(":", 1)[1] if ":" in text else text)


def _remove(player, entry):
    player["loadgame"]["activityGarbages"].remove(entry)


@command("MushroomCmd", params={
    "action": Param(str, choices=("cutTree", "askForHelp", "clearTree")),
    "dataid": Param(int), "fgameuid": Param(int, required=False, default=0),
    "useCash": Param(int, required=False, default=0, choices=(0, 1))})
class MushroomCmd(Command):
    def _owner(self, state, params):
        """The farm the command acts on: a friend's for a helper's cut."""
        if params["action"] != "cutTree" or params["fgameuid"] == 0:
            return None
        if params["fgameuid"] in (NPC_FARM, _int(state.player["gameuid"])):
            raise Refuse(CODE_NO_FRIEND, "not a friend's farm")
        friend = state.store.player_by_gameuid(params["fgameuid"])
        if friend is None:
            raise Refuse(CODE_NO_FRIEND, "no such farm")
        return friend

    def check(self, state, params, rules):
        if _level(state.player) < LEVEL:
            raise Refuse(CODE_LOCKED, "the player's level is too low")
        friend = self._owner(state, params)
        entry, row = _tree(friend or state.player, params["dataid"], rules)
        if entry is None:
            raise Refuse(CODE_NO_TREE, "no such tree")
        helped = _int(entry.get("helped_state"))
        action = params["action"]
        if action == "askForHelp" and helped != 0:
            raise Refuse(CODE_HELP_STATE, "help was asked already")
        if action == "clearTree" and helped != 2:
            raise Refuse(CODE_HELP_STATE, "no friend has cut the tree")
        if action == "cutTree":
            if friend is not None and helped != 1:
                raise Refuse(CODE_HELP_STATE, "the owner asked no help")
            if friend is None and helped not in (0, 1):
                raise Refuse(CODE_HELP_STATE, "a friend has cut the tree")
            _pay_item(state.player, row, rules, params["useCash"] == 1)

    def apply(self, state, params, rules, now):
        friend = self._owner(state, params)
        entry, row = _tree(friend or state.player, params["dataid"], rules)
        login = state.player["login"]
        product = row.int("output_id")
        action = params["action"]
        reply = {"dataid": str(params["dataid"]), "action": action}
        if action == "askForHelp":
            entry["helped_state"] = "1"
        elif action == "clearTree":
            _add(state.player, product, COLLECT_PRODUCTS)
            _remove(state.player, entry)
        elif friend is not None:
            _pay_item(state.player, row, rules, params["useCash"] == 1, apply=True)
            entry["helped_state"] = "2"
            entry["helped_gameuid"] = str(state.player["gameuid"])
            state.store.save_player(friend)
            add_charm(state, HELPER_CHARM, now)
            _add(state.player, product, HELPER_PRODUCTS)
        else:
            _pay_item(state.player, row, rules, params["useCash"] == 1, apply=True)
            login["exp"] = str(_int(login.get("exp")) + _experience(row))
            _add(state.player, product, OWNER_PRODUCTS)
            _remove(state.player, entry)
        reply["count"] = str(_count(state.player, product))
        reply["exp"] = login.get("exp", "0")
        return reply
