#!/usr/bin/env python3
"""Writes the layout sources of the market dialogs (the stall row, a stall
cell, the stall information dialog, the sell chooser and its item row) into
tools/layout/layouts/dialogs/ from the short descriptions below.

    python3 tools/layout/market_layouts.py      # then ccbwriter.py make ...

Positions are in the root layer's space (the dialog's 1024 x 768, a cell's
own size) unless a node sits in a moved layer."""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "layouts", "dialogs")
FONT = "SecOrigBB.ttf"
BROWN = [92, 64, 23]


def prop(name, kind, value):
    return {"name": name, "type": kind, "value": value}


def node(cls, props, children=(), member=None):
    n = {"class": cls, "properties": props}
    if children:
        n["children"] = list(children)
    if member:
        n["member"] = {"name": member, "target": "owner"}
    return n


def place(x, y, anchor=(0.5, 0.5)):
    return [prop("anchorPoint", "Point", list(anchor)), prop("position", "Position", [x, y])]


def layer(x=0, y=0, w=1024, h=768, children=(), member=None, visible=True):
    props = [prop("contentSize", "Size", [w, h])] + place(x, y, (0, 0))
    if not visible:
        props.append(prop("visible", "Check", False))
    return node("CCLayer", props, children, member)


def sprite(frame, x, y, member=None, sheet="ui.plist", scale=None, tag=None, children=()):
    props = [prop("displayFrame", "SpriteFrame", [sheet, frame])] + place(x, y)
    if scale is not None:
        props.append(prop("scale", "ScaleLock", [scale, scale]))
    if tag is not None:
        props.append(prop("tag", "Integer", tag))
    return node("CCSprite", props, children, member)


def panel(frame, x, y, w, h, member=None):
    props = [prop("spriteFrame", "SpriteFrame", ["ui.plist", frame])]
    props += [prop(k, "Float", 24) for k in ("insetLeft", "insetTop", "insetRight", "insetBottom")]
    props += [prop("preferedSize", "Size", [w, h])] + place(x, y)
    return node("CCScale9Sprite", props, (), member)


def label(x, y, w, h, size=24, member=None, text="", colour=BROWN, align=1, tag=None):
    props = [prop("fontName", "FontTTF", FONT), prop("fontSize", "FloatScale", size),
             prop("string", "Text", text), prop("dimensions", "Size", [w, h]),
             prop("horizontalAlignment", "IntegerLabeled", align),
             prop("verticalAlignment", "IntegerLabeled", 1), prop("color", "Color3", colour)]
    props += place(x, y)
    if tag is not None:
        props.append(prop("tag", "Integer", tag))
    return node("CCLabelTTF", props, (), member)


def button(x, y, w, h, frame, selector=None, member=None, title="", cls="CCControlButton",
           size=24):
    props = [prop("title|1", "String", title), prop("titleTTF|1", "FontTTF", FONT),
             prop("titleTTFSize|1", "FloatScale", size),
             prop("backgroundSpriteFrame|1", "SpriteFrame", ["ui.plist", frame]),
             prop("preferedSize", "Size", [w, h])] + place(x, y)
    if selector:
        props.append(prop("ccControl", "BlockCCControl",
                          {"selector": selector, "target": "owner", "events": ["touchUpInside"]}))
    return node(cls, props, (), member)


def coin(x, y, item="100021.png", scale=0.45):
    return sprite(item, x, y, sheet="items.plist", scale=scale)


def price_tip(x, y):
    return sprite("disTip_80.png", x, y, member="m_discountTipSp",
                  children=[label(36, 16, 70, 28, 16, text="", colour=[255, 255, 255], tag=1)])


def dialog(children):
    return {"root": layer(children=children)}


def trade_ui():
    return dialog([
        panel("achieveTipBg.png", 512, 384, 1024, 500),
        label(512, 600, 700, 50, 34, member="m_title"),
        button(975, 600, 60, 52, "redNormalBtn.png", "onCloseBtn", title="X"),
        layer(0, 240, 1025, 250, member="m_itemLayer"),
        layer(70, 150, 120, 80, member="m_friend1Layer", children=[
            sprite("defaultUserImg.png", 40, 40, member="m_friendImg1"),
            label(100, 20, 60, 30, 22, member="m_friend1Level")]),
        layer(210, 150, 120, 80, member="m_friend2Layer", children=[
            sprite("defaultUserImg.png", 40, 40, member="m_friendImg2"),
            label(100, 20, 60, 30, 22, member="m_friend2Level")]),
        button(110, 190, 80, 80, "td_i_picBg.png", "onGotoFriBtn1", member="m_gotoFriBtn1"),
        button(250, 190, 80, 80, "td_i_picBg.png", "onGotoFriBtn2", member="m_gotoFriBtn2"),
    ])


