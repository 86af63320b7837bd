#!/usr/bin/env python3
"""Writes the layout sources of the message board (a message cell, the
send-message and delete-confirm dialogs) and of the help and feedback dialog
into tools/layout/layouts/dialogs/ from the short descriptions below.

    python3 tools/layout/msg_layouts.py      # then ccbwriter.py make ...

Positions are in the root layer's space (the dialog's 1024 x 768, a cell's
own 600 x 120) unless a node sits in a moved layer."""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from market_layouts import (OUT, button, dialog, label, layer, node, panel, place,  # noqa: E402
                            prop, sprite)

WHITE = [255, 255, 255]
GREY = [120, 110, 100]


def tagged(n, tag):
    n["properties"].append(prop("tag", "Integer", tag))
    return n


def hidden(n):
    n["properties"].append(prop("visible", "Check", False))
    return n


def nine(frame, x, y, w, h, member=None, anchor=(0.5, 0.5)):
    n = panel(frame, x, y, w, h, member)
    n["properties"] = [p for p in n["properties"] if p["name"] not in ("anchorPoint",)]
    n["properties"].append(prop("anchorPoint", "Point", list(anchor)))
    return n


REPLY_TAG = 7


def cell_look(member, with_text=True, name_tag=3, time_tag=4, visible=True):
    """One look of the message cell: head frame (1) and photo (2) on the
    left, name and time, the delete button (5), the text (6) and the reply
    button (7)."""
    kids = [tagged(sprite("ordinaryFd.png", 60, 60, scale=1.0), 1),
            tagged(sprite("defaultUserImg.png", 60, 60, scale=0.9), 2),
            button(60, 60, 90, 90, "empty.png", "ongofriendClick")]
    if with_text:
        kids += [tagged(label(250, 96, 220, 28, 22, align=0), name_tag),
                 tagged(label(400, 96, 160, 24, 16, colour=GREY, align=2), time_tag),
                 tagged(button(520, 92, 44, 40, "redNormalBtn.png", "onDelBtnClick", title="X",
                               size=20), 5),
                 tagged(label(335, 45, 430, 64, 20, align=0), 6),
                 tagged(button(520, 40, 56, 40, "greenNormalBtn.png", "onToReplyBtn", title="Re",
                               size=18), REPLY_TAG)]
    n = layer(0, 0, 600, 120, children=kids, member=member, visible=visible)
    return n


def msg_cell():
    private = layer(0, 0, 600, 120, member="m_privateMsgLayer", visible=False, children=[
        tagged(sprite("ordinaryFd.png", 60, 60), 1),
        tagged(sprite("defaultUserImg.png", 60, 60, scale=0.9), 2),
        button(60, 60, 90, 90, "empty.png", "ongofriendClick"),
        tagged(label(400, 96, 160, 24, 16, colour=GREY, align=2), 3),
        tagged(button(520, 40, 56, 40, "greenNormalBtn.png", "onToReplyBtn", title="Re", size=18),
               REPLY_TAG),
        layer(0, 0, 600, 120, member="m_canSeeLayer", children=[
            tagged(label(250, 96, 220, 28, 22, align=0), 1),
            sprite("lockPanel.png", 135, 96, scale=0.4),
            tagged(label(335, 45, 430, 64, 20, align=0), 3)]),
        layer(0, 0, 600, 120, member="m_cannotSeeLayer", visible=False, children=[
            sprite("lockPanel.png", 135, 60, scale=0.5),
            tagged(label(335, 60, 380, 40, 22, colour=GREY, align=0), 1)]),
    ])
    return {"root": layer(0, 0, 600, 120, children=[
        panel("rotatecellbg.png", 300, 60, 596, 116),
        cell_look("m_normalMsgLayer"),
        private,
        cell_look("m_replyMsgLayer", visible=False),
    ])}


