"""The visiting energy."""

from . import Command, Param, command


@command("EnergyCmd", params={"action": Param(str, choices=("refresh",))})
class EnergyCmd(Command):
    def apply(self, state, params, rules, now):
        energy = state.player["login"].get("visit_energy", "0")
        return {"newEnergy": energy, "oldEnergy": energy}
