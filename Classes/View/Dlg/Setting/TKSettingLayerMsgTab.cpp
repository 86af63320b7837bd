// The profile dialog's message-board tab: the board of the farm on screen
// in a list of message cells, the new-message badge, writing and reloading.

#include <string>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKGameSession.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/UIUtil.h"
#include "View/Dlg/LeaveMsg/TKMsgCell.h"
#include "View/Dlg/LeaveMsg/TKMsgManager.h"
#include "View/Dlg/LeaveMsg/TKSendMsgDlg.h"
#include "View/Dlg/Setting/TKSettingLayer.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Dlg/TableViewExt/TKTableViewExt.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

// Row and viewport sizes handed to setProperty in initTableView: a 370-high view holds three full
// 120-high rows, and the rest scroll.
constexpr int kRowWidth = 600;
constexpr int kRowHeight = 120;
constexpr int kViewWidth = 600;
constexpr int kViewHeight = 370;
// Both showMsgTab and onRefreshBtnClick listen for this notification, each with its own handler,
// and onGetMsgSuc stops listening for both once a board has been listed.
const char kLoaded[] = "MLeaveMsgLoaded";

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

// With no controller yet, the own farm is assumed, so the badge and the refresh button act as on
// the player's own board.
bool onOwnFarm() {
  TKGameController* controller = TKGameController::shared();
  return controller == nullptr || !controller->isVisitFriendHome();
}

// The session's user game uid, which both the board fetch and the send dialog target; it is 0 when
// there is no session.
int shownFarmGameUid() {
  TKGameSession* game = session();
  return game != nullptr ? game->getUserGameUid() : 0;
}

CCSafeNotificationCenter* centre() { return CCSafeNotificationCenter::sharedNotificationCenter(); }

}  // namespace

// The macro compares the name with each member's own spelling; the first match binds and retains
// the node and returns true, so later names are not tried.
bool TKSettingLayer::bindMsgTabMember(const char* memberName, CCNode* node) {
  if (memberName == nullptr) return false;
  const std::string name = memberName;
#define TK_BIND(member)               \
  if (name == #member) {              \
    bindRetainedMember(member, node); \
    return true;                      \
  }
  TK_BIND(m_leaveMsgLayer)
  TK_BIND(m_msgItemLayer)
  TK_BIND(m_noOneLeaveMsgLb)
  TK_BIND(m_refreshBtn)
  TK_BIND(m_msgTip)
  TK_BIND(m_msgLb)
#undef TK_BIND
  return false;
}

// The observer goes first so that a board reply arriving later does not reach released nodes;
// m_msgTable is only cleared, because it is never retained here and m_msgItemLayer owns it as a
// child.
void TKSettingLayer::disposeMsgTab() {
  centre()->removeObserver(this, kLoaded);
  CC_SAFE_RELEASE_NULL(m_leaveMsgLayer);
  CC_SAFE_RELEASE_NULL(m_msgItemLayer);
  CC_SAFE_RELEASE_NULL(m_noOneLeaveMsgLb);
  CC_SAFE_RELEASE_NULL(m_refreshBtn);
  CC_SAFE_RELEASE_NULL(m_msgTip);
  CC_SAFE_RELEASE_NULL(m_msgLb);
  CC_SAFE_RELEASE_NULL(m_msgArray);
  m_msgTable = nullptr;
}

CCObject* TKSettingLayer::getCurrentMsg(int index) {
  if (m_msgArray == nullptr || index < 0 || index >= static_cast<int>(m_msgArray->count())) {
    return nullptr;
  }
  return m_msgArray->objectAtIndex(static_cast<unsigned int>(index));
}

void TKSettingLayer::initTableView(int count) {
  if (m_msgItemLayer == nullptr) return;
  // A new table is made when there is none or when the existing one hangs under another parent, so
  // every table used is a child of the current item layer.
  if (m_msgTable == nullptr || m_msgTable->getParent() != m_msgItemLayer) {
    m_msgTable = TKTableViewExt<TKMsgCell>::create();
    m_msgItemLayer->addChild(m_msgTable);
  }
  // The layer is shown again because onRefreshBtnClick hides it while a reload is pending.
  m_msgItemLayer->setVisible(true);
  m_msgTable->setProperty(count, kCCScrollViewDirectionVertical, kViewWidth, kViewHeight,
                          kRowWidth, kRowHeight);
}

