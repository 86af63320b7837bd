"""Gifts for charm: on a friend's farm a player buys a decoration with cash
and sends it to the farm's owner ("ConGiftCmd" with "action" "send",
"itemid", "fgameuid"). In one request the sender pays the decoration's
catalogue cash price (or its sale price while the player's "saleItems"
list it), gains a fifth of the catalogue price as charm (`charm.add_charm`), the
decoration waits in the friend's building gifts ("conGift", accepted with
"ConGiftCmd" "get") and the note ("Present:" and the sender's text, "msg",
private when "isPrivate" is 1) lands on the friend's message board.

A decoration can be sent when its "Building" row is of type "decoration"
with a "cash_cost" of 1 or more and its "isQualilty" admits it: 4 never, 1
only when the friend's "reserve2" is 212 or more, 2 only from 243 on, any
other value always. The client's "s_points" (the charm it shows) is not
trusted: the reply's "charm" is the server's."""

from . import Refuse
from ..farm import sale_price, to_int as _int
from .charm import add_charm

CODE_NOT_GIFTABLE = 9651   # not a decoration that can be sent to this friend
CODE_NOT_FRIEND = 9652     # the farm's owner is not a friend (or the sender)
CODE_NO_CASH = 9653        # not enough cash for the decoration

NOTE_PREFIX = "Present:"
MAX_NOTE = 200


def charm_of(cash_cost):
    """Charm a gift of that catalogue cash price brings: a fifth, truncated."""
    return max(0, cash_cost) // 5


def giftable(row, reserve2):
    """Whether the decoration row may be sent to a friend whose "reserve2" is
    `reserve2`."""
    if row is None or row.get("type") != "decoration" or row.int("cash_cost", 0) < 1:
        return False
    quality = row.int("isQualilty", 0)
    if quality == 4:
        return False
    if quality == 1:
        return reserve2 >= 212
    if quality == 2:
        return reserve2 >= 243
    return True


def board_messages(store, gameuid):
    """The messages on a player's board, oldest first: (from, text, at,
    "private" or "public")."""
    from . import messages
    return [(author, text, at, "private" if private else "public")
            for _, author, text, private, _, at in messages.board_messages(store, gameuid)]


def _note(msg):
    """The board note of a gift: the prefix and as much of the player's text
    as a board message holds."""
    from . import messages
    note = NOTE_PREFIX
    for ch in str(msg)[:MAX_NOTE]:
        if messages.utf16_units(note + ch) > messages.MAX_UNITS:
            break
        note += ch
    return note


def _friend(state, gameuid, now):
    from .friends import are_friends
    me = int(state.player["gameuid"])
    other = state.store.player_by_gameuid(gameuid) if gameuid != me else None
    if other is None or not are_friends(state.store, me, gameuid, now):
        raise Refuse(CODE_NOT_FRIEND, "%s is not a friend" % gameuid)
    return other


def check_send(state, params, rules, now):
    """(friend, row, price, charm) of a send, or a refusal."""
    friend = _friend(state, params["fgameuid"], now)
    row = rules.row(params["itemid"], "Building")
    if not giftable(row, _int(friend["login"].get("reserve2"))):
        raise Refuse(CODE_NOT_GIFTABLE, "%s cannot be sent" % params["itemid"])
    catalogue = row.int("cash_cost", 0)
    sale = sale_price(state.player, row.id)
    price = sale if sale is not None else catalogue
    if _int(state.player["login"].get("points")) < price:
        raise Refuse(CODE_NO_CASH, "not enough cash")
    # The charm follows the catalogue price, also for a decoration on sale.
    return friend, row, price, charm_of(catalogue)


def send(state, params, rules, now):
    friend, row, price, charm = check_send(state, params, rules, now)
    player, store = state.player, state.store
    login = player["login"]
    login["points"] = str(_int(login.get("points")) - price)
    charm_value = add_charm(state, charm, now)
    gifts = friend["loadgame"].get("conGift")
    if not isinstance(gifts, dict):
        gifts = friend["loadgame"]["conGift"] = {}
    key = max([_int(k, -1) for k in gifts] + [-1]) + 1
    dataid = "%d%d" % (now, key)
    gifts[str(key)] = {"dataid": dataid, "itemid": str(row.id),
                       "fgameuid": str(player["gameuid"]), "date": str(now)}
    store.save_player(friend)
    from . import messages
    messages.add_board_message(store, friend["gameuid"], player["gameuid"], _note(params["msg"]),
                               now, kind="gift", private=bool(params["isPrivate"]))
    return {"action": "send", "itemid": str(row.id), "charm": str(charm),
            "charmValue": charm_value, "points": login["points"], "cost": str(price)}
