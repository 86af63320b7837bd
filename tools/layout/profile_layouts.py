#!/usr/bin/env python3
"""Writes the layout sources of the profile and settings dialog, the head
photo dialogs and the language choice into tools/layout/layouts/dialogs/
from the short descriptions below.

    python3 tools/layout/profile_layouts.py      # then ccbwriter.py make ...

Positions are in the root layer's space (the dialog's 1024 x 768, a cell's
own size) unless a node sits in a moved layer."""

import json
import os
import sys

from market_layouts import BROWN, button, label, layer, node, panel, place, prop, sprite

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "layouts", "dialogs")
WHITE = [255, 255, 255]


def dialog(children):
    return {"root": layer(children=children)}


def hidden(n):
    n["properties"].append(prop("visible", "Check", False))
    return n


def tab(x, selector, member, selected=False):
    return button(x, 610, 150, 50, "DlgTabBtnSelected.png" if selected else "DlgTabBtnUnselected.png",
                  selector, member=member, size=22)


def slot(i, x, y):
    """Album slot i: its button (tag i), photo (tag i + 10), icon mark (i + 20)."""
    b = button(x, y, 96, 96, "td_i_picBg.png", "onHeadImageBtnClick", size=18)
    b["properties"].append(prop("tag", "Integer", i))
    return [b, sprite("defaultUserImg.png", x, y, scale=1.2, tag=i + 10),
            sprite("checkMark.png", x + 34, y - 34, tag=i + 20)]


def exp_bar(x, y, w=300):
    """The bar convention: 100 the full-width reference, 1 the fill, 2 the text."""
    scale = w / 112.0
    reference = sprite("sProgressBarbg1.png", w / 2, 12, scale=None, tag=100)
    reference["properties"].append(prop("scale", "ScaleLock", [w / 120.0, 1.0]))
    fill = sprite("sProgressBar.png", 4, 12, tag=1)
    fill["properties"] = [prop("displayFrame", "SpriteFrame", ["ui.plist", "sProgressBar.png"]),
                          prop("anchorPoint", "Point", [0, 0.5]), prop("position", "Position", [4, 12]),
                          prop("scale", "ScaleLock", [scale, 1.0]), prop("tag", "Integer", 1)]
    return layer(x, y, w, 24, member="levelBarLayer", children=[
        reference, fill, label(w / 2, 12, w, 24, 18, text="", colour=WHITE, tag=2)])


def setting():
    header = layer(0, 0, member="m_userInfoLayer", children=[
        label(512, 560, 420, 40, 30, member="farmNameLb"),
        label(700, 520, 160, 30, 20, member="tipLb1"),
        label(250, 520, 150, 30, 20, member="tipLb2"), label(340, 520, 60, 30, 20, member="tipLb2Num"),
        label(470, 520, 150, 30, 20, member="tipLb3"), label(560, 520, 60, 30, 20, member="tipLb3Num"),
        label(690, 520, 150, 30, 20, member="tipLb4"), label(780, 520, 60, 30, 20, member="tipLb4Num"),
    ])
    named = layer(0, 0, member="m_namedLayer", children=[
        button(800, 445, 150, 52, "greenNormalBtn.png", "onFinishEdit", title="OK"),
    ])
    follow = layer(0, 0, member="visitFriendLayer", children=[
        sprite("checkMark.png", 660, 445, tag=1),  # clear of the button at 700..900
        button(800, 445, 200, 52, "yellowNormalBtn.png", "onVisitFriendClick"),
        label(800, 445, 190, 40, 22, text="", tag=4),
    ])
    slots = []
    for i in range(4):
        slots += slot(i, 430 + i * 120, 260)
    rename = layer(0, 0, member="m_renameLayer", children=[
        label(280, 445, 150, 34, 22, member="m_nameLb", align=2),
        panel("DlgEditBox.png", 530, 445, 320, 52, member="m_nameBgSp"),
        label(280, 405, 150, 30, 22, member="m_gameidLb", align=2),
        label(490, 405, 260, 30, 22, member="m_gameUidInfo", align=0),
        named, follow,
        panel("achieveTipBg.png", 210, 300, 150, 150, member="m_pPortraitImageBg"),
        sprite("defaultUserImg.png", 210, 300, member="m_pPortraitImage"),
        sprite("gender_male.png", 270, 240, member="m_genderSp"),
        sprite("gender_female.png", 150, 240, member="m_genderSettingSp"),
        button(150, 240, 56, 56, "td_i_picBg.png", "onGenderSettingBtnClick", member="m_genderSettingBtn"),
        label(440, 370, 80, 30, 22, member="levelTxt"),
        exp_bar(490, 358),
        label(520, 330, 120, 30, 22, member="caressprogressTTF", align=0),
        label(720, 330, 260, 30, 22, member="m_weekCharm", align=0),
        layer(0, 0, 10, 10, member="m_charmBar"),
        layer(0, 0, member="m_headImgLayer", children=slots),
        hidden(button(512, 160, 200, 56, "greenNormalBtn.png", "onsendGift", member="m_sendGiftBtn")),
    ])
    settings = layer(0, 0, member="m_setFunLayer", children=[
        button(260, 520, 100, 80, "td_i_picBg.png", "onMusic", member="musicBtn"),
        sprite("setMusicIcon.png", 260, 520),
        sprite("muteLine.png", 260, 520, member="m_musicLine"),
        label(260, 460, 160, 30, 22, member="m_musicLb"),
        button(420, 520, 100, 80, "td_i_picBg.png", "onVoice", member="voiceBtn"),
        sprite("setSoundIcon.png", 420, 520),
        sprite("muteLine.png", 420, 520, member="m_voiceLine"),
        label(420, 460, 160, 30, 22, member="m_voiceLb"),
        sprite("achieveTipBg.png", 580, 520, member="sns_pf_btn_bg", scale=0.5),
        button(580, 520, 100, 80, "td_i_picBg.png", "onChangeLan", member="changeLan"),
        sprite("en.png", 580, 520, member="langSpr", scale=0.4),
        label(580, 460, 160, 30, 22, member="m_langLb"),
        button(740, 520, 100, 80, "td_i_picBg.png", "onHelp", member="helpBtn"),
        sprite("setHelpIcon.png", 740, 520),
        label(740, 460, 160, 30, 22, member="m_helpLb"),
        button(290, 380, 56, 56, "td_i_picBg.png", "onSetUseCashNotice", member="m_useCashBtn"),
        sprite("checkMark.png", 290, 380, member="m_useCashLine"),
        label(430, 390, 200, 30, 22, member="m_useCashLb", align=0),
        label(560, 360, 460, 30, 18, member="m_useCashLb2", align=0),
        button(420, 280, 260, 56, "yellowNormalBtn.png", "onNearbyClick", member="nearbyBtn"),
        sprite("achieveTipBg.png", 300, 190, member="facebookBtn_bg", scale=0.4),
        button(420, 190, 220, 56, "grayNormalBtn.png", "onFbBtn", member="fbBtn"),
        button(680, 190, 220, 56, "greenNormalBtn.png", "onGpBtn", member="gpBtn"),
        button(680, 280, 220, 56, "greenNormalBtn.png", "onGcBtnClick", member="gcBtn"),
        label(330, 120, 360, 30, 20, member="version", align=0),
        label(610, 120, 200, 30, 20, member="newVersion", colour=[200, 30, 30]),
        button(780, 120, 120, 44, "yellowNormalBtn.png", "onVersionBtnClick", member="versionBtn",
               title="★", size=20),
    ])
    board = layer(0, 0, member="m_leaveMsgLayer", children=[
        layer(212, 120, 600, 370, member="m_msgItemLayer"),
        label(512, 300, 560, 60, 26, member="m_noOneLeaveMsgLb"),
        button(875, 460, 80, 50, "yellowNormalBtn.png", "onRefreshBtnClick", member="m_refreshBtn",
               title="↻"),
        button(512, 90, 220, 56, "greenNormalBtn.png", "onLeaveMsgBtnClick", title="✎"),
    ])
    return dialog([
        panel("achieveTipBg.png", 512, 384, 900, 640),
        label(512, 672, 600, 50, 34, member="titleTxt"),
        button(930, 672, 60, 52, "redNormalBtn.png", "onClose", title="X"),
        tab(370, "onTab1Click", "m_tab1Btn", True), tab(530, "onTab2Click", "m_tab2Btn"),
        tab(690, "onTab3Click", "m_tab3Btn"),
        sprite("DlgTip.png", 745, 632, member="m_msgTip"),
        label(745, 632, 40, 26, 18, member="m_msgLb", colour=WHITE),
        header, rename, settings, board,
    ])


