#!/usr/bin/env python3
"""Writes the layout sources of the circus (the hub and its entry cell, the
animal boxes, the treasure boxes) into tools/layout/layouts/dialogs/ from
the short descriptions below.

    python3 tools/layout/circus_layouts.py      # then ccbwriter.py make ...

Positions are in the root layer's space (the dialog's 1024 x 768, a cell's
own size) unless a node sits in a moved layer."""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from market_layouts import (OUT, button, dialog, label, layer, node, panel, place,  # noqa: E402
                            prop, sprite)

WHITE = [255, 255, 255]
CIRCUS = "circus.plist"


def colour_layer(x, y, w, h, member, visible=True):
    props = [prop("color", "Color3", [0, 0, 0]), prop("opacity", "Byte", 150),
             prop("contentSize", "Size", [w, h]), prop("position", "Position", [x, y])]
    if not visible:
        props.append(prop("visible", "Check", False))
    return node("CCLayerColor", props, (), member)


def tagged(n, tag):
    n["properties"].append(prop("tag", "Integer", tag))
    return n


def hidden(n):
    n["properties"].append(prop("visible", "Check", False))
    return n


def confirm(x, y, w, h, frame, selector, member, title=""):
    return button(x, y, w, h, frame, selector, member, title, cls="TKConfirmButton")


# -- the hub ---------------------------------------------------------------------

def new_circus_layer():
    return dialog([
        panel("achieveTipBg.png", 512, 384, 920, 620),
        sprite("circusLight.png", 160, 640, member="m_arrowSp", sheet=CIRCUS),
        hidden(sprite("circusLight.png", 512, 384, member="m_mask2", sheet=CIRCUS)),
        layer(87, 110, 850, 500, member="m_itemLayer"),
        button(940, 660, 60, 52, "redNormalBtn.png", "onCloseBtnClick", member="closebtn",
               title="X"),
    ])


def new_circus_item():
    w, h = 210, 500
    return {"root": layer(w=w, h=h, children=[
        panel("td_i_picBg.png", w / 2, h / 2, w - 10, h - 10),
        label(w / 2, 450, 190, 50, 26, member="m_title"),
        sprite("newCircusSp1.png", w / 2, 330, member="m_itemSp", sheet=CIRCUS),
        label(w / 2, 190, 180, 110, 18, member="m_disLb"),
        button(w / 2, 70, 160, 52, "greenNormalBtn.png", "onShowBtnClick", member="m_showBtn"),
        label(w / 2, 70, 150, 40, 24, member="m_btnLb", colour=WHITE),
        layer(0, 20, w, 200, member="m_unlockLayer", visible=False, children=[
            sprite("circusLight.png", w / 2, 150, member="m_unlockSp", sheet=CIRCUS),
            label(w / 2, 80, 180, 80, 22, member="m_unlockLb")]),
    ])}


# -- the animal boxes ------------------------------------------------------------

def cricus_pop():
    lights = [sprite("circusLight.png", 392 + 60 * i, 180, member="light%d" % i, sheet=CIRCUS)
              for i in range(5)]
    for light in lights:
        hidden(light)
    return dialog([
        panel("achieveTipBg.png", 512, 384, 760, 600),
        layer(0, 0, member="openLayer"),
        label(512, 640, 600, 50, 32, member="titleLT", text="Circus"),
        hidden(sprite("Rainbow.png", 512, 380, member="_rainbow", sheet="zoo.plist")),
        button(512, 384, 320, 300, "td_i_picBg.png", "onCircusBtnClick", member="circusBtn"),
        layer(512, 280, 10, 10, member="circusPlayLayer"),
        button(230, 380, 70, 70, "yellowNormalBtn.png", "onLiftClick", member="liftbtn",
               title="<"),
        button(794, 380, 70, 70, "yellowNormalBtn.png", "onRightClick", member="rightbtn",
               title=">"),
        sprite("Circusbtn.png", 512, 110, member="anniuSpr", sheet=CIRCUS),
        button(512, 110, 180, 64, "greenNormalBtn.png", "onBuyClick", member="buyBtn"),
        sprite("100020.png", 470, 110, member="coinSp", sheet="items.plist", scale=0.45),
        label(545, 110, 120, 44, 28, member="buyNumLT", colour=WHITE),
        sprite("newCircusSp1.png", 720, 180, member="boxSpr", sheet=CIRCUS, scale=0.35),
        sprite("circusLight.png", 760, 150, member="freeSpr", sheet=CIRCUS),
        button(850, 650, 60, 52, "redNormalBtn.png", "onClose", member="closeBtn", title="X"),
    ] + lights)


