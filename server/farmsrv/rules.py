"""The game's rules: the configuration document the client reads
(Resources/database.local.xml), loaded once. Prices, grow and production
times, levels, footprints and unlocks come from here, so the server and the
client agree on them; a number in a command's parameters is checked against
these rows, never trusted."""

import os
import xml.etree.ElementTree as ET

DEFAULT_PATH = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__)))), "Resources", "database.local.xml")


def _int(text, default=0):
    try:
        return int(str(text).strip())
    except (TypeError, ValueError):
        return default


def pairs(text):
    """"id:count,id:count" as [(id, count)] of ints; malformed entries are
    left out."""
    out = []
    for part in str(text or "").split(","):
        key, sep, value = part.partition(":")
        if sep and key.strip().lstrip("-").isdigit() and value.strip().lstrip("-").isdigit():
            out.append((int(key), int(value)))
    return out


class Row(dict):
    """One row of the document: its attributes as texts, plus its tag."""

    def __init__(self, tag, attrib):
        super().__init__(attrib)
        self.tag = tag

    @property
    def id(self):
        return _int(self.get("id"), -1)

    def int(self, name, default=0):
        return _int(self.get(name), default)

    def float(self, name, default=0.0):
        try:
            return float(self.get(name))
        except (TypeError, ValueError):
            return default


class Rules:
    """Rows by tag and by id. The first row with an id wins, as in the
    client's catalogue."""

    def __init__(self, path=DEFAULT_PATH):
        self.path = path
        self.by_tag = {}
        self.by_id = {}
        root = ET.parse(path).getroot()
        for element in root:
            if not isinstance(element.tag, str) or element.tag == "Group":
                continue
            row = Row(element.tag, element.attrib)
            self.by_tag.setdefault(element.tag, []).append(row)
            if row.id >= 0:
                self.by_id.setdefault(row.id, row)
        self.levels = sorted(self.by_tag.get("Level", []), key=lambda r: r.id)

    def rows(self, tag):
        return list(self.by_tag.get(tag, []))

    def row(self, row_id, tag=None):
        """The row with this id (of this tag when given), or None."""
        if tag is None:
            return self.by_id.get(_int(row_id, -1))
        for row in self.by_tag.get(tag, []):
            if row.id == _int(row_id, -1):
                return row
        return None

    # -- the values commands check ---------------------------------------------

    def unlock_level(self, row_id):
        row = self.row(row_id)
        return row.int("unlock_level", 1) if row else None

    def coin_cost(self, row_id):
        row = self.row(row_id)
        return row.int("coin_cost") if row else None

    def cash_cost(self, row_id):
        row = self.row(row_id)
        return row.int("cash_cost") if row else None

    def grow_seconds(self, row_id):
        """A crop's or an animal's growing time."""
        row = self.row(row_id)
        return row.int("grow_second") if row else None

    def production_seconds(self, row_id):
        """A made product's time in its workshop."""
        row = self.row(row_id)
        return row.int("second_to_output") if row else None

    def footprint(self, row_id):
        """(columns, rows) a building or animal takes on the map."""
        row = self.row(row_id)
        if not row:
            return None
        cells = [_int(v, 1) for v in str(row.get("grid", "1,1")).split(",")[:2]]
        return (cells + [1, 1])[0], (cells + [1, 1])[1]

    def level_row(self, level):
        """The row of a player level ("levelupexp", "maxVisitEnergy", ...)."""
        return self.row(level, "Level")

    def max_level(self):
        return self.levels[-1].id if self.levels else 1

    def unlocked_at(self, level):
        """Ids a level unlocks (its "unlockItem" list)."""
        row = self.row(level, "Level")
        if not row:
            return []
        return [_int(v) for v in str(row.get("unlockItem", "")).split(",") if v.strip()]


_loaded = {}


def load(path=DEFAULT_PATH):
    """The rules of a document, read once per path."""
    path = os.path.abspath(path)
    if path not in _loaded:
        _loaded[path] = Rules(path)
    return _loaded[path]
