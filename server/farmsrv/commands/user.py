"""The player's own profile."""

from . import Command, Param, command

# The player's gender as the game stores it: 2 male, 3 female.
SEXES = (2, 3)


@command("user/ChangeSex", params={"sex": Param(int, choices=SEXES)})
class ChangeSex(Command):
    def apply(self, state, params, rules, now):
        state.player["login"]["sex"] = str(params["sex"])
        return {"sex": str(params["sex"])}
