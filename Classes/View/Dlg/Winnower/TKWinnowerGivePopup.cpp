/*
 * The windmill give dialog, a lazily created singleton that owns the list data and a table of
 * TKWinnowerGiveItem rows. onActive asks the controller for names and loads the friend list if
 * needed. Every loading path ends in onFriendListLoadedNotified, which rebuilds the data from the
 * controller and creates a new table. While the dialog is open, the game tick queue calls
 * onGameTick, which ticks each row and the event countdown, and a change notification reloads the
 * table and info lines. The refresh button chains a social connect, a friend reload and the same
 * rebuild. close, purgePopup and the destructor remove the tick entry and observers so no callback
 * reaches a closed or freed dialog.
 */
#include "View/Dlg/Winnower/TKWinnowerGivePopup.h"

#include <climits>
#include <string>

#include "Controller/TKGameController.h"
#include "Controller/TKWinnowerController.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Support/TKUtilies.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/NotifyUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Dlg/Winnower/TKWFriendSelectUI.h"
#include "View/Dlg/Winnower/TKWinnowerGiveItem.h"
#include "View/Dlg/Winnower/TKWinnowerLevelUpPopup.h"

using namespace engine2d;
using namespace engine2d::extension;
using engine2d::extension::CCSafeNotificationCenter;

namespace TillKeep {

namespace {

// Key of this dialog's entry in the game tick queue; adding and removing must use the same key.
const char* const kTick = "WinnowerGivePopup";
// The friends-loaded and connect-result notifications are observed on the safe centre.
const char* const kFriendsLoaded = "MFriendListLoaded";
const char* const kConnectResult = "MFBFBConnectResult";
// The change and names-loaded notifications are observed on NotifyUtil, shown below.
const char* const kChanged = "WinnowerChanged";
const char* const kNamesLoaded = "WinnowerNamesLoaded";
// A 287-high list with 83-high rows shows about three and a half rows at a time (287 / 83 ≈ 3.46).
constexpr int kListWidth = 500;
constexpr int kListHeight = 287;
constexpr int kCellHeight = 83;
// The level-up button is enabled only below this level.
constexpr int kTopLevel = 5;

const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

void fit(CCLabelTTF* label, const std::string& value) {
  if (label != nullptr) UIUtil::fitLabelText(label, value, false);
}

void fitHeight(CCLabelTTF* label, const std::string& value) {
  if (label != nullptr) UIUtil::fitlabelForHeight(label, value);
}

TKWinnowerController* wind() { return TKWinnowerController::shared(); }

CCSafeNotificationCenter* centre() { return CCSafeNotificationCenter::sharedNotificationCenter(); }

// The controller posts its own notifications here (not on the safe centre).
NotifyUtil* posts() { return NotifyUtil::shared(); }

}  // namespace

// Set by shared() and cleared by purgePopup or by the destructor of this instance.
TKWinnowerGivePopup* TKWinnowerGivePopup::s_shared = nullptr;

TKWinnowerGivePopup* TKWinnowerGivePopup::shared() {
  if (s_shared == nullptr) {
    s_shared = new TKWinnowerGivePopup();
    s_shared->init();
  }
  return s_shared;
}

TKWinnowerGivePopup::TKWinnowerGivePopup() {
  setCCBFileName("winnowerGiveUI.ccbi");
  setPopupTag(2470);
  setClassName("TKWinnowerGivePopup");
  m_tableViewData = CCArray::create();
  // Retained so the autoreleased array outlives the frame; the destructor releases it.
  m_tableViewData->retain();
}

TKWinnowerGivePopup::~TKWinnowerGivePopup() {
  // Clears the singleton only when it points here. Removing the tick entry and both centres'
  // observers stops any later callback into freed memory.
  if (s_shared == this) s_shared = nullptr;
  TKGameController::shared()->removeGameTickQueue(kTick);
  centre()->removeAllObservers(this);
  posts()->removeAllObservers(this);
  CC_SAFE_RELEASE(m_tableViewData);
  CC_SAFE_RELEASE(m_tableView);
  for (CCNode* node : std::initializer_list<CCNode*>{
           m_itemLayer, m_helpLayer, m_fbBtnLayer, m_titleTTF, m_friendNumTTF, m_infoTTF,
           m_infoTTF1, m_levelTTF, m_closeTTF, m_inviteTTF, m_levelBtnTTF, m_sendBtnTTF,
           m_helpTTF0, m_helpTTF1, m_updateBtn, m_inviteBtn, m_sendBtn, m_refreshbtn, m_loadSp,
           m_btnIcon}) {
    CC_SAFE_RELEASE(node);
  }
}

void TKWinnowerGivePopup::purgePopup() {
  // Acts only on the singleton. release() drops the reference taken by new in shared().
  if (s_shared != this) return;
  TKGameController::shared()->removeGameTickQueue(kTick);
  centre()->removeAllObservers(this);
  posts()->removeAllObservers(this);
  s_shared = nullptr;
  release();
}

bool TKWinnowerGivePopup::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                    CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string n = memberName;
  // Names are matched by member type in three tables, then two single nodes. The first match binds
  // with a retain and returns true; an unknown name returns false.
  struct Layer {
    const char* name;
    CCLayer** member;
  };
  for (const Layer& m : {Layer{"m_itemLayer", &m_itemLayer}, Layer{"m_helpLayer", &m_helpLayer},
                         Layer{"m_fbBtnLayer", &m_fbBtnLayer}}) {
    if (n == m.name) {
      bindRetainedMember(*m.member, node);
      return true;
    }
  }
  struct Label {
    const char* name;
    CCLabelTTF** member;
  };
  for (const Label& m :
       {Label{"m_titleTTF", &m_titleTTF}, Label{"m_friendNumTTF", &m_friendNumTTF},
        Label{"m_infoTTF", &m_infoTTF}, Label{"m_infoTTF1", &m_infoTTF1},
        Label{"m_levelTTF", &m_levelTTF}, Label{"m_closeTTF", &m_closeTTF},
        Label{"m_inviteTTF", &m_inviteTTF}, Label{"m_levelBtnTTF", &m_levelBtnTTF},
        Label{"m_sendBtnTTF", &m_sendBtnTTF}, Label{"m_helpTTF0", &m_helpTTF0},
        Label{"m_helpTTF1", &m_helpTTF1}}) {
    if (n == m.name) {
      bindRetainedMember(*m.member, node);
      return true;
    }
  }
  struct Button {
    const char* name;
    CCControlButton** member;
  };
  for (const Button& m :
       {Button{"m_updateBtn", &m_updateBtn}, Button{"m_inviteBtn", &m_inviteBtn},
        Button{"m_sendBtn", &m_sendBtn}, Button{"m_refreshbtn", &m_refreshbtn}}) {
    if (n == m.name) {
      bindRetainedMember(*m.member, node);
      return true;
    }
  }
  if (n == "m_loadSp") {
    bindRetainedMember(m_loadSp, node);
  } else if (n == "m_btnIcon") {
    bindRetainedMember(m_btnIcon, node);
  } else {
    return false;
  }
  return true;
}