# -- the treasure boxes ----------------------------------------------------------

BOX_X = [212, 362, 512, 662, 812]
BOX_Y = 380


def treasure_box(k):
    b = button(BOX_X[k - 1], BOX_Y, 120, 120, "td_i_picBg.png", "onBoxClick",
               member="m_boxBtn%d" % k)
    return tagged(b, k)


def board_children():
    out = []
    for k in range(1, 6):
        x = BOX_X[k - 1]
        out.append(tagged(sprite("reward_monkey.png", x, BOX_Y + 10, sheet=CIRCUS, scale=0.5), k))
        out.append(hidden(tagged(sprite("circusLight.png", x, BOX_Y - 50, sheet=CIRCUS), 10 + k)))
        out.append(hidden(label(x, BOX_Y - 75, 100, 30, 22, tag=110 + k)))
    return out


def result_slots():
    out = []
    for k in range(1, 6):
        x = 232 + 140 * (k - 1)
        out.append(tagged(panel("td_i_picBg.png", x, 380, 110, 130), 110 + k))
        out.append(tagged(sprite("100021.png", x, 395, sheet="items.plist"), k))
        out.append(label(x, 330, 100, 30, 22, tag=10 + k))
    return out


def new_box_layer():
    return dialog([
        panel("achieveTipBg.png", 512, 384, 980, 640),
        label(512, 660, 600, 50, 32, member="m_title"),
        button(960, 670, 60, 52, "redNormalBtn.png", "onCloseBtnClick", member="m_closeBtn",
               title="X"),
        layer(0, 0, member="m_FIveBoxLayer", children=[treasure_box(k) for k in range(1, 6)]),
        layer(0, 0, member="m_FiveRewardLayer", children=board_children()),
        layer(0, 0, member="m_openOneLayer", children=[
            label(512, 220, 700, 60, 22, member="m_openOneDIsLb"),
            confirm(512, 140, 200, 60, "greenNormalBtn.png", "onOpenOne", "m_openOneBtn"),
            label(512, 140, 120, 40, 26, member="m_openOneCashLb", colour=WHITE)]),
        layer(0, 0, member="m_nextStageLayer", visible=False, children=[
            button(400, 150, 200, 60, "greenNormalBtn.png", "onOpenContinue",
                   member="m_openContinueBtn"),
            button(624, 150, 200, 60, "yellowNormalBtn.png", "onGetOne", member="m_getOneBtn")]),
        layer(0, 0, member="m_animationLayer", visible=False, children=[
            colour_layer(0, 0, 1024, 768, "m_animationColor"),
            button(512, 384, 1024, 768, "empty.png", "onAnimationBtnClick",
                   member="m_animationBtn"),
            sprite("Rainbow.png", 512, 400, member="_rainbow", sheet="zoo.plist", scale=1.5),
            sprite("100021.png", 512, 400, member="m_rewardSprite", sheet="items.plist"),
            label(512, 300, 200, 50, 32, member="m_rewardNum", colour=WHITE)]),
        layer(0, 0, member="m_monkeyRewardLayer", visible=False, children=[
            colour_layer(0, 0, 1024, 768, "m_monkeyColor"),
            sprite("reward_monkey.png", 512, 470, member="m_monkeySp", sheet=CIRCUS),
            label(512, 360, 640, 90, 24, member="m_monkeyLb2", colour=WHITE),
            confirm(400, 240, 220, 60, "greenNormalBtn.png", "onMonkeyUseCashClick",
                    "m_monkeyCashBtn"),
            button(624, 240, 220, 60, "yellowNormalBtn.png", "onMonkeyGetRewardClick",
                   member="m_monkeyGetRewardBtn")]),
        layer(0, 0, member="m_nomalRewardLayer", visible=False, children=[
            colour_layer(0, 0, 1024, 768, "m_nomaColor"),
            label(512, 520, 640, 60, 28, member="m_nomalRewardDisLb", colour=WHITE),
            sprite("reward_monkey.png", 880, 520, member="m_monkeySpriteIcon", sheet=CIRCUS,
                   scale=0.5),
            button(512, 180, 220, 60, "greenNormalBtn.png", "onEndGetResultBtnClick",
                   member="m_endGetResultBtn")] + result_slots()),
    ])


LAYOUTS = {"TKNewCircusLayer": new_circus_layer, "TKNewCircusItem": new_circus_item,
           "CricusPop": cricus_pop, "TKNewBoxLayer": new_box_layer}


def main(argv):
    out = argv[1] if len(argv) > 1 else OUT
    for name, make in sorted(LAYOUTS.items()):
        with open(os.path.join(out, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(make(), f, indent=1)
            f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