def trade_item():
    w, h = 220, 250
    return {"root": layer(w=w, h=h, children=[
        button(110, 125, 200, 230, "tradeStallBg.png", "onClickBtn", member="m_clickBtn"),
        layer(w=w, h=h, member="m_emptyBoxLayer", children=[
            label(110, 125, 180, 120, 24, member="m_emptyBoxTxT")]),
        layer(w=w, h=h, member="m_sellingBoxLayer", children=[
            sprite("td_i_picM.png", 110, 155, member="m_sellingItemSp"),
            sprite("tradePaper.png", 180, 205, member="m_paperSp"),
            label(160, 105, 80, 34, 24, member="m_sellingBoxNumTxT"),
            price_tip(60, 215),
            layer(w=w, h=70, member="m_sellingBoxCanBuyLayer", children=[
                coin(60, 45), label(125, 45, 110, 40, 25, member="m_sellingBoxPriceTxT")]),
            layer(w=w, h=70, member="m_sellingBoxUnLvLayer", children=[
                label(110, 45, 190, 50, 18, member="m_sellingBoxInfoTxT", colour=[200, 30, 30])]),
        ]),
        layer(w=w, h=h, member="m_selledBoxLayer", children=[
            label(110, 215, 180, 36, 26, member="m_selledBoxNumTxT", colour=[40, 120, 40]),
            sprite("defaultUserImg.png", 110, 160, member="m_selledBoxImg"),
            label(110, 105, 190, 34, 20, member="m_UidBoxNumTxT"),
            coin(60, 50), label(125, 50, 110, 40, 25, member="m_selledBoxPriceTxT")]),
        layer(w=w, h=h, member="m_buyBoxLayer", children=[
            sprite("shopLock.png", 110, 155),
            sprite("100020.png", 80, 60, sheet="items.plist", scale=0.5, tag=4),
            label(135, 60, 80, 40, 26, member="m_buyBoxPriceTxT")]),
        layer(w=w, h=h, member="m_addFriendBuyBoxLayer", children=[
            sprite("hudBtnFriends.png", 110, 160, sheet="hud.plist", scale=0.8),
            label(110, 70, 190, 70, 18, member="m_fbTxT")]),
    ])}


def trade_info_ui():
    return dialog([
        panel("achieveTipBg.png", 512, 384, 600, 440),
        label(512, 570, 480, 48, 32, member="m_titleTxT"),
        button(790, 585, 60, 52, "redNormalBtn.png", "onCloseBtn", title="X"),
        label(420, 480, 100, 40, 28, member="m_countTxT", align=2),
        coin(545, 480), label(610, 480, 110, 40, 28, member="m_priceTxT", align=0),
        layer(member="m_publishLayer", children=[
            button(330, 380, 44, 44, "unselected.png", "onPublishBtn", member="m_publishBtn"),
            sprite("selected.png", 330, 380, member="m_publishImg"),
            label(520, 380, 320, 44, 22, member="m_publishInfo", align=0)]),
        layer(member="m_cdTimeLayer", children=[
            button(330, 380, 44, 44, "unselected.png", "onBuyCdBtn", member="m_buyCdBtn"),
            label(470, 400, 220, 34, 20, member="m_cdTimeInfo", align=0),
            label(640, 400, 110, 34, 22, member="m_cdTime"),
            label(470, 360, 220, 34, 20, member="m_cdTimeInfoTwo", align=0),
            coin(640, 360, "100020.png"), label(680, 360, 40, 34, 22, member="m_buyCdPrice")]),
        layer(member="speedLayer"),
        sprite("selected.png", 330, 380, member="rightImage"),
        button(420, 250, 200, 56, "greenNormalBtn.png", "onAddBtn", member="m_addBtn",
               cls="TKConfirmButton"),
        button(640, 250, 160, 56, "redNormalBtn.png", "onDeleteBtn", member="m_deleteBtn",
               cls="TKConfirmButton"),
        coin(620, 250, "100020.png"), label(665, 250, 40, 34, 24, member="deletePrice",
                                            colour=[255, 255, 255]),
    ])


