#include "Controller/TKTrainManager.h"
#include "gamekit/doubles/TrainOrders.h"
#include "gamekit/doubles/FeatureManagers.h"
#include "gamekit/doubles/WorldDoubles.h"

#include "Controller/TKGuardController.h"
#include "Controller/TKNewTutorialManager.h"
#include "Controller/TKTutorialManager.h"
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
void resetFeatureManagers() {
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
  // The real newspaper, made anew: no list, no times.
  TillKeep::Newspaper::shared()->purgePopup();
}
}  // namespace gamekit

namespace TillKeep {










}  // namespace TillKeep
