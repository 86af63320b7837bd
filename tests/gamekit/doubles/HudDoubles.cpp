#include "gamekit/doubles/DialogOver.h"
#include "gamekit/doubles/HudDoubles.h"

#include <string>

#include "Controller/TKActivityManager.h"
#include "Controller/TKCharmRankController.h"
#include "Controller/TKChestManager.h"
#include "Controller/TKGuardController.h"
#include "Controller/TKNewTutorialManager.h"
#include "Controller/TKNpcManager.h"
#include "Controller/TKTutorialManager.h"
#include "Tutorial/TKTAManager.h"
#include "Util/CommUtil.h"
#include "View/Dlg/Friend/TKFriendLayer2.h"
#include "gamekit/doubles/FeatureManagers.h"

namespace {
bool g_firstTruck = false;

void record(const std::string& call) { gamekit::featureCalls().add(call); }

// One popup per dialog class, made on first use over the test layout.
template <class T>
T* dialog(const char* name, int tag) {
  static T* s_dialog = [name, tag] {
    T* d = new T();
    d->setCCBFileName(gamekit::testDialogLayout());
    d->setClassName(name);
    d->setPopupTag(tag);
    return d;
  }();
  record(std::string(name) + "::shared");
  return s_dialog;
}
}  // namespace

namespace gamekit {
void setTenDayOffer(engine2d::CCDictionary* offer) {
  // The real login queue holds the record with one reference of its own,
  // as its reply handler does.
  TillKeep::TKActivityManager* queue = TillKeep::TKActivityManager::shared();
  CC_SAFE_RETAIN(offer);
  engine2d::CCDictionary* old = queue->getFarmSpecialTenData();
  queue->setFarmSpecialTenData(offer);
  CC_SAFE_RELEASE(old);
}
void setGuardEndTimes(int own, int friendEnd) {
  // The real guard controller, fed records as the login and a visit do.
  TillKeep::TKGuardController* guard = TillKeep::TKGuardController::shared();
  engine2d::CCDictionary* record = engine2d::CCDictionary::create();
  record->setObject(engine2d::CCString::create(std::to_string(own)), "int_a");
  guard->parseUserGuardData(record);
  record->setObject(engine2d::CCString::create(std::to_string(friendEnd)), "int_a");
  guard->parseFriendGuardData(record);
}
// The real charm ranking controller, set as its replies would.
void setCharmRankStamp(int seconds) {
  TillKeep::TKCharmRankController::shared()->setWeekFetchTime(seconds);
}
void setCharmRankRecord(engine2d::CCDictionary* record) {
  TillKeep::TKCharmRankController::shared()->setMyWeekInfo(record);
}
void setFriendTabSelected(bool selected) {
  TillKeep::TKFriendLayer2::shared()->setIsFriendTab(selected);
}
void resetHudDoubles() {
  setTenDayOffer(nullptr);
  setGuardEndTimes(0, 0);
  TillKeep::TKCharmRankController::shared()->reset();
  g_firstTruck = false;
  setCharmRankRecord(nullptr);
  // A level-up a case left owed to the guides never opens in a later case.
  TillKeep::TKTAManager::stop();
}
}  // namespace gamekit

