#!/usr/bin/env python3
"""Writes the layout sources of the gift box (the dialog with its sign-in
calendar and reward-code page, a calendar row of seven days, the make-up
question) and of the slot machine's lottery dialog into
tools/layout/layouts/dialogs/ from the short descriptions below.

    python3 tools/layout/giftbox_layouts.py      # then ccbwriter.py make ...

Positions are in the root layer's space (the dialog's 1024 x 768, a cell's
own size) unless a node sits in a moved layer."""

import json
import os

from market_layouts import OUT, button, dialog, label, layer, panel, sprite

WHITE = [255, 255, 255]


def item(frame, x, y, member=None, scale=None):
    return sprite(frame, x, y, member=member, sheet="items.plist", scale=scale)


def input_frame(x, y, w, h, member=None):
    """The input box's frame, closed all round, on its own nine-slice insets."""
    node = panel("DlgEditBox.png", x, y, w, h, member=member)
    for p in node["properties"]:
        if p["name"].startswith("inset"):
            p["value"] = 12
    return node


def free_gift_box():
    sign_in = layer(member="signInLayer", children=[
        label(512, 560, 400, 44, 32, member="monthLb"),
        layer(132, 210, 760, 300, member="itemCellLayer"),
        label(420, 175, 600, 44, 20, member="forgetinfoLb", align=0),
        button(820, 175, 170, 56, "greenNormalBtn.png", "onReceiveClick", member="receivebtn",
               title="Monthly gift"),
    ])
    code = layer(member="cdKeyLayer", visible=False, children=[
        sprite("cdKeyIcon.png", 250, 470, member="m_iconImg", scale=1.6),
        label(560, 500, 520, 44, 26, member="addConcernTradeTTF"),
        label(560, 440, 520, 70, 20, member="m_attentioncn2TTF"),
        input_frame(512, 350, 390, 70, member="m_editBgSp"),
        button(512, 250, 180, 60, "greenNormalBtn.png", "onCdKeyConfirmBtn",
               member="cdKeyConfirmBtn"),
        label(512, 250, 160, 40, 26, member="cdKeyConfirmTTF", colour=WHITE),
        button(800, 250, 160, 56, "greenNormalBtn.png", "onConClick", member="okBtn",
               title="Fan page"),
        label(800, 195, 200, 30, 20, member="CashNumTTF"),
    ])
    slots = []
    for i in range(4):
        slots.append(item("100020.png", 90 + 150 * i, 400, member="cdrewardImg%d" % (i + 1),
                          scale=0.6))
        slots.append(label(120 + 150 * i, 360, 90, 34, 24, member="cdrewardTF%d" % (i + 1)))
    reward = layer(162, 0, 700, 768, member="cdrewardLayer", visible=False, children=[
        panel("achieveTipBg.png", 350, 400, 680, 360),
        label(350, 530, 600, 44, 30, member="cdrewardTitleTF"),
    ] + slots + [
        button(350, 270, 200, 60, "greenNormalBtn.png", "onrewardBtnClick",
               member="cdrewardBtn"),
        label(350, 270, 180, 40, 26, member="cdrewardBtnTF", colour=WHITE),
    ])
    return dialog([
        panel("achieveTipBg.png", 512, 384, 900, 560),
        button(170, 630, 120, 56, "DlgTabBtn2Selected.png", "onTabBtn", member="m_tabBtn2"),
        button(300, 630, 120, 56, "DlgTabBtn2Unselected.png", "onTabBtn", member="m_tabBtn3"),
        button(930, 630, 60, 52, "redNormalBtn.png", "onCloseBtn", member="m_closeBtn",
               title="X"),
        sign_in, code, reward,
    ])


