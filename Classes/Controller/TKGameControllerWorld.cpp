// The shown world: building it from the player's models (views on the stage,
// then the managers that live on it), tearing it down before another one is
// shown, and going home with "LoadWorld".

#include <cstdlib>
#include <string>

#include "Controller/PetManger.h"
#include "Controller/TKActivityManager.h"
#include "Controller/TKChestManager.h"
#include "Controller/TKCircusManager.h"
#include "View/Layer/TKExpandArchManager.h"
#include "View/Layer/TKExpanedWallController.h"
#include "Controller/TKFishController.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKGiftController.h"
#include "Controller/TKHitAnimalMananger.h"
#include "View/Layer/TKIsoDecLinkController.h"
#include "Controller/TKIsoInitManager.h"
#include "Controller/TKMineManager.h"
#include "Controller/TKMonkeyManager.h"
#include "View/Dlg/LeaveMsg/TKMsgManager.h"
#include "Controller/TKNewTutorialManager.h"
#include "Controller/TKNpcManager.h"
#include "Controller/TKPeddlersManager.h"
#include "Controller/TKTrainManager.h"
#include "Controller/TKTutorialManager.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Ext/TKViewport.h"
#include "Model/TKActivityGarbages.h"
#include "Model/TKGameSession.h"
#include "Model/TKGarbages.h"
#include "Model/TKPlayer.h"
#include "Support/TKLocalNotification.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKActivityGarbageDefault.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKGarbageDefault.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKGlobalDefine.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/NotifyUtil.h"
#include "Util/Net/TKNetResult.h"
#include "Util/TKLayerUtil.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Dlg/Shop/ShopUI.h"
#include "View/Iso/TKIsoActivityGarbage.h"
#include "View/Iso/TKIsoExpandArch.h"
#include "View/Iso/TKIsoMine.h"
#include "View/Iso/TKIsoTrain.h"
#include "View/Iso/TKIsoUnmoveable.h"
#include "View/Iso/TKIsoUnmoveable2.h"
#include "View/Iso/TKIsoWishingWell.h"
#include "View/Iso/TKIsoWorkshop.h"
#include "View/Layer/TKGameIsoStageLayer.h"

