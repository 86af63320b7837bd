/*
 * Runs the windmill's friend-choosing dialog as one shared popup. onActive sets the texts and then
 * asks for the friend list of the current mode, waiting for a notification when the data is not
 * there yet. onFriendListLoadedNotified rebuilds the list and the table of four cells per row.
 * Cells read that list through getTableViewData and report their clicks through refreshTableView.
 * Confirming either sends the invitations or posts the help request, and the reply decides whether
 * rewards fly from the held windmill before the dialog closes.
 */
#include "View/Dlg/Winnower/TKWFriendSelectUI.h"

#include <string>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKWinnowerController.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/TKHandOverCall.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKGameSession.h"
#include "Support/TKUtilies.h"
#include "Util/BuildingUtil.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/UIUtil.h"
#include "View/Dlg/RainBowHorse/RainBowHorseLayer2.h"
#include "View/Dlg/Winnower/TKWinnowerGivePopup.h"
#include "View/Dlg/Winnower/TKWinnowerRepairPopup.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
// Reply codes of the help request, as sucCallBack reads them.
constexpr int kHelpGranted = 0;
constexpr int kHelpBusy = 2;
constexpr int kHelpRepaired = 3;

TKLocalization* loc() { return TKLocalization::sharedLocalization(); }
CCSafeNotificationCenter* centre() { return CCSafeNotificationCenter::sharedNotificationCenter(); }
void say(const char* key) {
  TKShowScrollingText::create(loc()->getRawText(key), CCPoint(0, 0), 3.0f, ccc3(0, 0, 0), 32);
}
// Queues the popup with the popup manager; a null popup is skipped.
void showQueued(TKPopup* popup) {
  if (popup != nullptr) TKPopupManager::shared()->showPopup(popup, true, nullptr, nullptr, true);
}
void fitted(CCLabelTTF* label, const char* key, CCTextAlignment align) {
  if (label == nullptr) return;
  label->setHorizontalAlignment(align);
  UIUtil::fitlabelForHeight(label, loc()->getRawText(key));
}
}  // namespace

TKWFriendSelectUI* TKWFriendSelectUI::s_instance = nullptr;

// Made on first use. purgePopup clears the pointer and releases the instance, so the next call
// builds a fresh dialog.
TKWFriendSelectUI* TKWFriendSelectUI::shared() {
  if (s_instance == nullptr) {
    s_instance = new TKWFriendSelectUI();
    s_instance->init();
  }
  return s_instance;
}

bool TKWFriendSelectUI::hasShared() { return s_instance != nullptr; }

// The list array is owned for the dialog's whole life, because cells read it while they draw.
TKWFriendSelectUI::TKWFriendSelectUI() {
  setCCBFileName("winnowerFriendSelectUI.ccbi");
  setClassName("TKWFriendSelectUI");
  setPopupTag(2444);
  m_listData = CCArray::create();
  m_listData->retain();
}

TKWFriendSelectUI::~TKWFriendSelectUI() {
  // Both observers are removed in case the dialog is freed while a list load is still awaited.
  if (s_instance == this) s_instance = nullptr;
  centre()->removeObserver(this, "MFriendListLoaded");
  centre()->removeObserver(this, "MFBFriendsList");
  CC_SAFE_RELEASE(m_building);
  CC_SAFE_RELEASE(m_listData);
  CC_SAFE_RELEASE(m_list);
}

void TKWFriendSelectUI::purgePopup() {
  if (s_instance != this) return;
  s_instance = nullptr;
  release();
}

void TKWFriendSelectUI::initialize() {}

void TKWFriendSelectUI::setBuilding(TKIsoEntity* building) {
  if (building == m_building) return;
  CC_SAFE_RETAIN(building);
  CC_SAFE_RELEASE(m_building);
  m_building = building;
}

void TKWFriendSelectUI::close() {
  // Drops the held windmill so the closed dialog no longer keeps it.
  setBuilding(nullptr);
  TKWFriendSelectUIBase::close();
}

void TKWFriendSelectUI::dropList() {
  // Removes the table and the layer's children, so the next build starts from an empty layer.
  CC_SAFE_RELEASE_NULL(m_list);
  if (m_itemLayer != nullptr) m_itemLayer->removeAllChildrenWithCleanup(true);
}

void TKWFriendSelectUI::onReloadCCB() {
  initialize();
  dropList();
  TKWFriendSelectUIBase::onReloadCCB();
}

