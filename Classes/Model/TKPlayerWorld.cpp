// The model factories of the player and its three world lists, filled from
// the world data of a load-game answer or a friend visit.

#include <string>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Model/TKActivityGarbages.h"
#include "Model/TKDecoration.h"
#include "Model/TKFarm.h"
#include "Model/TKFishpond.h"
#include "Model/TKFruit.h"
#include "Model/TKGarbages.h"
#include "Model/TKModelContext.h"
#include "Model/TKModelRows.h"
#include "Model/TKNewAnimalHouse.h"
#include "Model/TKPasture.h"
#include "Model/TKPetBuilding.h"
#include "Model/TKPlayer.h"
#include "Model/TKWishWell.h"
#include "Model/TKWorkshop.h"
#include "Support/Channel/SNSPlatform.h"

namespace TillKeep {

using engine2d::CCDictElement;
using engine2d::CCDictionary;
using engine2d::CCObject;
using engine2d::CCString;

namespace {

// Buildings that never reach the farm, and the one shown only in the store
// channels of Google and iOS.
bool isWithheldBuilding(int id) {
  // The id ranges are inclusive, and only ids 230072 to 230075 and 230089 to 230092 are always
  // withheld.
  if ((id >= 230072 && id <= 230075) || (id >= 230089 && id <= 230092)) {
    return true;
  }
  return id == 230093 && !SNSPlatform::shared()->isGoogleOrIosChannal();
}

// The farm's owner may see event debris from level 16 on.
bool ownerSeesActivityGarbage() {
  // During a visit the farm's owner is the neighbor; otherwise it is the active player. For
  // integers, > 15 is the same test as >= 16, and a missing player sees none.
  if (modelcontext::isVisiting()) {
    TKPlayer* neighbor = TKGameController::shared()->getNeighbor();
    return neighbor != nullptr && neighbor->level > 15;
  }
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  return player != nullptr && player->level >= 16;
}

}  // namespace

// Returns a fresh model for a type. Only the wish well gets extra setup, its settings from the
// controller, so they are in place before the caller's setData runs.
TKEntity* TKPlayer::createTKEntityByType(const std::string& type) {
  if (type == "farmland") return TKFarm::create();
  if (type == "pasture") return TKPasture::create();
  if (type == "pethouse") return TKPetBuilding::create();
  if (type == "workshop") return TKWorkshop::create();
  if (type == "fruit") return TKFruit::create();
  if (type == "decoration") return TKDecoration::create();
  if (type == "zoo") return TKNewAnimalHouse::create();
  if (type == "fish") return TKFishpond::create();
  if (type == "wishWell") {
    TKWishWell* well = TKWishWell::create();
    if (well != nullptr) {
      well->setWishWellData(TKGameController::shared()->getWishWellDic());
    }
    return well;
  }
  return nullptr;  // "government", "garbage" and unknown types have no model
}

// Works like createTKEntityByType, plus the row and a data dictionary whose only key is "itemid".
TKEntity* TKPlayer::createTKEntityByItemId(int id) {
  TKBuildingDefault* row = TKModelRows::building(id);
  if (row == nullptr) {
    return nullptr;
  }
  TKEntity* model = createTKEntityByType(TKModelRows::typeOf(row));
  if (model == nullptr) {
    return nullptr;
  }
  model->buildingRow = row;
  CCDictionary* entry = CCDictionary::create();
  entry->setObject(CCString::createWithFormat("%d", id), "itemid");
  model->setData(entry);
  return model;
}

// Turns one server entry into a model: "itemid" picks the building row, the row's type picks the
// class, and the whole entry goes to setData. A non-dictionary, an unknown id or a type without a
// model gives null; the last two are logged.
TKEntity* TKPlayer::_initTKEntity(CCObject* object) {
  auto* entry = dynamic_cast<CCDictionary*>(object);
  if (entry == nullptr) {
    return nullptr;
  }
  const char* idText = entry->valueForKey("itemid")->getCString();
  TKBuildingDefault* row = TKModelRows::building(TKModelRows::atoiText(idText));
  if (row == nullptr) {
    engine2d::CCLog("initEntity fail, item not found. ItemId=%s", idText);
    return nullptr;
  }
  TKEntity* model = createTKEntityByType(TKModelRows::typeOf(row));
  if (model == nullptr) {
    engine2d::CCLog("initEntity fail, item not found. ItemType=%s", idText);
    return nullptr;
  }
  model->buildingRow = row;
  model->setData(entry);
  return model;
}

// Rebuilds entityList from scratch from one world dictionary, in order: buildings, pastures and
// pets, animal houses, the wish well and fish pond, then debris and event debris. A null world
// leaves the list empty and rebuilds debris with no placement cleared.
void TKPlayer::initBuildings(CCDictionary* world) {
  entityList->removeAllObjects();
  if (world == nullptr) {
    initGarbages(nullptr);
    return;
  }
  CCDictElement* element = nullptr;
  auto* buildings = dynamic_cast<CCDictionary*>(world->objectForKey("buildings"));
  CCDICT_FOREACH(buildings, element) {
    TKEntity* model = _initTKEntity(element->getObject());
    // Withheld buildings are dropped from the "buildings" group only.
    if (model != nullptr && !isWithheldBuilding(TKModelRows::idOf(model->buildingRow))) {
      entityList->addObject(model);
    }
  }
  for (const char* key : {"pasture", "pets"}) {
    auto* entries = dynamic_cast<CCDictionary*>(world->objectForKey(key));
    CCDICT_FOREACH(entries, element) { addBuilding(_initTKEntity(element->getObject())); }
  }
  auto* zoos = dynamic_cast<CCDictionary*>(world->objectForKey("zoos"));
  CCDICT_FOREACH(zoos, element) {
    TKEntity* model = _initTKEntity(element->getObject());
    if (model == nullptr) {
      continue;
    }
    // Only a model of type "zoo" is repositioned; other types in this group keep their stored
    // place.
    if (TKModelRows::typeOf(model->buildingRow) == "zoo") {
      // The animal house stands at its fixed place, never rotated.
      model->direction = "0";
      model->isoX = 13;
      model->isoY = 81;
    }
    entityList->addObject(model);
  }
  auto* ponds = dynamic_cast<CCString*>(world->objectForKey("fishpond"));
  // The "fishpond" key is read as text here and as a dictionary below. Only one cast can match, so
  // either fishpondText is set or a pond model is added; otherwise the text becomes empty.
  fishpondText = ponds != nullptr ? ponds->getCString() : "";
  for (const char* key : {"wishingWell", "fishpond"}) {
    auto* entry = dynamic_cast<CCDictionary*>(world->objectForKey(key));
    if (entry != nullptr) {
      addBuilding(_initTKEntity(entry));
    }
  }
  // The "garbages" entry lists the debris placements that are already cleared.
  initGarbages(dynamic_cast<CCDictionary*>(world->objectForKey("garbages")));
  auto* activity = dynamic_cast<CCDictionary*>(world->objectForKey("activityGarbages"));
  if (activity != nullptr && ownerSeesActivityGarbage()) {
    initActivityGarbages(activity);
  } else {
    // No event debris on this farm: none is left over from the farm shown
    // before.
    activityGarbageList->removeAllObjects();
  }
}

// Adds one debris model per placement row that is not listed in cleared. The cleared dictionary is
// changed: each match is removed as it is used, so one entry clears one placement. A null
// dictionary clears none.
void TKPlayer::initGarbages(CCDictionary* cleared) {
  garbageList->removeAllObjects();
  for (TKPlayerGarbageItemDefault* placement : TKModelRows::playerGarbageItemRows()) {
    const int placedId = TKModelRows::placementDataIdOf(placement);
    bool wasCleared = false;
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(cleared, element) {
      auto* value = dynamic_cast<CCString*>(element->getObject());
      if (value != nullptr && value->intValue() == placedId) {
        // The removal is followed at once by break, so the walk never steps past the removed
        // element.
        cleared->removeObjectForElememt(element);
        wasCleared = true;
        break;
      }
    }
    if (wasCleared) {
      continue;
    }
    TKGarbages* garbage = TKGarbages::create();
    garbage->setData(placement);
    garbageList->addObject(garbage);
  }
}

// For each event debris placement, adds one model per server entry whose "dataid" matches it,
// carrying who helped and the help state; the row comes from the placement's item id. Duplicate
// entries for one placement give duplicate models.
void TKPlayer::initActivityGarbages(CCDictionary* entries) {
  activityGarbageList->removeAllObjects();
  const bool visiting = modelcontext::isVisiting();
  for (TKPlayerActivityGarbageItemDefault* placement :
       TKModelRows::playerActivityGarbageItemRows()) {
    const int placedId = TKModelRows::placementDataIdOf(placement);
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(entries, element) {
      auto* entry = dynamic_cast<CCDictionary*>(element->getObject());
      if (entry == nullptr) {
        continue;
      }
      CCString* idText = entry->valueForKey("dataid");
      // An empty dataid would read as 0 and could match a placement with id 0, so it is skipped
      // first.
      if (idText->length() == 0 || idText->intValue() != placedId) {
        continue;
      }
      if (visiting && std::string(entry->valueForKey("helped_state")->getCString()) == "2") {
        continue;  // debris a friend has already cleared
      }
      TKActivityGarbages* garbage = TKActivityGarbages::create();
      garbage->dataId = placedId;
      garbage->helpedUid = entry->valueForKey("helped_gameuid")->intValue();
      garbage->helpedState = entry->valueForKey("helped_state")->intValue();
      garbage->activityGarbageRow =
          TKModelRows::activityGarbage(TKModelRows::placementItemIdOf(placement));
      activityGarbageList->addObject(garbage);
    }
  }
}

}  // namespace TillKeep
