// The dialog frame (layout, activation, tabs, closing, lifetime) and the
// profile tab. The settings tab is in TKSettingLayerSettings.cpp, the board
// tab in TKSettingLayerMsgTab.cpp.
#include "View/Dlg/Setting/TKSettingLayer.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Controller/TKCharmRankController.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "View/Dlg/LeaveMsg/TKMsgManager.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/TKConfirmLayer.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Ext/webimage/TKHeadImgNode.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKLevelDefault.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/UIUtil.h"
#include "View/Dlg/ChooseGender/TKChooseGenderConfirmDlg.h"
#include "View/Dlg/ConGift/TKConGiftLayer.h"
#include "View/Dlg/Friend/TKFriendLayer2.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Dlg/editPhoto/TKEditPhotoLayer.h"
#include "View/Dlg/takePhoto/TKTakePhotoLayer.h"
#include "View/Widget/TKShowScrollingText.h"
#include "View/Widget/TKTutorialNode.h"

using namespace engine2d;
using namespace engine2d::extension;
using engine2d::extension::TKDevice;

namespace TillKeep {

// The single instance handed out by shared(). It is cleared by purgePopup, or by the destructor
// when the dying object is this instance, so the next shared() call builds a fresh dialog.
TKSettingLayer* TKSettingLayer::m_pObjManager = nullptr;

namespace {

// The album's photo slots. m_headImgNodes holds one loader per slot. The album loop finds slot i's
// button by tag i, its photo by tag i + 10 and its mark by tag i + 20, so slots 0..3 use tags
// 0..3, 10..13 and 20..23.
const int kPhotoSlots = 4;
// At or above this many friends, onVisitFriendClick shows the full-list message instead of going
// on.
const int kFullFriendList = 50;

// Returns the raw localized text for a key; used for every label and tab title below.
const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

TKPlayer* ownPlayer() { return TKGameObjectManager::shared()->getActivePlayer(); }

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

// Shows a message that scrolls for 3 seconds from CCPointZero, in the given colour and font size.
void floating(const std::string& message, const ccColor3B& colour, float size) {
  TKShowScrollingText::create(message, CCPointZero, 3.0f, colour, size);
}

// Sets only the normal-state title; a null button is skipped, as in every helper here.
void setTitle(CCControlButton* button, const std::string& title) {
  if (button != nullptr) button->setTitleForState(CCString::create(title), CCControlStateNormal);
}

// The tabs' title size in the layout.
const float kTabTitleSize = 22.0f;

// A tab's title in the layout's font size, made smaller (a point at a time)
// while it is wider than the tab: a long translation stays inside its tab.
void setTabTitle(CCControlButton* button, const std::string& title) {
  if (button == nullptr) return;
  button->setTitleTTFSizeForState(kTabTitleSize, CCControlStateNormal);
  setTitle(button, title);
  // Only 92% of the preferred width counts as room, leaving a margin. For example, a 200-wide tab
  // gives 184 of room.
  const float room = button->getPreferredSize().width * 0.92f;
  // Sizes 21, 20, … down to 10 are tried. Each pass measures the label at the size already set
  // before shrinking, so the loop ends at the first size that fits or after size 10 has been set.
  for (float size = kTabTitleSize - 1; size >= 10; size -= 1) {
    // A title label that is not a CCLabelTTF cannot be measured, so shrinking stops there.
    auto* label = dynamic_cast<CCLabelTTF*>(button->getTitleLabelForState(CCControlStateNormal));
    if (label == nullptr || label->getContentSize().width <= room) break;
    button->setTitleTTFSizeForState(size, CCControlStateNormal);
  }
}

// Picks the selected or unselected tab image for the normal state; a missing sprite leaves the old
// background in place.
void setTabBackground(CCControlButton* button, bool selected) {
  if (button == nullptr) return;
  CCScale9Sprite* bg = TKTextureController::shared()->createScale9Sprite(
      selected ? "DlgTabBtnSelected.png" : "DlgTabBtnUnselected.png");
  if (bg != nullptr) button->setBackgroundSpriteForState(bg, CCControlStateNormal);
}

void show(CCNode* node, bool visible) {
  if (node != nullptr) node->setVisible(visible);
}

}  // namespace

// Created lazily with new. The reference new gives the object belongs to m_pObjManager and is
// given up only in purgePopup.
TKSettingLayer* TKSettingLayer::shared() {
  if (m_pObjManager == nullptr) {
    m_pObjManager = new TKSettingLayer();
  }
  return m_pObjManager;
}

// Loads its layout from setting.ccbi. The four photo loaders are created once here, retained for
// the dialog's lifetime and released in the destructor.
TKSettingLayer::TKSettingLayer() {
  setCCBFileName("setting.ccbi");
  setPopupTag(kPopupTag);
  setClassName("TKSettingLayer");
  m_headImgNodes = CCArray::createWithCapacity(kPhotoSlots);
  m_headImgNodes->retain();
  for (int i = 0; i < kPhotoSlots; ++i) m_headImgNodes->addObject(TKHeadImgNode::create());
}

TKSettingLayer::~TKSettingLayer() {
  // Observers are removed from both notification centres before anything is freed, so no pending
  // notification can reach a destroyed dialog.
  CCSafeNotificationCenter* centre = CCSafeNotificationCenter::sharedNotificationCenter();
  for (const char* name : {"MGPLogoutSucess", "MGPLoginSucess", "MGPGetUserId",
                           "MFriendInfoLoaded", "MLeaveMsgLoaded", "MFBLoginSucess",
                           "MFBLogoutSucess", "MFBFBConnectResult"}) {
    centre->removeObserver(this, name);
  }
  CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, "switchAccountSucc");
  if (m_pObjManager == this) m_pObjManager = nullptr;
  CC_SAFE_RELEASE(m_msgArray);
  CC_SAFE_RELEASE(m_headImgNodes);
  CC_SAFE_RELEASE(m_portraitNode);
  CC_SAFE_RELEASE(m_unfollowed);
  // The delegate is cleared before the release, in case the edit box outlives this dialog and
  // later calls back into it.
  if (m_nameEditBox != nullptr) m_nameEditBox->setDelegate(nullptr);
  CC_SAFE_RELEASE(m_nameEditBox);
  CC_SAFE_RELEASE(m_gpsIcon);
  CC_SAFE_RELEASE(m_gpsMark);
  // The address of each member bound in onAssignCCBMemberVariable, so that one loop can release
  // and null them all. Each name bound by TK_BIND appears here too. A member added to one list
  // must be added to the other, or its reference is kept.
  CCObject** members[] = {
      reinterpret_cast<CCObject**>(&titleTxt), reinterpret_cast<CCObject**>(&m_tab1Btn),
      reinterpret_cast<CCObject**>(&m_tab2Btn), reinterpret_cast<CCObject**>(&m_tab3Btn),
      reinterpret_cast<CCObject**>(&m_userInfoLayer), reinterpret_cast<CCObject**>(&m_renameLayer),
      reinterpret_cast<CCObject**>(&m_namedLayer), reinterpret_cast<CCObject**>(&visitFriendLayer),
      reinterpret_cast<CCObject**>(&m_setFunLayer), reinterpret_cast<CCObject**>(&farmNameLb),
      reinterpret_cast<CCObject**>(&m_nameLb), reinterpret_cast<CCObject**>(&m_gameidLb),
      reinterpret_cast<CCObject**>(&m_gameUidInfo), reinterpret_cast<CCObject**>(&m_nameBgSp),
      reinterpret_cast<CCObject**>(&levelTxt), reinterpret_cast<CCObject**>(&levelBarLayer),
      reinterpret_cast<CCObject**>(&caressprogressTTF), reinterpret_cast<CCObject**>(&m_weekCharm),
      reinterpret_cast<CCObject**>(&m_charmBar), reinterpret_cast<CCObject**>(&tipLb1),
      reinterpret_cast<CCObject**>(&tipLb2), reinterpret_cast<CCObject**>(&tipLb3),
      reinterpret_cast<CCObject**>(&tipLb4), reinterpret_cast<CCObject**>(&tipLb2Num),
      reinterpret_cast<CCObject**>(&tipLb3Num), reinterpret_cast<CCObject**>(&tipLb4Num),
      reinterpret_cast<CCObject**>(&m_pPortraitImage),
      reinterpret_cast<CCObject**>(&m_pPortraitImageBg),
      reinterpret_cast<CCObject**>(&m_headImgLayer), reinterpret_cast<CCObject**>(&m_genderSp),
      reinterpret_cast<CCObject**>(&m_genderSettingSp),
      reinterpret_cast<CCObject**>(&m_genderSettingBtn),
      reinterpret_cast<CCObject**>(&m_sendGiftBtn), reinterpret_cast<CCObject**>(&musicBtn),
      reinterpret_cast<CCObject**>(&voiceBtn), reinterpret_cast<CCObject**>(&m_musicLine),
      reinterpret_cast<CCObject**>(&m_voiceLine), reinterpret_cast<CCObject**>(&m_musicLb),
      reinterpret_cast<CCObject**>(&m_voiceLb), reinterpret_cast<CCObject**>(&m_langLb),
      reinterpret_cast<CCObject**>(&m_helpLb), reinterpret_cast<CCObject**>(&changeLan),
      reinterpret_cast<CCObject**>(&helpBtn), reinterpret_cast<CCObject**>(&langSpr),
      reinterpret_cast<CCObject**>(&m_useCashBtn), reinterpret_cast<CCObject**>(&m_useCashLine),
      reinterpret_cast<CCObject**>(&m_useCashLb), reinterpret_cast<CCObject**>(&m_useCashLb2),
      reinterpret_cast<CCObject**>(&version), reinterpret_cast<CCObject**>(&newVersion),
      reinterpret_cast<CCObject**>(&versionBtn), reinterpret_cast<CCObject**>(&nearbyBtn),
      reinterpret_cast<CCObject**>(&fbBtn), reinterpret_cast<CCObject**>(&gpBtn),
      reinterpret_cast<CCObject**>(&gcBtn), reinterpret_cast<CCObject**>(&facebookBtn_bg),
      reinterpret_cast<CCObject**>(&sns_pf_btn_bg),
      reinterpret_cast<CCObject**>(&m_leaveMsgLayer), reinterpret_cast<CCObject**>(&m_msgItemLayer),
      reinterpret_cast<CCObject**>(&m_noOneLeaveMsgLb), reinterpret_cast<CCObject**>(&m_refreshBtn),
      reinterpret_cast<CCObject**>(&m_msgTip), reinterpret_cast<CCObject**>(&m_msgLb)};
  // CC_SAFE_RELEASE_NULL skips members that were never bound (still null) and nulls the rest after
  // releasing them.
  for (CCObject** member : members) CC_SAFE_RELEASE_NULL(*member);
}