void TKWFriendSelectUI::onActive() {
  initText();
  initTableView();
  refreshBtnState();
  initRewardLayer();
}

void TKWFriendSelectUI::initText() {
  // Ask mode right-aligns its notes and sets both reward labels to X2; invite mode aligns left and
  // leaves them alone.
  const bool ask = m_type == 0;
  if (m_titleTTF != nullptr) {
    m_titleTTF->setString(loc()->getRawText(ask ? "wfriendSelectUITitle" : "freegift_selectFriend"));
  }
  const CCTextAlignment align = ask ? kCCTextAlignmentRight : kCCTextAlignmentLeft;
  fitted(m_infoTTF, ask ? "wfriendSelectUIinfo1" : "SelectPush", align);
  if (m_btnTTF != nullptr) m_btnTTF->setString(loc()->getRawText("marketPopupConfirm"));
  fitted(m_infoTTF2, ask ? "wfriendSelectUIinfo2" : "PushNote", align);
  if (ask) {
    if (m_rewardTTF0 != nullptr) m_rewardTTF0->setString("X2");
    if (m_rewardTTF1 != nullptr) m_rewardTTF1->setString("X2");
  }
}

void TKWFriendSelectUI::initRewardLayer() {
  if (m_rewardLayer != nullptr) m_rewardLayer->setVisible(m_type == 0);
}

void TKWFriendSelectUI::initTableView() {
  // The confirm button stays off until the list is built and refreshBtnState decides again.
  if (m_acceptAllBtn != nullptr) m_acceptAllBtn->setEnabled(false);
  TKGameController* game = TKGameController::shared();
  // Ask mode needs the game friends. When they are not loaded, the dialog shows the loading text,
  // waits for MFriendListLoaded and starts the load. Removing the observer first keeps repeated
  // calls from registering twice.
  if (m_type == 0 && !game->getIsFriendListLoaded()) {
    if (m_infoTTF1 != nullptr) {
      m_infoTTF1->setVisible(true);
      m_infoTTF1->setString(loc()->getRawText("loading"));
    }
    centre()->removeObserver(this, "MFriendListLoaded");
    centre()->addObserver(this, callfuncO_selector(TKWFriendSelectUI::onFriendListLoadedNotified),
                          "MFriendListLoaded", nullptr);
    game->doLoadFriendData(false);
    return;
  }
  // Invite mode asks for up to 200 friends who do not play, then waits for MFBFriendsList.
  if (m_type == 1 && TKWinnowerController::shared()->getNoFriendData() == nullptr) {
    TKUtilies::getNoFBAppFriendList(200);
    centre()->removeObserver(this, "MFBFriendsList");
    centre()->addObserver(this, callfuncO_selector(TKWFriendSelectUI::onFriendListLoadedNotified),
                          "MFBFriendsList", nullptr);
    return;
  }
  // The data is already present, so the list is built at once without a payload.
  onFriendListLoadedNotified(nullptr);
}

void TKWFriendSelectUI::onFriendListLoadedNotified(CCObject* object) {
  TKWinnowerController* wind = TKWinnowerController::shared();
  if (m_type == 1) {
    // Only a real notification carries a list to pass to the controller. The direct call with null
    // uses what the controller already holds.
    if (object != nullptr) {
      wind->onGetFBAppFriendList(object);
      centre()->removeObserver(this, "MFBFriendsList");
    }
  } else if (m_type == 0) {
    centre()->removeObserver(this, "MFriendListLoaded");
  }
  // The list is rebuilt from the controller every time, so the marks come from the records' flags
  // and the chosen gameuid.
  m_listData->removeAllObjects();
  if (m_type == 1) wind->parseInviteViewData(m_listData);
  else if (m_type == 0) wind->parseCheckViewData(m_listData);
  // Any old table is removed before a new one is added.
  if (m_itemLayer != nullptr && m_itemLayer->getChildrenCount() > 0) dropList();
  const int n = static_cast<int>(m_listData->count());
  if (n > 0) {
    if (m_infoTTF1 != nullptr) m_infoTTF1->setVisible(false);
    m_list = TKTableViewExt<TKWFriendSelect4Item>::create();
    m_list->retain();
    m_list->setPosition(CCPoint(0, 0));
    if (m_itemLayer != nullptr) m_itemLayer->addChild(m_list);
    // Rows round up: 9 friends give (9 + 3) / 4 = 3 rows, and the last row shows one cell.
    m_list->setProperty((n + 3) / 4, kCCScrollViewDirectionVertical, 800, 310, 800, 120);
  } else if (m_infoTTF1 != nullptr) {
    m_infoTTF1->setVisible(true);
    m_infoTTF1->setString(loc()->getRawText("winnowerInfo4"));
  }
  refreshBtnState();
}

