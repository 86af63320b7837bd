"""The player's location and the players near it ("user/Location").

Every request carries the device's location text "lat,lon" (degrees, as the
game's location service writes it; empty before the first fix). A valid
location is kept as the player's last known one. The request type "getNear"
answers the nearest other players with a known location, as player
dictionaries keyed "0", "1", ... in order of distance; their own locations
never leave the server, only the distance in metres rounded up to a whole
kilometre.
"""

import json
import math
import re

from ..protocol import CODE_BAD_PARAMS
from . import Command, Param, command

NEAR_LIMIT = 20
EARTH_RADIUS_M = 6371000.0
_LOCATION = re.compile(r"\s*(-?\d{1,3}(?:\.\d{1,12})?)\s*,\s*(-?\d{1,3}(?:\.\d{1,12})?)\s*")
# The player values a nearby entry shows.
_SHOWN = ("gameuid", "displayname", "sex", "level", "photourl", "photoIndex", "isvip")


def parse_location(text):
    """(lat, lon) of a "lat,lon" text, or None when it is not a location."""
    m = _LOCATION.fullmatch(text)
    if m is None:
        return None
    lat, lon = float(m.group(1)), float(m.group(2))
    if not (-90.0 <= lat <= 90.0 and -180.0 <= lon <= 180.0):
        return None
    return lat, lon


def distance_m(a, b):
    """Great-circle distance of two (lat, lon) points in metres."""
    lat1, lon1, lat2, lon2 = map(math.radians, (a[0], a[1], b[0], b[1]))
    h = (math.sin((lat2 - lat1) / 2) ** 2 +
         math.cos(lat1) * math.cos(lat2) * math.sin((lon2 - lon1) / 2) ** 2)
    return 2 * EARTH_RADIUS_M * math.asin(min(1.0, math.sqrt(h)))


def _table(db):
    db.execute("CREATE TABLE IF NOT EXISTS locations ("
               "gameuid INTEGER PRIMARY KEY, lat REAL NOT NULL, lon REAL NOT NULL, "
               "at INTEGER NOT NULL)")


@command("user/Location", params={"type": Param(str, max_length=32),
                                  "loc": Param(str, required=False, default="", max_length=64)})
class UserLocation(Command):
    def check(self, state, params, rules):
        if params["loc"] and parse_location(params["loc"]) is None:
            return (CODE_BAD_PARAMS, "loc is not a location")

    def apply(self, state, params, rules, now):
        db = state.store.db
        _table(db)
        me = int(state.player["gameuid"])
        here = parse_location(params["loc"]) if params["loc"] else None
        if here is not None:
            db.execute("INSERT OR REPLACE INTO locations (gameuid, lat, lon, at) VALUES (?, ?, ?, ?)",
                       (me, here[0], here[1], now))
        if params["type"] != "getNear":
            return {}
        if here is None:
            row = db.execute("SELECT lat, lon FROM locations WHERE gameuid = ?", (me,)).fetchone()
            if row is None:
                return {}
            here = (row[0], row[1])
        near = []
        for gameuid, lat, lon in db.execute(
                "SELECT gameuid, lat, lon FROM locations WHERE gameuid != ?", (me,)):
            near.append((distance_m(here, (lat, lon)), gameuid))
        near.sort()
        data = {}
        for metres, gameuid in near[:NEAR_LIMIT]:
            row = db.execute("SELECT login FROM players WHERE gameuid = ?", (gameuid,)).fetchone()
            if row is None:
                continue
            login = json.loads(row[0])
            entry = {k: str(login[k]) for k in _SHOWN if k in login}
            entry["gameuid"] = str(gameuid)
            entry["distance"] = str(int(math.ceil(metres / 1000.0)) * 1000)
            data[str(len(data))] = entry
        return data
