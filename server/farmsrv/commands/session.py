"""Logging in and loading the farm."""

import secrets

from ..protocol import CODE_BAD_PARAMS
from . import Command, Param, Refuse, command
from ..farm import to_int as _int
from .activities import openparams as activity_params, with_doubled_orders
from .charm import award_config as _charm_awards, show_charm
from .chest import refill_on_load
from .expansion import STORAGE, requirement
from .market import npc_buys_on_load
from .guard import RECORD as GUARD_RECORD, own_record as _guard_record
from .monkey import visit_on_load
from . import envelopes, giftbox, jigsaw, merchants, tenday, train, tutorial, vip, windmill_help
from .offers import fund_view
from .sevenday import stamp_today as _seven_day_today
from .recharge import FIRST_START, FIRST_TAKEN, add_shelves, first_recharge_data
from .wishwell import settings as _well_settings
from .zoo import ensure_house, upgrade_settings as _zoo_levels

WORLD_KEYS = ("buildings", "pasture", "pets", "zoos", "wishingWell", "fishpond", "garbages",
              "activityGarbages", "guideInfo", "guideInfo1", "useGuide1")


def with_settings(loadgame, rules):
    """The load-game answer: the farm plus the game-wide settings it carries
    (the wishing well's, the guard dog's packages with the farm's guard, the
    animal house's level-up materials, the growth fund, the recharge dialog's
    shelves, the charm ranking's reward tiers)."""
    answer = dict(loadgame)
    answer["wishingWellCfg"] = _well_settings(rules)
    answer[GUARD_RECORD] = _guard_record(loadgame)
    answer["zooUpdate"] = _zoo_levels(rules)
    # Every farm answers its gift and gear records, empty ones too: a game
    # that logs in as another player must not keep the last one's.
    from .gifts import mail_records
    answer.update(mail_records(loadgame))
    answer["GFActivity"] = fund_view(loadgame)
    add_shelves(answer, rules)
    answer["CharmRank"] = _charm_awards()
    return answer


def queue_params(stored, offer, now, ten_day=False):
    """The login's "openparams" ("key:value" joined by ","): the stored
    text with the values the login greeting reads: "firstpayact" 1 while the
    first-recharge offer is open and not taken, "act5" 1 (the rating prompt
    may ask), and "DailyTenActivity" 1 while the ten-day offer has days or a
    box left (`ten_day`)."""
    entries = [e for e in str(stored or "").split(",")
               if e and e.split(":")[0] not in ("firstpayact", "act5", "DailyTenActivity")]
    open_offer = (offer is not None and offer.get("joinCount") != "1"
                  and now < _int(offer.get("endTime")))
    entries.append("firstpayact:%d" % (1 if open_offer else 0))
    entries.append("act5:1")
    if ten_day:
        entries.append("DailyTenActivity:1")
    return ",".join(entries)


@command("LoginNew", params={"deviceId": Param(str, required=False, default="")},
         needs_login=False)
class LoginNew(Command):
    """Finds the player of the envelope's user id (or the device id), making
    a farm from the seed for a new one, and hands out a fresh authcode."""

    def check(self, state, params, rules):
        if not (state.uid or params["deviceId"]):
            raise Refuse(CODE_BAD_PARAMS, "LoginNew needs a user id")

    def apply(self, state, params, rules, now):
        uid = state.uid or params["deviceId"]
        player = state.store.player_by_uid(uid)
        isnew = player is None
        if isnew:
            player = state.store.create_player(uid, now)
            if getattr(state.store, "newbie_tutorial", False):
                tutorial.tutorial_farm(player, rules, now)
        player["authcode"] = 1 + secrets.randbelow(2 ** 31 - 2)
        player["login"]["lastlogintime"] = str(now)
        state.player = player
        if state.monkey_visits:
            visit_on_load(player, rules, now)
        refill_on_load(player, rules, now)
        _seven_day_today(player, now)
        ensure_house(player, rules)
        npc_buys_on_load(player, now)
        vip.sync_on_load(player, rules, now)
        train.orders_on_load(player, rules, now)
        offer = first_recharge_data(player["login"], rules, now)
        login = dict(player["login"])
        # The offer's own bookkeeping stays on the server.
        for key in (FIRST_START, FIRST_TAKEN):
            login.pop(key, None)
        if offer is not None:
            login["payActivityData"] = offer
        login["openparams"] = queue_params(login.get("openparams"), offer, now,
                                           tenday.is_open(player))
        # The next storage steps' requirements follow the stored capacities.
        for key, text_key, materials in STORAGE.values():
            login[text_key] = requirement(_int(login.get(key)), materials)
        login["gameuid"] = str(player["gameuid"])
        login["authcode"] = str(player["authcode"])
        login["isnew"] = "1" if isnew else "0"
        show_charm(login)
        login["openparams"] = activity_params(state.store.db, login.get("openparams"), now)
        login["openparams"] = envelopes.queue_params(player, login["openparams"])
        login["openparams"] = merchants.open_params(player, login["openparams"])
        answer = vip.with_vip(with_settings(player["loadgame"], rules), state.store, player,
                              rules, now)
        answer = windmill_help.with_pinwheel(answer, state.store, player, now)
        envelopes.report_gears_once(player, answer)
        answer = jigsaw.with_jigsaw(answer, player, rules, now)
        answer = with_doubled_orders(answer, state.store.db, now)
        return {"login": login,
                "loadgame": giftbox.with_giftbox(answer, state.store, player, rules, now)}


@command("LoadGame")
class LoadGame(Command):
    def apply(self, state, params, rules, now):
        if state.monkey_visits:
            visit_on_load(state.player, rules, now)
        refill_on_load(state.player, rules, now)
        _seven_day_today(state.player, now)
        ensure_house(state.player, rules)
        npc_buys_on_load(state.player, now)
        vip.sync_on_load(state.player, rules, now)
        train.orders_on_load(state.player, rules, now)
        answer = vip.with_vip(with_settings(state.player["loadgame"], rules), state.store,
                              state.player, rules, now)
        answer = windmill_help.with_pinwheel(answer, state.store, state.player, now)
        envelopes.report_gears_once(state.player, answer)
        answer = jigsaw.with_jigsaw(answer, state.player, rules, now)
        answer = with_doubled_orders(answer, state.store.db, now)
        return giftbox.with_giftbox(answer, state.store, state.player, rules, now)


@command("LoadWorld")
class LoadWorld(Command):
    def apply(self, state, params, rules, now):
        return {k: v for k, v in state.player["loadgame"].items() if k in WORLD_KEYS}