// Acts only on the current shared instance. The shared pointer is cleared before the release, so a
// destructor run by that release already finds m_pObjManager null.
void TKSettingLayer::purgePopup() {
  if (m_pObjManager != this) return;
  m_pObjManager = nullptr;
  release();
}

// Returns this for chaining. The index is read at the next onActive: 1 is the profile, 2 the
// settings and 3 the board; any other value changes no layer.
TKSettingLayer* TKSettingLayer::setTabIndex(int index) {
  m_tabIndex = index;
  return this;
}

// The slot whose button onHeadImageBtnClick ignores.
int TKSettingLayer::getCanNotClickSetImgBtnIdx() const { return m_canNotClickSetImgBtnIdx; }

void TKSettingLayer::editBoxReturn(CCEditBox*) {}

void TKSettingLayer::dispose() {}

// True while a friend's farm is shown. Many steps below hide or disable controls that only make
// sense on the player's own farm.
bool TKSettingLayer::visiting() { return TKGameController::shared()->isVisitFriendHome(); }

// -- layout ----------------------------------------------------------------------

SEL_MenuHandler TKSettingLayer::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  // No menu-item handlers: every button in the layout is a CCControlButton resolved below.
  return nullptr;
}

SEL_CCControlHandler TKSettingLayer::onResolveCCBCCControlSelector(CCObject* target,
                                                                  const char* name) {
  // Only the dialog's own selectors are resolved. An unknown name returns null, so that button
  // gets no handler.
  if (target != this || name == nullptr) return nullptr;
  static const struct {
    const char* name;
    SEL_CCControlHandler handler;
  } kHandlers[] = {
      {"onClose", cccontrol_selector(TKSettingLayer::onCloseButtonClick)},
      {"onTab1Click", cccontrol_selector(TKSettingLayer::onTab1Click)},
      {"onTab2Click", cccontrol_selector(TKSettingLayer::onTab2Click)},
      {"onTab3Click", cccontrol_selector(TKSettingLayer::onTab3Click)},
      {"onFinishEdit", cccontrol_selector(TKSettingLayer::onFinishEdit)},
      {"onHeadImageBtnClick", cccontrol_selector(TKSettingLayer::onHeadImageBtnClick)},
      {"onGenderSettingBtnClick", cccontrol_selector(TKSettingLayer::onGenderSettingBtnClick)},
      {"onVisitFriendClick", cccontrol_selector(TKSettingLayer::onVisitFriendClick)},
      {"onsendGift", cccontrol_selector(TKSettingLayer::onsendGift)},
      {"onMusic", cccontrol_selector(TKSettingLayer::onMusic)},
      {"onVoice", cccontrol_selector(TKSettingLayer::onVoice)},
      {"onSetUseCashNotice", cccontrol_selector(TKSettingLayer::onSetUseCashNotice)},
      {"onChangeLan", cccontrol_selector(TKSettingLayer::onChangeLan)},
      {"onHelp", cccontrol_selector(TKSettingLayer::onHelp)},
      {"onVersionBtnClick", cccontrol_selector(TKSettingLayer::onVersionBtnClick)},
      {"onNearbyClick", cccontrol_selector(TKSettingLayer::onNearbyClick)},
      {"onFbBtn", cccontrol_selector(TKSettingLayer::onFbBtn)},
      {"onGpBtn", cccontrol_selector(TKSettingLayer::onGpBtn)},
      {"onGcBtnClick", cccontrol_selector(TKSettingLayer::onGcBtnClick)},
      {"onLeaveMsgBtnClick", cccontrol_selector(TKSettingLayer::onLeaveMsgBtnClick)},
      {"onRefreshBtnClick", cccontrol_selector(TKSettingLayer::onRefreshBtnClick)},
  };
  // Converted once so each entry is compared by content rather than by pointer.
  const std::string selector = name;
  for (const auto& entry : kHandlers) {
    if (selector == entry.name) return entry.handler;
  }
  return nullptr;
}

