/*
 * Extends the pet house with two retained arrays of comma-split texts, one for animal entries and
 * one for friend-animal entries. setData fills both from the entity fields after the base read,
 * and addAnimal, removepet and the count queries then work on the animal array in place.
 */
#include "Model/TKNewAnimalHouse.h"

#include <vector>

#include "Controller/TKGameController.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"

namespace TillKeep {

using engine2d::CCArray;
using engine2d::CCString;

namespace {

// Each comma-separated piece is appended as a new string and earlier contents stay, so repeated
// calls only add entries.
void appendPieces(CCArray* array, const std::string& text) {
  std::vector<std::string> pieces;
  CommUtil::splitStr(text, ",", pieces);
  for (const std::string& piece : pieces) {
    array->addObject(CCString::create(piece));
  }
}

}  // namespace

TKNewAnimalHouse::TKNewAnimalHouse() {
  fanimalArray = CCArray::create();
  fanimalArray->retain();
  animalArray = CCArray::create();
  animalArray->retain();
}

TKNewAnimalHouse::~TKNewAnimalHouse() {
  CC_SAFE_RELEASE(fanimalArray);
  CC_SAFE_RELEASE(animalArray);
}

void TKNewAnimalHouse::setData(engine2d::CCDictionary* dict) {
  // This calls TKEntity::setData rather than TKPetBuilding::setData, so the pet-slot refill from
  // pet1 to pet3 does not run for this house.
  TKEntity::setData(dict);
  // The grid count falls back to the building row's input start only when the data left it at 0.
  if (grids == 0 && buildingRow != nullptr) {
    grids = TKModelRows::inputStartOf(buildingRow);
  }
  houseLevel = level;
  bowlCount = foodCount;
  // With no animal texts, the pet message and the friend animals are skipped as well.
  if (feedInfo.empty()) {
    return;
  }
  setFeedIndo(feedInfo);
  TKGameController* controller = TKGameController::shared();
  // The pet message is stored only on the player's own farm, never while visiting a friend.
  if (!reserve1.empty() && reserve1 != "null" && !controller->isVisitFriendHome()) {
    controller->setPetMessage(dataId, CCString::create(reserve1));
  }
  if (!reserve2.empty() && reserve2 != "null") {
    setFAnimalData(reserve2);
  }
}

void TKNewAnimalHouse::setFeedIndo(const std::string& text) { appendPieces(animalArray, text); }

void TKNewAnimalHouse::setFAnimalData(const std::string& text) {
  TKPlayer* neighbor = TKGameController::shared()->getNeighbor();
  if (neighbor != nullptr && neighbor->isNPC()) {
    return;
  }
  appendPieces(fanimalArray, text);
}

void TKNewAnimalHouse::addAnimal(const std::string& text) {
  animalArray->addObject(CCString::create(text));
}

void TKNewAnimalHouse::removepet(int index) {
  if (index >= 0 && static_cast<unsigned int>(index) < animalArray->count()) {
    animalArray->removeObjectAtIndex(static_cast<unsigned int>(index));
  }
}

int TKNewAnimalHouse::getAnimalCount() { return static_cast<int>(animalArray->count()); }

int TKNewAnimalHouse::getAnimalCount(int id) {
  const std::string wanted = std::to_string(id);
  int count = 0;
  for (unsigned int i = 0; i < animalArray->count(); ++i) {
    auto* text = dynamic_cast<CCString*>(animalArray->objectAtIndex(i));
    if (text == nullptr) {
      continue;
    }
    std::string entry = text->getCString();
    // The item id is the text before the first ':', and an entry without ':' is compared whole;
    // for example, id 1203 matches "1203:5" but not "12034:5".
    if (entry.substr(0, entry.find(':')) == wanted) {
      ++count;
    }
  }
  return count;
}

}  // namespace TillKeep
