#include "Controller/TKTrainManager.h"
#include "gamekit/doubles/TrainOrders.h"
#include "gamekit/doubles/FeatureManagers.h"
#include "gamekit/doubles/WorldDoubles.h"

#include "Controller/TKGuardController.h"
#include "Controller/TKNewTutorialManager.h"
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

// The tutorials are real; their entries are written to the same log.
[[maybe_unused]] const bool g_tutorialTraced = [] {
  TillKeep::TKNewTutorialManager::setCallObserver(
      [](const char* call) { g_log.add(std::string("TKNewTutorialManager::") + call); });
  TillKeep::TKTutorialManager::setCallObserver(
      [](const char* call) { g_log.add(std::string("TKTutorialManager::") + call); });
  return true;
}();

template <class T>
T* single() {
  static T* s_instance = new T();
  return s_instance;
}
}  // namespace

namespace gamekit {
CallLog& featureCalls() { return g_log; }
engine2d::CCDictionary* g_nextPaper = nullptr;
void resetFeatureManagers() {
  CC_SAFE_RELEASE_NULL(g_nextPaper);
  g_log.clear();
  resetWorldDoubles();
  resetTrainOrders();
  // The train manager is real: its flags start clear in every case.
  TillKeep::TKTrainManager* trains = TillKeep::TKTrainManager::shared();
  trains->setisLockedTrain(false);
  trains->sethasTrain(false);
  trains->setisAdded(false);
  trains->setstation(nullptr);
  trains->settrain(nullptr);
  TillKeep::TKGuardController::shared()->reset();
  // The picker made anew starts with its own limit again.
  if (TillKeep::FriendSelectUI::exists()) TillKeep::FriendSelectUI::shared()->purgePopup();
  TillKeep::Newspaper* paper = TillKeep::Newspaper::shared();
  paper->coinTime = 0;
  paper->callTime = 0;
  paper->itemCnt = 0;
}
}  // namespace gamekit

namespace TillKeep {








TKWinnowerController* TKWinnowerController::shared() { return single<TKWinnowerController>(); }
void TKWinnowerController::start(engine2d::CCDictionary* data) {
  g_log.add("TKWinnowerController::start", data);
}
void TKWinnowerController::onFBConnectResultNotified(engine2d::CCObject*) {
  g_log.add("TKWinnowerController::onFBConnectResultNotified");
}

Newspaper* Newspaper::shared() { return single<Newspaper>(); }
void Newspaper::setNextNewsPaperList(engine2d::CCDictionary* trade) {
  g_log.add("Newspaper::setNextNewsPaperList", trade);
  CC_SAFE_RETAIN(trade);
  CC_SAFE_RELEASE(gamekit::g_nextPaper);
  gamekit::g_nextPaper = trade;
}
engine2d::CCDictionary* Newspaper::getNextNewsPaperList() { return gamekit::g_nextPaper; }
void Newspaper::setNewsPaperList(engine2d::CCDictionary* list) {
  g_log.add("Newspaper::setNewsPaperList", list);
}
void Newspaper::refreshNews() { g_log.add("Newspaper::refreshNews"); }
void Newspaper::setbuilding(TKIsoEntity* building) {
  g_log.add(std::string("Newspaper::setbuilding(") + (building != nullptr ? "building" : "null") +
            ")");
}

}  // namespace TillKeep