bool TKSettingLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                               CCNode* node) {
  // Returns true only when a name is claimed. A name not listed, or another target, returns false
  // and the node stays unbound.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
// The member's own identifier is compared with the layout's name, so a member renamed here must be
// renamed in the ccbi too. bindRetainedMember stores the node; the destructor's release list
// balances it.
#define TK_BIND(member)               \
  if (name == #member) {              \
    bindRetainedMember(member, node); \
    return true;                      \
  }
  TK_BIND(titleTxt)
  TK_BIND(m_tab1Btn)
  TK_BIND(m_tab2Btn)
  TK_BIND(m_tab3Btn)
  TK_BIND(m_userInfoLayer)
  TK_BIND(m_renameLayer)
  TK_BIND(m_namedLayer)
  TK_BIND(visitFriendLayer)
  TK_BIND(m_setFunLayer)
  TK_BIND(m_leaveMsgLayer)
  TK_BIND(farmNameLb)
  TK_BIND(m_nameLb)
  TK_BIND(m_gameidLb)
  TK_BIND(m_gameUidInfo)
  TK_BIND(m_nameBgSp)
  TK_BIND(levelTxt)
  TK_BIND(levelBarLayer)
  TK_BIND(caressprogressTTF)
  TK_BIND(m_weekCharm)
  TK_BIND(m_charmBar)
  TK_BIND(tipLb1)
  TK_BIND(tipLb2)
  TK_BIND(tipLb3)
  TK_BIND(tipLb4)
  TK_BIND(tipLb2Num)
  TK_BIND(tipLb3Num)
  TK_BIND(tipLb4Num)
  TK_BIND(m_pPortraitImage)
  TK_BIND(m_pPortraitImageBg)
  TK_BIND(m_headImgLayer)
  TK_BIND(m_genderSp)
  TK_BIND(m_genderSettingSp)
  TK_BIND(m_genderSettingBtn)
  TK_BIND(m_sendGiftBtn)
  TK_BIND(musicBtn)
  TK_BIND(voiceBtn)
  TK_BIND(m_musicLine)
  TK_BIND(m_voiceLine)
  TK_BIND(m_musicLb)
  TK_BIND(m_voiceLb)
  TK_BIND(m_langLb)
  TK_BIND(m_helpLb)
  TK_BIND(changeLan)
  TK_BIND(helpBtn)
  TK_BIND(langSpr)
  TK_BIND(m_useCashBtn)
  TK_BIND(m_useCashLine)
  TK_BIND(m_useCashLb)
  TK_BIND(m_useCashLb2)
  TK_BIND(version)
  TK_BIND(newVersion)
  TK_BIND(versionBtn)
  TK_BIND(nearbyBtn)
  TK_BIND(fbBtn)
  TK_BIND(gpBtn)
  TK_BIND(gcBtn)
  TK_BIND(facebookBtn_bg)
  TK_BIND(sns_pf_btn_bg)
  TK_BIND(m_msgItemLayer)
  TK_BIND(m_noOneLeaveMsgLb)
  TK_BIND(m_refreshBtn)
  TK_BIND(m_msgTip)
  TK_BIND(m_msgLb)
#undef TK_BIND
  return false;
}