def send_msg():
    return dialog([
        panel("achieveTipBg.png", 512, 384, 640, 520),
        label(512, 604, 500, 50, 32, member="titleTxt"),
        button(800, 604, 60, 52, "redNormalBtn.png", "onCloseClick", title="X"),
        layer(242, 250, 540, 320, member="m_infoBgSp", children=[
            panel("DlgEditBox.png", 270, 160, 540, 320)]),
        label(750, 236, 80, 30, 22, member="m_maxCharLb", text="80", align=2),
        button(250, 190, 40, 40, "td_i_picBg.png", "onforbidClick", member="m_checkBoxBtn"),
        sprite("checkMark.png", 250, 190, member="oKSprite"),
        button(380, 190, 260, 44, "empty.png", "onforbidClick", member="m_clickBtn"),
        # Starts clear of the box (230..270) and its tick.
        label(415, 190, 260, 40, 22, member="tipInfoLb", align=0),
        button(650, 180, 190, 64, "greenNormalBtn.png", "onOkBtnClick", member="okBtn"),
    ])


def del_msg_confirm():
    return dialog([
        panel("achieveTipBg.png", 512, 384, 560, 360),
        label(512, 520, 400, 50, 32, member="titleTxt"),
        button(760, 520, 60, 52, "redNormalBtn.png", "onCloseClick", title="X", member="closeBtn"),
        label(512, 430, 480, 80, 26, member="delConfirmLb"),
        button(330, 340, 40, 40, "td_i_picBg.png", "onforbidClick", member="forbidBtn"),
        sprite("checkMark.png", 330, 340, member="oKSprite"),
        label(500, 340, 300, 40, 22, member="tipInfoLb", align=0),
        button(512, 260, 190, 64, "greenNormalBtn.png", "onOkClick", member="okbtn"),
    ])


def kind_row(i, x, y):
    return [tagged(button(x, y, 40, 40, "td_i_picBg.png", "onCheckBoxClicked",
                          member="checkBoxBtn%d" % i), i),
            sprite("checkMark.png", x, y, member="checkMarkSp%d" % i),
            label(x + 105, y, 160, 36, 22, member="quetionTxt%d" % i, align=0)]


def help_dialog():
    problem = layer(0, 0, 1024, 768, member="problemLayer", children=(
        # Four boxes 215 apart, each label between its box and the next one.
        kind_row(0, 105, 470) + kind_row(1, 320, 470) + kind_row(2, 535, 470) +
        kind_row(3, 750, 470) + [
            label(230, 400, 260, 40, 25, member="mailTxt", align=0),
            nine("DlgEditBox.png", 380, 380, 285, 44, member="emailSp", anchor=(0, 0)),
            nine("DlgEditBox.png", 131, 200, 762, 150, member="sbg", anchor=(0, 0)),
            # Between the description field (from 200 up) and the support address (to 120).
            button(512, 160, 190, 64, "greenNormalBtn.png", "onOkBtn", member="okBtn"),
        ]))
    contact = layer(0, 0, 1024, 768, member="cnInfoLayer", visible=False, children=[
        label(512, 430, 760, 80, 24, member="cnInfoTxt"),
        label(512, 360, 600, 36, 24, member="cnQQTxt"),
        label(512, 310, 600, 36, 24, member="cnTelTxt"),
    ])
    return dialog([
        panel("achieveTipBg.png", 512, 384, 900, 600),
        label(512, 645, 600, 50, 32, member="titleTF"),
        button(935, 645, 60, 52, "redNormalBtn.png", "onClosedClick", title="X"),
        button(200, 580, 180, 50, "DlgTabBtnSelected.png", "onProBtnClick", member="proBtn"),
        button(390, 580, 180, 50, "DlgTabBtnUnselected.png", "onfaqBtnClick", member="faqBtn"),
        problem,
        contact,
        layer(92, 120, 840, 430, member="faqLayer", visible=False),
        label(512, 105, 700, 30, 20, member="emailTF"),
    ])


LAYOUTS = {"msgCell": msg_cell, "sendMsg": send_msg, "delMsgConfirm": del_msg_confirm,
           "help": help_dialog}


def main(argv):
    out = argv[1] if len(argv) > 1 else OUT
    for name, make in sorted(LAYOUTS.items()):
        with open(os.path.join(out, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(make(), f, indent=1)
            f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
