#!/usr/bin/env python3
"""Writes the layout sources of the jigsaw (the board dialog and its purchase
confirmation) into tools/layout/layouts/dialogs/ from the short
descriptions below.

    python3 tools/layout/jigsaw_layouts.py      # then ccbwriter.py make ...

The board's squares are made by the dialog in "itemLayer" (and the marker in
"m_nodeLayer", at the same place): square 1's centre is (65, 392) of that
layer, square 36's (565, 52)."""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from market_layouts import OUT, button, dialog, label, layer, node, panel, prop, sprite  # noqa: E402

WHITE = [255, 255, 255]
JIGSAW = "jigsaw.plist"
BOARD_X, BOARD_Y, BOARD_W, BOARD_H = 24, 150, 630, 450


def hidden(n):
    n["properties"].append(prop("visible", "Check", False))
    return n


def tagged(n, tag):
    n["properties"].append(prop("tag", "Integer", tag))
    return n


def bar_fill(x, y):
    """The culture-point bar's fill, anchored at its left end (x scale 0-1)."""
    n = sprite("sProgressBar.png", x, y, scale=None)
    for p in n["properties"]:
        if p["name"] == "anchorPoint":
            p["value"] = [0, 0.5]
    n["properties"].append(prop("scale", "ScaleLock", [2.0, 1.4]))
    return tagged(n, 99)


def jigsaw_dlg():
    side = 830
    stars = [sprite("upgradeStar_full.png", 850 + 30 * i, 598, member="start%d" % (i + 1))
             for i in range(5)]
    for s in stars:
        hidden(s)
    return dialog([
        panel("achieveTipBg.png", 512, 384, 1000, 720),
        label(512, 712, 500, 50, 30, member="titleLb"),
        layer(0, 0, member="boxlayer"),
        panel("td_i_picBg.png", BOARD_X + BOARD_W / 2, BOARD_Y + BOARD_H / 2, BOARD_W + 20,
              BOARD_H + 20),
        layer(BOARD_X, BOARD_Y, BOARD_W, BOARD_H, member="itemLayer"),
        layer(BOARD_X, BOARD_Y, BOARD_W, BOARD_H, member="m_nodeLayer"),
        label(339, 105, 140, 40, 26, member="pageLb"),
        button(230, 105, 70, 56, "yellowNormalBtn.png", "onLiftClick", member="liftbtn",
               title="<"),
        button(448, 105, 70, 56, "yellowNormalBtn.png", "onRightClick", member="rightbtn",
               title=">"),
        layer(0, 0, member="animMessageLayer", children=[
            label(760, 598, 150, 36, 18, member="tipLb4", align=2),
            label(side, 555, 300, 40, 18, member="tipLb2"),
            label(side, 515, 300, 40, 18, member="tipLb3"),
            hidden(label(side, 480, 200, 30, 18, member="compleLb")),
            label(side, 470, 300, 36, 20, member="trainiglb"),
            layer(710, 400, 240, 24, member="trainigLayer", children=[
                panel("sProgressBarbg1.png", 120, 12, 240, 24), bar_fill(4, 12)]),
            label(side, 412, 120, 30, 18, member="trainigProLb", colour=WHITE),
            label(975, 412, 60, 30, 22, member="trainigProCnt"),
        ] + stars),
        label(side, 370, 320, 40, 25, member="stepNumberLb"),
        button(side, 280, 220, 70, "greenNormalBtn.png", "onRestClick", member="restbtn"),
        layer(side - 110, 245, 220, 70, member="restTextLayer", children=[
            sprite("100020.png", 36, 35, sheet="items.plist", scale=0.4),
            label(78, 35, 60, 40, 20, member="restNeedPointLb", colour=WHITE),
            label(150, 35, 120, 40, 25, member="restTextLb", colour=WHITE)]),
        hidden(button(side, 190, 220, 70, "yellowNormalBtn.png", "onReceiveClick",
                      member="receivebtn")),
        button(950, 650, 60, 60, "SignInwenhao.png", "onAskClick", member="askbtn"),
        button(985, 715, 56, 50, "redNormalBtn.png", "onClosedClick", member="closedbtn",
               title="X"),
        layer(0, 0, member="tipLayer", visible=False, children=[
            panel("td_i_picBg.png", 339, 375, 640, 470),
            label(339, 560, 600, 60, 25, member="tipLb5"),
            label(339, 480, 600, 60, 25, member="tipLb6"),
            label(339, 400, 600, 60, 25, member="tipLb7"),
            label(339, 320, 600, 60, 25, member="tipLb8"),
            label(339, 220, 600, 80, 18, member="tipComLb")]),
        layer(0, 0, 80, 80, member="tutorialsLayer", visible=False, children=[
            sprite("star.png", 40, 20, member="tutorialSpr", scale=0.5),
            tagged(sprite("DownArrow.png", 40, 50), 2)]),
    ])


def jiasaw_warn():
    return dialog([
        panel("achieveTipBg.png", 512, 384, 560, 340),
        label(512, 420, 480, 140, 30, member="tipInfoLb"),
        button(330, 300, 44, 44, "td_i_picBg.png", "onforbidClick", member="forbidBtn"),
        sprite("upgradeStar_full.png", 330, 300, member="oKSprite"),
        label(470, 300, 240, 40, 25, member="dontTipLb", align=0),
        button(512, 235, 180, 60, "greenNormalBtn.png", "onOkClick", member="okbtn"),
        button(770, 530, 56, 50, "redNormalBtn.png", "onCloseClick", title="X"),
    ])


LAYOUTS = {"jigsawDlg": jigsaw_dlg, "jiasawWarn": jiasaw_warn}


def main(argv):
    out = argv[1] if len(argv) > 1 else OUT
    for name, make in sorted(LAYOUTS.items()):
        with open(os.path.join(out, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(make(), f, indent=1)
            f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