void TKSettingLayer::onNodeLoaded(CCNode*, CCNodeLoader*) {
  // Sets fbBtn's normal-state title font by the name "fbBtn" once the node is loaded.
  if (fbBtn != nullptr) fbBtn->setTitleTTFForState("fbBtn", CCControlStateNormal);
}

// -- activation and tabs -------------------------------------------------------------

void TKSettingLayer::initialize() {
  showComInfo();
  // The GPS icon is built only once (m_gpsIcon starts null), so a second initialize does not stack
  // another icon on the nearby button.
  if (nearbyBtn != nullptr && m_gpsIcon == nullptr) {
    TKTextureController* textures = TKTextureController::shared();
    m_gpsIcon = textures->createSpriteTryFromSheet("nearGPS.png");
    if (m_gpsIcon != nullptr) {
      // Retained as well as parented; the destructor's CC_SAFE_RELEASE balances it.
      m_gpsIcon->retain();
      m_gpsIcon->setScale(0.8f);
      const CCSize button = nearbyBtn->getContentSize();
      // The icon sits 10% in from the left and a little above the middle. For example, a 200×60
      // button puts it at (20, 33.3).
      m_gpsIcon->setPosition(CCPoint(button.width * 0.1f, button.height / 1.8f));
      nearbyBtn->addChild(m_gpsIcon);
      m_gpsMark = textures->createSpriteTryFromSheet("nearclose.png");
      if (m_gpsMark != nullptr) {
        m_gpsMark->retain();
        const CCSize icon = m_gpsIcon->getContentSize();
        // The mark sits at the icon's right edge, 10% of its height up.
        m_gpsMark->setPosition(CCPoint(icon.width, icon.height * 0.1f));
        m_gpsIcon->addChild(m_gpsMark);
      }
    }
  }
}

// A reload (for example after a language switch) refreshes only the texts; the counts and layers
// are not rebuilt.
void TKSettingLayer::onReloadCCB() { showComInfo(); }

void TKSettingLayer::showComInfo() {
  // The title is fitted to the label's height.
  if (titleTxt != nullptr) UIUtil::fitlabelForHeight(titleTxt, text("infoTitle"));
  CCControlButton* tabs[] = {m_tab1Btn, m_tab2Btn, m_tab3Btn};
  const char* titles[] = {"farm_info", "setting", "givemsg"};
  for (int i = 0; i < 3; ++i) {
    if (tabs[i] == nullptr) continue;
    // In the engine, a lower touch priority is served first, so the tabs take touches ahead of
    // handlers at the default 0.
    tabs[i]->setTouchPriority(-1);
    setTabTitle(tabs[i], text(titles[i]));
  }
  setTitle(m_sendGiftBtn, text("con_gift0"));
  // The header's titles follow a language switch too (its counts stay).
  showHeaderTitles();
}

void TKSettingLayer::onActive() {
  // A request below may fail at once and its error popup close (and free)
  // this dialog while it is being shown: it stays alive until the frame ends.
  retain();
  autorelease();
  // The board's list starts empty on every show.
  initTableView(0);
  // showUserInfoLayer adds a new gender hint each time it runs. The previous show's hint is
  // removed here so hints do not pile up.
  if (m_userInfoLayer != nullptr && m_userInfoLayer->getChildByTag(kGenderHintTag) != nullptr) {
    m_userInfoLayer->removeChildByTag(kGenderHintTag, true);
  }
  // Tabs 1 and 3 also refresh the header of counts and the farm name; tab 2 does not. Any other
  // index leaves the layers as loaded.
  switch (m_tabIndex) {
    case 3:
      showUserInfoLayer();
      showLeaveMsgLayer();
      break;
    case 2:
      showSetFunLayer();
      break;
    case 1:
      showUserInfoLayer();
      showRenameLayer();
      break;
    default:
      break;
  }
  // The settings tab is both hidden and disabled on a friend's farm, so it cannot be touched
  // there.
  const bool own = !visiting();
  if (m_tab2Btn != nullptr) {
    m_tab2Btn->setVisible(own);
    m_tab2Btn->setEnabled(own);
  }
  showMsgBadge();
}

void TKSettingLayer::selectTab(int selected) {
  // For 1..3 exactly one tab shows the selected image; any other value leaves all three
  // unselected.
  setTabBackground(m_tab1Btn, selected == 1);
  setTabBackground(m_tab2Btn, selected == 2);
  setTabBackground(m_tab3Btn, selected == 3);
}

// The event is logged and the index recorded, so the next onActive reopens this tab. m_tabIndex
// becomes 1 even when showRenameLayer turns to the settings tab because the album is closed.
void TKSettingLayer::onTab1Click(CCObject*, unsigned int) {
  TKDevice::onUMEvent("Level1", "Level1_1");
  showRenameLayer();
  m_tabIndex = 1;
}

void TKSettingLayer::onTab2Click(CCObject*, unsigned int) {
  TKDevice::onUMEvent("Level1", "Level1_3");
  showSetFunLayer();
  m_tabIndex = 2;
}

void TKSettingLayer::onTab3Click(CCObject*, unsigned int) {
  // The same board tab logs a different event on a friend's farm than on the player's own farm.
  if (visiting()) {
    TKDevice::onUMEvent("Level2", "Level2_1");
  } else {
    TKDevice::onUMEvent("Level1", "Level1_2");
  }
  showLeaveMsgLayer();
  m_tabIndex = 3;
}

void TKSettingLayer::showLeaveMsgLayer() {
  // Only the board and the header stay visible.
  show(m_renameLayer, false);
  show(m_setFunLayer, false);
  show(m_leaveMsgLayer, true);
  show(m_userInfoLayer, true);
  selectTab(3);
  showMsgTab();
}

void TKSettingLayer::onCloseButtonClick(CCObject*, unsigned int) {
  // On the player's own farm, closing stores the current time as the new-message start time and
  // starts TKMsgManager. On a friend's farm it just closes.
  if (!visiting()) {
    TKStaticData::shared()->setNewMsgStartTime(CommUtil::getCurrentTime());
    TKMsgManager::shared()->start();
  }
  close();
}

