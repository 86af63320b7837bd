#!/usr/bin/env python3
"""Writes the layout sources of the event board (the board with its four
tabs and content area, the order double-reward page, the all-players goal
page, the last result page, a top-contributor cell and the personal reward
tiers page) into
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
        sprite("100020.png", 615, 330, member="m_rewardIcon", sheet="items.plist", scale=0.5),
        label(672, 330, 90, 40, 26, member="m_rewardNumTTF", align=0),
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


# The tiers page's bar: the progress timer sits at (310, 42) of progressLayer
# scaled by 1.11 x 1.235; its tip runs from 661.8 - L up to 661.8 of the page,
# L being the bar's width as drawn (TIER_BAR_W x 1.11).
TIER_BAR_W = 460
TIER_BAR_LAYER_X = 661.8 - 310 - TIER_BAR_W * 1.11 / 2
TIER_BAR_LAYER_Y = 210


def tier_button(x, y, n):
    claim = button(x, y, 120, 48, "greenNormalBtn.png", "onRewadClick",
                   member="sRewardBtn%02d" % n, title="Claim", size=20)
    claim["properties"].append({"name": "tag", "type": "Integer", "value": n})
    return claim


def count_button(x, y, selector, member, title):
    """A count button whose release (inside, outside or cancelled) ends a hold."""
    made = button(x, y, 56, 48, "greenNormalBtn.png", selector, member=member, title=title)
    for p in made["properties"]:
        if p["name"] == "ccControl":
            p["value"]["events"] = ["touchUpInside", "touchUpOutside", "touchCancel"]
    return made


def fb_invite_activity():
    tiers = []
    for n in range(5):
        x = 110 + 160 * n
        tiers += [
            sprite("tierLocked.png", x, 170, member="noRwdImg%02d" % n, sheet="eventboard.plist"),
            sprite("tierClaimed.png", x, 170, member="rewardImg%02d" % n,
                   sheet="eventboard.plist"),
            sprite("100021.png", x, 170, member="sReward%02d" % n, sheet="items.plist",
                   scale=0.6),
            label(x + 40, 140, 80, 30, 22, member="sNumTF%02d" % n, align=0),
            label(x, 215, 150, 28, 18, member="sKeyTF%02d" % n),
            tier_button(x, 95, n),
        ]
    return page([
        sprite("geInviteImg.png", 110, 350, member="m_activityImg", sheet="eventboard.plist"),
        sprite("geTrainOrderImg.png", 110, 350, member="m_globalImg", sheet="eventboard.plist",
               scale=0.6),
        label(480, 370, 560, 90, 22, member="m_detailTF"),
        sprite("clock.png", 560, 300, member="m_leftTimeImg", scale=0.25),
        label(700, 300, 240, 36, 20, member="m_leftTimeTF", align=0),
        # The empty track under the bar (the bar is 460 x 28 scaled 1.11 x 1.235).
        sprite("tierBarTrack.png", TIER_BAR_LAYER_X + 310, TIER_BAR_LAYER_Y + 42,
               sheet="eventboard.plist"),
        layer(TIER_BAR_LAYER_X, TIER_BAR_LAYER_Y, 620, 84, member="progressLayer", children=[
            sprite("tierBar.png", 310, 42, member="guidePro", sheet="eventboard.plist"),
        ]),
        sprite("star.png", 661.8, TIER_BAR_LAYER_Y + 42, member="guideStar", scale=0.55),
        sprite("tierPointer.png", 661.8, TIER_BAR_LAYER_Y + 78, member="progressCurrent",
               sheet="eventboard.plist"),
        label(661.8, TIER_BAR_LAYER_Y + 108, 140, 30, 20, member="m_successCount"),
    ] + tiers + [
        button(760, 40, 160, 52, "greenNormalBtn.png", "onParticipateBtn",
               member="m_participateBtn"),
        label(760, 40, 150, 44, 22, member="m_participateTTF", colour=WHITE),
        layer(0, 0, PAGE_W, 70, member="m_contributeLayer", children=[
            sprite("100001.png", 137.8, 35, member="m_activityItemImg", sheet="items.plist",
                   scale=0.5),
            count_button(300, 35, "onMinusBtn", "m_minusBtn", "-"),
            label(380, 35, 90, 40, 26, member="m_activityItemCount"),
            count_button(460, 35, "onPlusBtn", "m_plusBtn", "+"),
            button(640, 35, 200, 52, "greenNormalBtn.png", "onContributeBtn",
                   member="m_contributeBtn"),
            label(640, 35, 190, 44, 22, member="m_contributeTTF", colour=WHITE),
        ]),
    ])


LAYOUTS = {
    "globalActivity": global_activity,
    "npcOrderActivity": npc_order_activity,
    "trainOrderActivity": train_order_activity,
    "contributorCell": contributor_cell,
    "lastGlobalActivity": last_global_activity,
    "fbInviteActivity": fb_invite_activity,
}


def main():
    for name, make in LAYOUTS.items():
        with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(make(), f, indent=1, ensure_ascii=False)
            f.write("\n")


if __name__ == "__main__":
    main()
