#!/usr/bin/env python3
"""Writes the layout sources of the wishing well's dialogs (the wish dialog
and its slot cell, the unlock dialog and its material cell, the upgrade
dialog) into tools/layout/layouts/dialogs/ from the short descriptions below.

    python3 tools/layout/well_layouts.py      # then ccbwriter.py make ...

Positions are in the root layer's space (the dialog's 1024 x 768, a cell's
own size) unless a node sits in a moved layer. The wish dialog's slot cells
sit in "cellLayer" at (190 + 60 i, 160 - 70 j); the cell layer is placed so
that the drop rectangle the dialog tests (x 360 to 620, y 180 to 440 in the
root's space) covers them."""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from market_layouts import (BROWN, button, coin, label, layer, node, panel, place,  # noqa: E402
                            prop, sprite)

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "layouts", "dialogs")
WHITE = [255, 255, 255]


def cash(x, y, scale=0.35):
    return coin(x, y, item="100020.png", scale=scale)


def hidden(n):
    n["properties"].append(prop("visible", "Check", False))
    return n


def tagged(n, tag):
    n["properties"].append(prop("tag", "Integer", tag))
    return n


def held_button(x, y, w, h, frame, selector, tag, title=""):
    """A button whose handler hears touch down, drag enter, drag exit and
    touch up inside (a tip shown while it is held)."""
    b = tagged(button(x, y, w, h, frame, title=title), tag)
    b["properties"].append(prop("ccControl", "BlockCCControl", {
        "selector": selector, "target": "owner",
        "events": ["touchDown", "touchDragEnter", "touchDragExit", "touchUpInside"]}))
    return b


def close_button(x, y):
    return button(x, y, 56, 56, "redNormalBtn.png", "onCloseBtnClick", title="X", size=26)