// -- header ----------------------------------------------------------------------------

void TKSettingLayer::showUserInfoLayer() {
  TKGameController* controller = TKGameController::shared();
  // Counts already loaded are shown at once. Otherwise this dialog waits for MFriendInfoLoaded,
  // then asks for the data; onGetFriendInfoSuc removes the observer.
  if (controller->getIsFriendInfoLoaded()) {
    onGetFriendInfoSuc(nullptr);
  } else {
    CCSafeNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(TKSettingLayer::onGetFriendInfoSuc), "MFriendInfoLoaded",
        nullptr);
    controller->doLoadFriInfoData(false);
  }
  if (farmNameLb != nullptr) farmNameLb->setString(session()->getUserName().c_str());
  TKPlayer* own = ownPlayer();
  // The click hint appears only on the player's own farm, and only when the sex is neither 2 nor 3
  // (values for which showGender shows no icon). It is placed 5 left and 40 below the portrait
  // frame, and tagged so onActive can remove it.
  if (!visiting() && own != nullptr && own->sex != 2 && own->sex != 3 &&
      m_userInfoLayer != nullptr && m_pPortraitImageBg != nullptr) {
    TKTutorialNode* hint = TKTutorialNode::create();
    if (hint != nullptr) {
      hint->setState_Tutorial("Tutorial_Click", true, nullptr);
      hint->setPosition(m_pPortraitImageBg->getPosition() + CCPoint(-5, -40));
      hint->setTag(kGenderHintTag);
      m_userInfoLayer->addChild(hint);
    }
  }
}

void TKSettingLayer::showHeaderTitles() {
  // The first header label is left blank.
  if (tipLb1 != nullptr) tipLb1->setString("");
  if (tipLb2 != nullptr) tipLb2->setString(text("allFriends"));
  if (tipLb3 != nullptr) tipLb3->setString(text("mutualConcern"));
  if (tipLb4 != nullptr) tipLb4->setString(text("myAttention"));
}

// Called directly with null or by the notification. If the dictionary is absent the return comes
// first, so the titles are set but the observer stays registered.
void TKSettingLayer::onGetFriendInfoSuc(CCObject*) {
  showHeaderTitles();
  CCDictionary* counts = session()->getFriInfoDic();
  if (counts == nullptr) return;
  const int gc = counts->valueForKey("gcfriendcount")->intValue();
  const int fb = counts->valueForKey("fbfriendcount")->intValue();
  const int life = counts->valueForKey("lifefriendcount")->intValue();
  // This count is read as a string through atoi, which gives 0 for text that is not a number.
  const int game = atoi(counts->valueForKey("gamefriendcount")->getCString());
  char digits[32];
  if (tipLb2Num != nullptr) {
    // All friends counts every source. For example, game 3, gc 1, fb 2 and life 4 give 10, while
    // the mutual count below gives 3 + 4 = 7.
    snprintf(digits, sizeof digits, "%d", game + gc + fb + life);
    tipLb2Num->setString(digits);
  }
  if (tipLb3Num != nullptr) {
    snprintf(digits, sizeof digits, "%d", game + life);
    tipLb3Num->setString(digits);
  }
  // The follower count is shown as the server's text, without conversion.
  if (tipLb4Num != nullptr) tipLb4Num->setString(counts->valueForKey("followercount")->getCString());
  CCSafeNotificationCenter::sharedNotificationCenter()->removeObserver(this, "MFriendInfoLoaded");
}

// -- profile tab ----------------------------------------------------------------------

void TKSettingLayer::showRenameLayer() {
  // With the album closed (albumIsOpen below 1) the profile cannot be shown, so the settings tab
  // is shown instead.
  if (session()->albumIsOpen < 1) {
    showSetFunLayer();
    return;
  }
  changeCharmBar();
  show(m_renameLayer, true);
  show(m_setFunLayer, false);
  show(m_leaveMsgLayer, false);
  show(m_userInfoLayer, true);
  selectTab(1);
  hideMsgTab();
  if (m_nameLb != nullptr) UIUtil::fitLabelText(m_nameLb, text("farm_name"), false);
  if (m_gameidLb != nullptr) UIUtil::fitLabelText(m_gameidLb, "ID:", false);
  if (m_gameUidInfo != nullptr) {
    m_gameUidInfo->setString(std::to_string(session()->getUserGameUid()).c_str());
  }
  // Any earlier name box is taken off the layer and the dialog's own reference dropped (delegate
  // first), so each call leaves at most one box.
  if (m_renameLayer != nullptr && m_renameLayer->getChildByTag(kNameEditTag) != nullptr) {
    m_renameLayer->removeChildByTag(kNameEditTag, true);
  }
  if (m_nameEditBox != nullptr) {
    m_nameEditBox->setDelegate(nullptr);
    m_nameEditBox->release();
    m_nameEditBox = nullptr;
  }
  TKPlayer* own = ownPlayer();
  // A friend's farm name cannot be changed from here: no name box there.
  show(m_nameLb, !visiting());
  show(m_nameBgSp, !visiting());
  if (visiting()) {
    show(m_namedLayer, false);
    show(visitFriendLayer, true);
    dealWithVisitFriendLayer();
    // The gift button is shown only when ownPlayer()'s level is at least 10; below that it keeps
    // its previous visibility.
    if (own != nullptr && own->level >= 10) show(m_sendGiftBtn, true);
  } else {
    show(m_namedLayer, true);
    CCScale9Sprite* bg = TKTextureController::shared()->createScale9Sprite("empty.png");
    // Falls back to a blank scale-9 sprite when the texture is missing, so the box is always
    // created with a background.
    if (bg == nullptr) bg = CCScale9Sprite::create();
    bg->setScaleX(0.9f);
    bg->setScaleY(0.7f);
    m_nameEditBox = CCEditBox::create(CCSize(368, 50), bg);
    if (m_nameEditBox != nullptr && m_renameLayer != nullptr) {
      m_nameEditBox->retain();
      m_nameEditBox->setFontSize(30);
      const std::string name = own != nullptr ? own->displayName : std::string();
      // The current name is the placeholder. A stored name of the literal "null" shows an empty
      // placeholder instead.
      m_nameEditBox->setPlaceHolder(name == "null" ? "" : name.c_str());
      m_nameEditBox->setFontName("CCBackBeatRegular.ttf");
      // The name is limited to 15 characters.
      m_nameEditBox->setMaxLength(15);
      m_nameEditBox->setFontColor(ccc3(92, 64, 23));
      if (m_nameBgSp != nullptr) m_nameEditBox->setPosition(m_nameBgSp->getPosition());
      m_nameEditBox->setTag(kNameEditTag);
      m_nameEditBox->setReturnType(kKeyboardReturnTypeDone);
      m_nameEditBox->setDelegate(this);
      m_renameLayer->addChild(m_nameEditBox);
    }
    show(m_sendGiftBtn, false);
    show(visitFriendLayer, false);
  }
  initHeadImgCells();
  showGender();
}

