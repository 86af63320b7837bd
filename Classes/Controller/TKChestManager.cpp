/*
 * Keeps the farm's chest state: the session's chest record, whether a chest was placed, and its
 * view. loadRewardBox fetches the record and, when the viewed farm's reward list is not "0",
 * builds a chest model and iso view on the stage. shakeOnclick then either shakes that chest or
 * shows a not-found notice. Reward lists are comma-separated text parsed into one shared array,
 * and the won entry is split into a separate retained array for each farm.
 */
#include "Controller/TKChestManager.h"

#include "Controller/PetManger.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Model/TKPlayerChest.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "View/Dlg/ChestNotFind/TKChestNotFindLayer.h"
#include "View/Iso/TKIsoChest.h"
#include "View/Layer/TKGameIsoStageLayer.h"

using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCString;

namespace TillKeep {

namespace {

bool visitingFriend() { return TKGameController::shared()->isVisitFriendHome(); }

// The record's text under `key`, or null.
const CCString* recordText(CCDictionary* record, const char* key) {
  if (record == nullptr) return nullptr;
  return dynamic_cast<const CCString*>(record->objectForKey(key));
}

}  // namespace

TKChestManager* TKChestManager::shared() {
  static TKChestManager* s_instance = new TKChestManager();
  return s_instance;
}

TKChestManager::TKChestManager() {
  parsedList = CCArray::create();
  parsedList->retain();
  friendReward = CCArray::create();
  friendReward->retain();
  ownReward = CCArray::create();
  ownReward->retain();
}

TKChestManager::~TKChestManager() {
  CC_SAFE_RELEASE(parsedList);
  CC_SAFE_RELEASE(friendReward);
  CC_SAFE_RELEASE(ownReward);
}

void TKChestManager::reset() {
  chest = nullptr;
  hasChest = 0;
  chestData = nullptr;
  parsedList->removeAllObjects();
  friendReward->removeAllObjects();
  ownReward->removeAllObjects();
}

void TKChestManager::loadRewardBox() {
  TKPlayer* owner = TKGameObjectManager::shared()->getActivePlayer();
  // Players below kChestLevel get no chest; the level check comes before the record is fetched.
  if (owner == nullptr || owner->level < kChestLevel) return;
  getChestData();
  if (chestData != nullptr) _addChest();
}

void TKChestManager::getChestData() {
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  // When the session has no record, the chestData kept before stays in place.
  if (session != nullptr && session->getChestData() != nullptr) chestData = session->getChestData();
}

void TKChestManager::_addChest() {
  const CCString* list = recordText(chestData, visitingFriend() ? "fitem" : "item");
  // The own farm uses "item" and a friend's farm uses "fitem"; a missing list or "0" means there
  // is no chest to place.
  if (list == nullptr || list->m_sString == "0") return;
  hasChest = 1;

  TKPlayerChest* model = TKPlayerChest::create();
  model->itemId = kChestItemId;
  model->chestItemId = kChestItemId;
  // The chest's row is read as a building row: the view wants its pictures'
  // placement and its footprint like any building's.
  model->setChestRow(TKBuildingDefault::create(std::to_string(kChestItemId)));

  TKIsoChest* view = TKIsoChest::create();
  if (view == nullptr) return;
  view->initData(model);
  view->initSkin();
  if (TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage()) {
    stage->addIsoObject(view, 1300, 0, true);
  }
  chest = view;
}

int TKChestManager::freeFlag(bool friendFarm) {
  const CCString* value = recordText(chestData, friendFarm ? "ffree" : "free");
  // -1 marks a missing record or key, so it differs from a stored 0.
  return value != nullptr ? value->intValue() : -1;
}

void TKChestManager::updateBoxStatue(bool friendFarm) {
  if (chestData == nullptr) return;
  // Writing "0" makes the next _addChest for that farm place no chest.
  chestData->setObject(CCString::create("0"), friendFarm ? "fitem" : "item");
}

CCArray* TKChestManager::parseReward(std::string list) {
  parsedList->removeAllObjects();
  // Every call empties and refills the same parsedList, so a list returned earlier changes when
  // any reward list is read again.
  CommUtil::strToCCArray(list, ",", parsedList);
  return parsedList;
}

CCArray* TKChestManager::rewardList(const char* key) {
  const CCString* list = recordText(chestData, key);
  if (list == nullptr) {
    parsedList->removeAllObjects();
    return parsedList;
  }
  return parseReward(list->m_sString);
}

CCArray* TKChestManager::myRewardList() { return rewardList("item"); }
CCArray* TKChestManager::fRewardList() { return rewardList("fitem"); }

CCArray* TKChestManager::wonReward(CCArray* list, CCArray* into) {
  into->removeAllObjects();
  // Lists with fewer than four elements, or an index outside the list, leave into empty.
  if (list->count() < 4) return into;
  // The fourth element holds the index of the won entry, which is then split at ":". For example,
  // "5:2,7:1,9:3,1" gives index 1, entry "7:1" and result ["7","1"].
  auto* index = dynamic_cast<CCString*>(list->objectAtIndex(3));
  const int k = index != nullptr ? CommUtil::toInt(index->getCString()) : -1;
  if (k < 0 || k >= static_cast<int>(list->count())) return into;
  auto* entry = dynamic_cast<CCString*>(list->objectAtIndex(static_cast<unsigned int>(k)));
  if (entry == nullptr) return into;
  CommUtil::strToCCArray(entry->m_sString, ":", into);
  return into;
}

// Each farm has its own output array, so the own and friend results survive each other's calls.
CCArray* TKChestManager::myReward() { return wonReward(myRewardList(), ownReward); }
CCArray* TKChestManager::fReward() { return wonReward(fRewardList(), friendReward); }

void TKChestManager::shakeOnclick() {
  // The shake goes to the first chest entity the stage finds, which is looked up by item id and
  // not taken from the kept view.
  if (hasChest == 1 && chest != nullptr) {
    TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
    CCArray* chests = stage != nullptr ? stage->getEntitiesByItemId(kChestItemId) : nullptr;
    if (chests != nullptr && chests->count() > 0) {
      if (auto* view = dynamic_cast<TKIsoChest*>(chests->objectAtIndex(0))) view->onShake();
    }
    return;
  }
  // Without a chest, the own farm also gets pushAnimals; both farms get the not-found popup.
  if (!visitingFriend()) PetManger::shared()->pushAnimals();
  if (TKChestNotFindLayer* notice = TKChestNotFindLayer::shared()) {
    TKPopupManager::shared()->showPopup(notice, true, nullptr, nullptr, true);
  }
}

}  // namespace TillKeep