def take_photo():
    return dialog([
        panel("achieveTipBg.png", 512, 384, 620, 400),
        label(512, 520, 440, 60, 28, member="infoTF"),  # clear of the close button
        button(790, 550, 60, 52, "redNormalBtn.png", "onCloseClick", member="closeBtn", title="X"),
        button(380, 360, 130, 120, "td_i_picBg.png", "onTakePhotoBtn", member="m_takePhotoBtn"),
        sprite("defaultUserImg.png", 380, 360),
        label(380, 270, 220, 40, 22, member="m_takePhotoLb"),
        button(644, 360, 130, 120, "td_i_picBg.png", "onChoosePhotoBtnClick", member="m_choosePhotoBtn"),
        label(644, 270, 220, 40, 22, member="m_choosePhotoLb"),
    ])


def edit_photo():
    portrait = sprite("defaultUserImg.png", 512, 420, member="m_portraitSp")
    portrait["properties"].append(prop("scale", "ScaleLock", [2.2, 2.2]))
    return dialog([
        panel("achieveTipBg.png", 512, 384, 520, 460),
        button(740, 580, 60, 52, "redNormalBtn.png", "onCloseClick", member="closeBtn", title="X"),
        portrait,
        button(400, 230, 200, 56, "greenNormalBtn.png", "onChosenBtnClick", member="m_chosenBtn"),
        button(624, 230, 200, 56, "redNormalBtn.png", "onDelImgBtnClick", member="m_deleteImgBtn"),
    ])


def language_dlg():
    return dialog([
        panel("achieveTipBg.png", 512, 384, 900, 520),
        label(512, 600, 600, 50, 34, member="titleTTF"),
        button(930, 600, 60, 52, "redNormalBtn.png", "onCloseBtnClick", title="X"),
        layer(97, 190, 830, 350, member="languageLayer"),
    ])


def language_cell():
    children = []
    for k in range(3):
        x = 140 + k * 275
        n = str(k + 1)
        children += [
            button(x - 60, 50, 90, 60, "en.png", "onLanguageIconClick", member="languageBtn" + n),
            label(x + 60, 50, 150, 40, 22, member="languageTTF" + n, align=0),
            sprite("checkMark.png", x - 20, 30, member="choose" + n),
        ]
    return {"root": layer(w=830, h=100, children=children)}


LAYOUTS = {"setting": setting, "takePhoto": take_photo, "editPhoto": edit_photo,
           "languagedlg": language_dlg, "languagecell": language_cell}


def main(argv):
    out = argv[1] if len(argv) > 1 else OUT
    for name, make in sorted(LAYOUTS.items()):
        with open(os.path.join(out, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(make(), f, indent=1, ensure_ascii=False)
            f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
