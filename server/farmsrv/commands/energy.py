"""The visiting energy: one point comes back every 1800 seconds of the game
clock, up to the maximum of the player's level ("maxVisitEnergy" of the
level row; levels 0 and 1 have the first maximum, 8, as the HUD's bar)."""

from . import Command, Param, command, recharge
from ..farm import to_int as _int

SECONDS_PER_POINT = 1800
# The energy bar's maximum at levels 0 and 1, whatever their level row says.
FIRST_ENERGY_MAX = 8


def energy_max(rules, level, fallback=0):
    """The most visit energy a refresh brings back at `level`."""
    if level <= 1:
        return FIRST_ENERGY_MAX
    row = rules.level_row(level)
    return row.int("maxVisitEnergy") if row is not None else fallback


@command("EnergyCmd", params={"action": Param(str, choices=("refresh", "buy")),
                              "energyId": Param(int, required=False, default=0)})
class EnergyCmd(Command):
    """"refresh" brings back the energy earned since the last refresh; "buy"
    is an energy pack of the recharge dialog, paid in cash."""

    def check(self, state, params, rules):
        if params["action"] == "buy":
            recharge.check_energy_pack(state.player["login"], params["energyId"])

    def apply(self, state, params, rules, now):
        if params["action"] == "buy":
            return recharge.buy_energy_pack(state.player["login"], params["energyId"])
        login = state.player["login"]
        old = _int(login.get("visit_energy", "0"))
        since = _int(login.get("energyTime", "0"))
        most = energy_max(rules, _int(login.get("level", "1")), old)
        new = old
        if since <= 0 or since > now:
            login["energyTime"] = str(now)
        elif old < most:
            points = (now - since) // SECONDS_PER_POINT
            new = min(most, old + points)
            # The part of a point not yet earned carries over.
            login["energyTime"] = str(now if new >= most else since + points * SECONDS_PER_POINT)
        else:
            login["energyTime"] = str(now)
        login["visit_energy"] = str(new)
        return {"newEnergy": str(new), "oldEnergy": str(old)}