void TKSettingLayer::changeCharmBar() {
  // Shows the level and the progress within it. At level 1 the bar is raw exp out of 6.
  const int level = session()->getUserLevel();
  if (levelTxt != nullptr) levelTxt->setString(std::to_string(level).c_str());
  TKDatabaseDefault* db = TKDatabaseDefault::shared();
  auto* row = dynamic_cast<TKLevelDefault*>(db->objectForKey(level));
  if (row == nullptr) return;
  const int exp = session()->getUserExp();
  float value = static_cast<float>(exp);
  float max = 6.0f;
  // Above level 1, both the value and the range start at the previous level's levelupexp. For
  // example, at level 3 with previous 100, current 250 and exp 160, the bar shows 60 of 150. A
  // missing level row returns before the bar and the charm are updated.
  if (level > 1) {
    auto* previous = dynamic_cast<TKLevelDefault*>(db->objectForKey(level - 1));
    if (previous == nullptr) return;
    value = static_cast<float>(exp - previous->getLevelupexp());
    max = static_cast<float>(row->getLevelupexp() - previous->getLevelupexp());
  }
  if (levelBarLayer != nullptr) {
    Gui::shared()->updateProgressBar(levelBarLayer, value, max, session()->getUserName().c_str(),
                                     "");
  }
  TKPlayer* own = ownPlayer();
  if (caressprogressTTF != nullptr && own != nullptr) {
    caressprogressTTF->setString(std::to_string(own->getCharm()).c_str());
  }
  if (!visiting() && m_weekCharm != nullptr) {
    int score = 0;
    // The weekly charm is shown only on the player's own farm. It stays 0 when there is no rank
    // info or no score key.
    if (CCDictionary* rank = TKCharmRankController::shared()->getMyWeekInfo()) {
      if (rank->objectForKey("score") != nullptr) {
        score = atoi(rank->valueForKey("score")->getCString());
      }
    }
    m_weekCharm->setString((std::string(text("Week_Charm")) + ":" + std::to_string(score)).c_str());
  }
}

void TKSettingLayer::initHeadImgCells() {
  TKGameController* controller = TKGameController::shared();
  // On the player's own farm, the player's own photos form the album.
  if (!visiting()) {
    _initHeadImgCells(ownPlayer(), true);
    return;
  }
  TKPlayer* neighbour = controller->getNeighbor();
  // On a friend's farm, an album player for the session's uid is shown as an album. Otherwise the
  // neighbour is shown without album behaviour: no marks, disabled buttons, and default images in
  // empty slots.
  if (TKPlayer* album = session()->getAlbumPlayer(session()->getUserGameUid())) {
    _initHeadImgCells(album, true);
  } else {
    _initHeadImgCells(neighbour, false);
  }
}

void TKSettingLayer::_initHeadImgCells(TKPlayer* player, bool album) {
  if (player == nullptr) return;
  // The portrait loader is created and retained once, then reused by later calls.
  if (m_portraitNode == nullptr) {
    m_portraitNode = TKHeadImgNode::create();
    CC_SAFE_RETAIN(m_portraitNode);
  }
  std::string url = player->getHeadImgUrl(player->getIconIndex());
  // With no photo for the icon slot, a player with a Facebook id falls back to their Facebook
  // picture.
  if (url.empty() && !player->facebookId.empty()) url = player->getFacebookPictureUrl();
  if (m_portraitNode != nullptr && m_pPortraitImage != nullptr) {
    m_portraitNode->initHeadImgUrl(m_pPortraitImage, url, 1.45f);
    if (m_pPortraitImageBg != nullptr) m_portraitNode->initHeadImg9Bg(m_pPortraitImageBg);
  }
  if (m_headImgLayer == nullptr) return;
  CCDictionary* images = player->getImageList();
  CCDictionary* deleted = player->getDeleteList();
  const bool friendFarm = visiting();
  for (int i = 0; i < kPhotoSlots; ++i) {
    auto* photo = dynamic_cast<CCSprite*>(m_headImgLayer->getChildByTag(i + 10));
    CCNode* mark = m_headImgLayer->getChildByTag(i + 20);
    auto* button = dynamic_cast<CCControlButton*>(m_headImgLayer->getChildByTag(i));
    const std::string key = std::to_string(i);
    // The mark appears only in album mode, on the slot used as the icon.
    show(mark, album && i == player->getIconIndex());
    bool hasPhoto = false;
    // A slot has a photo only when its key is in the image list, not in the delete list, and its
    // value is non-empty and at least 0. For example, images {"0":"5","2":"-1"} with "0" deleted
    // leave slots 0, 1 and 2 all empty.
    if (images != nullptr && images->count() > 0 && images->objectForKey(key) != nullptr &&
        (deleted == nullptr || deleted->objectForKey(key) == nullptr)) {
      const CCString* value = images->valueForKey(key);
      hasPhoto = value->length() > 0 && value->intValue() >= 0;
    }
    if (photo != nullptr) {
      if (hasPhoto) {
        photo->setVisible(true);
        // Each slot uses its own loader from m_headImgNodes, so four downloads can be in flight
        // without overwriting each other's targets.
        auto* loader = dynamic_cast<TKHeadImgNode*>(m_headImgNodes->objectAtIndex(i));
        if (loader != nullptr) loader->initHeadImgUrl(photo, player->getHeadImgUrl(i), 0.9f);
      } else if (album) {
        photo->setVisible(false);
      } else {
        photo->setVisible(true);
        if (CCSpriteFrame* frame =
                TKTextureController::shared()->createSpriteFrameTryFromSheet("defaultUserImg.png")) {
          photo->setDisplayFrame(frame);
        }
      }
    }
    if (button != nullptr) button->setEnabled(album);
    // On a friend's farm a slot's button works only when a visible photo is loaded. Every other
    // slot is forced visible with the default image, overriding album mode's hiding.
    if (friendFarm && button != nullptr) {
      const bool visible = photo != nullptr && photo->isVisible() && hasPhoto;
      button->setEnabled(visible);
      if (!visible && photo != nullptr) {
        photo->setVisible(true);
        if (CCSpriteFrame* frame =
                TKTextureController::shared()->createSpriteFrameTryFromSheet("defaultUserImg.png")) {
          photo->setDisplayFrame(frame);
        }
      }
    }
  }
}

