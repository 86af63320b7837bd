#!/usr/bin/env python3
"""Writes the layout sources of the reward envelope (envelopePop) and of the
windmill's level-up, friend choice (dialog and cell), repair and ask-by-id
dialogs into tools/layout/layouts/dialogs/ from the short descriptions below.

    python3 tools/layout/windmill_layouts.py    # then ccbwriter.py make ...

Positions are in the root layer's space (the dialog's 1024 x 768, a cell's
own size) unless a node sits in a moved layer."""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from market_layouts import BROWN, OUT, button, dialog, label, layer, panel, prop, sprite  # noqa: E402

WHITE = [255, 255, 255]
MATERIALS = ("100007", "100008", "100009")


def close_button(x, y, selector):
    return button(x, y, 56, 56, "redNormalBtn.png", selector, title="X", size=28)


def envelope_pop():
    return dialog([
        panel("achieveTipBg.png", 512, 384, 760, 520, member="bigBg"),
        sprite("sendThankLetter.png", 800, 590, member="smallBg"),
        label(512, 600, 560, 50, 34, member="LabelTitle"),
        label(512, 515, 620, 80, 22, member="LabelContent", align=0),
        sprite("ThkRewardBg.png", 512, 375, member="envelopeBg", sheet="letters.plist",
               scale=0.5),
        sprite("td_i_picBg.png", 460, 375, member="rewardBgSp"),
        sprite("100020.png", 460, 375, member="gem", sheet="items.plist"),
        sprite("numBg.png", 565, 375, member="numBgSp", scale=2.5),
        label(565, 375, 120, 44, 30, member="LabelGemNum"),
        label(330, 280, 300, 34, 22, member="LabelRegard", align=0),
        label(690, 250, 300, 34, 22, member="LabelGameTeam", align=2),
        button(512, 180, 200, 60, "greenNormalBtn.png", "onGetRewardBtnClick",
               member="BtnGetReward"),
        label(512, 180, 180, 44, 26, member="LabelBtnTip", colour=WHITE),
    ])


def repair_ui():
    return dialog([
        panel("achieveTipBg.png", 512, 384, 700, 460),
        label(512, 560, 560, 50, 34, member="m_title"),
        sprite("230093.png", 512, 446, sheet="items.plist", scale=1.8),
        label(512, 340, 600, 90, 22, member="m_info"),
        label(512, 280, 500, 34, 22, member="m_timeInfo", colour=[200, 30, 30]),
        button(512, 215, 220, 60, "greenNormalBtn.png", "onFbBtn"),
        label(512, 215, 200, 44, 25, member="m_btnInfo", colour=WHITE),
        close_button(830, 580, "onCloseBtn"),
    ])


def material_slot(i):
    x, y = 230 + i * 200, 420
    # The buy buttons carry their slot as their tag.
    buy = button(x, y - 75, 150, 44, "yellowNormalBtn.png", "onBuyBtn", member="m_buyBtn%d" % i,
                 cls="TKConfirmButton")
    buy["properties"].append(prop("tag", "Integer", i))
    return [
        sprite("td_i_picBg.png", x, y + 40),
        sprite(MATERIALS[i] + ".png", x, y + 40, sheet="items.plist", scale=0.8),
        label(x, y - 30, 150, 30, 22, member="m_mInfo%d" % i),
        sprite("checkMark.png", x + 50, y + 80, member="m_okImg%d" % i),
        sprite("100020.png", x - 30, y - 75, member="m_buySpr%d" % i, sheet="items.plist",
               scale=0.4),
        label(x + 20, y - 75, 80, 30, 22, member="m_pointTxt%d" % i),
        buy,
    ]


def friend_slot(i):
    x, y = 810, 470 - i * 90
    return [
        button(x, y, 80, 80, "td_i_picBg.png", "onInviteBtn", member="m_inviteBtn%d" % i),
        sprite("addImgSp.png", x, y, member="m_inviteImg%d" % i),
    ]


