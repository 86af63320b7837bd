"""The visiting energy: one point comes back every 1800 seconds of the game
clock, up to the maximum of the player's level ("maxVisitEnergy" of the
level row)."""

from . import Command, Param, command, recharge
from ..farm import to_int as _int

SECONDS_PER_POINT = 1800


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
        row = rules.level_row(_int(login.get("level", "1")))
        most = row.int("maxVisitEnergy") if row is not None else old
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
