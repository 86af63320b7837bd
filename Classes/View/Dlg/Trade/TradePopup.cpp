/*
 * Market dialog singleton. It lists the stall entries of the farm on screen in a horizontal
 * TKTableViewExt of TradePopupItem cells and shows two friend portraits. getCurItemList filters
 * the session's trade list into m_items, and the cells read entries back by index through
 * getCurTradeByIdx. renderItemList builds the table once; after that it either rebuilds the table
 * for a new row count or refreshes its data. The portraits wait for the controller's friend list,
 * through an MFriendListLoaded observer when the list is not loaded yet. updateTradeList and
 * redrawIfShown are the redraw entry points that the cells and their undo handlers call.
 */
#include "View/Dlg/Trade/TradePopup.h"

#include <cstdlib>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/webimage/TKHeadImgNode.h"
#include "Model/DAO/TKUserTrade.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/NotifyUtil.h"
#include "View/Dlg/Confirm/TKConfirmCashLayer.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Dlg/TableViewExt/TKTableView.h"
#include "View/Dlg/TableViewExt/TKTableViewExt.h"
#include "View/Dlg/Trade/TradePopupItem.h"

namespace TillKeep {

using namespace engine2d;
using namespace engine2d::extension;

namespace {

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

const char* rawText(const char* key) {
  return TKLocalization::sharedLocalization()->getRawText(key);
}

// True when the farm on screen is a visited friend's; this decides the title and which entries are
// listed.
bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }

// True only for a CCString whose text equals marker exactly; any other object gives false.
bool isMarker(CCObject* entry, const char* marker) {
  auto* text = dynamic_cast<CCString*>(entry);
  return text != nullptr && std::string(text->getCString()) == marker;
}

}  // namespace

TradePopup* TradePopup::m_pObjManager = nullptr;

// Returns an autoreleased instance; shared() adds the retain that keeps the singleton alive.
TradePopup* TradePopup::create() {
  auto* dialog = new TradePopup();
  dialog->init();
  dialog->autorelease();
  return dialog;
}

TradePopup* TradePopup::shared() {
  if (m_pObjManager == nullptr) {
    m_pObjManager = create();
    m_pObjManager->retain();
  }
  return m_pObjManager;
}

TradePopup::TradePopup() {
  setCCBFileName("tradeUI.ccbi");
  setClassName("TradePopup");
  setPopupTag(kPopupTag);
  setOpenEffect(false);
  setAllowCleanOnClose(false);
  // m_items is retained for the dialog's whole life and is only emptied, never replaced.
  m_items = CCArray::create();
  m_items->retain();
}

TradePopup::~TradePopup() {
  // Removes the observer that waitForFriendList may have added, so no notification reaches a
  // destroyed dialog.
  CCSafeNotificationCenter::sharedNotificationCenter()->removeObserver(this, "MFriendListLoaded");
  CC_SAFE_RELEASE(m_items);
  CC_SAFE_RELEASE(m_tableView);
  CC_SAFE_RELEASE(m_head1);
  CC_SAFE_RELEASE(m_head2);
  CC_SAFE_RELEASE(m_title);
  CC_SAFE_RELEASE(m_friend1Level);
  CC_SAFE_RELEASE(m_friend2Level);
  CC_SAFE_RELEASE(m_friend1Layer);
  CC_SAFE_RELEASE(m_friend2Layer);
  CC_SAFE_RELEASE(m_itemLayer);
  CC_SAFE_RELEASE(m_gotoFriBtn1);
  CC_SAFE_RELEASE(m_gotoFriBtn2);
  CC_SAFE_RELEASE(m_friendImg1);
  CC_SAFE_RELEASE(m_friendImg2);
  if (m_pObjManager == this) m_pObjManager = nullptr;
}

void TradePopup::purgePopup() {
  // Only the current singleton releases itself. The static pointer is cleared first, so shared()
  // builds a new one afterwards.
  if (m_pObjManager != this) return;
  m_pObjManager = nullptr;
  release();
}