void TKWFriendSelectUI::refreshTableView() { refreshBtnState(); }

void TKWFriendSelectUI::refreshBtnState() {
  TKWinnowerController* wind = TKWinnowerController::shared();
  if (m_type == 0) {
    if (m_helpLayer != nullptr) m_helpLayer->setVisible(true);
    if (m_acceptAllBtn != nullptr) m_acceptAllBtn->setEnabled(wind->getSelectGameUid() != -1);
  } else if (m_type == 1) {
    if (m_helpLayer != nullptr) m_helpLayer->setVisible(false);
    CCArray* invited = wind->getInviteIdArr();
    if (m_acceptAllBtn != nullptr) m_acceptAllBtn->setEnabled(invited != nullptr && invited->count() > 0);
  }
}

void TKWFriendSelectUI::onAcceptBtnClick(CCObject*, unsigned int) {
  TKWinnowerController* wind = TKWinnowerController::shared();
  // Invite mode sends the invitations, then rebuilds the list and the button from what the
  // controller now reports.
  if (m_type == 1) {
    wind->doInviteAct();
    initTableView();
    refreshBtnState();
    return;
  }
  // Ask mode needs a chosen friend, and -1 means none has been chosen.
  if (m_type != 0 || wind->getSelectGameUid() == -1) return;
  TKNetCommand* command = TKNetCommand::create();
  if (command == nullptr) return;
  command->setCommand("BigPinwheel");
  command->add("action", "help");
  command->add("askgameuid", wind->getSelectGameUid());
  command->setSuccessCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKWFriendSelectUI::sucCallBack), nullptr));
  command->doSend();
}

void TKWFriendSelectUI::sucCallBack(CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
  auto* code = data != nullptr ? dynamic_cast<CCString*>(data->objectForKey("code")) : nullptr;
  if (code == nullptr) return;
  if (code->intValue() == kHelpRepaired) {
    say("Received");
    return;
  }
  if (code->intValue() == kHelpBusy) {
    say("rainbowHorseAct8");
    return;
  }
  // Only the granted code pays: an unknown one gives nothing.
  if (code->intValue() != kHelpGranted || code->m_sString != "0") return;
  TKWinnowerController::shared()->setAskedForHelp(true);
  if (TKGameSession* s = TKGameObjectManager::shared()->getSession()) {
    // Two of each item fly from the windmill, with one collect call per item id.
    for (const char* item : {"100010", "100011"}) {
      CCDictionary* reward = s->createRewardDict(item, 2);
      reward->retain();  // held until its flight ends
      // rewardBack receives the dictionary when the flight ends and releases it, balancing the
      // retain above.
      BuildingUtil::buildingCollect(
          m_building, reward,
          TKHandOverCall::create(this, callfuncND_selector(TKWFriendSelectUI::rewardBack), reward),
          true, CCPoint(0, 0));
    }
  }
  // Going through onCloseBtnClick also queues the follow-up popup, since the dialog is in ask mode
  // here.
  onCloseBtnClick();
}

void TKWFriendSelectUI::rewardBack(CCNode* node, void* reward) {
  // Balances the retain made when the flight began, then removes the flown node.
  if (reward != nullptr) static_cast<CCDictionary*>(reward)->release();
  if (node != nullptr) node->removeFromParentAndCleanup(true);
}

// Closing releases the windmill. In ask mode a popup follows: the give popup when logged in to the
// social network, otherwise the repair popup in type 0.
void TKWFriendSelectUI::onCloseBtnClick(CCObject*, unsigned int) {
  close();
  if (m_type != 0) return;
  if (TKUtilies::fbIsLogin()) {
    showQueued(TKWinnowerGivePopup::shared());
  } else if (TKWinnowerRepairPopup* repair = TKWinnowerRepairPopup::shared()) {
    repair->setType(0);
    showQueued(repair);
  }
}

void TKWFriendSelectUI::onHelpBtnClick(CCObject*, unsigned int) {
  if (m_type != 0) return;
  // Before it is queued, the horse dialog gets type 1 and this dialog's windmill.
  RainBowHorseLayer2* byId = RainBowHorseLayer2::shared();
  byId->setType(1);
  byId->setBuilding(m_building);
  showQueued(byId);
}

}  // namespace TillKeep
