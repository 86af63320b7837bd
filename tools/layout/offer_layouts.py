#!/usr/bin/env python3
"""Writes the layout sources of the paid offers' dialogs (the ten-day
discount) into tools/layout/layouts/dialogs/ from the short descriptions
below, with the market dialogs' node helpers.

    python3 tools/layout/offer_layouts.py      # then ccbwriter.py make ...

Positions are in the root layer's space (the dialog's 1024 x 768) unless a
node sits in a moved layer."""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from market_layouts import (OUT, button, dialog, label, layer, panel, prop,  # noqa: E402
                            sprite)

WHITE = [255, 255, 255]
RED = [200, 40, 30]


def marks(count, x0, step, y):
    """The progress marks of one box stage, tagged 1..count."""
    return [sprite("star.png", x0 + step * (t - 1), y, tag=t, scale=0.7)
            for t in range(1, count + 1)]


def discount_layer():
    box = button(800, 300, 120, 120, "discount_closeBox.png", "onReceiveClick",
                 member="m_receiveBtn")
    # The box tip stays up while the box is held: it opens on touch-down,
    # the dialog hides it on release and on drag-out.
    for p in box["properties"]:
        if p["name"] == "ccControl":
            p["value"]["events"] = ["touchDown"]
    return dialog([
        panel("achieveTipBg.png", 512, 384, 860, 580),
        label(512, 640, 600, 50, 35, member="title"),
        button(920, 650, 60, 52, "redNormalBtn.png", "onCloseBtnClick", member="closeBtn",
               title="X"),
        layer(90, 380, 180, 220, member="aniLayer"),
        label(560, 575, 620, 60, 20, member="m_introInfo"),
        # the shown day's two goods
        panel("td_i_picBg.png", 380, 460, 120, 120),
        sprite("100021.png", 380, 470, member="m_cellSp0", sheet="items.plist", scale=0.8),
        label(380, 415, 110, 30, 22, member="m_Cell0CountLb"),
        panel("td_i_picBg.png", 540, 460, 120, 120),
        sprite("100034.png", 540, 470, member="m_cellSp1", sheet="items.plist", scale=0.8),
        label(540, 415, 110, 30, 22, member="m_Cell1CountLb"),
        # prices and the buy button
        label(700, 490, 140, 34, 25, member="m_oldCoinText"),
        label(830, 490, 100, 34, 25, member="m_oldCoinLb0", colour=[150, 130, 110]),
        label(700, 440, 140, 34, 25, member="newPriceTxt"),
        label(830, 440, 100, 34, 25, member="newPriceLb", colour=RED),
        sprite("100020.png", 880, 440, sheet="items.plist", scale=0.4),
        button(460, 340, 200, 60, "greenNormalBtn.png", "onBuyClick", member="buyBtn",
               title="Buy"),
        # participants
        layer(180, 120, 400, 60, member="m_attendNumLayer", children=[
            label(120, 30, 240, 40, 20, member="m_numInfoLb"),
            label(300, 30, 120, 40, 24, member="attendNumLb", colour=RED)]),
        # progress towards the boxes
        layer(250, 220, 500, 70, member="threeLayer", children=marks(3, 100, 150, 35)),
        layer(250, 220, 500, 70, member="sevenLayer", children=marks(7, 25, 75, 35)),
        # the box, its rays and its opened amount
        sprite("chestRainbow.png", 800, 300, member="m_rainbowSp"),
        box,
        layer(700, 150, 200, 80, member="m_rewardLayer", children=[
            sprite("100020.png", 60, 40, member="m_rewardSp", sheet="items.plist", scale=0.5),
            label(130, 40, 100, 40, 28, member="m_receivePointLb", colour=RED)]),
        button(800, 120, 160, 52, "greenNormalBtn.png", "onlastReceiveClick",
               member="lastReceiveBtn", title="OK"),
        layer(600, 380, 360, 110, member="boxInfoLayer", children=[
            panel("achieveTipBg.png", 180, 55, 360, 110),
            label(180, 55, 330, 90, 25, member="m_rewardinfo")]),
    ])


def tagged(node, tag):
    node["properties"].append(prop("tag", "Integer", tag))
    return node


def recharge_pkg():
    return dialog([
        panel("achieveTipBg.png", 512, 384, 720, 500),
        tagged(label(512, 590, 560, 50, 32), 11),
        tagged(label(512, 545, 560, 36, 22), 12),
        button(850, 610, 60, 52, "redNormalBtn.png", "onCloseButtonClick", member="closeBtn",
               title="X"),
        tagged(layer(340, 300, 10, 10), 5),
        sprite("disTip_80.png", 250, 500, member="m_discountTipSp", scale=1.3),
        label(250, 500, 80, 30, 20, member="m_disTipLb", colour=WHITE),
        tagged(label(650, 440, 300, 36, 24, colour=[150, 130, 110]), 13),
        tagged(label(650, 395, 300, 40, 30, colour=RED), 14),
        label(650, 340, 320, 32, 20, member="m_leftTimeLb"),
        tagged(button(560, 250, 180, 60, "greenNormalBtn.png", "onBuyClick1"), 101),
        tagged(button(760, 250, 180, 60, "greenNormalBtn.png", "onRewardClick"), 102),
        tagged(label(512, 175, 620, 60, 18), 15),
    ])


LAYOUTS = {"discountLayer": discount_layer, "RechargePkg": recharge_pkg}


def main(argv):
    out = argv[1] if len(argv) > 1 else OUT
    for name, make in sorted(LAYOUTS.items()):
        with open(os.path.join(out, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(make(), f, indent=1)
            f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