def daily_sign_in_item():
    w, h = 750, 100
    children = []
    for i in range(7):
        x = 54 + 107 * i
        children.append(layer(x - 50, 4, 100, 92, member="layer%d" % i, children=[
            sprite("commoditybg.png", 50, 46, member="commoditybg%d" % i),
            item("100007.png", 50, 50, member="commoditySpr%d" % i, scale=0.7),
            sprite("checkMark.png", 72, 24, member="imgokSpr%d" % i),
            sprite("shopLock.png", 50, 30, member="lockSpr%d" % i),
            label(50, 62, 80, 36, 28, member="dateLb%d" % i),
            label(50, 22, 96, 28, 18, member="unlocklb%d" % i),
            button(50, 46, 96, 90, "signInHitArea.png", "onSignClick", member="signbtn%d" % i),
            button(50, 46, 96, 90, "signInHitArea.png", "onRemedyClick",
                   member="remedybtn%d" % i),
        ]))
    return {"root": layer(w=w, h=h, children=children)}


def daily_sign_in_warn():
    return dialog([
        panel("achieveTipBg.png", 512, 384, 560, 340),
        label(512, 510, 480, 44, 30, member="titleTF"),
        label(512, 430, 480, 70, 24, member="infoTF"),
        button(512, 300, 220, 60, "greenNormalBtn.png", "onBuyClick", member="warnConfirmBtn"),
        label(470, 300, 120, 40, 24, member="generic_tf1", colour=WHITE),
        item("100020.png", 565, 300, scale=0.4),
        label(600, 300, 40, 40, 24, member="generic_tf2", colour=WHITE),
        button(770, 530, 60, 52, "redNormalBtn.png", "onCloseClick", title="X"),
    ])


def login_eve2():
    cells = []
    for i in range(3):
        cells.append(item("100021.png", 700 + 90 * i, 560, member="rewardcellCon%d" % (i + 1),
                          scale=0.6))
        cells.append(label(700 + 90 * i, 515, 80, 30, 20, member="rewardcellTF%d" % (i + 1)))
    tips = [label(512, 520 - 70 * i, 760, 60, 18, member="teachTF%d" % i, align=0)
            for i in range(4)]
    return dialog([
        panel("achieveTipBg.png", 512, 384, 960, 640),
        label(512, 670, 760, 40, 25, member="titleTF"),
        layer(70, 110, 480, 480, member="rotatePanelCon"),
        sprite("rotatelighta0.png", 80, 620, member="rotatelighta0Sp"),
        sprite("rotatelightb0.png", 540, 620, member="rotatelightb0Sp"),
        sprite("rotatelightb1.png", 540, 100, member="rotatelightb1Sp"),
        sprite("rotatelighta1.png", 80, 100, member="rotatelighta1Sp"),
        layer(member="rewardLayer", children=[
            label(790, 610, 300, 34, 22, member="rotateDescTF1"),
        ] + cells + [
            label(790, 460, 300, 34, 22, member="rotateDescTF2"),
            item("100024.png", 790, 410, member="rewardcellCon4", scale=0.6),
            label(850, 395, 80, 30, 20, member="rewardcellTF4"),
            sprite("rotatemode.png", 790, 290, member="_rainbow"),
            button(790, 290, 80, 80, "td_i_picBg.png", "getRwardAction", member="getRewardBtn"),
        ]),
        layer(member="teachLayer", visible=False, children=tips),
        item("100024.png", 640, 160, member="ticketCon", scale=0.5),
        label(700, 160, 80, 34, 24, member="ticketTF", align=0),
        button(820, 160, 220, 64, "greenNormalBtn.png", "onConfirmButtonClick",
               member="againBtn"),
        item("100020.png", 900, 160, member="moneyCon", scale=0.4),
        label(940, 160, 40, 34, 24, member="cashNumTF", colour=WHITE),
        button(870, 670, 56, 52, "greenNormalBtn.png", "onAskBtn", title="?"),
        button(985, 690, 60, 52, "redNormalBtn.png", "onclose", member="closeBtn", title="X"),
    ])


LAYOUTS = {
    "freeGiftBoxLayer": free_gift_box,
    "dailySignInItem": daily_sign_in_item,
    "dailySignInWarn": daily_sign_in_warn,
    "loginEve2": login_eve2,
}


def main():
    for name, make in LAYOUTS.items():
        with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(make(), f, indent=1, ensure_ascii=False)
            f.write("\n")


if __name__ == "__main__":
    main()
