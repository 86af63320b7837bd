#include "Model/TKEntity.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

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

// The farthest grid place kept from a server entry, far beyond any map: the
// views add an object's footprint to its place, which overflowed for a
// place near the integer limit.
constexpr int kFarthestGrid = 1 << 20;

// The place of a key in kKeyedFields, kKeyedFieldCount when it has none.
size_t keyedFieldOf(const char* key) {
  static const std::unordered_map<std::string_view, size_t> places = [] {
    std::unordered_map<std::string_view, size_t> map;
    for (size_t i = 0; i < kKeyedFieldCount; ++i) map.emplace(kKeyedFields[i].key, i);
    return map;
  }();
  auto it = places.find(std::string_view(key));
  return it == places.end() ? kKeyedFieldCount : it->second;
}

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
  // The field after the one found last is tried first, so entries written
  // in the usual order find each key with one comparison; any other key is
  // looked up in the table's index.
  size_t next = 0;
  engine2d::CCDictElement* element = nullptr;
  CCDICT_FOREACH(dict, element) {
    const char* key = element->getStrKey();
    size_t place = std::strcmp(kKeyedFields[next].key, key) == 0 ? next : keyedFieldOf(key);
    if (place == kKeyedFieldCount) {
      continue;
    }
    next = (place + 1) % kKeyedFieldCount;
    const KeyedField& field = kKeyedFields[place];
    if (auto* value = dynamic_cast<CCString*>(element->getObject())) {
      if (field.number != nullptr) {
        this->*(field.number) = value->intValue();
      } else {
        this->*(field.text) = value->getCString();
      }
    }
  }
  isoX = std::clamp(isoX, -kFarthestGrid, kFarthestGrid);
  isoY = std::clamp(isoY, -kFarthestGrid, kFarthestGrid);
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
