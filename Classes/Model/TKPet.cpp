/*
 * Tracks one animal's feed and collection times and works out readiness from them. setPet parses
 * the pet text, eatFood marks a product as pending, and harvest clears it and restarts the growth
 * clock from now. A product is ready only when it is pending and growSeconds have passed since
 * updateTime.
 */
#include "Model/TKPet.h"

#include <cstdlib>
#include <vector>

#include "Model/TKModelRows.h"
#include "Model/TKPetBuilding.h"
#include "Util/AssignRetained.h"
#include "Util/CommUtil.h"

namespace TillKeep {

TKPet::TKPet() {
  itemId = 0;
  dataId = 0;
}

// Releases the house that setHouse retained.
TKPet::~TKPet() { CC_SAFE_RELEASE(petHouse); }

void TKPet::setHouse(TKPetBuilding* house) { assignRetained(petHouse, house); }

int TKPet::growSeconds() { return animalRow == nullptr ? 0 : TKModelRows::growSecondOf(animalRow); }

void TKPet::eatFood() {
  feedTime = CommUtil::getCurrentTime();
  hasProduct = true;
}

void TKPet::harvest() {
  hasProduct = false;
  collectTime = CommUtil::getCurrentTime();
  updateTime = collectTime;
}

bool TKPet::isHarvestable() { return hasProduct && getRemainHarvestTime() < 1; }

int TKPet::getRemainHarvestTime() {
  // The sum is done in long long so a large time plus the grow seconds cannot overflow; for
  // example, updateTime 1000 with 600 grow seconds at now 1300 gives 300.
  long long left = static_cast<long long>(updateTime) + growSeconds() - CommUtil::getCurrentTime();
  return left < 0 ? 0 : CommUtil::clampToInt(left);
}

std::string TKPet::getPetId() {
  int id = animalRow == nullptr ? 0 : TKModelRows::idOf(animalRow);
  return std::to_string(id) + ":" + std::to_string(dataId);
}

void TKPet::setanimalItem(int id) {
  animalRow = TKModelRows::animal(id);
  if (animalRow != nullptr) {
    itemId = TKModelRows::idOf(animalRow);
  }
}

void TKPet::setPet(const std::string& petText, int slot, TKPetBuilding* house) {
  std::vector<std::string> parts;
  CommUtil::splitStr(petText, ":", parts);
  animalRow = parts.empty() ? nullptr : TKModelRows::animal(CommUtil::toInt(parts[0]));
  itemId = animalRow == nullptr ? 0 : TKModelRows::idOf(animalRow);
  dataId = slot;
  setHouse(house);
  feedTime = parts.size() > 1 ? CommUtil::toInt(parts[1]) : 0;
  collectTime = parts.size() > 2 ? CommUtil::toInt(parts[2]) : 0;
  // A feed later than the last collection means a product is pending; for example, "1203:500:400"
  // sets it, and a missing time reads as 0.
  hasProduct = collectTime < feedTime;
  updateTime = collectTime;
}

}  // namespace TillKeep
