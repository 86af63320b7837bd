// A visit to a friend's farm and the friend lists read the game server's
// answers to "GetFriendInfo" (the friend's values, world and extras),
// "GetFriendList" and "relation/AddFriendActivity" (the recommended
// players). Any reply text, turned into dictionaries by the reply converter,
// is handed to each; each must end cleanly whatever it holds, and the visit
// must not be left loading.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzScene.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKJsonReply.h"
#include "Util/Net/TKNetResult.h"
#include "engine2d.h"

using namespace TillKeep;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    fuzzkit::quietStart();
    // A writable directory of the run's own, with a request signing key of
    // its own: the commands a visit sends are signed as on a player's
    // machine, and nothing is read from or written to the developer's.
    fuzzkit::useScratchWritablePath(true);
    fuzzkit::useHeadlessGL();
    fuzzkit::useLightGameScene();
    fuzzkit::keepLoadedPictures();
    return true;
  }();
  (void)ready;
  engine2d::CCPoolManager::sharedPoolManager()->push();
  engine2d::CCDictionary* reply =
      TKJsonReply::parse(std::string(reinterpret_cast<const char*>(data), size));
  if (reply != nullptr) {
    TKGameController* controller = TKGameController::shared();
    controller->setLoadingWorld(true);
    // the visit was asked for just now (a slow one would be reported)
    controller->setVisitStartTime(CommUtil::getCurrentTime());
    controller->_visitNeighborCB(TKNetResult::create(0, reply));
    if (controller->isLoadingWorld()) __builtin_trap();
    // Going home: the friend's farm and the managers it started go.
    controller->_clearCurData();
    controller->onLoadFriendListSuccess(TKNetResult::create(0, reply));
    controller->onLoadRecommendFriendListSuccess(TKNetResult::create(0, reply));
    controller->onLoadFriendInfoSuccess(TKNetResult::create(0, reply));
  }
  TKPopupManager* popups = TKPopupManager::shared();
  for (TKPopup* current = popups->getCurrentPopup(); current != nullptr;
       current = popups->getCurrentPopup()) {
    popups->closePopup();
    if (popups->getCurrentPopup() == current) break;
  }
  // A fresh player and session for the next input, made now: what this
  // input built is freed within its own run (freed at the next one's start,
  // it made libFuzzer run most inputs twice to look for a leak).
  if (reply != nullptr) TKGameObjectManager::shared()->reset();
  fuzzkit::finishSceneActions();
  fuzzkit::deliverQueuedNotifications();
  fuzzkit::endRound();
  engine2d::CCPoolManager::sharedPoolManager()->pop();
  return 0;
}
