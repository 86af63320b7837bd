#include "Model/TKEntity.h"

#include <cstring>

namespace TillKeep {

using engine2d::CCDictionary;
using engine2d::CCString;

TKEntity::~TKEntity() {
  delete producedList;
  delete producingList;
}

bool TKEntity::init() { return true; }

namespace {

// The keyed fields of a server entry, in the order the server writes them.
// The entry is read in one pass over its elements; a key the entry lacks (or
// whose value is not text) leaves its field at 0 or empty, as reading every
// key in turn would.
struct KeyedField {
  const char* key;
  int TKEntity::*number;
  std::string TKEntity::*text;
};

const KeyedField kKeyedFields[] = {
    {"gameuid", &TKEntity::gameuid, nullptr},
    {"dataid", &TKEntity::dataId, nullptr},
    {"iso_x", &TKEntity::isoX, nullptr},
    {"iso_y", &TKEntity::isoY, nullptr},
    {"itemid", &TKEntity::itemId, nullptr},
    {"place_time", &TKEntity::placeTime, nullptr},
    {"state", &TKEntity::state, nullptr},
    {"direction", nullptr, &TKEntity::direction},
    {"plant_id", &TKEntity::plantId, nullptr},
    {"plant_time", &TKEntity::plantTime, nullptr},
    {"harvest_time", &TKEntity::harvestTime, nullptr},
    {"harvest_cnt", &TKEntity::harvestCnt, nullptr},
    {"helped_uid", &TKEntity::helpedUid, nullptr},
    {"harvest_state", nullptr, &TKEntity::harvestState},
    {"helped_state", &TKEntity::helpedState, nullptr},
    {"work_info", nullptr, &TKEntity::workInfo},
    {"pet1", nullptr, &TKEntity::pet1},
    {"pet2", nullptr, &TKEntity::pet2},
    {"pet3", nullptr, &TKEntity::pet3},
    {"feed_info", nullptr, &TKEntity::feedInfo},
    {"movingstate", &TKEntity::movingState, nullptr},
    {"level", &TKEntity::level, nullptr},
    {"lv", &TKEntity::lv, nullptr},
    {"grids", &TKEntity::grids, nullptr},
    {"food_count", &TKEntity::foodCount, nullptr},
    {"reserve1", nullptr, &TKEntity::reserve1},
    {"reserve2", nullptr, &TKEntity::reserve2},
};
constexpr size_t kKeyedFieldCount = sizeof(kKeyedFields) / sizeof(kKeyedFields[0]);

}  // namespace

void TKEntity::setData(CCDictionary* dict) {
  if (dict == nullptr) {
    return;
  }
  for (const KeyedField& field : kKeyedFields) {
    if (field.number != nullptr) {
      this->*(field.number) = 0;
    } else {
      (this->*(field.text)).clear();
    }
  }
  // The search starts after the field found last, so entries written in the
  // usual order find each key at the first try.
  size_t next = 0;
  engine2d::CCDictElement* element = nullptr;
  CCDICT_FOREACH(dict, element) {
    const char* key = element->getStrKey();
    for (size_t tried = 0; tried < kKeyedFieldCount; ++tried) {
      const KeyedField& field = kKeyedFields[(next + tried) % kKeyedFieldCount];
      if (std::strcmp(field.key, key) != 0) {
        continue;
      }
      next = (next + tried + 1) % kKeyedFieldCount;
      if (auto* value = dynamic_cast<CCString*>(element->getObject())) {
        if (field.number != nullptr) {
          this->*(field.number) = value->intValue();
        } else {
          this->*(field.text) = value->getCString();
        }
      }
      break;
    }
  }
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
