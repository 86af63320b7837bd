"""The one palette of the farm (sRGB). Every surface has three tones: base,
light (the top/left face, lit from the top left) and dark (the right face).
Outlines are a shade darker than the base, never black."""

# name: (base, light, dark)
GRASS = ("#7CB342", "#9CCC65", "#558B2F")
# Soil is warmer than the first proposal (#8D6E63 / #A1887F / #6D4C41): the
# grey-brown read cold and pinkish next to the saturated grass.
SOIL = ("#9C6B45", "#B9875A", "#6E4A2E")
WATER = ("#4FC3F7", "#81D4FA", "#0288D1")
WOOD = ("#A1662F", "#C68642", "#7B4A1E")
STONE = ("#B0BEC5", "#CFD8DC", "#78909C")
ROOF = ("#E57373", "#EF9A9A", "#C62828")
WHEAT = ("#FFD54F", "#FFE082", "#F9A825")
# Extra tones for produce and animals, kept in the same key as the above.
LEAF = ("#66BB6A", "#A5D6A7", "#2E7D32")
PUMPKIN = ("#FFA726", "#FFCC80", "#EF6C00")
TOMATO = ("#EF5350", "#EF9A9A", "#C62828")
BERRY = ("#EC407A", "#F48FB1", "#AD1457")
PLUM = ("#9575CD", "#B39DDB", "#5E35B1")
CREAMY = ("#FFF8E1", "#FFFFFF", "#FFE0B2")
WHITE = ("#FAFAFA", "#FFFFFF", "#CFD8DC")
PINK = ("#F8BBD0", "#FCE4EC", "#F06292")
BROWN = ("#8D6E63", "#BCAAA4", "#5D4037")
ORANGE = ("#FFB74D", "#FFE0B2", "#F57C00")
BLUE = ("#42A5F5", "#90CAF9", "#1565C0")
GOLD = ("#FFCA28", "#FFE082", "#FF8F00")
GREY = ("#BDBDBD", "#E0E0E0", "#757575")
DARKGREY = ("#616161", "#9E9E9E", "#424242")
PURPLE = ("#AB47BC", "#CE93D8", "#6A1B9A")
TEAL = ("#26A69A", "#80CBC4", "#00695C")
RED = ("#E53935", "#EF9A9A", "#B71C1C")
YELLOW = ("#FFEE58", "#FFF59D", "#F9A825")

# Interface colours.
UI_CREAM = "#FBEFD5"
UI_CREAM_DARK = "#F0DDB4"
UI_BROWN = "#6D4C41"
UI_TEXT = "#4E342E"
GO_GREEN = ("#66BB6A", "#A5D6A7", "#388E3C")
WARN_ORANGE = ("#FFA726", "#FFCC80", "#EF6C00")
DISABLED = ("#BDBDBD", "#E0E0E0", "#8D8D8D")
CASH = ("#42A5F5", "#90CAF9", "#1565C0")
COIN = ("#FFCA28", "#FFE082", "#F9A825")
NIGHT = "#1B1E2E"
SKY = ("#B3E5FC", "#E1F5FE", "#81D4FA")
SHADOW = (0.0, 0.0, 0.0, 0.20)

TONES = {k: v for k, v in globals().items() if isinstance(v, tuple) and len(v) == 3
         and isinstance(v[0], str)}


def rgb(hexcode):
    """'#RRGGBB' -> (r, g, b) floats in 0..1."""
    h = hexcode.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def mix(a, b, t):
    """Blend two '#RRGGBB' colours; t = 0 gives a."""
    ra, rb = rgb(a), rgb(b)
    return "#%02X%02X%02X" % tuple(round((x + (y - x) * t) * 255) for x, y in zip(ra, rb))


def darker(hexcode, t=0.25):
    return mix(hexcode, "#3E2723", t)


def lighter(hexcode, t=0.35):
    return mix(hexcode, "#FFFFFF", t)


def tones(name_or_tuple):
    if isinstance(name_or_tuple, tuple):
        return name_or_tuple
    return TONES[name_or_tuple.upper()]
