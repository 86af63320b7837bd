/*
 * Drives the windmill repair popup as one shared instance. Its mode, set with setType before it is
 * shown, picks the texts, what the button does and what closing does. While shown, the popup sits
 * in the game tick queue under one name and updates the time left on each tick; close takes it out
 * again. In mode 0 the button logs in to the social network and waits for one connect result. The
 * game controller then binds the account with it, and onBindFacebook handles the binding's reply.
 * In mode 1 the button opens the shop at the windmill, and closing unlocks the shop's items and
 * finishes the activity.
 */
#include "View/Dlg/Winnower/TKWinnowerRepairPopup.h"

#include <string>

#include "Controller/TKActivityManager.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKWinnowerController.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKGameSession.h"
#include "Support/TKUtilies.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetResult.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Shop/ShopUI.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
// The shop item and tab that mode 1 scrolls to.
constexpr int kWindmill = 230093;
constexpr int kWindmillShopTab = 5;
// The popup registers and removes itself in the game tick queue under this name; both calls have
// to use the same one.
const char* const kTickName = "WinnowerRepairPopup";

const char* raw(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }
CCSafeNotificationCenter* centre() { return CCSafeNotificationCenter::sharedNotificationCenter(); }
}  // namespace

TKWinnowerRepairPopup* TKWinnowerRepairPopup::s_instance = nullptr;

TKWinnowerRepairPopup* TKWinnowerRepairPopup::shared() {
  if (s_instance == nullptr) {
    s_instance = new TKWinnowerRepairPopup();
    s_instance->init();
  }
  return s_instance;
}

bool TKWinnowerRepairPopup::hasShared() { return s_instance != nullptr; }

TKWinnowerRepairPopup::TKWinnowerRepairPopup() {
  setCCBFileName("winnowerRepairUI.ccbi");
  setClassName("TKWinnowerRepairPopup");
  setPopupTag(2469);
}

TKWinnowerRepairPopup::~TKWinnowerRepairPopup() {
  if (s_instance == this) s_instance = nullptr;
  // Stops listening for a connect result still pending from a login, so a late result is not
  // delivered to a freed popup.
  centre()->removeObserver(this, "MFBFBConnectResult");
  CC_SAFE_RELEASE(m_title);
  CC_SAFE_RELEASE(m_info);
  CC_SAFE_RELEASE(m_btnInfo);
  CC_SAFE_RELEASE(m_timeInfo);
}

void TKWinnowerRepairPopup::purgePopup() {
  if (s_instance != this) return;
  s_instance = nullptr;
  release();
}

bool TKWinnowerRepairPopup::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                      CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "m_title") bindRetainedMember(m_title, node);
  else if (name == "m_info") bindRetainedMember(m_info, node);
  else if (name == "m_btnInfo") bindRetainedMember(m_btnInfo, node);
  else if (name == "m_timeInfo") bindRetainedMember(m_timeInfo, node);
  else return false;
  return true;
}

SEL_CCControlHandler TKWinnowerRepairPopup::onResolveCCBCCControlSelector(CCObject* target,
                                                                          const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string selector = name;
  if (selector == "onCloseBtn") return cccontrol_selector(TKWinnowerRepairPopup::onCloseBtn);
  if (selector == "onFbBtn") return cccontrol_selector(TKWinnowerRepairPopup::onFbBtn);
  return nullptr;
}

void TKWinnowerRepairPopup::initialize() {
  // The modes set their own title and button texts in onActive; m_info is fitted to its label's
  // height.
  if (m_title != nullptr) m_title->setString(raw("repaircont"));
  if (m_info != nullptr) UIUtil::fitlabelForHeight(m_info, raw("repaircont2"));
}

void TKWinnowerRepairPopup::onReloadCCB() {
  initialize();
  GameUIFactory::onReloadCCB();
}

