#!/usr/bin/env python3
"""Writes the layout source of the seven-day login reward dialog
(layouts/dialogs/sevenDaysReward.json) from the short description below.

    python3 tools/layout/seven_days_layout.py      # then ccbwriter.py make ...

Days 1 to 4 stand in the upper row, days 5 and 6 and the herding dog's wide
slot in the lower one; the "?" page explains the dog."""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from market_layouts import (BROWN, OUT, button, dialog, label, layer, node, panel, place,  # noqa: E402
                            prop, sprite)

ITEMS = ("100011", "100010", "100016", "100012", "100013", "100020")
SLOT_W, SLOT_H = 150, 190


def slot_centre(day):
    if day < 4:
        return 242 + day * 180, 468
    return 242 + (day - 4) * 180, 258


def day_slot(day):
    x, y = slot_centre(day)
    empty = button(x, y, SLOT_W, SLOT_H, "tradeStallBg.png", selector="onRewardClick",
                   member="emptyBtn%d" % day)
    empty["properties"].append(prop("tag", "Integer", day))
    claim = button(x, y - 70, 120, 44, "greenNormalBtn.png", selector="onRewardClick",
                   member="rewardbtn%d" % day, size=20)
    claim["properties"].append(prop("tag", "Integer", day))
    # The slot's frame stands on its own, dimmed as the day's button looks
    # while it cannot be pressed: claiming hides that button, and the day
    # keeps the frame of a day claimed earlier.
    frame = node("CCScale9Sprite", [prop("spriteFrame", "SpriteFrame", ["ui.plist", "tradeStallBg.png"]),
                                    prop("preferedSize", "Size", [SLOT_W, SLOT_H]),
                                    prop("color", "Color3", [153, 153, 153])] + place(x, y))
    return [
        frame,
        empty,
        label(x, y + 76, 130, 30, 22, member="dayLb%d" % day),
        sprite("td_i_picBg.png", x, y + 10, member="rewardbg%d" % day),
        sprite("Circle_1.png", x, y + 14, member="light%d" % day, scale=1.2),
        sprite(ITEMS[day] + ".png", x, y + 14, member="sprite%d" % day, sheet="items.plist",
               scale=0.9),
        label(x + 30, y - 30, 70, 28, 22, member="numLb%d" % day),
        sprite("checkMark.png", x + 44, y + 50, member="right%d" % day),
        claim,
    ]


def dog_slot():
    x, y = 692, 258
    return [
        button(x, y, 330, SLOT_H, "tradeStallBg.png", member="emptyBtnDog"),
        label(x, y + 76, 200, 30, 22, member="dayLb6"),
        layer(x - 240, y - 40, 150, 120, member="dogAinLayer"),
        label(x + 70, y + 10, 170, 100, 18, member="dogtext"),
        button(x + 70, y - 70, 150, 44, "yellowNormalBtn.png", selector="onDogClick",
               member="dogbtn", size=20),
    ]


def seven_days_reward():
    rewards = []
    for day in range(6):
        rewards += day_slot(day)
    rewards += dog_slot()
    explain = [
        label(512, 520, 700, 44, 30, member="textLb1"),
        label(512, 420, 700, 120, 22, member="textLb2", align=0),
        label(512, 290, 700, 120, 22, member="textLb3", align=0),
        button(512, 175, 160, 50, "greenNormalBtn.png", selector="onFanHuiClick",
               member="fanhuiBtn"),
    ]
    return dialog([
        panel("achieveTipBg.png", 512, 384, 880, 600),
        label(512, 640, 600, 50, 34, member="titleText", colour=BROWN),
        layer(children=rewards, member="sevenLayerDis"),
        layer(children=explain, member="showDisLyaer", visible=False),
        button(130, 640, 56, 56, "yellowNormalBtn.png", selector="onWenHaoClick",
               member="wenhaobtn", title="?", size=30),
        button(900, 640, 56, 56, "redNormalBtn.png", selector="onCloseBtnClick",
               member="closeBtn", title="X", size=28),
    ])


def main(argv):
    out = argv[1] if len(argv) > 1 else OUT
    with open(os.path.join(out, "sevenDaysReward.json"), "w", encoding="utf-8") as f:
        json.dump(seven_days_reward(), f, indent=1)
        f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
