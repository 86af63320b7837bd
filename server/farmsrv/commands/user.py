"""The player's device token, the extra user data of the own farm and the
social-network bonus."""

from . import Command, Param, Refuse, command

# The bonus of the first login with the social network: the points match the
# command's name.
SOCIAL_BONUS_POINTS = 5
CODE_ALREADY_GIVEN = 9110


@command("UpdateToken", params={"token": Param(str, max_length=512),
                                "os": Param(str, required=False, default="", max_length=32)})
class UpdateToken(Command):
    """Keeps the device's push token with the player."""

    def apply(self, state, params, rules, now):
        state.player["login"]["push_token"] = params["token"]
        state.player["login"]["push_os"] = params["os"]
        return {}


@command("LoadUserData")
class LoadUserData(Command):
    """The thief messages and the album players the own farm shows."""

    def apply(self, state, params, rules, now):
        loadgame = state.player["loadgame"]
        data = {}
        thief = loadgame.get("thiefMessage")
        data["thiefMessage"] = thief if isinstance(thief, dict) else {}
        album = loadgame.get("albumPlayers")
        data["albumPlayers"] = album if isinstance(album, dict) else {}
        return data


@command("other/GetAwardFivePoints")
class GetAwardFivePoints(Command):
    """Gives the social-network bonus once per player."""

    def check(self, state, params, rules):
        if str(state.player["login"].get("socialxpgood", "0")) not in ("", "0"):
            raise Refuse(CODE_ALREADY_GIVEN, "the bonus was given already")

    def apply(self, state, params, rules, now):
        login = state.player["login"]
        login["points"] = str(int(login.get("points", "0") or 0) + SOCIAL_BONUS_POINTS)
        login["socialxpgood"] = "1"
        return {"points": login["points"]}
