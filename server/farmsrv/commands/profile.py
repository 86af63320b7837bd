"""The player's own profile: gender, farm name, the head-photo album and
unfollowing a farm.

The album lives in the load-game record "user_album": "image_list" maps a
slot ("0".."3") to the version of its picture (a new upload of a slot gets a
new version, so the game's picture cache loads it again), "icon_index" is the
slot shown as the player's head image ("-1" for none) and "reserve1" lists
the deleted slots, joined by ",". The pictures themselves are kept by the
store and served under "user_photo_url"."""

import unicodedata

from ..pictures import PictureError, PictureTooLarge, picture_info
from . import Command, Param, Refuse, command
from .mailbox import followers

# The player's gender as the game stores it: 2 male, 3 female.
SEXES = (2, 3)
SLOTS = 4
# The farm-name field of the game takes at most 15 characters.
MAX_FARM_NAME = 15

CODE_NO_PICTURE = 9955       # "user/UploadPhotoCN" without an uploaded file
CODE_BAD_PICTURE = 9956      # the file is not a JPEG or PNG the server can read
CODE_PICTURE_TOO_LARGE = 9957  # more bytes or pixels than a head photo may have
CODE_NO_PHOTO = 9958         # no photo in that album slot
CODE_ICON_PHOTO = 9959       # the photo in use as the head image cannot be deleted
CODE_BAD_NAME = 9960         # an empty farm name, a too long one or one with control characters
CODE_NOT_FOLLOWED = 9961     # neither a friend (not a neighbour) nor a farm the player follows


@command("user/ChangeSex", params={"sex": Param(int, choices=SEXES)})
class ChangeSex(Command):
    def apply(self, state, params, rules, now):
        state.player["login"]["sex"] = str(params["sex"])
        return {"sex": str(params["sex"])}


def farm_name(raw):
    """The name as stored, or None when it is not acceptable."""
    name = raw.strip()
    if not name or len(name) > MAX_FARM_NAME:
        return None
    if any(unicodedata.category(c) in ("Cc", "Cf", "Cs", "Zl", "Zp") for c in name):
        return None
    return name


@command("user/ChangeFarmName", params={"farmname": Param(str, max_length=64)})
class ChangeFarmName(Command):
    def check(self, state, params, rules):
        if farm_name(params["farmname"]) is None:
            raise Refuse(CODE_BAD_NAME, "a farm name has 1 to %d characters" % MAX_FARM_NAME)

    def apply(self, state, params, rules, now):
        name = farm_name(params["farmname"])
        state.player["login"]["displayname"] = name
        return {"displayname": name}


def album(player, keep=True):
    """The player's album record, completed; with keep False a copy that
    leaves the player unchanged (for checks)."""
    value = player["loadgame"].get("user_album")
    value = dict(value) if isinstance(value, dict) else {}
    if not isinstance(value.get("image_list"), dict):
        value["image_list"] = {}
    value["image_list"] = dict(value["image_list"])
    value.setdefault("icon_index", "-1")
    value.setdefault("reserve1", "")
    if keep:
        player["loadgame"]["user_album"] = value
    return value


def deleted_slots(record):
    return [s for s in str(record.get("reserve1", "")).split(",") if s != ""]


def has_photo(record, seq):
    key = str(seq)
    return key in record["image_list"] and key not in deleted_slots(record)


@command("user/UploadPhotoCN", params={"photo_seq": Param(int, min=0, max=SLOTS - 1)})
class UploadPhotoCN(Command):
    """Sent as a form upload: the picture is the form's file."""

    def check(self, state, params, rules):
        if state.upload is None:
            raise Refuse(CODE_NO_PICTURE, "the photo comes as a form upload")
        try:
            picture_info(state.upload)
        except PictureTooLarge as e:
            raise Refuse(CODE_PICTURE_TOO_LARGE, str(e))
        except PictureError as e:
            raise Refuse(CODE_BAD_PICTURE, str(e))

    def apply(self, state, params, rules, now):
        kind, _, _ = picture_info(state.upload)
        record = album(state.player)
        key = str(params["photo_seq"])
        try:
            version = int(record["image_list"].get(key, "0")) + 1
        except (TypeError, ValueError):
            version = 1
        record["image_list"][key] = str(version)
        record["reserve1"] = ",".join(s for s in deleted_slots(record) if s != key)
        state.store.put_photo(state.player["gameuid"], params["photo_seq"], kind, state.upload)
        return {"photo_seq": key, "version": str(version)}


@command("UserAlbumCmd", params={"action": Param(str, choices=("setIcon", "delete")),
                                 "photo_seq": Param(int, min=0, max=SLOTS - 1)})
class UserAlbumCmd(Command):
    def check(self, state, params, rules):
        record = album(state.player, keep=False)
        if not has_photo(record, params["photo_seq"]):
            raise Refuse(CODE_NO_PHOTO, "no photo in that slot")
        if params["action"] == "delete" and str(record["icon_index"]) == str(params["photo_seq"]):
            raise Refuse(CODE_ICON_PHOTO, "the head image's photo stays")

    def apply(self, state, params, rules, now):
        record = album(state.player)
        key = str(params["photo_seq"])
        if params["action"] == "setIcon":
            record["icon_index"] = key
        else:
            record["reserve1"] = ",".join(deleted_slots(record) + [key])
            state.store.drop_photo(state.player["gameuid"], params["photo_seq"])
        return {"icon_index": str(record["icon_index"]), "reserve1": record["reserve1"]}


@command("relation/RemoveGameFriendNew", params={"type": Param(str, choices=("game", "life")),
                                                 "fgameuid": Param(int, min=1)})
class RemoveGameFriendNew(Command):
    """Stops following a farm, or ends a friendship; the neighbours stay
    everyone's friends."""

    def _what(self, state, params):
        me, other = int(state.player["gameuid"]), params["fgameuid"]
        target = state.store.player_by_gameuid(other)
        if target is None or other == me or str(target["uid"]) in {
                str(n.get("uid", "")) for n in state.store.seed.get("neighbours", [])}:
            return None
        if other in state.store.friend_gameuids(me):
            return "friend", target
        if str(me) in target["loadgame"].get("followers", {}):
            return "follow", target
        return None

    def check(self, state, params, rules):
        if self._what(state, params) is None:
            raise Refuse(CODE_NOT_FOLLOWED, "the player neither follows nor befriended that farm")

    def apply(self, state, params, rules, now):
        what = self._what(state, params)
        if what is None:
            raise Refuse(CODE_NOT_FOLLOWED, "the player neither follows nor befriended that farm")
        kind, target = what
        me = str(state.player["gameuid"])
        if kind == "friend":
            state.store.unfriend(state.player["gameuid"], target["gameuid"])
        followers(target).pop(me, None)
        state.store.save_player(target)
        return {"fgameuid": str(target["gameuid"]), "removed": kind}
