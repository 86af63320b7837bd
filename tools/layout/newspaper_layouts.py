#!/usr/bin/env python3
"""Writes the layout sources of the newspaper (the spread with its two
turning leaves, the front page and the refresh panel) and of its entries
(sale, promotion, daily deal / advert) into tools/layout/layouts/dialogs/.

    python3 tools/layout/newspaper_layouts.py      # then ccbwriter.py make ...

The spread's halves are 400 x 520, left from x 112, right from x 512, both
from y 114; the leaves are full-size layers, so the spine (512, 384) is
their centre and the camera turns them about it. An entry is 360 x 220."""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from market_layouts import (OUT, button, label, layer, panel, price_tip, prop,  # noqa: E402
                            sprite)

WHITE = [255, 255, 255]
RED = [200, 40, 30]
GREY = [120, 110, 100]
CELL_W, CELL_H = 360, 220
LEFT_X, RIGHT_X, BOTTOM_Y, TOP_Y = 132, 532, 144, 384


def news(frame, x, y, member=None):
    return sprite(frame, x, y, member=member, sheet="newspaper.plist")


def cell(member, x, y):
    return layer(x, y, CELL_W, CELL_H, member=member)


def half_bg(right):
    return news("newsHalf.png", 712 if right else 312, 374)


def page_number(member, right):
    return label(712 if right else 312, 130, 200, 24, 18, member=member, colour=GREY)


def front_page():
    return layer(112, 114, 400, 520, member="m_pFrontPage", children=[
        # Below the page's top rule.
        label(200, 455, 360, 44, 30, member="m_pFrontPageTitle"),
        news("newsFrontPage.png", 200, 320, member="m_pFrontPageBg"),
        button(200, 180, 200, 56, "greenNormalBtn.png", "onFrontPageBtn",
               member="m_pFrontPageBtn", title="GO"),
        label(200, 100, 360, 28, 18, member="m_weixinTTF"),
        label(200, 66, 360, 28, 18, member="m_qqTTF"),
    ])


def refresh_panel():
    # Over the right half's second slot, which it replaces on the last page.
    return [
        label(712, 330, 340, 36, 24, member="RefreshNews"),
        label(712, 280, 340, 30, 20, member="NewsTimeInfo"),
        button(712, 205, 200, 64, "greenNormalBtn.png", "onRefreshButtonClick",
               member="refreshBtn", cls="TKConfirmButton"),
        # The price plate sits inside the button, which is drawn at 0.7.
        panel("numBg.png", 712, 205, 112, 34, member="coinCostSpr"),
        panel("numBg.png", 712, 205, 112, 34, member="cashCostSpr"),
        sprite("100021.png", 676, 205, member="coinSpr", sheet="items.plist", scale=0.4),
        sprite("100020.png", 676, 205, member="cashSpr", sheet="items.plist", scale=0.4),
        label(724, 205, 70, 30, 22, member="costCountTTF", colour=WHITE),
    ]


def newspaper():
    spread = layer(0, 0, 1024, 768, member="mainPage", children=[
        panel("achieveTipBg.png", 512, 384, 860, 600),
        half_bg(False), half_bg(True),
        cell("newspaperCell1", LEFT_X, TOP_Y), cell("newspaperCell3", LEFT_X, BOTTOM_Y),
        cell("newspaperCell2", RIGHT_X, TOP_Y), cell("newspaperCell4", RIGHT_X, BOTTOM_Y),
        page_number("mainPageNumL", False), page_number("mainPageNumR", True),
        front_page(),
    ] + refresh_panel())
    left = layer(0, 0, 1024, 768, member="assistPageLeft", visible=False, children=[
        half_bg(False),
        cell("newspaperCell1_2", LEFT_X, TOP_Y), cell("newspaperCell3_2", LEFT_X, BOTTOM_Y),
        page_number("assistPageNumL", False)])
    right = layer(0, 0, 1024, 768, member="assistPageRight", visible=False, children=[
        half_bg(True),
        cell("newspaperCell2_2", RIGHT_X, TOP_Y), cell("newspaperCell4_2", RIGHT_X, BOTTOM_Y),
        page_number("assistPageNumR", True)])
    return {"root": layer(children=[
        spread, left, right,
        button(925, 655, 60, 52, "redNormalBtn.png", "onCloseButtonClick", member="closeBtn",
               title="X"),
    ])}


def entry(children):
    return {"root": layer(0, 0, CELL_W, CELL_H, children=[
        panel("td_i_picBg.png", CELL_W / 2, CELL_H / 2, CELL_W - 8, CELL_H - 8),
        button(CELL_W / 2, CELL_H / 2, CELL_W - 8, CELL_H - 8, "empty.png", "onCellClick",
               member="cellButton"),
    ] + children)}


def sale_item():
    return entry([
        sprite("100001.png", 80, 130, member="itemImage", sheet="items.plist"),
        label(80, 60, 140, 30, 20, member="itemName"),
        label(130, 95, 60, 28, 20, member="count", align=2),
        label(250, 180, 180, 30, 22, member="name"),
        sprite("defaultUserImg.png", 210, 120, member="m_friendImg1", scale=0.7),
        sprite("100037.png", 275, 135, sheet="items.plist", scale=0.35),
        label(310, 135, 60, 26, 18, member="m_pCharmCountTTF", align=0),
        sprite("100021.png", 215, 50, sheet="items.plist", scale=0.4),
        label(275, 50, 100, 30, 24, member="coin", align=0),
        price_tip(300, 95),
    ])


def promotion_item():
    return entry([
        sprite("page_swim.png", CELL_W / 2, 100, member="m_activityBgHolder",
               sheet="newspaper.plist"),
        label(CELL_W / 2, 195, 320, 30, 22, member="m_pActivityTitle"),
    ])


def daily_deal_item():
    # The daily deal's entry; the advert entry loads it too and shows only
    # its picture (m_pActivityBg) and hides its title.
    bg = news("empty.png", CELL_W / 2, 100, member="m_pActivityBg")
    bg["properties"][0]["value"] = ["ui.plist", "empty.png"]
    old = label(260, 95, 90, 28, 20, member="old_price", colour=GREY)
    return entry([
        bg,
        label(CELL_W / 2, 195, 320, 30, 24, member="title_txt", colour=RED),
        sprite("empty.png", 80, 110, member="image"),
        label(200, 150, 110, 26, 20, member="info1_txt"),
        label(290, 150, 70, 26, 22, member="cnt_txt", align=0),
        old,
        label(260, 60, 90, 34, 28, member="discount_price", colour=RED),
        label(90, 40, 150, 24, 18, member="info3_txt"),
        label(90, 18, 150, 24, 20, member="time_txt"),
    ])


def fix_promotion(layout):
    # The promotion entry's picture member is "m_pActivityBg" as well.
    for child in layout["root"]["children"]:
        m = child.get("member")
        if m and m["name"] == "m_activityBgHolder":
            m["name"] = "m_pActivityBg"
    return layout


LAYOUTS = {"newspaper": newspaper, "newspaperItemRender": sale_item,
           "facebookItemRender": lambda: fix_promotion(promotion_item()),
           "dailyDealItemRender": daily_deal_item}


def main(argv):
    out = argv[1] if len(argv) > 1 else OUT
    for name, make in sorted(LAYOUTS.items()):
        with open(os.path.join(out, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(make(), f, indent=1)
            f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