void TKSettingLayer::renderItemList() {
  if (m_msgArray != nullptr) initTableView(static_cast<int>(m_msgArray->count()));
}

// The old array is released before the session's current one is taken and retained; without a
// session the array stays null and renderItemList leaves the table as it was.
void TKSettingLayer::refreshMsg() {
  CC_SAFE_RELEASE_NULL(m_msgArray);
  TKGameSession* game = session();
  m_msgArray = game != nullptr ? game->getMsgArray() : nullptr;
  CC_SAFE_RETAIN(m_msgArray);
  renderItemList();
}

void TKSettingLayer::showMsgBadge() {
  const int count = TKMsgManager::shared()->getNewMsgCnt();
  // Example: 5 new messages on the own farm show the badge reading "5"; a count of 0, or any count
  // while visiting, hides it.
  const bool show = count >= 1 && onOwnFarm();
  if (m_msgTip) m_msgTip->setVisible(show);
  if (m_msgLb) {
    m_msgLb->setVisible(show);
    if (show) m_msgLb->setString(std::to_string(count).c_str());
  }
}

void TKSettingLayer::showMsgTab() {
  if (m_leaveMsgLayer) m_leaveMsgLayer->setVisible(true);
  if (m_msgTip) m_msgTip->setVisible(false);
  if (m_msgLb) m_msgLb->setVisible(false);
  const bool own = onOwnFarm();
  // Opening the own board counts as reading it, so the poll stops and the new-message count goes
  // back to 0.
  if (own) {
    TKMsgManager::shared()->stop();
    TKMsgManager::shared()->setNewMsgCnt(0);
  }
  if (m_refreshBtn) m_refreshBtn->setVisible(own);
  // The observer is registered before the fetch so that a reply posted during getMsg is still
  // caught.
  centre()->addObserver(this, callfuncO_selector(TKSettingLayer::onGetMsgSuc), kLoaded, nullptr);
  TKMsgManager::shared()->getMsg(shownFarmGameUid());
}

// Dropping the observer keeps a late reply from listing a board that is no longer on screen.
void TKSettingLayer::hideMsgTab() {
  if (m_leaveMsgLayer) m_leaveMsgLayer->setVisible(false);
  centre()->removeObserver(this, kLoaded);
}

void TKSettingLayer::onGetMsgSuc(CCObject*) {
  refreshMsg();
  if (m_noOneLeaveMsgLb != nullptr) {
    if (m_msgArray != nullptr && m_msgArray->count() > 0) {
      m_noOneLeaveMsgLb->setVisible(false);
    } else {
      m_noOneLeaveMsgLb->setVisible(true);
      UIUtil::fitlabelForHeight(m_noOneLeaveMsgLb,
                                TKLocalization::sharedLocalization()->getRawText("noOneLeaveMsgTip"));
    }
  }
  centre()->removeObserver(this, kLoaded);
}

// A refresh also records the current time as the new-message start time.
void TKSettingLayer::onRefreshMsgSuc(CCObject* object) {
  onGetMsgSuc(object);
  TKStaticData::shared()->setNewMsgStartTime(CommUtil::getCurrentTime());
}

void TKSettingLayer::onRefreshBtnClick(CCObject*, unsigned int) {
  // The list stays hidden and the tip reads "loading..." until onRefreshMsgSuc lists the answer.
  if (m_msgItemLayer) m_msgItemLayer->setVisible(false);
  if (m_noOneLeaveMsgLb) {
    m_noOneLeaveMsgLb->setVisible(true);
    UIUtil::fitlabelForHeight(m_noOneLeaveMsgLb, "loading...");
  }
  centre()->addObserver(this, callfuncO_selector(TKSettingLayer::onRefreshMsgSuc), kLoaded,
                        nullptr);
  TKMsgManager::shared()->getMsg(shownFarmGameUid());
}

void TKSettingLayer::onLeaveMsgBtnClick(CCObject*, unsigned int) {
  // The analytics event depends on whose farm is shown; in both cases the send dialog writes to
  // the farm on screen.
  if (onOwnFarm()) {
    TKDevice::onUMEvent("Level1", "Level1_9");
  } else {
    TKDevice::onUMEvent("Level2", "Level2_2");
  }
  TKSendMsgDlg* dialog = TKSendMsgDlg::shared();
  dialog->setGameUid(shownFarmGameUid());
  TKPopupManager::shared()->showPopup(dialog, false, nullptr, nullptr, true);
}

}  // namespace TillKeep
