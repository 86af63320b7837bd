"""Helpers the command modules share: numbers stored as text, the farm's
package (the items the player holds, "id" and "count" as text) and the
farm's map objects by data id."""


def to_int(text, default=0):
    """The integer a stored text holds, or `default`."""
    try:
        return int(str(text).strip())
    except (TypeError, ValueError):
        return default


def sale_price(player, item_id):
    """The sale price the player's load-game "saleItems" (decimal item id ->
    price) gives the item, or None when it is not on sale (no entry, or a
    price below 1: the game reads those as no sale)."""
    sales = player["loadgame"].get("saleItems")
    if not isinstance(sales, dict):
        return None
    for key, value in sales.items():
        if to_int(key, -1) == to_int(item_id, -2):
            price = to_int(value)
            return price if price >= 1 else None
    return None


def package_items(player):
    """The package's item list of the farm, made when missing."""
    package = player["loadgame"].setdefault("package", {})
    items = package.get("item")
    if not isinstance(items, list):
        items = []
        package["item"] = items
    return items


def package_count(player, item_id):
    """How many of the item the package holds (0 when none)."""
    package = player["loadgame"].get("package")
    items = package.get("item") if isinstance(package, dict) else None
    for item in items if isinstance(items, list) else []:
        if str(item.get("id")) == str(item_id):
            return to_int(item.get("count"))
    return 0


def add_to_package(player, item_id, delta):
    """Adds `delta` (may be negative; never below 0) to the item's count; the
    new count."""
    items = package_items(player)
    for item in items:
        if str(item.get("id")) == str(item_id):
            item["count"] = str(max(0, to_int(item.get("count")) + delta))
            return to_int(item["count"])
    items.append({"id": str(item_id), "count": str(max(0, delta))})
    return max(0, delta)


def map_object(player, list_name, dataid, rules, kind):
    """The entry of the farm's `list_name` with that data id and its building
    row, when the row's type is `kind`; (None, None) otherwise."""
    for entity in player["loadgame"].get(list_name, []):
        if str(entity.get("dataid")) == str(dataid):
            row = rules.row(entity.get("itemid"), "Building")
            if row is not None and row.get("type") == kind:
                return entity, row
            return None, None
    return None, None


# The farm's lists of map objects that carry a data id of the farm's own.
OBJECT_LISTS = ("buildings", "pasture", "activityGarbages", "zoos")
OBJECT_ENTRIES = ("wishingWell",)


def next_dataid(player):
    """The data id of the farm's next new object: one above every data id its
    buildings, pastures, event trees, animal house and wishing well carry,
    so no two objects share one."""
    loadgame = player["loadgame"]
    entries = [e for key in OBJECT_LISTS for e in (loadgame.get(key) or [])
               if isinstance(loadgame.get(key), list)]
    entries += [loadgame.get(key) for key in OBJECT_ENTRIES]
    used = [to_int(e.get("dataid")) for e in entries if isinstance(e, dict)]
    return 1 + max(used + [0])


def storage_of(row):
    """The barn an item row goes into, as the game sorts its package:
    "crop" for crops (the seed barn), None for tickets, gear and fish (no
    barn), "material" for everything else."""
    kind = row.get("type") if row is not None else None
    if kind == "crop":
        return "crop"
    if kind in ("ticket", "gear", "fish"):
        return None
    return "material"


STORAGE_LIMIT = {"crop": "seed_max", "material": "material_max"}


def storage_total(player, rules, barn):
    """How many items the barn ("crop" or "material") holds."""
    total = 0
    for item in package_items(player):
        row = rules.row(item.get("id"), "Item")
        if row is not None and storage_of(row) == barn:
            total += to_int(item.get("count"))
    return total


def storage_room(player, rules, item_id, count):
    """Can the barn of the item take `count` more? Items kept in no barn
    always fit."""
    barn = storage_of(rules.row(item_id, "Item"))
    if barn is None:
        return True
    limit = to_int(player["login"].get(STORAGE_LIMIT[barn]))
    return storage_total(player, rules, barn) + count <= limit