void TKWinnowerRepairPopup::onActive() {
  if (m_btnInfo != nullptr) m_btnInfo->setFontSize(25);
  // Any mode other than 0 and 1 keeps the title set by initialize.
  if (m_type == 1) {
    if (m_title != nullptr) m_title->setString(raw("FreeGet"));
    if (m_btnInfo != nullptr) UIUtil::fitLabelText(m_btnInfo, raw("PutNow"), false);
  } else if (m_type == 0) {
    if (m_title != nullptr) UIUtil::fitLabelText(m_title, raw("repaircont"), false);
    if (m_btnInfo != nullptr) UIUtil::fitLabelText(m_btnInfo, raw("fbinfo"), false);
  }
  // The popup is registered on every opening; close removes it under the same name.
  TKGameController::shared()->addGameTickQueue(kTickName, this);
  onGameTick();  // the time line is right from the first frame
}

void TKWinnowerRepairPopup::onGameTick() {
  if (m_timeInfo == nullptr) return;
  // Seconds left: an end time 90 seconds ahead gives 90, which is shown as a clock time. At zero
  // or past the end, the line is hidden.
  const int rest = TKWinnowerController::shared()->getEndTime() - CommUtil::getCurrentTime();
  if (rest < 1) {
    m_timeInfo->setVisible(false);
    return;
  }
  m_timeInfo->setVisible(true);
  m_timeInfo->setString(TKLocalization::sharedLocalization()
                            ->getTextEx("TimeLimit", CommUtil::getClockTimeString2(rest).c_str())
                            .c_str());
}

void TKWinnowerRepairPopup::onFbBtn(CCObject*, unsigned int) {
  if (m_type == 1) {
    if (ShopUI* shop = ShopUI::shared()) {
      shop->setItemTwink(true);
      shop->scrollToItem(kWindmillShopTab, kWindmill, false);
      // Showing the shop closes this popup.
      TKPopupManager::shared()->showPopup(shop, true, nullptr, nullptr, true);
    }
    return;
  }
  if (m_type == 0) {
    // The observer is removed before being added, so repeated presses leave one observer and only
    // one result is handled.
    centre()->removeObserver(this, "MFBFBConnectResult");
    centre()->addObserver(
        this, callfuncO_selector(TKWinnowerRepairPopup::onFBConnectResultNotified),
        "MFBFBConnectResult", nullptr);
    TKUtilies::fbLogin();
  }
}

void TKWinnowerRepairPopup::onFBConnectResultNotified(CCObject* result) {
  // One-shot: the observer goes before the bind is sent, so a second connect result is ignored.
  centre()->removeObserver(this, "MFBFBConnectResult");
  TKGameController::shared()->sendBindAndFriendCommand(
      result,
      CCCallFuncO::create(this, callfuncO_selector(TKWinnowerRepairPopup::onBindFacebook), nullptr));
}

void TKWinnowerRepairPopup::onBindFacebook(CCObject* reply) {
  auto* result = dynamic_cast<TKNetResult*>(reply);
  CCDictionary* data = result != nullptr ? result->getResultData() : nullptr;
  if (data == nullptr) return;
  const int code = data->valueForKey("code")->intValue();
  if (code == 1 || code == 2) {
    TKStaticData::shared()->setGameuid(data->valueForKey("gameuid")->intValue());
    TKShowScrollingText::create(raw("bindingSuccess"), CCPoint(0, 0), 3.0f, ccc3(0, 0, 0), 32);
    close();
  } else if (code == 3 || code == 4) {
    TKStaticData::shared()->setGameuid(data->valueForKey("gameuid")->intValue());
    TKGameController::shared()->relogin(true);
  }
}

void TKWinnowerRepairPopup::onCloseBtn(CCObject*, unsigned int) { close(); }

void TKWinnowerRepairPopup::close() {
  // A second close while closing returns at once, so the activity is finished and the tick removed
  // only once.
  if (isClosing()) return;
  // In mode 1 this runs on any close, including the one caused by showing the shop.
  if (m_type == 1) {
    if (TKGameSession* s = TKGameObjectManager::shared()->getSession()) s->setUnlockItemsInShop();
    TKActivityManager::shared()->finish("showWinnower");
  }
  TKGameController::shared()->removeGameTickQueue(kTickName);
  GameUIFactory::close();
}

}  // namespace TillKeep