SEL_CCControlHandler TKWinnowerGivePopup::onResolveCCBCCControlSelector(CCObject* target,
                                                                        const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onCloseBtn") return cccontrol_selector(TKWinnowerGivePopup::onCloseBtn);
  if (n == "onUpdateBtn") return cccontrol_selector(TKWinnowerGivePopup::onUpdateBtn);
  if (n == "onInviteBtn") return cccontrol_selector(TKWinnowerGivePopup::onInviteBtn);
  if (n == "onHelpBtn") return cccontrol_selector(TKWinnowerGivePopup::onHelpBtn);
  if (n == "onSendBtn") return cccontrol_selector(TKWinnowerGivePopup::onSendBtn);
  if (n == "onRefreshClick") return cccontrol_selector(TKWinnowerGivePopup::onRefreshClick);
  return nullptr;
}

void TKWinnowerGivePopup::initialize() {
  fit(m_titleTTF, text("mywind"));
  fit(m_closeTTF, text("comingsoon"));
  fit(m_inviteTTF, text("invitebtn"));
  fit(m_levelBtnTTF, text("levelUp"));
  fitHeight(m_helpTTF0, text("RepairWind"));
  fitHeight(m_helpTTF1, text("FreeInfo"));
  if (m_sendBtnTTF != nullptr) {
    // The font size is set before the fit, so the fit starts from 20.
    m_sendBtnTTF->setFontSize(20);
    fit(m_sendBtnTTF, text("gift"));
  }
  if (m_btnIcon != nullptr) {
    const std::string icon = wind()->getSendItem() + ".png";
    if (CCSpriteFrame* frame =
            TKTextureController::shared()->createSpriteFrameTryFromSheet(icon.c_str())) {
      m_btnIcon->setDisplayFrame(frame);
    }
  }
}