def level_up_ui():
    slots = []
    for i in range(3):
        slots += material_slot(i)
    for i in range(3):
        slots += friend_slot(i)
    return dialog([
        panel("achieveTipBg.png", 512, 384, 900, 560),
        label(512, 620, 600, 50, 34, member="m_titleTTF"),
        label(400, 560, 520, 40, 22, member="m_info1"),
        label(790, 560, 240, 40, 20, member="m_info2"),
    ] + slots + [
        sprite("100020.png", 440, 180, member="m_cashImg", sheet="items.plist", scale=0.45),
        label(500, 180, 100, 36, 26, member="m_cashInfo", align=0),
        button(512, 230, 220, 60, "greenNormalBtn.png", "onUpdateBtn", member="m_updateBtn",
               cls="TKConfirmButton"),
        label(512, 230, 200, 44, 26, member="m_levelBtnTTF", colour=WHITE),
        close_button(935, 635, "onCloseBtn"),
    ])


def friend_select_ui():
    return dialog([
        panel("achieveTipBg.png", 512, 384, 900, 600),
        label(512, 640, 600, 50, 34, member="m_titleTTF"),
        label(512, 590, 760, 36, 22, member="m_infoTTF"),
        layer(112, 250, 800, 310, member="m_itemLayer"),
        label(512, 400, 600, 40, 24, member="m_infoTTF1"),
        layer(0, 0, 1024, 768, member="m_rewardLayer", children=[
            label(300, 200, 300, 36, 22, member="m_infoTTF2"),
            sprite("100010.png", 500, 200, sheet="items.plist", scale=0.5),
            label(560, 200, 80, 36, 24, member="m_rewardTTF0"),
            sprite("100011.png", 630, 200, sheet="items.plist", scale=0.5),
            label(690, 200, 80, 36, 24, member="m_rewardTTF1"),
        ]),
        layer(0, 0, 1024, 768, member="m_helpLayer", children=[
            button(180, 140, 160, 54, "yellowNormalBtn.png", "onHelpBtn", member="m_helpBtn",
                   title="ID", size=24),
        ]),
        button(512, 140, 220, 60, "greenNormalBtn.png", "onAcceptBtn", member="m_acceptAllBtn"),
        label(512, 140, 200, 44, 26, member="m_btnTTF", colour=WHITE),
        button(935, 655, 56, 56, "redNormalBtn.png", "onCloseBtn", member="closebtn", title="X",
               size=28),
    ])


def friend_select_item():
    w, h = 170, 120
    return {"root": layer(w=w, h=h, children=[layer(w=w, h=h, member="item"),
        button(85, 60, 160, 116, "tradeStallBg.png", "onSendBtn", member="m_sendBtn1"),
        sprite("facebookFd.png", 85, 72, member="m_facebookFd"),
        sprite("defaultUserImg.png", 85, 72, member="m_img"),
        sprite("checkMark.png", 140, 95, member="m_okImg"),
        label(85, 15, 150, 26, 20, member="m_name"),
    ])}


def rainbow_horse2():
    return dialog([
        panel("achieveTipBg.png", 512, 384, 760, 480),
        label(512, 540, 640, 80, 24, member="m_infoTTF"),
        sprite("100010.png", 400, 440, member="rewardSp0", sheet="items.plist", scale=0.6),
        label(470, 440, 80, 36, 26, member="m_rewardTTF0"),
        sprite("100011.png", 580, 440, member="rewardSp1", sheet="items.plist", scale=0.6),
        label(650, 440, 80, 36, 26, member="m_rewardTTF1"),
        layer(292, 320, 450, 44, member="m_searchLayer"),
        button(512, 220, 200, 60, "greenNormalBtn.png", "onokBtnClick", member="m_okBtn"),
        label(512, 220, 180, 44, 26, member="m_okTTF", colour=WHITE),
        close_button(860, 590, "onCloseBtn"),
    ])


LAYOUTS = {
    "envelopePop": envelope_pop,
    "winnowerRepairUI": repair_ui,
    "winnowerLevelUpUI": level_up_ui,
    "winnowerFriendSelectUI": friend_select_ui,
    "winnowerFriendSelectItem": friend_select_item,
    "rainbowHorse2": rainbow_horse2,
}


def main(argv):
    out = argv[1] if len(argv) > 1 else OUT
    for name, make in LAYOUTS.items():
        with open(os.path.join(out, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(make(), f, indent=1)
            f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