bool TradePopup::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                           CCNode* node) {
  // A request for another target, or one without a name, is declined. Each TRADE_BIND line binds
  // the node to the member spelled like the name.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
#define TRADE_BIND(m) \
  if (name == #m) return bindTypedMember(m, node);
  TRADE_BIND(m_title)
  TRADE_BIND(m_friend1Level)
  TRADE_BIND(m_friend2Level)
  TRADE_BIND(m_friend1Layer)
  TRADE_BIND(m_friend2Layer)
  TRADE_BIND(m_itemLayer)
  TRADE_BIND(m_gotoFriBtn1)
  TRADE_BIND(m_gotoFriBtn2)
  TRADE_BIND(m_friendImg1)
  TRADE_BIND(m_friendImg2)
#undef TRADE_BIND
  return false;
}

SEL_CCControlHandler TradePopup::onResolveCCBCCControlSelector(CCObject* target, const char* name) {
  // Maps the layout's selector names to the three button handlers; any other name gives null.
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onCloseBtn") return cccontrol_selector(TradePopup::onCloseBtn);
  if (n == "onGotoFriBtn1") return cccontrol_selector(TradePopup::onGotoFriBtn1);
  if (n == "onGotoFriBtn2") return cccontrol_selector(TradePopup::onGotoFriBtn2);
  return nullptr;
}

// Looks a bound node up by name; an unknown or unbound name gives null.
CCNode* TradePopup::member(const std::string& name) const {
  const std::pair<const char*, CCNode*> members[] = {
      {"m_title", m_title},           {"m_friend1Level", m_friend1Level},
      {"m_friend2Level", m_friend2Level}, {"m_friend1Layer", m_friend1Layer},
      {"m_friend2Layer", m_friend2Layer}, {"m_itemLayer", m_itemLayer},
      {"m_gotoFriBtn1", m_gotoFriBtn1}, {"m_gotoFriBtn2", m_gotoFriBtn2},
      {"m_friendImg1", m_friendImg1}, {"m_friendImg2", m_friendImg2}};
  for (const auto& entry : members) {
    if (name == entry.first) return entry.second;
  }
  return nullptr;
}

void TradePopup::waitForFriendList(SEL_CallFuncO selector) {
  TKGameController* controller = TKGameController::shared();
  // If the list is already loaded, the portraits are drawn at once and the selector is not used.
  // Otherwise the selector waits for MFriendListLoaded and a load is requested.
  if (controller->getIsFriendListLoaded()) {
    updateFriendLayer(nullptr);
    return;
  }
  CCSafeNotificationCenter::sharedNotificationCenter()->addObserver(this, selector,
                                                                   "MFriendListLoaded", nullptr);
  controller->doLoadFriendData(false);
}

void TradePopup::initialize() {
  // initialize waits through onGetFriendListNotified and onActive passes updateFriendLayer
  // directly; both paths end in updateFriendLayer.
  waitForFriendList(callfuncO_selector(TradePopup::onGetFriendListNotified));
}

void TradePopup::onActive() {
  if (m_gotoFriBtn1 != nullptr) m_gotoFriBtn1->setOpacity(0);
  if (m_gotoFriBtn2 != nullptr) m_gotoFriBtn2->setOpacity(0);
  if (m_title != nullptr) {
    std::string title;
    TKPlayer* shown = TKGameController::shared()->getNeighbor();
    // On the own farm the title is "mymarket". On a visited farm it is the neighbour's display
    // name, or "friendmarket" when there is no neighbour or the name is empty. A space and
    // "marketPopupTitle" follow in every case.
    if (!visiting()) {
      title = rawText("mymarket");
    } else {
      title = shown != nullptr && !shown->displayName.empty() ? shown->displayName
                                                              : rawText("friendmarket");
    }
    title += " ";
    title += rawText("marketPopupTitle");
    m_title->setString(title.c_str());
  }
  // Entries are rebuilt before the table draws, because the cells look them up by index.
  getCurItemList();
  renderItemList();
  waitForFriendList(callfuncO_selector(TradePopup::updateFriendLayer));
}

void TradePopup::onClose() {
  // However the dialog went, a tap on the market may open it again.
  TKGameController::shared()->setStallTapGate(true);
  GameUIFactory::onClose();
}

void TradePopup::onReloadCCB() {
  // On a layout reload the table is removed with the old item layer's children and dropped, so
  // renderItemList builds a new one into the new m_itemLayer.
  if (m_itemLayer != nullptr) m_itemLayer->removeAllChildrenWithCleanup(true);
  CC_SAFE_RELEASE_NULL(m_tableView);
  GameUIFactory::onReloadCCB();
}

void TradePopup::getCurItemList() {
  // The list is rebuilt from scratch on every call. With no session it stays empty.
  m_items->removeAllObjects();
  TKGameSession* s = session();
  if (s == nullptr) return;
  CCArray* list = s->getTradelist();
  const bool friendFarm = visiting();
  for (unsigned int i = 0; list != nullptr && i < list->count(); ++i) {
    CCObject* entry = list->objectAtIndex(i);
    if (auto* trade = dynamic_cast<TKUserTrade*>(entry)) {
      // A trade with item 0 or a known item row is kept; a trade naming an unknown item is left
      // out.
      if (trade->itemId == 0 || TKModelRows::item(trade->itemId) != nullptr) {
        m_items->addObject(trade);
      }
    } else if (dynamic_cast<CCString*>(entry) != nullptr) {
      // On a friend's farm the "buylock" marker is left out. Every other marker string is kept in
      // order. Objects that are neither trades nor strings are dropped.
      if (friendFarm && isMarker(entry, "buylock")) continue;
      m_items->addObject(entry);
    }
  }
}

void TradePopup::renderItemList() {
  const int n = static_cast<int>(m_items->count());
  bool fresh = false;
  // The table is created on first use, retained and added to m_itemLayer. If create fails, nothing
  // draws.
  if (m_tableView == nullptr) {
    m_tableView = TKTableViewExt<TradePopupItem>::create();
    if (m_tableView == nullptr) return;
    m_tableView->retain();
    m_tableView->setPosition(CCPoint(0, 0));
    if (m_itemLayer != nullptr) m_itemLayer->addChild(m_tableView);
    fresh = true;
  }
  // The table is rebuilt when it is new, has no table view or has a different row count; otherwise
  // only the visible data refreshes. Example: buying a locked stall takes 6 entries to 7, so
  // setProperty runs with 7.
  if (fresh || m_tableView->getTableView() == nullptr || m_tableView->getRowCount() != n) {
    m_tableView->setProperty(n, kCCScrollViewDirectionHorizontal, kViewWidth, kViewHeight,
                             kCellWidth, kCellHeight);
  } else {
    m_tableView->getTableView()->refreshCurrentData();
  }
}

void TradePopup::updateTradeList(TKUserTrade*, int) {
  getCurItemList();
  renderItemList();
}

CCObject* TradePopup::getCurTradeByIdx(int index) {
  // A negative or past-the-end index gives null, which TradePopupItem::getType treats as no entry.
  if (index < 0 || index >= static_cast<int>(m_items->count())) return nullptr;
  return m_items->objectAtIndex(static_cast<unsigned int>(index));
}

int TradePopup::getBuyCellPrice() {
  TKGameSession* s = session();
  // With no session the price reads 0.
  return s != nullptr ? s->nextBuyLockTradeCellPrice() : 0;
}

void TradePopup::onGetFriendListNotified(CCObject* object) { updateFriendLayer(object); }

void TradePopup::updateFriendLayer(CCObject*) {
  // Both layers are hidden and both uids cleared first. Any early return therefore leaves no
  // portrait, and visit() ignores the buttons.
  if (m_friend1Layer == nullptr || m_friend2Layer == nullptr) return;
  m_friend1Layer->setVisible(false);
  m_friend2Layer->setVisible(false);
  m_friend1Uid = 0;
  m_friend2Uid = 0;
  TKGameSession* s = session();
  if (s == nullptr || s->allFriendList == nullptr) return;
  // The players of the friend list (the sign-in marker of the social
  // network at its head is no player and is left out).
  CCArray* friends = CCArray::create();
  for (unsigned int i = 0; i < s->allFriendList->count(); ++i) {
    if (auto* player = dynamic_cast<TKPlayer*>(s->allFriendList->objectAtIndex(i))) {
      if (player->gameuid != 0) friends->addObject(player);
    }
  }
  if (friends->count() == 0) return;
  // With one friend both portraits show the same player. With more, each is a separate rand()
  // pick, so they can still match. Example: 5 friends and rand() values 12 and 7 both give index
  // 2.
  TKPlayer* first = static_cast<TKPlayer*>(friends->objectAtIndex(0));
  TKPlayer* second = first;
  if (friends->count() > 1) {
    const unsigned int n = friends->count();
    first = static_cast<TKPlayer*>(friends->objectAtIndex(static_cast<unsigned>(std::rand()) % n));
    second = static_cast<TKPlayer*>(friends->objectAtIndex(static_cast<unsigned>(std::rand()) % n));
  }
  // Head nodes are made once, retained and reused on later calls.
  if (m_head1 == nullptr) {
    m_head1 = TKHeadImgNode::create();
    CC_SAFE_RETAIN(m_head1);
  }
  if (m_head2 == nullptr) {
    m_head2 = TKHeadImgNode::create();
    CC_SAFE_RETAIN(m_head2);
  }
  if (m_friendImg1 != nullptr) m_friendImg1->setScale(1.0f);
  if (m_friendImg2 != nullptr) m_friendImg2->setScale(1.0f);
  if (m_head1 != nullptr && m_friendImg1 != nullptr) {
    m_head1->initFriendCellHeadImg(m_friendImg1, first->gameuid, 1.0f);
  }
  if (m_head2 != nullptr && m_friendImg2 != nullptr) {
    m_head2->initFriendCellHeadImg(m_friendImg2, second->gameuid, 1.0f);
  }
  m_friend1Layer->setVisible(true);
  m_friend2Layer->setVisible(true);
  if (m_friend1Level != nullptr) m_friend1Level->setString(std::to_string(first->level).c_str());
  if (m_friend2Level != nullptr) m_friend2Level->setString(std::to_string(second->level).c_str());
  m_friend1Uid = first->gameuid;
  m_friend2Uid = second->gameuid;
}

void TradePopup::visit(int uid) {
  // A zero uid, left when no portrait was drawn, does nothing.
  if (uid == 0) return;
  TKDevice::onUMEvent("Level12", "Level12_10");
  TKGameController::shared()->visitNeighbor(uid, "", true);
}

void TradePopup::onGotoFriBtn1(CCObject*, unsigned int) { visit(m_friend1Uid); }
void TradePopup::onGotoFriBtn2(CCObject*, unsigned int) { visit(m_friend2Uid); }

void TradePopup::onCloseBtn(CCObject*, unsigned int) {
  // Clears the shared tap count that TradePopupItem::buyLocked uses, so a half-confirmed purchase
  // does not carry over.
  TKConfirmCashLayer::shared()->setclickTimes(0);
  TKGameController::shared()->setStallTapGate(true);
  // The farm state is read before close(). The tutorial step runs only on a friend's farm with
  // useGuide1 set and the visit setting at "InBushHome"; it advances the setting to
  // "closeTradeShop" and posts the notification.
  const bool friendFarm = visiting();
  close();
  TKGameSession* s = session();
  TKStaticData* settings = TKStaticData::shared();
  if (friendFarm && s != nullptr && s->useGuide1 != 0 && settings->getVisitBush() == "InBushHome") {
    settings->setVisitBush("closeTradeShop");
    NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY", CCString::create("closeTradeShop"));
  }
}

void TradePopup::redrawIfShown() {
  // Does nothing if the singleton was never made or was purged. It redraws only while the dialog's
  // root has a parent.
  if (!hasShared()) return;
  TradePopup* dialog = shared();
  CCNode* root = dialog->getDisplyObject();
  if (root != nullptr && root->getParent() != nullptr) dialog->updateTradeList(nullptr, -1);
}

}  // namespace TillKeep
