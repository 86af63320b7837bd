#!/usr/bin/env python3
"""Writes the layout sources of the gifts-for-charm dialog and its item into
tools/layout/layouts/dialogs/ from the short descriptions below.

    python3 tools/layout/congift_layouts.py   # then ccbwriter.py make ...

The item's tagged children sit in m_itemLayer1: 1 the picture, 2 the name, 3
the description, 5 the cash price, 8 the charm, 9 the sale price, 10 the
sale mark, 11 the "+" before the charm."""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from market_layouts import button, coin, label, layer, panel, sprite  # noqa: E402
from well_layouts import WHITE, close_button, hidden, tagged  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "layouts", "dialogs")


def gift_layer():
    return {"root": layer(children=[
        panel("achieveTipBg.png", 512, 384, 900, 560),
        label(512, 630, 520, 50, 34, member="m_title"),
        button(940, 640, 56, 56, "redNormalBtn.png", "onCloseBtnClick", member="m_closeBtn",
               title="X", size=26),
        button(160, 580, 120, 44, "DlgTabBtnSelected.png", "onTab1Click", member="m_tab1Btn",
               size=18),
        button(290, 580, 120, 44, "DlgTabBtnUnselected.png", "onTab2Click", member="m_tab2Btn",
               size=18),
        layer(87, 180, 850, 350, member="m_itemLayer"),
        label(512, 140, 500, 30, 18, member="mailTxt"),
        hidden(layer(member="m_sendLayer", children=[
            panel("achieveTipBg.png", 512, 384, 620, 420),
            button(790, 560, 50, 50, "redNormalBtn.png", "onCloseSubLayer", title="X", size=22),
            label(512, 550, 400, 40, 28, member="m_friendName"),
            sprite("290009.png", 330, 440, member="m_imteSp", sheet="items.plist"),
            label(560, 480, 300, 36, 26, member="m_itemName"),
            label(560, 430, 320, 50, 16, member="m_sendInfo1"),
            coin(480, 380, item="100020.png", scale=0.4),
            label(530, 380, 70, 30, 24, member="m_cashNum", align=0),
            coin(620, 380, item="100037.png", scale=0.4),
            label(670, 380, 70, 30, 24, member="m_charmNum", align=0),
            panel("numBg.png", 512, 300, 380, 70, member="m_editBgSp"),
            button(240, 225, 40, 40, "td_i_picBg.png", "onCheckBoxClick", member="m_checkBoxBtn"),
            sprite("checkMark.png", 240, 225, member="oKSprite"),
            label(410, 225, 260, 44, 16, member="m_checkBoxLb", align=0),
            button(650, 225, 180, 60, "greenNormalBtn.png", "onSendBtnClick", member="m_sendBtn",
                   cls="TKConfirmButton"),
            label(650, 225, 160, 40, 24, member="m_confirmLb", colour=WHITE),
        ])),
    ])}


def gift_item():
    w, h = 210, 213
    item = layer(w=w, h=h, member="m_itemLayer1", children=[
        sprite("td_i_picBg.png", 105, 130, scale=1.4),
        button(105, 130, 110, 110, "td_i_picBg.png", "onImageBtn"),
        tagged(sprite("290009.png", 105, 130, sheet="items.plist"), 1),
        tagged(label(105, 195, 200, 28, 20), 2),
        tagged(label(105, 60, 200, 24, 14), 3),
        coin(45, 30, item="100020.png", scale=0.35),
        tagged(label(80, 30, 50, 24, 20, align=0), 5),
        tagged(label(130, 30, 14, 24, 20), 11),
        coin(150, 30, item="100037.png", scale=0.35),
        tagged(label(185, 30, 40, 24, 20, align=0), 8),
        tagged(sprite("numBg.png", 170, 170), 10),
        tagged(label(170, 170, 40, 24, 18, colour=[200, 30, 30]), 9),
    ])
    return {"root": layer(w=w, h=h, children=[item])}


LAYOUTS = {"conGiftLayer": gift_layer, "conGiftItem": gift_item}


def main(argv):
    out = argv[1] if len(argv) > 1 else OUT
    for name, make in sorted(LAYOUTS.items()):
        with open(os.path.join(out, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(make(), f, indent=1)
            f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
