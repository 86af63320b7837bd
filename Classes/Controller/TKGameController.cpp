// The game controller's object, its notifications, queues and ticks.

#include "Controller/TKGameController.h"

#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

#include "Controller/TKChestManager.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKNewTutorialManager.h"
#include "Controller/TKTAConfig.h"
#include "Controller/TKTutorialManager.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "View/Dlg/UIBaseClass/GameUIFactory.h"
#include "Ext/TKAudioEngine.h"
#include "View/Dlg/TKPopup.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Map/TKTileManager.h"
#include "Util/Net/TKNetCommand.h"
#include "View/Dlg/ClickTips/ClickTips.h"
#include "View/Dlg/Hud/Gui.h"

namespace TillKeep {

using engine2d::CCArray;
using engine2d::CCDictElement;
using engine2d::CCDictionary;
using engine2d::CCObject;
using engine2d::extension::CCSafeNotificationCenter;

namespace {
// Seconds between two energy refreshes.
const int kEnergyRefreshSeconds = 1800;
// Seconds in the background after which the game logs in again, when the
// settings list names none.
const int kDefaultBackgroundSeconds = 120;
}  // namespace

TKGameController* TKGameController::shared() {
  // The controller is created on the first call and never deleted here. Because the constructor
  // also sets up the tile manager's grids, that first call does that work too.
  static TKGameController* s_controller = new TKGameController();
  return s_controller;
}

TKGameController::TKGameController() {
  // create() returns autoreleased containers, so each is retained to outlive the current pool. The
  // destructor pairs every retain with a CC_SAFE_RELEASE.
  m_gameTickQueue = CCDictionary::create();
  m_gameTickQueue->retain();
  m_enterFrameQueue = CCDictionary::create();
  m_enterFrameQueue->retain();
  buyingEntityArr = CCArray::create();
  buyingEntityArr->retain();
  petMessageDic = CCDictionary::create();
  petMessageDic->retain();
  // The tile grids are initialised as a side effect of building the controller, i.e. on the first
  // shared() call.
  TKTileManager::shared()->initGrids();
}

TKGameController::~TKGameController() {
  // The observers are removed first, so the notification center cannot call into the object being
  // torn down. The pet-message array and the wish-well dictionary may still be null, which
  // CC_SAFE_RELEASE allows.
  CCSafeNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
  CC_SAFE_RELEASE(m_gameTickQueue);
  CC_SAFE_RELEASE(m_enterFrameQueue);
  CC_SAFE_RELEASE(buyingEntityArr);
  CC_SAFE_RELEASE(petMessageDic);
  CC_SAFE_RELEASE(m_petMessageArr);
  CC_SAFE_RELEASE(m_wishWellDic);
}

void TKGameController::setWishWellDic(CCDictionary* dict) {
  if (dict == m_wishWellDic) return;
  // Retaining the new value before releasing the old keeps an object alive when it is passed in
  // again. A null argument simply drops the old one.
  CC_SAFE_RETAIN(dict);
  CC_SAFE_RELEASE(m_wishWellDic);
  m_wishWellDic = dict;
}

void TKGameController::setPetMessageArr(CCArray* messages) {
  if (messages == m_petMessageArr) return;
  CC_SAFE_RETAIN(messages);
  CC_SAFE_RELEASE(m_petMessageArr);
  m_petMessageArr = messages;
}

void TKGameController::clearFriendFlags() {
  m_friendListLoaded = false;
  m_friendInfoLoaded = false;
  m_recommendListLoaded = false;
}

// ---------------------------------------------------------------------------
// Notifications.

void TKGameController::registerForNotify() {
  CCSafeNotificationCenter* center = CCSafeNotificationCenter::sharedNotificationCenter();
  // Every observer passes a null object filter, so a post from any sender reaches it. The
  // destructor's removeAllObservers undoes all five.
  center->addObserver(this, callfuncO_selector(TKGameController::onReloadGameNotified),
                      "MReloadGame", nullptr);
  center->addObserver(this, callfuncO_selector(TKGameController::onReloginGameNotified),
                      "MReloginGame", nullptr);
  center->addObserver(this, callfuncO_selector(TKGameController::shakeChest), "MUserShake",
                      nullptr);
  center->addObserver(this, callfuncO_selector(TKGameController::runEnterBackGroundNotified),
                      "MRunBackground", nullptr);
  center->addObserver(this, callfuncO_selector(TKGameController::runEnterForeGroundNotified),
                      "MRunForeground", nullptr);
}

void TKGameController::onReloadGameNotified(CCObject*) {
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  // With an active player whose gameuid is set, only the own farm is loaded again (no loading
  // screen, no reopen). With no player, or gameuid 0, the whole login is repeated.
  if (player != nullptr && player->gameuid != 0) {
    loadWorld(false, false);
  } else {
    relogin(true);
  }
}

void TKGameController::onReloginGameNotified(CCObject*) { relogin(true); }

void TKGameController::runEnterBackGroundNotified(CCObject*) {
  // runEnterForeGroundNotified compares against this stamp; only a relogin it triggers clears it
  // back to 0.
  m_runInBkTimeStamp = static_cast<long>(std::time(nullptr));
  m_isInForeGround = false;
}

void TKGameController::runEnterForeGroundNotified(CCObject*) {
  const long now = static_cast<long>(std::time(nullptr));
  int limit = TKStaticData::shared()->intFromKey("max_seconds_inbackground");
  // A setting below 1 (missing or zero) falls back to 120 s. Example: background at 1000 and
  // foreground at 1150 give 150 > 120, so the stamp is reset and a relogin starts; at 1100 nothing
  // happens. A stamp of 0 never triggers.
  if (limit < 1) limit = kDefaultBackgroundSeconds;
  if (m_runInBkTimeStamp >= 1 && now - m_runInBkTimeStamp > limit) {
    m_runInBkTimeStamp = 0;
    relogin(true);
  }
  m_isInForeGround = true;
}

void TKGameController::shakeChest(CCObject*) {
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  // Shakes count only once the seven-day counter is exactly 7. The toggle makes every second shake
  // act: the first arms it, the next calls shakeOnclick and disarms. Any other toggle value does
  // nothing.
  if (session == nullptr || session->sevenDayGet != 7) return;
  if (m_shakeToggle == 1) {
    m_shakeToggle = 0;
    TKChestManager::shared()->shakeOnclick();
  } else if (m_shakeToggle == 0) {
    m_shakeToggle = 1;
  }
}

// ---------------------------------------------------------------------------
// Queues.

void TKGameController::addToQueue(CCDictionary* queue, const std::string& name, CCObject* object) {
  // A null object is ignored, and re-adding the object already under that name is a no-op. A
  // different object under the same name is replaced by setObject.
  if (object == nullptr || queue->objectForKey(name) == object) return;
  queue->setObject(object, name);
}

void TKGameController::addGameTickQueue(const std::string& name, CCObject* object) {
  addToQueue(m_gameTickQueue, name, object);
}

void TKGameController::removeGameTickQueue(const std::string& name) {
  m_gameTickQueue->removeObjectForKey(name);
}

void TKGameController::addEnterFrameQueue(const std::string& name, CCObject* object) {
  addToQueue(m_enterFrameQueue, name, object);
}

void TKGameController::removeEnterFrameQueue(const std::string& name) {
  m_enterFrameQueue->removeObjectForKey(name);
}

void TKGameController::runQueue(CCDictionary* queue, bool gameTick) {
  // The pass walks a snapshot and calls an entry only while it is still
  // registered under its name: an entry may remove itself or any other.
  std::vector<std::pair<std::string, CCObject*>> entries;
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(queue, element) {
    // Each object is retained while it sits in the snapshot. This way a callback that removes it
    // from the queue cannot free it before the loop's release.
    element->getObject()->retain();
    entries.emplace_back(element->getStrKey(), element->getObject());
  }
  for (auto& entry : entries) {
    // Comparing with the current entry skips entries removed or replaced by an earlier callback in
    // this same pass. Objects added during the pass first run on the next one.
    if (queue->objectForKey(entry.first) == entry.second) {
      if (gameTick) {
        // Only TKPopup objects get the game tick and only GameUIFactory objects get the frame
        // tick; anything else in the queue is skipped.
        if (auto* popup = dynamic_cast<TKPopup*>(entry.second)) popup->onGameTick();
      } else {
        if (auto* dialog = dynamic_cast<GameUIFactory*>(entry.second)) dialog->onEnterFrame();
      }
    }
    // The object is released whether or not it was called, balancing the snapshot's retain.
    entry.second->release();
  }
}

// ---------------------------------------------------------------------------
// Ticks.

void TKGameController::doOnGameTick() {
  runQueue(m_gameTickQueue, true);
  onGameTickSound();

  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  if (player == nullptr) return;
  const int now = CommUtil::getCurrentTime();
  // An energyTime of 0 means not yet stamped, so the first tick with a player only records the
  // time. The subtraction is done in long long. Example: stamp 1000, now 2799 gives 1799 < 1800
  // and waits; at 2800 the refresh is sent.
  if (player->energyTime == 0) player->energyTime = now;
  if (static_cast<long long>(now) - player->energyTime < kEnergyRefreshSeconds) return;
  if (TKNetCommand* command = TKNetCommand::create()) {
    command->setCommand("EnergyCmd");
    command->add("action", "refresh");
    command->setSuccessCallback(engine2d::CCCallFuncO::create(
        this, callfuncO_selector(TKGameController::_updateEnergyBack), nullptr));
    command->doSend();
  }
  // The stamp is set even when create() returned null, so a missing command also waits a full
  // interval.
  player->energyTime = now;
}

void TKGameController::onGameTickSound() {
  if (m_birdSongDue) {
    m_birdSongDue = false;
    m_birdTickCounter = 0;
    // With RAND_MAX at 2^31-1 the factor lies in [0, 1), so the next song is 1 to 20 ticks away.
    // Example: rand() = 2^30 gives 0.5*20+1 = 11.
    m_birdInterval = static_cast<int>(std::rand() * (1.0 / 2147483648.0) * 20 + 1);
    TKAudioEngine::shared()->playEffect("BirdSing", false);
  } else {
    ++m_birdTickCounter;
    // The counter reaching the interval only marks the song due; it plays on the following tick.
    // The flag starts true, so the very first tick sings.
    if (m_birdTickCounter >= m_birdInterval) m_birdSongDue = true;
  }
}

void TKGameController::_updateEnergyBack(CCObject* result) {
  auto* netResult = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = netResult == nullptr ? nullptr : netResult->getResultData();
  if (data == nullptr) return;
  const int gained =
      data->valueForKey("newEnergy")->intValue() - data->valueForKey("oldEnergy")->intValue();
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  // Only a positive difference is applied. Example: oldEnergy 40 and newEnergy 45 add 5 under
  // "visitEnerge"; an equal or lower newEnergy changes nothing.
  if (gained > 0 && player != nullptr) player->updatePlayerData("visitEnerge", gained);
}

void TKGameController::doOnEnterFrame() {
  runQueue(m_enterFrameQueue, false);
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  // Both tutorials can tick in the same frame. The Gui and ClickTips ticks are skipped only when
  // the config reports "-1" for them.
  if (session != nullptr && session->isUserGuideStarted()) {
    TKTutorialManager::shared()->onGameTick();
  }
  if (session != nullptr && session->isNewbieGuideStarted()) {
    TKNewTutorialManager::shared()->onGameTick();
  }
  TKTAConfig* config = TKTAConfig::shared();
  if (config->getActionState("Gui") != "-1") Gui::shared()->doOnGameTick();
  if (config->getActionState("ClickTips") != "-1") ClickTips::shared()->doOnGameTick();
}

void TKGameController::setNeighbor(TKPlayer* neighbor) {
  // Retaining before releasing keeps the same neighbour alive when it is passed in again. Null
  // drops the current one, and isVisitFriendHome turns false.
  CC_SAFE_RETAIN(neighbor);
  CC_SAFE_RELEASE(m_neighbor);
  m_neighbor = neighbor;
}

}  // namespace TillKeep