void TKWinnowerGivePopup::onActive() {
  // The send button stays disabled until refreshSendBtn finds at least one marked friend.
  if (m_sendBtn != nullptr) m_sendBtn->setEnabled(false);
  if (m_loadSp != nullptr) m_loadSp->setVisible(false);
  TKGameController* game = TKGameController::shared();
  // The rows are named from the social network: without its names the list
  // would hold no friend and its waiting helps neither name nor level, so
  // they are asked for now and the list is built again when they come.
  posts()->removeObserver(this, kNamesLoaded);
  m_waitingNames = wind()->askFBNames();
  if (m_waitingNames) {
    posts()->addObserver(this, callfuncO_selector(TKWinnowerGivePopup::onNamesLoaded),
                         kNamesLoaded, nullptr);
  }
  // If the friends are not loaded, the dialog shows "loading" and waits for the notification.
  // m_observingFriends tells onNamesLoaded to leave the rebuild to that arrival. If the friends
  // are already loaded, the list is built at once.
  if (!game->getIsFriendListLoaded()) {
    if (m_infoTTF1 != nullptr) {
      m_infoTTF1->setVisible(true);
      m_infoTTF1->setString(text("loading"));
    }
    centre()->addObserver(this, callfuncO_selector(TKWinnowerGivePopup::onFriendListLoadedNotified),
                          kFriendsLoaded, nullptr);
    m_observingFriends = true;
    game->doLoadFriendData(false);
  } else {
    onFriendListLoadedNotified(nullptr);
  }
  initUpdateInfo();
  // The tick entry is removed again in close, purgePopup and the destructor.
  game->addGameTickQueue(kTick, this);
  initInfoTTF();
  if (m_refreshbtn != nullptr) {
    // Refresh is allowed only while the stored winnowerRefresh is 0. onRefreshClick sets it to 1,
    // so refresh stays disabled on later opens while it holds 1.
    m_refreshbtn->setEnabled(TKStaticData::shared()->getInt("winnowerRefresh", 0) == 0);
  }
  posts()->removeObserver(this, kChanged);
  posts()->addObserver(this, callfuncO_selector(TKWinnowerGivePopup::onWinnowerChanged), kChanged,
                       nullptr);
}

void TKWinnowerGivePopup::onNamesLoaded(CCObject*) {
  posts()->removeObserver(this, kNamesLoaded);
  // A names notification that arrives after close or after a refresh has cleared m_waitingNames is
  // ignored.
  if (!m_waitingNames) return;
  m_waitingNames = false;
  // While the friend list is still on its way, its arrival builds the list.
  if (m_observingFriends) return;
  onFriendListLoadedNotified(nullptr);
}

void TKWinnowerGivePopup::releaseTable() {
  // Does nothing when there is no table. Otherwise it detaches the table and drops this object's
  // retain.
  if (m_tableView != nullptr) {
    m_tableView->removeFromParentAndCleanup(true);
    CC_SAFE_RELEASE_NULL(m_tableView);
  }
}

// Called both by the notification and directly with nullptr. Each call stops the spinner, stops
// observing friends, rebuilds the data from the controller and replaces the table.
void TKWinnowerGivePopup::onFriendListLoadedNotified(CCObject*) {
  if (m_loadSp != nullptr) {
    m_loadSp->setVisible(false);
    m_loadSp->stopAllActions();
  }
  centre()->removeObserver(this, kFriendsLoaded);
  m_observingFriends = false;
  m_tableViewData->removeAllObjects();
  wind()->parseTableViewData(m_tableViewData);
  // Old content in the item layer is cleared so the new table is its only child.
  if (m_itemLayer != nullptr && m_itemLayer->getChildrenCount() > 0) {
    releaseTable();
    m_itemLayer->removeAllChildrenWithCleanup(true);
  }
  const int n = static_cast<int>(m_tableViewData->count());
  if (m_itemLayer != nullptr) {
    m_itemLayer->setVisible(true);
    releaseTable();
    m_tableView = TKTableViewExt<TKWinnowerGiveItem>::create();
    m_tableView->retain();
    m_tableView->setPosition(CCPoint(0, 0));
    m_itemLayer->addChild(m_tableView);
    // The table gets the row count and the list and row sizes from the constants above.
    m_tableView->setProperty(n, kCCScrollViewDirectionVertical, kListWidth, kListHeight,
                             kListWidth, kCellHeight);
  }
  if (m_infoTTF1 != nullptr) {
    // With no rows, the info line shows winnowerInfo4 in place of the empty list.
    m_infoTTF1->setVisible(n == 0);
    if (n == 0) m_infoTTF1->setString(text("winnowerInfo4"));
  }
  refreshSendBtn();
}

