#!/usr/bin/env python3
"""Writes the layout sources of the event board (the board with its four
tabs and content area, the order double-reward page, the all-players goal
page, the last result page and a top-contributor cell) into
tools/layout/layouts/dialogs/ from the short descriptions below.

    python3 tools/layout/event_layouts.py      # then ccbwriter.py make ...

Positions are in the root layer's space (the dialog's 1024 x 768, a page's
860 x 440, a cell's own size) unless a node sits in a moved layer."""

import json
import os

from market_layouts import BROWN, OUT, button, coin, dialog, label, layer, panel, sprite

WHITE = [255, 255, 255]
PAGE_W, PAGE_H = 860, 440
# The goal page's bar: the progress timer sits at (43, 195) of progressLayer
# and its tip (guideStar) runs from 396.8 - H up to 396.8 of the page, H
# being the bar's height as drawn (256 x 0.79).
BAR_LAYER_Y = 101
BAR_X = 30


def page(children):
    return {"root": layer(w=PAGE_W, h=PAGE_H, children=children)}


def global_activity():
    tabs = []
    for i, title in enumerate(("Event", "Rewards", "Goal", "Result")):
        tab = button(230 + 150 * i, 585, 140, 50, "DlgTabBtn2Unselected.png", "onTabBtn",
                     member="m_tabBtn%d" % (i + 1), title=title, size=20)
        tab["properties"].append({"name": "titleColor|1", "type": "Color3", "value": BROWN})
        tabs.append(tab)
    return dialog([
        panel("achieveTipBg.png", 512, 384, 920, 620),
        label(512, 650, 600, 50, 32, member="m_titleTF"),
        button(940, 655, 60, 52, "redNormalBtn.png", "onCloseBtn", member="closeBtn", title="X"),
    ] + tabs + [
        layer(82, 110, PAGE_W, PAGE_H, member="m_detailLayer"),
        label(512, 340, 640, 80, 28, member="m_noEvent"),
    ])


def npc_order_activity():
    return page([
        sprite("doubleRewardTip.png", 190, 250, member="m_activityImg", scale=1.5),
        label(570, 390, 520, 50, 32, member="m_activityTitleTF"),
        label(570, 300, 520, 110, 22, member="m_activityDetailTF"),
        label(570, 200, 520, 70, 20, member="m_activityDetailTF2"),
        label(470, 120, 200, 40, 24, member="m_leftTimeTF", align=2),
        label(680, 120, 220, 40, 24, member="m_activityTimeTF", align=0),
        button(700, 50, 200, 56, "greenNormalBtn.png", "onLinkBtnClick", member="m_linkBtn",
               title="Fan page"),
    ])


def train_order_activity():
    bar_h = 256 * 0.79
    stars = []
    for i, fraction in enumerate((0.05, 0.25, 0.45, 0.65)):
        stars.append(sprite("star.png", BAR_X + 43 + 34, 396.8 - bar_h + bar_h * fraction + 10,
                            member="m_proStar%d" % (i + 1), scale=0.45))
    digits = [label(530 - 34 * k, 330, 30, 44, 30, member="m_total%d" % (k + 1))
              for k in range(10)]
    return page([
        button(430, 420, 40, 30, "empty.png", None, member="enabledTouchbtn"),
        layer(BAR_X, BAR_LAYER_Y, 120, 300, member="progressLayer", children=[
            sprite("globalActivityBar.png", 43, 195, member="guidePro", sheet="eventboard.plist"),
        ]),
        sprite("star.png", BAR_X + 43, 396.8 - bar_h, member="guideStar", scale=0.6),
        sprite("trainStationIcon.png", 200, 130, member="m_activityImg"),
    ] + stars + [
        label(420, 410, 300, 40, 26, member="m_totalNumTTF"),
        label(660, 410, 360, 40, 22, member="m_leftTimeTTF"),
    ] + digits + [
        coin(640, 330, "100020.png", 0.5),
        label(700, 330, 90, 40, 26, member="m_rewardNumTTF", align=0),
        button(780, 330, 120, 56, "greenNormalBtn.png", "onRewardBtn", member="m_rewardBtn",
               title="Claim"),
        sprite("star.png", 835, 365, member="m_proStar5", scale=0.5),
        label(600, 260, 420, 36, 24, member="m_topContributorsTTF"),
        layer(380, 40, 440, 200, member="m_contributorLayer"),
    ])


def contributor_cell():
    w, h = 160, 150
    return {"root": layer(w=w, h=h, children=[
        panel("commoditybg.png", 80, 75, 150, 140),
        sprite("defaultUserImg.png", 80, 84, scale=0.8),
        label(80, 128, 146, 28, 18, member="m_contributorName"),
        label(80, 28, 146, 30, 22, member="m_contributeNum"),
        button(80, 75, 150, 140, "signInHitArea.png", "onGoContributorHomeBtn",
               member="m_goContributorHomeBtn"),
    ])}


def last_global_activity():
    return page([
        label(430, 400, 760, 44, 30, member="m_activityTitleTF"),
        label(430, 340, 760, 60, 22, member="m_activityDetailTF"),
        label(330, 280, 300, 40, 24, member="m_globalRewardTF", align=2),
        coin(520, 280, "100020.png", 0.5),
        label(600, 280, 120, 40, 26, member="m_rewardNumTF", align=0),
        label(430, 235, 400, 36, 24, member="m_topContributorTF"),
        layer(70, 30, 720, 200, member="m_contributorLayer"),
    ])


LAYOUTS = {
    "globalActivity": global_activity,
    "npcOrderActivity": npc_order_activity,
    "trainOrderActivity": train_order_activity,
    "contributorCell": contributor_cell,
    "lastGlobalActivity": last_global_activity,
}


def main():
    for name, make in LAYOUTS.items():
        with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(make(), f, indent=1, ensure_ascii=False)
            f.write("\n")


if __name__ == "__main__":
    main()
