#include "Model/TKEntity.h"

namespace TillKeep {

using engine2d::CCDictionary;
using engine2d::CCString;

TKEntity::~TKEntity() {
  delete producedList;
  delete producingList;
}

bool TKEntity::init() { return true; }

void TKEntity::setData(CCDictionary* dict) {
  if (dict == nullptr) {
    return;
  }
  auto num = [dict](const char* key) { return dict->valueForKey(key)->intValue(); };
  auto text = [dict](const char* key) { return std::string(dict->valueForKey(key)->getCString()); };
  gameuid = num("gameuid");
  dataId = num("dataid");
  isoX = num("iso_x");
  isoY = num("iso_y");
  itemId = num("itemid");
  placeTime = num("place_time");
  state = num("state");
  direction = text("direction");
  plantId = num("plant_id");
  plantTime = num("plant_time");
  harvestTime = num("harvest_time");
  harvestCnt = num("harvest_cnt");
  helpedUid = num("helped_uid");
  harvestState = text("harvest_state");
  helpedState = num("helped_state");
  workInfo = text("work_info");
  pet1 = text("pet1");
  pet2 = text("pet2");
  pet3 = text("pet3");
  feedInfo = text("feed_info");
  movingState = num("movingstate");
  level = num("level");
  lv = num("lv");
  grids = num("grids");
  foodCount = num("food_count");
  reserve1 = text("reserve1");
  reserve2 = text("reserve2");
}

void TKEntity::setBuildingState(BuildingState newState) {
  previousBuildState = buildState;
  if (newState != buildState) {
    buildState = newState;
  }
}

bool TKEntity::isConstructing() { return false; }
bool TKEntity::isConstructionComplete() { return false; }
bool TKEntity::isWaittingProducing() { return false; }
bool TKEntity::isProductingHalfPassed() { return false; }
bool TKEntity::isWithered() { return false; }
bool TKEntity::isReadyToHarvest() { return false; }
bool TKEntity::isPlaced() { return false; }

bool TKEntity::isProducing() {
  return isConstructing() && producingList != nullptr && !producingList->empty() &&
         producedList != nullptr && !producedList->empty();
}

void TKEntity::setState() {
  if (isConstructing()) {
    setBuildingState(kConstructing);
  } else if (isConstructionComplete()) {
    setBuildingState(kConstructionComplete);
  } else if (isWaittingProducing()) {
    setBuildingState(kWaitingToProduce);
  } else if (isProducing()) {
    setBuildingState(isProductingHalfPassed() ? kProducingHalfPassed : kProducing);
  } else if (chestItemId < 0) {
    setBuildingState(kNew);
  } else if (isWithered()) {
    setBuildingState(kWithered);
  } else if (isReadyToHarvest()) {
    setBuildingState(kReadyToHarvest);
  }
}

CCString* TKEntity::getWorkInfo() { return CCString::create(workInfoText); }

void TKEntity::resetProductionLists() {
  if (producedList == nullptr) {
    producedList = new ProducingList();
  }
  if (producingList == nullptr) {
    producingList = new ProducingList();
  }
  producedList->clear();
  producingList->clear();
}

}  // namespace TillKeep