void TKWinnowerGivePopup::initUpdateInfo() {
  TKWinnowerController* w = wind();
  fit(m_levelTTF, std::string(text("Level")) + std::to_string(w->getLevel()));
  if (m_updateBtn != nullptr) m_updateBtn->setEnabled(w->getLevel() < kTopLevel);
  // The friend count shown is the size of the controller's friend dictionary.
  fit(m_friendNumTTF,
      std::string(text("invitedinfo")) + std::to_string(w->getFriendListDic()->count()));
}

void TKWinnowerGivePopup::initInfoTTF() {
  TKWinnowerController* w = wind();
  // Example: limit 5 with 2 collected shows the diano text followed by "3/5". The 64-bit cast
  // keeps the subtraction from overflowing.
  if (w->getReceivedToday() < w->getDailyLimit()) {
    fitHeight(m_infoTTF, std::string(text("diano")) +
                             std::to_string(static_cast<long long>(w->getDailyLimit()) -
                                            w->getReceivedToday()) + "/" +
                             std::to_string(w->getDailyLimit()));
  } else {
    const std::string level = std::to_string(w->getLevel());
    const std::string limit = std::to_string(w->getLevelUpDailyLimit(w->getLevel()));
    fitHeight(m_infoTTF, TKLocalization::sharedLocalization()->getTextEx("UpInfo", level.c_str(),
                                                                         limit.c_str()));
  }
}

void TKWinnowerGivePopup::refreshSendBtn() {
  // The send-all button is enabled only when at least one friend is marked.
  if (m_sendBtn != nullptr) m_sendBtn->setEnabled(wind()->getSendAllDataCnt() > 0);
}

void TKWinnowerGivePopup::onGameTick() {
  // Each index in the data is asked for its cell; an index that gives no row is skipped.
  if (m_tableView != nullptr && m_tableView->getTableView() != nullptr) {
    const int n = static_cast<int>(m_tableViewData->count());
    for (int i = 0; i < n; ++i) {
      auto* row = dynamic_cast<TKWinnowerGiveItem*>(
          m_tableView->getTableView()->cellAtIndex(static_cast<unsigned int>(i)));
      if (row != nullptr) row->onGameTick();
    }
  }
  // Countdown to the controller's end time. Past the end, the label is hidden. Otherwise the
  // seconds are clamped to INT_MAX before formatting.
  const long long left = static_cast<long long>(wind()->getEndTime()) - CommUtil::getCurrentTime();
  if (left < 1) {
    if (m_closeTTF != nullptr && m_closeTTF->isVisible()) m_closeTTF->setVisible(false);
  } else {
    fit(m_closeTTF, TKLocalization::sharedLocalization()->getTextEx(
                        "TimeLimit",
                        CommUtil::getClockTimeString2(left > INT_MAX ? INT_MAX : static_cast<int>(left))
                            .c_str()));
  }
}

void TKWinnowerGivePopup::onWinnowerChanged(CCObject*) {
  // A change can touch any row's state, so the whole table is reloaded before the lines and the
  // button are refreshed.
  if (m_tableView != nullptr && m_tableView->getTableView() != nullptr) {
    m_tableView->getTableView()->reloadData();
  }
  initInfoTTF();
  initUpdateInfo();
  refreshSendBtn();
}

void TKWinnowerGivePopup::onCloseBtn(CCObject*, unsigned int) { close(); }

void TKWinnowerGivePopup::onUpdateBtn(CCObject*, unsigned int) {
  if (TKWinnowerLevelUpPopup* dialog = TKWinnowerLevelUpPopup::shared()) {
    TKPopupManager::shared()->showPopup(dialog, true, nullptr, nullptr, true);
  }
}