def wish_ui():
    inputs = []
    for k in range(14):
        x, y = 265 + 75 * (k % 7), 160 - 62 * (k // 7)
        inputs.append(sprite("td_i_picBg.png", x, y, scale=0.75))
        inputs.append(tagged(button(x, y, 58, 58, "td_i_picBg.png", member="inputBtn%d" % k), k))
        inputs.append(sprite("100003.png", x, y, member="inputIcon%d" % k, sheet="items.plist",
                             scale=0.7))
    stars = [sprite("upgradeStar_empty.png", 190 + 36 * i, 600, member="starIcon%d" % i)
             for i in range(5)]
    return {"root": layer(children=[
        panel("achieveTipBg.png", 512, 384, 780, 620),
        label(512, 655, 520, 50, 34, member="title"),
        close_button(880, 665),
        layer(-10, 170, member="spineLayer"),
        *stars,
        label(280, 560, 300, 30, 20, member="starInfo"),
        layer(260, 230, 300, 300, member="cellLayer"),
        layer(640, 420, 250, 150, member="tipLayer", children=[
            panel("achieveTipBg.png", 125, 75, 250, 150),
            label(125, 75, 220, 120, 18, member="tipInfo")]),
        button(760, 300, 200, 64, "greenNormalBtn.png", "onVowBtn", member="vowBtn"),
        label(730, 300, 110, 40, 24, member="Btn_title1", colour=WHITE),
        coin(800, 300, scale=0.4),
        label(845, 300, 70, 40, 24, member="Btn_title2", colour=WHITE, align=0),
        button(760, 225, 200, 56, "yellowNormalBtn.png", "onAskBtn", member="updateBtn"),
        sprite("upgradeStar_full.png", 760, 225),
        *inputs,
    ])}


def wish_cell():
    # The dialog sets slots 60 apart in a row and 70 apart in a column: the
    # frame, the timer above it and the remove cross stay inside that.
    w = h = 60
    return {"root": layer(w=w, h=h, children=[
        sprite("td_i_picBg.png", 30, 30, scale=0.7),
        sprite("100003.png", 30, 32, member="iconSp", sheet="items.plist", scale=0.58),
        label(30, 65, 60, 16, 12, member="timeTTF"),
        layer(w=w, h=h, member="buyLayer", children=[
            button(30, 30, 54, 54, "td_i_picBg.png", "onBuyBtn", member="buyBtn", title="+",
                   size=26),
            cash(16, 11, 0.28),
            label(40, 11, 30, 16, 13, member="buyPrice")]),
        layer(w=w, h=h, member="speedLayer", children=[
            button(30, 5, 56, 20, "greenNormalBtn.png", "onSpeedBtn", member="speedBtn",
                   cls="TKConfirmButton"),
            sprite("100020.png", 12, 5, member="speedSpr", sheet="items.plist", scale=0.22),
            label(38, 5, 32, 16, 12, member="speedPrice", colour=WHITE)]),
        button(49, 49, 22, 22, "nearclose.png", "onCloseBtn", member="closeBtn"),
    ])}


def unlock_ui():
    tips = [tagged(button(512 + 83 * k - 155 + 36, 384 - 50 + 118, 26, 26, "numBg.png",
                          title="?", size=18), k) for k in range(4)]
    for t in tips:
        t["properties"].insert(1, prop("titleColor|1", "Color3", BROWN))
        t["properties"].append(prop("ccControl", "BlockCCControl", {
            "selector": "onTipBtnClick", "target": "owner",
            "events": ["touchDown", "touchDragEnter", "touchDragExit", "touchUpInside"]}))
    return {"root": layer(children=[
        panel("achieveTipBg.png", 512, 384, 640, 460),
        label(512, 580, 480, 50, 34, member="title"),
        close_button(800, 590),
        label(512, 515, 540, 70, 20, member="info"),
        layer(512, 384, 10, 10, member="cellLayer"),
        *tips,
        button(512, 215, 240, 64, "greenNormalBtn.png", "onConfirmClick",
               member="warnConfirmBtn", cls="TKConfirmButton"),
        label(470, 215, 120, 40, 24, member="Btn_title1", colour=WHITE),
        cash(545, 215, 0.4),
        label(590, 215, 70, 40, 24, member="Btn_title2", colour=WHITE, align=0),
        hidden(layer(512, 470, 260, 110, member="makeInfoLayer", children=[
            panel("achieveTipBg.png", 0, 0, 260, 110),
            label(0, 30, 240, 30, 22, member="titleTTF"),
            label(0, -15, 240, 50, 16, member="makeInfoTTF")])),
    ])}


def unlock_cell():
    w, h = 80, 110
    return {"root": layer(w=w, h=h, children=[
        sprite("td_i_picBg.png", 40, 70),
        sprite("100007.png", 40, 70, member="material", sheet="items.plist", scale=0.8),
        sprite("checkMark.png", 68, 100, member="img_ok"),
        label(40, 22, 90, 24, 20, member="num"),
        button(40, -12, 84, 32, "yellowNormalBtn.png", "onBuyClick", member="buyBtn",
               cls="TKConfirmButton"),
        sprite("100020.png", 18, -12, member="buySpr", sheet="items.plist", scale=0.3),
        label(52, -12, 50, 24, 18, member="price", colour=WHITE),
    ])}


def upgrade_ui():
    stars = [sprite("upgradeStar_empty.png", 402 + 55 * i, 470, member="levelstar%d" % (i + 1),
                    scale=1.3) for i in range(5)]
    panels, touch = [], []
    for i in range(5):
        x = 222 + 145 * i
        panels.append(layer(x - 65, 285, 130, 90, member="infoLayer%d" % i, children=[
            sprite("td_i_picBg.png", 65, 45, scale=1.1),
            *[sprite("upgradeStar_full.png", 65 - 9 * i + 18 * s, 65, scale=0.55)
              for s in range(i + 1)],
            label(65, 28, 110, 30, 22, member="infoHTF%d" % i)]))
        touch.append(held_button(x, 330, 120, 86, "td_i_picBg.png", "onStagePanelDown", i))
    bar = layer(392, 215, 240, 40, member="progressLayer", children=[
        sprite("sProgressBarbg1.png", 120, 20, scale=2.0),
        node("CCSprite", [prop("displayFrame", "SpriteFrame", ["ui.plist", "sProgressBar.png"]),
                          prop("scale", "ScaleLock", [2.0, 2.0]), prop("tag", "Integer", 1)]
             + place(8, 20, (0, 0.5))),
        hidden(node("CCSprite", [prop("displayFrame", "SpriteFrame",
                                      ["ui.plist", "sProgressBar.png"]),
                                 prop("scale", "ScaleLock", [2.0, 2.0]),
                                 prop("tag", "Integer", 100)] + place(8, 20, (0, 0.5)))),
        tagged(label(120, 20, 240, 30, 18, colour=WHITE), 2)])
    return {"root": layer(children=[
        panel("achieveTipBg.png", 512, 384, 780, 520),
        label(512, 600, 480, 50, 34, member="title"),
        close_button(880, 610),
        label(512, 545, 640, 50, 20, member="info"),
        layer(member="levelstarLayer", children=stars),
        *touch,
        *panels,
        bar,
        layer(member="upgradeBtnLayer", children=[
            button(512, 160, 260, 64, "greenNormalBtn.png", "onUpgradeClick",
                   member="upgradeBtn"),
            label(470, 160, 150, 40, 25, member="btnttf", colour=WHITE),
            cash(562, 160, 0.4),
            label(605, 160, 70, 40, 24, member="needPoint", colour=WHITE, align=0)]),
        hidden(layer(300, 420, 240, 60, member="makeInfoLayer", children=[
            panel("achieveTipBg.png", 0, 0, 240, 60),
            label(0, 0, 220, 50, 18, member="makeInfoTTF")])),
    ])}


LAYOUTS = {"wishWellVowUI": wish_ui, "wishWellVowCell": wish_cell,
           "wishWellUnlockUI": unlock_ui, "wishWellUnlockCell": unlock_cell,
           "wishWellUpgradeUI": upgrade_ui}


def main(argv):
    out = argv[1] if len(argv) > 1 else OUT
    for name, make in sorted(LAYOUTS.items()):
        with open(os.path.join(out, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(make(), f, indent=1)
            f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
