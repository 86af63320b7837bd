#!/usr/bin/env python3
"""Writes the layout sources of the windmill help's main dialog and its row
(layouts/dialogs/winnowerGiveUI.json, winnowerGiveItem.json).

    python3 tools/layout/windmill_give_layouts.py   # then ccbwriter.py make ...

The dialog: title, level and invited friends on top, the friend list (500 x
287) in the middle with its status line, the helps-left line and the time
left under it, the buttons (send to the marked, invite, level-up, refresh,
help) around; the help page takes the list's place. A row (500 x 83): the
friend's picture and frame, name and level, then the collect button, or the
send mark and button, or the countdown written on the switched-off button."""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from market_layouts import BROWN, OUT, button, dialog, label, layer, panel, sprite  # noqa: E402

LIST_X, LIST_Y, LIST_W, LIST_H = 262, 235, 500, 287
ROW_W, ROW_H = 500, 83
CREAM = [255, 248, 220]


def give_ui():
    buttons = [
        button(372, 175, 170, 56, "greenNormalBtn.png", selector="onSendBtn", member="m_sendBtn"),
        label(392, 175, 110, 40, 20, member="m_sendBtnTTF"),
        sprite("100020.png", 312, 175, member="m_btnIcon", sheet="items.plist", scale=0.5),
        button(562, 175, 150, 56, "yellowNormalBtn.png", selector="onInviteBtn",
               member="m_inviteBtn"),
        label(562, 175, 130, 40, 22, member="m_inviteTTF"),
        button(722, 175, 150, 56, "yellowNormalBtn.png", selector="onUpdateBtn",
               member="m_updateBtn"),
        label(722, 175, 130, 40, 22, member="m_levelBtnTTF"),
        button(770, 566, 56, 56, "greenNormalBtn.png", selector="onRefreshClick",
                member="m_refreshbtn", title="R", size=26),
    ]
    help_page = [
        label(512, 440, 480, 150, 22, member="m_helpTTF0", align=0),
        label(512, 300, 480, 120, 22, member="m_helpTTF1", align=0),
    ]
    return dialog([
        panel("achieveTipBg.png", 512, 384, 640, 600),
        label(512, 640, 400, 50, 34, member="m_titleTTF", colour=BROWN),
        label(352, 590, 200, 36, 24, member="m_levelTTF", align=0),
        label(582, 590, 260, 36, 22, member="m_friendNumTTF", align=0),
        layer(LIST_X, LIST_Y, LIST_W, LIST_H, member="m_itemLayer"),
        label(512, 380, 460, 60, 24, member="m_infoTTF1"),
        sprite("rotatecellbg.png", 512, 380, member="m_loadSp"),
        label(512, 222, 520, 30, 20, member="m_infoTTF"),
        label(512, 120, 520, 30, 20, member="m_closeTTF"),
        layer(children=buttons, member="m_fbBtnLayer"),
        layer(children=help_page, member="m_helpLayer", visible=False),
        button(254, 640, 56, 56, "yellowNormalBtn.png", selector="onHelpBtn", title="?", size=30),
        button(770, 640, 56, 56, "redNormalBtn.png", selector="onCloseBtn", title="X", size=28),
    ])


def give_item():
    return {"root": layer(w=ROW_W, h=ROW_H, children=[
        panel("rotatecellbg.png", ROW_W // 2, ROW_H // 2, ROW_W - 8, ROW_H - 6),
        sprite("DefaultPortrait.png", 45, 41, member="m_img", scale=0.45),
        sprite("facebookFd.png", 45, 41, member="m_facebookFd"),
        label(185, 55, 170, 30, 22, member="m_nameTTF", align=0),
        label(120, 20, 60, 26, 18, member="m_levelTTF", align=0),
        label(300, 22, 220, 26, 16, member="m_infoTTF", align=0),
        button(440, 41, 90, 50, "greenNormalBtn.png", selector="onSendBtn", member="m_sendBtn1"),
        button(440, 41, 90, 50, "greenNormalBtn.png", selector="onSendBtn", member="m_sendBtn"),
        sprite("checkMark.png", 470, 60, member="m_cashImg"),
        button(440, 41, 64, 64, "greenNormalBtn.png", selector="onReiceveBtn",
               member="m_receiveBtn"),
        # Drawn last, on the switched-off send button it stands for.
        label(440, 41, 100, 46, 18, member="m_timeTTF", colour=CREAM),
    ])}


def main(argv):
    out = argv[1] if len(argv) > 1 else OUT
    for name, make in (("winnowerGiveUI", give_ui), ("winnowerGiveItem", give_item)):
        with open(os.path.join(out, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(make(), f, indent=1)
            f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