namespace TillKeep {

using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCObject;
using engine2d::CCPoint;
using engine2d::CCString;
using engine2d::extension::CCSafeNotificationCenter;

namespace {

// Item ids matched against the building rows in addPlayerMapObjects and against the
// service-building table.
const int kMineId = 230025;
const int kWishWellId = 240004;
const int kTrainId = 230037;
const int kOrderBuildingId = 200003;
const int kStationId = 200007;
const int kGiftBuildingId = 200010;
const int kDailyMissionBuildingId = 200019;
const int kLevelSixBuildingId = 200014;
// A reminder is asked for only when the wait is at least an hour.
const int kReminderSeconds = 3600;

// The fixed service buildings, in the order they are placed.
const int kServiceBuildings[] = {200006, 200001, 200005, 200002, 200003, 200004,
                                 200007, 200008, 200010, 200011, 200012, 200014,
                                 200017, 200019, 200020, 200021, 200036};
// The animal zone's buildings, always shown.
const int kAnimalZoneBuildings[] = {200022, 200023, 200025, 200026, 200027, 200028, 200029,
                                    200030, 200031, 200032, 200033, 200034, 200035};
// Merchant missions whose progress depends on what stands on the farm.
const int kFarmMissions[] = {800003, 810001, 810003, 810004, 810005, 830001};

// One optional listener for step names; null means steps are not reported, and each
// setWorldStepListener call replaces the previous listener.
void (*g_worldStepListener)(const char*) = nullptr;

void worldStep(const char* step) {
  if (g_worldStepListener != nullptr) g_worldStepListener(step);
}

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* activePlayer() { return TKGameObjectManager::shared()->getActivePlayer(); }

// Waits under an hour schedule nothing: 3599 seconds is skipped, 3600 is scheduled; a missing text
// is sent as an empty string, with the key passed along.
void askReminder(const char* key, int seconds) {
  if (seconds < kReminderSeconds) return;
  const char* text = TKLocalization::sharedLocalization()->getRawText(key);
  TKLocalNotification::shared()->send(text == nullptr ? "" : text, seconds, key);
}

// Linear scan of the six mission ids.
bool isFarmMission(int id) {
  for (int mission : kFarmMissions) {
    if (mission == id) return true;
  }
  return false;
}

// Whether a service building of the table is shown on this farm.
bool serviceBuildingShown(int itemId, int gifts, bool ownFarm) {
  // Without an active player the level counts as 0, so the level-gated buildings stay hidden. The
  // gift building needs at least one gift and the own farm; the daily-mission building needs level
  // 6, the own farm and "DailyMission" somewhere in openparams; every other id is shown.
  TKPlayer* player = activePlayer();
  const int level = player == nullptr ? 0 : player->level;
  switch (itemId) {
    case kGiftBuildingId:
      return gifts >= 1 && ownFarm;
    case kLevelSixBuildingId:
      return level >= 6;
    case kDailyMissionBuildingId:
      return level >= 6 && ownFarm && session() != nullptr &&
             session()->openparams.find("DailyMission") != std::string::npos;
    default:
      return true;
  }
}

}  // namespace

// -- building ------------------------------------------------------------------

void TKGameController::setWorldStepListener(void (*listener)(const char* step)) {
  // Replaces any listener set before; passing null turns reporting off.
  g_worldStepListener = listener;
}

void TKGameController::reportWorldStep(const char* step) { worldStep(step); }

// The tag identifies the object within the building group; render is passed through to the stage.
void TKGameController::addToIsoStageLayer(TKIsoEntity* view, int tag, bool render) {
  if (m_isoStage == nullptr || view == nullptr) return;
  m_isoStage->addIsoObject(view, TKGameIsoStageLayer::kBuildingTag, tag, render);
}

void TKGameController::addPlayerMapObjects(TKPlayer* player) {
  // Without a player nothing is torn down; the world is just marked as not shown.
  worldStep(player == nullptr ? "addPlayerMapObjects(null)" : "addPlayerMapObjects(player)");
  if (m_worldShown && player != nullptr) {
    // The farm on the stage goes first: placing it again over itself would
    // stack a second view on every object (and plant a dragged seed twice).
    TKIsoInitManager::shared()->clear();
    if (m_isoStage != nullptr) m_isoStage->dispose();
    _stopManagers();
  }
  // Marked shown before any object is placed, so a second call tears this farm down again.
  m_worldShown = player != nullptr;
  if (player == nullptr) return;
  const bool friendFarm = isVisitFriendHome();
  TKGameSession* game = session();
  // Reset here and set again only if the loop meets a mine, so a friend farm without one is not
  // taken for having one.
  if (friendFarm && game != nullptr) game->hasMine = false;

  // The tutorial that leads the player to the non-player farmer and back.
  TKStaticData* settings = TKStaticData::shared();
  const std::string visitBush = settings->getVisitBush();
  if (friendFarm && visitBush == "InBushHome") {
    if (game != nullptr) game->useGuide1 = 1;
    TKNewTutorialManager::shared()->start();
    NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY", CCString::create("InBushHome"));
  } else if (!friendFarm && visitBush == "GoHome") {
    settings->setVisitBush("InOwnHome");
    if (game != nullptr) game->useGuide1 = 1;
    TKNewTutorialManager::shared()->start();
  }

  TKTrainManager* trains = TKTrainManager::shared();
  TKMineManager* mines = TKMineManager::shared();
  worldStep("TKTrainManager::sethasTrain(0)");
  // Cleared for every farm; the loop sets it again when a train model appears, and otherwise a
  // locked train is added after the loop.
  trains->sethasTrain(false);
  // The well flag of a friend's farm is that friend's, not the one before.
  if (friendFarm) mines->setNeiborHasWishWill(false);

  bool storedAny = false;
  CCArray* models = player->entityList;
  for (unsigned int i = 0; models != nullptr && i < models->count(); ++i) {
    auto* model = dynamic_cast<TKEntity*>(models->objectAtIndex(i));
    if (model == nullptr) continue;
    TKBuildingDefault* row = model->buildingRow;
    const std::string type = row == nullptr ? std::string() : row->type;
    const int id = row == nullptr ? model->itemId : row->id;
    // Decorations with state 1 and farmland with movingState 0 go back into storage instead of
    // being shown; if any did on the own farm, the shop is refreshed after the loop.
    if ((type == "decoration" && model->state == 1) ||
        (type == "farmland" && model->movingState == 0)) {
      player->recoverDecoration(id, model->dataId);
      storedAny = true;
      continue;
    }
    TKIsoEntity* view = nullptr;
    // A mine on a friend's farm is recorded in the session, the own farm's mine in the mine
    // manager; the locked-mine step below reads whichever applies.
    if (type == "workshop" && id == kMineId) {
      view = TKIsoMine::create();
      if (friendFarm) {
        if (game != nullptr) game->hasMine = true;
      } else {
        mines->setHasMine(true);
      }
    } else if (type == "wishWell" && id == kWishWellId) {
      view = TKIsoWishingWell::create();
      if (friendFarm) {
        mines->setNeiborHasWishWill(true);
      } else {
        mines->setHasWishWill(true);
      }
    } else if (row != nullptr && row->isAnimalDec == 1) {
      view = TKIsoExpandArch::create();
      TKExpandArchManager* arches = TKExpandArchManager::shared();
      // The id is appended with a comma: an existing "1" and id 5 give "1,5".
      arches->setUnlockBuildId(arches->getUnlockBuildId() + "," + std::to_string(id));
    } else if (type == "workshop" && id == kTrainId) {
      auto* train = TKIsoTrain::create();
      view = train;
      worldStep("TKTrainManager::sethasTrain(1)");
      trains->sethasTrain(true);
      trains->settrain(train);
    } else {
      // Any other type comes from the player's factory; types it cannot build are skipped.
      view = player->createTKIsoEntityByType(type);
    }
    if (view == nullptr) continue;

    view->initData(model);
    // Standing on its cell before its skin is built: the skin's box (hit
    // tests, culling) starts where the view stands.
    view->setPositionByModel();
    // Ripe-crop and machine-ready reminders are asked for only on the own farm.
    if (!friendFarm) {
      if (type == "farmland") {
        askReminder("AllCropRipe", view->getLeftTime());
      } else if (type == "workshop") {
        auto* workshop = dynamic_cast<TKIsoWorkshop*>(view);
        if (workshop != nullptr) {
          askReminder("AllMachineProReady", workshop->getAllProductTotalTime());
        }
      }
    }
    view->doRotate();
    // Without a stage the view is prepared but never added.
    if (m_isoStage == nullptr) continue;  // no stage to show it on
    // Roads lie on the floor layer; everything else joins the building group tagged with its data
    // id, unrendered until renderScene below.
    if (row != nullptr && row->baseType == "road") {
      m_isoStage->getFloorLayer()->addChild(view);
    } else {
      m_isoStage->addIsoObject(view, TKGameIsoStageLayer::kBuildingTag, model->dataId, false);
    }
  }
  if (!friendFarm && storedAny) {
    if (ShopUI* shop = ShopUI::shared()) shop->refreshItemData();
  }

  // The fixed parts follow the player's own objects: garbage, activity garbage, then the service
  // buildings.
  addPlayerGarbage(player);
  addPlayerActivityGarbage(player);
  addUnmoveableBuilding();
  // The herding dog appears only on the own farm when sevenDayGet is exactly 7.
  if (!friendFarm && game != nullptr && game->sevenDayGet == 7) {
    worldStep("PetManger::addHerdingdog");
    PetManger::shared()->addHerdingdog();
  }
  worldStep("TKChestManager::loadRewardBox");
  TKChestManager::shared()->loadRewardBox();
  const bool hasMine =
      friendFarm ? (game != nullptr && game->hasMine) : mines->getHasMine();
  if (!hasMine) {
    worldStep("TKMineManager::addLockedMine");
    mines->addLockedMine();
  }
  worldStep("TKMineManager::addLockedWishWell");
  mines->addLockedWishWell();
  worldStep("TKFishController::addFishBuild");
  TKFishController::shared()->addFishBuild();
  worldStep("TKExpandArchManager::addUnlockArch");
  TKExpandArchManager::shared()->addUnlockArch();
  if (!trains->gethasTrain()) {
    worldStep("TKTrainManager::addLockedTrain");
    trains->addLockedTrain();
  }

  Gui::shared()->updateGui(nullptr);
  // All objects were added with render off, so the building layer is rendered once here.
  if (m_isoStage != nullptr) TKLayerUtil::shared()->renderScene(m_isoStage->getBuildingLayer());
  // The user data belongs to a logged-in player: without a session there is
  // nothing to ask the server for.
  TKPlayer* me = activePlayer();
  if (me != nullptr && me->gameuid != 0) _doLoadUserData();

  worldStep("TKMonkeyManager::start");
  TKMonkeyManager::shared()->start();
  worldStep("TKActivityManager::start");
  TKActivityManager::shared()->start();
  worldStep("PetManger::start");
  PetManger::shared()->start();
  if (!friendFarm) {
    worldStep("TKPeddlersManager::start");
    TKPeddlersManager::shared()->start();
  }
  if (!friendFarm && game != nullptr && game->useGuide1 != 0) {
    TKNewTutorialManager::shared()->start();
  }
  worldStep("TKNpcManager::start");
  TKNpcManager::shared()->start();
  worldStep("TKHitAnimalMananger::start");
  TKHitAnimalMananger::shared()->start();
  TKCircusManager::shared()->start();

  if (!friendFarm) {
    // The message start time is recorded once, the first time the own farm is built, and kept
    // afterwards.
    if (settings->getNewMsgStartTime() <= 0) {
      settings->setNewMsgStartTime(CommUtil::getCurrentTime());
    }
    TKMsgManager::shared()->start();
  }
}

// Locked spaces lie on the floor layer with their skin built here; "bad_workshop" entries are not
// shown; any other entry takes the type of its garbage row, or "garbage" when it has none.
void TKGameController::addPlayerGarbage(TKPlayer* player) {
  if (player == nullptr || m_isoStage == nullptr) return;
  CCArray* list = player->garbageList;
  for (unsigned int i = 0; list != nullptr && i < list->count(); ++i) {
    auto* model = dynamic_cast<TKGarbages*>(list->objectAtIndex(i));
    if (model == nullptr) continue;
    if (model->subType == "LockedSpace") {
      TKIsoEntity* view = player->createTKIsoEntityByType("LockedSpace");
      if (view == nullptr) continue;
      view->initData(model);
      view->initSkin();
      m_isoStage->getFloorLayer()->addChild(view);
    } else if (model->subType != "bad_workshop") {
      const std::string type = model->garbageRow == nullptr ? "garbage" : model->garbageRow->type;
      TKIsoEntity* view = player->createTKIsoEntityByType(type);
      if (view == nullptr) continue;
      view->initData(model);
      m_isoStage->addIsoObject(view, TKGameIsoStageLayer::kBuildingTag, 0, false);
    }
  }
}

// Draws up to three cells and returns the third unchecked. A draw is redrawn when x is at least
// 54, or when x is at least 12 with y from 20 to 33. For example (55,10) is redrawn and (5,25) is
// kept, since its x is below 12.
CCPoint TKGameController::drawActivityGarbagePosition() {
  CCPoint cell = TKIsoActivityGarbage::getActivityGarbagePosition();
  for (int redraw = 0; redraw < 2; ++redraw) {
    const bool rightEdge = cell.x >= 54;
    const bool band = cell.x >= 12 && cell.y >= 20 && cell.y <= 33;
    if (!rightEdge && !band) break;
    cell = TKIsoActivityGarbage::getActivityGarbagePosition();
  }
  return cell;
}

void TKGameController::addPlayerActivityGarbage(TKPlayer* player) {
  if (player == nullptr || m_isoStage == nullptr) return;
  CCArray* list = player->activityGarbageList;
  for (unsigned int i = 0; list != nullptr && i < list->count(); ++i) {
    auto* model = dynamic_cast<TKActivityGarbages*>(list->objectAtIndex(i));
    if (model == nullptr) continue;
    const std::string type =
        model->activityGarbageRow == nullptr ? std::string() : model->activityGarbageRow->type;
    TKIsoEntity* view = player->createTKIsoEntityByType(type);
    if (view == nullptr) continue;
    // The model's position is drawn anew each time the farm is built, overwriting the stored one.
    const CCPoint cell = drawActivityGarbagePosition();
    model->isoX = static_cast<int>(cell.x);
    model->isoY = static_cast<int>(cell.y);
    view->initData(model);
    m_isoStage->addIsoObject(view, TKGameIsoStageLayer::kBuildingTag, 0, false);
  }
}

void TKGameController::addUnmoveableBuilding() {
  if (m_isoStage == nullptr) return;
  const bool ownFarm = !isVisitFriendHome();
  const int gifts = TKGiftController::shared()->getAllGiftsCount();
  // Service buildings are placed in table order, each filtered by serviceBuildingShown.
  for (int itemId : kServiceBuildings) {
    if (!serviceBuildingShown(itemId, gifts, ownFarm)) continue;
    TKIsoUnmoveable* view = TKIsoUnmoveable::create();
    if (view == nullptr) continue;
    view->initDataById(itemId);
    view->initSkin();
    // The order building and the station are handed to their managers as they are placed.
    if (itemId == kOrderBuildingId) TKNpcManager::shared()->setorderBuilding(view);
    if (itemId == kStationId) TKTrainManager::shared()->setstation(view);
    m_isoStage->addIsoObject(view, TKGameIsoStageLayer::kBuildingTag, 0, false);
  }
  // The animal zone's buildings are placed on every farm, with no filter.
  for (int itemId : kAnimalZoneBuildings) {
    TKIsoUnmoveable2* view = TKIsoUnmoveable2::create();
    if (view == nullptr) continue;
    view->initDataById(itemId);
    view->initSkin();
    m_isoStage->addIsoObject(view, TKGameIsoStageLayer::kBuildingTag, 0, false);
  }
}

// Places a single service building outside the table, skipping the visibility checks.
void TKGameController::addUnmoveableBuildingByItemId(int itemId) {
  if (m_isoStage == nullptr) return;
  TKIsoUnmoveable* view = TKIsoUnmoveable::create();
  if (view == nullptr) return;
  view->initDataById(itemId);
  view->initSkin();
  m_isoStage->addIsoObject(view, TKGameIsoStageLayer::kBuildingTag, 0, false);
}

bool TKGameController::_hasGiftBox() {
  return session() != nullptr && session()->getgodReward() != nullptr;
}

// Shown only when the reward's create_time is earlier than the player's last login; false without
// an active player.
bool TKGameController::_isShowGiftBox() {
  if (!_hasGiftBox()) return false;
  TKPlayer* player = activePlayer();
  const int created = session()->getgodReward()->valueForKey("create_time")->intValue();
  return player != nullptr && created < player->lastLoginTime;
}

// -- going home and clearing ----------------------------------------------------

void TKGameController::loadWorld(bool showLoading, bool reopen) {
  // The step label carries both flags, for example "loadWorld(1,0)".
  worldStep(showLoading ? (reopen ? "loadWorld(1,1)" : "loadWorld(1,0)")
                        : (reopen ? "loadWorld(0,1)" : "loadWorld(0,0)"));
  showLoadingScreen();
  _clearCurData();
  worldStep("PetManger::clearMyPetData");
  PetManger::shared()->clearMyPetData();
  // Only a success callback is given, so a failed load leaves the world cleared until another
  // load.
  doLoadWorld(engine2d::CCCallFuncO::create(
                  this, callfuncO_selector(TKGameController::doLoadWorldSuccess), nullptr),
              nullptr);
  CCSafeNotificationCenter::sharedNotificationCenter()->postNotification("MUpdateHomeBtn");
  // Cleared so friend counts are fetched again for the own farm.
  m_friendInfoLoaded = false;
}

void TKGameController::doLoadWorldSuccess(CCObject* result) {
  TKGlobalDefine::shared()->setCurTimeSecond(CommUtil::getNowTime());
  auto* answer = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = answer == nullptr ? nullptr : answer->getResultData();
  TKPlayer* player = activePlayer();
  TKGameSession* game = session();
  // Without data, player or session nothing is built.
  if (data == nullptr || player == nullptr || game == nullptr) return;

  player->initBuildings(data);
  if (data->objectForKey("guideInfo") != nullptr) {
    game->guideInfo = data->valueForKey("guideInfo")->getCString();
  }
  if (data->objectForKey("guideInfo1") != nullptr) {
    game->guideInfo1 = data->valueForKey("guideInfo1")->getCString();
  }
  // The server's tutorial flag is dropped at level 6 or above, and also whenever guideInfo is not
  // empty.
  if (data->objectForKey("useGuide1") != nullptr) {
    game->useGuide1 = data->valueForKey("useGuide1")->intValue();
    if (player->level >= 6) game->useGuide1 = 0;
  }
  if (!game->guideInfo.empty()) game->useGuide1 = 0;

  // The tutorial is started or stopped only after the farm is built, once useGuide1 is final.
  addPlayerMapObjects(player);
  if (game->useGuide1 != 0) {
    TKNewTutorialManager::shared()->start();
  } else {
    TKNewTutorialManager::shared()->stop();
  }
  TKPopupManager::shared()->closePopup();

  // Missions whose progress depends on the farm are evaluated again against
  // the rebuilt one; the count is read again after each record.
  CCArray* tasks = game->merchantTaskList;
  for (unsigned int i = 0; tasks != nullptr && i < tasks->count(); ++i) {
    // The loop ends once more than two merchant missions are finished.
    if (game->merchantFinishedCount > 2) break;
    auto* task = dynamic_cast<CCDictionary*>(tasks->objectAtIndex(i));
    // Skipped while a friend's farm is shown; ids are parsed with atoi, so a non-numeric id
    // becomes 0 and matches no farm mission.
    if (task == nullptr || isVisitFriendHome()) continue;
    const std::string id = task->valueForKey("missionid")->getCString();
    if (!isFarmMission(std::atoi(id.c_str()))) continue;
    game->doTaskMerchantsUI(id, task->valueForKey("detailCount")->intValue(),
                            task->valueForKey("iscomplete")->getCString());
  }

  if (TKGlobalData::shared()->clearTextureCache) {
    TKTextureController::shared()->removeUnusedTextureCache();
  }
}

void TKGameController::_clearCurData() {
  worldStep("_clearCurData");
  // Cleared first so a following addPlayerMapObjects does not tear the stage down a second time.
  m_worldShown = false;
  TKGameSession* game = session();
  if (game != nullptr) {
    game->setFpictureInfo(nullptr);
    game->clearMsg();
  }
  // The viewport's scheduled work is stopped before the stage it moves over is disposed.
  if (m_mapViewport != nullptr) m_mapViewport->unscheduleAll();
  TKIsoInitManager::shared()->clear();
  if (m_isoStage != nullptr) m_isoStage->dispose();
  clearMoveState();
  if (TKPlayer* player = activePlayer()) player->dispose();
  // On a friend's farm the neighbour reference is released and nulled, so the CC_SAFE_RELEASE in
  // _visitNeighborCB then finds nothing to release.
  if (isVisitFriendHome()) {
    m_neighbor->release();
    m_neighbor = nullptr;
  }
  if (game != nullptr) game->removeNeighborData();
  _stopManagers();
}

// Shared by _clearCurData and the teardown at the start of addPlayerMapObjects; the two tutorial
// managers are stopped only when the session reports that their guide has started.
void TKGameController::_stopManagers() {
  worldStep("PetManger::stop");
  PetManger::shared()->stop();
  worldStep("TKNpcManager::stop");
  TKNpcManager::shared()->stop();
  worldStep("TKPeddlersManager::stop");
  TKPeddlersManager::shared()->stop();
  worldStep("TKExpanedWallController::dispose");
  TKExpanedWallController::shared()->dispose();
  worldStep("TKIsoDecLinkController::stop");
  TKIsoDecLinkController::shared()->stop();
  worldStep("TKHitAnimalMananger::stop");
  TKHitAnimalMananger::shared()->stop();
  worldStep("TKExpandArchManager::stop");
  TKExpandArchManager::shared()->stop();
  TKGameSession* game = session();
  if (game != nullptr && game->isUserGuideStarted()) TKTutorialManager::shared()->stop();
  if (game != nullptr && game->isNewbieGuideStarted()) TKNewTutorialManager::shared()->stop();
  TKMsgManager::shared()->stop();
}

}  // namespace TillKeep