def trade_select_ui():
    return dialog([
        panel("achieveTipBg.png", 512, 384, 900, 560),
        label(512, 630, 500, 48, 32, member="m_titleTxt"),
        button(920, 630, 60, 52, "redNormalBtn.png", "onCloseBtn", member="m_closeBtn", title="X"),
        button(160, 585, 120, 44, "DlgTabBtn2Selected.png", "onTabBtn", member="m_tabBtn0"),
        button(290, 585, 120, 44, "DlgTabBtn2Unselected.png", "onTabBtn", member="m_tabBtn1"),
        label(290, 540, 360, 34, 22, member="m_titleInfo"),
        layer(110, 150, 360, 360, member="m_itemLayer"),
        sprite("tradeStallBg.png", 700, 470, member="m_standSp", scale=1.3),
        sprite("td_i_picM.png", 700, 470, member="m_sellItemSp"),
        price_tip(790, 530),
        layer(member="m_pCountLayer", children=[
            label(700, 395, 320, 30, 20, member="m_sellNumInfo"),
            sprite("tradeSliderTrack.png", 700, 360, member="m_sellNumBgSp"),
            sprite("menu_arrow.png", 530, 360, member="m_sellNumArrowSp", scale=0.6),
            sprite("tradeSliderKnob.png", 700, 360, member="m_sellNumCircleSp"),
            label(890, 360, 60, 34, 26, member="m_numTxT"),
            label(700, 315, 320, 30, 20, member="m_sellPriceInfo"),
            sprite("tradeSliderTrack.png", 700, 280, member="m_sellPriceBgSp"),
            sprite("menu_arrow.png", 530, 280, member="m_sellPriceArrowSp", scale=0.6),
            sprite("tradeSliderKnob.png", 700, 280, member="m_sellPriceCircleSp"),
            coin(870, 280), label(910, 280, 70, 34, 26, member="m_priceTxT")]),
        layer(member="m_maskLayer", children=[
            panel("lockPanel.png", 700, 330, 380, 150),
            label(700, 330, 340, 110, 24, member="m_maskInfoLb")]),
        layer(603, 200, 300, 60, member="chooseRightLayer", children=[
            layer(0, 0, 300, 60, member="m_publishLayer", children=[
                button(0, 0, 44, 44, "unselected.png", "onPublishBtn", member="m_publishBtn"),
                sprite("selected.png", 0, 0, member="m_publishImg"),
                label(-150, 0, 240, 40, 20, member="m_publishInfo", align=2)]),
            layer(0, 0, 300, 60, member="m_cdTimeLayer", children=[
                button(0, 0, 44, 44, "unselected.png", None, member="m_buyCdBtn"),
                label(130, 18, 200, 30, 18, member="m_cdTimeInfo", align=0),
                label(270, 18, 90, 30, 20, member="m_cdTime"),
                label(130, -16, 200, 30, 18, member="m_cdTimeInfoTwo", align=0),
                coin(250, -16, "100020.png", 0.35),
                label(280, -16, 40, 30, 20, member="m_buyCdPrice")])]),
        button(700, 140, 220, 56, "greenNormalBtn.png", "onAddBtn", member="m_addBtn",
               cls="TKConfirmButton"),
    ])


def trade_select_item():
    w, h = 350, 90
    return {"root": layer(w=w, h=h, children=[
        button(90, 45, 170, 84, "td_i_picBg.png", "onItemClick1", member="m_item1Btn"),
        label(140, 22, 70, 30, 22, member="m_num0"),
        button(270, 45, 170, 84, "td_i_picBg.png", "onItemClick2", member="m_item2Btn"),
        label(320, 22, 70, 30, 22, member="m_num1"),
    ])}


LAYOUTS = {"tradeUI": trade_ui, "tradeItem": trade_item, "tradeInfoUI": trade_info_ui,
           "tradeSelectUI": trade_select_ui, "tradeSelectItem": trade_select_item}


def main(argv):
    out = argv[1] if len(argv) > 1 else OUT
    for name, make in sorted(LAYOUTS.items()):
        with open(os.path.join(out, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(make(), f, indent=1)
            f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
