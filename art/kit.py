"""What a family module hands to the build: images (drawn on a Cairo canvas,
packed into a named sheet or written as a loose file) and other files
(skeleton JSON and atlases, copied fonts). Also the reader of the game's
configuration document, so families take their lists (seeds, item ids,
buildings) from it rather than from hard-coded tables."""
import xml.etree.ElementTree as ET


class Image:
    """One picture: `draw(ctx, w, h)` paints it on a w x h canvas. `sheet` is
    the sheet's base name ("newbg" -> newbg.plist + newbg.png), or None for a
    loose file under the resource root."""

    def __init__(self, name, w, h, draw, sheet=None):
        self.name, self.w, self.h, self.draw, self.sheet = name, int(w), int(h), draw, sheet


class File:
    """Any other output: `write(path)` writes it. `kind` is the manifest kind
    (skeleton, atlas, font, bitmap-font...)."""

    def __init__(self, name, kind, write, size="-"):
        self.name, self.kind, self.write, self.size = name, kind, write, size


class Database:
    """The configuration document (Resources/database.local.xml) as rows."""

    def __init__(self, path):
        self.groups = {}
        if path:
            root = ET.parse(path).getroot()
            for el in root:
                if el.tag == "Group":
                    continue
                self.groups.setdefault(el.tag, []).append(dict(el.attrib))

    def rows(self, group):
        return self.groups.get(group, [])

    def seeds(self):
        """Crop seeds: Item rows with type "crop" whose data_type is not
        "fruit" (the seed list of the crop plot's tap menu)."""
        return [r for r in self.rows("Item")
                if r.get("type") == "crop" and r.get("data_type") != "fruit"]

    def item_ids(self):
        """Every id that can be shown as an item icon: items, buildings,
        animals, obstacles and chests."""
        ids = []
        for g in ("Item", "Building", "Animal", "Garbage", "ActivityGarbage", "Chest"):
            for r in self.rows(g):
                ids.append((r["id"], g, r))
        return ids
