#include "gamekit/doubles/FeatureManagers.h"

#include "Controller/TKChestManager.h"
#include "Controller/TKFishController.h"
#include "Controller/TKGuardController.h"
#include "Controller/TKNewTutorialManager.h"
#include "Controller/TKPayController.h"
#include "Controller/TKTutorialManager.h"
#include "Controller/TKWinnowerController.h"
#include "View/Dlg/UIBaseClass/GameUIFactory.h"
#include "View/Dlg/TKPopup.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Friend/FriendSelectUI.h"
#include "View/Dlg/ClickTips/ClickTips.h"
#include "View/Dlg/Newspaper/Newspaper.h"

namespace {
gamekit::CallLog g_log;
int g_friendLimit = 200;

template <class T>
T* single() {
  static T* s_instance = new T();
  return s_instance;
}
}  // namespace

namespace gamekit {
CallLog& featureCalls() { return g_log; }
bool g_friendGuarding = false;
void resetFeatureManagers() {
  g_log.clear();
  g_friendGuarding = false;
  g_friendLimit = 200;
  TillKeep::Newspaper* paper = TillKeep::Newspaper::shared();
  paper->coinTime = 0;
  paper->callTime = 0;
  paper->itemCnt = 0;
}
}  // namespace gamekit

namespace TillKeep {




TKTutorialManager* TKTutorialManager::shared() { return single<TKTutorialManager>(); }
void TKTutorialManager::onGameTick() { g_log.add("TKTutorialManager::onGameTick"); }
TKNewTutorialManager* TKNewTutorialManager::shared() { return single<TKNewTutorialManager>(); }
void TKNewTutorialManager::onGameTick() { g_log.add("TKNewTutorialManager::onGameTick"); }

TKChestManager* TKChestManager::shared() { return single<TKChestManager>(); }
void TKChestManager::shakeOnclick() { g_log.add("TKChestManager::shakeOnclick"); }

TKPayController* TKPayController::shared() { return single<TKPayController>(); }
void TKPayController::swithToVornPay() { g_log.add("TKPayController::swithToVornPay"); }

int FriendSelectUI::getFbFriendsLimit() { return g_friendLimit; }
void FriendSelectUI::setFbFriendsLimit(int limit) { g_friendLimit = limit; }

TKWinnowerController* TKWinnowerController::shared() { return single<TKWinnowerController>(); }
void TKWinnowerController::start(engine2d::CCDictionary* data) {
  g_log.add("TKWinnowerController::start", data);
}
void TKWinnowerController::onFBConnectResultNotified(engine2d::CCObject*) {
  g_log.add("TKWinnowerController::onFBConnectResultNotified");
}
TKFishController* TKFishController::shared() { return single<TKFishController>(); }
void TKFishController::start(engine2d::CCDictionary* data) {
  g_log.add("TKFishController::start", data);
}
TKGuardController* TKGuardController::shared() { return single<TKGuardController>(); }
void TKGuardController::parseUserGuardData(engine2d::CCDictionary* data) {
  g_log.add("TKGuardController::parseUserGuardData", data);
}
bool TKGuardController::isFriendGuardingState() { return gamekit::g_friendGuarding; }
void TKGuardController::parseFriendGuardData(engine2d::CCDictionary* data) {
  g_log.add("TKGuardController::parseFriendGuardData", data);
}

Newspaper* Newspaper::shared() { return single<Newspaper>(); }
void Newspaper::setNextNewsPaperList(engine2d::CCDictionary* trade) {
  g_log.add("Newspaper::setNextNewsPaperList", trade);
}

}  // namespace TillKeep