void TKSettingLayer::onHeadImageBtnClick(CCObject* sender, unsigned int) {
  if (visiting()) {
    TKDevice::onUMEvent("Level2", "Level2_3");
  } else {
    TKDevice::onUMEvent("Level1", "Level1_4");
  }
  auto* node = dynamic_cast<CCNode*>(sender);
  if (node == nullptr || m_headImgLayer == nullptr) return;
  // The slot is the button's tag, matching the tags used in _initHeadImgCells.
  const int slot = node->getTag();
  if (slot == m_canNotClickSetImgBtnIdx) return;
  CCNode* photo = m_headImgLayer->getChildByTag(slot + 10);
  // A visible photo opens the edit dialog and an empty slot opens the take-photo dialog; both are
  // told the slot.
  if (photo != nullptr && photo->isVisible()) {
    TKEditPhotoLayer* dialog = TKEditPhotoLayer::shared();
    dialog->setSelectedIdx(slot);
    TKPopupManager::shared()->pushAndShowPopup(dialog, true, nullptr, nullptr);
  } else {
    TKTakePhotoLayer* dialog = TKTakePhotoLayer::shared();
    dialog->setSelectedIdx(slot);
    TKPopupManager::shared()->pushAndShowPopup(dialog, true, nullptr, nullptr);
  }
}

void TKSettingLayer::onFinishEdit(CCObject*, unsigned int) {
  TKDevice::onUMEvent("Level1", "Level1_6");
  TKPlayer* own = ownPlayer();
  if (m_nameEditBox == nullptr || own == nullptr) return;
  const char* typed = m_nameEditBox->getText();
  const std::string name = typed != nullptr ? typed : "";
  // Nothing is sent for an empty name, the default "MyFarm" text, or the current name.
  if (name.empty() || name == text("MyFarm") || name == own->displayName) return;
  TKNetCommand* command = TKNetCommand::create();
  if (command != nullptr) {
    command->setCommand("user/ChangeFarmName");
    command->add("farmname", name);
    command->setSuccessCallback(CCCallFuncO::create(
        this, callfuncO_selector(TKSettingLayer::onFarmNameChanged), nullptr));
    command->setFailCallback(CCCallFuncO::create(
        this, callfuncO_selector(TKSettingLayer::onFarmNameRefused), nullptr));
    // The reference taken here is given back by onFarmNameChanged or onFarmNameRefused, so the
    // dialog lives until the reply arrives.
    retain();  // until the reply
    // Must be saved before the new name is stored below, so onFarmNameRefused can restore it.
    m_nameBeforeRename = own->displayName;
    command->doSend();
  }
  // The name is shown at once, before any reply. If no command could be made, the name still
  // changes locally with no request sent.
  own->displayName = name;
  floating(text("changeOkTip"), ccc3(255, 255, 255), 40);
  showOwnName();
}

void TKSettingLayer::showOwnName() {
  TKPlayer* own = ownPlayer();
  // Only the player's own farm shows the player's own name.
  if (farmNameLb == nullptr || own == nullptr || visiting()) return;
  farmNameLb->setFontSize(25);
  // An empty name or the literal "null" shows the game uid instead.
  const bool unnamed = own->displayName.empty() || own->displayName == "null";
  farmNameLb->setString(unnamed ? std::to_string(own->gameuid).c_str() : own->displayName.c_str());
}

void TKSettingLayer::onFarmNameChanged(CCObject* object) {
  auto* result = dynamic_cast<TKNetResult*>(object);
  CCDictionary* data = result != nullptr ? result->getResultData() : nullptr;
  TKPlayer* own = ownPlayer();
  // The server's displayname replaces the local name; a reply without it keeps the name already
  // shown.
  if (data != nullptr && own != nullptr && data->objectForKey("displayname") != nullptr) {
    own->displayName = data->valueForKey("displayname")->getCString();
    showOwnName();
  }
  release();
}

void TKSettingLayer::onFarmNameRefused(CCObject*) {
  // Puts back the name saved in onFinishEdit before the release that balances its retain.
  if (TKPlayer* own = ownPlayer()) own->displayName = m_nameBeforeRename;
  showOwnName();
  release();
}

void TKSettingLayer::showGender() {
  // The gender controls are shown and enabled only on the player's own farm.
  const bool own = !visiting();
  show(m_genderSettingSp, own);
  if (m_genderSettingBtn != nullptr) m_genderSettingBtn->setEnabled(own);
  if (m_genderSp == nullptr) return;
  const int sex = session()->getUserSex();
  // Sex 3 shows the female frame and 2 the male frame; any other value hides the icon.
  const char* frameName = sex == 3 ? "gender_female.png" : sex == 2 ? "gender_male.png" : nullptr;
  if (frameName == nullptr) {
    m_genderSp->setVisible(false);
    return;
  }
  m_genderSp->setVisible(true);
  if (CCSpriteFrame* frame = TKTextureController::shared()->createSpriteFrameTryFromSheet(frameName)) {
    m_genderSp->setDisplayFrame(frame);
  }
}