void TKWinnowerGivePopup::onInviteBtn(CCObject*, unsigned int) {
  if (TKWFriendSelectUI* dialog = TKWFriendSelectUI::shared()) {
    // The friend selection opens with type 1 and is pushed on top of this dialog.
    dialog->setType(1);
    TKPopupManager::shared()->pushAndShowPopup(dialog, true, nullptr, nullptr);
  }
}

void TKWinnowerGivePopup::onHelpBtn(CCObject*, unsigned int) {
  if (m_helpLayer == nullptr) return;
  // The help layer and the list take turns: the item and social-button layers are shown only while
  // help is hidden.
  m_helpLayer->setVisible(!m_helpLayer->isVisible());
  const bool list = !m_helpLayer->isVisible();
  if (m_itemLayer != nullptr) m_itemLayer->setVisible(list);
  if (m_fbBtnLayer != nullptr) m_fbBtnLayer->setVisible(list);
}

void TKWinnowerGivePopup::onSendBtn(CCObject*, unsigned int) {
  // After the send-all, the table is reloaded so each row picks up its new send time.
  wind()->doSendAllAct();
  if (m_tableView != nullptr && m_tableView->getTableView() != nullptr) {
    m_tableView->getTableView()->reloadData();
  }
  refreshSendBtn();
}

void TKWinnowerGivePopup::onRefreshClick(CCObject*, unsigned int) {
  // The refresh rebuilds the list itself once the friends are loaded again.
  m_waitingNames = false;
  posts()->removeObserver(this, kNamesLoaded);
  centre()->addObserver(this, callfuncO_selector(TKWinnowerGivePopup::onFBConnectResultNotified),
                        kConnectResult, nullptr);
  m_observingConnect = true;
  // This starts the chain: connect result, then onFBConnectResultNotified, then the friend reload,
  // then onFriendListLoadedNotified. That last step shows the list and stops the spinner.
  TKUtilies::getFBMeAndFriendList();
  if (m_refreshbtn != nullptr) m_refreshbtn->setEnabled(false);
  TKStaticData::shared()->setInt("winnowerRefresh", 1);
  if (m_loadSp != nullptr) {
    m_loadSp->setVisible(true);
    // The spinner turns 180 degrees per second until onFriendListLoadedNotified or close stops all
    // of its actions.
    m_loadSp->runAction(CCRepeatForever::create(CCRotateBy::create(1.0f, 180.0f)));
  }
  if (m_itemLayer != nullptr) m_itemLayer->setVisible(false);
}

void TKWinnowerGivePopup::onFBConnectResultNotified(CCObject* result) {
  centre()->removeObserver(this, kConnectResult);
  m_observingConnect = false;
  TKGameController* game = TKGameController::shared();
  // The connect result is passed on before the friend list is reloaded, and the reload's arrival
  // is observed through the friends-loaded notification.
  game->sendBindAndFriendCommand(result, nullptr);
  game->doLoadFriendData(true);
  centre()->addObserver(this, callfuncO_selector(TKWinnowerGivePopup::onFriendListLoadedNotified),
                        kFriendsLoaded, nullptr);
  m_observingFriends = true;
}

void TKWinnowerGivePopup::close() {
  if (m_loadSp != nullptr) {
    m_loadSp->setVisible(false);
    m_loadSp->stopAllActions();
  }
  // The layers are reset to the list view, so the next open does not start on the help page.
  if (m_helpLayer != nullptr) m_helpLayer->setVisible(false);
  if (m_itemLayer != nullptr) m_itemLayer->setVisible(true);
  if (m_fbBtnLayer != nullptr) m_fbBtnLayer->setVisible(true);
  posts()->removeObserver(this, kChanged);
  posts()->removeObserver(this, kNamesLoaded);
  m_waitingNames = false;
  TKGameController::shared()->removeGameTickQueue(kTick);
  // The base class close runs last, after the names wait, the change observer and the tick entry
  // have been cleared.
  GameUIFactory::close();
}

void TKWinnowerGivePopup::onReloadCCB() {
  initialize();
  // After a layout reload, the old table and the item layer's children are dropped; a table exists
  // again only after onFriendListLoadedNotified runs.
  releaseTable();
  if (m_itemLayer != nullptr && m_itemLayer->getChildrenCount() > 0) {
    m_itemLayer->removeAllChildrenWithCleanup(true);
  }
}

}  // namespace TillKeep
