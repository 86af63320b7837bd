#!/usr/bin/env python3
"""Writes the layout source of the merchant board ("merchantsUI": the task
view with its three rows, the round progress and reward box, the completion
view and the sun exchange) into tools/layout/layouts/dialogs/.

    python3 tools/layout/merchant_layouts.py    # then ccbwriter.py make ...

Positions are in the dialog's 1024 x 768 unless a node sits in a moved
layer."""

import json
import os
import sys

from market_layouts import (BROWN, OUT, button, coin, dialog, label, layer, node, panel, place,
                            prop, sprite)

WHITE = [255, 255, 255]
ROW_Y = (505, 390, 275)
# The exchange: nine slots, three buffs on top, then two rows of items.
SLOTS = [(300 + 200 * (k % 3), 480 - 150 * (k // 3)) for k in range(9)]


# Frames of the merchant board's own sheet.
OWN_FRAMES = {"missionNling.png", "missionBarFill.png", "missionBox.png", "missionjidutiao1.png",
              "merchantMan.png", "merchantBuff1.png", "merchantBuff2.png", "merchantBuff3.png"}


def own_sheet(n):
    """Points the board's own frames at their sheet, throughout the tree."""
    for p in n.get("properties", []):
        if p["type"] == "SpriteFrame" and p["value"][1] in OWN_FRAMES:
            p["value"][0] = "merchants.plist"
    for child in n.get("children", []):
        own_sheet(child)
    return n


def tagged(n, tag):
    n["properties"].append(prop("tag", "Integer", tag))
    return n


def hidden(n):
    n["properties"].append(prop("visible", "Check", False))
    return n


def task_row(i):
    y = ROW_Y[i]
    return [
        panel("DlgTip.png", 560, y, 640, 104),
        sprite("missionNling.png", 300, y, member="sprite%d" % i),
        label(565, y + 20, 430, 40, 25, member="taskText%d" % i, align=0),
        label(520, y - 24, 340, 34, 22, member="numText%d" % i, align=0),
        label(760, y - 24, 80, 30, 20, member="buff%d" % i),
        sprite("selected.png", 840, y, member="right%d" % i),
        tagged(button(815, y, 52, 48, "redNormalBtn.png", "onTrashClick", member="trashbtn%d" % i,
                      title="X"), i),
        layer(0, 0, 1024, 768, member="jiasuLayer%d" % i, children=[
            tagged(button(805, y, 110, 52, "greenNormalBtn.png", "onEnergyClick",
                          member="energybtn%d" % i), i),
            coin(780, y, "100020.png", 0.35),
            label(822, y, 44, 34, 24, member="pointText%d" % i, colour=WHITE)]),
    ]


def exchange_slot(k):
    x, y = SLOTS[k]
    return x, y


def merchants_ui():
    rows = []
    for i in range(3):
        rows += task_row(i)
    price_labels = [tagged(label(x + 10, y - 45, 110, 30, 22), k)
                    for k, (x, y) in enumerate(SLOTS)]
    for price in price_labels:  # a sun before each price, shown with it
        price["children"] = [coin(15, 15, "100038.png", 0.3)]
    # The buffs' pictures are the layout's; the items' come from their ids.
    pictures = [tagged(sprite("merchantBuff%d.png" % (k + 1) if k < 3 else "100038.png", x,
                              y + 10, sheet="items.plist"), k)
                for k, (x, y) in enumerate(SLOTS)]
    buy_buttons = [tagged(button(x, y - 10, 150, 130, "td_i_picBg.png", "onbuyBuffClick"), k)
                   for k, (x, y) in enumerate(SLOTS)]
    return dialog([
        panel("achieveTipBg.png", 512, 384, 920, 620),
        button(150, 560, 120, 140, "merchantMan.png", "onManTipClick"),
        label(560, 640, 640, 50, 28, member="titleText"),
        button(940, 650, 60, 52, "redNormalBtn.png", "onCloseBtnClick", member="closeBtn",
               title="X"),
        layer(member="taskLayer", children=[
            layer(member="fristLayer", children=rows + [
                layer(0, 0, 1024, 768, member="rewadLayer", children=[
                    tagged(sprite("100038.png", 730, ROW_Y[i] - 24, sheet="items.plist",
                                  scale=0.4), i) for i in range(3)]),
                layer(51, 200, 60, 320, member="progressLayer", children=[
                    panel("DlgTip.png", 29, 138, 40, 272),
                    sprite("missionBarFill.png", 29, 138, member="jiasutiaoSpr")]),
            ]),
            button(165, 300, 110, 110, "missionBox.png", "onReceiveClick", member="receiveBtn"),
            layer(member="rewardLayer", children=[
                panel("DlgTip.png", 512, 384, 360, 300),
                sprite("chestRainbow.png", 512, 410, member="rainbowSp"),
                sprite("100021.png", 512, 410, member="rewardSp", sheet="items.plist"),
                label(512, 330, 200, 34, 20, member="receivePointLb"),
                button(512, 270, 180, 56, "greenNormalBtn.png", "onLastClick",
                       member="lastRewardbtn", title="OK")]),
        ]),
        layer(member="compleLayer", children=[
            label(512, 520, 600, 60, 36, member="label1"),
            sprite("100022.png", 430, 410, member="experienceSpr", sheet="items.plist"),
            label(500, 410, 100, 40, 28, member="experienceLb", align=0),
            sprite("100038.png", 590, 410, sheet="items.plist"),
            label(660, 410, 100, 40, 28, member="soonLb", align=0),
            button(512, 280, 220, 60, "greenNormalBtn.png", "onOkClick", member="okbtn")]),
        layer(member="buffExchangeLayer", children=[
            layer(member="buyBtnLayer", children=buy_buttons),
            layer(member="wupinSprLayer", children=pictures),
            layer(member="buyBuffNumLayer", children=price_labels)]),
        button(150, 130, 120, 120, "missionjidutiao1.png", "onbuffClick", member="buffBtn"),
        coin(230, 130, "100038.png", 0.4),
        label(285, 130, 80, 36, 26, member="buffAllNum", align=0),
        hidden(layer(member="soonLayer", children=[
            label(0, 0, 10, 10, 10, member="label2"), label(0, 0, 10, 10, 10, member="label3"),
            sprite("clock.png", 0, 0, member="soonSpr"),
            button(0, 0, 10, 10, "greenNormalBtn.png", None, member="lastReceiveBtn")])),
    ])


def merchants_ui_own():
    layout = merchants_ui()
    own_sheet(layout["root"])
    return layout


LAYOUTS = {"merchantsUI": merchants_ui_own}


def main(argv):
    out = argv[1] if len(argv) > 1 else OUT
    for name, make in sorted(LAYOUTS.items()):
        with open(os.path.join(out, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(make(), f, indent=1)
            f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