void TKSettingLayer::onGenderSettingBtnClick(CCObject*, unsigned int) {
  TKDevice::onUMEvent("Level1", "Level1_5");
  TKPopupManager::shared()->showPopup(TKChooseGenderConfirmDlg::shared(), true, nullptr, nullptr,
                                      true);
}

void TKSettingLayer::dealWithVisitFriendLayer() {
  if (visitFriendLayer == nullptr) return;
  // Tag 1 is the follow mark and tag 4 its label. Both start hidden and stay so with no neighbour,
  // for the NPC uid, or for friend type 4.
  CCNode* mark = visitFriendLayer->getChildByTag(1);
  auto* label = dynamic_cast<CCLabelTTF*>(visitFriendLayer->getChildByTag(4));
  show(mark, false);
  show(label, false);
  TKPlayer* neighbour = TKGameController::shared()->getNeighbor();
  if (neighbour == nullptr) return;
  if (neighbour->gameuid == kNpcGameuid) return;
  const int type = session()->getFriendType(neighbour->gameuid);
  if (type == 4) return;
  show(label, true);
  // Types 1 and 3 show the mark with the cancel-follow text; any other type shows the follow text.
  if (type == 3 || type == 1) {
    show(mark, true);
    if (label != nullptr) label->setString(text("cancelfollow"));
  } else {
    show(mark, false);
    if (label != nullptr) label->setString(text("concerntrate"));
  }
}

void TKSettingLayer::onVisitFriendClick(CCObject*, unsigned int) {
  TKPlayer* neighbour = TKGameController::shared()->getNeighbor();
  if (neighbour == nullptr) return;
  const int type = session()->getFriendType(neighbour->gameuid);
  // At 50 or more friends the full-list message is shown, unless the neighbour is a newspaper
  // friend or of type 3. A type-1 neighbour then sees this message rather than the unfollow
  // prompt.
  if (session()->getFriend5Count() >= kFullFriendList &&
      !session()->isNewspaperFriend(neighbour->gameuid) && type != 3) {
    floating(text("newFullFriendListMsg"), ccc3(0, 0, 0), 32);
    return;
  }
  // Only types 1 and 3 can be unfollowed; the confirm's OK runs deleteFriendCmd.
  if (type != 1 && type != 3) return;
  TKConfirmLayer* confirm = TKConfirmLayer::shared();
  confirm->setInfo(text("attentionText"));
  confirm->setOkTextStr(text("ok"));
  confirm->setCancelTextStr(text("cancel"));
  confirm->setType("normal");
  confirm->setOkFunction(CCCallFunc::create(this, callfunc_selector(TKSettingLayer::deleteFriendCmd)));
  confirm->setCancelFunction(nullptr);
  confirm->setCloseFunction(nullptr);
  TKPopupManager::shared()->showPopup(confirm, true, nullptr, nullptr, true);
}

void TKSettingLayer::deleteFriendCmd() {
  TKPlayer* neighbour = TKGameController::shared()->getNeighbor();
  if (neighbour == nullptr) return;
  // The type is read again, so a change since the confirm was shown is used. Type 3 is sent as
  // "life", any other type as "game".
  const int type = session()->getFriendType(neighbour->gameuid);
  TKNetCommand* command = TKNetCommand::create();
  if (command != nullptr) {
    command->setCommand("relation/RemoveGameFriendNew");
    command->add("type", type == 3 ? "life" : "game");
    command->add("fgameuid", neighbour->gameuid);
    command->setSuccessCallback(CCCallFuncO::create(
        this, callfuncO_selector(TKSettingLayer::onUnfollowAnswered), nullptr));
    command->setFailCallback(CCCallFuncO::create(
        this, callfuncO_selector(TKSettingLayer::onUnfollowRefused), nullptr));
    // The reference taken here is given back by either reply callback.
    retain();  // until the reply
    // The neighbour is kept, replacing any earlier one, so onUnfollowRefused can put them back.
    CC_SAFE_RETAIN(neighbour);
    CC_SAFE_RELEASE(m_unfollowed);
    m_unfollowed = neighbour;
    m_unfollowedLife = type == 3;
  }
  // The relation is removed locally before the request goes out, and the three views refresh at
  // once.
  session()->removeCareList(neighbour, type == 3 ? 3 : 1);
  if (command != nullptr) command->doSend();
  dealWithVisitFriendLayer();
  if (TKFriendLayer2* bar = TKFriendLayer2::shared()) bar->refresh();
  Gui::shared()->updateVisitFriendLayer();
}

void TKSettingLayer::onUnfollowAnswered(CCObject*) {
  // On success the kept neighbour is no longer needed.
  CC_SAFE_RELEASE_NULL(m_unfollowed);
  release();
}

void TKSettingLayer::onUnfollowRefused(CCObject*) {
  if (m_unfollowed != nullptr) {
    // On failure the neighbour is re-added according to m_unfollowedLife, and the same three views
    // are refreshed.
    session()->addCareList(m_unfollowed, m_unfollowedLife ? 1 : 0);
    CC_SAFE_RELEASE_NULL(m_unfollowed);
    dealWithVisitFriendLayer();
    if (TKFriendLayer2* bar = TKFriendLayer2::shared()) bar->refresh();
    Gui::shared()->updateVisitFriendLayer();
  }
  release();
}

void TKSettingLayer::onsendGift(CCObject*, unsigned int) {
  TKDevice::onUMEvent("Level2", "Level2_4");
  if (TKConGiftLayer* gifts = TKConGiftLayer::shared()) {
    // The gift dialog is shown only when TKConGiftLayer::shared() returns one.
    TKPopupManager::shared()->showPopup(gifts, false, nullptr, nullptr, true);
  }
}

}  // namespace TillKeep
